#include "calibration/forms/form_rpm_scaler.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <gtest/gtest.h>

namespace
{

struct Scaler_Window : ::testing::Test {
    TForm_RPM_Scaler form;
    QStringList sent;
    QList<bool> running;
    void SetUp() override
    {
        RPM_Scaler_Window_Links links;
        links.Petrol = [this] { sent << "petrol"; };
        links.Set_Prescaler = [this](const QString& r) { sent << r; };
        links.Set_Threshold = [this](int v) { sent << QString::number(v); };
        links.Running_Changed = [this](bool on) { running << on; };
        form.Set_Links(links);
        form.Set_Counts({ 5, 3 });
        form.Prepare(0, "1:3", 180, true);
    }
};

TEST_F(Scaler_Window, ClosingDuringASearchRestoresTheFactorySetting)
{
    form.show();
    form.Start_Stop_Button()->click();
    EXPECT_TRUE(form.Running());
    for (int i = 0; i < 12; ++i)
        form.RPM_Scaler_Tick(1500);
    EXPECT_EQ(sent, QStringList({ "petrol", "1:1" }));
    form.grab().save("/tmp/form_rpm_scaler_running.png");
    form.close();
    EXPECT_FALSE(form.Start_Stop_Button()->isEnabled()) << "the restore cannot be interrupted";
    for (int i = 0; i < 20 && form.Running(); ++i)
        form.RPM_Scaler_Tick(1500);
    EXPECT_EQ(sent, QStringList({ "petrol", "1:1", "250", "1:5" }));
    EXPECT_FALSE(form.Running());
    EXPECT_EQ(running, QList<bool>({ true, false }));
    EXPECT_FALSE(form.Start_Stop_Button()->isChecked());
    EXPECT_TRUE(form.Start_Stop_Button()->isEnabled());
    EXPECT_EQ(form.findChild<QLabel*>("Label_RPM_Comments")->text(), "Label_RPM_Comment_Set_Stopped");
}

TEST_F(Scaler_Window, ASearchThatFindsKeepsTheSettingAndShowsIt)
{
    form.show();
    form.Start_Stop_Button()->click();
    int ticks = 0;
    while (form.Running() && ticks++ < 200)
        form.RPM_Scaler_Tick(720);
    EXPECT_EQ(sent, QStringList({ "petrol", "230", "270", "250" }));
    EXPECT_EQ(form.findChild<QLabel*>("Label_RPM_Sensitiv_Data")->text(), "2.50");
    EXPECT_EQ(form.findChild<QLabel*>("Label_RPM_Scaler_Data")->text(), "1:3");
    form.grab().save("/tmp/form_rpm_scaler_found.png");
}

} // namespace
