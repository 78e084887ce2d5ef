/*
 * Checks the calibration map on its own, without a window or a controller: how a firmware version
 * picks six or nine points, the default gas times, and the slopes and words made from them. It
 * then saves maps through a key file held in memory and loads them back, covering wrong point
 * counts and refused values. The last tests feed in map and MAP replies and change the number of
 * MAP bins. The layout has to be set before the default map is built, because changing the layout
 * leaves the old points in place.
 */
#include "calibration/calibration_map.h"

#include <gtest/gtest.h>

namespace
{

// Stands in for the lookup of key comments that CLB_Save_Map calls. Returning the key itself lets
// a test see in the saved text which comment was asked for.
QByteArray Comment(const QString& key)
{
    return key.toLatin1();
}

// Copies points 0 to CLB_Last_Point inclusive, hence the + 1. Comparing the result with a list
// therefore checks the number of points in use as well as their values.
std::vector<int> Gas_Points(const Calibration_Map_Class& map)
{
    return std::vector<int>(map.CLB_Gas_Points.begin(), map.CLB_Gas_Points.begin() + map.CLB_Last_Point + 1);
}

// Injector types by offset: 1 has 2.0, 10 has 1.5, 6 has 1.0.
constexpr int Offset_2_0 = 1;
constexpr int Offset_1_5 = 10;
constexpr int Offset_1_0 = 6;

} // namespace

TEST(Calibration_Map, LayoutByFirmware)
{
    struct Case {
        int Version;
        bool Nine;
    };
    // The layout is not a single threshold: it changes to nine at 155, back to six at 200 and to
    // nine again at 240, with further changes above 400. Most rows sit on either side of such a
    // change, so a plain "from version N on" test would fail.
    const Case cases[] = { { 0, false }, { 154, false }, { 155, true }, { 199, true }, { 200, false }, { 239, false },
        { 240, true }, { 399, true }, { 406, false }, { 407, true }, { 409, true }, { 410, false }, { 420, true },
        { 499, true }, { 507, true }, { 519, false }, { 520, true }, { 609, true }, { 619, false }, { 620, true },
        { 799, true }, { 819, false }, { 820, true }, { 899, true }, { 900, false } };
    for (const Case& c : cases)
        EXPECT_EQ(CLB_Nine_Point_Layout(c.Version), c.Nine) << c.Version;

    Calibration_Map_Class map;
    map.CLB_Gas_Points[3] = 4321;
    map.CLB_Set_Point_Layout(false);
    EXPECT_EQ(map.CLB_Last_Point, 5);
    EXPECT_EQ(map.CLB_Petrol_Range, 20000);
    // One trace entry covers 10 us of petrol time: 20000 / 10 = 2000 here, and 25000 / 10 = 2500
    // with nine points.
    EXPECT_EQ(map.CLB_Trace.size(), 2000u);
    EXPECT_EQ(map.CLB_Gas_Points[3], 4321); // the points stay
    // The factor view is on while the layout changes, and the gas range must still come out as
    // 25000.
    map.Set_Factor_View(true);
    map.CLB_Set_Point_Layout(true);
    EXPECT_EQ(map.CLB_Gas_Range, 25000);
    EXPECT_EQ(map.CLB_Trace.size(), 2500u);
}

TEST(Calibration_Map, DefaultMapInExactArithmetic)
{
    Calibration_Map_Class map;
    map.CLB_Set_Default_Map({ Offset_2_0, true, false });
    // Each gas time is the injector offset plus 0.92 of the petrol time. Point 4 lies at 9000 us
    // petrol: 2000 + 0.92 x 9000 = 10280.
    EXPECT_EQ(Gas_Points(map), (std::vector<int> { 2000, 3840, 5680, 7520, 10280, 13040, 16720, 20400, 25000 }));
    EXPECT_EQ(map.CLB_Petrol_Points[8], 25000);
    EXPECT_TRUE(map.Last_Point_On_Border);

    map.CLB_Set_Default_Map({ Offset_1_5, true, false });
    // A smaller offset shifts the line and keeps its slope: 1500 + 0.92 x 16000 = 16220.
    EXPECT_EQ(map.CLB_Gas_Points[6], 16220);

    // CNG: points 6..8 go on from point 5 (12040, whole 12 ms) with slope 9/25.
    map.CLB_Set_Default_Map({ Offset_1_0, false, false });
    EXPECT_EQ(map.CLB_Gas_Points[5], 12040);
    // The 40 us above the whole millisecond are dropped before the slope is applied: 12000 + 4000
    // x 9 / 25 = 13440.
    EXPECT_EQ(map.CLB_Gas_Points[6], 13440);
    EXPECT_EQ(map.CLB_Gas_Points[7], 14880);
    EXPECT_EQ(map.CLB_Gas_Points[8], 16680);

    // Six points over 20 ms; PMC takes 1000 us off every gas time.
    map.CLB_Set_Point_Layout(false);
    map.CLB_Set_Default_Map({ Offset_2_0, true, true });
    // With six points the slope is 1.15, so point 1 is 2000 + 1.15 x 2000 - 1000 = 3300.
    EXPECT_EQ(Gas_Points(map), (std::vector<int> { 1000, 3300, 6750, 12500, 18250, 24000 }));
    EXPECT_EQ(map.CLB_Petrol_Points[5], 20000);
    // Building the default map also empties the points beyond the layout; point 6 still held 13440
    // from the map before.
    EXPECT_EQ(map.CLB_Gas_Points[6], 0);
}

TEST(Calibration_Map, SlopesAndWordsSent)
{
    Calibration_Map_Class map;
    map.CLB_Set_Default_Map({ Offset_2_0, true, false });
    map.CLB_Gas_Points[2] = map.CLB_Gas_Points[1]; // flat segment
    // Slopes are stored apart from the points, so they must be calculated again after an edit and
    // before the words are read.
    map.Calc_CLB_Slopes();
    // Word n belongs to the segment that ends at point n. Point 0 has no such segment and gets
    // 128, a slope of 1.0. Fractions are cut off, not rounded.
    EXPECT_EQ(map.Slope_Word(0), 128);
    EXPECT_EQ(map.Slope_Word(1), 117); // 1840 / 2000 x 128 = 117.76
    EXPECT_EQ(map.Slope_Word(2), 0);
    EXPECT_EQ(map.Slope_Word(3), 235); // (7520 - 3840) / 2000 x 128 = 235.52
    EXPECT_EQ(map.Gas_Word(4), 10280);

    map.CLB_Idle_Point = 3;
    // The idle mark is the top bit of a 16-bit word. Petrol times end at 25000, below 0x8000
    // (32768), so time and mark never overlap. The mark needs both the flag and the idle point's
    // own index.
    EXPECT_EQ(map.Petrol_Word(3, true), 6000 | 0x8000);
    EXPECT_EQ(map.Petrol_Word(3, false), 6000);
    EXPECT_EQ(map.Petrol_Word(2, true), 4000);
    map.CLB_Idle_Point = 0;
    EXPECT_EQ(map.Petrol_Word(0, true), 0); // point 0 never carries the mark
    // Index 9 is one past the last point and gives 0.
    EXPECT_EQ(map.Petrol_Word(9, true), 0);
}

TEST(Calibration_Map, SixPointSaveDeletesTheKeysOfANinePointSave)
{
    Calibration_Map_Class map;
    map.CLB_Set_Default_Map({ Offset_2_0, true, false });
    Key_File file;
    file.Key_File_Parse("");
    map.CLB_Save_Map(file, Comment);
    EXPECT_TRUE(file.Key_File_Find("Petrol_Point_8"));

    map.CLB_Set_Point_Layout(false);
    map.CLB_Set_Default_Map({ Offset_2_0, true, false });
    // Arrays count from 0 and MAP keys from 1, so element 0 is saved as MAP_Gas_1 and element 31
    // as MAP_Petrol_32.
    map.CLB_MAP_Gas[0] = 120;
    map.CLB_MAP_Petrol[31] = 7;
    map.CLB_Save_Map(file, Comment);
    for (int n = 6; n <= 8; ++n) {
        EXPECT_FALSE(file.Key_File_Find("Gas_Point_" + QByteArray::number(n)));
        EXPECT_FALSE(file.Key_File_Find("Petrol_Point_" + QByteArray::number(n)));
    }
    const QByteArray text = file.Key_File_Text();
    EXPECT_TRUE(text.startsWith("Gas_Point_0                  2000 {0 Gas_Point_Rem}\r\n"
                                "Petrol_Point_0               0 {0 Petrol_Point_Rem}\r\n"
                                "Gas_Point_1                  4300 {1 Gas_Point_Rem}\r\n"));
    EXPECT_TRUE(text.contains("MAP_Gas_1                    120 {MAP_Gas_Rem}"));
    EXPECT_TRUE(text.contains("MAP_Petrol_32                7 {MAP_Petrol_Rem}"));
    // A bin holding 0 gets no key. The trailing space keeps the search from matching MAP_Gas_20
    // and the like.
    EXPECT_FALSE(text.contains("MAP_Gas_2 "));
}

TEST(Calibration_Map, LoadByPointCountAndLayout)
{
    // Builds the text of a saved map with the given number of points. The offset added to each gas
    // time makes a loaded map differ from any default map used here.
    auto file_with = [](int points, int gas_offset) {
        Calibration_Map_Class source;
        source.CLB_Set_Point_Layout(points == 9);
        source.CLB_Set_Default_Map({ Offset_2_0, true, false });
        for (int i = 0; i < points; ++i)
            source.CLB_Gas_Points[std::size_t(i)] += gas_offset;
        Key_File file;
        file.Key_File_Parse("");
        source.CLB_Save_Map(file, Comment);
        return file.Key_File_Text();
    };
    // The injector differs from the one in file_with, so point 0 tells the two apart: 1000 for
    // this default map, 2100 for the file's.
    const Default_Map_Conditions lpg { Offset_1_0, true, false };

    // Matching count: the file's map.
    Calibration_Map_Class nine;
    Key_File file;
    file.Key_File_Parse(file_with(9, 100));
    // The result is true when the file holds a map that could not be used, and false when its map
    // was loaded or it had none.
    EXPECT_FALSE(nine.CLB_Load_Map(file, false, lpg));
    EXPECT_EQ(nine.CLB_Gas_Points[8], 25000 + 100);
    EXPECT_FALSE(nine.Last_Point_On_Border == false);

    // A six-point file under nine points: layout stays, default map.
    file.Key_File_Parse(file_with(6, 100));
    EXPECT_TRUE(nine.CLB_Load_Map(file, false, lpg)) << "the fitter is told";
    EXPECT_EQ(nine.CLB_Last_Point, 8);
    EXPECT_EQ(nine.CLB_Gas_Points[0], 1000);

    // A nine-point file under six points: stays six, default map.
    Calibration_Map_Class six;
    six.CLB_Set_Point_Layout(false);
    file.Key_File_Parse(file_with(9, 100));
    six.CLB_Load_Map(file, false, lpg);
    EXPECT_EQ(six.CLB_Last_Point, 5);
    EXPECT_EQ(six.CLB_Gas_Points[0], 1000);

    // No map keys under six points: nine points with their default map.
    file.Key_File_Parse("PG_RPM 700\r\n");
    EXPECT_FALSE(six.CLB_Load_Map(file, false, lpg)) << "a file without a map is nothing to report";
    EXPECT_EQ(six.CLB_Last_Point, 8);
    // 1000 + 0.92 x 25000 = 24000, the nine-point default for this injector.
    EXPECT_EQ(six.CLB_Gas_Points[8], 24000);
}

TEST(Calibration_Map, OutOfRangeMapAndMAPValuesAreRefused)
{
    const Default_Map_Conditions lpg { Offset_2_0, true, false };
    struct Case {
        const char* Key;
        const char* Value;
    };
    // Petrol point 5 at 1000 lies below point 4 at 9000, so the petrol times no longer rise.
    const Case cases[] = { { "Gas_Point_4", "40000" }, { "Gas_Point_4", "-1" }, { "Petrol_Point_3", "2147483647" },
        { "Petrol_Point_5", "1000" } /* folds back */ };
    for (const Case& c : cases) {
        Calibration_Map_Class source;
        source.CLB_Set_Default_Map(lpg);
        // A valid value other than the default 10280. In the two petrol rows this gas key is good,
        // so finding 10280 after the load shows that one bad key refuses the whole map.
        source.CLB_Gas_Points[4] = 9999;
        Key_File file;
        file.Key_File_Parse("");
        source.CLB_Save_Map(file, Comment);
        file.Key_File_Write(c.Key, c.Value, "");
        Calibration_Map_Class map;
        EXPECT_TRUE(map.CLB_Load_Map(file, false, lpg));
        EXPECT_EQ(map.CLB_Gas_Points[4], 10280) << c.Key << " " << c.Value; // the default map
        EXPECT_TRUE(map.Map_Valid());
    }

    Key_File file;
    // 3264 is the highest MAP value accepted. Larger, negative or unreadable values load as 0, one
    // bin at a time, without affecting their neighbours.
    file.Key_File_Parse("MAP_Gas_1 3264\r\nMAP_Gas_2 3265\r\nMAP_Gas_3 -5\r\nMAP_Petrol_1 x\r\nMAP_Petrol_2 12\r\n");
    Calibration_Map_Class map;
    // An old value that the unreadable MAP_Petrol_1 must replace with 0, not leave standing.
    map.CLB_MAP_Petrol[0] = 55;
    map.CLB_Load_Map(file, false, lpg);
    EXPECT_EQ(map.CLB_MAP_Gas[0], 3264);
    EXPECT_EQ(map.CLB_MAP_Gas[1], 0);
    EXPECT_EQ(map.CLB_MAP_Gas[2], 0);
    EXPECT_EQ(map.CLB_MAP_Petrol[0], 0);
    EXPECT_EQ(map.CLB_MAP_Petrol[1], 12);

    // With a controller connected the MAP points are not read.
    Calibration_Map_Class connected;
    connected.CLB_MAP_Petrol[1] = 77;
    connected.CLB_Load_Map(file, true, lpg);
    EXPECT_EQ(connected.CLB_MAP_Petrol[1], 77);
}

TEST(Calibration_Map, MapAndMAPRepliesAreStored)
{
    Calibration_Map_Class map;
    CLB_Block_Values values;
    for (int i = 0; i < 9; ++i)
        values.Points[std::size_t(i)] = { true, 1.5, 1000 * i + 7, 3000 * i };
    // The loop gave point 8 a petrol time of 24000; 25000 puts it on the border of the range.
    values.Points[8].Petrol = 25000;
    values.Idle_Point = 2;
    map.Selected_Point = 4;
    map.Store_CLB_Reply(values);
    EXPECT_EQ(map.CLB_Gas_Points[3], 3007);
    EXPECT_EQ(map.CLB_Petrol_Points[3], 9000);
    // The slope is taken from the reply as it is; calculated from these points it would be about
    // 0.33.
    EXPECT_EQ(map.CLB_Slopes[3], 1.5);
    EXPECT_EQ(map.CLB_Idle_Point, 2);
    EXPECT_EQ(map.Selected_Point, -1);
    EXPECT_TRUE(map.Last_Point_On_Border);

    // A reply without an idle point (-1) is stored as 0. Point 8 is now absent and its petrol time
    // short of 25000, so the border flag must clear.
    values.Idle_Point = -1;
    values.Points[8] = { false, 1.0, 0, 0 };
    map.CLB_Petrol_Points[8] = 20000;
    map.Store_CLB_Reply(values);
    EXPECT_EQ(map.CLB_Idle_Point, 0);
    EXPECT_FALSE(map.Last_Point_On_Border);

    map.Set_MAP_Count(4);
    // Six values arrive for four bins; the last two are dropped.
    map.Store_MAP_Reply(true, { 10, 20, 30, 40, 50, 60 });
    EXPECT_EQ(map.CLB_MAP_Gas[3], 40);
    EXPECT_EQ(map.CLB_MAP_Gas[4], 0);
    map.Store_MAP_Reply(false, { 5 });
    EXPECT_EQ(map.CLB_MAP_Petrol[0], 5);
    // Bin 0 reads (0 + 1) x (4 / 2) = 2. A count of 500 is held at 32, so bin 31 reads 32 x 16 =
    // 512.
    EXPECT_EQ(map.MAP_Bin_Reading(0), 2);
    map.Set_MAP_Count(500);
    EXPECT_EQ(map.CLB_MAP_Count, 32);
    EXPECT_EQ(map.MAP_Bin_Reading(31), 512);
}

// A controller with fewer MAP bins: the bins beyond its count lose what an earlier controller or a file put there
// (not drawn, not counted, not saved, and no key of them left in the car file), and its bins lie at its own
// readings, (i + 1) x (n / 2); back at 32 the emptied bins stay empty.
TEST(Calibration_Map, ACountBelow32EmptiesTheBinsBeyondItAndTheirKeys)
{
    struct Case {
        int Count;
        int Reading_Of_First;
        int Reading_Of_Last;
    };
    for (const Case c : { Case { 16, 8, 128 }, Case { 24, 12, 288 }, Case { 32, 16, 512 } }) {
        SCOPED_TRACE(c.Count);
        Calibration_Map_Class map;
        Key_File file;
        file.Key_File_Parse("");
        // Gas and petrol start from different bases so that a mix-up shows. The Shown copies are
        // separate arrays and must be emptied too.
        for (int i = 0; i < 32; ++i) {
            map.CLB_MAP_Gas[std::size_t(i)] = 100 + i;
            map.CLB_MAP_Petrol[std::size_t(i)] = 200 + i;
            map.CLB_MAP_Gas_Shown[std::size_t(i)] = 100 + i;
            map.CLB_MAP_Petrol_Shown[std::size_t(i)] = 200 + i;
        }
        // The file of an earlier save with all 32 bins.
        map.CLB_Save_Map(file, Comment);
        // Without this key in the file, its absence after the second save would prove nothing.
        ASSERT_TRUE(file.Key_File_Find("MAP_Petrol_32"));

        map.Set_MAP_Count(c.Count);
        EXPECT_EQ(map.CLB_MAP_Count, c.Count);
        EXPECT_EQ(map.MAP_Bin_Reading(0), c.Reading_Of_First);
        EXPECT_EQ(map.MAP_Bin_Reading(c.Count - 1), c.Reading_Of_Last);
        for (int i = 0; i < 32; ++i) {
            const bool kept = i < c.Count;
            EXPECT_EQ(map.CLB_MAP_Gas[std::size_t(i)], kept ? 100 + i : 0) << i;
            EXPECT_EQ(map.CLB_MAP_Petrol[std::size_t(i)], kept ? 200 + i : 0) << i;
            EXPECT_EQ(map.CLB_MAP_Gas_Shown[std::size_t(i)], kept ? 100 + i : 0) << i;
            EXPECT_EQ(map.CLB_MAP_Petrol_Shown[std::size_t(i)], kept ? 200 + i : 0) << i;
        }
        map.CLB_Save_Map(file, Comment);
        for (int n = 1; n <= 32; ++n) {
            const bool kept = n <= c.Count;
            EXPECT_EQ(file.Key_File_Find("MAP_Gas_" + QByteArray::number(n)), kept) << n;
            EXPECT_EQ(file.Key_File_Find("MAP_Petrol_" + QByteArray::number(n)), kept) << n;
        }
        // A MAP reply longer than the count fills no bin beyond it.
        map.Store_MAP_Reply(true, std::vector<int>(32, 55));
        EXPECT_EQ(map.CLB_MAP_Gas[std::size_t(c.Count - 1)], 55);
        // With 32 bins, index c.Count would lie past the end of the array.
        if (c.Count < 32) {
            EXPECT_EQ(map.CLB_MAP_Gas[std::size_t(c.Count)], 0);
        }

        map.Set_MAP_Count(32);
        EXPECT_EQ(map.MAP_Bin_Reading(0), 16);
        EXPECT_EQ(map.CLB_MAP_Petrol[31], c.Count == 32 ? 231 : 0);
    }
}
