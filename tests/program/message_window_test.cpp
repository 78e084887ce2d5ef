/*
 * Takes the message window through its life: a message is requested, waits for a short timer,
 * appears, and ends by a button, a countdown, Esc, the close box or hiding. Most steps call the
 * timer handlers directly, which fixes their order without real waiting; where the window must act
 * by itself, the tests let the event loop run. Requests that overlap are the main subject: a later
 * message may replace the current one, wait behind it, or wait behind an open question. What the
 * window asks of the program goes through callbacks that the fixture counts.
 */
#include "fake_ui_settings.h"
#include "program/forms/message_window.h"
#include "program/language.h"
#include "test_support.h"
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace
{

// Connected is what the window is told about the link, and the two counters record what it asked
// for. Make does not reset them, so a test that builds several windows must compare with an
// earlier count.
struct Message_Window_Fixture : testing::Test {
    Fake_Ui_Settings Settings;
    std::unique_ptr<Language_Layer> Language;
    bool Connected = false;
    int Loader_Opened = 0;
    int Exit_Set = 0;
    // Declared last so that it is destroyed first: it was built with the language layer and the
    // settings above it.
    std::unique_ptr<TForm_MSG> Window;

    void SetUp() override { Make(Program_Variant::ViretoGAS); }

    void Make(Program_Variant variant)
    {
        MSG_Window_Links links;
        // The callback reads Connected when it is called, so a test can change the link state
        // after the window is built.
        links.Link_Connected = [this] { return Connected; };
        links.Open_Loader = [this] { ++Loader_Opened; };
        links.Set_Exit_On_Next_Reply = [this] { ++Exit_Set; };
        // The old window goes before its language layer is replaced, or it would be left with a
        // reference to a destroyed object.
        Window.reset();
        // With no language folder the built-in English texts answer, and the tests expect exactly
        // those.
        Language = std::make_unique<Language_Layer>(variant, QStringLiteral("/nonexistent/Language"), Settings);
        Window = std::make_unique<TForm_MSG>(variant, *Language, Settings, links);
    }

    // The delayed show, as the 100 ms timer would run it.
    void Run_Show()
    {
        // Running the handler by hand says nothing about whether a show was really pending, so
        // this is checked first.
        ASSERT_TRUE(Window->Timer_MSG_run.isActive());
        Window->Timer_MSG_runTimer();
    }

    // A button press and the close 200 ms later.
    void Press(int slot)
    {
        QPushButton* button = Window->Button(slot);
        ASSERT_NE(button, nullptr);
        button->click();
        // Timer_MSG has two uses, the countdown and the delay before a button closes the window.
        // The interval of 200 shows that the click has switched it to the second, so the next call
        // of the handler closes.
        ASSERT_EQ(Window->Timer_MSG.interval(), 200);
        Window->Timer_MSGTimer();
    }

    // With no label on the window the text is empty, so a comparison fails cleanly and does not
    // crash.
    QString Text() const { return Window->Text_Label() ? Window->Text_Label()->text() : QString(); }
};

TEST_F(Message_Window_Fixture, ShowsAMessageWithItsTypesButton)
{
    Window->Show_MSG_Window(7, QStringLiteral("Error_ID"), 0x0000FF);
    EXPECT_FALSE(Window->isVisible());
    EXPECT_EQ(Window->Timer_MSG_run.interval(), 100);
    Run_Show();
    EXPECT_TRUE(Window->isVisible());
    EXPECT_EQ(Window->windowTitle(), QStringLiteral("Message"));
    // Type 7 takes the passed string as a key and shows the text it stands for. Type 4 shows the
    // string as it is, so there "Error_ID" would appear literally.
    EXPECT_EQ(Text(), QStringLiteral("Configuration is changed"));
    // Message colours hold red in the lowest byte: 0x0000FF is red, and 0xFF0000 is blue.
    EXPECT_EQ(Window->Text_Label()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    ASSERT_NE(Window->Button(1), nullptr);
    EXPECT_EQ(Window->Button(1)->text(), QStringLiteral("OK"));
    EXPECT_EQ(Window->Button(2), nullptr);
    EXPECT_EQ(Window->Countdown_Label(), nullptr);
    EXPECT_FALSE(Window->Timer_MSG.isActive());
    Press(1);
    EXPECT_FALSE(Window->isVisible());
    EXPECT_EQ(Window->MSG_Type(), 0);
    // Closing also takes the buttons away, so that the next message starts with its own set.
    EXPECT_EQ(Window->Button(1), nullptr);
}

TEST_F(Message_Window_Fixture, ASecondMessageBeforeTheShowReplacesTheFirst)
{
    Window->Show_MSG_Window(7, QStringLiteral("Error_ID"), 0x0000FF);
    Window->Show_MSG_Window(9, QStringLiteral("4.05"), 0xFF0000);
    Run_Show();
    // For type 9 the passed string is the version number, which is set at the end of a fixed
    // sentence.
    EXPECT_EQ(Text(), QStringLiteral("Recommended to change the firmware (software in the unit) to the newer 4.05"));
    ASSERT_NE(Window->Button(2), nullptr);
    EXPECT_EQ(Window->Button(1)->text(), QStringLiteral("Yes"));
    EXPECT_EQ(Window->Button(2)->text(), QStringLiteral("No"));
    // 40 % of (405 - 15) = 156 wide, centred: the group is 317 wide.
    EXPECT_EQ(Window->Button(1)->geometry(), QRect(44, 5, 156, 30));
    // With a gap of 5 the group is 156 + 5 + 156 = 317 wide. The left edge is (405 - 317) / 2 = 44
    // and the second button starts at 44 + 156 + 5 = 205.
    EXPECT_EQ(Window->Button(2)->geometry(), QRect(205, 5, 156, 30));
}

TEST_F(Message_Window_Fixture, CountdownClosesAfterThreeSeconds)
{
    Window->Show_MSG_Window(6, QString(), 0xFF0000);
    Run_Show();
    EXPECT_EQ(Text(), QStringLiteral("Configuration data is saved to a file \"Temp.cfg\""));
    ASSERT_NE(Window->Countdown_Label(), nullptr);
    EXPECT_TRUE(Window->Image_MSG->isVisible());
    // A tick is a tenth of a second, so 30 stands for 3.0 sec.
    EXPECT_EQ(Window->Countdown_Ticks(), 30);
    EXPECT_TRUE(Window->Timer_MSG.isActive());
    Window->Timer_MSGTimer();
    EXPECT_EQ(Window->Countdown_Label()->text(), QStringLiteral("The window will close after 2.9 sec"));
    for (int i = 0; i < 29; ++i)
        Window->Timer_MSGTimer();
    // The first tick showed 2.9 and 29 more lead to 0.0. The window stays up at zero and closes on
    // the tick after it.
    EXPECT_EQ(Window->Countdown_Label()->text(), QStringLiteral("The window will close after 0.0 sec"));
    EXPECT_TRUE(Window->isVisible());
    Window->Timer_MSGTimer(); // the 31st tick
    EXPECT_FALSE(Window->isVisible());
}

TEST_F(Message_Window_Fixture, ANewMessageReplacesTheOneOnScreen)
{
    // Type 11 starts a countdown. If that were left running, it would close the message that takes
    // its place.
    Window->Show_MSG_Window(11, QStringLiteral("Closing soon"), 0);
    Run_Show();
    EXPECT_TRUE(Window->Timer_MSG.isActive());
    Window->Show_MSG_Window(4, QStringLiteral("Error In Script"), 0x0000FF);
    Run_Show();
    EXPECT_TRUE(Window->isVisible());
    EXPECT_EQ(Text(), QStringLiteral("Error In Script"));
    EXPECT_EQ(Window->Countdown_Label(), nullptr);
    EXPECT_FALSE(Window->Timer_MSG.isActive());
}

TEST_F(Message_Window_Fixture, AMessageArrivingWhileTheWindowClosesIsShown)
{
    Window->Show_MSG_Window(7, QStringLiteral("Error_ID"), 0);
    Run_Show();
    Window->Button(1)->click(); // the window closes 200 ms later
    // Both timers are now pending, the close of the old message and the show of the new one. The
    // close must not wipe the new request, so the type stays 7 and does not fall back to 0.
    Window->Show_MSG_Window(7, QStringLiteral("Error_CFG_Receiv"), 0x0000FF);
    Window->Timer_MSGTimer(); // the close comes before the delayed show
    EXPECT_FALSE(Window->isVisible());
    EXPECT_EQ(Window->MSG_Type(), 7);
    Run_Show();
    EXPECT_TRUE(Window->isVisible());
    EXPECT_EQ(Text(), QStringLiteral("Configuration data not received"));
}

TEST_F(Message_Window_Fixture, YesOpensTheLoaderOnlyWhileConnected)
{
    // Three rounds separate the two conditions: Yes without a link, No with a link, and Yes with a
    // link. The last one alone opens the loader.
    Window->Show_MSG_Window(9, QStringLiteral("4.05"), 0xFF0000);
    Run_Show();
    Press(1);
    EXPECT_EQ(Loader_Opened, 0);
    Connected = true;
    Window->Show_MSG_Window(9, QStringLiteral("4.05"), 0xFF0000);
    Run_Show();
    Press(2); // No
    EXPECT_EQ(Loader_Opened, 0);
    Window->Show_MSG_Window(9, QStringLiteral("4.05"), 0xFF0000);
    Run_Show();
    Press(1);
    EXPECT_EQ(Loader_Opened, 1);
}

TEST_F(Message_Window_Fixture, TheVersionErrorIsNotPushedAside)
{
    Window->Show_MSG_Window(10, QString(), 0x0000FF);
    Run_Show();
    Window->Show_MSG_Window(7, QStringLiteral("Error_ID"), 0x0000FF);
    // The later message starts no show timer while the version error is up; it is kept as a
    // follow-up instead.
    EXPECT_FALSE(Window->Timer_MSG_run.isActive());
    EXPECT_EQ(Text(), QStringLiteral("To work with this device you need to install a new version of the program"));
    EXPECT_TRUE(Window->Has_Follow_Up());
    Window->close(); // the close box
    EXPECT_EQ(Exit_Set, 1);
    // The message that came later follows.
    Run_Show();
    EXPECT_EQ(Text(), QStringLiteral("Configuration is changed"));
    Press(1);
    // Closing the ordinary message that followed must not ask for the exit a second time.
    EXPECT_EQ(Exit_Set, 1);
}

// Esc and the title bar's close end a message as its OK does: the next message, in whichever program, is shown
// with its own text, and the version error's exit is set once.
TEST_F(Message_Window_Fixture, EveryRoadThatClosesAMessageLetsTheNextOneShow)
{
    enum class Road { Escape, Close_Box, Hidden };
    const struct {
        Road How;
        const char* Name;
    } roads[] = { { Road::Escape, "Esc" }, { Road::Close_Box, "title bar close" }, { Road::Hidden, "hidden" } };
    for (const Program_Variant variant : { Program_Variant::ViretoGAS, Program_Variant::Zendar }) {
        for (const auto& road : roads) {
            SCOPED_TRACE(std::string(road.Name) + (variant == Program_Variant::Zendar ? " Zendar" : " ViretoGAS"));
            // A fresh window for each variant and road, so nothing left by the road before can
            // help or harm.
            Make(variant);
            // The types leave different things to clear up: 4 has a single OK button, 9 has Yes
            // and No, and 6 has a running countdown.
            for (const uint8_t first : { uint8_t(4), uint8_t(9), uint8_t(6) }) {
                SCOPED_TRACE(int(first));
                Window->Show_MSG_Window(first, QStringLiteral("4.05"), 0x0000FF);
                Run_Show();
                ASSERT_TRUE(Window->isVisible());
                switch (road.How) {
                case Road::Escape:
                    QTest::keyClick(Window.get(), Qt::Key_Escape);
                    break;
                case Road::Close_Box:
                    // As the window manager's close asks it: through the platform window.
                    ASSERT_NE(Window->windowHandle(), nullptr);
                    Window->windowHandle()->close();
                    break;
                case Road::Hidden:
                    Window->hide();
                    break;
                }
                // These roads close the window at once, without the 200 ms that follow a button
                // press.
                ASSERT_FALSE(Window->isVisible());
                const QString failure = QStringLiteral("Disk is full: Config/Car.cfg was not written.");
                Window->Show_MSG_Window(4, failure, 0x0000FF);
                Run_Show();
                EXPECT_TRUE(Window->isVisible());
                EXPECT_EQ(Text(), failure);
                ASSERT_NE(Window->Button(1), nullptr);
                // The OK button shows that the Yes and No of type 9 did not carry over to the next
                // message.
                EXPECT_EQ(Window->Button(1)->text(), QStringLiteral("OK"));
                Press(1);
                EXPECT_FALSE(Window->isVisible());
            }
            EXPECT_EQ(Loader_Opened, 0);
            // The version error closed by this road still ends the program at the next reply, once.
            Window->Show_MSG_Window(variant == Program_Variant::Zendar ? 15 : 10, QString(), 0x0000FF);
            Run_Show();
            // The count runs on from earlier rounds and is taken after the show, so the check
            // below sees what the closing itself adds.
            const int exit_before = Exit_Set;
            if (road.How == Road::Escape)
                QTest::keyClick(Window.get(), Qt::Key_Escape);
            else
                Window->close();
            EXPECT_FALSE(Window->isVisible());
            EXPECT_EQ(Exit_Set, exit_before + 1);
        }
    }
}

TEST_F(Message_Window_Fixture, UnknownTypesCloseAtOnce)
{
    Window->Show_MSG_Window(12, QStringLiteral("x"), 0);
    Run_Show();
    // No handler is called here: the window must close by its own timer while the event loop runs.
    EXPECT_TRUE(test_support::Wait_Until([this] { return !Window->isVisible(); }));
    EXPECT_EQ(Window->MSG_Type(), 0);
}

TEST_F(Message_Window_Fixture, ZendarPortMessagesHaveNoButtons)
{
    Make(Program_Variant::Zendar);
    Window->Show_MSG_Window(13, QString(), 0x0000FF);
    Run_Show();
    EXPECT_FALSE(Window->Panel_MSG_Btn->isVisible());
    // Without the button panel the text panel takes the full height of the window.
    EXPECT_EQ(Window->Panel_MSG_Txt->height(), Window->height());
    EXPECT_TRUE(Text().startsWith(QStringLiteral("Port is blocked.")));
    // The same message again is ignored; the version error sets the exit flag at once.
    Window->Show_MSG_Window(13, QString(), 0x0000FF);
    EXPECT_FALSE(Window->Timer_MSG_run.isActive());
    // The fourth argument is the point size of the text. The button panel hidden for type 13 has
    // to come back for this message.
    Window->Show_MSG_Window(15, QString(), 0x0000FF, 34);
    Run_Show();
    EXPECT_EQ(Exit_Set, 1);
    EXPECT_TRUE(Window->Panel_MSG_Btn->isVisible());
    EXPECT_EQ(Window->Text_Label()->font().pointSize(), 34);
}

// A long text wraps onto as many lines as it needs and the window grows to show them all; a word wider than the
// window (a folder's path) widens it; a short message afterwards has the window's own size again.
TEST_F(Message_Window_Fixture, ALongTextIsShownWhole)
{
    // The repeated sentence has many places to break and tests the height. The path has no spaces
    // and tests the width.
    QString sentence;
    for (int i = 0; i < 6; ++i)
        sentence += QStringLiteral("The settings were not saved because the folder is read-only. ");
    const QString path = QStringLiteral("/home/fitter/.config/ViretoGAS/controller_passwords.txt");
    for (const Program_Variant variant : { Program_Variant::ViretoGAS, Program_Variant::Zendar }) {
        SCOPED_TRACE(int(variant));
        Make(variant);
        // Type 4 is a message with a button and type 11 one with a countdown, so both layouts have
        // to grow.
        for (const uint8_t type : { uint8_t(4), uint8_t(11) }) {
            SCOPED_TRACE(int(type));
            for (const QString& text : { sentence, QStringLiteral("The old store was kept in ") + path }) {
                Window->Show_MSG_Window(type, text, 0x0000FF);
                // From the second text on, a message is already on screen. The handler runs only
                // if a show is pending, where Run_Show would fail the test.
                if (Window->Timer_MSG_run.isActive())
                    Window->Timer_MSG_runTimer();
                QLabel* label = Window->Text_Label();
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->text(), text);
                // The label's margin takes space on both sides, so the width left for text is
                // smaller by twice its value.
                const int inner = label->width() - 2 * label->margin();
                // heightForWidth gives the height the wrapped text needs at the present width; a
                // label lower than that would cut off lines.
                EXPECT_LE(label->heightForWidth(label->width()), label->height());
                if (text.contains(path)) {
                    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(path), inner) << inner;
                }
                // The text stays clear of the buttons.
                EXPECT_LE(Window->Panel_MSG_Txt->geometry().bottom(), Window->Panel_MSG_Btn->geometry().top());
                EXPECT_LE(Window->Panel_MSG_Btn->geometry().bottom(), Window->height());
            }
            Window->Show_MSG_Window(type, QStringLiteral("Short"), 0x0000FF);
            if (Window->Timer_MSG_run.isActive())
                Window->Timer_MSG_runTimer();
            // The size must return to 405 by 205, or one long message would leave the later ones
            // in an oversized window.
            EXPECT_EQ(Window->size(), QSize(405, 205));
        }
    }
}

} // namespace

// A question the fitter is answering keeps the top and the keys: a message arriving meanwhile waits for the answer,
// then shows.
TEST_F(Message_Window_Fixture, AMessageWaitsBehindAnOpenQuestion)
{
    QMessageBox question(QMessageBox::Question, QStringLiteral("Question"), QStringLiteral("Go on?"),
        QMessageBox::Yes | QMessageBox::No);
    question.setWindowModality(Qt::ApplicationModal);
    // open() returns at once, where exec() would hold the test until somebody answered.
    question.open();
    // The message is requested only after the question is the active modal widget, since until
    // then there is nothing for it to wait behind.
    ASSERT_TRUE(test_support::Wait_Until([&] { return QApplication::activeModalWidget() == &question; }, 4000));
    Window->Show_MSG_Window(4, QStringLiteral("Error_ID"), 0x0000FF);
    Run_Show();
    EXPECT_FALSE(Window->isVisible());
    // The show was put off and not dropped: the timer stays active and tries again.
    EXPECT_TRUE(Window->Timer_MSG_run.isActive());
    question.done(QMessageBox::No);
    // From here the real timer brings the message up, without a call from the test.
    ASSERT_TRUE(test_support::Wait_Until([&] { return Window->isVisible(); }, 4000));
    EXPECT_EQ(Text(), QStringLiteral("Error_ID"));
}

// A question that opens over a message on screen takes the front alone: the message steps back with its text kept
// and comes again, with a working OK, once the question is answered.
TEST_F(Message_Window_Fixture, AMessageOnScreenStepsBehindAQuestionThatOpens)
{
    for (const Program_Variant variant : { Program_Variant::ViretoGAS, Program_Variant::Zendar }) {
        SCOPED_TRACE(int(variant));
        Make(variant);
        const QString text = QStringLiteral("Another controller answers than before.");
        Window->Show_MSG_Window(4, text, 0x0000FF);
        Run_Show();
        ASSERT_TRUE(Window->isVisible());
        QMessageBox question(QMessageBox::Question, QStringLiteral("Question"), QStringLiteral("Save the changes?"),
            QMessageBox::Save | QMessageBox::Discard);
        question.setWindowModality(Qt::ApplicationModal);
        question.open();
        // The window has to notice the question by itself. This hiding must not count as closing,
        // unlike the hide() of a message in EveryRoadThatClosesAMessageLetsTheNextOneShow, or the
        // text and the button would be lost.
        ASSERT_TRUE(test_support::Wait_Until([&] { return !Window->isVisible(); }, 4000));
        EXPECT_TRUE(question.isVisible());
        // Still held back while the question stays open.
        Window->Timer_MSG_runTimer();
        EXPECT_FALSE(Window->isVisible());
        question.done(QMessageBox::Save);
        ASSERT_TRUE(test_support::Wait_Until([&] { return Window->isVisible(); }, 4000));
        EXPECT_EQ(Text(), text);
        // The button still works after the window stepped back, and closing now ends the message
        // for good, with the type back at 0.
        Press(1);
        EXPECT_FALSE(Window->isVisible());
        EXPECT_EQ(Window->MSG_Type(), 0);
    }
}
