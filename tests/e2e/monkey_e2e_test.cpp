// Seeded monkey runs over ViretoGAS on an emulated controller: random keys and random use of every enabled control
// of every window; every write the controller hears follows a control or command key that exists to make it.
#include "monkey_run.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/form_qg_input.h"
#include "ui2d/forms/form_viretogas.h"
#include <gtest/gtest.h>

using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

// The writes of ViretoGAS's controls and keys, each with what it writes.
Monkey_Options ViretoGAS_Write_Actions()
{
    Monkey_Options options;
    options.Writers = {
        { QStringLiteral("Button_Gas_Fors"), QStringLiteral("forcing of its injectors ('\"')") },
        { QStringLiteral("Button_WorkMode"), QStringLiteral("the next work mode ('\"')") },
        { QStringLiteral("Button_GEN_Inject_Set"), QStringLiteral("petrol injection set") },
        { QStringLiteral("Button_CFG_Transmitt"), QStringLiteral("Transmit: the whole configuration") },
        { QStringLiteral("Button_CFG_GAS_Accident_Current"), QStringLiteral("clear of the gas-accident counter") },
        { QStringLiteral("Button_CFG_LevelSensor_"), QStringLiteral("level sensor set or clear") },
        { QStringLiteral("Button_CFG_ST_"), QStringLiteral("service timer set or clear") },
        { QStringLiteral("Button_CFG_Infl_"), QStringLiteral("influence table set, clear or default") },
        { QStringLiteral("CheckBox_CFG_"), QStringLiteral("a configuration value") },
        { QStringLiteral("ComboBox_CFG_"), QStringLiteral("a configuration value") },
        { QStringLiteral("UpDown_CFG_"), QStringLiteral("a configuration value") },
        { QStringLiteral("Edit_CFG_"), QStringLiteral("a configuration value") },
        { QStringLiteral("RadioGroup_CFG_"), QStringLiteral("a configuration value") },
        { QStringLiteral("Button_CLB_Transmitt"), QStringLiteral("Transmit: the calibration map") },
        { QStringLiteral("Button_ERR_Clear"), QStringLiteral("clear of the error memory ('&')") },
        { QStringLiteral("Button_ACB_"), QStringLiteral("automatic calibration run and its factor transmit") },
        { QStringLiteral("Button_IN_"), QStringLiteral("the step-by-step wizard's transmission") },
        { QStringLiteral("Button_Input"), QStringLiteral("the wizard's start puts the controller on petrol ('\"')") },
        { QStringLiteral("Button_PSW_"), QStringLiteral("the password write") },
    };
    // Z X C V B N force cylinders 1-6, A and * all, M the work mode, T Transmit.
    options.Mode_Writers = { QStringLiteral("Button_Gas_Fors"), QStringLiteral("Button_WorkMode"),
        QStringLiteral("Button_Input"), QStringLiteral("Button_IN_"), QStringLiteral("Button_ACB_") };
    options.Mode_Keys
        = { Qt::Key_Z, Qt::Key_X, Qt::Key_C, Qt::Key_V, Qt::Key_B, Qt::Key_N, Qt::Key_A, Qt::Key_Asterisk, Qt::Key_M };
    // The RPM scaler steps the sensitivity (0x80), the prescaler item ('E') and petrol mode on its own while it runs;
    // the automatic calibration writes the map and factors on its own; the petrol injection set holds petrol with its
    // flag and asks for it again when the controller leaves it.
    options.Run_Writers = { { QStringLiteral("Button_CFG_RPM_"),
                                QByteArray("\x80"
                                           "E\"") },
        { QStringLiteral("Button_ACB_Start"), QByteArray() },
        { QStringLiteral("Button_GEN_Inject_Set"), QByteArray("\"") },
        { QStringLiteral("Button_ACB_StartStop"), QByteArray() } };
    options.Write_Keys = { Qt::Key_Z, Qt::Key_X, Qt::Key_C, Qt::Key_V, Qt::Key_B, Qt::Key_N, Qt::Key_A,
        Qt::Key_Asterisk, Qt::Key_M, Qt::Key_T };
    // Closing, the port, the loader's window, documents and the simulator are out of the run.
    options.Excluded = { QStringLiteral("Button_Select_ComPort"), QStringLiteral("Button_Setup_Port"),
        QStringLiteral("Button_Find_Ports"), QStringLiteral("Button_HEX_Loader"), QStringLiteral("Button_About_"),
        QStringLiteral("CheckBox_Sim"), QStringLiteral("Button_INI_"), QStringLiteral("ComboBox_Language"),
        QStringLiteral("Button_Exit") };
    options.Answer_Yes = true;
    options.Duration_Ms = 10000;
    return options;
}

struct ViretoGAS_Under_Monkey : Started_ViretoGAS {
    void Start()
    {
        ASSERT_TRUE(Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 450, Protocol_Class::Scripted)))
            << Plug_Error.toStdString();
        ASSERT_TRUE(Name_Port("Show_New_Car True {}\nSave_by_Closed False {}\n"));
        Start_Program();
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 20000));
        Program->Windows.Form_ViretoGAS->show();
    }
};

} // namespace

TEST(ViretoGAS_Monkey_E2E, EveryWriteFollowsAControlThatExistsToMakeIt)
{
    Run_Monkey_Seeds<ViretoGAS_Under_Monkey>("ViretoGAS", ViretoGAS_Write_Actions(), { 80, 1980, 397044394 });
}

namespace
{

// ViretoGAS at its first start: the start panel is all the fitter sees, and its "Step by step" opens the wizard.
struct ViretoGAS_Start_Panel_Under_Monkey : Started_ViretoGAS {
    void Start()
    {
        ASSERT_TRUE(Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 450, Protocol_Class::Scripted)))
            << Plug_Error.toStdString();
        ASSERT_TRUE(Name_Port("Show_New_Car False {}\nSave_by_Closed False {}\n"));
        Start_Program();
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 20000));
        Program->Windows.Form_ViretoGAS->show();
        ASSERT_TRUE(Program->Windows.Form_ViretoGAS->New_Car_Panel_Shown());
    }
};

// The same with the wizard open over the main window.
struct ViretoGAS_Wizard_Under_Monkey : ViretoGAS_Start_Panel_Under_Monkey {
    void Start()
    {
        ASSERT_NO_FATAL_FAILURE(ViretoGAS_Start_Panel_Under_Monkey::Start());
        const bool engine_running = Context.Live.Engine_Running;
        const int petrol_frames = Controller->Count_Received('"');
        Program->Windows.Form_ViretoGAS->Button_IN_New->click();
        ASSERT_TRUE(test_support::Wait_Until([&] { return Program->Windows.Form_QG_Input->isVisible(); }, 5000));
        // With the engine running the wizard's start puts the controller on petrol: that write is this click's,
        // and it is on the wire before the monkey's first action.
        if (engine_running) {
            ASSERT_TRUE(
                test_support::Wait_Until([&] { return Controller->Count_Received('"') > petrol_frames; }, 5000));
        }
    }
};

// The wizard steps on by its keys as by its buttons (L, Right and Enter are Next, and its last step transmits).
Monkey_Options Start_Panel_And_Wizard_Actions()
{
    Monkey_Options options = ViretoGAS_Write_Actions();
    options.Value_Windows << QStringLiteral("Form_QG_Input");
    options.Duration_Ms = 6000;
    return options;
}

} // namespace

TEST(ViretoGAS_Monkey_E2E, EveryWriteFromTheStartPanelAndTheWizardFollowsItsCause)
{
    Run_Monkey_Seeds<ViretoGAS_Start_Panel_Under_Monkey>(
        "ViretoGAS start panel", Start_Panel_And_Wizard_Actions(), { 95 });
    Run_Monkey_Seeds<ViretoGAS_Wizard_Under_Monkey>("ViretoGAS wizard", Start_Panel_And_Wizard_Actions(), {});
}
