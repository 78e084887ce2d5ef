// Seeded monkey runs over Zendar on an emulated controller: random keys and random use of every enabled control of
// every window; every write the controller hears follows a control or command key that exists to make it.
#include "monkey_run.h"
#include "started_zendar.h"
#include "test_support.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_program.h"
#include <gtest/gtest.h>

using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

// The writes of Zendar's controls and keys, each with what it writes.
Monkey_Options Zendar_Write_Actions()
{
    Monkey_Options options;
    options.Writers = {
        { QStringLiteral("Button_Gas_Inject"), QStringLiteral("forcing of its injectors ('\"')") },
        { QStringLiteral("Label_Btn_Pult_"), QStringLiteral("the work mode ('\"')") },
        { QStringLiteral("Panel_WorkMode_"), QStringLiteral("the work mode ('\"')") },
        { QStringLiteral("UpDown_D_"), QStringLiteral("the map's offset or angle (the map)") },
        { QStringLiteral("Edit_CLB_"), QStringLiteral("a map point (the map)") },
        { QStringLiteral("Button_CLB_Transmitt"), QStringLiteral("Transmit: the calibration map") },
        { QStringLiteral("Button_ERR_Clear"), QStringLiteral("clear of the error memory ('&')") },
        { QStringLiteral("ComboBox_Inject_Type"), QStringLiteral("a configuration value") },
        { QStringLiteral("UpDown_Inject_Num"), QStringLiteral("a configuration value") },
        { QStringLiteral("ComboBox_Level_Type"), QStringLiteral("a configuration value") },
        { QStringLiteral("ComboBox_RPM_Source"), QStringLiteral("a configuration value") },
        { QStringLiteral("UpDown_RPM_Sensitiv"), QStringLiteral("the RPM sensitivity") },
        { QStringLiteral("Edit_RPM_Sensitiv"), QStringLiteral("the RPM sensitivity") },
        { QStringLiteral("Button_RPM_"), QStringLiteral("the RPM scaler's steps") },
        { QStringLiteral("CheckBox_CFG_"), QStringLiteral("a configuration value") },
        { QStringLiteral("Image_CheckBox_"), QStringLiteral("a configuration value") },
        { QStringLiteral("ComboBox_CFG_"), QStringLiteral("a configuration value") },
        { QStringLiteral("UpDown_CFG_"), QStringLiteral("a configuration value") },
        { QStringLiteral("Edit_CFG_"), QStringLiteral("a configuration value") },
        { QStringLiteral("RadioGroup_CFG_"), QStringLiteral("a configuration value") },
        { QStringLiteral("Button_CFG_"), QStringLiteral("a configuration set or clear") },
        { QStringLiteral("Button_PSW_"), QStringLiteral("the password write") },
        { QStringLiteral("Button_Continue"), QStringLiteral("the installation check's next step") },
        { QStringLiteral("Label_Btn_Ignore"), QStringLiteral("the installation check's next step") },
        // The message window's questions are no modal box the monkey answers No: it may press Yes.
        { QStringLiteral("Button_MSG_1"),
            QStringLiteral("Yes to the message window's question: the switch into the loader (starting with petrol "
                           "mode, '\"') or the start of the installation check") },
    };
    // Z X C V B N force cylinders 1-6, A and * all, G automatic, P petrol.
    options.Mode_Writers = { QStringLiteral("Button_Gas_Inject"), QStringLiteral("Label_Btn_Pult_"),
        QStringLiteral("Panel_WorkMode_"), QStringLiteral("Button_RPM_"), QStringLiteral("Button_Continue"),
        QStringLiteral("Label_Btn_Ignore"), QStringLiteral("Button_MSG_1") };
    options.Mode_Keys = { Qt::Key_Z, Qt::Key_X, Qt::Key_C, Qt::Key_V, Qt::Key_B, Qt::Key_N, Qt::Key_A, Qt::Key_Asterisk,
        Qt::Key_G, Qt::Key_P };
    // The RPM scaler steps the sensitivity (0x80), the prescaler item ('E') and petrol mode on its own while it runs.
    options.Run_Writers = { { QStringLiteral("Button_CFG_RPM_"),
        QByteArray("\x80"
                   "E\"") } };
    options.Write_Keys = { Qt::Key_Z, Qt::Key_X, Qt::Key_C, Qt::Key_V, Qt::Key_B, Qt::Key_N, Qt::Key_A,
        Qt::Key_Asterisk, Qt::Key_G, Qt::Key_P };
    // The port, the loader and documents are out of the run.
    options.Excluded = { QStringLiteral("Button_Select_ComPort"), QStringLiteral("Button_Setup_Port"),
        QStringLiteral("Label_Btn_Scheme"), QStringLiteral("Button_INI_"), QStringLiteral("ComboBox_Language"),
        QStringLiteral("CheckBox_Demonstration"), QStringLiteral("Button_About_") };
    // The installation check asks for petrol, gas and forcing as the controller's replies step it, some replies
    // after the Yes that started it: while it runs those are its own.
    options.Run_Active_Commands = QByteArray("\"");
    options.Duration_Ms = 10000;
    return options;
}

struct Zendar_Under_Monkey : Started_Zendar {
    void Start()
    {
        ASSERT_TRUE(Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Scripted)))
            << Plug_Error.toStdString();
        ASSERT_TRUE(Name_Port("Full_Screen    False {}\n"));
        Start_Program();
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 20000));
    }
    bool Run_Active() const
    {
        return Program && Program->Windows.Form_Zendar && Program->Windows.Form_Zendar->Check_Running();
    }
};

} // namespace

TEST(Zendar_Monkey_E2E, EveryWriteFollowsAControlThatExistsToMakeIt)
{
    Run_Monkey_Seeds<Zendar_Under_Monkey>("Zendar", Zendar_Write_Actions(), { 80, 1980 });
}
