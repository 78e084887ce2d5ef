/*
 * Clicks through the tools window and checks which services it calls and what its labels show. The
 * fixture gives the window a spy that writes a word for each window or file action and keeps the
 * last request code, so a click's effect can be read without a program behind it. Flags in the spy
 * play the busy and connected states, and tests change them between clicks. The link labels are
 * fed directly with a status structure, and the working hours text is tested as a plain function.
 */
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "ui3d/forms/form_3d_tools.h"
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

struct Services_Spy : Tools_3D_Services {
    bool Is_Busy = false;
    bool Connected = false;
    int Pending = 0;
    QStringList Log;
    bool Busy() override { return Is_Busy; }
    bool Link_Connected() override { return Connected; }
    bool Command_Refused() override { return false; }
    // Only the code is kept, and a later request overwrites an earlier one, so a test sees the
    // last one made.
    void Set_Pending_Request(Request_Code request, Request_Cause) override { Pending = int(request); }
    // Two buttons lead to this one call and differ only in the mode, hence the two words in the
    // log.
    void Open_CFG_Window(bool tools_mode) override { Log << (tools_mode ? "tools" : "config"); }
    void Open_CFG_Page(int page) override { Log << QStringLiteral("page %1").arg(page); }
    void Open_Map_Window() override { Log << "map"; }
    void Open_OSC_Window() override { Log << "osc"; }
    void Open_General() override { Log << "general"; }
    void Save_Car_File_As() override { Log << "save"; }
    void Open_Car_File() override { Log << "load"; }
    void Show_Defaults() override { Log << "default"; }
    void Start_Port_Search() override { Log << "search"; }
    void Toggle_Adjustment() override { Log << "adjustment"; }
};

class Tools_Window : public ::testing::Test
{
protected:
    Tools_Window()
    {
        Window.Set_Services(&Spy);
        Window.show();
        // The clicks go to real positions in the viewport, so the window gets its design size
        // before a test looks for a control.
        Window.resize(TForm_3D_Tools::Design_Client);
    }
    // A real press and release in the middle of a control, through the window's viewport.
    void Click(const char* name, Qt::MouseButton button = Qt::LeftButton)
    {
        Vector_Item* item = Window.Find(QString::fromLatin1(name));
        // A failed assertion leaves only this helper, not the test that called it. The name in the
        // message tells which control was not found.
        ASSERT_NE(item, nullptr) << name;
        // The centre goes from the item's own coordinates to the scene and from there to the
        // viewport, where the mouse event is sent.
        const QPoint at = Window.mapFromScene(item->mapToScene(item->boundingRect().center()));
        QTest::mouseClick(Window.viewport(), button, {}, at);
    }
    Services_Spy Spy;
    TForm_3D_Tools Window;
};

} // namespace

TEST_F(Tools_Window, WindowButtonsWaitWhileBusyExceptOscilloscopeAndGeneral)
{
    const char* const buttons[]
        = { "Button_3D_Tools_CFG", "Button_3D_Tools_3DMap", "Button_3D_Tools_OSC", "Button_3D_Tools_TLS",
              "Button_3D_Tools_GEN", "Button_3D_Tools_Save", "Button_3D_Tools_Load", "Button_3D_Tools_Default" };
    for (const char* b : buttons)
        Click(b);
    // The log is compared in order, so this list has to follow the order of the buttons above.
    EXPECT_EQ(Spy.Log, QStringList({ "config", "map", "osc", "tools", "general", "save", "load", "default" }));
    Spy.Log.clear();
    Spy.Is_Busy = true;
    for (const char* b : buttons)
        Click(b);
    EXPECT_EQ(Spy.Log, QStringList({ "osc", "general" }));
}

TEST_F(Tools_Window, PetrolAndAutomaticOnlyWithAConnectedController)
{
    // A start value that neither button sets: finding 3 again after the clicks proves that no
    // request was made.
    Spy.Pending = 3;
    Click("HudButton_3D_Tools_Pult_P");
    Click("HudButton_3D_Tools_Pult_G");
    EXPECT_EQ(Spy.Pending, 3);
    Spy.Connected = true;
    Click("HudButton_3D_Tools_Pult_P");
    EXPECT_EQ(Spy.Pending, 7);
    Click("HudButton_3D_Tools_Pult_G");
    EXPECT_EQ(Spy.Pending, 8);
    // Busy does not stop them.
    Spy.Is_Busy = true;
    // The last request was 8, so a return to 7 shows that this click got through while busy.
    Click("HudButton_3D_Tools_Pult_P");
    EXPECT_EQ(Spy.Pending, 7);
}

TEST_F(Tools_Window, RightButtonOpensTheConfigurationPageLeftButtonNothing)
{
    struct Case {
        const char* Control;
        int Page;
    };
    const Case cases[] = { { "HudLabel_3D_Tools_FirmName", 47 }, { "HudButton_3D_Tools_Pult_P", 8 },
        { "HudButton_3D_Tools_Pult_G", 8 }, { "HudPanel_Gas_Inject", 5 }, { "HudPanel_Pet_Inject", 6 },
        { "HudLabel_3D_Tools_Port", 39 }, { "HudLabel_3D_Tools_Version", 43 } };
    for (const Case& c : cases) {
        Spy.Log.clear();
        Click(c.Control, Qt::RightButton);
        // The whole log is compared, so a right click must open its page and do nothing else that
        // is logged.
        EXPECT_EQ(Spy.Log, QStringList({ QStringLiteral("page %1").arg(c.Page) })) << c.Control;
    }
    Spy.Log.clear();
    Click("HudLabel_3D_Tools_Port");
    Click("HudPanel_Gas_Inject");
    EXPECT_TRUE(Spy.Log.isEmpty());
}

TEST_F(Tools_Window, LinkLabelsFollowTheLinkState)
{
    Tools_3D_Link_Status s;
    s.Port_Name = QStringLiteral("/dev/ttyUSB0");
    s.Port_Open = true;
    s.Open_Text = QStringLiteral("Open");
    s.Close_Text = QStringLiteral("Close");
    s.Not_Connected_Text = QStringLiteral("No connection");
    // Set to 100% first, so that the 0% expected below can only come from the status call, which
    // resets the quality without a connection.
    Window.Show_Link_Quality(QStringLiteral("100%"), Qt::green);
    Window.Tools_3D_Show_Link_Status(s);
    // The directory part of the port name is dropped: "/dev/ttyUSB0" shows as "ttyUSB0".
    EXPECT_EQ(Window.Port_Label()->Text(), "ttyUSB0 Open");
    EXPECT_EQ(Window.Port_Label()->Colour(), s.Open_Colour);
    EXPECT_EQ(Window.Device_Label()->Text(), "No connection");
    EXPECT_EQ(Window.Device_Label()->Colour(), s.Close_Colour);
    EXPECT_TRUE(Window.Search_Button()->isVisible());
    EXPECT_FALSE(Window.Lamp()->isVisible());
    EXPECT_EQ(Window.Quality_Label()->Text(), "0%");

    // The same structure is changed step by step, so fields not set again keep their values from
    // the earlier call.
    s.Connected = true;
    s.Device = QStringLiteral("VG-4");
    s.Version = QStringLiteral("2.45");
    s.Date = QStringLiteral("2013.11.02");
    Window.Tools_3D_Show_Link_Status(s);
    EXPECT_EQ(Window.Device_Label()->Text(), "VG-4");
    EXPECT_EQ(Window.Version_Label()->Text(), "2.45");
    EXPECT_EQ(Window.Date_Label()->Text(), "2013.11.02");
    EXPECT_EQ(Window.Date_Label()->Colour(), s.Open_Colour);
    EXPECT_FALSE(Window.Search_Button()->isVisible());
    EXPECT_TRUE(Window.Lamp()->isVisible());

    // The version and date are still filled in here. Their labels must go blank because of the
    // lost connection, not because the values are empty.
    s.Port_Open = false;
    s.Connected = false;
    Window.Tools_3D_Show_Link_Status(s);
    EXPECT_EQ(Window.Port_Label()->Text(), "ttyUSB0 Close");
    EXPECT_EQ(Window.Version_Label()->Text(), "");
    EXPECT_EQ(Window.Date_Label()->Text(), "");
}

TEST(Tools_3D_Status, WorkHoursInHoursWithTwoDecimals)
{
    // Wraps a text's key in angle brackets, so the expected strings show which keys are looked up
    // and where.
    const auto key = [](const QString& k) { return QLatin1Char('<') + k + QLatin1Char('>'); };
    // Minutes go in, gas first and then petrol. 125 / 60 = 2.083 gives 2.08, and 61 / 60 = 1.017
    // gives 1.02, so the value is rounded and not cut off.
    EXPECT_EQ(Tools_3D_Work_Hours_Text(125, 61, key),
        "<Label_CLB_3D_Gas> : 2.08 <Dim_Hour_Short> ; <Label_CLB_3D_Petrol> : 1.02 <Dim_Hour_Short>");
    // Zero minutes still print with both decimals, as 0.00.
    EXPECT_EQ(Tools_3D_Work_Hours_Text(0, 90, key),
        "<Label_CLB_3D_Gas> : 0.00 <Dim_Hour_Short> ; <Label_CLB_3D_Petrol> : 1.50 <Dim_Hour_Short>");
}
