#include "ui3d/colours_3d.h"
#include <cstdio>
#include <gtest/gtest.h>

namespace
{

Colors_3D Load(const QByteArray& text)
{
    Key_File file(Key_File_Variant::Sorvik);
    file.Key_File_Parse(text);
    Colors_3D colours;
    colours.Values.fill(0x12345678);
    colours.Date_OSC_S = true;
    colours.Colors_3D_Load(file);
    return colours;
}

} // namespace

TEST(Colours_3D, TheTableHoldsTheFortyNineItemsInTheirOrderWithTheirDefaults)
{
    struct Case {
        int Index;
        const char* Key;
        uint32_t Default;
    };
    const Case cases[] = {
        { 0, "Color_3D_LED_Petrol", 0xFFF9FA4B },
        { 6, "Color_3D_Txt_Not_Default", 0xFFE684D3 },
        { 11, "Color_3D_Txt_Error", 0xFFFF0000 },
        { 14, "Color_3D_Diagram_Grid", 0xFFABABAB },
        { 24, "Color_3D_Map_Point_Line", 0xFF1F46FD },
        { 27, "Color_3D_TLS_Inj_Bar_Preheat", 0xFF9BFF9B },
        { 33, "Color_3D_OSC_RPM", 0xFF0000FF },
        { 44, "Color_3D_MapRPM_Gas_Tail", 0xFF006E01 },
        { 47, "Color_3D_MapRPM_Select_Cell", 0xFF0000FF },
        { 48, "Color_Frame", 0xFFFFFFFF },
    };
    const Colors_3D colours;
    for (const Case& c : cases) {
        EXPECT_STREQ(Colors_3D_Items()[size_t(c.Index)].Key, c.Key);
        EXPECT_EQ(colours.Values[size_t(c.Index)], c.Default) << c.Key;
        EXPECT_EQ(Colors_3D_Index(c.Key), c.Index);
    }
    EXPECT_FALSE(colours.Date_OSC_S);
    // The display names say what the colour marks (the keys stay as the settings files have them).
    const struct {
        const char* Key;
        const char* Name;
    } names[] = {
        { "Color_3D_TLS_Inj_Bar_Preheat", "Progress bar of the preheating of gas injectors" },
        { "Color_3D_Txt_Not_Default", "Type a text message: not default date" },
        { "Color_3D_Txt_Attention", "Type a text message: attention" },
    };
    for (const auto& n : names)
        EXPECT_STREQ(Colors_3D_Items()[size_t(Colors_3D_Index(n.Key))].English_Name, n.Name) << n.Key;
    // Every key is unique, so each one finds its own place.
    for (int i = 0; i < Colors_3D_Count; ++i)
        EXPECT_EQ(Colors_3D_Index(Colors_3D_Items()[size_t(i)].Key), i);
}

TEST(Colours_3D, LoadingStartsFromTheDefaultsAndTakesEachReadableKey)
{
    // No colour key: exactly the defaults, even after other colours were in use.
    const Colors_3D none = Load("Port_Name /dev/ttyS0 {}\r\n");
    EXPECT_EQ(none.Values, Colors_3D().Values);
    EXPECT_FALSE(none.Date_OSC_S);

    const Colors_3D some = Load("COLOR_3D_OSC_RPM #80102030 {}\r\n"
                                "Color_Frame #FF00FF00 {}\r\n"
                                "Color_3D_Diagram red {}\r\n"
                                "Color_3D_LED_Gas {}\r\n"
                                "Colors_3D_Date_OSC_S true {}\r\n");
    EXPECT_EQ(some.Value("Color_3D_OSC_RPM"), 0x80102030u); // keys match ignoring case
    EXPECT_EQ(some.Value("Color_Frame"), 0xFF00FF00u);
    EXPECT_EQ(some.Value("Color_3D_Diagram"), 0xFFFF0000u); // not a colour text: the default
    EXPECT_EQ(some.Value("Color_3D_LED_Gas"), 0xFFA4F964u);
    EXPECT_TRUE(some.Date_OSC_S);

    for (const char* text : { "yes", "1", "" }) {
        const Colors_3D off = Load(QByteArray("Colors_3D_Date_OSC_S ") + text + " {}\r\n");
        EXPECT_FALSE(off.Date_OSC_S) << text;
    }
}

TEST(Colours_3D, SavingWritesTheSwitchAndAllFortyNineKeysInTableOrder)
{
    Key_File file(Key_File_Variant::Sorvik);
    file.Key_File_Parse("Port_Name /dev/ttyUSB0 {Port}\r\n");
    Colors_3D colours;
    colours.Values[33] = 0x80102030;
    colours.Date_OSC_S = true;
    colours.Colors_3D_Save(file);
    const QList<QByteArray> lines = file.Key_File_Text().split('\n');
    // The existing key, the switch, the 49 items, and the empty rest after the last line end.
    ASSERT_EQ(lines.size(), 1 + 1 + 49 + 1);
    // The Sorvik layout: the key in a 34-wide column, the value, an empty comment.
    EXPECT_EQ(lines[1], QByteArray("Colors_3D_Date_OSC_S              True {}\r"));
    EXPECT_EQ(lines[2], QByteArray("Color_3D_LED_Petrol               #FFF9FA4B {}\r"));
    EXPECT_EQ(lines[2 + 33], QByteArray("Color_3D_OSC_RPM                  #80102030 {}\r"));
    EXPECT_EQ(lines[2 + 48], QByteArray("Color_Frame                       #FFFFFFFF {}\r"));

    // What was written reads back unchanged; saving what was read gives the same bytes again.
    const QByteArray written = file.Key_File_Text();
    Key_File back(Key_File_Variant::Sorvik);
    back.Key_File_Parse(written);
    Colors_3D read;
    read.Colors_3D_Load(back);
    EXPECT_EQ(read.Values, colours.Values);
    EXPECT_TRUE(read.Date_OSC_S);
    read.Colors_3D_Save(back);
    EXPECT_EQ(back.Key_File_Text().mid(back.Key_File_Text().indexOf("\r\n")), written.mid(written.indexOf("\r\n")));
}

TEST(Colours_3D, TheIndicationValuesTakeTheirChannelColourOnlyWithTheSwitchOn)
{
    Colors_3D colours;
    const uint32_t font = 0xFFDFE560;
    // Speed, power, inside temperature, differential and collector pressure, vaporizer and gas temperature, gas
    // and petrol time.
    const char* const channels[] = { "Color_3D_OSC_RPM", "Color_3D_OSC_Power", "Color_3D_OSC_TempInside",
        "Color_3D_OSC_PressDiff", "Color_3D_OSC_PressColl", "Color_3D_OSC_TempVap", "Color_3D_OSC_TempGas",
        "Color_3D_OSC_Gas", "Color_3D_OSC_Petrol" };
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(Colors_3D_Indic_Colour(colours, i, font), font) << i;
    colours.Date_OSC_S = true;
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(Colors_3D_Indic_Colour(colours, i, font), colours.Value(channels[i])) << channels[i];
}

// The views look their colours up by name many times a reply; whatever the lookup keeps between calls, a name
// always finds its own item, also when it arrives in a buffer that held another name before.
TEST(Colours_3D, EveryNameFindsItsOwnItemWhereverItIsKept)
{
    const auto& items = Colors_3D_Items();
    char buffer[64];
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(Colors_3D_Index(items[i].Key), int(i)) << items[i].Key;
            std::snprintf(buffer, sizeof buffer, "%s", items[i].Key);
            EXPECT_EQ(Colors_3D_Index(buffer), int(i)) << items[i].Key;
        }
    std::snprintf(buffer, sizeof buffer, "%s", "Color_3D_Unknown");
    EXPECT_EQ(Colors_3D_Index(buffer), -1);
    EXPECT_EQ(Colors_3D_Index("Color_3D_Diagra"), -1);
    Colors_3D colours;
    colours.Colors_3D_Set_Defaults();
    EXPECT_EQ(colours.Value("Color_3D_Unknown"), 0u);
    EXPECT_EQ(colours.Value("Color_3D_OSC_Lambda"), 0xFFFF00FFu);
}
