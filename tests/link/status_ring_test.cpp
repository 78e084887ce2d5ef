/*
 * Checks how a ring of status texts takes turns on a display strip and when it starts and stops
 * its timer. The fakes only record what the ring tells them, and no real time passes: Tick makes
 * the call that a timer would make and returns the text then shown. Added texts stay in the ring
 * until they are removed, while a flashed text covers the strip without taking a slot. The Sorvik
 * variant handles a tick differently, so its test builds a ring of its own.
 */
#include "link/status_ring.h"
#include <gtest/gtest.h>

namespace
{

// Hiding clears the text, so Tick returns an empty string once the strip is gone. Item keeps its
// last value and starts at -1, which no shown colour here uses.
struct Fake_Display : Status_Display {
    QString Shown;
    int Item = -1;
    bool Visible = false;
    int Redraws = 0;
    void Show_Status(const Status_Colour& colour, const QString& text) override
    {
        Shown = text;
        Item = colour.Item;
        Visible = true;
    }
    void Hide_Status() override
    {
        Shown.clear();
        Visible = false;
    }
    void Redraw_Status() override { ++Redraws; }
};

struct Fake_Timer : Status_Timer {
    bool Running = false;
    void Start_Status_Timer() override { Running = true; }
    void Stop_Status_Timer() override { Running = false; }
};

struct Ring_Test : ::testing::Test {
    Fake_Display Display;
    Fake_Timer Timer;
    ViretoMSG_Class Ring { Display, Timer, Program_Variant::ViretoGAS };

    void Add(const char* text) { Ring.Add_Status_Message(Status_Colour_Warning, QString::fromLatin1(text)); }
    QString Tick()
    {
        Ring.Show_Next_Status_Message();
        return Display.Shown;
    }
};

} // namespace

TEST_F(Ring_Test, AddingShowsAtOnceAndKeepsOneSlotPerText)
{
    Add("Engine off");
    EXPECT_EQ(Display.Shown, QStringLiteral("Engine off"));
    EXPECT_EQ(Display.Item, Status_Colour_Warning);
    EXPECT_TRUE(Timer.Running);
    EXPECT_TRUE(Ring.Panel_Shown);
    Add("Engine off");
    EXPECT_EQ(Ring.Count(), 1);
}

TEST_F(Ring_Test, RotationOfThreeTexts)
{
    Add("A");
    Add("B");
    Add("C");
    // Slots count from 1, and adding a text makes its slot the current one. After three texts C is
    // current, so the next tick wraps round to A.
    EXPECT_EQ(Ring.Current_Slot(), 3);
    EXPECT_EQ(Tick(), QStringLiteral("A"));
    EXPECT_EQ(Tick(), QStringLiteral("B"));
    EXPECT_EQ(Tick(), QStringLiteral("C"));
    EXPECT_EQ(Tick(), QStringLiteral("A"));
    EXPECT_TRUE(Timer.Running);
}

TEST_F(Ring_Test, Removing)
{
    Add("A");
    Add("B");
    Add("C");
    EXPECT_EQ(Tick(), QStringLiteral("A"));
    EXPECT_EQ(Tick(), QStringLiteral("B"));
    // Removing the shown text shows the next at once.
    Ring.Remove_Status_Message(QStringLiteral("B"));
    // B was in slot 2. With only A and C left, the step after slot 2 leads back to slot 1, so A is
    // shown and not C.
    EXPECT_EQ(Display.Shown, QStringLiteral("A"));
    EXPECT_EQ(Ring.Count(), 2);
    // A text that is not there only advances the display.
    Ring.Remove_Status_Message(QStringLiteral("X"));
    EXPECT_EQ(Display.Shown, QStringLiteral("C"));
    EXPECT_EQ(Ring.Count(), 2);
    Ring.Remove_Status_Message(QStringLiteral("A"));
    Ring.Remove_Status_Message(QStringLiteral("C"));
    EXPECT_FALSE(Display.Visible);
    EXPECT_FALSE(Ring.Panel_Shown);
    EXPECT_FALSE(Timer.Running);
    // Removing from the empty ring leaves the strip as it is.
    Ring.Show_Status_Message(Status_Colour_Good_News, QStringLiteral("Saved"));
    Ring.Remove_Status_Message(QStringLiteral("Saved"));
    EXPECT_EQ(Display.Shown, QStringLiteral("Saved"));
    EXPECT_FALSE(Timer.Running);
}

TEST_F(Ring_Test, AFlashedTextStaysUntilTheNextTick)
{
    Add("A");
    Ring.Show_Status_Message(Status_Colour_Good_News, QStringLiteral("Data saved"));
    EXPECT_EQ(Display.Shown, QStringLiteral("Data saved"));
    EXPECT_EQ(Display.Item, Status_Colour_Good_News);
    // The flashed text takes no slot, so the next tick returns to A. With an empty ring there is
    // nothing to return to, and the tick hides the strip.
    EXPECT_EQ(Ring.Count(), 1);
    EXPECT_EQ(Tick(), QStringLiteral("A"));
    Ring.Remove_Status_Message(QStringLiteral("A"));
    Ring.Show_Status_Message(Status_Colour_Good_News, QStringLiteral("Data saved"));
    Tick();
    EXPECT_FALSE(Display.Visible);
}

TEST_F(Ring_Test, MoreThanTenTexts)
{
    for (int i = 1; i <= 12; ++i)
        Ring.Add_Status_Message(Status_Colour_Warning, QStringLiteral("Text %1").arg(i));
    EXPECT_EQ(Ring.Count(), 12);
    EXPECT_EQ(Display.Shown, QStringLiteral("Text 12"));
    // Text 12 is current after the adding, so the first tick wraps to Text 1 and twelve ticks show
    // every text once, in order.
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(Tick(), QStringLiteral("Text %1").arg(i));
}

TEST(Status_Ring_Sorvik, TickOnlyAdvancesAndRedraws)
{
    Fake_Display display;
    Fake_Timer timer;
    ViretoMSG_Class ring(display, timer, Program_Variant::Sorvik);
    EXPECT_EQ(ring.Flags, 192);
    ring.Add_Status_Message(Status_Colour { 0, QStringLiteral("#FF00FF00") }, QStringLiteral("A"));
    ring.Add_Status_Message(Status_Colour { 0, QStringLiteral("#FF0000FF") }, QStringLiteral("B"));
    ring.Show_Next_Status_Message();
    // The tick moved from slot 2 to slot 1 but passed no text to the display, which still holds B;
    // it only asked for a redraw. Slot 1 is index 0 in Ring(), where A's colour is found.
    EXPECT_EQ(ring.Current_Slot(), 1);
    EXPECT_EQ(display.Shown, QStringLiteral("B"));
    EXPECT_EQ(display.Redraws, 1);
    EXPECT_TRUE(timer.Running);
    EXPECT_EQ(ring.Ring()[0].Colour.Text, QStringLiteral("#FF00FF00"));
}
