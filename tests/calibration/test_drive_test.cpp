#include "calibration/forms/form_qg_drive.h"
#include "calibration/test_drive.h"
#include "fake_link_timers.h"

#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

class Test_Drive_Test : public ::testing::Test
{
protected:
    Test_Drive_Test() { Drive.Activate(); }
    Fake_Timer_Clock Clock;
    Test_Drive Drive { Clock };
};

TEST_F(Test_Drive_Test, EnginePairRules)
{
    struct Case {
        int From;
        int To;
        bool Change_From; // else the "To" edit changes
        int Value;
        int Want_From;
        int Want_To;
    };
    const Case cases[] = {
        // To cannot pass 8000: From goes back down.
        { 2000, 8000, true, 7900, 7800, 8000 },
        // Room above: To moves up one step.
        { 2000, 4000, true, 3900, 3900, 4100 },
        { 2000, 4000, true, 3800, 3800, 4000 },
        // To below From: From steps down, and its own rule then lifts To one step.
        { 3000, 4000, false, 2900, 2900, 3000 },
        // From at its minimum: To steps up.
        { 800, 4000, false, 800, 800, 900 },
    };
    for (const Case& c : cases) {
        Fake_Timer_Clock clock;
        Test_Drive drive(clock);
        drive.RPM_From.Value = c.From;
        drive.RPM_To.Value = c.To;
        if (c.Change_From)
            drive.Set_RPM_From(c.Value);
        else
            drive.Set_RPM_To(c.Value);
        EXPECT_EQ(drive.RPM_From.Value, c.Want_From) << c.From << " " << c.To << " " << c.Value;
        EXPECT_EQ(drive.RPM_To.Value, c.Want_To) << c.From << " " << c.To << " " << c.Value;
    }
}

TEST_F(Test_Drive_Test, RunIsTimedBetweenTheTwoSpeeds)
{
    Drive.Drive_Update(1000); // drop well below 2000 first
    EXPECT_FALSE(Drive.Armed);
    EXPECT_EQ(Drive.Panel_Colour, Drive_Panel_Ready);
    Drive.Drive_Update(2100);
    EXPECT_TRUE(Drive.Timing());
    EXPECT_EQ(Drive.Panel_Colour, Drive_Panel_Running);
    EXPECT_EQ(Drive.Text_Colour, Drive_Text_Colour::Red);
    Clock.Advance(3450);
    Drive.Drive_Update(4001);
    EXPECT_FALSE(Drive.Timing());
    EXPECT_EQ(Drive.Time_Text(), QStringLiteral("3.4"));
    EXPECT_EQ(Drive.Panel_Colour, Drive_Panel_Finished);
    EXPECT_EQ(Drive.Text_Colour, Drive_Text_Colour::Aqua);
    // The finished time stays until the next drop, then shows in red.
    Clock.Advance(5000);
    Drive.Drive_Update(1700);
    EXPECT_EQ(Drive.Time_Text(), QStringLiteral("3.4"));
    EXPECT_EQ(Drive.Text_Colour, Drive_Text_Colour::Red);
    EXPECT_EQ(Drive.Panel_Colour, Drive_Panel_Ready);
}

TEST_F(Test_Drive_Test, AbortedRunShowsZeroInGreen)
{
    Drive.Drive_Update(1000);
    Drive.Drive_Update(2500);
    Clock.Advance(1200);
    Drive.Drive_Update(1799);
    EXPECT_EQ(Drive.Time_Text(), QStringLiteral("0.0"));
    EXPECT_EQ(Drive.Text_Colour, Drive_Text_Colour::Green);
    EXPECT_FALSE(Drive.Timing());
}

TEST_F(Test_Drive_Test, NoRestartWithoutDropping200BelowTheStart)
{
    // Opened above the start: armed, nothing runs.
    Drive.Drive_Update(2500);
    EXPECT_FALSE(Drive.Timing());
    Drive.Drive_Update(1800); // exactly 200 below: not enough
    Drive.Drive_Update(2500);
    EXPECT_FALSE(Drive.Timing());
    Drive.Drive_Update(1799);
    Drive.Drive_Update(2001);
    EXPECT_TRUE(Drive.Timing());
    // Back below the start but not 200 below: the run goes on, and crossing again does not restart it.
    Clock.Advance(500);
    Drive.Drive_Update(1900);
    Drive.Drive_Update(2100);
    Clock.Advance(500);
    EXPECT_EQ(Drive.Ticks, 10);
}

TEST_F(Test_Drive_Test, SpeedModeNeedsSetAndMapsRoadSpeeds)
{
    Drive.Choose_Mode(true);
    EXPECT_FALSE(Drive.Time_Enabled());
    EXPECT_FALSE(Drive.Speed_To_Enabled());
    EXPECT_TRUE(Drive.Speed_From_Enabled());
    EXPECT_FALSE(Drive.RPM_Enabled());
    Drive.Drive_Update(1000);
    Drive.Drive_Update(5000);
    EXPECT_FALSE(Drive.Timing()) << "no time before Set";
    EXPECT_EQ(Drive.Current_RPM, 5000);

    // At 60 km/h the engine turns 2400 rpm: 100 km/h is 4000 rpm.
    Drive.Drive_Update(2400);
    Drive.Button_Drive_Set();
    EXPECT_TRUE(Drive.Time_Enabled());
    EXPECT_TRUE(Drive.Speed_To_Enabled());
    EXPECT_EQ(Drive.RPM_From.Value, 2400);
    EXPECT_EQ(Drive.RPM_To.Value, 4000);
    EXPECT_EQ(Drive.Panel_Colour, Drive_Panel_Finished);
    EXPECT_EQ(Drive.Text_Colour, Drive_Text_Colour::Aqua);
    Drive.Set_Speed_To(120);
    EXPECT_EQ(Drive.RPM_To.Value, 4800);
    Drive.Set_Speed_From(50);
    EXPECT_EQ(Drive.RPM_From.Value, 2000);
    // Road From too close to To: the two rules push each other apart step by step, 10 km/h at least.
    Drive.Set_Speed_From(115);
    EXPECT_EQ(Drive.Speed_From.Value, 113);
    EXPECT_EQ(Drive.Speed_To.Value, 123);
    EXPECT_EQ(Drive.RPM_From.Value, 4520);
    EXPECT_EQ(Drive.RPM_To.Value, 4920);
    // The timing runs between the mapped engine speeds.
    Drive.Set_Speed_From(60);
    Drive.Set_Speed_To(100);
    Drive.Drive_Update(2000);
    Drive.Drive_Update(2500);
    EXPECT_TRUE(Drive.Timing());
    Clock.Advance(2000);
    Drive.Drive_Update(4100);
    EXPECT_EQ(Drive.Time_Text(), QStringLiteral("2.0"));
}

TEST_F(Test_Drive_Test, ClosingStopsTheTimer)
{
    Drive.Drive_Update(1000);
    Drive.Drive_Update(2500);
    Drive.Close();
    EXPECT_FALSE(Drive.Timing());
    EXPECT_FALSE(Drive.Open);
}

} // namespace

// The window's engine-speed boxes take typed values while replies keep refreshing it: a refresh leaves what is
// being typed, Enter applies it through the rules, Esc brings the value back.
TEST(Test_Drive_Window, TypedSpeedsSurviveTheRefreshOfEveryReply)
{
    Fake_Timer_Clock clock;
    TForm_QG_Drive window(nullptr, &clock);
    window.show();
    ASSERT_TRUE(window.Drive_Open());
    QSpinBox* from = window.SpinEdit_Drive_RPM_From;
    from->selectAll();
    QTest::keyClicks(from, QStringLiteral("35"));
    window.Drive_Update(1500);
    QTest::keyClicks(from, QStringLiteral("00"));
    window.Drive_Update(1600);
    EXPECT_EQ(from->text(), QStringLiteral("3500"));
    EXPECT_EQ(window.Logic().RPM_From.Value, 2000) << "nothing applied while typing";
    QTest::keyClick(from, Qt::Key_Return);
    EXPECT_EQ(window.Logic().RPM_From.Value, 3500);
    EXPECT_EQ(window.Logic().RPM_To.Value, 4000);

    QSpinBox* to = window.SpinEdit_Drive_RPM_To;
    to->selectAll();
    QTest::keyClicks(to, QStringLiteral("3000"));
    QTest::keyClick(to, Qt::Key_Escape);
    EXPECT_EQ(to->text(), QStringLiteral("4000"));
    EXPECT_EQ(window.Logic().RPM_To.Value, 4000);
    QTest::keyClick(to, Qt::Key_Up);
    EXPECT_EQ(window.Logic().RPM_To.Value, 4100) << "the arrows keep their step of 100";
    window.close();
}
