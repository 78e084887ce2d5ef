/*
 * Checks which lamps of the switch panel light for a level reading, a work mode and a software
 * sensor state, and also the firm name shown and the gas level taken from the live state. Picture
 * turns a lamp set into a short string, so a table row looks like the panel itself. Level pictures
 * follow one of three rules: rising thresholds, falling thresholds, or sixths of a full cylinder.
 * The mode table then says through Show_Level where a level picture has to follow the lamps of the
 * mode.
 */
#include "link/live_state.h"
#include "ui3d/config_window/gas_level_3d.h"
#include "ui3d/switch_panel_3d.h"
#include <gtest/gtest.h>

namespace
{

// Lamps written as the switch shows them: "R" red, greens 5..1 left to right, "Y" yellow.
QString Picture(const Pult_3D_Lamps& l)
{
    QString s;
    s += l[Pult_Red] ? 'R' : '-';
    s += ' ';
    // Green 5 is the leftmost lamp, so the loop counts down; it relies on the green enumerators
    // being consecutive.
    for (int g = Pult_Green_5; g >= Pult_Green_1; --g)
        s += l[size_t(g)] ? 'G' : '.';
    s += ' ';
    s += l[Pult_Yellow] ? 'Y' : '-';
    return s;
}

} // namespace

TEST(Switch_Panel_3D, NormalSensorLightsFromTheLeftAsTheLevelRises)
{
    // Level_Invert off: thresholds rise from T5 (reserve) to T1 (full).
    const std::array<int, 5> t { 500, 400, 300, 200, 100 };
    // A threshold must be exceeded, not just reached, so the rows come in pairs around each one.
    // 301 is above 100, 200 and 300 and lights three greens; 100 is above none and leaves red
    // alone.
    const std::pair<int, const char*> cases[] = {
        { 0, "R ..... -" },
        { 100, "R ..... -" },
        { 101, "- G.... -" },
        { 200, "- G.... -" },
        { 201, "- GG... -" },
        // Exactly T3: greens 5 and 4 only.
        { 300, "- GG... -" },
        { 301, "- GGG.. -" },
        { 400, "- GGG.. -" },
        { 401, "- GGGG. -" },
        { 500, "- GGGG. -" },
        { 501, "- GGGGG -" },
    };
    for (const auto& [level, picture] : cases)
        EXPECT_EQ(Picture(Pult_3D_Level_Lamps(level, t, false)), QString::fromLatin1(picture)) << level;
}

TEST(Switch_Panel_3D, InvertedSensorLightsFromTheRightAsTheReadingFalls)
{
    // Level_Invert on: a higher reading is less gas; T1 is the reserve end.
    const std::array<int, 5> t { 806, 512, 306, 213, 47 };
    // Here the reading must fall below a threshold. 305 is below 806, 512 and 306, which lights
    // three greens from the right, while 806 itself still shows red.
    const std::pair<int, const char*> cases[] = {
        { 1023, "R ..... -" },
        { 806, "R ..... -" },
        { 805, "- ....G -" },
        { 512, "- ....G -" },
        { 511, "- ...GG -" },
        { 306, "- ...GG -" },
        { 305, "- ..GGG -" },
        { 213, "- ..GGG -" },
        { 212, "- .GGGG -" },
        { 47, "- .GGGG -" },
        { 46, "- GGGGG -" },
        { 0, "- GGGGG -" },
    };
    for (const auto& [level, picture] : cases)
        EXPECT_EQ(Picture(Pult_3D_Level_Lamps(level, t, true)), QString::fromLatin1(picture)) << level;
}

// The count grows as gas is used, so 0 is a full cylinder. 1288 / 6 gives 214 in whole numbers,
// and each full 214 puts out one green from the left: 428 leaves three. Red comes at 5 x 214 =
// 1070, well before 1288. A negative count shows as full, and one beyond the cylinder stays red.
TEST(Switch_Panel_3D, SoftwareSensorCountsSixthsOfTheFullCylinder)
{
    // Full 1288: s = 214.
    const std::pair<int, const char*> cases[] = {
        { -5, "- GGGGG -" },
        { 0, "- GGGGG -" },
        { 213, "- GGGGG -" },
        { 214, "- .GGGG -" },
        { 428, "- ..GGG -" },
        { 642, "- ...GG -" },
        { 856, "- ....G -" },
        { 1069, "- ....G -" },
        { 1070, "R ..... -" },
        { 5000, "R ..... -" },
    };
    for (const auto& [level, picture] : cases)
        EXPECT_EQ(Picture(Pult_3D_Software_Level_Lamps(level, 1288)), QString::fromLatin1(picture)) << level;
}

TEST(Switch_Panel_3D, WorkModesAndTheSoftwareSensorStates)
{
    struct Case {
        int Mode;
        bool Software;
        int State;
        bool Change;
        const char* Picture;
        bool Blink;
        bool Level;
    };
    // State 3 gives the picture of state 1, without the red lamp of state 2. Change matters
    // because a dark picture is ambiguous: gas mode with software state 0 is dark with Change set,
    // modes 0 and 3 are dark with it clear.
    const Case cases[] = {
        { 1, false, 0, true, "- ..... Y", false, false },
        { 2, false, 0, true, "- G.... Y", true, false },
        // Gas: all greens, then the level decides for a sensor that reads it.
        { 4, false, 0, true, "- GGGGG -", false, true },
        { 4, true, 0, true, "- ..... -", false, false },
        { 4, true, 1, true, "- GGGGG -", false, false },
        { 4, true, 2, true, "R GGGGG -", false, false },
        { 4, true, 4, true, "R ..... -", false, false },
        { 4, true, 8, true, "- GGGGG -", false, true },
        { 4, true, 3, true, "- GGGGG -", false, false },
        // The software sensor's state plays no part outside gas mode.
        { 1, true, 4, true, "- ..... Y", false, false },
        { 0, false, 0, false, "- ..... -", false, false },
        { 3, false, 0, false, "- ..... -", false, false },
    };
    for (const Case& c : cases) {
        const Pult_3D_Mode_Lamps m = Pult_3D_Lamps_For_Mode(c.Mode, c.Software, c.State);
        SCOPED_TRACE(testing::Message() << c.Mode << " " << c.Software << " " << c.State);
        EXPECT_EQ(m.Change, c.Change);
        EXPECT_EQ(Picture(m.Lamps), QString::fromLatin1(c.Picture));
        EXPECT_EQ(m.Blink, c.Blink);
        EXPECT_EQ(m.Show_Level, c.Level);
    }
    // The two phases of blinking: yellow stays lit and only green 5 alternates. The lit phase
    // equals the picture mode 2 starts with.
    EXPECT_EQ(Picture(Pult_3D_Blink_Lamps(false)), "- ..... Y");
    EXPECT_EQ(Picture(Pult_3D_Blink_Lamps(true)), "- G.... Y");
}

TEST(Switch_Panel_3D, FirmNameRule)
{
    struct Case {
        const char* Program;
        std::optional<QString> Name_Pult;
        const char* Shown;
    };
    // For the first three rows the program decides, whatever its letter case, and a given name
    // such as "Dealer" is ignored. Other programs show the given name; no name and a null string
    // both give an empty text.
    const Case cases[] = {
        { "Sorvik", std::nullopt, "Vireto" },
        { "SORVIK", QStringLiteral("Dealer"), "Vireto" },
        { "zendar", std::nullopt, "Vireto" },
        { "GasService", QStringLiteral("Dealer Gas"), "Dealer Gas" },
        { "GasService", std::nullopt, "" },
        { "GasService", QString(), "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pult_3D_Firm_Name(QString::fromLatin1(c.Program), c.Name_Pult), QString::fromLatin1(c.Shown))
            << c.Program;
}

TEST(Switch_Panel_3D, GasLevelReadsTheSensorInputOrTheSoftwareCounter)
{
    Live_State live;
    live.Level_Input = 0x2F7;
    // 3 x 2^21 + a little, and a negative counter.
    live.Level_Counter = 3u * (1u << 21) + 17;
    EXPECT_EQ(Get_Gas_Level(live, false), 0x2F7);
    EXPECT_EQ(Get_Gas_Level(live, true), 3);
    // The unsigned field holds a negative count in two's complement. It must be read as signed and
    // divided towards zero: a plain arithmetic shift right would give -6 here, not -5.
    live.Level_Counter = uint32_t(-int32_t(5u * (1u << 21) + 1));
    EXPECT_EQ(Get_Gas_Level(live, true), -5);
}
