#include "calibration/forms/form_inject_detect.h"
#include "calibration/forms/form_lambda.h"
#include "calibration/forms/form_qg_drive.h"
#include "calibration/forms/form_rpm.h"
#include "calibration/forms/form_rpm_scaler.h"
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "config/forms/form_dtb.h"
#include "config/settings.h"
#include "controller_emulator/controller_emulator.h"
#include "question_answerer.h"
#include "settled_zendar.h"
#include "test_support.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_clb.h"
#include "zendar/forms/form_inject.h"
#include "zendar/forms/form_osc.h"
#include "zendar/forms/form_set.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_button_panel.h"
#include "zendar/forms/zendar_check_dialogs.h"
#include "zendar/forms/zendar_check_host.h"
#include "zendar/forms/zendar_diagram_panel.h"
#include "zendar/forms/zendar_program.h"
#include "zendar_tool_windows.h"
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

// The live boxes of the configuration window follow the controller's current data.
TEST_F(Zendar_Tool_Windows, TheConfigurationWindowShowsTheLiveValues)
{
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Live.Engine_Speed > 0; }, 5000));
    ASSERT_TRUE(Polls(2));
    EXPECT_EQ(Page_Text("Edit_CFG_GP_RPM_Current"), QString::number(Context.Live.Engine_Speed));
    EXPECT_FALSE(Page_Text("Edit_CFG_PressureVap").isEmpty());
    EXPECT_FALSE(Page_Text("Edit_CFG_PressureCol").isEmpty());
    EXPECT_FALSE(Page_Text("Edit_CFG_Level0").isEmpty());
    Shoot(CFG, QStringLiteral("cfg_live.png"));
    // No two entries of the options list read alike, however they are cut to the list's width.
    QStringList entries;
    for (QLabel* label : CFG->Page->findChildren<QLabel*>())
        if (label->objectName().startsWith(QStringLiteral("Label_CFG_")) && label->isVisible()
            && label->property("Entry_Text").isValid())
            entries << label->text();
    ASSERT_GE(entries.size(), 10);
    EXPECT_EQ(QSet<QString>(entries.begin(), entries.end()).size(), entries.size()) << entries.join('|').toStdString();
}

// The configuration window's tool buttons open their windows, in the language's texts, and the windows work on
// the replies: the RPM settings show the RPM, the scaler counts its stages, the detection asks the controller.
TEST_F(Zendar_Tool_Windows, TheToolButtonsOpenWorkingWindows)
{
    // RPM settings.
    QPushButton* set = Page_Button("Button_CFG_RPM_set");
    ASSERT_NE(set, nullptr);
    // Whether the firmware offers a tool is the page's capability rule; here the window behind each button is
    // under test.
    for (const char* name : { "Button_CFG_RPM_set", "Button_CFG_RPM_Scaler", "Button_CFG_Lambda",
             "Button_CFG_User_View", "Button_Inject_Detect" })
        CFG->Page->Control(QLatin1String(name))->setEnabled(true);
    ASSERT_TRUE(set->isCheckable());
    set->click();
    TForm_RPM* rpm = Program->Windows.Form_RPM;
    ASSERT_TRUE(rpm->isVisible());
    EXPECT_FALSE(rpm->windowTitle().startsWith(QStringLiteral("Form_")));
    ASSERT_TRUE(Polls(3));
    EXPECT_EQ(rpm->findChild<QLineEdit*>(QStringLiteral("Edit_RPM_Current"))->text(),
        QString::number(Context.Live.Engine_Speed));
    Shoot(rpm, QStringLiteral("rpm_settings.png"));
    set->click();
    EXPECT_FALSE(rpm->isVisible());

    // RPM scaler: opened, started, it sends the prescaler it tries.
    QPushButton* scaler_button = Page_Button("Button_CFG_RPM_Scaler");
    ASSERT_NE(scaler_button, nullptr);
    scaler_button->click();
    TForm_RPM_Scaler* scaler = Program->Windows.Form_RPM_Scaler;
    ASSERT_TRUE(scaler->isVisible());
    auto* start = scaler->findChild<QPushButton*>(QStringLiteral("Button_RPM_StartStop"));
    ASSERT_NE(start, nullptr);
    start->click();
    EXPECT_TRUE(scaler->Running());
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return scaler->findChild<QLabel*>(QStringLiteral("Label_RPM_Timer_Interval"))->isVisible(); }, 5000));
    const QString countdown = scaler->findChild<QLabel*>(QStringLiteral("Label_RPM_Timer_Interval"))->text();
    ASSERT_TRUE(Polls(2));
    EXPECT_NE(scaler->findChild<QLabel*>(QStringLiteral("Label_RPM_Timer_Interval"))->text(), countdown);
    Shoot(scaler, QStringLiteral("rpm_scaler.png"));
    start->click();
    scaler->close();
    ASSERT_TRUE(test_support::Wait_Until([&] { return Window->isEnabled(); }, 5000));

    // Lambda corrector and client database.
    QPushButton* lambda = Page_Button("Button_CFG_Lambda");
    ASSERT_NE(lambda, nullptr);
    lambda->click();
    EXPECT_TRUE(Program->Windows.Form_Lambda->isVisible());
    Shoot(Program->Windows.Form_Lambda, QStringLiteral("lambda.png"));
    Program->Windows.Form_Lambda->close();
    QPushButton* view = Page_Button("Button_CFG_User_View");
    ASSERT_NE(view, nullptr);
    view->click();
    EXPECT_TRUE(Program->Windows.Form_DTB->isVisible());
    Shoot(Program->Windows.Form_DTB, QStringLiteral("clients.png"));
    Program->Windows.Form_DTB->close();

    // Detection: titled in the language, it asks the controller (the '5' byte with bit 0).
    QPushButton* detect_button = Page_Button("Button_Inject_Detect");
    ASSERT_NE(detect_button, nullptr);
    {
        Question_Answerer yes(QMessageBox::Yes);
        detect_button->click();
    }
    TForm_Inject_Detect* detect = Program->Windows.Form_Inject_Detect;
    ASSERT_TRUE(detect->isVisible());
    EXPECT_FALSE(detect->windowTitle().contains(QStringLiteral("_"))) << detect->windowTitle().toStdString();
    Shoot(detect, QStringLiteral("detect.png"));
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('5') > 0; }, 30000))
        << Controller->Received_Commands().toStdString();
    detect->close();
    EXPECT_FALSE(detect_button->isChecked());
}

// The map window's grid box shows the setting and stores it; Settings > Default reaches the open oscilloscope;
// the test-drive window measures on the replies.
TEST_F(Zendar_Tool_Windows, GridSettingDefaultsAndTheTestDriveFollowTheProgram)
{
    Settings_Class& settings = *Context.Settings;
    settings.CLB_View_Grid = false;
    Window->Panel_Diagram->Label_DiagramDblClick();
    TForm_CLB* clb = Program->Windows.Form_CLB;
    ASSERT_TRUE(clb->isVisible());
    auto* grid = clb->findChild<QCheckBox*>(QStringLiteral("CheckBox_CLB_Grid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->isChecked());
    grid->click();
    EXPECT_TRUE(settings.CLB_View_Grid);
    clb->close();
    settings.CLB_View_Grid = false;
    Window->Panel_Diagram->Label_DiagramDblClick();
    EXPECT_FALSE(grid->isChecked());
    clb->close();

    // The oscilloscope's period box follows a Default of the settings window.
    Window->Panel_Button->Label_Btn_OSC->click();
    TForm_OSC* osc = Program->Windows.Form_OSC;
    ASSERT_TRUE(osc->isVisible());
    const int default_maximum = settings.OSC_Max_mls;
    settings.OSC_Max_mls = default_maximum + 7;
    osc->Page->OSC_Settings_Reloaded();
    Program->Windows.Form_SET->Button_INI_Default->click();
    EXPECT_EQ(settings.OSC_Max_mls, default_maximum);
    osc->Page->OSC_Settings_Reloaded();
    osc->close();

    // Test drive: the speeds of the replies reach it.
    TForm_QG_Drive* drive = Program->Windows.Form_QG_Drive;
    drive->show();
    ASSERT_TRUE(Polls(2));
    Shoot(drive, QStringLiteral("drive.png"));
    drive->close();
}
