/*
 * Checks the numbers behind the injector rows by calling the layout, bar, text and button
 * functions directly with plain values; no window is built. Row geometry is worked out first, and
 * the big button is then placed from its result. For the time axis, live readings become pulses,
 * pulses and a width in pixels become an axis, and pulses, axis and cylinder index together give
 * one bar. Times are whole microseconds throughout. Expected figures are worked out by hand, so a
 * changed margin, gap or scale in the layout has to be changed here too.
 */
#include "ui3d/injector_rows_3d.h"
#include <gtest/gtest.h>

TEST(Injector_Rows_3D, RowGeometryFollowsTheHeaderShareAndTheGaps)
{
    // Header is 15 percent of Height. In the Row_Height sums, 6 is the margin of 3 above the first
    // row plus 3 below the last, and the final number is 3 for each gap between rows: 9 for four
    // rows, 15 for six, 21 for eight.
    struct Case {
        double Height;
        int Cylinders;
        int Rows;
        double Header, Row_Height, First_Top;
    };
    // Four cylinders in 130: header 19.5, rows (130 - 19.5 - 6 - 9) / 4 = 23.875, first row at 19.5 + 3.
    const Case cases[] = {
        { 130, 4, 4, 19.5, 23.875, 22.5 },
        { 130, 8, 8, 19.5, (130 - 19.5 - 6 - 21) / 8.0, 22.5 },
        { 130, 1, 1, 19.5, 130 - 19.5 - 6, 22.5 },
        { 200, 6, 6, 30, (200 - 30 - 6 - 15) / 6.0, 33 },
        // Never more than eight rows.
        { 130, 12, 8, 19.5, (130 - 19.5 - 6 - 21) / 8.0, 22.5 },
    };
    for (const Case& c : cases) {
        const Inject_3D_Rows rows = Inject_3D_Row_Geometry(c.Height, c.Cylinders);
        SCOPED_TRACE(c.Cylinders);
        EXPECT_EQ(rows.Count, c.Rows);
        EXPECT_DOUBLE_EQ(rows.Header, c.Header);
        EXPECT_DOUBLE_EQ(rows.Row_Height, c.Row_Height);
        EXPECT_DOUBLE_EQ(rows.Top_Margin, 3);
        EXPECT_DOUBLE_EQ(rows.Row_Top[0], c.First_Top);
        // A row is drawn for a height of 15 and scaled to fit: 23.875 / 15 is about 1.59.
        EXPECT_DOUBLE_EQ(rows.Row_Scale, c.Row_Height / 15);
        // Each row starts a gap below the end of the one before; the last ends 3 above the panel's bottom.
        for (int i = 1; i < rows.Count; ++i)
            EXPECT_DOUBLE_EQ(rows.Row_Top[size_t(i)], rows.Row_Top[size_t(i - 1)] + c.Row_Height + 3);
        // For four rows in 130 the tops are 22.5, 49.375, 76.25 and 103.125, and 103.125 + 23.875
        // = 127 = 130 - 3.
        EXPECT_DOUBLE_EQ(rows.Row_Top[size_t(rows.Count - 1)] + c.Row_Height, c.Height - 3);
    }
    EXPECT_DOUBLE_EQ(Inject_3D_Row_Geometry(130, 4).Header_Scale, (19.5 - 4) / 22);
}

TEST(Injector_Rows_3D, NoCylindersGiveNoRows)
{
    // Zero would otherwise be a divisor in the row height, and a negative count must end the same
    // way. The big button gets width 0 from such rows, so it can be placed without testing the
    // count first.
    for (int n : { 0, -3 }) {
        const Inject_3D_Rows rows = Inject_3D_Row_Geometry(130, n);
        EXPECT_EQ(rows.Count, 0);
        EXPECT_EQ(rows.Row_Height, 0);
        EXPECT_EQ(Inject_3D_Big_Button_Place(rows, 172).Width, 0);
    }
}

TEST(Injector_Rows_3D, ValueBarsStopAtTheFullScale)
{
    // The Control window's panels are 172 wide: 172 - 70 - 12 = 90 for the bars.
    const double area = Inject_3D_Bar_Area(172);
    EXPECT_DOUBLE_EQ(area, 90);
    struct Case {
        int Time;
        double Width;
    };
    // Width is Time / 25000 of the area, held between 0 and the area: 12500 gives 45, one
    // microsecond past full scale still gives 90, and a negative time gives 0 rather than a bar
    // running left.
    const Case cases[] = { { 0, 0 }, { 12500, 45 }, { 25000, 90 }, { 25001, 90 }, { 60000, 90 }, { -40, 0 } };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Inject_3D_Value_Bar_Width(c.Time, area), c.Width) << c.Time;
    // A full scale of 0 gives an empty bar instead of a division by zero.
    EXPECT_EQ(Inject_3D_Value_Bar_Width(100, area, 0), 0);
}

TEST(Injector_Rows_3D, TimeAxisPlacesThePulsesAfterCylinderOne)
{
    Inject_3D_Pulses p;
    p.Cylinders = 4;
    p.Petrol_Length = { 3000, 3000, 3000, 3000 };
    // Entry 0 is the minimum axis length; the others start after cylinder 1's pulse.
    p.Offset = { 10000, 5000, 10000, 15000 };
    const Inject_3D_Time_Axis axis = Inject_3D_Make_Time_Axis(p, 90);
    ASSERT_TRUE(axis.Valid);
    EXPECT_EQ(axis.Shift, 0);
    // Cylinder 4 ends last, at 15000 + 3000 = 18000, which is beyond the minimum of 10000. That
    // makes 0.005 pixels per microsecond, so an offset of 5000 lands at 25 and a pulse of 3000 is
    // 15 wide.
    EXPECT_EQ(axis.Length, 18000);
    EXPECT_DOUBLE_EQ(axis.Scale, 90.0 / 18000);
    const double expected_left[] = { 0, 25, 50, 75 };
    for (int i = 0; i < 4; ++i) {
        const Inject_3D_Bar bar = Inject_3D_Axis_Bar(p, axis, i);
        EXPECT_DOUBLE_EQ(bar.Left, expected_left[i]) << i;
        EXPECT_DOUBLE_EQ(bar.Width, 15) << i;
    }
    // The minimum length holds a short axis open.
    p.Offset[0] = 36000;
    EXPECT_EQ(Inject_3D_Make_Time_Axis(p, 90).Length, 36000);
}

TEST(Injector_Rows_3D, GasModeShiftsByAShortGasPulse)
{
    Inject_3D_Pulses p;
    p.Cylinders = 2;
    p.Petrol_Length = { 4000, 4000 };
    p.Offset = { 0, 9000 };
    p.Gas_Mode = true;
    struct Case {
        int Gas_1;
        bool Gas_Mode;
        int64_t Shift;
    };
    // s = p1 + 300 - g1 while 0 < g1 < p1 + 300, and only in gas mode.
    const Case cases[]
        = { { 3000, true, 1300 }, { 4299, true, 1 }, { 4300, true, 0 }, { 0, true, 0 }, { 3000, false, 0 } };
    for (const Case& c : cases) {
        p.Gas_Length_1 = c.Gas_1;
        p.Gas_Mode = c.Gas_Mode;
        const Inject_3D_Time_Axis axis = Inject_3D_Make_Time_Axis(p, 90);
        EXPECT_EQ(axis.Shift, c.Shift) << c.Gas_1;
        // Cylinder 2 ends the axis, and the shift moves that end too: 9000 + 1300 + 4000 = 14300
        // for a gas pulse of 3000. The scale shrinks with it, so shifted bars still fit in the 90.
        EXPECT_EQ(axis.Length, 9000 + c.Shift + 4000) << c.Gas_1;
        // Cylinder 1 starts at the shift, cylinder 2 at its offset + the shift.
        EXPECT_DOUBLE_EQ(Inject_3D_Axis_Bar(p, axis, 0).Left, double(c.Shift) * axis.Scale);
        EXPECT_DOUBLE_EQ(Inject_3D_Axis_Bar(p, axis, 1).Left, double(9000 + c.Shift) * axis.Scale);
    }
}

TEST(Injector_Rows_3D, TimeAxisBarsAreAtLeastFiveWideAndNoneWithoutAnAxis)
{
    Inject_3D_Pulses p;
    p.Cylinders = 3;
    p.Petrol_Length = { 2000, 0, 2000 };
    p.Offset = { 0, 6000, 12000 };
    const Inject_3D_Time_Axis axis = Inject_3D_Make_Time_Axis(p, 90);
    // Cylinder 2 has a pulse of 0 and still gets the minimum width. Cylinder 1 is above it, at
    // 2000 x 90 / 14000, about 12.9, and keeps its true width.
    EXPECT_DOUBLE_EQ(Inject_3D_Axis_Bar(p, axis, 1).Width, 5);
    EXPECT_DOUBLE_EQ(Inject_3D_Axis_Bar(p, axis, 0).Width, 2000 * 90.0 / 14000);

    // Nothing measured: an axis of length 0 places no bar (and divides by nothing).
    Inject_3D_Pulses none;
    none.Cylinders = 4;
    const Inject_3D_Time_Axis empty = Inject_3D_Make_Time_Axis(none, 90);
    EXPECT_FALSE(empty.Valid);
    EXPECT_EQ(Inject_3D_Axis_Bar(none, empty, 0).Width, 0);
    EXPECT_FALSE(Inject_3D_Make_Time_Axis(Inject_3D_Pulses {}, 90).Valid);
}

TEST(Injector_Rows_3D, PulsesComeFromTheRawTimesAndTheInjectionStarts)
{
    Live_State live;
    live.Petrol_Time = { 3100, 3200, 3300, 3400, 3500 };
    // Values unlike the raw times, so that taking the lengths from the shown times would fail the
    // checks below.
    live.Shown_Petrol_Time = { 1, 1, 1, 1, 1 };
    live.Gas_Time = { 2900 };
    // The fifth entry, like the fifth petrol time, lies past the four cylinders asked for and must
    // come out as 0.
    live.Injection_Start = { 20000, 5000, 10000, 15000, 99999 };
    live.Work_State = Work_State_Gas;
    const Inject_3D_Pulses p = Inject_3D_Pulses_From(live, 4);
    EXPECT_EQ(p.Cylinders, 4);
    EXPECT_EQ(p.Petrol_Length[3], 3400);
    EXPECT_EQ(p.Petrol_Length[4], 0);
    EXPECT_EQ(p.Offset[0], 20000);
    EXPECT_EQ(p.Offset[3], 15000);
    EXPECT_EQ(p.Offset[4], 0);
    EXPECT_EQ(p.Gas_Length_1, 2900);
    EXPECT_TRUE(p.Gas_Mode);
}

TEST(Injector_Rows_3D, TimesAreCutToTenMicroseconds)
{
    // The last digit is dropped, not rounded: 4569 stays at 4.56 where rounding would give 4.57.
    const std::pair<int, const char*> cases[]
        = { { 0, "0.00" }, { 4567, "4.56" }, { 4569, "4.56" }, { 4570, "4.57" }, { 9, "0.00" }, { 25000, "25.00" } };
    for (const auto& [us, text] : cases)
        EXPECT_EQ(Inject_3D_Time_Text(us), QString::fromLatin1(text)) << us;
}

TEST(Injector_Rows_3D, ButtonsDecideTheForceRequest)
{
    // Down, All and Single go in as the button state; the last four fields are what must come out.
    // With Single set, Down is kept and All follows from whether anything is down; without it, All
    // is copied to the cylinders.
    struct Case {
        const char* What;
        std::array<bool, 8> Down;
        bool All;
        bool Single;
        bool Connected;
        bool Gas_Axis;
        std::array<bool, 8> Down_After;
        bool All_After;
        int Pending;
        bool Back;
    };
    const std::array<bool, 8> none {};
    const std::array<bool, 8> third { false, false, true };
    // Entries five to eight stay false even when "*" turns everything on, because the buttons are
    // set up for four cylinders.
    const std::array<bool, 8> four { true, true, true, true };
    const Case cases[] = {
        // Cylinder 3 alone: force request, and "*" shows that something is forced.
        { "three alone", third, false, true, true, false, third, true, 6, false },
        // Released again with nothing else down: petrol.
        { "released", none, true, true, true, false, none, false, 7, false },
        { "released in V", none, true, true, true, true, none, false, 7, true },
        // "*" without a single selection takes every cylinder with it (only the configured four).
        { "all on", none, true, false, true, false, four, true, 6, false },
        { "all off", four, false, false, true, true, none, false, 7, true },
        // Offline nothing is asked of the controller.
        { "offline", third, false, true, false, false, third, true, 0, false },
        { "offline off", none, false, true, false, true, none, false, 0, true },
    };
    for (const Case& c : cases) {
        // Built anew for each case, since applying the buttons rewrites Down and All in place.
        Inject_3D_Buttons b;
        b.Cylinders = 4;
        b.Down = c.Down;
        b.All = c.All;
        b.Single_Selected = c.Single;
        const Inject_3D_Apply_Result r = Inject_3D_Apply_Buttons(b, c.Connected, c.Gas_Axis);
        SCOPED_TRACE(c.What);
        EXPECT_EQ(b.Down, c.Down_After);
        EXPECT_EQ(b.All, c.All_After);
        // 6 goes out while something is down and 7 when nothing is; offline it stays 0, although
        // the buttons and the return to the value bars are still worked out.
        EXPECT_EQ(int(r.Pending), c.Pending);
        EXPECT_EQ(r.Back_To_Value_Bars, c.Back);
    }
}

TEST(Injector_Rows_3D, BigButtonCoversTheBarsOfEveryRow)
{
    const Inject_3D_Rows rows = Inject_3D_Row_Geometry(130, 4);
    const Inject_3D_Rect r = Inject_3D_Big_Button_Place(rows, 172);
    EXPECT_DOUBLE_EQ(r.X, 79);
    // This comes to 90, the same as the bar area of a 172 wide panel, so the button ends 3 short
    // of the right edge.
    EXPECT_DOUBLE_EQ(r.Width, 172 - 79 - 3);
    EXPECT_DOUBLE_EQ(r.Y, 22.5);
    // n x 15 x row scale + (n - 1) x 3: exactly from the first row's top to the last row's bottom.
    EXPECT_DOUBLE_EQ(r.Height, 4 * 23.875 + 9);
    EXPECT_DOUBLE_EQ(r.Y + r.Height, rows.Row_Top[3] + rows.Row_Height);
}

TEST(Injector_Rows_3D, CylinderNoteNamesBothCountsOnlyWhenTheyDiffer)
{
    // The connection is looked at first: offline the note is empty even with 4 against 8. An empty
    // Controller count has two meanings, told apart by Read_By_Link: still to be read, which gives
    // no note, or not readable over this link, which does.
    struct Case {
        const char* What;
        bool Connected;
        bool Read_By_Link;
        std::optional<int> Controller;
        int Rows;
        const char* Note;
    };
    const Case cases[] = {
        { "offline", false, true, 4, 8, "" },
        { "offline, class 0x35", false, false, std::nullopt, 6, "" },
        { "same count", true, true, 4, 4, "" },
        { "not read yet", true, true, std::nullopt, 6, "" },
        { "file of 8 on 4", true, true, 4, 8, "file: 8 cylinders, controller: 4" },
        { "file of 4 on 6", true, true, 6, 4, "file: 4 cylinders, controller: 6" },
        { "class 0x35", true, false, std::nullopt, 6, "cylinder count not read from this controller" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(
            Inject_3D_Cylinder_Note(c.Connected, c.Read_By_Link, c.Controller, c.Rows), QString::fromLatin1(c.Note));
    }
}
