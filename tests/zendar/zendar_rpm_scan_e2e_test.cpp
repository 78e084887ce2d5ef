// Zendar's RPM sensitivity scan: its stages wait 5 s where ViretoGAS's wait 4 s.
#include "calibration/forms/form_rpm.h"
#include "config/settings.h"
#include "zendar_tool_windows.h"
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

// A poll period of 160 ms (reply delay 60, compensation 100) and the designed change time of 960 ms: 5 s stages of
// 31 replies, 10 s stages of 62, changes of 6, so the scan takes 3 x 31 + 2 x 62 + 72 x 6 = 649 replies.
TEST_F(Zendar_Tool_Windows, TheRPMScanTakesFiveSecondStages)
{
    Context.Settings->Reply_Delay = 60;
    Context.Settings->Delay_Compensation = 100;
    QPushButton* set = Page_Button("Button_CFG_RPM_set");
    ASSERT_NE(set, nullptr);
    set->setEnabled(true);
    set->click();
    TForm_RPM* rpm = Program->Windows.Form_RPM;
    ASSERT_TRUE(rpm->isVisible());
    EXPECT_EQ(rpm->findChild<QSpinBox*>(QStringLiteral("UpDown_RPM_Timer"))->value(), 960);
    EXPECT_EQ(rpm->findChild<QLineEdit*>(QStringLiteral("Edit_RPM_Gauge_Cnt"))->text(), "649");
    EXPECT_EQ(rpm->findChild<QProgressBar*>(QStringLiteral("Gauge_RPM_Diagnistics"))->maximum(), 649);
    set->click();
    EXPECT_FALSE(rpm->isVisible());
}
