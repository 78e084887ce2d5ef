// The RPM scaler of Zendar's configuration window over the emulator, on a controller of each class: every
// threshold the window shows is one the controller received, and a link that cannot write the threshold gets the
// prescaler search alone.
#include "calibration/forms/form_rpm_scaler.h"
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "config/settings.h"
#include "controller_emulator/controller_emulator.h"
#include "link/wire_conversions.h"
#include "settled_zendar.h"
#include "test_support.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_check_host.h"
#include "zendar/forms/zendar_program.h"
#include <QLabel>
#include <QPushButton>
#include <cmath>
#include <gtest/gtest.h>
#include <set>

using emulator::Protocol_Class;

namespace
{

class Zendar_RPM_Scaler_E2E : public ::testing::Test, protected Settled_Zendar
{
protected:
    void TearDown() override { Program.reset(); }
};

} // namespace

TEST_F(Zendar_RPM_Scaler_E2E, EveryThresholdShownIsOneTheControllerReceived)
{
    for (const Protocol_Class protocol : { Protocol_Class::Scripted, Protocol_Class::Chained }) {
        SCOPED_TRACE(int(protocol));
        Program.reset();
        ASSERT_NO_FATAL_FAILURE(Plug(QStringLiteral("Dunmar"), 448, protocol));
        // A car idling at 800 RPM whose signal reads right at "1:2".
        Controller->State().Rpm_Signal_Ratio = 2;
        Controller->State().Scenario.Hold_Idle = true;
        ASSERT_NO_FATAL_FAILURE(Start_Settled());
        const bool scripted = protocol == Protocol_Class::Scripted;

        auto* button = CFG->Page->Control_As<QPushButton>(QStringLiteral("Button_CFG_RPM_Scaler"));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        button->click();
        TForm_RPM_Scaler& scaler = *Program->Windows.Form_RPM_Scaler;
        ASSERT_TRUE(scaler.isVisible());
        auto* shown = scaler.findChild<QLabel*>(QStringLiteral("Label_RPM_Sensitiv_Data"));
        ASSERT_NE(shown, nullptr);
        const QString first_shown = shown->text();
        scaler.Start_Stop_Button()->click();
        ASSERT_TRUE(scaler.Running());
        // The search shows the threshold only where the link writes it.
        EXPECT_EQ(scaler.Scaler().With_Threshold(), scripted);

        std::set<QString> thresholds_shown;
        std::set<int> words_held;
        ASSERT_TRUE(test_support::Wait_Until(
            [&] {
                thresholds_shown.insert(shown->text());
                words_held.insert(Controller->State().Param_Word(0x80) & 0x3FF);
                return !scaler.Running();
            },
            120000))
            << Controller->Received_Commands().toStdString();
        EXPECT_TRUE(scaler.Scaler().Found());
        EXPECT_EQ(Context.Configuration->RPM_Source, QStringLiteral("1:2"));
        ASSERT_TRUE(Polling_Again());
        EXPECT_EQ(Controller->State().Params['E'][1], 2);

        for (const QString& text : thresholds_shown) {
            if (text == first_shown && !scripted)
                continue;
            const int hundredths = int(std::lround(text.toDouble() * 100));
            EXPECT_TRUE(words_held.count(Pack_RPM_Sensitiv(hundredths))) << text.toStdString();
        }
        if (scripted) {
            // The row's lower and upper values were tried and its nominal one stays.
            EXPECT_GE(thresholds_shown.size(), 3U);
            EXPECT_EQ(Context.Configuration->RPM_Sensitiv, 250);
            EXPECT_EQ(Controller->State().Param_Word(0x80) & 0x3FF, Pack_RPM_Sensitiv(250));
        } else {
            // Nothing of the threshold was shown, kept or sent.
            EXPECT_EQ(thresholds_shown, std::set<QString> { first_shown });
            EXPECT_EQ(Controller->Count_Received(0x80), 0);
            EXPECT_EQ(scaler.Scaler().Comment_Key(), std::string("Label_RPM_Comment_Set_Good_S"));
        }
        scaler.close();
        Program.reset();
    }
}

namespace
{

// Zendar started without a port to open, its reply delay and compensation set.
class Zendar_Check_Scaler : public ::testing::Test, protected Started_Zendar
{
protected:
    void TearDown() override { Program.reset(); }
};

} // namespace

// The check's scaler counts a stage by the poll period (reply delay and compensation: 5000 / 160 = 31 replies),
// and only its wait after the factory prescaler went back by the reply delay alone (3000 / 60).
TEST_F(Zendar_Check_Scaler, AStageCountsByTheReplyDelayAndTheCompensation)
{
    ASSERT_TRUE(Write(QStringLiteral("Zendar.ini"),
        "Port_Name  /dev/no_such_zendar_port {}\nReply_Delay  60 {}\nDelay_Compensation  100 {}\n"
        "Full_Screen    False {}\n"));
    Context.Serial_Port_List = [] { return QStringList {}; };
    Start_Program();
    Zendar_Check_Window_Host& check = *Program->Windows.Form_Zendar->Check;
    check.Start_RPM_Scaler();
    EXPECT_EQ(check.Scaler_State().Counts().Stage, 31);
    EXPECT_EQ(check.Scaler_State().Counts().Settle, 31);
    EXPECT_EQ(check.Scaler_State().Counts().Script_Restore, 50);
    check.Clear_RPM_Scaler_Running();
}
