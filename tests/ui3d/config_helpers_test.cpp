/*
 * Checks the helpers behind the configuration window without opening one: PWM units, influence
 * limits, sensor choices, the gas level, car file names, comment text and the yellow wire list.
 * Most tests hand in plain values and compare the result, often for one firmware version below 400
 * and one above, because scales and byte order change there. The influence limit and level type
 * tests reuse one object over several calls, so the order of their steps matters. The gas level
 * tests take a longer path: a byte layout becomes a reply frame, the decoder turns it into live
 * data, and the level is read from that.
 */
#include "codec_fixture.h"
#include "config/configuration.h"
#include "config/option_lists.h"
#include "link/current_data.h"
#include "link/firmware_version.h"
#include "link/wire_conversions.h"
#include "ui3d/config_window/config_helpers.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

// Below version 400 the duty counts quarter steps of the period, so 280 out of 4 x 140 = 560 is 50
// percent. From 400 it counts in the period's own units, and 560 out of 1120 is 50 percent too.
TEST(Config_PWM_Units, DutyAndPeriodInBothFirmwareRanges)
{
    EXPECT_EQ(Duty_To_Percent(280, 140, 350), 50);
    EXPECT_EQ(Duty_To_Percent(560, 1120, 450), 50);
    EXPECT_EQ(Duty_To_Percent(283, 140, 350), 50); // quarter steps below 400
    // A period of 0 leaves nothing to divide by, so the percent must be 0 however large the duty
    // is.
    EXPECT_EQ(Duty_To_Percent(999, 0, 350), 0);
    EXPECT_EQ(Duty_To_Percent(999, 0, 450), 0);
    // The base is 2000 below version 400 and 16000 from there on: 2000 / 140 and 16000 / 1120 are
    // both 14.28, cut to 14.
    EXPECT_EQ(Period_To_Frequency(140, 350), 14);
    EXPECT_EQ(Period_To_Frequency(1120, 450), 14);
    EXPECT_EQ(Period_To_Frequency(0, 450), 0);
    EXPECT_EQ(Percent_To_Duty(50, 1120, 450), 560);
    EXPECT_EQ(Percent_To_Duty(50, 140, 350), 280);
    EXPECT_EQ(Percent_To_Duty(0, 140, 350), 0);
    // 2000 / 14 = 142.86 is cut to 142, not the 140 used above. 2000 / 142 = 14.08 still shows 14,
    // so the frequency survives the round trip even where the raw period does not.
    EXPECT_EQ(Frequency_To_Period(14, 350), 142);
    EXPECT_EQ(Period_To_Frequency(142, 350), 14);
    EXPECT_EQ(Frequency_To_Period(0, 350), 0);
}

// The conversions round, so a full round trip cannot be asked of every number. The test first
// finds by brute force which values can be shown at all, then demands an exact round trip for
// those and only a sane result for the rest.
TEST(Config_PWM_Units, InversesEndForEveryInputAndHitEveryReachableValue)
{
    for (int version : { 350, 450 }) {
        for (int period : { 0, 1, 3, 7, 20, 140, 1120 }) {
            // Which percents some raw duty shows.
            std::vector<bool> reachable(101, false);
            // Four times the period is full duty in quarter steps. For the newer range this runs
            // far past full duty, which is why percents above 100 are filtered out before they
            // index the vector.
            for (int duty = 0; duty <= 4 * period + 4; ++duty) {
                const int percent = Duty_To_Percent(duty, period, version);
                if (percent >= 0 && percent <= 100)
                    reachable[static_cast<size_t>(percent)] = true;
            }
            // Percents outside 0 to 100 are fed in too; for them, and for a period of 0, the only
            // demand is a duty that is not negative.
            for (int percent = -5; percent <= 105; ++percent) {
                const int duty = Percent_To_Duty(percent, period, version);
                EXPECT_GE(duty, 0) << version << " " << period << " " << percent;
                // With a period of 1 at version 450 the duties 0 and 1 show 0 and 100 percent, so
                // 50 cannot be reached and is not checked.
                if (percent >= 0 && percent <= 100 && reachable[static_cast<size_t>(percent)]) {
                    EXPECT_EQ(Duty_To_Percent(duty, period, version), percent)
                        << version << " " << period << " " << percent;
                }
            }
        }
        const int base = version >= 400 ? 16000 : 2000;
        // The range runs past the base on purpose: there base / frequency is 0 in whole numbers.
        for (int frequency = -3; frequency <= base + 10; ++frequency) {
            const int period = Frequency_To_Period(frequency, version);
            if (frequency <= 0) {
                EXPECT_EQ(period, 0);
                continue;
            }
            // A positive frequency must never give period 0, because 0 stands for no frequency at
            // all.
            ASSERT_GE(period, 1) << version << " " << frequency;
            // Some period shows the frequency exactly when base / frequency does, or its neighbour.
            bool exact = false;
            // The lower bound of 1 keeps period 0 out of the search. For 1500 at version 350 the
            // periods 1, 2 and 3 show 2000, 1000 and 666, so no exact period exists and the round
            // trip is not demanded.
            for (int p = std::max(1, base / frequency - 2); p <= base / frequency + 2; ++p)
                exact = exact || Period_To_Frequency(p, version) == frequency;
            if (exact) {
                EXPECT_EQ(Period_To_Frequency(period, version), frequency) << version << " " << frequency;
            }
        }
    }
}

TEST(Config_Influence_Limits, SupportsNarrowTheLimitsAndPullValuesTowardZero)
{
    Configuration_Class cfg;
    // Each Limit call also rewrites the Min and Max of its own quantity in this object, so the
    // limits checked below are those left by the latest call.
    Influence_Limits_3D limits;
    EXPECT_EQ(limits.TempGas_Min, -95);
    EXPECT_EQ(limits.Lambda_Max, 95);
    // 40 x 25500 / 4096 = 249: capped to 95.
    cfg.Supp_TempGas = 40;
    // 90 x 4096 / (40 x 100) = 92.2 is within 255, so the value passes unchanged.
    EXPECT_EQ(limits.Limit_TempGas_Influence(cfg, 90, 450), 90);
    EXPECT_EQ(limits.TempGas_Max, 95);
    EXPECT_EQ(limits.TempGas_Min, -95);
    // 4 x 25500 / 4096 = 24; 60 x 4096 / 400 = 614.4 > 255, 25 still gives 256, 20 gives 204.8.
    cfg.Supp_TempGas = 4;
    EXPECT_EQ(limits.Limit_TempGas_Influence(cfg, 60, 450), 20);
    EXPECT_EQ(limits.Limit_TempGas_Influence(cfg, -60, 450), -20);
    EXPECT_EQ(limits.TempGas_Max, 24);
    EXPECT_EQ(limits.TempGas_Min, -24);
    // No support: limits 0 and the value as it was.
    cfg.Supp_TempGas = 0;
    EXPECT_EQ(limits.Limit_TempGas_Influence(cfg, 77, 450), 77);
    EXPECT_EQ(limits.TempGas_Max, 0);
    EXPECT_EQ(limits.TempGas_Min, 0);
    // A support code of 1 (lambda support / 2) holds nothing above 0: 3 would step to -2 and back to 3 for ever.
    cfg.Supp_Lambda = 2;
    // The limit is 1 x 25500 / 32768, which is 0 in whole numbers, so 0 is the only value left
    // from either side.
    EXPECT_EQ(limits.Limit_Lambda_Influence(cfg, 3, 450), 0);
    EXPECT_EQ(limits.Limit_Lambda_Influence(cfg, -3, 450), 0);
    EXPECT_EQ(limits.Lambda_Max, 0);
    cfg.Supp_Lambda = 1400;
    EXPECT_EQ(limits.Limit_Lambda_Influence(cfg, 50, 450), 50);
    EXPECT_EQ(limits.Lambda_Max, 95); // 700 x 25500 / 32768 = 544
    // The differential pressure's raw support is its pressure code at divisor 1.
    cfg.Pressure_1_Bar = 1315;
    cfg.Supp_DiffPress = 10;
    const int raw = Pack_Pressure(1, 10, 1315, Pressure_Scale(450));
    ASSERT_GT(raw, 0);
    // The same bound as for the other quantities, worked out from the packed support code so that
    // the test does not depend on what the packing yields.
    const int upper = std::min(95, raw * 25500 / 32768);
    const int value = limits.Limit_DiffPress_Influence(cfg, 95, 450);
    EXPECT_EQ(limits.DiffPress_Max, upper);
    EXPECT_EQ(limits.DiffPress_Min, -upper);
    // These two checks belong together: the value found fits into 255, and one step of 5 further
    // from zero would not. So the helper must stop at the first value that fits, not go on to a
    // smaller one.
    EXPECT_LE(std::abs(value) * 32768.0 / (raw * 100.0), 255.0);
    EXPECT_GT((std::abs(value) + 5) * 32768.0 / (raw * 100.0), 255.0);
}

// The match is a window of 30 either side of 1315 with both ends included: 1285 and 1345 still
// match, 1284 and 1346 do not.
TEST(Config_Sensor_Types, MapTypeFollowsTheOneBarValue)
{
    for (const auto& [value, name] :
        std::vector<std::pair<int, const char*>> { { 1315, "MAP 4 Bar" }, { 1345, "MAP 4 Bar" }, { 1285, "MAP 4 Bar" },
            { 1346, "ANOTHER" }, { 1284, "ANOTHER" }, { 1735, "ANOTHER" } })
        EXPECT_EQ(Match_3D_MAP_Sensor_Type(value).toStdString(), name) << value;
    EXPECT_EQ(Get_MAP_Sensor_1_Bar(QStringLiteral("MAP 4 Bar")), 1315);
    EXPECT_EQ(Get_MAP_Sensor_1_Bar(QStringLiteral("ANOTHER")), 2000);
    // Names are compared with their case, and an unknown name gives 0 instead of some default
    // sensor.
    EXPECT_EQ(Get_MAP_Sensor_1_Bar(QStringLiteral("map 4 bar")), 0);
    EXPECT_EQ(MAP_Sensor_Choices(), QStringList({ QStringLiteral("MAP 4 Bar"), QStringLiteral("ANOTHER") }));
}

TEST(Config_Sensor_Types, ChoosingTheSoftwareSensorStartsItEmptyAndWaiting)
{
    Configuration_Class cfg;
    cfg.Level_Reference = 1288;
    cfg.Level_Sensitiv = 10;
    // The mode is passed by reference and changed along with the configuration. It starts at 8 so
    // that a reset to 1, the waiting mode, can be told from a mode left alone.
    int mode = 8;
    ASSERT_TRUE(Apply_3D_Level_Type(cfg, QStringLiteral("SOFTWARE"), mode));
    EXPECT_EQ(cfg.Level_Type, QStringLiteral("SOFTWARE"));
    EXPECT_EQ(cfg.Level_Reference, 0);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(cfg.Level_Sensitiv, 64);
    EXPECT_TRUE(cfg.Level_Invert);
    EXPECT_EQ(cfg.Level1, 850);
    EXPECT_EQ(cfg.Level5, 170);

    // The software type has just cleared both values, so they are set again; otherwise it would
    // not show that a hardware sensor keeps the reference and the mode.
    cfg.Level_Reference = 500;
    mode = 8;
    ASSERT_TRUE(Apply_3D_Level_Type(cfg, QStringLiteral("HANA"), mode));
    EXPECT_EQ(cfg.Level_Reference, 500);
    EXPECT_EQ(mode, 8);
    EXPECT_TRUE(cfg.Level_90);
    EXPECT_EQ(cfg.Level1, 295);
    // An unknown name, here only in the wrong case, is refused and the type chosen before stays.
    EXPECT_FALSE(Apply_3D_Level_Type(cfg, QStringLiteral("hana"), mode));
    EXPECT_EQ(cfg.Level_Type, QStringLiteral("HANA"));
}

namespace
{

// A current-data reply as it goes on the wire: data bytes from offset 2 (layout as decoded, words high byte
// first); from firmware 400 each pair goes low byte first.
std::vector<uint8_t> Current_Reply(int version, int data_length, const std::map<int, int>& layout)
{
    std::vector<uint8_t> data(static_cast<size_t>(data_length), 0);
    // Offsets past the end are dropped, so one layout can serve both a full reply and a shortened
    // one.
    for (const auto& [offset, value] : layout)
        if (offset - 2 < data_length)
            data[static_cast<size_t>(offset - 2)] = static_cast<uint8_t>(value);
    // The layout is written high byte first, so each pair is swapped to give the newer wire order.
    // An odd last byte has no partner and stays in place.
    if (version >= 400)
        for (size_t i = 0; i + 1 < data.size(); i += 2)
            std::swap(data[i], data[i + 1]);
    return Reply_Frame(0x17, 0x23, data);
}

Gas_Level_3D Decoded_Level(int version, int data_length, const std::map<int, int>& layout, bool software)
{
    Codec_Fixture f(version);
    f.Link.Current_Data_Length = data_length;
    const std::vector<uint8_t> reply = Current_Reply(version, data_length, layout);
    f.Set_Reply(reply);
    Decode_Current_Data(f.Codec);
    // The level is judged by the size of the whole reply frame, not of the data alone, since that
    // size decides which fields have arrived.
    return Get_Gas_Level(f.Live, static_cast<int>(reply.size()), version, software);
}

} // namespace

TEST(Config_Gas_Level, FromTheRepliesOfBothFirmwareRanges)
{
    // 2^21 x 100 counts = 100 units of the full-cylinder value.
    const std::map<int, int> narrow { { 8, 0x02 }, { 9, 0x10 }, { 40, 0x0C }, { 41, 0x80 }, { 42, 0x00 },
        { 43, 0x00 } };
    // The counter at offsets 40 to 43 is 0x0C800000 = 209715200, which is 100 x 2^21. The sensor
    // word at offsets 8 and 9 is 0x0210, and the last argument picks between the two.
    Gas_Level_3D level = Decoded_Level(350, 54, narrow, true);
    EXPECT_TRUE(level.Known);
    EXPECT_EQ(level.Count, 100LL << 21);
    EXPECT_EQ(level.Level, 100);
    level = Decoded_Level(350, 54, narrow, false);
    EXPECT_TRUE(level.Known);
    EXPECT_EQ(level.Level, 0x210);

    const std::map<int, int> wide { { 8, 0x03 }, { 9, 0xFF }, { 46, 0xFF }, { 47, 0xE0 }, { 48, 0x00 }, { 49, 0x00 } };
    level = Decoded_Level(450, 92, wide, true);
    EXPECT_TRUE(level.Known);
    EXPECT_EQ(level.Count, -(1LL << 21)); // signed
    EXPECT_EQ(level.Level, -1);
    EXPECT_EQ(Decoded_Level(450, 92, wide, false).Level, 1023);
    // 2^21 + 1 counts below zero are still -1 whole units: the fraction goes toward zero.
    const std::map<int, int> small { { 46, 0xFF }, { 47, 0xDF }, { 48, 0xFF }, { 49, 0xFF } };
    // The counter 0xFFDFFFFF is -2097153. Shifting it right by 21 would round down and give -2, so
    // the helper has to divide.
    EXPECT_EQ(Decoded_Level(450, 92, small, true).Level, -1);

    // A reply that ends before the counter leaves the software level unknown, one without byte 9 both.
    EXPECT_FALSE(Decoded_Level(350, 40, narrow, true).Known);
    EXPECT_TRUE(Decoded_Level(350, 40, narrow, false).Known);
    // 46 data bytes cover the offsets 2 to 47, which cuts the counter at 46 to 49 in half; half a
    // counter must not be taken for a level.
    EXPECT_FALSE(Decoded_Level(450, 46, wide, true).Known);
    // Seven data bytes end at offset 8, so the sensor word lacks its second byte.
    EXPECT_FALSE(Decoded_Level(350, 7, narrow, false).Known);
}

TEST(Config_Gas_Level, BarWidthModeTextsAndScale)
{
    // The width is the level's share of the full value: 100 / 200 of 300 is 150. The checks below
    // hold it between 0 and the bar's width, and a full value of 0 gives an empty bar.
    EXPECT_EQ(Level_Bar_Width(100, 200, 300), 150);
    EXPECT_EQ(Level_Bar_Width(512, 1023, 1023), 512);
    EXPECT_EQ(Level_Bar_Width(5000, 200, 300), 300);
    EXPECT_EQ(Level_Bar_Width(-5, 200, 300), 0);
    EXPECT_EQ(Level_Bar_Width(100, 0, 300), 0);
    EXPECT_EQ(Level_Mode_Texts(1)->Caption, QStringLiteral("Mode_Level_Wait"));
    EXPECT_EQ(Level_Mode_Texts(2)->Hint, QStringLiteral("Level_Mode_Etalon_Hint"));
    EXPECT_EQ(Level_Mode_Texts(4)->Caption, QStringLiteral("Mode_Level_Pause"));
    // Mode 0 is a known mode with an empty caption, while 3 and 16 have no entry at all, so
    // callers must test the result before using it.
    EXPECT_EQ(Level_Mode_Texts(0)->Caption, QString());
    EXPECT_FALSE(Level_Mode_Texts(3).has_value());
    EXPECT_FALSE(Level_Mode_Texts(16).has_value());
}

TEST(Config_Car_Files, SaveTargetNamesTheFileASaveWouldWrite)
{
    QTemporaryDir folder;
    QFile existing(folder.filePath(QStringLiteral("OLD1.cfg")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    const QString path = folder.path();
    EXPECT_EQ(Check_3D_CFG_Save_Target(QString(), QStringLiteral("x.cfg"), path), QString());
    // AB12.cfg does not exist in the folder, so the current file is recognised by its name alone,
    // ignoring case, and not by looking on the disk.
    EXPECT_EQ(Check_3D_CFG_Save_Target(QStringLiteral("ab12"), QStringLiteral("AB12.cfg"), path),
        QStringLiteral("Error_CurrentWrite"));
    EXPECT_EQ(Check_3D_CFG_Save_Target(QStringLiteral("OLD1"), QStringLiteral("AB12.cfg"), path),
        QStringLiteral("Error_ExistWrite"));
    EXPECT_EQ(Check_3D_CFG_Save_Target(QStringLiteral("NEW1"), QStringLiteral("AB12.cfg"), path),
        QStringLiteral("Error_NewWrite"));
    EXPECT_EQ(Check_3D_CFG_Save_Target(QStringLiteral("NEW1"), QStringLiteral("Default"), path),
        QStringLiteral("Error_NewWrite"));
}

TEST(Config_Car_Files, OnlyAPlainCarNumberNamesASaveTarget)
{
    // The car folder sits beside a file that a number climbing out of it would reach.
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("cars")));
    const QString folder = root.filePath(QStringLiteral("cars"));
    // The file outside the folder is what makes the climbing case count: if "../a" were followed
    // it would find a.cfg and report an existing file, so an empty answer proves the number was
    // refused.
    for (const QString& name : { root.filePath(QStringLiteral("a.cfg")), folder + QStringLiteral("/Kr555.cfg") }) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    struct Case {
        const char* Name;
        QString Number;
        QString Expected;
    };
    const Case cases[] = {
        { "empty", QString(), QString() },
        { "the current file, other case", QStringLiteral("ab12"), QStringLiteral("Error_CurrentWrite") },
        { "an existing file, other case", QStringLiteral("KR555"), QStringLiteral("Error_ExistWrite") },
        { "a new file", QStringLiteral("NEW1"), QStringLiteral("Error_NewWrite") },
        { "climbs out of the folder", QStringLiteral("../a"), QString() },
        { "a sub-folder", QStringLiteral("a/b"), QString() },
        { "a back-slash", QStringLiteral("a\\b"), QString() },
        { "a hidden name", QStringLiteral(".a"), QString() },
        { "a control character", QStringLiteral("A") + QChar(9) + QStringLiteral("B"), QString() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Check_3D_CFG_Save_Target(c.Number, QStringLiteral("AB12.cfg"), folder), c.Expected) << c.Name;
}

TEST(Config_Car_Files, CommentLinesTravelOnOneLine)
{
    const QString two_lines = QStringLiteral("first\r\nsecond");
    const QString stored = Encode_CFG_Line_Breaks(two_lines);
    // CR LF becomes the characters 29 and 26, two for two, so the text keeps its length and
    // decoding restores the same break.
    EXPECT_EQ(stored, QStringLiteral("first") + QChar(29) + QChar(26) + QStringLiteral("second"));
    EXPECT_FALSE(stored.contains(u'\n'));
    EXPECT_EQ(Decode_CFG_Line_Breaks(stored), two_lines);
    EXPECT_EQ(Decode_CFG_Line_Breaks(QString()), QString());
}

TEST(Config_Yellow_Wire, ListAndOptions)
{
    EXPECT_EQ(Fill_3D_YW_Mode_List({ 1, 2, 4 }),
        QStringList({ QStringLiteral("YW_Petrol_Valve_OFF"), QStringLiteral("YW_Dublication_Gas_Valve"),
            QStringLiteral("YW_Clear_Petrol_Sensor") }));
    // Code 3 has no text and is left out without a gap, so a row number is not a mode code: here
    // the second row is code 4.
    EXPECT_EQ(Fill_3D_YW_Mode_List({ 1, 3, 4 }),
        QStringList({ QStringLiteral("YW_Petrol_Valve_OFF"), QStringLiteral("YW_Clear_Petrol_Sensor") }));
    EXPECT_TRUE(Fill_3D_YW_Mode_List({}).isEmpty());
    EXPECT_TRUE(Show_3D_YW_Options(4));
    EXPECT_FALSE(Show_3D_YW_Options(1));
    EXPECT_FALSE(Show_3D_YW_Options(2));
}
