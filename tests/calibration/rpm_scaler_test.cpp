/*
 * Runs the search for a prescaler and threshold at which an idling engine reads a believable
 * speed, against a simulated engine instead of a controller. Each Tick hands the scaler one speed
 * reading; the scaler answers through the host, which stores the new setting and logs it, so the
 * next reading depends on what was just sent. Start(false) searches prescalers alone, Start(true)
 * thresholds as well. The tests set short counts before Start, tick until Running() is false and
 * then compare the log of commands, whose order is part of what they check.
 */
#include "calibration/rpm_scaler.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace
{

// An idling engine as the controller measures it under a prescaler and a threshold.
struct Engine_Host : RPM_Scaler_Host {
    QString Prescaler = "1:3";
    int Threshold = 180;
    // With a reading of 0 no setting is ever accepted, so by default a search runs through to the
    // end.
    std::function<int(const QString&, int)> Measure = [](const QString&, int) { return 0; };
    QStringList Trace;
    void Scaler_Petrol() override { Trace << "petrol"; }
    void Scaler_Set_Prescaler(const QString& ratio) override
    {
        Prescaler = ratio;
        Trace << ratio;
    }
    void Scaler_Set_Threshold(int v) override
    {
        Threshold = v;
        Trace << QString::number(v);
    }
    int Rpm() const { return Measure(Prescaler, Threshold); }
};

class RPM_Scaler_Run : public ::testing::Test
{
protected:
    Engine_Host host;
    // Plays the controller's replies until the scaler stops by itself and returns how many it
    // took. The limit keeps a search that never ends from hanging the test run.
    int Run(RPM_Scaler_Class& scaler, int max_ticks = 100000)
    {
        int ticks = 0;
        while (scaler.Running() && ticks < max_ticks) {
            scaler.Tick(host.Rpm());
            ++ticks;
        }
        return ticks;
    }
};

// Counts turn waiting times into numbers of replies: 5000 ms at one reply per 160 ms is 31.25, cut
// to 31.
TEST(RPM_Scaler_Rules, CountsAndAcceptance)
{
    EXPECT_EQ(RPM_Scaler_Compute_Counts(160, 4000, 4000).Stage, 25);
    EXPECT_EQ(RPM_Scaler_Compute_Counts(160, 5000, 5000).Stage, 31);
    EXPECT_EQ(RPM_Scaler_Compute_Counts(160, 5000, 5000).Settle, 31);
    // Slow replies would leave too few readings, so there are lower limits: 4000 / 1001 gives 3
    // but 5 is used, and the settle count does not go below 3.
    EXPECT_EQ(RPM_Scaler_Compute_Counts(1001, 4000, 4000).Stage, 5);
    EXPECT_EQ(RPM_Scaler_Compute_Counts(1001, 4000, 960).Settle, 3);
    // The script's restore wait is 3000 ms over the reply delay alone; without one, over the whole period.
    EXPECT_EQ(RPM_Scaler_Compute_Counts(160, 5000, 5000, 60).Script_Restore, 50);
    EXPECT_EQ(RPM_Scaler_Compute_Counts(160, 5000, 5000, 0).Script_Restore, 18);
    EXPECT_EQ(RPM_Scaler_Compute_Counts(160, 5000, 5000, 4000).Script_Restore, 1);
    // Both ends of the idle range, 600 and 950 rpm, still count as accepted.
    for (auto [rpm, accepted] : { std::pair { 599, false }, { 600, true }, { 950, true }, { 951, false } })
        EXPECT_EQ(RPM_Scaler_Accepts(rpm), accepted) << rpm;
    EXPECT_EQ(RPM_Threshold(2, 1), 6);
    EXPECT_EQ(RPM_Threshold(4, 3), 1700);
}

// When nothing fits, the scaler goes back to the factory 1:5 and not to the 1:3 the host started
// with. Both ratio counts are run because the last ratio tried depends on the option.
TEST_F(RPM_Scaler_Run, PrescalerSearchTriesEveryRatioThenRestoresTheFactoryOne)
{
    for (int ratios : { 7, 6 }) {
        host.Trace.clear();
        RPM_Scaler_Class scaler(host, { ratios, 4000, false });
        scaler.Set_Counts({ 5, 3 });
        scaler.Start(false);
        Run(scaler);
        QStringList expected { "petrol" };
        for (int p = 1; p <= ratios; ++p)
            expected << "1:" + QString::number(p);
        expected << "1:5";
        EXPECT_EQ(host.Trace, expected) << ratios;
        EXPECT_FALSE(scaler.Found());
        EXPECT_STREQ(scaler.Comment_Key(), "Label_RPM_Comment_Set_Bad_S");
        EXPECT_EQ(scaler.Rpm_Colour(), RPM_Scaler_Class::Red_Tint);
    }
}

// The log ends at 1:4: an accepted ratio is already in force, so nothing more is sent.
TEST_F(RPM_Scaler_Run, PrescalerSearchKeepsTheFirstAcceptedRatio)
{
    host.Measure = [](const QString& p, int) { return p == "1:4" ? 700 : 1400; };
    RPM_Scaler_Class scaler(host, {});
    scaler.Set_Counts({ 5, 3 });
    scaler.Start(false);
    Run(scaler);
    EXPECT_EQ(host.Trace, QStringList({ "petrol", "1:1", "1:2", "1:3", "1:4" }));
    EXPECT_TRUE(scaler.Found());
    EXPECT_EQ(host.Prescaler, "1:4");
    EXPECT_STREQ(scaler.Comment_Key(), "Label_RPM_Comment_Set_Good_S");
    EXPECT_EQ(scaler.Rpm_Colour(), RPM_Scaler_Class::Lime);
}

// The first round sends no threshold and tries the ratios under the 180 in force; the three
// further rows each send theirs first. The restore puts the threshold back before the prescaler.
TEST_F(RPM_Scaler_Run, ThresholdSearchTriesRowsThenRestoresBoth)
{
    RPM_Scaler_Class scaler(host, {});
    scaler.Set_Counts({ 5, 3 });
    scaler.Start(true);
    Run(scaler);
    QStringList expected { "petrol" };
    for (int p = 1; p <= 7; ++p)
        expected << "1:" + QString::number(p);
    for (int threshold : { 6, 600, 1600 }) {
        expected << QString::number(threshold);
        for (int p = 1; p <= 7; ++p)
            expected << "1:" + QString::number(p);
    }
    expected << "250"
             << "1:5";
    EXPECT_EQ(host.Trace, expected);
    EXPECT_STREQ(scaler.Comment_Key(), "Label_RPM_Comment_Set_Bad");
}

// An accepted setting is measured again at other thresholds before it is kept. At 230 the reading
// becomes 800 or 801 against 700 before; both lie inside 600 to 950, so it is the difference alone
// that decides.
TEST_F(RPM_Scaler_Run, ARepeatReading100AwayKeeps101MovesToTheNextRow)
{
    for (auto [drift, found] : { std::pair { 100, true }, { 101, false } }) {
        host.Trace.clear();
        // The previous pass leaves its result in the host, so the starting settings are put back.
        host.Prescaler = "1:3";
        host.Threshold = 180;
        // Only the configured prescaler at row-1 thresholds idles at 700; the lower threshold reads `drift` higher.
        host.Measure = [shift = drift](const QString& p, int t) {
            return p != "1:3" || t < 180 || t > 270 ? 0 : t == 230 ? 700 + shift : 700;
        };
        RPM_Scaler_Class scaler(host, {});
        scaler.Set_Counts({ 5, 3 });
        scaler.Start(true);
        Run(scaler);
        EXPECT_EQ(scaler.Found(), found) << drift;
        if (found) {
            // Thresholds 230 and 270 are both probed, then 250 between them is the one that stays.
            EXPECT_EQ(host.Trace, QStringList({ "petrol", "230", "270", "250" }));
            EXPECT_EQ(host.Prescaler, "1:3");
            EXPECT_STREQ(scaler.Comment_Key(), "Label_RPM_Comment_Set_Good");
        } else {
            ASSERT_GE(host.Trace.size(), 4);
            EXPECT_EQ(host.Trace.mid(0, 4), QStringList({ "petrol", "230", "6", "1:1" }))
                << "the row's other ratios are skipped";
            // At the other rows' thresholds this engine reads 0, so the search fails and ends on
            // the factory values.
            EXPECT_EQ(host.Prescaler, "1:5");
            EXPECT_EQ(host.Threshold, 250);
        }
    }
}

// 2000 rpm is never accepted, so 23 ticks leave the search in the middle of its work. The restore
// needs further ticks after Stop(), which is why the caller must keep feeding readings until
// Running() is false. The threshold goes back only if it was part of the search.
TEST_F(RPM_Scaler_Run, StopRestoresOnTheFollowingReplies)
{
    for (bool threshold : { true, false }) {
        host.Trace.clear();
        host.Measure = [](const QString&, int) { return 2000; };
        RPM_Scaler_Class scaler(host, {});
        scaler.Set_Counts({ 5, 3 });
        scaler.Start(threshold);
        for (int i = 0; i < 23; ++i)
            scaler.Tick(host.Rpm());
        const auto before = host.Trace;
        scaler.Stop();
        Run(scaler);
        QStringList restore = threshold ? QStringList { "250", "1:5" } : QStringList { "1:5" };
        EXPECT_EQ(host.Trace, before + restore) << threshold;
        EXPECT_TRUE(scaler.Stopped());
        EXPECT_FALSE(scaler.Found());
        EXPECT_STREQ(
            scaler.Comment_Key(), threshold ? "Label_RPM_Comment_Set_Stopped" : "Label_RPM_Comment_Set_Stopped_S");
    }
}

// Script mode sends no petrol command, and the first reading is judged with the settings already
// in force. As 700 fits, no prescaler is sent at all, just the threshold probes and the final 250.
TEST_F(RPM_Scaler_Run, ScriptModeAcceptsTheSettingsTheControllerHasAtTheFirstTick)
{
    host.Measure = [](const QString&, int) { return 700; };
    RPM_Scaler_Class scaler(host, { 6, 5000, true });
    scaler.Set_Counts({ 5, 3 });
    scaler.Start(true);
    scaler.Tick(host.Rpm());
    EXPECT_EQ(scaler.First_Rpm(), 700);
    Run(scaler);
    EXPECT_EQ(host.Trace, QStringList({ "230", "270", "250" }));
    EXPECT_TRUE(scaler.Found());
}

TEST_F(RPM_Scaler_Run, OnlyTheScriptWaitsItsOwnTimeAfterTheFactoryPrescalerGoesBack)
{
    for (bool script : { true, false }) {
        host.Trace.clear();
        host.Measure = [](const QString&, int) { return 0; };
        RPM_Scaler_Class scaler(host, { 6, 5000, script });
        // The third count is the script's restore wait; the normal mode ignores it and waits the
        // stage count of 5.
        scaler.Set_Counts({ 5, 3, 50 });
        scaler.Start(true);
        // 1:5 is also one of the ratios being tried, so the log alone cannot tell the restore from
        // the search; the state has to be checked with it.
        while (scaler.Running() && !(scaler.State() == 10 && host.Trace.endsWith("1:5")))
            scaler.Tick(host.Rpm());
        ASSERT_EQ(host.Trace.mid(host.Trace.size() - 2), QStringList({ "250", "1:5" })) << script;
        EXPECT_EQ(scaler.Count_Down(), script ? 50 : 5) << script;
        EXPECT_EQ(Run(scaler), script ? 50 : 5) << "replies until the end";
    }
}

} // namespace
