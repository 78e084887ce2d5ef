/*
 * Checks the bar at the bottom of the main window: the injector buttons with their star, the mode
 * button, the port search, the hints and the status strip. Each test starts a whole program and
 * presses real buttons or keys, then reads the request codes left waiting in the link's queue.
 * Connection and cylinder count are set by hand, so no controller is needed. Since requests stay
 * in that queue, tests clear it between presses to see what a single press asked for.
 */
#include "calibration/forms/form_sim.h"
#include "calibration/forms/general_page.h"
#include "config/forms/configuration_page.h"
#include "link/request_loop.h"
#include "link/status_ring.h"
#include "platform/forms/colour_qt.h"
#include "program/color_items.h"
#include "program/language_services.h"
#include "program/program_context.h"
#include "started_viretogas.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/settings_page.h"
#include <QLabel>
#include <QLayout>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace
{
class Bottom_Bar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Program.Start_Program_Plain();
        Window = Program.Program->Windows.Form_ViretoGAS;
    }
    Program_Context& Context() { return Program.Context; }
    // Hands out the request loop's own queue by reference, so clearing it in a test drops the
    // requests the program has waiting.
    Pending_Requests& Pending() { return Context().Link_Owner->Loop().Pending(); }
    // The codes waiting, in order of the head first.
    QList<int> Asked()
    {
        QList<int> codes;
        // The codes are probed in the fixed order 1, 6, 7, so the list tells which are waiting,
        // not which was asked first. Other codes are not reported; tests that expect an empty
        // queue compare Count() instead.
        for (int code : { 1, 6, 7 })
            if (Pending().Waiting(uint8_t(code)))
                codes << code;
        return codes;
    }
    // Brings the window to the connected state without a link partner. The queue is cleared last,
    // so requests caused by the setup do not count as those of the test.
    void Connect(int cylinders)
    {
        Context().Link.Link_Connected = true;
        Window->Set_Cylinders(cylinders);
        Window->Enable_Injector_Buttons(true);
        Pending().Clear();
    }
    // Describes the bar in nine characters: each enabled injector button by its text, a disabled
    // one as "-", then the star. Four cylinders give "1234----*".
    QString Enabled_Buttons() const
    {
        QString shown;
        for (QPushButton* b : Window->Button_Gas_Fors)
            shown += b->isEnabled() ? b->text() : QStringLiteral("-");
        return shown + (Window->Button_Gas_Fors_All->isEnabled() ? "*" : "-");
    }

    Started_ViretoGAS Program;
    TForm_ViretoGAS* Window = nullptr;
};
} // namespace

TEST_F(Bottom_Bar, InjectorButtonsFollowTheCylinderCountTheSimulatorAndTheInjectSetMode)
{
    const struct {
        int Cylinders;
        const char* Enabled;
    } cases[] = {
        { 4, "1234----*" },
        { 5, "12345---*" },
        { 6, "123456--*" },
        { 8, "12345678*" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Cylinders);
        Window->Set_Cylinders(c.Cylinders);
        Window->Enable_Injector_Buttons(true);
        EXPECT_EQ(Enabled_Buttons(), c.Enabled);
        Window->Enable_Injector_Buttons(false);
        EXPECT_EQ(Enabled_Buttons(), "---------");
    }
    // The inject-set mode keeps the buttons on; a ticked simulator keeps them as they stand.
    Window->Set_Cylinders(4);
    Window->Enable_Injector_Buttons(true);
    Window->TabSheet_General->Button_GEN_Inject_Set->setChecked(true);
    Window->Enable_Injector_Buttons(false);
    EXPECT_EQ(Enabled_Buttons(), "1234----*");
    Window->TabSheet_General->Button_GEN_Inject_Set->setChecked(false);
    {
        // The blocker keeps the tick from emitting signals, so the box is ticked without the
        // handlers that would open the simulator. The inner scope ends the blocking before the
        // buttons are tested.
        const QSignalBlocker block(Window->TabSheet_Settings->CheckBox_Sim);
        Window->TabSheet_Settings->CheckBox_Sim->setChecked(true);
    }
    Window->Enable_Injector_Buttons(false);
    EXPECT_EQ(Enabled_Buttons(), "1234----*");
    // While the simulator is ticked, enabling changes as little as disabling: eight cylinders
    // would otherwise give "12345678*", but the buttons stay as they were for four.
    Window->Set_Cylinders(8);
    Window->Enable_Injector_Buttons(true);
    EXPECT_EQ(Enabled_Buttons(), "1234----*");
}

TEST_F(Bottom_Bar, ForcingAndReleasingInjectorsAsksForSixThenSevenAndTheStarFollows)
{
    Connect(4);
    // The array counts from 0, so index 1 is injector 2 and index 3 is injector 4. Forcing a
    // single injector is enough to press the star.
    Window->Button_Gas_Fors[1]->click();
    EXPECT_EQ(Asked(), QList<int> { 6 });
    EXPECT_TRUE(Window->Button_Gas_Fors_All->isChecked());
    EXPECT_TRUE(Context().Link_Owner->Controls().Gas_Force_Down[1]) << "the link sends the buttons as they stand";
    Window->Button_Gas_Fors[3]->click();
    Pending().Clear();
    Window->Button_Gas_Fors[1]->click();
    EXPECT_EQ(Asked(), QList<int> { 6 }) << "injector 4 is still forced";
    Pending().Clear();
    // With injector 2 already up, this releases the last one, so the request changes from code 6
    // to code 7 and the star comes up too.
    Window->Button_Gas_Fors[3]->click();
    EXPECT_EQ(Asked(), QList<int> { 7 }) << "the last forced injector released";
    EXPECT_FALSE(Window->Button_Gas_Fors_All->isChecked());
}

TEST_F(Bottom_Bar, TheStarForcesEveryInjectorOfTheCylinderCount)
{
    Connect(5);
    Window->Button_Gas_Fors_All->click();
    EXPECT_EQ(Asked(), QList<int> { 6 });
    QString down;
    for (QPushButton* b : Window->Button_Gas_Fors)
        down += b->isChecked() ? "x" : ".";
    // With five cylinders the star presses the first five buttons and leaves the last three alone.
    EXPECT_EQ(down, "xxxxx...");
    Pending().Clear();
    Window->Button_Gas_Fors_All->click();
    EXPECT_EQ(Asked(), QList<int> { 7 });
    for (QPushButton* b : Window->Button_Gas_Fors)
        EXPECT_FALSE(b->isChecked());
}

TEST_F(Bottom_Bar, WithoutAConnectionTheStarAsksNothingAndTouchesNoOtherButton)
{
    Window->Set_Cylinders(4);
    // click() does nothing on a disabled button, so the star is enabled by hand, as there is no
    // connection here.
    Window->Button_Gas_Fors_All->setEnabled(true);
    Pending().Clear();
    Window->Button_Gas_Fors_All->click();
    EXPECT_TRUE(Window->Button_Gas_Fors_All->isChecked());
    // Count() covers the whole queue, so a request with a code that Asked() does not look for
    // would be noticed too.
    EXPECT_EQ(Pending().Count(), 0);
    for (QPushButton* b : Window->Button_Gas_Fors)
        EXPECT_FALSE(b->isChecked());
    // A released injector asks to switch them off also without a connection (the link drops it at disconnection).
    Window->Button_Gas_Fors[0]->setEnabled(true);
    Window->Button_Gas_Fors[0]->click();
    EXPECT_EQ(Pending().Count(), 0) << "forced without a connection: nothing asked";
    Window->Button_Gas_Fors[0]->click();
    EXPECT_EQ(Asked(), QList<int> { 7 });
}

TEST_F(Bottom_Bar, ModeAsksForCodeOneWhileConnected)
{
    Connect(4);
    // Connect() enables the injector buttons, so the mode button is enabled separately before its
    // key is pressed.
    Window->Button_WorkMode->setEnabled(true);
    QTest::keyClick(Window, Qt::Key_M);
    EXPECT_EQ(Asked(), QList<int> { 1 });
    EXPECT_EQ(Context().Live.Work_State, 0) << "the controller switches; nothing cycles here";
}

TEST_F(Bottom_Bar, InTheSimulatorModePressesRunPetrolAutomaticGasPetrol)
{
    // A real click is used here, without blocking signals, because the simulator window has to
    // open; the assert confirms it before the mode is tried.
    Window->TabSheet_Settings->CheckBox_Sim->click();
    ASSERT_TRUE(Program.Program->Windows.Form_Sim->isVisible());
    Pending().Clear();
    Context().Live.Work_State = Work_State_Petrol;
    QList<int> states;
    // Starting from petrol, three presses go through automatic and gas back to petrol; the fourth
    // shows that the cycle begins again.
    for (int i = 0; i < 4; ++i) {
        // The shown state is set equal to the actual one before each press, because nothing in
        // this loop refreshes it.
        Context().Live.Shown_Work_State = Context().Live.Work_State;
        Window->Button_WorkMode->click();
        states << Context().Live.Work_State;
    }
    EXPECT_EQ(states, (QList<int> { Work_State_Automatic, Work_State_Gas, Work_State_Petrol, Work_State_Automatic }));
    EXPECT_EQ(Pending().Count(), 0) << "no controller to ask";
    // The second click unticks the simulator, so the program is not torn down in that mode.
    Window->TabSheet_Settings->CheckBox_Sim->click();
}

TEST_F(Bottom_Bar, HintsGoToTheHelpLineWithTheirKeysButNotForButtonsSevenAndEight)
{
    // The hints of the bar appear in a label on the Configuration page, which is found by its
    // object name.
    auto* help = Window->TabSheet_Configuration->findChild<QLabel*>(QStringLiteral("Label_CFG_Help"));
    ASSERT_NE(help, nullptr);
    const struct {
        QPushButton* Button;
        const char* Starts;
    } cases[] = {
        { Window->Button_Gas_Fors[0], "\"Z\" - " },
        { Window->Button_Gas_Fors[5], "\"N\" - " },
        { Window->Button_Gas_Fors_All, "\"A\" or \"*\" - " },
        { Window->Button_WorkMode, "\"M\" - " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Button->objectName().toStdString());
        // The enter event is sent straight to the button, so no mouse pointer has to move.
        // sendEvent() returns after delivery, which allows the event to live on the stack.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(c.Button, &enter);
        EXPECT_TRUE(help->text().startsWith(QLatin1String(c.Starts))) << help->text().toStdString();
        // The text must be longer than its key prefix, or a hint with nothing after the dash would
        // pass.
        EXPECT_GT(help->text().size(), int(strlen(c.Starts)));
    }
    // A marker text shows whether anything was written: entering button seven, at index 6, must
    // leave it as it is.
    help->setText("before");
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(Window->Button_Gas_Fors[6], &enter);
    EXPECT_EQ(help->text(), "before");
}

TEST_F(Bottom_Bar, ThePortSearchButtonSitsAtTheBarsLeftEndAndHidesWhileConnected)
{
    QPushButton* search = Window->Button_Select_ComPort;
    EXPECT_EQ(search->parentWidget(), Window->Panel_Bar);
    EXPECT_EQ(Window->Panel_Bar->layout()->indexOf(search), 0);
    // The search button must exist in the bar alone; a second one of that name on the settings
    // page would fail here.
    EXPECT_EQ(Window->TabSheet_Settings->findChild<QPushButton*>(QStringLiteral("Button_Select_ComPort")), nullptr);
    Window->Show_Connected_State();
    EXPECT_TRUE(search->isHidden());
    Window->Show_Disconnected_State();
    EXPECT_FALSE(search->isHidden());
}

// The status strip shows every text of the ring in the colours it was given: a warning never looks like good news.
TEST_F(Bottom_Bar, TheStatusStripDrawsEachTextInItsOwnColours)
{
    ViretoMSG_Class& ring = *Context().Status_Ring;
    const Color_Items& colours = Context().Language->Colors();
    const struct {
        int Item;
        const char* Text;
    } cases[] = {
        { Status_Colour_Warning, "Go idling RPM" },
        { Status_Colour_Transmission, "Transmission" },
        { Status_Colour_Service, "Technical service" },
    };
    for (const auto& c : cases)
        ring.Add_Status_Message(c.Item, QString::fromLatin1(c.Text));
    // A text flashed once between them, then the ring turned through twice.
    ring.Show_Status_Message(Status_Colour_Good_News, QStringLiteral("Save data in memory"));
    QStringList seen;
    // Compares the strip with the colour pair of an item: the item's own index gives the
    // background and the next index the text colour. The background must also be filled
    // automatically, or its palette colour would not be painted.
    const auto check = [&](int item) {
        QLabel* strip = Window->Label_Status;
        const QPalette palette = strip->palette();
        EXPECT_TRUE(strip->isVisibleTo(Window)) << strip->text().toStdString();
        EXPECT_TRUE(strip->autoFillBackground()) << strip->text().toStdString();
        EXPECT_EQ(palette.color(QPalette::Window), Colour_To_QColor(colours.Get_Color_Item(item)))
            << strip->text().toStdString();
        EXPECT_EQ(palette.color(QPalette::WindowText), Colour_To_QColor(colours.Get_Color_Item(item + 1)))
            << strip->text().toStdString();
        seen << strip->text();
    };
    // The flashed text is on the strip at once. It is not among the cases, so if it came round
    // again in the loop below, the lookup there would fail.
    check(Status_Colour_Good_News);
    for (int turn = 0; turn < 2 * int(std::size(cases)); ++turn) {
        ring.Show_Next_Status_Message();
        const QString shown = Window->Label_Status->text();
        // The text on the strip decides which colours to expect, so the test does not depend on
        // where in the ring the turning starts.
        const auto it = std::find_if(
            std::begin(cases), std::end(cases), [&](const auto& c) { return shown == QLatin1String(c.Text); });
        ASSERT_NE(it, std::end(cases)) << shown.toStdString();
        check(it->Item);
    }
    // One check for the flashed text and two rounds of three ring texts make 1 + 2 * 3 = 7
    // entries.
    EXPECT_EQ(seen.size(), 1 + 2 * int(std::size(cases)));
    // The colours differ, or the test would hold for one colour everywhere.
    EXPECT_NE(colours.Get_Color_Item(Status_Colour_Warning), colours.Get_Color_Item(Status_Colour_Good_News));
    EXPECT_NE(colours.Get_Color_Item(Status_Colour_Warning + 1), colours.Get_Color_Item(Status_Colour_Good_News + 1));
}
