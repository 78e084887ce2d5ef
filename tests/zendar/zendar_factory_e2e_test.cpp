#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "config/option_lists.h"
#include "controller_emulator/controller_emulator.h"
#include "settled_zendar.h"
#include "test_support.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_check_host.h"
#include "zendar/forms/zendar_program.h"
#include "zendar/forms/zendar_quick_setup_panel.h"
#include "zendar/forms/zendar_status_bar.h"
#include "zendar/forms/zendar_widgets.h"
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

struct Factory_Case {
    const char* Name;
    QString Model;
    int Firmware;
    Protocol_Class Protocol;
    bool CNG;
    int Period_Save_Map; // the factory save-map period of this firmware (packed period 2 with 15 records, or 100)
};

// Zendar connected to an emulated controller named as the port in its settings.
class Zendar_Factory_E2E : public ::testing::Test, protected Settled_Zendar
{
protected:
    void TearDown() override { Program.reset(); }
    void Connect(const QString& model, int version, Protocol_Class protocol, bool cng = false)
    {
        Plug(model, version, protocol);
        if (cng)
            Controller->State().Params[0x5C][1] |= 0x04;
        Start_Settled();
    }
    // The controller's save-map period as the frame form of its class carries it.
    int Controller_Period(Protocol_Class protocol) const
    {
        const auto& p = Controller->State().Params[0x4F];
        return protocol == Protocol_Class::Chained ? p[1] : p[0];
    }
};

class Zendar_Factory_Step_E2E : public Zendar_Factory_E2E, public ::testing::WithParamInterface<Factory_Case>
{
};

} // namespace

// The check's factory step writes the factory configuration of the connected firmware for Zendar: the car keeps its
// gas kind, the save-map period is the one this firmware's factory setting has, and the controller's identity
// stays on the screen.
TEST_P(Zendar_Factory_Step_E2E, TheFactoryStepKeepsTheGasKindThePeriodFormAndTheIdentity)
{
    const Factory_Case& c = GetParam();
    Connect(c.Model, c.Firmware, c.Protocol, c.CNG);
    const Configuration_Class& cfg = *Context.Configuration;
    // The configuration read has brought the car's gas kind (a loaded machine may still be reading it).
    ASSERT_TRUE(test_support::Wait_Until([&] { return cfg.LPG_on == !c.CNG && cfg.Work_Gas != 0; }, 15000));
    const QString name = cfg.Program_Name;
    const QString version = cfg.Program_Version;
    const QString date = cfg.Program_Date;
    const int work_gas = cfg.Work_Gas;
    ASSERT_FALSE(version.isEmpty());
    ASSERT_NE(work_gas, 0);
    const QString version_shown = Window->Panel_Status_Bar->Panel_ProgramVersion->text();
    const QString hours_shown = Window->Panel_Status_Bar->Panel_WorkGasStatus->text();
    const uint8_t gas_kind_before = Controller->State().Params[0x5C][1] & 0x04;
    const int writes_before = int(Controller->Received_Frames().size());

    Window->Check->Script.Run_Fixed({ 28 });
    ASSERT_TRUE(
        test_support::Wait_Until([&] { return int(Controller->Received_Frames().size()) > writes_before + 5; }, 10000));
    ASSERT_TRUE(Polling_Again());

    // What the controller holds now.
    EXPECT_EQ(Controller->State().Params[0x5C][1] & 0x04, gas_kind_before) << "the gas kind was switched";
    EXPECT_EQ(Controller_Period(c.Protocol), c.Period_Save_Map);
    // What the program shows: the controller's identity, as before the step.
    EXPECT_EQ(cfg.LPG_on, !c.CNG);
    EXPECT_EQ(cfg.Program_Name, name);
    EXPECT_EQ(cfg.Program_Version, version);
    EXPECT_EQ(cfg.Program_Date, date);
    EXPECT_EQ(cfg.Work_Gas, work_gas);
    EXPECT_EQ(Window->Panel_Status_Bar->Panel_ProgramVersion->text(), version_shown);
    EXPECT_EQ(Window->Panel_Status_Bar->Panel_WorkGasStatus->text(), hours_shown);
}

INSTANTIATE_TEST_SUITE_P(Controllers, Zendar_Factory_Step_E2E,
    ::testing::Values(
        Factory_Case { "Scripted_430_LPG", QStringLiteral("Dunmar"), 430, Protocol_Class::Scripted, false, 242 },
        Factory_Case { "Scripted_430_CNG", QStringLiteral("Dunmar"), 430, Protocol_Class::Scripted, true, 242 },
        Factory_Case { "Chained_200", QStringLiteral("Dunmar"), 200, Protocol_Class::Chained, false, 100 },
        Factory_Case { "KR_170", QStringLiteral("DunmarKR"), 170, Protocol_Class::Scripted, false, 242 }),
    [](const ::testing::TestParamInfo<Factory_Case>& info) { return std::string(info.param.Name); });

// Zendar's configuration window offers Zendar's six RPM ratios; the last of them goes to the controller as its
// position and reads back as it was chosen.
TEST_F(Zendar_Factory_E2E, TheConfigurationWindowOffersZendarsRatiosAndWritesTheOneChosen)
{
    Connect(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained);
    auto* ratios = CFG->Page->Control_As<QComboBox>(QStringLiteral("ComboBox_CFG_RPM_Source"));
    ASSERT_NE(ratios, nullptr);
    QStringList offered;
    for (int i = 0; i < ratios->count(); ++i)
        offered << ratios->itemText(i);
    EXPECT_EQ(offered, RPM_Source_List(Program_Variant::Zendar));
    EXPECT_EQ(offered.size(), 6);

    QTest::mouseDClick(Window->Panel_Config->Label_Config, Qt::LeftButton);
    ASSERT_TRUE(Polling_Again());
    ratios->setCurrentText(QStringLiteral("1:6"));
    CFG->Page->Editor().Member_Changed(QStringLiteral("ComboBox_CFG_RPM_Source"));
    EXPECT_EQ(Context.Configuration->RPM_Source, QStringLiteral("1:6"));
    CFG->Page->Button_CFG_TransmittClick();
    ASSERT_TRUE(Polling_Again());
    EXPECT_EQ(Controller->State().Params[0x45][1], 6);

    // Read back: the window shows what the controller holds.
    Context.Configuration->RPM_Source = QStringLiteral("1:1");
    CFG->Page->Button_CFG_ReceivClick();
    ASSERT_TRUE(Polling_Again());
    EXPECT_EQ(Context.Configuration->RPM_Source, QStringLiteral("1:6"));
    EXPECT_EQ(ratios->currentText(), QStringLiteral("1:6"));
}
