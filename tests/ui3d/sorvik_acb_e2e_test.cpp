// Sorvik's automatic calibration over the emulator's idle engine at the controller's usual firmware, from Start to
// the completed run.
#include "config/configuration.h"
#include "config/settings.h"
#include "controller_emulator/controller_emulator.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_label.h"
#include "program/program_link.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/forms/acb_panel_3d.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/injector_panels_3d.h"
#include "ui3d/forms/sorvik_acb_3d.h"
#include "ui3d/forms/sorvik_acb_run.h"
#include "ui3d/forms/sorvik_injectors_3d.h"
#include <QFile>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

class Sorvik_ACB_E2E : public ::testing::Test, protected Started_Sorvik
{
protected:
    void TearDown() override { Program.reset(); }
};

} // namespace

// The emulator's default idle engine (its petrol times alternate by a few microseconds, as a control unit's do) at
// firmware 4.48: the run of an own two-group order reaches its end, the map rises to the gas the engine needs and
// every cylinder is back on petrol.
TEST_F(Sorvik_ACB_E2E, ARunOverTheIdleEngineAtTheDefaultFirmwareCompletes)
{
    Controller_State state = Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Scripted);
    state.Engine.On = true;
    state.Engine.Idle_Petrol_Us = 3500;
    state.Engine.Gas_Offset_Us = 0;
    state.Engine.Gas_Per_Petrol = 1.43; // 5005 us of gas at idle; the map gives 4200
    ASSERT_GT(state.Engine.Petrol_Jitter_Us, 0);
    ASSERT_TRUE(Plug(state)) << Plug_Error.toStdString();
    Controller_Emulator& controller = *Controller;
    ASSERT_TRUE(Name_Port());
    Start_Program();
    ASSERT_TRUE(test_support::Wait_Until(
        [&] {
            return Context.Link.Link_Connected && Program->Injectors->Rows->Rows_Built() == 4
                && Context.Configuration->Inf_Diff_Press != 0;
        },
        20000));
    Settings_Class& settings = *Context.Settings;
    settings.ACB_SCR_Type = "ANOTHER";
    settings.ACB_Cylinders = 4;
    settings.ACB_Script = "12+34";
    settings.ACB_Pause_Step.fill(1000);
    settings.ACB_Stabil_Step.fill(1000);
    settings.ACB_Compar_Step.fill(100);
    settings.ACB_Default_CLB = false;
    const int inf_diff_press = Context.Configuration->Inf_Diff_Press;
    const int last_gas_before = controller.State().Map[8].Gas;

    auto* acb = Program->Form_CLB_3D->Find_As<Vector_Button>(QStringLiteral("HudButton_3D_ACB"));
    ASSERT_TRUE(acb);
    acb->Set_Pressed(true);
    emit acb->Clicked();
    ACB_Panel_3D& panel = Program->ACB->Panel();
    ASSERT_TRUE(Program->ACB_Panel_Open());
    panel.HudButton_3D_ACB_Run->Set_Pressed(true);
    emit panel.HudButton_3D_ACB_Run->Clicked();
    Sorvik_ACB_Run& run = Program->ACB->Run();
    ASSERT_TRUE(run.Running());
    ASSERT_TRUE(test_support::Wait_Until([&] { return !run.Running(); }, 150000)) << run.Prompt().toStdString();

    EXPECT_EQ(run.Prompt(), Context.Lang_Text(QStringLiteral("ACB_Prompt_Completion"))) << run.Prompt().toStdString();
    EXPECT_EQ(panel.HudLabel_3D_ACB_Prompt->Text(), run.Prompt());
    EXPECT_EQ(Context.Configuration->Inf_Diff_Press, inf_diff_press);
    // The engine needs more gas than the map gave: the controller's map rose.
    ASSERT_TRUE(
        test_support::Wait_Until([&] { return controller.State().Map[8].Gas > last_gas_before + 1000; }, 10000));
    EXPECT_EQ(controller.State().Work_Mode, 1);
}

// The panel open while the controller goes and comes back: "Not connected" is said while it is away and no longer
// once it answers again (Start is what can be done then), and the Control window's Adjustment and the diagram's
// full-size button, disabled while the panel is open, say why.
TEST_F(Sorvik_ACB_E2E, ThePanelSaysWhatCanBeDoneAsTheLinkGoesAndComesBack)
{
    ASSERT_TRUE(Plug(QStringLiteral("Dunmar"), 448, Protocol_Class::Scripted)) << Plug_Error.toStdString();
    Controller_Emulator& controller = *Controller;
    ASSERT_TRUE(Name_Port());
    Start_Program();
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 20000));
    auto* acb = Program->Form_CLB_3D->Find_As<Vector_Button>(QStringLiteral("HudButton_3D_ACB"));
    ASSERT_TRUE(acb);
    acb->Set_Pressed(true);
    emit acb->Clicked();
    ACB_Panel_3D& panel = Program->ACB->Panel();
    ASSERT_TRUE(Program->ACB_Panel_Open());
    // The prompt as opened ("Press Start"), in the font colour.
    const QString start = panel.HudLabel_3D_ACB_Prompt->Text();
    const QColor font = panel.HudLabel_3D_ACB_Prompt->Colour();
    ASSERT_FALSE(start.isEmpty());
    const QString why = Context.Lang_Text(QStringLiteral("Hint_3D_ACB_Panel_Open"));
    for (Vector_Item* button : { Program->Form_3D_Tools->Find(QStringLiteral("Button_3D_Tools_ADJ")),
             Program->Form_CLB_3D->Find(QStringLiteral("HudButton_CLB_3D_Max")) }) {
        ASSERT_TRUE(button);
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
        EXPECT_EQ(button->toolTip(), why) << button->objectName().toStdString();
    }

    controller.Add_Fault({ emulator::Fault::No_Reply });
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Link.Link_Connected; }, 20000));
    EXPECT_NE(panel.HudLabel_3D_ACB_Prompt->Text(), start) << "not connected is said";
    EXPECT_NE(panel.HudLabel_3D_ACB_Prompt->Colour(), font);
    EXPECT_FALSE(panel.HudButton_3D_ACB_Run->isEnabled());
    controller.Clear_Faults();
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 30000));
    EXPECT_EQ(panel.HudLabel_3D_ACB_Prompt->Text(), start);
    EXPECT_EQ(panel.HudLabel_3D_ACB_Prompt->Colour(), font);
    EXPECT_TRUE(panel.HudButton_3D_ACB_Run->isEnabled());

    // Closed, the panel gives both buttons back, without the reason.
    acb->Set_Pressed(false);
    emit acb->Clicked();
    for (Vector_Item* button : { Program->Form_3D_Tools->Find(QStringLiteral("Button_3D_Tools_ADJ")),
             Program->Form_CLB_3D->Find(QStringLiteral("HudButton_CLB_3D_Max")) }) {
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        EXPECT_TRUE(button->toolTip().isEmpty()) << button->objectName().toStdString();
    }
}
