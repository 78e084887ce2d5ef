// The value kinds of the indicator windows, their settings keys and the font fitting; the General page's press
// table and its two blink timers.
#include "calibration/general_blink.h"
#include "calibration/general_shortcuts.h"
#include "calibration/indicator_kinds.h"
#include "calibration/osc_traces.h"
#include "config/key_file.h"
#include "fake_link_timers.h"
#include <gtest/gtest.h>

namespace
{

// Each row is checked field by field against the table entry found for Kind. Follows_Recording is
// compared with OSC_Channel >= 0, so a negative channel means that the kind has no value in a
// recording.
struct Kind_Case {
    int Kind;
    const char* Caption;
    const char* Unit_Line; // with every key's text shown as <key>
    unsigned Colour; // 0xRRGGBB; kind 1 opens in its colour item instead
    const char* Value; // from the live state below
    bool Follows_Recording;
};

Live_State Live_Fixture()
{
    Live_State live;
    live.Valid = true;
    live.Engine_Speed = 2350;
    live.Average_Petrol_Time = 3456; // microseconds: div 10, then / 100
    // Digits are cut, not rounded: 12349 div 10 is 1234 and shows as 12.34, where rounding would
    // give 12.35. The petrol time above ends in 6 for the same reason.
    live.Average_Gas_Time = 12349;
    live.Vaporizer_Temperature = 853; // x 10
    // A negative value must keep its sign and its one decimal, so -55 shows as -5.5. The zero
    // below must still show as 0.0.
    live.Gas_Temperature = -55;
    live.Controller_Temperature = 0;
    live.Vaporizer_Pressure = 123; // x 100
    live.Manifold_Pressure = 45;
    // A value below ten hundredths needs its zeros filled in: 5 shows as 0.05.
    live.Pressure_Difference = 5;
    live.Power_Input = 1375;
    live.Lambda_Input = 85;
    return live;
}

// Kinds 4 to 6 share caption and colour, and so do 7 to 9, so only the unit line tells the windows
// of such a group apart. Kinds 6, 7 and 10 have no recording channel.
const Kind_Case Kinds[] = {
    { 1, "Label_GEN_RPM", "<Dim_RPM_Short>", 0x0000FF, "2350", true },
    { 2, "Label_GEN_PETROL", "<Dim_MS_Short>", 0x808000, "3.45", true },
    { 3, "Label_GEN_GAS", "<Dim_MS_Short>", 0x008000, "12.34", true },
    { 4, "Label_GEN_Temp", "<Label_GEN_TempVap>,  \u00B0C", 0x800000, "85.3", true },
    { 5, "Label_GEN_Temp", "<Label_GEN_TempGas>,  \u00B0C", 0x800000, "-5.5", true },
    { 6, "Label_GEN_Temp", "<Label_GEN_TempInside>,  \u00B0C", 0x800000, "0.0", false },
    { 7, "Label_GEN_Pressure", "<Label_GEN_PressureVap>,  <Dim_Bar_Long>", 0x008080, "1.23", false },
    { 8, "Label_GEN_Pressure", "<Label_GEN_PressureCollector>,  <Dim_Bar_Long>", 0x008080, "0.45", true },
    { 9, "Label_GEN_Pressure", "<Label_GEN_PressureDifferent>,  <Dim_Bar_Long>", 0x008080, "0.05", true },
    { 10, "Label_GEN_Power", "<Label_GEN_Voltage>,  <Dim_Volt_Long>", 0x000080, "13.75", false },
    { 11, "Label_GEN_Liambda", "<Label_GEN_Liambda>,  <Dim_Volt_Long>", 0x800080, "0.85", true },
};

} // namespace

TEST(Indicator_Kinds, EveryKindHasItsCaptionUnitLineColourValueAndRecordingRule)
{
    const Live_State live = Live_Fixture();
    // Takes the place of the text lookup. Wrapping the key in <> shows which keys the unit line
    // asks for, while literal parts such as the comma, the two spaces and the degree sign must
    // come through unchanged.
    const auto angle = [](const QString& key) { return QLatin1Char('<') + key + QLatin1Char('>'); };
    for (const Kind_Case& c : Kinds) {
        SCOPED_TRACE(c.Kind);
        const ICO_Kind_Row* row = ICO_Kind(c.Kind);
        // An unknown kind gives a null row, so the test has to stop here before the lines below
        // dereference it.
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->Caption_Key, c.Caption);
        EXPECT_EQ(ICO_Unit_Line(*row, angle), QString::fromUtf8(c.Unit_Line));
        EXPECT_EQ(row->Colour_RGB, c.Colour);
        EXPECT_EQ(ICO_Live_Text(c.Kind, live), QLatin1String(c.Value));
        EXPECT_EQ(row->OSC_Channel >= 0, c.Follows_Recording);
    }
    // The speed opens in the colour item Color_RPM; a recording's speed comes from the speed box, and so on.
    EXPECT_EQ(ICO_Kind(1)->Colour_Item, 0);
    EXPECT_EQ(ICO_Kind(1)->OSC_Channel, OSC_RPM);
    EXPECT_EQ(ICO_Kind(2)->OSC_Channel, OSC_Petrol);
    EXPECT_EQ(ICO_Kind(3)->OSC_Channel, OSC_Gas);
    EXPECT_EQ(ICO_Kind(8)->OSC_Channel, OSC_Press_Coll);
    EXPECT_EQ(ICO_Kind(9)->OSC_Channel, OSC_Press_Diff);
    // 0 and 12 lie just outside the valid kinds 1 to 11. Both give no row, and the live text of 12
    // is empty even though the live state is valid.
    EXPECT_EQ(ICO_Kind(0), nullptr);
    EXPECT_EQ(ICO_Kind(12), nullptr);
    EXPECT_EQ(ICO_Live_Text(12, live), QString());
}

TEST(Indicator_Kinds, RightPressOnAWindowOpensTheGroupOfItsKind)
{
    // Pairs of kind and expected group. Group 0 means that a right press opens nothing, which
    // holds for kinds 6 and 7 as well as for the unknown kinds 0 and 12.
    const std::pair<int, int> groups[] = { { 2, 5 }, { 3, 27 }, { 4, 23 }, { 5, 22 }, { 6, 0 }, { 7, 0 }, { 8, 26 },
        { 9, 21 }, { 10, 24 }, { 11, 10 }, { 0, 0 }, { 12, 0 } };
    for (const auto& [kind, group] : groups)
        EXPECT_EQ(ICO_Mini_Group(kind, 0), group) << kind;
    // The speed alternates between 19 and 20, never the grid's 28.
    EXPECT_EQ(ICO_Mini_Group(1, 0), 19);
    // The second argument is the group open at the moment, and the speed needs it to choose the
    // next one: 0 gives 19, 19 gives 20, 20 gives 19. Any other group, such as 28, starts again at
    // 19.
    EXPECT_EQ(ICO_Mini_Group(1, 19), 20);
    EXPECT_EQ(ICO_Mini_Group(1, 20), 19);
    EXPECT_EQ(ICO_Mini_Group(1, 28), 19);
}

TEST(Indicator_Kinds, KeysAreWrittenWithoutCommentsAndReadBack)
{
    Key_File file;
    // After the kind come top, left, width, height, digit size and unit size. Top stands before
    // left, so swapped arguments would show up in the text below.
    ICO_Write_Keys(file, 3, 120, -40, 300, 200, 61, 12);
    // The whole text is compared, so key order, the value column, the empty {} comment and the
    // CRLF line ends are all fixed. Keys are padded to 29 characters: Form_ICO_Flag_3 has 15 and
    // gets 14 spaces.
    EXPECT_EQ(file.Key_File_Text(),
        "Form_ICO_Flag_3              True {}\r\n"
        "Form_ICO_Top_3               120 {}\r\n"
        "Form_ICO_Left_3              -40 {}\r\n"
        "Form_ICO_Width_3             300 {}\r\n"
        "Form_ICO_Height_3            200 {}\r\n"
        "Form_ICO_Size_Dig_3          61 {}\r\n"
        "Form_ICO_Size_Dim_3          12 {}\r\n");
    const ICO_Saved_Window saved = ICO_Read_Keys(file, 3);
    EXPECT_TRUE(saved.Open);
    EXPECT_EQ(saved.Top, 120);
    EXPECT_EQ(saved.Left, -40);
    EXPECT_EQ(saved.Width, 300);
    EXPECT_EQ(saved.Height, 200);
    EXPECT_EQ(saved.Digit_Size, 61);
    EXPECT_EQ(saved.Unit_Size, 12);
    // The kind is part of each key name, so a file that holds only kind 3 reads as closed for kind
    // 4.
    EXPECT_FALSE(ICO_Read_Keys(file, 4).Open);
}

TEST(Indicator_Kinds, ReadingKeepsWhatIsMissingOrNotANumberEmpty)
{
    Key_File file;
    // Key names and the word True are matched without regard to case. The unreadable top of kind 2
    // must not stop its left from being read, and for the flag a word like "yes" does not count as
    // true.
    file.Key_File_Parse("FORM_ICO_FLAG_2 true {}\nForm_ICO_Top_2 abc {}\nForm_ICO_Left_2 15 {}\n"
                        "Form_ICO_Flag_5 False {}\nForm_ICO_Flag_6 yes {}\n");
    const ICO_Saved_Window two = ICO_Read_Keys(file, 2);
    EXPECT_TRUE(two.Open);
    // A missing or unreadable number stays an empty optional instead of becoming 0, so the caller
    // can tell it from a window really saved at 0.
    EXPECT_FALSE(two.Top.has_value());
    EXPECT_EQ(two.Left, 15);
    EXPECT_FALSE(two.Width.has_value());
    EXPECT_FALSE(ICO_Read_Keys(file, 5).Open);
    EXPECT_FALSE(ICO_Read_Keys(file, 6).Open);
}

TEST(Indicator_Kinds, DeletingAKindsKeysLeavesTheOtherKindsAndKeys)
{
    Key_File file;
    file.Key_File_Parse("Port_Name COM1 {}\n");
    ICO_Write_Keys(file, 1, 1, 2, 150, 100, 40, 10);
    // Kind 11 is the hard neighbour for kind 1: Form_ICO_Top_1 is the beginning of
    // Form_ICO_Top_11. Matching by the start of the name would delete the wrong keys.
    ICO_Write_Keys(file, 11, 3, 4, 160, 110, 30, 9);
    file.Key_File_Write("Form_ICO_Top_1", "7", {}); // written twice by hand
    ASSERT_TRUE(ICO_Delete_Keys(file, 1));
    // Port_Name and the seven keys of kind 11 remain, 1 + 7 = 8. The extra write of Form_ICO_Top_1
    // must leave nothing behind.
    EXPECT_EQ(file.Key_File_Keys.size(), 8);
    EXPECT_EQ(Key_Upper(file.Key_File_Keys.first()), QByteArray("PORT_NAME"));
    for (int i = 1; i < file.Key_File_Keys.size(); ++i)
        EXPECT_TRUE(file.Key_File_Keys[i].endsWith("_11")) << file.Key_File_Keys[i].constData();
    // The result tells whether anything was removed, so a second deletion of the same kind returns
    // false.
    EXPECT_FALSE(ICO_Delete_Keys(file, 1));
}

// Text 4 pixels wide and 2 high per point: the sizes below follow the fitting rules by hand.
TEST(Indicator_Kinds, FontFitsByHeightInLandscapeAndByWidthInPortrait)
{
    // The text is twice as wide as it is high, so a narrow panel is limited by its width. At 46
    // points it measures 184 x 92 and fits 200 x 100; at 22 points it is 88 x 44 and fits 120 x
    // 100.
    const auto measure = [](int size) { return QSize(4 * size, 2 * size); };
    struct Case {
        QSize Panel;
        int Margin;
        int Expected;
    };
    const Case cases[] = {
        // Landscape: grow until 2s - 2 >= 100 (51), less 5.
        { { 200, 100 }, 5, 46 },
        // The unit line keeps 3 points less.
        { { 200, 100 }, 3, 48 },
        // Landscape, then too wide at 46: shrink until 120 - 10 >= 4s (27), less 5.
        { { 120, 100 }, 5, 22 },
        // Portrait, too wide at the start: shrink until 100 - 10 >= 4s (22), less 5.
        { { 100, 300 }, 5, 17 },
        // Portrait, narrow at the start: grow until 4s - 10 >= 300 (78), less 5; then too high for 150: shrink
        // until 150 - 2 >= 2s (74), less 5.
        { { 300, 301 }, 5, 73 },
    };
    // Every case starts from size 40, so the table covers both growing and shrinking from the same
    // point.
    for (const Case& c : cases)
        EXPECT_EQ(ICO_Fit_Font_Size(40, c.Panel, c.Margin, measure), c.Expected)
            << c.Panel.width() << "x" << c.Panel.height();
}

TEST(Indicator_Kinds, FontFittingEndsAtItsBoundsForATinyOrHugePanel)
{
    // Counts the measurements of all the fits below that use this lambda. The limit at the end
    // shows that the search stops after a bounded number of steps, whatever the panel or the
    // starting size.
    int calls = 0;
    const auto measure = [&calls](int size) {
        ++calls;
        return QSize(4 * size, 2 * size);
    };
    // With no room at all the result is the lower bound itself. The margin of 5 is not taken off
    // below it.
    EXPECT_EQ(ICO_Fit_Font_Size(40, { 0, 0 }, 5, measure), ICO_Min_Font);
    EXPECT_EQ(ICO_Fit_Font_Size(40, { 1, 5 }, 5, measure), ICO_Min_Font);
    // Growing stops at the upper bound and the margin is taken off afterwards, hence ICO_Max_Font
    // - 5.
    EXPECT_EQ(ICO_Fit_Font_Size(40, { 100000, 100000 }, 5, measure), ICO_Max_Font - 5);
    // A size read from a file outside the bounds starts at the bound.
    EXPECT_LE(ICO_Fit_Font_Size(5000, { 200, 100 }, 5, measure), ICO_Max_Font);
    EXPECT_GE(ICO_Fit_Font_Size(-7, { 200, 100 }, 5, measure), ICO_Min_Font);
    // A text that never fits (zero size) still ends.
    EXPECT_EQ(ICO_Fit_Font_Size(40, { 50, 50 }, 5, [](int) { return QSize(0, 0); }), ICO_Max_Font - 5);
    EXPECT_LT(calls, 5000);
}

namespace
{

// One press on a named control with the state it happens in. Expected holds a kind to open, a
// group to open or a flag of its own; an empty action means that the press does nothing.
struct Press_Case {
    const char* Control;
    GEN_Press Press;
    GEN_Press_State State;
    GEN_Press_Action Expected;
};

constexpr GEN_Press L = GEN_Press::Left;
constexpr GEN_Press R = GEN_Press::Right;
constexpr GEN_Press D = GEN_Press::Double_Left;
// The default state, for rows whose result does not depend on the open group, the grid or the work
// state.
constexpr GEN_Press_State Any {};

GEN_Press_Action Kind(int n)
{
    return { n, 0, false };
}
GEN_Press_Action Group(int n)
{
    return { 0, n, false };
}

// The rows also fix what must not react: Gas_Time9 and a Gas_Time without a number give nothing,
// while the numbered time labels do. Panel_WorkMode depends on the work state, the third value of
// the state: 1 gives group 5, 2 gives 1, 4 gives 27, and 0 and 3 give nothing. Right presses on
// the speed are left out because they depend on the open group, which the cycling test below
// covers.
const Press_Case Presses[] = {
    { "Label_GEN_RPM", L, Any, Kind(1) },
    { "Panel_GEN_RPM", L, Any, Kind(1) },
    { "Label_GEN_PETROL", L, Any, Kind(2) },
    { "Label_GEN_PETROL", R, Any, Group(5) },
    { "Label_GEN_Petrol_Time1", L, Any, Kind(2) },
    { "Label_GEN_Petrol_Gas_Time8", R, Any, Group(5) },
    { "Label_GEN_GAS", L, Any, Kind(3) },
    { "Label_GEN_Gas_Time4", L, Any, Kind(3) },
    { "Label_GEN_Gas_Time4", R, Any, Group(27) },
    { "Label_GEN_Gas_Time9", L, Any, {} },
    { "Label_GEN_Gas_Time", L, Any, {} },
    { "Label_GEN_TempVap", L, Any, Kind(4) },
    { "Panel_GEN_TempVap", R, Any, Group(23) },
    { "Label_GEN_TempVap_KR", L, Any, Kind(4) },
    { "Panel_GEN_TempVap_KR", R, Any, Group(23) },
    { "Label_GEN_TempGas", L, Any, Kind(5) },
    { "Panel_GEN_TempGas", R, Any, Group(22) },
    { "Label_GEN_TempInside", L, Any, Kind(6) },
    { "Panel_GEN_TempInside", R, Any, {} },
    { "Label_GEN_PressVap", L, Any, Kind(7) },
    { "Panel_GEN_PressVap", R, Any, {} },
    { "Label_GEN_PressColl", L, Any, Kind(8) },
    { "Panel_GEN_PressColl", R, Any, Group(26) },
    { "Label_GEN_PressDiff", L, Any, Kind(9) },
    { "Panel_GEN_PressDiff", R, Any, Group(21) },
    { "Label_GEN_Power", L, Any, Kind(10) },
    { "Panel_GEN_Power", R, Any, Group(24) },
    { "Label_GEN_Lambda", L, Any, Kind(11) },
    { "Panel_GEN_Lambda", R, Any, Group(10) },
    { "Image_GEN_Lambda", L, Any, Kind(11) },
    { "Image_GEN_Lambda", R, Any, Group(10) },
    { "Label_GEN_Pressure", L, Any, {} },
    { "Label_GEN_Pressure", R, Any, Group(9) },
    { "Panel_WorkMode", L, { 0, false, 1 }, {} },
    { "Panel_WorkMode", R, { 0, false, 1 }, Group(5) },
    { "Panel_WorkMode", R, { 0, false, 2 }, Group(1) },
    { "Panel_WorkMode", R, { 0, false, 4 }, Group(27) },
    { "Panel_WorkMode", R, { 0, false, 0 }, {} },
    { "Panel_WorkMode", R, { 0, false, 3 }, {} },
    { "Button_Gas_Fors_All", L, Any, {} },
    { "Button_Gas_Fors_All", R, Any, Group(7) },
    { "Button_CLB_Mapa", R, Any, Group(6) },
    { "Panel_PortStatus", R, Any, Group(25) },
    { "Panel_PortStatus", L, Any, {} },
    { "Panel_ConnectStatus_PerCent", R, Any, Group(25) },
    { "Panel_ConnectStatus", L, Any, { 0, 0, true } },
    { "Panel_ConnectStatus", R, Any, { 0, 0, true } },
    { "Edit_OSC_TempVap", D, Any, Kind(4) },
    { "Edit_OSC_TempVap", L, Any, {} },
    { "Edit_OSC_TempVap", R, Any, Group(23) },
    { "Edit_OSC_TempGas", D, Any, Kind(5) },
    { "Edit_OSC_TempGas", R, Any, {} },
    { "Label_OSC_TempVap", R, Any, Group(23) },
    { "Label_OSC_TempVap", L, Any, {} }, // the label's own press ticks its box
    { "CheckBox_OSC_TempVap", R, Any, Group(23) },
    { "Label_GEN_RPM", D, Any, {} },
    { "Label_Other", L, Any, {} },
};

} // namespace

TEST(General_Shortcuts, EveryControlOfThePressTableDoesWhatItsRowSays)
{
    for (const Press_Case& c : Presses)
        EXPECT_EQ(GEN_Press_Action_Of(QLatin1String(c.Control), c.Press, c.State), c.Expected)
            << c.Control << " press " << int(c.Press) << " state " << c.State.Work_State;
}

TEST(General_Shortcuts, TheSpeedValueCyclesItsGroupsWithAndWithoutTheGrid)
{
    for (const char* control : { "Label_GEN_RPM", "Panel_GEN_RPM" }) {
        for (bool grid : { true, false }) {
            int open = 0;
            QList<int> shown;
            for (int press = 0; press < 4; ++press) {
                // The group returned by one press is the open group of the next, as in real use.
                // Four presses are needed to see the three-step cycle with the grid return to 19.
                open = GEN_Press_Action_Of(QLatin1String(control), R, { open, grid, 4 }).Mini_Group;
                shown << open;
            }
            EXPECT_EQ(shown, grid ? QList<int>({ 19, 20, 28, 19 }) : QList<int>({ 19, 20, 19, 20 })) << control;
        }
    }
    // From a group another value opened, the cycle starts at 19.
    EXPECT_EQ(GEN_RPM_Mini_Group(23, true), 19);
}

namespace
{

// Records what the blinkers ask of the page. LEDs, Opaque and Captions keep the whole history, so
// ticks can be counted and their order checked, while Gas_Side and Item keep only the last call.
// State and Samples are set by the tests between ticks.
class Blink_Bench : public GEN_Blink_View
{
public:
    void Set_Level_LEDs(const Level_LEDs& lit) override { LEDs.push_back(lit); }
    void Blink_Labels(bool gas_side, int colour_item, bool opaque) override
    {
        Gas_Side = gas_side;
        Item = colour_item;
        Opaque.push_back(opaque);
    }
    void Labels_Transparent() override { ++Transparent; }
    void Set_Averaging_Caption(const QString& caption) override { Captions << caption; }
    int Work_State() const override { return State; }
    int First_Petrol_Samples() const override { return Samples; }
    // The number of samples that makes the average full. The blink goes on while Samples is below
    // 3.
    int Averaging_Samples() const override { return 3; }

    std::vector<Level_LEDs> LEDs;
    bool Gas_Side = false;
    int Item = -1;
    std::vector<bool> Opaque;
    int Transparent = 0;
    QStringList Captions;
    int State = Work_State_Petrol;
    int Samples = 0;
};

Level_LEDs Automat_Lamps(bool green5)
{
    Level_LEDs lit;
    lit.Yellow = true;
    // Index 4 is the fifth green lamp. Yellow stays lit in both phases, so only this lamp changes
    // between ticks.
    lit.Green[4] = green5;
    return lit;
}

} // namespace

TEST(General_Blinkers, AutomaticModeBlinksTheFifthGreenLampBesideTheYellowOne)
{
    Fake_Timer_Clock clock;
    Blink_Bench view;
    GEN_Blinkers blink(clock, view);
    blink.Set_Automat_Blink(true);
    // Starting the blink draws nothing by itself: at 499 ms there is no update yet, and the first
    // one comes at 500 ms with the lamp lit.
    clock.Advance(499);
    EXPECT_TRUE(view.LEDs.empty());
    clock.Advance(1);
    clock.Advance(500);
    clock.Advance(500);
    // Stops the test if a tick is missing, since the lines below index into the vector.
    ASSERT_EQ(view.LEDs.size(), 3u);
    EXPECT_EQ(view.LEDs[0], Automat_Lamps(true));
    EXPECT_EQ(view.LEDs[1], Automat_Lamps(false));
    EXPECT_EQ(view.LEDs[2], Automat_Lamps(true));
    blink.Set_Automat_Blink(false);
    // Time for ten more ticks passes and the count stays at 3, so switching off stops the timer
    // and sends no last lamp update.
    clock.Advance(5000);
    EXPECT_EQ(view.LEDs.size(), 3u);
}

TEST(General_Blinkers, AveragingBlinkEndsOnceTheFirstPetrolAverageIsFull)
{
    Fake_Timer_Clock clock;
    Blink_Bench view;
    GEN_Blinkers blink(clock, view);
    blink.Start_Averaging_Blink();
    clock.Advance(250);
    clock.Advance(250);
    // One tick every 250 ms. The first makes the labels opaque and clears the caption, the second
    // makes them transparent and brings back "A".
    EXPECT_EQ(view.Opaque, (std::vector<bool> { true, false }));
    EXPECT_EQ(view.Captions, QStringList({ "", "A" }));
    EXPECT_FALSE(view.Gas_Side);
    EXPECT_EQ(view.Item, Colour_Pet_Pet);
    EXPECT_TRUE(blink.Averaging_Blink_Running());

    // In gas mode the gas labels blink in their own colour.
    view.State = Work_State_Gas;
    clock.Advance(250);
    EXPECT_TRUE(view.Gas_Side);
    EXPECT_EQ(view.Item, Colour_Pet_Gas);

    // Full after the next tick: the blink ends with the caption "A" and every label transparent.
    view.Samples = 3;
    clock.Advance(250);
    EXPECT_FALSE(blink.Averaging_Blink_Running());
    EXPECT_EQ(view.Captions.last(), "A");
    EXPECT_EQ(view.Transparent, 1);
    // Remembers how many blink calls were made. The next 2000 ms would bring eight more if the
    // timer were still running.
    const size_t ticks = view.Opaque.size();
    clock.Advance(2000);
    EXPECT_EQ(view.Opaque.size(), ticks);
}
