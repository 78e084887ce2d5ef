#include "ui3d/forms/form_3d_msg.h"
#include "ui3d/message_service_3d.h"
#include <QStringList>
#include <gtest/gtest.h>

namespace
{

struct Reaction_Spy : MSG_3D_Reactions {
    QStringList Log;
    bool Connected = false;
    void Set_Skip_Next_Activate() override { Log << "skip"; }
    bool Link_Connected() override { return Connected; }
    void Open_Loader() override { Log << "loader"; }
    void Open_CFG_Page_Now(int page) override { Log << QStringLiteral("page %1").arg(page); }
    void Clear_Password(bool factory) override { Log << (factory ? "clear factory" : "clear"); }
    void Set_Password() override { Log << "set"; }
    void Request_Exit() override { Log << "exit"; }
    void Set_Check_Password(bool on) override { Log << (on ? "check on" : "check off"); }
};

QString Key(const QString& key)
{
    return QLatin1Char('<') + key + QLatin1Char('>');
}

// Shows a message, presses a button and lets the window close; returns the reactions.
QStringList Answer(int kind, MSG_3D_Button button, bool connected = false)
{
    Reaction_Spy spy;
    spy.Connected = connected;
    MSG_3D_Service s(spy);
    s.Show_MSG_3D(kind, {});
    s.Display();
    s.Press(button);
    while (!s.Countdown_Tick()) { }
    s.Closed();
    return spy.Log;
}

} // namespace

TEST(MSG_3D_Service, KindTableButtonsCountdownsAndWidths)
{
    struct Case {
        int Kind;
        int Buttons;
        int Countdown;
        int Width;
    };
    const Case cases[] = { { 1, 1, 0, 30 }, { 2, 2, 0, 40 }, { 4, 2, 0, 30 }, { 5, 1, 3000, 30 }, { 6, 2, 0, 30 },
        { 9, 1, 5000, 30 }, { 15, 1, 0, 50 }, { 16, 2, 0, 40 }, { 17, 1, 3000, 30 }, { 18, 0, 0, 30 }, { 19, 0, 0, 30 },
        { 20, 0, 0, 30 }, { 21, 1, 0, 30 }, { 22, 1, 3000, 30 } };
    for (const Case& c : cases) {
        const MSG_3D_Kind_Row* row = MSG_3D_Find_Kind(c.Kind);
        ASSERT_TRUE(row) << c.Kind;
        EXPECT_EQ(row->Kind, c.Kind);
        EXPECT_EQ(row->Button_Count(), c.Buttons) << c.Kind;
        EXPECT_EQ(row->Countdown_Ms, c.Countdown) << c.Kind;
        EXPECT_EQ(row->Width_Percent, c.Width) << c.Kind;
    }
    EXPECT_EQ(MSG_3D_Find_Kind(4)->Buttons[1], MSG_3D_Button::Setting);
    EXPECT_EQ(MSG_3D_Find_Kind(16)->Buttons[0], MSG_3D_Button::Yes);
    // The firmware message says what its button does and can be closed without it.
    EXPECT_EQ(MSG_3D_Find_Kind(2)->Buttons[0], MSG_3D_Button::Loader);
    EXPECT_EQ(MSG_3D_Find_Kind(2)->Buttons[1], MSG_3D_Button::Cancel);
    EXPECT_FALSE(MSG_3D_Find_Kind(0));
    EXPECT_FALSE(MSG_3D_Find_Kind(23));
    // Only the firmware message uses Cancel.
    for (int k = 1; k <= 22; ++k) {
        for (MSG_3D_Button b : MSG_3D_Find_Kind(k)->Buttons)
            EXPECT_TRUE(b != MSG_3D_Button::Cancel || k == 2) << k;
    }
}

TEST(MSG_3D_Service, Texts)
{
    EXPECT_EQ(MSG_3D_Build_Text(1, {}, Key), "<MSG_OLD_Version> <<ViretoGAS>>. <MSG_New_Version> 3.02; 2.54; x.44");
    EXPECT_EQ(MSG_3D_Build_Text(2, {}, Key), "<MSG_OLD_Version> <<ViretoGAS>>. <MSG_New_Version_NoLoader>");
    EXPECT_EQ(MSG_3D_Build_Text(7, {}, Key), "<Error_Sure> ?");
    EXPECT_EQ(MSG_3D_Build_Text(12, "Temp.tmp", Key), "Temp.tmp <Error_File_not_found> <Error_Temperature>");
    EXPECT_EQ(MSG_3D_Build_Text(16, "2.45", Key), "<New_HEX_Version> 2.45");
    EXPECT_EQ(MSG_3D_Build_Text(13, "lost", Key), "lost");
    EXPECT_EQ(MSG_3D_Build_Text(17, {}, Key), "");
    EXPECT_EQ(MSG_3D_Build_Text(19, {}, Key), "<Error_ComPort_Block>");
    EXPECT_EQ(MSG_3D_Build_Text(20, {}, Key), "<Error_ComPort_UnBlock>");
    EXPECT_EQ(MSG_3D_Build_Text(22, {}, Key), "<Loader_Save_CFG> \"Temp.cfg\"");
}

TEST(MSG_3D_Service, ReactionsByKindAndButton)
{
    struct Case {
        int Kind;
        MSG_3D_Button Button;
        bool Connected;
        QStringList Log;
    };
    const Case cases[] = {
        { 1, MSG_3D_Button::OK, false, { "skip" } },
        { 2, MSG_3D_Button::Loader, false, { "loader" } },
        { 2, MSG_3D_Button::Cancel, true, {} },
        { 4, MSG_3D_Button::Setting, false, { "page 41" } },
        { 4, MSG_3D_Button::OK, false, {} },
        { 6, MSG_3D_Button::Yes, false, { "clear factory" } },
        { 6, MSG_3D_Button::No, false, {} },
        { 7, MSG_3D_Button::Yes, false, { "clear" } },
        { 8, MSG_3D_Button::Yes, false, { "set" } },
        { 8, MSG_3D_Button::No, false, {} },
        { 15, MSG_3D_Button::OK, true, { "loader" } },
        { 15, MSG_3D_Button::OK, false, {} },
        { 16, MSG_3D_Button::Yes, true, { "loader" } },
        { 16, MSG_3D_Button::Yes, false, {} },
        { 16, MSG_3D_Button::No, true, {} },
        { 22, MSG_3D_Button::OK, false, { "skip" } },
        // The exit request comes when the message closes.
        { 21, MSG_3D_Button::OK, false, { "skip", "exit" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Answer(c.Kind, c.Button, c.Connected), c.Log) << c.Kind << " " << int(c.Button);
}

TEST(MSG_3D_Service, SameMessageIgnoredAnotherTextReplaces)
{
    Reaction_Spy spy;
    MSG_3D_Service s(spy);
    EXPECT_TRUE(s.Show_MSG_3D(5, {}));
    EXPECT_FALSE(s.Show_MSG_3D(5, {})); // pending
    s.Display();
    s.Countdown_Tick();
    s.Countdown_Tick();
    EXPECT_FALSE(s.Show_MSG_3D(5, {})); // on screen: the countdown goes on
    EXPECT_EQ(s.Remaining_Ms, 2800);
    // The same kind with another text rebuilds, and the countdown starts again.
    EXPECT_TRUE(s.Show_MSG_3D(5, QStringLiteral("x")));
    s.Display();
    EXPECT_EQ(s.Remaining_Ms, 3000);
    EXPECT_EQ(s.Kind, 5);
    EXPECT_EQ(s.Text, "x");
    // After the message closed, the same one shows again.
    s.Close_MSG_3D();
    EXPECT_TRUE(s.Countdown_Tick());
    s.Closed();
    EXPECT_TRUE(s.Show_MSG_3D(5, QStringLiteral("x")));
}

TEST(MSG_3D_Service, CountdownTexts)
{
    Reaction_Spy spy;
    MSG_3D_Service s(spy);
    s.Countdown_Prefix = QStringLiteral("Closes in");
    s.Seconds_Unit = QStringLiteral("s");
    s.Show_MSG_3D(5, {});
    s.Display();
    QStringList shown;
    int ticks = 0;
    while (!s.Countdown_Tick()) {
        shown << s.Countdown_Text();
        ++ticks;
    }
    ASSERT_EQ(ticks, 30);
    EXPECT_EQ(shown.first(), "Closes in 2.9 s");
    EXPECT_EQ(shown[1], "Closes in 2.8 s");
    // The window closes one tick after 0.0 shows.
    EXPECT_EQ(shown.last(), "Closes in 0.0 s");
    s.Closed();

    // Once a message was closed by a button the ticks are 200 ms.
    s.Show_MSG_3D(1, {});
    s.Display();
    s.Press(MSG_3D_Button::OK);
    EXPECT_TRUE(s.Countdown_Tick());
    s.Closed();
    s.Show_MSG_3D(9, {});
    s.Display();
    ticks = 0;
    shown.clear();
    while (!s.Countdown_Tick()) {
        shown << s.Countdown_Text();
        ++ticks;
    }
    EXPECT_EQ(ticks, 25);
    EXPECT_EQ(shown.first(), "Closes in 4.8 s");
}

TEST(MSG_3D_Service, Kind21StaysUntilClosedAndThenAsksForTheExit)
{
    Reaction_Spy spy;
    MSG_3D_Service s(spy);
    s.Show_MSG_3D(13, QStringLiteral("lost"));
    s.Display();
    // Replacing a message by kind 21 does not end the program yet.
    EXPECT_TRUE(s.Show_MSG_3D(21, {}));
    s.Display();
    EXPECT_TRUE(spy.Log.isEmpty());
    // Other kinds raised meanwhile are dropped.
    EXPECT_FALSE(s.Show_MSG_3D(13, QStringLiteral("again")));
    EXPECT_EQ(s.Kind, 21);
    s.Closed();
    EXPECT_EQ(spy.Log, QStringList({ "exit" }));
}

// The missing temperature table never hides a message about the controller's firmware: whichever of the two comes
// first, the firmware message is on screen until the fitter closes it, and the table's message comes after it.
// Another message simply replaces the table's, and the table's replaces any other.
TEST(MSG_3D_Service, TheTableMessageWaitsBehindAFirmwareMessage)
{
    struct Case {
        int First;
        int Second;
        int Shown; // on screen after both were asked for
        int After; // asked for when that one is closed; 0: none
    };
    const Case cases[] = {
        { 1, 12, 1, 12 },
        { 2, 12, 2, 12 },
        { 15, 12, 15, 12 },
        { 16, 12, 16, 12 },
        { 17, 12, 17, 12 },
        { 12, 1, 1, 12 },
        { 12, 16, 16, 12 },
        { 13, 12, 12, 0 },
        { 12, 13, 13, 0 },
        { 4, 12, 12, 0 },
    };
    for (const Case& c : cases) {
        for (const bool displayed : { true, false }) {
            SCOPED_TRACE(std::to_string(c.First) + " then " + std::to_string(c.Second)
                + (displayed ? ", the first on screen" : ", the first not yet shown"));
            Reaction_Spy spy;
            MSG_3D_Service s(spy);
            s.Show_MSG_3D(c.First, QStringLiteral("first"));
            if (displayed)
                s.Display();
            s.Show_MSG_3D(c.Second, QStringLiteral("second"));
            s.Display();
            ASSERT_EQ(s.Kind, c.Shown);
            EXPECT_EQ(s.Text, c.Shown == c.First ? "first" : "second");
            s.Press(MSG_3D_Button::OK);
            while (!s.Countdown_Tick()) { }
            EXPECT_EQ(s.Closed(), c.After != 0);
            EXPECT_EQ(s.Kind, c.After);
            if (c.After == 0)
                continue;
            EXPECT_TRUE(s.Start_Pending);
            EXPECT_EQ(s.Text, c.After == c.First ? "first" : "second");
            s.Display();
            s.Press(MSG_3D_Button::OK);
            while (!s.Countdown_Tick()) { }
            // Shown once: nothing waits any more.
            EXPECT_FALSE(s.Closed());
            EXPECT_EQ(s.Kind, 0);
        }
    }
}

// A swap to a controller this program cannot serve raises "another controller" (13), "not supported" (2) and the
// firmware question (16) in one second: the last takes the screen, and each one a firmware message covered comes
// after it, once, in the order they were covered; the fitter is never left with grey windows and no word why.
TEST(MSG_3D_Service, AFirmwareMessageLetsTheMessagesItCoversComeAfterIt)
{
    struct Case {
        std::vector<int> Raised;
        std::vector<int> Seen; // on screen, one after the other as each is closed
    };
    const Case cases[] = {
        { { 13, 2, 16 }, { 16, 13, 2 } },
        { { 13, 16 }, { 16, 13 } },
        { { 2, 16 }, { 16, 2 } },
        { { 13, 2 }, { 2, 13 } },
        { { 13, 1 }, { 1, 13 } },
        { { 12, 13, 16 }, { 16, 13 } },
        { { 13, 12, 16 }, { 16, 12 } },
        { { 2, 12, 16 }, { 16, 12, 2 } },
        // The same message again does not wait twice.
        { { 13, 16, 13 }, { 13 } },
        { { 13, 2, 13, 16 }, { 16, 13 } },
        // A message that is no firmware message replaces the one on screen as before.
        { { 16, 13 }, { 13 } },
        { { 13, 4 }, { 4 } },
    };
    for (const Case& c : cases) {
        for (const bool displayed : { true, false }) {
            std::string name;
            for (int kind : c.Raised)
                name += std::to_string(kind) + " ";
            SCOPED_TRACE(name + (displayed ? "each shown before the next" : "in one go"));
            Reaction_Spy spy;
            MSG_3D_Service s(spy);
            for (int kind : c.Raised) {
                s.Show_MSG_3D(kind, QStringLiteral("text %1").arg(kind));
                if (displayed && s.Start_Pending)
                    s.Display();
            }
            std::vector<int> seen;
            for (int guard = 0; guard < 8 && (s.Start_Pending || s.Showing); ++guard) {
                if (s.Start_Pending)
                    s.Display();
                seen.push_back(s.Kind);
                EXPECT_EQ(s.Text, QStringLiteral("text %1").arg(s.Kind));
                // The firmware question answered No, the others closed with their first button.
                const MSG_3D_Kind_Row* row = MSG_3D_Find_Kind(s.Kind);
                ASSERT_NE(row, nullptr);
                s.Press(row->Buttons[row->Button_Count() > 1 ? 1 : 0]);
                while (!s.Countdown_Tick()) { }
                s.Closed();
            }
            EXPECT_EQ(seen, c.Seen);
            EXPECT_TRUE(s.Waiting.empty());
            EXPECT_FALSE(spy.Log.contains(QStringLiteral("loader")));
        }
    }
}

TEST(MSG_3D_Service, UnknownKindClosesWithoutShowing)
{
    Reaction_Spy spy;
    MSG_3D_Service s(spy);
    s.Show_MSG_3D(23, {});
    EXPECT_FALSE(s.Display());
    EXPECT_TRUE(s.Countdown_Tick());
}

TEST(MSG_3D_Service, NotShowBoxActsOnlyForThePasswordWarning)
{
    Reaction_Spy spy;
    MSG_3D_Service s(spy);
    s.Show_MSG_3D(4, {});
    s.Display();
    s.Not_Show_Box_Changed(true);
    s.Not_Show_Box_Changed(false);
    EXPECT_EQ(spy.Log, QStringList({ "check off", "check on" }));
    s.Show_MSG_3D(3, {});
    s.Display();
    s.Not_Show_Box_Changed(true);
    EXPECT_EQ(spy.Log.size(), 2);
}

TEST(MSG_3D_Service, ButtonStripLayout)
{
    // Two buttons without a countdown: the strip grows to 32, buttons 22 high, 30 % of the free width, centred.
    const MSG_3D_Layout two = MSG_3D_Lay_Out(2, false, 30);
    EXPECT_DOUBLE_EQ(two.Strip.height(), 32);
    EXPECT_DOUBLE_EQ(two.Strip.top(), 136 - 5);
    EXPECT_DOUBLE_EQ(two.Text_Panel.height(), 128);
    ASSERT_EQ(two.Buttons.size(), 2u);
    const qreal w = (329 - 15) * 0.3;
    EXPECT_DOUBLE_EQ(two.Buttons[0].width(), w);
    EXPECT_DOUBLE_EQ(two.Buttons[0].height(), 22);
    EXPECT_DOUBLE_EQ(two.Buttons[0].left(), (329 - (2 * w + 5)) / 2);
    EXPECT_DOUBLE_EQ(two.Buttons[1].left(), two.Buttons[0].left() + w + 5);
    // A countdown: strip 52 high, a square indicator, the row right of it, the label under the buttons.
    const MSG_3D_Layout count = MSG_3D_Lay_Out(1, true, 30);
    EXPECT_DOUBLE_EQ(count.Strip.height(), 52);
    EXPECT_EQ(count.Indicator, QRectF(0, 0, 52, 52));
    const qreal w1 = (329 - 10 - 52) * 0.3;
    EXPECT_DOUBLE_EQ(count.Buttons[0].width(), w1);
    EXPECT_DOUBLE_EQ(count.Buttons[0].left(), 52 + (329 - w1 - 52) / 2);
    EXPECT_EQ(count.Countdown_Label, QRectF(52, 32, 329 - 52, 15));
    // No button: the strip hides and the text takes the layout's height.
    const MSG_3D_Layout none = MSG_3D_Lay_Out(0, false, 30);
    EXPECT_FALSE(none.Strip_Visible);
    EXPECT_DOUBLE_EQ(none.Text_Panel.height(), 165 - 6);
}

// A close runs for the message on screen only: a message asked for before the close took effect replaces it and
// stays until it is answered, whichever way the close was coming (closed from outside, an answered button, the
// window closed while the new message waited for its start).
TEST(MSG_3D_Service, ANewMessageOutlivesTheCloseOfTheOneItReplaces)
{
    struct Case {
        const char* Name;
        int First;
        std::function<void(MSG_3D_Service&)> End_First; // what ends the first message
        bool Window_Closes_Before_Display; // the window's close comes before the new message's start tick
    };
    const Case cases[] = {
        { "port message closed by the supervision", 20, [](MSG_3D_Service& s) { s.Close_MSG_3D(); }, false },
        { "blocked port message closed", 19, [](MSG_3D_Service& s) { s.Close_MSG_3D(); }, false },
        { "a question answered", 4, [](MSG_3D_Service& s) { s.Press(MSG_3D_Button::OK); }, false },
        { "the window closed meanwhile", 20, [](MSG_3D_Service& s) { s.Close_MSG_3D(); }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Reaction_Spy spy;
        MSG_3D_Service s(spy);
        ASSERT_TRUE(s.Show_MSG_3D(c.First, {}));
        ASSERT_TRUE(s.Display());
        c.End_First(s);
        ASSERT_TRUE(s.Show_MSG_3D(13, QStringLiteral("Another controller")));
        if (c.Window_Closes_Before_Display) {
            s.Showing = true;
            s.Closed();
            EXPECT_TRUE(s.Start_Pending);
        } else {
            // The close's tick comes before the new message's start: it closes nothing.
            EXPECT_FALSE(s.Countdown_Tick());
        }
        EXPECT_EQ(s.Kind, 13);
        ASSERT_TRUE(s.Display());
        EXPECT_EQ(s.Kind, 13);
        EXPECT_EQ(s.Text, QStringLiteral("Another controller"));
        for (int tick = 0; tick < 100; ++tick)
            ASSERT_FALSE(s.Countdown_Tick()) << tick;
        // Answered, it goes.
        s.Press(MSG_3D_Button::OK);
        int ticks = 0;
        while (!s.Countdown_Tick() && ticks < 10)
            ++ticks;
        EXPECT_LT(ticks, 10);
        s.Closed();
        EXPECT_EQ(s.Kind, 0);
        EXPECT_FALSE(spy.Log.contains(QStringLiteral("exit")));
    }
}

// A message shows centred on the main window, whatever the screen, and whole inside the screen's work area.
TEST(Message_Window_3D_Place, CentredOnTheMainWindowInsideTheWorkArea)
{
    const QSize frame(368, 219);
    struct Case {
        const char* Name;
        QRect Owner, Area;
        QPoint Expected;
    };
    const Case cases[] = {
        // The three windows fill 817 x 671 at the top left; the main window is 638 x 569 of it.
        { "small screen", { 0, 0, 638, 569 }, { 0, 0, 1366, 768 }, { 134, 175 } },
        { "large screen", { 0, 0, 638, 569 }, { 0, 0, 1920, 1080 }, { 134, 175 } },
        { "main window moved to the right edge", { 1500, 600, 638, 569 }, { 0, 0, 1920, 1080 }, { 1552, 775 } },
        { "main window above a top panel", { 0, -200, 300, 200 }, { 0, 30, 1366, 738 }, { 0, 30 } },
        { "maximised", { 0, 0, 1920, 1080 }, { 0, 0, 1920, 1080 }, { 775, 430 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QPoint place = MSG_3D_Place(c.Owner, frame, c.Area);
        EXPECT_EQ(place, c.Expected);
        EXPECT_TRUE(c.Area.contains(QRect(place, frame)));
    }
}
