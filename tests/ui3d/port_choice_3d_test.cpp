#include "link/link_control.h"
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

// The link as the choice reaches it.
struct Recording_Link : Idle_Link_Control {
    explicit Recording_Link(QString& calls, bool listed)
        : Calls(calls)
        , Listed(listed)
    {
    }
    bool Port_In_Registry(const QString&) override { return Listed; }
    void Use_Port(const QString& name) override { Calls += "use " + name + " "; }
    QString& Calls;
    bool Listed;
};

} // namespace

// The chosen port goes to the link as the fitter's choice (stored at once, a search ended), whether the system
// lists it or not: the setting is never written behind the link's back, where a port the search was trying could
// come back in its place.
TEST(Port_Choice_3D, TheChosenPortGoesToTheLinkAsTheFittersChoice)
{
    struct Case {
        const char* Name;
        QString Chosen;
        bool Listed;
        QString Calls;
        bool Opened;
        bool Running_After;
    };
    const Case cases[] = {
        { "listed", "/dev/ttyUSB1", true, "clear use /dev/ttyUSB1 ", true, false },
        { "not listed", "/dev/ttyUSB7", false, "use /dev/ttyUSB7 ", false, true },
        { "cancelled", QString(), true, "", false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Port_Supervision supervision;
        supervision.Start_After_Error();
        ASSERT_TRUE(supervision.Is_Running());
        Recording_Host host;
        host.Listed = c.Listed;
        Recording_Link link(host.Calls, c.Listed);
        EXPECT_EQ(Apply_Chosen_Port_3D(c.Chosen, link, supervision, host), c.Opened);
        EXPECT_EQ(host.Calls, c.Calls);
        EXPECT_EQ(supervision.Is_Running(), c.Running_After);
    }
}
