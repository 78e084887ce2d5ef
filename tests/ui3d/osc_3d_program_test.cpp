/*
 * Runs the oscilloscope inside the started program, where its window shares the screen with the
 * map, configuration, Control and indicator windows. The tests open windows through
 * Program->Tools_3D, as the Control window's buttons do, and feed live samples by calling
 * Live_Reply directly. They check what the windows do to each other: who stays on top, which
 * events empty the traces, and which label opens which indicator. Start_Program comes first in
 * each test, before anything is reached through Program.
 */
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_label.h"
#include "started_sorvik.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/floating_indicators.h"
#include "ui3d/forms/floating_indicator_3d.h"
#include "ui3d/forms/form_3d_map.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/injector_panels_3d.h"
#include "ui3d/forms/osc_3d_view.h"
#include "ui3d/forms/sorvik_injectors_3d.h"
#include "ui3d/forms/sorvik_placement_3d.h"
#include "ui3d/forms/sorvik_scope_3d.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include <QTest>
#include <gtest/gtest.h>

namespace
{

class OSC_3D_Program : public ::testing::Test, protected Started_Sorvik
{
protected:
    static void Press(Vector_Button* button)
    {
        // The state changes before the signal, so a handler that asks Is_Pressed sees the new
        // state.
        button->Set_Pressed(!button->Is_Pressed());
        emit button->Clicked();
    }
    static Live_State Live(int i)
    {
        Live_State live;
        live.Engine_Speed = 900 + i;
        return live;
    }
    // A real left or right press in the middle of an item of the Control window.
    void Click(Vector_Item* item, Qt::MouseButton button)
    {
        // The item's centre goes from item to scene to view coordinates. The click is sent to the
        // viewport, the widget on which a graphics view receives its mouse events.
        TForm_3D_Tools& tools = *Program->Form_3D_Tools;
        const QPoint at = tools.mapFromScene(item->mapToScene(item->boundingRect().center()));
        QTest::mouseClick(tools.viewport(), button, {}, at);
    }
};

} // namespace

// An indicator that comes in front makes the other windows step back; that switch shows the oscilloscope again,
// which must not count as a new opening. The Control window's buttons then give each window stay-on-top back.
TEST_F(OSC_3D_Program, AnIndicatorStepsInFrontWithoutResettingTheOscilloscopeAndTheControlButtonsRaiseItAgain)
{
    Start_Program();
    Program->Tools_3D->Open_OSC_Window();
    OSC_3D_View& osc = Program->Scope->OSC();
    ASSERT_TRUE(osc.Window.isVisible());
    EXPECT_TRUE(osc.Window.Placement().Stay_On_Top());
    // A place chosen here would be lost if the switch laid the window out afresh.
    const QRect place(60, 70, 700, 500);
    osc.Window.Placement().Set_Geometry(place);
    Press(osc.Start);
    // Five replies make indices 0 to 4. An unchanged Last of 4 is then the sign that no new
    // opening took place.
    for (int i = 0; i < 5; ++i)
        osc.Live_Reply(Live(i));
    ASSERT_EQ(osc.Traces.Last, 4);

    ASSERT_NE(Program->Scope->Indicators().Open(1), nullptr);
    EXPECT_FALSE(osc.Window.Placement().Stay_On_Top());
    EXPECT_FALSE(Program->Form_CLB_3D->Placement().Stay_On_Top());
    EXPECT_TRUE(osc.Window.isVisible());
    EXPECT_EQ(osc.Traces.Last, 4) << "the traces stay";
    EXPECT_TRUE(osc.Start->Is_Pressed());
    EXPECT_EQ(osc.Window.Placement().Geometry(), place);
    EXPECT_FALSE(Program->Scope->Style_Switching());

    // The window is still visible, so this call raises it without emptying the traces or moving
    // it.
    Program->Tools_3D->Open_OSC_Window();
    EXPECT_TRUE(osc.Window.Placement().Stay_On_Top());
    EXPECT_EQ(osc.Traces.Last, 4);
    EXPECT_EQ(osc.Window.Placement().Geometry(), place);

    // The map and configuration buttons do the same for their windows.
    Program->Form_3D_MapRPM->Placement().Set_Stay_On_Top(false);
    Program->Tools_3D->Open_Map_Window();
    EXPECT_TRUE(Program->Form_3D_MapRPM->Placement().Stay_On_Top());
    Program->Form_3D_CFG->Placement().Set_Stay_On_Top(false);
    Program->Tools_3D->Open_CFG_Window(false);
    EXPECT_TRUE(Program->Form_3D_CFG->Placement().Stay_On_Top());

    // A show after a close is a new opening: the traces start empty.
    osc.Window.close();
    Program->Tools_3D->Open_OSC_Window();
    EXPECT_EQ(osc.Traces.Last, -1);
}

TEST_F(OSC_3D_Program, KeyFMaximisesTheOscilloscopeOverTheFreeWorkArea)
{
    Start_Program();
    Program->Tools_3D->Open_OSC_Window();
    OSC_3D_View& osc = Program->Scope->OSC();
    // The key goes to the window itself, so the path from the key event to the view is covered
    // too.
    QTest::keyClick(&osc.Window, Qt::Key_F);
    EXPECT_TRUE(osc.Maximised());
    EXPECT_EQ(osc.Window.Placement().Geometry(), Program->Placement->Full_Screen_Place());
    EXPECT_FALSE(Program->Placement->Full_Screen) << "the main window stays as it is";
    QTest::keyClick(&osc.Window, Qt::Key_F);
    EXPECT_FALSE(osc.Maximised());
}

TEST_F(OSC_3D_Program, APetrolLabelOfTheInjectorRowsOpensItsIndicator)
{
    Start_Program();
    ASSERT_TRUE(Program->Injectors && Program->Injectors->Rows);
    const Injector_Panels_3D& rows = *Program->Injectors->Rows;
    // Row 1 is used further down, so two rows must exist before any is touched.
    ASSERT_GE(rows.Rows_Built(), 2);
    Floating_Indicators_3D& indicators = Program->Scope->Indicators();
    // The first petrol label of a row belongs to indicator 10 and the second to indicator 11,
    // whichever row it is in.
    Click(rows.Row_At(0).Petrol_Label_1, Qt::RightButton);
    EXPECT_EQ(indicators.Window(10), nullptr) << "the right button opens nothing";
    Click(rows.Row_At(0).Petrol_Label_1, Qt::LeftButton);
    Floating_Indicator_3D* on_petrol = indicators.Window(10);
    ASSERT_NE(on_petrol, nullptr);
    const auto text = [this](const QString& key) { return Context.Lang_Text(key); };
    EXPECT_EQ(on_petrol->HUD().Title(), IND_3D_Caption(10, text));
    EXPECT_EQ(indicators.Window(11), nullptr);
    Click(rows.Row_At(rows.Rows_Built() - 1).Petrol_Label_2, Qt::LeftButton);
    ASSERT_NE(indicators.Window(11), nullptr);
    EXPECT_EQ(indicators.Window(11)->HUD().Title(), IND_3D_Caption(11, text));
    // A label in another row must give back the same window, which the equal pointer proves.
    Click(rows.Row_At(1).Petrol_Label_1, Qt::LeftButton);
    EXPECT_EQ(indicators.Window(10), on_petrol) << "one window per kind";
}

// The window shows the language's texts, not their keys, at both screen sizes. With VIRETO_SCREENSHOT_DIR set the
// pictures are kept there for a person to look at.
TEST_F(OSC_3D_Program, TheOpenedWindowShowsTheLanguagesTexts)
{
    Start_Program();
    Program->Tools_3D->Open_OSC_Window();
    OSC_3D_View& osc = Program->Scope->OSC();
    // Two comparisons are needed: if a text were missing and its key came back instead, the first
    // would still pass, and the second would catch it.
    for (auto [control, key] : { std::pair { osc.Auto_Scale, "Button_3D_OSC_Auto_Scale" },
             std::pair { osc.File_Button[0], "Button_OSC_FromFile" }, std::pair { osc.Record, "Button_OSC_Record" } }) {
        EXPECT_EQ(control->Text(), Context.Lang_Text(QString::fromLatin1(key))) << key;
        EXPECT_NE(control->Text(), QString::fromLatin1(key)) << key;
    }
    EXPECT_EQ(osc.Start->Text(), Context.Lang_Text(QStringLiteral("Start")));
    EXPECT_EQ(osc.Window.HUD().Title(), Context.Lang_Text(QStringLiteral("Oscilloscope")));
    const QString keep = qEnvironmentVariable("VIRETO_SCREENSHOT_DIR");
    // The checks are done at this point; what follows just makes pictures.
    if (keep.isEmpty())
        return;
    Press(osc.Start);
    // The engine speed climbs by 20 a sample, from 900 to 3280, so the picture shows a sloping
    // trace.
    for (int i = 0; i < 120; ++i)
        osc.Live_Reply(Live(i * 20));
    for (QSize size : { QSize(1366, 768 - 40), QSize(1920, 1080 - 40) }) {
        osc.Window.Placement().Set_Geometry(QRect(QPoint(0, 0), size));
        // Lets the pending resize events reach the window before it is rendered.
        QCoreApplication::processEvents();
        osc.Window.Render().save(QDir(keep).filePath(QStringLiteral("osc_program_%1.png").arg(size.width())));
    }
}
