#include "config/settings.h"
#include "ui3d/config_window/port_choice_3d.h"
#include "ui3d/port_supervision.h"
#include <gtest/gtest.h>

namespace
{

struct Recording_Host : Port_Supervision_Host {
    bool Listed = false;
    QString Calls;
    bool Saved_Port_Listed() override { return Listed; }
    bool Port_Error() override { return true; }
    void Clear_Port_Error() override { Calls += "clear "; }
    void Port_Failure() override { Calls += "failure "; }
    void Open_Saved_Port() override { Calls += "open "; }
    void Close_Saved_Port() override { Calls += "close "; }
    void Stop_Sending() override { }
    void Show_Port_Blocked() override { }
    void Show_Saved_Port_Name() override { }
    void Show_Message(int) override { }
    void Close_Port_Message() override { }
    void Enable_Search_Button(bool) override { }
    bool Search_Port_On() override { return false; }
    bool Port_Window_Shown() override { return false; }
    void Start_Search() override { Calls += "search "; }
};

} // namespace

TEST(Port_Choice_3D, AListedPortReopensAtOnceAnUnlistedOneIsOnlyStored)
{
    struct Case {
        const char* Name;
        QString Chosen;
        bool Listed;
        QByteArray Port_After;
        QString Calls;
        bool Running_After;
    };
    const Case cases[] = {
        { "listed", "/dev/ttyUSB1", true, "/dev/ttyUSB1", "close clear open ", false },
        { "not listed", "/dev/ttyUSB7", false, "/dev/ttyUSB7", "", true },
        { "cancelled", QString(), true, "/dev/ttyS0", "", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Settings_Environment environment;
        environment.Program_Folder = QStringLiteral("/nonexistent");
        Settings_Class settings(environment);
        settings.Port_Name = "/dev/ttyS0";
        Port_Supervision supervision;
        supervision.Start_After_Error();
        ASSERT_TRUE(supervision.Is_Running());
        Recording_Host host;
        host.Listed = c.Listed;
        EXPECT_EQ(Apply_Chosen_Port_3D(c.Chosen, settings, supervision, host), !c.Calls.isEmpty());
        EXPECT_EQ(settings.Port_Name, c.Port_After);
        EXPECT_EQ(host.Calls, c.Calls);
        EXPECT_EQ(supervision.Is_Running(), c.Running_After);
    }
}
