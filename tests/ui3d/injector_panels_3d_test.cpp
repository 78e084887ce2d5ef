#include "platform/forms/vector_button.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "quiet_injector_panel_services.h"
#include "ui3d/action_queue_3d.h"
#include "ui3d/forms/injector_panels_3d.h"
#include "ui3d/forms/switch_panel_view_3d.h"
#include <gtest/gtest.h>

namespace
{

// The Control window's two injector panels (172 x 130) and a record of what the rows ask of the program.
struct Injector_Panels_Fixture : ::testing::Test {
    Injector_Panels_Fixture()
    {
        Petrol.Set_Bounds(4, 34, 172, 130);
        Gas.Set_Bounds(4, 164, 172, 130);
        Services.Other_Colour = QColor(Qt::cyan);
        Services.Colours.insert(QStringLiteral("Color_3D_TLS_Inj_Bar_Preheat"), QColor(Qt::red));
        Panels = std::make_unique<Injector_Panels_3D>(Petrol, Gas, Services);
    }
    // A press as the fitter makes it: the button takes its new look, then reports the click.
    static void Press(Vector_Button* button)
    {
        if (button->Stays_Pressed)
            button->Set_Pressed(!button->Is_Pressed());
        emit button->Clicked();
    }
    // Runs the deferred actions the rows asked for, as the program's queue does.
    void Run_Queued()
    {
        const auto queued = Queued;
        Queued.clear();
        for (const auto& [action, delay] : queued) {
            if (action == Action_Queue_3D::Take_Injector_Buttons)
                Panels->Inject_3D_Apply_Buttons();
            else if (action == Action_Queue_3D::Petrol_Values_Column)
                Panels->Inject_3D_Toggle_Petrol_View();
            else if (action == Action_Queue_3D::Gas_Values_Column)
                Panels->Inject_3D_Toggle_Gas_View();
        }
    }
    int Items_Below(QGraphicsItem& item) const
    {
        int n = 0;
        QList<QGraphicsItem*> items = item.childItems();
        while (!items.isEmpty()) {
            QGraphicsItem* i = items.takeFirst();
            items += i->childItems();
            ++n;
        }
        return n;
    }

    Vector_Panel Petrol { nullptr, QStringLiteral("HudPanel_Pet_Inject") };
    Vector_Panel Gas { nullptr, QStringLiteral("HudPanel_Gas_Inject") };
    Quiet_Injector_Panel_Services Services;
    std::unique_ptr<Injector_Panels_3D> Panels;
    std::vector<std::pair<uint8_t, int>>& Queued = Services.Queued;
    std::vector<int>& Fonts = Services.Fonts;
    std::vector<int>& Pending = Services.Pending;
    std::array<bool, Live_Cylinders>& Forced = Services.Forced;
    bool& Connected = Services.Is_Connected;
    int& Equalised = Services.Equalised;
};

Live_State Reply(int work_state)
{
    Live_State live;
    live.Valid = true;
    live.Work_State = work_state;
    live.Petrol_Time = { 12500, 30000, 0, 4000 };
    live.Gas_Time = { 6000, 25000, 100, 50000 };
    live.Shown_Petrol_Time = { 4567, 4000, 0, 3999 };
    live.Shown_Gas_Time = { 5678, 1234, 10, 0 };
    return live;
}

} // namespace

TEST_F(Injector_Panels_Fixture, RowsArePlacedForTheCylinderCount)
{
    Panels->Inject_3D_Build_Panels(4);
    ASSERT_EQ(Panels->Rows_Built(), 4);
    EXPECT_EQ(Fonts, (std::vector<int> { 2 }));
    // Row 3 of 4 in 130: 22.5 + 2 x (23.875 + 3).
    const Injector_Panels_3D::Row& row = Panels->Row_At(2);
    EXPECT_DOUBLE_EQ(row.Cylinder->pos().y(), 22.5 + 2 * 26.875);
    EXPECT_DOUBLE_EQ(row.Cylinder->Scale_Y(), 23.875 / 15);
    EXPECT_EQ(row.Cylinder->Text(), "3");
    EXPECT_TRUE(row.Cylinder->Stays_Pressed);
    EXPECT_DOUBLE_EQ(row.Gas_Label->pos().x(), 41);
    EXPECT_DOUBLE_EQ(row.Gas_Bar->pos().x(), 79);
    EXPECT_DOUBLE_EQ(row.Petrol_Label_1->pos().x(), 3);
    EXPECT_EQ(row.Petrol_Label_2->Text(), "0.00");
    EXPECT_EQ(row.Gas_Label->parentItem(), &Gas);
    EXPECT_EQ(row.Petrol_Bar->parentItem(), &Petrol);
    EXPECT_FALSE(Panels->Equalise_Button()->isEnabled());
    EXPECT_EQ(Panels->Petrol_View_Button()->Text(), "D");

    // Rebuilt for eight: the old rows go, eight new ones fill the same panel.
    const int items_for_four = Items_Below(Gas);
    Panels->Inject_3D_Build_Panels(8);
    EXPECT_EQ(Panels->Rows_Built(), 8);
    EXPECT_GT(Items_Below(Gas), items_for_four);
    // No cylinders: the headers alone ("*", "D" and their frames, the caption).
    Panels->Inject_3D_Build_Panels(0);
    EXPECT_EQ(Panels->Rows_Built(), 0);
    EXPECT_EQ(Items_Below(Gas), 5);
    EXPECT_EQ(Items_Below(Petrol), 5);
    // Without rows a reply changes nothing.
    Panels->Inject_3D_Update_Bars(Reply(4), false, false);
    EXPECT_EQ(Items_Below(Gas), 5);
}

TEST_F(Injector_Panels_Fixture, AReplyResizesAndRelabelsButCreatesNothing)
{
    Panels->Inject_3D_Build_Panels(4);
    const int gas_items = Items_Below(Gas);
    const int petrol_items = Items_Below(Petrol);
    Panels->Inject_3D_Update_Bars(Reply(Work_State_Petrol), false, false);
    Panels->Inject_3D_Update_Bars(Reply(Work_State_Gas), true, false);
    EXPECT_EQ(Items_Below(Gas), gas_items);
    EXPECT_EQ(Items_Below(Petrol), petrol_items);

    // Value bars on 90 pixels for 25 ms, cut at the full scale.
    const double widths_gas[] = { 6000 * 90.0 / 25000, 90, 100 * 90.0 / 25000, 90 };
    const double widths_petrol[] = { 45, 90, 0, 4000 * 90.0 / 25000 };
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(Panels->Row_At(i).Gas_Bar->Width(), widths_gas[i]) << i;
        EXPECT_DOUBLE_EQ(Panels->Row_At(i).Petrol_Bar->Width(), widths_petrol[i]) << i;
    }
    // Preheating colours the gas bars.
    EXPECT_EQ(Panels->Row_At(0).Gas_Bar->Fill(), QColor(Qt::red));
    // Gas mode: the averages cut to 10 us on the gas label and on petrol label 2; the petrol-mode label keeps
    // what it showed.
    EXPECT_EQ(Panels->Row_At(0).Gas_Label->Text(), "5.67");
    EXPECT_EQ(Panels->Row_At(0).Petrol_Label_2->Text(), "4.56");
    EXPECT_EQ(Panels->Row_At(3).Petrol_Label_2->Text(), "3.99");
    EXPECT_EQ(Panels->Row_At(0).Petrol_Label_1->Text(), "4.56");
    EXPECT_FALSE(Panels->Row_At(0).Petrol_Light_1->isVisible());
    EXPECT_TRUE(Panels->Row_At(0).Gas_Light->isVisible());
    EXPECT_TRUE(Panels->Row_At(0).Petrol_Light_2->isVisible());

    // Back on petrol while the averaging blink owns the lights: they are hidden, not shown.
    Panels->Inject_3D_Update_Bars(Reply(Work_State_Petrol), false, true);
    EXPECT_FALSE(Panels->Row_At(1).Gas_Light->isVisible());
    EXPECT_FALSE(Panels->Row_At(1).Petrol_Light_2->isVisible());
    EXPECT_EQ(Panels->Row_At(0).Gas_Bar->Fill(), QColor(Qt::cyan));
}

TEST_F(Injector_Panels_Fixture, TimeAxisViewPlacesBothPanelsOnOneAxis)
{
    Panels->Inject_3D_Build_Panels(4);
    Press(Panels->Petrol_View_Button());
    EXPECT_EQ(Queued, (std::vector<std::pair<uint8_t, int>> { { Action_Queue_3D::Petrol_Values_Column, 100 } }));
    Run_Queued();
    EXPECT_TRUE(Panels->Petrol_Time_Axis());
    EXPECT_EQ(Panels->Petrol_View_Button()->Text(), "V");

    Live_State live = Reply(Work_State_Petrol);
    live.Petrol_Time = { 3000, 0, 3000, 3000 };
    live.Injection_Start = { 0, 5000, 10000, 15000 };
    Panels->Inject_3D_Update_Bars(live, false, false);
    // Axis 15000 + 3000 on 90 pixels: cylinder 3 at 50, 15 wide; cylinder 2 without a pulse still 5 wide.
    EXPECT_DOUBLE_EQ(Panels->Row_At(2).Petrol_Bar->pos().x(), 79 + 50);
    EXPECT_DOUBLE_EQ(Panels->Row_At(2).Petrol_Bar->Width(), 15);
    EXPECT_DOUBLE_EQ(Panels->Row_At(1).Petrol_Bar->Width(), 5);
    // The gas bars stay value bars.
    EXPECT_DOUBLE_EQ(Panels->Row_At(2).Gas_Bar->pos().x(), 79);

    // Nothing measured: no axis, no bars.
    Panels->Inject_3D_Update_Bars(Live_State {}, false, false);
    EXPECT_FALSE(Panels->Row_At(0).Petrol_Bar->isVisible());
    EXPECT_TRUE(Panels->Row_At(0).Gas_Bar->isVisible());
    // Back to "D": the bars return to the bar area's start.
    Press(Panels->Petrol_View_Button());
    Run_Queued();
    EXPECT_FALSE(Panels->Petrol_Time_Axis());
    EXPECT_DOUBLE_EQ(Panels->Row_At(2).Petrol_Bar->pos().x(), 79);
    EXPECT_TRUE(Panels->Row_At(0).Petrol_Bar->isVisible());
}

TEST_F(Injector_Panels_Fixture, CylinderButtonsForceTheirInjectors)
{
    Panels->Inject_3D_Build_Panels(4);
    Press(Panels->Row_At(2).Cylinder);
    EXPECT_EQ(Queued, (std::vector<std::pair<uint8_t, int>> { { Action_Queue_3D::Take_Injector_Buttons, 10 } }));
    Run_Queued();
    EXPECT_EQ(Pending, (std::vector<int> { 6 }));
    EXPECT_EQ(Forced, (std::array<bool, Live_Cylinders> { false, false, true }));
    EXPECT_TRUE(Panels->All_Button()->Is_Pressed());
    EXPECT_TRUE(Panels->All_Frame()->isVisible());
    EXPECT_TRUE(Panels->Row_At(2).Frame->isVisible());
    EXPECT_FALSE(Panels->Row_At(1).Frame->isVisible());

    // Released with nothing else down: petrol, "*" up again.
    Press(Panels->Row_At(2).Cylinder);
    Run_Queued();
    EXPECT_EQ(Pending, (std::vector<int> { 6, 7 }));
    EXPECT_EQ(Forced, (std::array<bool, Live_Cylinders> {}));
    EXPECT_FALSE(Panels->All_Button()->Is_Pressed());
    EXPECT_FALSE(Panels->Row_At(2).Frame->isVisible());

    // "*" takes all four cylinders.
    Press(Panels->All_Button());
    Run_Queued();
    EXPECT_EQ(Pending.back(), 6);
    EXPECT_EQ(Forced, (std::array<bool, Live_Cylinders> { true, true, true, true }));
    EXPECT_FALSE(Panels->Single_Selected());
}

// While a run or the adjustment mode owns the injectors, the buttons look disabled and neither a click nor a key
// forces anything; afterwards they are as the link last asked.
TEST_F(Injector_Panels_Fixture, ARunOwnsTheInjectors)
{
    Panels->Inject_3D_Build_Panels(4);
    Panels->Inject_3D_Enable_Buttons(true);
    for (const bool adjustment : { false, true }) {
        SCOPED_TRACE(adjustment ? "adjustment mode" : "automatic calibration");
        if (adjustment) {
            Panels->Adjustment_Mode = true;
            Panels->Inject_3D_Enable_Buttons(true);
        } else {
            Panels->Set_Run_Owns_Injectors(true);
        }
        EXPECT_TRUE(Panels->Injectors_Owned());
        EXPECT_FALSE(Panels->All_Button()->isEnabled());
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(Panels->Row_At(i).Cylinder->isEnabled()) << i;
        Press(Panels->Row_At(0).Cylinder);
        Press(Panels->All_Button());
        Panels->Toggle_Injector(3);
        Panels->Toggle_Injector(0);
        Run_Queued();
        EXPECT_TRUE(Pending.empty());
        EXPECT_EQ(Forced, (std::array<bool, Live_Cylinders> {}));
        EXPECT_FALSE(Panels->Row_At(2).Cylinder->Is_Pressed());

        Panels->Adjustment_Mode = false;
        Panels->Set_Run_Owns_Injectors(false);
        EXPECT_TRUE(Panels->All_Button()->isEnabled());
        EXPECT_TRUE(Panels->Row_At(0).Cylinder->isEnabled());
        // The pressed look a click left behind goes back.
        Panels->Row_At(0).Cylinder->Set_Pressed(false);
        Panels->All_Button()->Set_Pressed(false);
    }
}

TEST_F(Injector_Panels_Fixture, ReleasingAllInTheTimeAxisViewGoesBackToValueBars)
{
    Panels->Inject_3D_Build_Panels(4);
    Panels->Inject_3D_Update_Bars(Reply(Work_State_Gas), false, false);
    Press(Panels->Gas_View_Button());
    Run_Queued();
    ASSERT_TRUE(Panels->Gas_Time_Axis());
    Press(Panels->All_Button());
    Run_Queued();
    Press(Panels->All_Button());
    Run_Queued();
    EXPECT_EQ(Pending.back(), 7);
    ASSERT_EQ(Queued, (std::vector<std::pair<uint8_t, int>> { { Action_Queue_3D::Gas_Values_Column, 100 } }));
    Run_Queued();
    // Action 6 ran: "D" again.
    EXPECT_FALSE(Panels->Gas_Time_Axis());
    EXPECT_EQ(Panels->Gas_View_Button()->Text(), "D");
}

TEST_F(Injector_Panels_Fixture, GasViewButtonInPetrolModeReleasesOnlyItself)
{
    Panels->Inject_3D_Build_Panels(4);
    Press(Panels->Row_At(0).Cylinder);
    Run_Queued();
    ASSERT_TRUE(Panels->All_Button()->Is_Pressed());
    Panels->Inject_3D_Update_Bars(Reply(Work_State_Petrol), false, false);
    Press(Panels->Gas_View_Button());
    EXPECT_TRUE(Queued.empty());
    EXPECT_FALSE(Panels->Gas_View_Button()->Is_Pressed());
    EXPECT_FALSE(Panels->Gas_Time_Axis());
    // "*" still shows that an injector is forced.
    EXPECT_TRUE(Panels->All_Button()->Is_Pressed());
}

TEST_F(Injector_Panels_Fixture, OfflineButtonsAskNothingOfTheController)
{
    Connected = false;
    Panels->Inject_3D_Build_Panels(4);
    Press(Panels->Row_At(1).Cylinder);
    Run_Queued();
    EXPECT_TRUE(Pending.empty());
    Panels->Inject_3D_Enable_Buttons(false);
    EXPECT_FALSE(Panels->All_Button()->isEnabled());
    EXPECT_FALSE(Panels->Row_At(3).Cylinder->isEnabled());
    // Hot keys: above the rows nothing, 0 flips "*".
    Panels->Toggle_Injector(5);
    EXPECT_TRUE(Queued.empty());
    Panels->Toggle_Injector(0);
    EXPECT_EQ(Queued.size(), 1u);
}

TEST_F(Injector_Panels_Fixture, BigGasButtonLivesThreeSecondsAndFlipsAll)
{
    Panels->Inject_3D_Build_Panels(4);
    Fonts.clear();
    emit Gas.Mouse_Enter();
    Vector_Button* big = Panels->Big_Button();
    ASSERT_NE(big, nullptr);
    EXPECT_DOUBLE_EQ(big->pos().x(), 79);
    EXPECT_DOUBLE_EQ(big->pos().y(), 22.5);
    EXPECT_DOUBLE_EQ(big->Width(), 90);
    EXPECT_DOUBLE_EQ(big->Height(), 4 * 23.875 + 9);
    EXPECT_EQ(big->Text(), "Label_CLB_3D_Gas");
    EXPECT_EQ(Fonts, (std::vector<int> { 15 }));
    EXPECT_TRUE(Panels->Timer_Big_Gas_Btn().isActive());
    EXPECT_EQ(Panels->Timer_Big_Gas_Btn().interval(), 3000);
    // Shown once until removed.
    emit Gas.Mouse_Move(Qt::NoButton, QPointF(100, 50));
    EXPECT_EQ(Panels->Big_Button(), big);

    Press(big);
    EXPECT_TRUE(Panels->All_Button()->Is_Pressed());
    Run_Queued();
    EXPECT_EQ(Pending, (std::vector<int> { 6 }));
    // Action 4 removes it.
    EXPECT_EQ(Panels->Big_Button(), nullptr);
    EXPECT_FALSE(Panels->Timer_Big_Gas_Btn().isActive());

    // Shown again and left alone: the timer takes it away.
    emit Gas.Mouse_Enter();
    ASSERT_NE(Panels->Big_Button(), nullptr);
    QMetaObject::invokeMethod(&Panels->Timer_Big_Gas_Btn(), "timeout");
    EXPECT_EQ(Panels->Big_Button(), nullptr);
}

TEST_F(Injector_Panels_Fixture, EqualiseButtonFollowsTheHint)
{
    Panels->Inject_3D_Build_Panels(4);
    Panels->Show_Equalise(true);
    EXPECT_TRUE(Panels->Equalise_Button()->isEnabled());
    EXPECT_TRUE(Panels->Equalise_Frame()->isVisible());
    Press(Panels->Equalise_Button());
    EXPECT_EQ(Equalised, 1);
    Panels->Show_Equalise(false);
    EXPECT_FALSE(Panels->Equalise_Frame()->isVisible());
}

TEST(Switch_Panel_View_3D, LampsTakeTheirColoursAndBlinkInAutomatic)
{
    Vector_Panel pult(nullptr, QStringLiteral("HudPanel_3D_Tools_Pult"));
    pult.Set_Bounds(94, 439, 82, 80);
    auto* p = new Vector_Button(&pult, QStringLiteral("HudButton_3D_Tools_Pult_P"), QStringLiteral("P"));
    Switch_Panel_3D panel(pult);
    EXPECT_DOUBLE_EQ(p->pos().x(), 5.911);
    EXPECT_DOUBLE_EQ(p->Width(), 31.9);
    ASSERT_NE(pult.Find(QStringLiteral("Circle_3D_Tools_Pult_Green5")), nullptr);
    EXPECT_DOUBLE_EQ(panel.Lamp(Pult_Green_5)->pos().x(), 3.644);
    EXPECT_DOUBLE_EQ(panel.Lamp(Pult_Red)->pos().y(), 61.333);
    std::vector<Pult_3D_Lamps> mirrored;
    panel.Lamps_Changed = [&](const Pult_3D_Lamps& l) { mirrored.push_back(l); };

    panel.Tools_3D_Show_Mode_Lamps(2, false, 0, nullptr);
    EXPECT_TRUE(panel.Timer_3D_Tools_Pult().isActive());
    EXPECT_EQ(panel.Timer_3D_Tools_Pult().interval(), 500);
    EXPECT_EQ(panel.Lamp(Pult_Yellow)->Fill(), panel.Petrol_Colour);
    EXPECT_EQ(panel.Lamp(Pult_Green_5)->Fill(), panel.Gas_Colour);
    EXPECT_EQ(panel.Lamp(Pult_Green_4)->Fill(), panel.Lamp_Off);
    // Two ticks: one second, off and on again; yellow stays.
    QMetaObject::invokeMethod(&panel.Timer_3D_Tools_Pult(), "timeout");
    EXPECT_EQ(panel.Lamp(Pult_Green_5)->Fill(), panel.Lamp_Off);
    EXPECT_EQ(panel.Lamp(Pult_Yellow)->Fill(), panel.Petrol_Colour);
    // Another automatic report does not restart the blink.
    panel.Tools_3D_Show_Mode_Lamps(2, false, 0, nullptr);
    EXPECT_EQ(panel.Lamp(Pult_Green_5)->Fill(), panel.Lamp_Off);
    QMetaObject::invokeMethod(&panel.Timer_3D_Tools_Pult(), "timeout");
    EXPECT_EQ(panel.Lamp(Pult_Green_5)->Fill(), panel.Gas_Colour);

    // Gas: the blink stops and the level decides.
    panel.Tools_3D_Show_Mode_Lamps(4, false, 0, [] { return Pult_3D_Greens_From_5(2); });
    EXPECT_FALSE(panel.Timer_3D_Tools_Pult().isActive());
    EXPECT_EQ(panel.Lamp(Pult_Green_4)->Fill(), panel.Gas_Colour);
    EXPECT_EQ(panel.Lamp(Pult_Green_3)->Fill(), panel.Lamp_Off);
    EXPECT_EQ(panel.Lamp(Pult_Yellow)->Fill(), panel.Lamp_Off);
    // Software sensor in its reserve state: red in the level colour, the level not asked.
    panel.Tools_3D_Show_Mode_Lamps(4, true, 4, [] {
        ADD_FAILURE() << "level read";
        return Pult_3D_Lamps {};
    });
    EXPECT_EQ(panel.Lamp(Pult_Red)->Fill(), panel.Level_Colour);
    EXPECT_EQ(mirrored.back(), panel.Lamps());
    // A tick that arrives outside automatic stops the timer and changes nothing.
    panel.Timer_3D_Tools_Pult().start();
    QMetaObject::invokeMethod(&panel.Timer_3D_Tools_Pult(), "timeout");
    EXPECT_FALSE(panel.Timer_3D_Tools_Pult().isActive());
    EXPECT_EQ(panel.Lamp(Pult_Red)->Fill(), panel.Level_Colour);
}
