/*
 * Checks how link warnings come and go in the status ring: the short petrol pulse with its sound,
 * the receive error, and the cut-off window. Each test calls Link_Warnings directly, moves a fake
 * clock by hand, and reads the outcome from the ring, the display or the recorded sound events.
 * The fixture's hooks read its own fields, so a test changes the petrol filter by assigning to
 * them.
 */
#include "fake_link_timers.h"
#include "link/link_warnings.h"
#include "link/status_ring.h"
#include <QLocale>
#include <gtest/gtest.h>

namespace
{

struct Quiet_Display : Status_Display {
    QString Shown;
    int Item = -1;
    void Show_Status(const Status_Colour& colour, const QString& text) override
    {
        Shown = text;
        Item = colour.Item;
    }
    // Only the text is cleared; Item keeps the colour last shown.
    void Hide_Status() override { Shown.clear(); }
};

// Both calls do nothing, so the ring gets no ticks from this timer and time passes only through
// the fake clock.
struct Quiet_Timer : Status_Timer {
    void Start_Status_Timer() override { }
    void Stop_Status_Timer() override { }
};

struct Warnings_Test : ::testing::Test {
    // The expected texts contain a decimal point, which a system locale might turn into a comma.
    // The default locale is shared by the whole process, so the destructor puts the system one
    // back.
    Warnings_Test() { QLocale::setDefault(QLocale::c()); }
    ~Warnings_Test() override { QLocale::setDefault(QLocale::system()); }

    Link_Warnings::Hooks Make_Hooks()
    {
        Link_Warnings::Hooks hooks;
        hooks.Text = [](const QString& key) {
            if (key == "Error_Short_Pulse_ON")
                return QStringLiteral("Short petrol pulse");
            if (key == "Dim_MS_Short")
                return QStringLiteral("ms");
            // Other keys come back unchanged, which is why a test can expect a bare key as the
            // shown text.
            return key;
        };
        hooks.Petrol_Filter_ON = [this] { return Filter_On; };
        hooks.Petrol_Filter = [this] { return Filter; };
        hooks.Sound_ON = [] { return true; };
        hooks.Play_Sound = [this](int event) { Played.push_back(event); };
        hooks.Rearm_Sound = [this](int event) { Rearmed.push_back(event); };
        return hooks;
    }

    Quiet_Display Display;
    Quiet_Timer Timer;
    // Members are built in the order of declaration: the ring needs Display and Timer, and
    // Warnings needs the ring and the clock.
    ViretoMSG_Class Ring { Display, Timer, Program_Variant::ViretoGAS };
    Fake_Timer_Clock Clock;
    bool Filter_On = false;
    int Filter = 0;
    std::vector<int> Played;
    std::vector<int> Rearmed;
    Link_Warnings Warnings { Ring, Clock, Make_Hooks(), Program_Variant::ViretoGAS };
};

} // namespace

TEST_F(Warnings_Test, ShortPulseIsShownOnceWithItsLongestLengthAndGoesTenSecondsAfterTheLast)
{
    // The length is cut to tenths, not rounded: 950 shows as 0.9, and 1150 further down as 1.1 and
    // is stored as 11.
    Warnings.Short_Pulse_Check(950);
    ASSERT_EQ(Ring.Count(), 1);
    EXPECT_EQ(Ring.Ring()[0].Text, "Short petrol pulse 0.9 ms");
    EXPECT_EQ(Ring.Ring()[0].Colour.Item, Status_Colour_Warning);
    EXPECT_EQ(Played, std::vector<int> { Link_Warnings::Short_Pulse_Sound });

    // A shorter pulse keeps the text and restarts the ten seconds; a longer one replaces the text.
    Clock.Advance(9000);
    Warnings.Short_Pulse_Check(400);
    Clock.Advance(9000);
    // 18 seconds after the first pulse but only 9 after the second, so the warning must still
    // stand.
    ASSERT_EQ(Ring.Count(), 1);
    Warnings.Short_Pulse_Check(1150);
    ASSERT_EQ(Ring.Count(), 1);
    EXPECT_EQ(Ring.Ring()[0].Text, "Short petrol pulse 1.1 ms");
    EXPECT_EQ(Played.size(), 1u); // the sound plays once per warning

    Clock.Advance(Link_Warnings::Short_Pulse_Ms);
    EXPECT_EQ(Ring.Count(), 0);
    EXPECT_EQ(Rearmed, std::vector<int> { Link_Warnings::Short_Pulse_Sound });
    // The longest pulse stays stored after the warning went.
    EXPECT_EQ(Warnings.Longest_Short_Pulse(), 11);
    Warnings.Short_Pulse_Check(300);
    EXPECT_EQ(Ring.Ring()[0].Text, "Short petrol pulse 1.1 ms");
}

TEST_F(Warnings_Test, PulsesOutsideTheRangeAndFilteredPulsesRaiseNothing)
{
    // Both ends are excluded: 0 and 1200 raise nothing, while 1150 in the test above does.
    for (int pulse : { 0, -5, 1200, 5000 }) {
        Warnings.Short_Pulse_Check(pulse);
        EXPECT_EQ(Ring.Count(), 0) << pulse;
    }
    Warnings.Short_Pulse_Check(700);
    ASSERT_EQ(Ring.Count(), 1);
    // With the filter on, a pulse of exactly the filter value is filtered: the warning ends at once.
    Filter_On = true;
    Filter = 800;
    Warnings.Short_Pulse_Check(800);
    EXPECT_EQ(Ring.Count(), 0);
    EXPECT_FALSE(Warnings.Short_Pulse_Timer().Enabled());
    EXPECT_EQ(Rearmed.size(), 1u);
    // One above the filter value counts as a short pulse again.
    Warnings.Short_Pulse_Check(801);
    EXPECT_EQ(Ring.Count(), 1);
}

TEST_F(Warnings_Test, ReceiveErrorTextsAndTheCutOffWindow)
{
    Warnings.Receive_Error_On();
    Warnings.Receive_Error_On();
    ASSERT_EQ(Ring.Count(), 1);
    EXPECT_EQ(Ring.Ring()[0].Colour.Item, Status_Colour_Transmission);
    Warnings.Receive_Error_Off();
    EXPECT_EQ(Ring.Count(), 0);
    EXPECT_EQ(Display.Shown, "Error_Receiv_Data_Off");
    EXPECT_EQ(Display.Item, Status_Colour_Good_News);

    // Running from the start, ended by its own tick, restarted on demand.
    EXPECT_TRUE(Warnings.Cut_Off_Running());
    Clock.Advance(1500);
    Warnings.Restart_Cut_Off();
    Clock.Advance(1500);
    EXPECT_TRUE(Warnings.Cut_Off_Running());
    // 3600 ms after the start but 2100 after the restart, so the window lasts more than 1500 ms
    // and at most 2100.
    Clock.Advance(600);
    EXPECT_FALSE(Warnings.Cut_Off_Running());
}
