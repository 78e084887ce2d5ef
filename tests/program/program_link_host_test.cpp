#include "config/configuration.h"
#include "program/program_context.h"
#include "program/program_link_host.h"
#include <gtest/gtest.h>
#include <type_traits>

// A program's windows must answer every call only they can answer.
static_assert(std::is_abstract_v<Program_Link_Host>);

namespace
{
struct Message {
    int Kind;
    QString Text;
    bool operator==(const Message&) const = default;
};

struct Recorded_Windows : Program_Windows_Services {
    void Show_Message(int kind, const QString& text_or_key, uint32_t) override { Messages.push_back({ kind, text_or_key }); }
    void Enable_Main_Window(bool enabled) override { Main_Enabled.push_back(enabled); }
    std::vector<Message> Messages;
    std::vector<bool> Main_Enabled;
};

// Windows that only record what the base asks of them.
class Recording_Host : public Program_Link_Host
{
public:
    using Program_Link_Host::Program_Link_Host;
    bool Map_View_Down() const override { return false; }
    void Load_Car_File() override { }
    void Save_Car_File() override { }
    void Show_Transmit_Progress(int, int) override { }
    bool CFG_Changes_Enabled() const override { return true; }
    bool Main_Window_Enabled() const override { return true; }
    void Enable_One_Param_Controls(int, bool, bool) override { }
    void Enable_Param_Controls(int, bool) override { }
    void Enable_All_Param_Controls(bool) override { }
    void Show_Work_Mode(const QString&, int, int) override { }
    void Set_Level_LEDs(const Level_LEDs&) override { }
    void Show_Level_Mode(const QString&, const QString&) override { }
    void Show_Error_Memo(const QStringList&) override { }
    void Enable_Injector_Buttons(bool) override { }
    void Hide_Transmit_Gauge() override { Calls << QStringLiteral("gauge hidden"); }
    void Refresh_Page() override { }
    bool Main_Window_Disabled() const override { return false; }

    QStringList Calls;

protected:
    void Show_Capabilities(const Capability_Set_Up& set_up) override
    {
        // The windows see the configuration as it was before the set-up corrected it.
        Calls << QStringLiteral("capabilities %1 blow-off %2")
                     .arg(set_up.Full ? QStringLiteral("full") : QStringLiteral("reduced"))
                     .arg(Context.Configuration->Blow_Off_Mode_ON);
    }
    void Show_Capability_Configuration(const Capability_Set_Up&) override
    {
        Calls << QStringLiteral("configuration blow-off %1").arg(Context.Configuration->Blow_Off_Mode_ON);
    }
    void Show_RPM_Grid(bool in_use) override { Calls << QStringLiteral("grid %1").arg(in_use); }
    void Show_Controller_Name(const QString& name) override { Calls << QStringLiteral("name ") + name; }
    void Show_Configuration() override { Calls << QStringLiteral("configuration shown"); }
};

struct Host_Fixture : testing::Test {
    Host_Fixture()
    {
        Context.Configuration = std::make_unique<Configuration_Class>();
        CFG_Set_Defaults(*Context.Configuration, {});
        Context.Windows = &Windows;
    }
    void Set_Values_Of_Late_Firmware()
    {
        Configuration_Class& cfg = *Context.Configuration;
        cfg.Service_Time_Speed = 7;
        cfg.Service_Time_Block = true;
        cfg.GP_Pressure_High_ON = true;
        cfg.Blow_Off_Mode_ON = true;
        cfg.Blow_Off_Full_Group_ON = true;
    }
    Program_Context Context;
    Recorded_Windows Windows;
    Recording_Host Host { Context, Program_Variant::Zendar };
};
} // namespace

TEST_F(Host_Fixture, Firmware_Without_The_Capabilities_Clears_The_Values_It_Cannot_Hold)
{
    // 4.48 has the RPM grid but neither the service timer's mileage (from 4.53) nor blow-off (from 4.56).
    Set_Values_Of_Late_Firmware();
    Host.Apply_Capabilities(448, false);
    const Configuration_Class& cfg = *Context.Configuration;
    EXPECT_EQ(cfg.Service_Time_Speed, 0);
    EXPECT_FALSE(cfg.Service_Time_Block);
    EXPECT_FALSE(cfg.GP_Pressure_High_ON);
    EXPECT_FALSE(cfg.Blow_Off_Mode_ON);
    EXPECT_FALSE(cfg.Blow_Off_Full_Group_ON);
    EXPECT_EQ(Host.Calls,
        QStringList({ "capabilities full blow-off 1", "configuration blow-off 0", "grid 1" }));
    EXPECT_TRUE(Host.Set_Up().RPM_Grid);
}

TEST_F(Host_Fixture, Firmware_With_The_Capabilities_Keeps_The_Values)
{
    Set_Values_Of_Late_Firmware();
    Host.Apply_Capabilities(460, false);
    const Configuration_Class& cfg = *Context.Configuration;
    EXPECT_EQ(cfg.Service_Time_Speed, 7);
    EXPECT_TRUE(cfg.Service_Time_Block);
    EXPECT_TRUE(cfg.Blow_Off_Mode_ON);
    EXPECT_TRUE(cfg.Blow_Off_Full_Group_ON);
}

TEST_F(Host_Fixture, The_Reduced_Set_Up_Lets_The_Grid_Go)
{
    Host.Apply_Capabilities(0, true);
    EXPECT_FALSE(Host.Set_Up().Full);
    ASSERT_FALSE(Host.Calls.isEmpty());
    EXPECT_EQ(Host.Calls.last(), "grid 0");
}

TEST_F(Host_Fixture, Unsuitable_Firmware_Disables_The_Main_Window_And_Says_So)
{
    Host.Version_Check(true);
    EXPECT_EQ(Windows.Main_Enabled, std::vector<bool> { false });
    EXPECT_EQ(Windows.Messages, (std::vector<Message> { { 10, "Error_Version" } }));
    Host.Version_Check(false);
    EXPECT_EQ(Windows.Main_Enabled, (std::vector<bool> { false, true }));
    EXPECT_EQ(Windows.Messages.size(), 1u);
}

TEST_F(Host_Fixture, A_Grid_From_A_Car_File_Goes_Only_To_Firmware_That_Has_One)
{
    Context.Calibration.Grid.RPM_Grid_In_Use = true;
    EXPECT_TRUE(Host.Grid_In_Use()); // not connected: the file's grid is kept
    Context.Link.Link_Connected = true;
    Context.Link.Firmware_Version = 443;
    EXPECT_FALSE(Host.Grid_In_Use());
    Context.Link.Firmware_Version = 444;
    EXPECT_TRUE(Host.Grid_In_Use());
}

TEST_F(Host_Fixture, Without_A_Link_The_Pending_Request_Waits_In_The_Link_State)
{
    Host.Set_Pending_Request(3);
    EXPECT_EQ(Context.Link.Pending_Request, 3);
}

TEST_F(Host_Fixture, The_End_Of_A_Transmission_Hides_The_Gauge)
{
    Host.Transmission_Ended();
    EXPECT_EQ(Host.Calls, QStringList { "gauge hidden" });
}

TEST_F(Host_Fixture, The_Immediate_Transmission_Is_Reachable_Through_The_Context_While_The_Host_Lives)
{
    EXPECT_EQ(Context.Transmit_Now, &Host.Transmit_Now());
    {
        Recording_Host second(Context, Program_Variant::Sorvik);
        EXPECT_EQ(Context.Transmit_Now, &second.Transmit_Now());
    }
    EXPECT_EQ(Context.Transmit_Now, nullptr);
}
