/*
 * Checks Zendar's rules with no controller and no main window: counting port failures, the
 * quick-setup limits, the values a gas type brings, the wait spinner and the map arrows. The rule
 * functions get plain values and their results are compared directly. The port watch, the check
 * panel and the map arrows keep state between calls, so in their tests the order of the calls is
 * itself under test. The arrows change the map they were built on in place, which is why those
 * tests copy its points first and compare afterwards.
 */
#include "calibration/calibration_map.h"
#include "config/configuration.h"
#include "link/capability_controls.h"
#include "zendar/forms/zendar_check_panel.h"
#include "zendar/forms/zendar_widgets.h"
#include "zendar/zendar_display_rules.h"
#include "zendar/zendar_map_arrows.h"
#include "zendar/zendar_port_watch.h"
#include "zendar/zendar_quick_setup.h"
#include <gtest/gtest.h>

using Event = Zendar_Port_Watch::Event;

TEST(Zendar_Port_Supervision, AFailedPortIsBlockedAfterItsRetriesAndFreedWhenItOpens)
{
    // With a limit of 3 the block comes on the fourth failure in a row: one that starts the watch,
    // then three failed retries.
    Zendar_Port_Watch watch(3);
    EXPECT_EQ(watch.Port_Opened(), Event::None);
    EXPECT_EQ(watch.Port_Failed(), Event::None); // the failure starts the watch
    EXPECT_TRUE(watch.Watching());
    EXPECT_EQ(watch.Port_Failed(), Event::None);
    EXPECT_EQ(watch.Port_Failed(), Event::None);
    EXPECT_FALSE(watch.Blocked());
    EXPECT_EQ(watch.Port_Failed(), Event::Blocked); // the third failed retry
    EXPECT_TRUE(watch.Blocked());
    // Said once, however long it stays blocked.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(watch.Port_Failed(), Event::None);
    // Opening says Unblocked because the block had been reported. It ends the watch too, so the
    // next failure is a start again and not a retry.
    EXPECT_EQ(watch.Port_Opened(), Event::Unblocked);
    EXPECT_FALSE(watch.Blocked());
    EXPECT_FALSE(watch.Watching());
    // The next failure counts from the start again.
    EXPECT_EQ(watch.Port_Failed(), Event::None);
    EXPECT_EQ(watch.Port_Failed(), Event::None);
    EXPECT_EQ(watch.Port_Opened(), Event::None); // back before it counted as blocked: nothing to say
}

TEST(Zendar_Port_Supervision, APortThatNeverOpenedOrWasClosedOnPurposeIsNotReported)
{
    // A limit of 2 would block on the third failure once a port had opened. Six failures therefore
    // go well past it, and None throughout shows that nothing counts before a first opening.
    Zendar_Port_Watch never_open(2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(never_open.Port_Failed(), Event::None);
    EXPECT_FALSE(never_open.Blocked());

    Zendar_Port_Watch closed(2);
    closed.Port_Opened();
    // Takes the watch back to where failures do not count. After the opening alone, the third
    // failure in the loop would report Blocked.
    closed.Port_Closed_On_Purpose();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(closed.Port_Failed(), Event::None);
    EXPECT_EQ(Zendar_Port_Watch().Port_Opened(), Event::None);
}

TEST(Zendar_Port_Supervision, TenRetriesByDefault)
{
    Zendar_Port_Watch watch;
    watch.Port_Opened();
    // Starts the watch and is not one of the ten. The loop makes retries 1 to 9 and the call after
    // it the tenth, so the block comes on the eleventh failure.
    watch.Port_Failed();
    for (int i = 1; i < 10; ++i)
        ASSERT_EQ(watch.Port_Failed(), Event::None) << i;
    EXPECT_EQ(watch.Port_Failed(), Event::Blocked);
}

namespace
{
// Builds a set-up whose steps each switch one named control on or off. The steps keep the order of
// the list, which matters when two of them name the same control.
Capability_Set_Up Set_Up_With(const std::vector<std::pair<bool, QString>>& steps)
{
    Capability_Set_Up set_up;
    for (const auto& [on, control] : steps)
        set_up.Steps.push_back({ QStringLiteral("Step"), on, { control }, {}, {} });
    return set_up;
}
} // namespace

TEST(Zendar_Quick_Setup, CountRangeAndVirtualRPMFollowTheFirmwareAndTheCapabilityRules)
{
    // An empty set-up is not the same as a null one: it means connected with no rules, so the
    // version decides. At 448 the null pointer gives at most 6 cylinders, this one 8.
    const Capability_Set_Up none;
    const Capability_Set_Up virtual_off = Set_Up_With({ { false, "Label_CFG_RPM_Virtual" } });
    const Capability_Set_Up virtual_again
        = Set_Up_With({ { false, "Label_CFG_RPM_Virtual" }, { true, "Label_CFG_RPM_Virtual" } });
    struct Case {
        const Capability_Set_Up* Set_Up;
        int Version;
        bool Petrol_Pass;
        // In order: lowest count, highest count, step between counts, and whether virtual RPM is
        // offered.
        Quick_Setup_Query Expected;
    };
    // The highest count does not simply rise with the version: 448 gives 8, 550 gives 4, 650 gives
    // 6 and 850 gives 8. Petrol pass-through changes the step only when there is a set-up.
    const Case cases[] = {
        { nullptr, 0, false, { 4, 6, 1, true } }, // not connected
        { nullptr, 448, true, { 4, 6, 1, true } },
        { &none, 250, false, { 4, 4, 1, true } }, // four cylinders only below 4.00
        { &none, 448, false, { 4, 8, 1, true } }, { &none, 448, true, { 4, 8, 2, true } }, // petrol pass-through: pairs
        { &none, 550, false, { 4, 4, 1, true } }, { &none, 650, false, { 4, 6, 1, true } },
        { &none, 850, false, { 4, 8, 1, true } }, { &virtual_off, 448, false, { 4, 8, 1, false } },
        { &virtual_again, 448, false, { 4, 8, 1, true } }, // the last step wins
    };
    for (const Case& c : cases)
        EXPECT_EQ(Zendar_Quick_Setup_Query(c.Set_Up, c.Version, c.Petrol_Pass), c.Expected)
            << c.Version << " " << c.Petrol_Pass;
}

TEST(Zendar_Quick_Setup, GasTypeSetsItsInfluencesAndTheCheckPressureWindows)
{
    struct Case {
        bool LPG;
        int Collector; // x 0.01
        int Temperature_S;
        int Temperature_B;
    };
    for (const Case& c : { Case { false, 0, 20, 20 }, Case { true, 20, 10, 5 } }) {
        Configuration_Class cfg;
        // These three start at values that are neither 0 nor 20, so a field left untouched fails
        // for both gases.
        cfg.Inf_Coll_Press = 35;
        cfg.Infl_CollPress_S2 = -15;
        cfg.Infl_CollPress_B3 = 50;
        cfg.CNG_Variator = true;
        cfg.LPG_on = c.LPG;
        // Reads LPG_on, so the gas type has to be set before this call.
        CFG_Apply_Gas_Type(cfg);
        for (int value : { cfg.Inf_Coll_Press, cfg.Infl_CollPress_S0, cfg.Infl_CollPress_S1, cfg.Infl_CollPress_S2,
                 cfg.Infl_CollPress_S3, cfg.Infl_CollPress_B0, cfg.Infl_CollPress_B1, cfg.Infl_CollPress_B2,
                 cfg.Infl_CollPress_B3 })
            EXPECT_EQ(value, c.Collector) << c.LPG;
        EXPECT_EQ(cfg.Infl_TempGas_S, c.Temperature_S) << c.LPG;
        EXPECT_EQ(cfg.Infl_TempGas_B, c.Temperature_B) << c.LPG;
        EXPECT_FALSE(cfg.CNG_Variator) << c.LPG;
    }

    // Vaporizer and differential pressure windows in 1/100 bar: LPG 140 +- 20 and 100 +- 20, CNG 225 +- 35 and
    // 185 +- 35.
    EXPECT_EQ(Set_Check_Pressure_Windows(true), (Check_Pressure_Windows { 140, 20, 100, 20 }));
    EXPECT_EQ(Set_Check_Pressure_Windows(false), (Check_Pressure_Windows { 225, 35, 185, 35 }));
}

TEST(Zendar_Wait_Spinner, TwentyOneSpokesTurnClockwiseAndWrap)
{
    EXPECT_EQ(Next_Spinner_Step(-1), 0); // the script's reset shows spoke 0 first
    EXPECT_EQ(Next_Spinner_Step(0), 1);
    EXPECT_EQ(Next_Spinner_Step(19), 20);
    EXPECT_EQ(Next_Spinner_Step(20), 0);
    // 44 x 44: centre (22, 22), radius 22; spoke i at 360 - 18 i degrees from straight down.
    EXPECT_EQ(Spinner_Spoke_End(0, 44), QPoint(22, 44));
    // 21 steps share 20 directions: 360 - 18 x 20 is 0 degrees, which is straight down just like
    // the 360 of spoke 0.
    EXPECT_EQ(Spinner_Spoke_End(20, 44), Spinner_Spoke_End(0, 44)); // the same line
    EXPECT_EQ(Spinner_Spoke_End(5, 44), QPoint(0, 22)); // 270 degrees: left
    EXPECT_EQ(Spinner_Spoke_End(10, 44), QPoint(22, 0)); // 180 degrees: up
    EXPECT_EQ(Spinner_Spoke_End(15, 44), QPoint(44, 22)); // 90 degrees: right
}

// The check panel's spinner turns a spoke a frame and starts again at the first spoke when the check restarts it.
TEST(Zendar_Wait_Spinner, TheCheckPanelsSpinnerRestartsAtTheFirstSpoke)
{
    Zendar_Check_Panel panel;
    for (int frame = 1; frame <= 3; ++frame) {
        panel.Draw_Wait_Animation();
        EXPECT_EQ(panel.Image_Wait_Time->Step, frame);
    }
    // Goes back to 0, not to the -1 before the first spoke, so the next frame shows spoke 1.
    panel.Restart_Wait_Animation();
    EXPECT_EQ(panel.Image_Wait_Time->Step, 0);
    panel.Draw_Wait_Animation();
    EXPECT_EQ(panel.Image_Wait_Time->Step, 1);
}

namespace
{
// Returns a map of its own to each test, so the points one test moves cannot reach another.
Calibration_Map_Class Nine_Point_Map()
{
    Calibration_Map_Class map;
    map.CLB_Set_Point_Layout(true);
    map.CLB_Set_Default_Map({});
    return map;
}
// Reads a shown number back in the default locale, where the decimal sign may be a comma. Text
// that is no number comes back as 0.
double Number(const QString& text)
{
    return QLocale().toDouble(text);
}
} // namespace

TEST(Zendar_Map_Arrows, OffsetMovesPointZeroByFiftyMicrosecondsAndTheReleaseNamesItsCode)
{
    Calibration_Map_Class map = Nine_Point_Map();
    const auto petrol = map.CLB_Petrol_Points;
    const int gas_0 = map.CLB_Gas_Points[0];
    Zendar_Map_Arrows arrows(map);
    EXPECT_EQ(arrows.Release(), 0); // nothing held
    arrows.Step(Zendar_Map_Arrows::Arrow::Offset, true, 448);
    arrows.Step(Zendar_Map_Arrows::Arrow::Offset, true, 448);
    EXPECT_EQ(map.CLB_Gas_Points[0], gas_0 + 100);
    // The whole-number division by 10 cuts the microseconds instead of rounding them: 1239 becomes
    // 123 and shows as 1.23, not 1.24.
    EXPECT_EQ(Map_Offset_Text(map, QLocale::c()), QString::number((gas_0 + 100) / 10 / 100.0, 'f', 2));
    arrows.Step(Zendar_Map_Arrows::Arrow::Offset, false, 448);
    EXPECT_EQ(map.CLB_Gas_Points[0], gas_0 + 50);
    EXPECT_EQ(map.CLB_Petrol_Points, petrol); // only gas moves
    EXPECT_TRUE(arrows.Holding());
    // One code stands for the whole hold, however many steps it had. Releasing also clears the
    // selected point and the hold, so a second release gives 0.
    EXPECT_EQ(arrows.Release(), Zendar_Map_Arrows::Offset_Code);
    EXPECT_EQ(map.Selected_Point, -1);
    EXPECT_EQ(arrows.Release(), 0);
}

TEST(Zendar_Map_Arrows, AngleMovesTheLastPointUntilTheShownAngleChanges)
{
    Calibration_Map_Class map = Nine_Point_Map();
    Zendar_Map_Arrows arrows(map);
    const double before = Number(Map_Angle_Text(map));
    arrows.Step(Zendar_Map_Arrows::Arrow::Angle, true, 448);
    const double steeper = Number(Map_Angle_Text(map));
    EXPECT_GT(steeper, before);
    // The margin over 0.01 allows for the inexact difference of two decimals read back from text.
    EXPECT_LE(steeper - before, 0.011); // one step of the shown angle
    arrows.Step(Zendar_Map_Arrows::Arrow::Angle, false, 448);
    arrows.Step(Zendar_Map_Arrows::Arrow::Angle, false, 448);
    EXPECT_LT(Number(Map_Angle_Text(map)), steeper);
    EXPECT_EQ(arrows.Release(), Zendar_Map_Arrows::Angle_Code);
}

TEST(Zendar_Map_Arrows, AngleStopsAtItsLimits)
{
    // The last point at 10.05 ms petrol: no steeper.
    Calibration_Map_Class map = Nine_Point_Map();
    map.Last_Point_On_Border = false;
    const size_t last = size_t(map.CLB_Last_Point);
    map.CLB_Petrol_Points[last] = 10050;
    // Copied once the last point is at its limit, so a refused step has to leave both petrol and
    // gas exactly as they are here.
    const auto points = map.CLB_Petrol_Points;
    const auto gas = map.CLB_Gas_Points;
    Zendar_Map_Arrows arrows(map);
    arrows.Step(Zendar_Map_Arrows::Arrow::Angle, true, 448);
    EXPECT_EQ(map.CLB_Petrol_Points, points);
    EXPECT_EQ(map.CLB_Gas_Points, gas);
    arrows.Release();
    // The last gas time 5 ms above the offset: no flatter.
    map.CLB_Gas_Points[last] = map.CLB_Gas_Points[0] + 5000;
    // Taken after the last gas time is set, for the same reason; the arrows object goes on in use
    // after its release.
    const auto flat_gas = map.CLB_Gas_Points;
    arrows.Step(Zendar_Map_Arrows::Arrow::Angle, false, 448);
    EXPECT_EQ(map.CLB_Gas_Points, flat_gas);
}
