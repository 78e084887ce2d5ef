/*
 * Checks the layer that turns a configuration into what its window shows, and the rules for
 * selecting, typing and clicking there. Most tests build an element table for a page, fill a
 * configuration and a set of inputs, and pass table and inputs to Make_3D_CFG_Values. The result
 * holds maps keyed by pool and object index, which small helpers read back by element id. It
 * reflects the configuration at the moment of the call, so a test that changes a field must
 * compute the page again before looking. The selection tests fill their tables by hand, because
 * they depend on record flags and positions and not on values.
 */
#include "config/config_members.h"
#include "config/configuration.h"
#include "config/option_lists.h"
#include "ui3d/config_window/config_number_format.h"
#include "ui3d/config_window/config_selection.h"
#include "ui3d/config_window/config_values.h"
#include <QLocale>
#include <functional>
#include <gtest/gtest.h>

namespace
{

// The tests write the separator as a point unless they ask for a locale.
class Point_Locale
{
public:
    // Old is a member, so it is built before this body runs and still picks up the previous
    // default locale. Saving it inside the body after setDefault would store the C locale, and the
    // destructor would then restore nothing.
    Point_Locale() { QLocale::setDefault(QLocale::c()); }
    ~Point_Locale() { QLocale::setDefault(Old); }

private:
    // A default-constructed QLocale copies the current default, which makes this the saved state
    // that the destructor puts back.
    QLocale Old;
};

// A configuration page holding the given elements, in configuration or tools mode.
Element_Table_3D Page_Of(std::initializer_list<uint8_t> ids, Window_Mode_3D mode = Window_Mode_3D::Configuration)
{
    // The mode is set before the elements are added because an id means different things in the
    // two modes: 50 is a check box in configuration mode and a value label in tools mode. A test
    // must therefore choose the ids and the mode together.
    Element_Table_3D table;
    table.Mode = mode;
    table.Begin_Page();
    table.Set_Page_Metrics(384, 359, 300, 100, false);
    for (uint8_t id : ids)
        table.Add_Element(id, true, 378, 31, 65);
    return table;
}

QString Value_Text(const Page_Values& values, const Element_Table_3D& table, uint8_t id, Object_Kind kind)
{
    const auto it = values.Texts.find({ Pool_Of(kind), table.Find_Object(id, kind) });
    return it == values.Texts.end() ? QStringLiteral("<none>") : it->second;
}

QString Label(const Page_Values& values, const Element_Table_3D& table, uint8_t id)
{
    return Value_Text(values, table, id, Object_Kind::Value_Label);
}

// Finds the element's first object that carries a frame index and looks up whether that frame is
// shown. The result has three states: an element without a frame, or a frame with no entry, gives
// nullopt, which does not compare equal to false. Expecting false therefore demands an explicit
// "hidden" entry.
std::optional<bool> Frame_Shown(const Page_Values& values, const Element_Table_3D& table, uint8_t id)
{
    const Element_Record& record = table.Record(table.Find_Element(id));
    for (int k = 0; k < record.Object_Count; ++k)
        if (const uint8_t frame = record.Objects[static_cast<size_t>(k)].Frame) {
            const auto it = values.Frames.find(frame);
            return it == values.Frames.end() ? std::nullopt : std::optional<bool>(it->second);
        }
    return std::nullopt;
}

// In points at Cfg, so a test edits Cfg directly and the next computation sees it. The locale
// member comes first: it is in force before the other members are built and is restored after they
// are gone.
struct Values_Fixture : testing::Test {
    Point_Locale Locale;
    Configuration_Class Cfg;
    Value_Inputs In;
    Values_Fixture()
    {
        In.Cfg = &Cfg;
        // Some stored units and factory values depend on the firmware version, so the tests start
        // from a fixed one and those concerned with the difference set their own.
        In.Firmware_Version = 450;
        // These three texts steer what is shown. ANOTHER opens the free injector timing, which
        // otherwise reads 0; RESERVE makes the level thresholds appear in volts; and a car name
        // that is not empty keeps the car and owner fields from being cleared.
        Cfg.Inject_Type = QStringLiteral("ANOTHER");
        Cfg.Level_Type = QStringLiteral("RESERVE");
        Cfg.Car_Name = QStringLiteral("CAR1");
    }
};

} // namespace

// The value is first rounded to Precision significant digits and then written with Decimals
// places. So 12.34 at (3, 2) becomes 12.3 and is written "12.30", and 20.0084 becomes "20.00": the
// last place can be a filler zero and not a measured digit.
TEST(Config_Number_Format, RoundsToSignificantDigitsAndDecimals)
{
    // The exponent form starts when the rounded value has more integer digits than the precision.
    // 999.6 at precision 3 rounds to 1000 and so gives "1E03", while 1000 at precision 4 still
    // fits and gives "1000.000". Halves go away from zero as read in decimal, so 1.005 gives
    // "1.01" although its binary value lies slightly below. A negative value that rounds to zero
    // loses its sign: -0.004 gives "0.00".
    const struct {
        double Value;
        int Precision, Decimals;
        const char* Text;
    } cases[] = {
        { 12.34, 3, 2, "12.30" },
        { 20.0084, 3, 2, "20.00" },
        { 1018.4, 3, 2, "1.02E03" },
        { 1000, 3, 2, "1E03" },
        { 999.6, 3, 2, "1E03" },
        { 1.23, 3, 2, "1.23" },
        { 12.3, 3, 2, "12.30" },
        { 0.005, 3, 2, "0.01" },
        { 1.005, 3, 2, "1.01" },
        { -1.005, 3, 2, "-1.01" },
        { -0.004, 3, 2, "0.00" },
        { -0.35, 3, 2, "-0.35" },
        { -1234.0, 3, 2, "-1.23E03" },
        { 0, 3, 2, "0.00" },
        { 0.0004, 3, 2, "0.00" },
        { 24.0100588, 4, 1, "24.0" },
        { 1.315, 4, 3, "1.315" },
        { 1000, 4, 3, "1000.000" },
        { 12345, 8, 2, "12345.00" },
        { 1.864135, 7, 5, "1.86414" },
        { 0.5, 2, 1, "0.5" },
        { 12.0, 2, 0, "12" },
        { 123.0, 2, 0, "1.2E2" },
    };
    Point_Locale locale;
    for (const auto& c : cases)
        EXPECT_EQ(Format_3D_Fixed(c.Value, c.Precision, c.Decimals).toStdString(), c.Text)
            << c.Value << " F(" << c.Precision << "," << c.Decimals << ")";
}

// The separator comes from the default locale at the time of the call and applies to the exponent
// form as well.
TEST(Config_Number_Format, WritesTheLocalesSeparator)
{
    // Kept by hand because this test needs a locale other than the one Point_Locale sets. The
    // checks below are EXPECT and not ASSERT, so a failure still reaches the restoring line; an
    // early return would leave the German default for the tests that follow.
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Format_3D_Fixed(12.34, 3, 2), QStringLiteral("12,30"));
    EXPECT_EQ(Format_3D_Fixed(1018.4, 3, 2), QStringLiteral("1,02E03"));
    // The scaled variant divides an integer by its second argument before formatting: -35 / 100 =
    // -0.35.
    EXPECT_EQ(Format_3D_Scaled(-35, 100, 3, 2), QStringLiteral("-0,35"));
    QLocale::setDefault(old);
}

TEST_F(Values_Fixture, EveryValueLabelShowsItsFieldInItsFormat)
{
    using Set = std::function<void(Configuration_Class&, Value_Inputs&)>;
    // Each row sets one stored field and gives the text its label must show. Fields are integers
    // in a fine unit, and the label divides them: 251 / 100 gives "2.51", 12 / 10 gives "1.2", and
    // 1250 / 1000 = 1.25 rounds to "1.3" with one decimal. Row 19 takes its number from the inputs
    // and not from the configuration. Row 148 shows a product, 10 x 25 = 250.
    const struct {
        uint8_t Id;
        Set Apply;
        const char* Text;
    } rows[] = {
        { 2, [](auto& c, auto&) { c.RPM_Sensitiv = 251; }, "2.51" },
        { 4, [](auto& c, auto&) { c.RPM_Filter = 12; }, "1.2" },
        { 9, [](auto& c, auto&) { c.PG_Temper = 31; }, "31" },
        { 10, [](auto& c, auto&) { c.PG_Pressure = 7; }, "0.7" },
        { 11, [](auto& c, auto&) { c.PG_RPM = 1200; }, "1200" },
        { 12, [](auto& c, auto&) { c.PG_Time = 21; }, "2.1" },
        { 13, [](auto& c, auto&) { c.PG_Delay = 6; }, "6" },
        { 15, [](auto& c, auto&) { c.PG_Preheating_ms = 11; }, "11" },
        { 18, [](auto& c, auto&) { c.GAS_Accident_Count = 3; }, "3" },
        { 19, [](auto&, auto& in) { in.Accident_Current = 7; }, "7" },
        { 22, [](auto& c, auto&) { c.GP_Pressure = 4; }, "0.4" },
        { 23, [](auto& c, auto&) { c.GP_Pressure_High = 35; }, "3.5" },
        { 24, [](auto& c, auto&) { c.GP_TempVap = 22; }, "22" },
        { 25, [](auto& c, auto&) { c.GP_Time = 13; }, "1.3" },
        { 29, [](auto& c, auto&) { c.GP_RPM_Petrol = 5100; }, "5100" },
        { 30, [](auto& c, auto&) { c.GP_RPM_Gas = 4400; }, "4400" },
        { 32, [](auto& c, auto&) { c.GP_RPM_Petrol_Idle = 950; }, "950" },
        { 34, [](auto& c, auto&) { c.GP_Cut_Off_Mode_Time = 23; }, "23" },
        { 36, [](auto& c, auto&) { c.Inject_Num = 6; }, "6" },
        { 37, [](auto& c, auto&) { c.Inject_Range = 28; }, "28" },
        { 38, [](auto& c, auto&) { c.Inject_Start = 4321; }, "4321" },
        { 41, [](auto& c, auto&) { c.Inject_Accelerator = 12; }, "12" },
        { 44, [](auto& c, auto&) { c.Inject_AutoTempGas = 33; }, "33" },
        { 46, [](auto& c, auto&) { c.Inject_Corr_Count = 9; }, "9" },
        { 47, [](auto& c, auto&) { c.Inject_Corr_Factor = 105; }, "1.05" },
        { 56, [](auto& c, auto&) { c.Petrol_Filter = 1250; }, "1.3" },
        { 57, [](auto& c, auto&) { c.Petrol_Filter_Factor = 55; }, "0.55" },
        { 59, [](auto& c, auto&) { c.MAZDA_Factor_Inject = 120; }, "1.20" },
        { 63, [](auto& c, auto&) { c.SaveMap_TempVap = 55; }, "55" },
        { 65, [](auto& c, auto&) { c.SaveMap_RPM_From = 1600; }, "1600" },
        { 66, [](auto& c, auto&) { c.SaveMap_RPM_To = 3600; }, "3600" },
        // The full-cylinder value in litres: 1288 x 0.01864135 = 24.010...
        { 95, [](auto& c, auto&) { c.Level_Reference = 1288; }, "24.0" },
        { 101, [](auto& c, auto&) { c.Pressure_1_Bar = 1320; }, "1.320" },
        { 109, [](auto& c, auto&) { c.Infl_DiffPress_S = -35; }, "-0.35" },
        { 110, [](auto& c, auto&) { c.Infl_DiffPress_B = 31; }, "0.31" },
        { 111, [](auto& c, auto&) { c.Supp_DiffPress = 125; }, "1.25" },
        { 112, [](auto& c, auto&) { c.Infl_TempGas_S = 11; }, "0.11" },
        { 113, [](auto& c, auto&) { c.Infl_TempGas_B = 6; }, "0.06" },
        { 114, [](auto& c, auto&) { c.Supp_TempGas = 41; }, "41" },
        { 115, [](auto& c, auto&) { c.Infl_Lambda = 52; }, "0.52" },
        { 116, [](auto& c, auto&) { c.Supp_Lambda = 1401; }, "14.01" },
        { 137, [](auto& c, auto&) { c.PG_YW_Delay = 101; }, "10.1" },
        // Beyond the element's limits (1 to 250): kept and marked.
        { 138, [](auto& c, auto&) { c.PG_YW_Impulse = 255; }, "25.5 !" },
        { 139, [](auto& c, auto&) { c.Service_Time = 120; }, "120" },
        { 145, [](auto& c, auto&) { c.Enrichment_Petrol_RPM = 3100; }, "3100" },
        { 146, [](auto& c, auto&) { c.Enrichment_Petrol_mls = 151; }, "15.1" },
        { 148, [](auto& c, auto&) { c.Service_Time = 10, c.Service_Time_Speed = 25; }, "250" },
        { 149, [](auto& c, auto&) { c.Service_Time_Speed = 26; }, "26" },
        { 155, [](auto& c, auto&) { c.Blow_Off_Press_High = 36; }, "3.60" },
        { 156, [](auto& c, auto&) { c.Blow_Off_Press_Low = 21; }, "2.10" },
        { 157, [](auto& c, auto&) { c.Blow_Off_Gas_Pulse = 101; }, "10.10" },
        { 158, [](auto& c, auto&) { c.Blow_Off_Gas_Period = 121; }, "121" },
        { 161, [](auto& c, auto&) { c.PG_Preheating_Temp = 6; }, "6" },
    };
    for (const auto& row : rows) {
        // A fresh configuration and fresh inputs for each row keep one row's field from
        // influencing the next, which matters for elements that combine two fields, such as 148.
        Configuration_Class cfg;
        // Elements 38 and 41 show 0 for any other injector type, so their rows would fail without
        // this.
        cfg.Inject_Type = QStringLiteral("ANOTHER");
        Value_Inputs in;
        in.Cfg = &cfg;
        row.Apply(cfg, in);
        const Element_Table_3D table = Page_Of({ row.Id });
        // Index 0 means the element has no such object. Stopping here separates an element built
        // without a value label from one whose label has the wrong text.
        ASSERT_NE(table.Find_Object(row.Id, Object_Kind::Value_Label), 0) << int(row.Id);
        // The id is converted to int for the message, since a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(Label(Make_3D_CFG_Values(table, in), table, row.Id).toStdString(), row.Text) << int(row.Id);
    }
}

TEST_F(Values_Fixture, FreeInjectorTimingShowsOnlyForAnother)
{
    const Element_Table_3D page = Page_Of({ 35, 38, 39, 40, 41 });
    // The same duty and period are stored in different units by the two firmware versions: 280
    // under 350 and 560 under 450 both show 50, while 140 and 1120 both show 14. Reading a pair
    // with the wrong version would give a wrong number on the page.
    const struct {
        int Version, Duty, Period;
    } pairs[] = { { 350, 280, 140 }, { 450, 560, 1120 } };
    for (const auto& pair : pairs) {
        In.Firmware_Version = pair.Version;
        Cfg.Inject_Duty = pair.Duty;
        Cfg.Inject_Period = pair.Period;
        Cfg.Inject_Start = 4321;
        Cfg.Inject_Accelerator = 12;
        // Must be set again on each pass, because the inner loop below leaves the type at
        // "another" and the second pair would then show zeros.
        Cfg.Inject_Type = QStringLiteral("ANOTHER");
        Page_Values values = Make_3D_CFG_Values(page, In);
        EXPECT_EQ(Value_Text(values, page, 35, Object_Kind::Combo), QStringLiteral("ANOTHER"));
        EXPECT_EQ(Label(values, page, 38), QStringLiteral("4321"));
        EXPECT_EQ(Label(values, page, 39), QStringLiteral("50")) << pair.Version;
        EXPECT_EQ(Label(values, page, 40), QStringLiteral("14")) << pair.Version;
        EXPECT_EQ(Label(values, page, 41), QStringLiteral("12"));
        // The factory pair of either firmware shows no frame.
        EXPECT_EQ(Frame_Shown(values, page, 39), false);
        EXPECT_EQ(Frame_Shown(values, page, 40), false);

        // Any other type (the comparison is exact) shows 0 and keeps the fields.
        for (const QString& type : { Injector_Type_List().first(), QStringLiteral("another") }) {
            Cfg.Inject_Type = type;
            values = Make_3D_CFG_Values(page, In);
            for (uint8_t id : { 38, 39, 40, 41 })
                EXPECT_EQ(Label(values, page, id), QStringLiteral("0")) << int(id);
            // The zeros are a matter of display. The stored timing has to survive a change of
            // type, so computing a page must not write them back.
            EXPECT_EQ(Cfg.Inject_Start, 4321);
            EXPECT_EQ(Cfg.Inject_Duty, pair.Duty);
        }
    }
}

TEST_F(Values_Fixture, LevelThresholdsInVoltsOrShareOfACylinder)
{
    // Elements 82 to 86 are the five threshold labels. What they show depends on the level type
    // and, for SOFTWARE, also on the level mode.
    const Element_Table_3D page = Page_Of({ 82, 83, 84, 85, 86 });
    // With the fixture's RESERVE type the raw reading is shown in volts, full scale 1023 being
    // 5.00. 512 is about half of that and gives 2.50.
    Cfg.Level1 = 512;
    Cfg.Level5 = 1023;
    Page_Values values = Make_3D_CFG_Values(page, In);
    EXPECT_EQ(Label(values, page, 82), QStringLiteral("2.50"));
    EXPECT_EQ(Label(values, page, 86), QStringLiteral("5.00"));

    Cfg.Level_Type = QStringLiteral("SOFTWARE");
    Cfg.Level_Reference = 1288;
    // In these modes the labels get an empty text and not a missing entry, so whatever they showed
    // before is wiped.
    for (int mode : { 0, 1, 2 }) {
        In.Level_Mode = mode;
        values = Make_3D_CFG_Values(page, In);
        for (uint8_t id : { 82, 83, 84, 85, 86 })
            EXPECT_EQ(Label(values, page, id), QString()) << mode << " " << int(id);
    }
    // 1288 x 0.1864135 / 12 = 20.008..., / 60 = 4.0016...
    for (int mode : { 4, 8 }) {
        // The thresholds are equal shares of the full cylinder, which is 1288 x 0.01864135 = 24.01
        // litres. Five sixths is 20.008, shown as 20.00, and each further label is a sixth lower,
        // down to 4.00. Level1 and Level5 still hold 512 and 1023 here but play no part in these
        // texts.
        In.Level_Mode = mode;
        values = Make_3D_CFG_Values(page, In);
        EXPECT_EQ(Label(values, page, 82), QStringLiteral("20.00")) << mode;
        EXPECT_EQ(Label(values, page, 83), QStringLiteral("16.00")) << mode;
        EXPECT_EQ(Label(values, page, 84), QStringLiteral("12.00")) << mode;
        EXPECT_EQ(Label(values, page, 85), QStringLiteral("8.00")) << mode;
        EXPECT_EQ(Label(values, page, 86), QStringLiteral("4.00")) << mode;
    }
}

TEST_F(Values_Fixture, FramesMarkValuesAwayFromTheFactory)
{
    const Element_Table_3D page = Page_Of({ 9, 112, 113, 117, 118, 3 });
    // These are the factory values for LPG, so none of the six elements may be marked on the first
    // computation.
    Cfg.PG_Temper = 30;
    Cfg.Infl_TempGas_S = 10;
    Cfg.Infl_TempGas_B = 5;
    Cfg.Check_Sensors = true;
    Cfg.RPM_AutoFilter = true;
    Cfg.LPG_on = true;
    Page_Values values = Make_3D_CFG_Values(page, In);
    for (uint8_t id : { 9, 112, 113, 117, 118, 3 })
        EXPECT_EQ(Frame_Shown(values, page, id), false) << int(id);
    // The gas-temperature references are 20 and 20 for CNG.
    Cfg.LPG_on = false;
    Cfg.PG_Temper = 31;
    Cfg.Check_Sensors = false;
    Cfg.RPM_AutoFilter = false;
    // Elements 112 and 113 become marked without a change to their own fields. They still hold 10
    // and 5, but with LPG_on cleared they are compared with 20, so switching the fuel alone can
    // bring up frames.
    values = Make_3D_CFG_Values(page, In);
    for (uint8_t id : { 9, 112, 113, 117, 118, 3 })
        EXPECT_EQ(Frame_Shown(values, page, id), true) << int(id);
    Cfg.Infl_TempGas_S = 20;
    Cfg.Infl_TempGas_B = 20;
    values = Make_3D_CFG_Values(page, In);
    EXPECT_EQ(Frame_Shown(values, page, 112), false);
    EXPECT_EQ(Frame_Shown(values, page, 113), false);

    // A disabled element shows no frame, whatever its value.
    Element_Table_3D disabled = page;
    // Element 9 still holds 31 against a factory value of 30, so it would be marked if it were
    // enabled. The change is made on a copy, which leaves the shared page intact, and the expected
    // result is an explicit false and not a missing entry.
    disabled.Record(disabled.Find_Element(9)).Enabled = 0;
    EXPECT_EQ(Frame_Shown(Make_3D_CFG_Values(disabled, In), disabled, 9), false);

    // Tools mode marks the reply delay only.
    const Element_Table_3D tools = Page_Of({ 8 }, Window_Mode_3D::Tools);
    // One above the factory reply delay of 60, which is enough to bring up the frame.
    In.Tools.Reply_Delay = 61;
    values = Make_3D_CFG_Values(tools, In);
    EXPECT_EQ(Label(values, tools, 8), QStringLiteral("61"));
    EXPECT_EQ(Frame_Shown(values, tools, 8), true);
}

// Each framed element against the factory value it is compared with (firmware 450 has the power input; LPG).
TEST_F(Values_Fixture, EveryFramedElementComparesWithItsFactoryValue)
{
    const struct {
        uint8_t Id;
        // The name of the configuration member, which can differ from the element's:
        // Element_Infl_Power works on Infl_Lambda, and both sensor check buttons work on
        // Check_Sensors.
        const char* Key;
        // In stored units and not as displayed: 6 for PG_Pressure is shown as 0.6. Flags are
        // written as 0 or 1.
        int Factory;
    } rows[] = {
        { Element_RPM_AutoFilter, "RPM_AutoFilter", 1 },
        { Element_RPM_Virtual, "RPM_Virtual", 0 },
        { Element_PG_Temper, "PG_Temper", 30 },
        { Element_PG_Pressure, "PG_Pressure", 6 },
        { Element_PG_RPM, "PG_RPM", 600 },
        { Element_PG_Time, "PG_Time", 20 },
        { Element_PG_Delay, "PG_Delay", 5 },
        { Element_PG_Preheating, "PG_Preheating", 1 },
        { Element_PG_Preheating_ms, "PG_Preheating_ms", 10 },
        { Element_PG_GAS_Hot_Engine, "PG_GAS_Hot_Engine", 0 },
        { Element_PG_GAS_Accident, "PG_GAS_Accident", 1 },
        { Element_GAS_Accident_Count, "GAS_Accident_Count", 0 },
        { Element_GP_Buzzer, "GP_Buzzer", 1 },
        { Element_GP_Pressure, "GP_Pressure", 5 },
        { Element_GP_Pressure_High, "GP_Pressure_High", 30 },
        { Element_GP_TempVap, "GP_TempVap", 20 },
        { Element_GP_Time, "GP_Time", 10 },
        { Element_GP_Link, "GP_Link", 0 },
        { Element_GP_RPM_Temp, "GP_RPM_Temp", 0 },
        { Element_GP_RPM_Petrol, "GP_RPM_Petrol", 5000 },
        { Element_GP_RPM_Gas, "GP_RPM_Gas", 4500 },
        { Element_GP_RPM_Petrol_Idle_ON, "GP_RPM_Petrol_Idle_ON", 0 },
        { Element_GP_RPM_Petrol_Idle, "GP_RPM_Petrol_Idle", 900 },
        { Element_GP_Cut_Off_Mode_Time_ON, "GP_Cut_Off_Mode_Time_ON", 0 },
        { Element_GP_Cut_Off_Mode_Time, "GP_Cut_Off_Mode_Time", 20 },
        { Element_Inject_Range, "Inject_Range", 32 },
        { Element_Inject_Start, "Inject_Start", 5000 },
        { Element_Inject_Accelerator, "Inject_Accelerator", 10 },
        { Element_Inject_PMC, "Inject_PMC", 0 },
        { Element_Inject_Auto, "Inject_Auto", 1 },
        { Element_Inject_AutoTempGas, "Inject_AutoTempGas", 30 },
        { Element_Inject_Corr, "Inject_Corr", 0 },
        { Element_Inject_Corr_Count, "Inject_Corr_Count", 5 },
        { Element_Inject_Corr_Factor, "Inject_Corr_Factor", 100 },
        { Element_Petrol_Pass_ON, "Petrol_Pass_ON", 0 },
        { Element_Petrol_Filter_ON, "Petrol_Filter_ON", 1 },
        { Element_Petrol_Filter, "Petrol_Filter", 1200 },
        { Element_Petrol_Filter_Factor, "Petrol_Filter_Factor", 50 },
        { Element_MAZDA_ON_Inject, "MAZDA_ON_Inject", 0 },
        { Element_MAZDA_Factor_Inject, "MAZDA_Factor_Inject", 100 },
        { Element_Save_Map, "Save_Map", 1 },
        { Element_Auto_Corr_Map, "Auto_Corr_MAP", 0 },
        { Element_SaveMap_TempVap, "SaveMap_TempVap", 50 },
        { Element_SaveMap_RPM_From, "SaveMap_RPM_From", 1500 },
        { Element_SaveMap_RPM_To, "SaveMap_RPM_To", 3500 },
        { Element_Level_Low, "Level_Low", 1 },
        { Element_Pressure_1_Bar, "Pressure_1_Bar", 1315 },
        { Element_Liambda_Sensor, "Liambda_Sensor", 1 },
        { Element_Infl_DiffPress_S, "Infl_DiffPress_S", 50 },
        { Element_Infl_DiffPress_B, "Infl_DiffPress_B", 30 },
        { Element_Infl_TempGas_S, "Infl_TempGas_S", 10 },
        { Element_Infl_TempGas_B, "Infl_TempGas_B", 5 },
        { Element_Infl_Power, "Infl_Lambda", 50 },
        { Element_Check_Sensor_Din, "Check_Sensors", 1 },
        // The static button is checked while the flag is clear: its factory state is unchecked.
        { Element_Check_Sensor_Stat, "Check_Sensors", 1 },
        { Element_Sensor_OFF, "Sensor_OFF", 0 },
        { Element_Enrichment_Petrol_ON, "Enrichment_Petrol_ON", 0 },
        { Element_Enrichment_Petrol_RPM, "Enrichment_Petrol_RPM", 3000 },
        { Element_Enrichment_Petrol_mls, "Enrichment_Petrol_mls", 150 },
        { Element_ST_Block_Gas, "Service_Time_Block", 0 },
        { Element_ST_Speed, "Service_Time_Speed", 25 },
        { Element_GP_Pressure_High_ON, "GP_Pressure_High_ON", 1 },
        { Element_BO_On, "Blow_Off_Mode_ON", 0 },
        { Element_BO_Valve, "Blow_Off_Valve_ON", 0 },
        { Element_BO_Full_Group, "Blow_Off_Full_Group_ON", 0 },
        { Element_BO_Press_High, "Blow_Off_Press_High", 35 },
        { Element_BO_Press_Low, "Blow_Off_Press_Low", 20 },
        { Element_BO_Gas_Pulse, "Blow_Off_Gas_Pulse", 100 },
        { Element_BO_Gas_Period, "Blow_Off_Gas_Period", 120 },
        { Element_LANOS_ON_Inject, "LANOS_ON_Inject", 0 },
        { Element_PG_Preheating_Temp, "PG_Preheating_Temp", 5 },
    };
    // The gas-temperature influence rows expect 10 and 5, which are the factory values for LPG;
    // for CNG both would be 20.
    Cfg.LPG_on = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Key);
        const Element_Table_3D page = Page_Of({ row.Id });
        // The lookup gives a null pointer for a name it does not know. The assertion below stops
        // the test before that pointer is used, so a mistyped or renamed member shows up here.
        const Member_Descriptor* d = Find_Member(QLatin1String(row.Key));
        ASSERT_NE(d, nullptr);
        Set_Member_Int(Cfg, *d, row.Factory);
        EXPECT_EQ(Frame_Shown(Make_3D_CFG_Values(page, In), page, row.Id), false);
        // One step away in the stored value (a flag flipped) is marked.
        Set_Member_Int(Cfg, *d, d->Kind == Member_Kind::Flag ? 1 - row.Factory : row.Factory + 1);
        // The smallest possible change must already count: 30 becomes 31 and a flag goes from 1 to
        // 0. A comparison made on the rounded display text could miss such a step, for instance
        // 1200 against 1201 when both read "1.2".
        EXPECT_EQ(Frame_Shown(Make_3D_CFG_Values(page, In), page, row.Id), true);
        // The rows share one configuration, and two of them share the Check_Sensors member, so the
        // factory value is put back before the next row.
        Set_Member_Int(Cfg, *d, row.Factory);
    }

    // Without a controller there is no power input: the power influence's factory value is then 0, as Default sets.
    const Element_Table_3D power = Page_Of({ Element_Infl_Power });
    In.Firmware_Version = 0;
    Cfg.Infl_Lambda = 0;
    EXPECT_EQ(Frame_Shown(Make_3D_CFG_Values(power, In), power, Element_Infl_Power), false);
    // 50 was the unmarked value under firmware 450. With version 0 the same number counts as a
    // deviation, because the reference has moved to 0.
    Cfg.Infl_Lambda = 50;
    EXPECT_EQ(Frame_Shown(Make_3D_CFG_Values(power, In), power, Element_Infl_Power), true);
}

TEST_F(Values_Fixture, ChecksRadiosCombosAndTracksFollowTheConfiguration)
{
    const Element_Table_3D page = Page_Of({ 49, 50, 51, 52, 53, 104, 105, 6, 67, 103, 136, 87, 91, 17 });
    // Gives nullopt when the computation made no entry for a button. That differs from false,
    // since an absent entry leaves the button as it is on screen.
    const auto checked = [&](const Page_Values& values, uint8_t id, Object_Kind kind) {
        const auto it = values.Checked.find({ Pool_Of(kind), page.Find_Object(id, kind) });
        return it == values.Checked.end() ? std::optional<bool>() : std::optional<bool>(it->second);
    };
    Cfg.Polarity_Pulse = true;
    Cfg.PG_GAS_Accident = true;
    Cfg.NoSequentInject = true;
    Cfg.LPG_on = false;
    Cfg.RPM_Source = QStringLiteral("1:3");
    Cfg.Level_Type = QStringLiteral("HANA");
    Cfg.Liambda_Type = QStringLiteral("0 - 5 V +");
    Cfg.PG_Yellow_Wire = 4;
    Cfg.Level1 = 700;
    Cfg.Level5 = 300;
    // Wrapping the key in angle brackets reveals which texts go through the translation function.
    // The yellow-wire option below comes back bracketed, while "Error" does not and is therefore a
    // fixed text.
    In.Text = [](const QString& key) { return QStringLiteral("<") + key + QStringLiteral(">"); };
    Page_Values values = Make_3D_CFG_Values(page, In);
    EXPECT_EQ(checked(values, 49, Object_Kind::Check), true);
    EXPECT_EQ(checked(values, 50, Object_Kind::Check), false);
    EXPECT_EQ(checked(values, 17, Object_Kind::Check), true);
    // Of these three injection buttons just the chosen one gets an entry and the other two are not
    // mentioned. The fuel pair 104 and 105 works differently: both get an explicit state, false
    // and true.
    EXPECT_EQ(checked(values, 51, Object_Kind::Radio), std::nullopt);
    EXPECT_EQ(checked(values, 52, Object_Kind::Radio), true);
    EXPECT_EQ(checked(values, 53, Object_Kind::Radio), std::nullopt);
    EXPECT_EQ(checked(values, 104, Object_Kind::Radio), false);
    EXPECT_EQ(checked(values, 105, Object_Kind::Radio), true);
    EXPECT_EQ(Value_Text(values, page, 6, Object_Kind::Combo), QStringLiteral("1:3"));
    EXPECT_EQ(Value_Text(values, page, 67, Object_Kind::Combo), QStringLiteral("HANA"));
    EXPECT_EQ(Value_Text(values, page, 103, Object_Kind::Combo), QStringLiteral("0 - 5 V +"));
    EXPECT_EQ(Value_Text(values, page, 136, Object_Kind::Combo), QStringLiteral("<YW_Clear_Petrol_Sensor>"));
    EXPECT_EQ(values.YW_Options_Shown, true);
    // Track bars take the raw stored level and not volts. Here Level1 is above Level5, and neither
    // position is reordered or adjusted. The at() call throws if the entry is missing, which also
    // fails the test.
    EXPECT_EQ(values.Positions.at({ Pool_Kind::Tracks, page.Find_Object(87, Object_Kind::Track) }), 700);
    EXPECT_EQ(values.Positions.at({ Pool_Kind::Tracks, page.Find_Object(91, Object_Kind::Track) }), 300);

    // Both injection flags set: none of the three buttons is touched.
    Cfg.MonoInject = true;
    // 4 was a known option and made its extra controls appear. 3 has no option text here, so the
    // combo reads "Error" and the extra controls are hidden.
    Cfg.PG_Yellow_Wire = 3;
    values = Make_3D_CFG_Values(page, In);
    for (uint8_t id : { 51, 52, 53 })
        EXPECT_EQ(checked(values, id, Object_Kind::Radio), std::nullopt) << int(id);
    EXPECT_EQ(Value_Text(values, page, 136, Object_Kind::Combo), QStringLiteral("Error"));
    EXPECT_EQ(values.YW_Options_Shown, false);
}

TEST_F(Values_Fixture, EmptyCarNumberClearsTheCarAndOwnerTextsButNotTheSaveDate)
{
    const Element_Table_3D page = Page_Of({ 120, 121, 122, 123, 124, 125, 126, 127, 128, 160, 129 });
    Cfg.Car_Model = QStringLiteral("Model");
    Cfg.Car_Engine = QStringLiteral("1.6");
    Cfg.Car_Jet = QStringLiteral("Jet");
    Cfg.Date_Mounting = QStringLiteral("2026.01.02");
    Cfg.User_Name = QStringLiteral("Owner");
    Cfg.User_Phone = QStringLiteral("123");
    Cfg.User_Address = QStringLiteral("Street");
    Cfg.User_eMail = QStringLiteral("a@b");
    // In the stored comment a line break is the character pair 29, 26. The memo must show the pair
    // as a single newline, as the check on element 129 expects.
    Cfg.Car_Comments = QStringLiteral("line 1") + QChar(29) + QChar(26) + QStringLiteral("line 2");
    Cfg.Date_Save = QStringLiteral("2026.02.03");
    In.CFG_File_Name = QStringLiteral("car1.cfg");
    Page_Values values = Make_3D_CFG_Values(page, In);
    // No translation function is set in this test, so captions contain the plain text keys. With a
    // car name present, the key of a second text follows in brackets; once the name is empty that
    // suffix is gone.
    EXPECT_EQ(Value_Text(values, page, 120, Object_Kind::Caption_Label),
        QStringLiteral("Label_Car_Num (Error_CurrentWrite)"));
    EXPECT_EQ(Value_Text(values, page, 120, Object_Kind::Text_Box), QStringLiteral("CAR1"));
    EXPECT_EQ(Value_Text(values, page, 121, Object_Kind::Text_Box), QStringLiteral("Model"));
    EXPECT_EQ(Value_Text(values, page, 124, Object_Kind::Caption_Label), QStringLiteral("Label_Date_Save 2026.02.03"));
    EXPECT_EQ(Value_Text(values, page, 129, Object_Kind::Memo), QStringLiteral("line 1\nline 2"));

    Cfg.Car_Name.clear();
    // This call changes the configuration as well as computing texts. With an empty car name the
    // car and owner fields themselves are cleared through the pointer in In, so what they held is
    // gone from Cfg and giving the car a name again does not bring it back.
    values = Make_3D_CFG_Values(page, In);
    EXPECT_EQ(Value_Text(values, page, 120, Object_Kind::Caption_Label), QStringLiteral("Label_Car_Num"));
    for (uint8_t id : { 120, 121, 122, 123, 125, 126, 127, 128, 160 })
        EXPECT_EQ(Value_Text(values, page, id, Object_Kind::Text_Box), QString()) << int(id);
    EXPECT_EQ(Value_Text(values, page, 129, Object_Kind::Memo), QString());
    // Pointers to the fields are used so that the loop inspects the configuration itself.
    // Date_Save is left out of the list because it must survive, as checked right after.
    for (const QString* text : { &Cfg.Car_Model, &Cfg.Car_Engine, &Cfg.Car_Jet, &Cfg.Date_Mounting, &Cfg.User_Name,
             &Cfg.User_Phone, &Cfg.User_Address, &Cfg.User_eMail, &Cfg.Car_Comments })
        EXPECT_TRUE(text->isEmpty());
    EXPECT_EQ(Cfg.Date_Save, QStringLiteral("2026.02.03"));
    EXPECT_EQ(Value_Text(values, page, 124, Object_Kind::Caption_Label), QStringLiteral("Label_Date_Save 2026.02.03"));
}

TEST_F(Values_Fixture, ServiceRemainderAndLevelModeCaptions)
{
    const Element_Table_3D page = Page_Of({ 140, 71, 93 });
    // The counter is divided by 60 for the caption: 90 / 60 = 1.50.
    Cfg.Service_Time_Cnt = 90;
    Cfg.Level_Type = QStringLiteral("SOFTWARE");
    Cfg.Level_Reference = 1288;
    In.Level_Mode = 8;
    Page_Values values = Make_3D_CFG_Values(page, In);
    EXPECT_EQ(Value_Text(values, page, 140, Object_Kind::Caption_Label), QStringLiteral("Label_CFG_ST_Remains  1.50"));
    EXPECT_EQ(Value_Text(values, page, 93, Object_Kind::Caption_Label), QStringLiteral("Mode_Level_Work"));
    EXPECT_EQ(values.Hints.at({ Pool_Kind::Labels, page.Find_Object(93, Object_Kind::Caption_Label) }),
        QStringLiteral("Level_Mode_Work_Hint"));
    // Litres at half and full: 1288 x 0.009320675 = 12.0..., x 0.01864135 = 24.0...
    EXPECT_EQ(Value_Text(values, page, 71, Object_Kind::Caption_Label), QStringLiteral("0\n\n\r12.0\n\n\r24.0"));
    // Mode 3 treats the two captions differently. Element 93 gets no entry at all, so its caption
    // stays as it was, while the scale caption 71 is explicitly emptied.
    In.Level_Mode = 3;
    values = Make_3D_CFG_Values(page, In);
    EXPECT_EQ(Value_Text(values, page, 93, Object_Kind::Caption_Label), QStringLiteral("<none>"));
    EXPECT_EQ(Value_Text(values, page, 71, Object_Kind::Caption_Label), QString());
    // For a sensor type other than SOFTWARE the scale is in volts, 0 to 5.0 with 2.5 in the
    // middle. The level mode is still 3, which shows that it has no effect on this type.
    Cfg.Level_Type = QStringLiteral("HANA");
    values = Make_3D_CFG_Values(page, In);
    EXPECT_EQ(Value_Text(values, page, 71, Object_Kind::Caption_Label), QStringLiteral("0\n\n\r2.5\n\n\r5.0"));
}

TEST_F(Values_Fixture, AutomaticCalibrationStepsShowOnlyForGroupsOfTheOrder)
{
    const Element_Table_3D page
        = Page_Of({ 43, 50, 51, 52, 53, 55, 56, 57, 58, 60, 61, 62, 63, 75, 76, 77, 78 }, Window_Mode_3D::Tools);
    // Two groups, 1 and 12, take part in the calibration. They use the first two entries of the
    // step arrays below, in the order in which they are named; the remaining four entries belong
    // to no group.
    In.Tools.ACB_Order = QStringLiteral("1+12");
    // Pauses and stabilising times are divided by 1000 for display, so 7000 reads "7" and 9000
    // reads "9". The comparison steps are shown as they are: 100 reads "100".
    In.Tools.ACB_Pause_Step = { 7000, 3000, 4000, 5000, 6000, 8000 };
    In.Tools.ACB_Stabil_Step = { 5000, 9000, 4000, 5000, 6000, 8000 };
    In.Tools.ACB_Compar_Step = { 100, 200, 300, 400, 500, 600 };
    const Page_Values values = Make_3D_CFG_Values(page, In);
    EXPECT_EQ(Label(values, page, 50), QStringLiteral("1"));
    EXPECT_EQ(Label(values, page, 51), QStringLiteral("7"));
    EXPECT_EQ(Label(values, page, 52), QStringLiteral("5"));
    EXPECT_EQ(Label(values, page, 53), QStringLiteral("100"));
    EXPECT_EQ(Label(values, page, 55), QStringLiteral("12"));
    EXPECT_EQ(Label(values, page, 57), QStringLiteral("9"));
    // The labels of unused places are emptied even though their array entries hold numbers, so
    // leftover settings do not look like active steps.
    for (uint8_t id : { 60, 61, 62, 63, 75, 76, 77, 78 })
        EXPECT_EQ(Label(values, page, id), QString()) << int(id);
    EXPECT_EQ(Value_Text(values, page, 43, Object_Kind::Caption_Label), QStringLiteral("Label_3D_ACB_Order : 1+12"));
}

TEST_F(Values_Fixture, RangeTextsOfTheSelectedElement)
{
    // Joins the three texts with bars so that a missing part stays visible: "0||255" has limits
    // but no factory value, and "||" has no range at all. In is captured by reference, so changes
    // made between the calls below take effect.
    const auto range = [&](int id) {
        const Range_Texts r = Make_3D_CFG_Range(Window_Mode_3D::Configuration, id, In);
        return (r.Min + QLatin1Char('|') + r.Factory + QLatin1Char('|') + r.Max).toStdString();
    };
    EXPECT_EQ(range(2), "0.01|2.50|20.00");
    // The limits and the factory value are formatted separately, which is why 0.10 and 10.00 stand
    // beside 1.0.
    EXPECT_EQ(range(4), "0.10|1.0|10.00");
    EXPECT_EQ(range(6), "1:1|1:5|1:6");
    EXPECT_EQ(range(19), "0||255");
    EXPECT_EQ(range(150), "\"Off\"|\"Off\"|\"On\"");
    EXPECT_EQ(range(136), "|# 1|");
    EXPECT_EQ(range(1), "||");
    EXPECT_EQ(range(121), "||");
    // The upper limit of the injector count comes from the inputs and is not fixed in the element.
    In.Max_Cylinders = 6;
    EXPECT_EQ(range(36), "4||6");
    for (int version : { 350, 450 }) {
        // The range is given in the units the user sees, so both versions must produce the same
        // texts although they store duty and period differently.
        In.Firmware_Version = version;
        EXPECT_EQ(range(39), "1|50|100") << version;
        EXPECT_EQ(range(40), "2|14.00|100") << version;
    }
    // The factory text of element 69 follows the Level_Invert flag: "On" while it is set and "Off"
    // while it is clear. The limits stay the same.
    Cfg.Level_Invert = true;
    EXPECT_EQ(range(69), "\"Off\"|\"On\"|\"On\"");
    Cfg.Level_Invert = false;
    EXPECT_EQ(range(69), "\"Off\"|\"Off\"|\"On\"");
    // Influence ranges follow the kept limits.
    Influence_Limits_3D limits;
    // In.Limits has not been assigned yet, so this is the range used when no limits are supplied.
    EXPECT_EQ(range(109), "-0.95|0.50|0.95");
    limits.TempGas_Min = -24;
    limits.TempGas_Max = 24;
    limits.Lambda_Max = 7;
    In.Limits = &limits;
    EXPECT_EQ(range(113), "-0.24|0.05|0.24");
    // The factory value is not fitted into narrowed limits: the maximum is 7 / 100 = 0.07 and the
    // factory text stays 0.50.
    EXPECT_EQ(range(115), "0.00|0.50|0.07");
    // The shortest blow-off period: 100 div 10 + 2 x 4 = 18, up to 20.
    Cfg.Inject_Num = 4;
    Cfg.Blow_Off_Gas_Pulse = 100;
    EXPECT_EQ(range(158), "20|120|255");
    EXPECT_EQ(Blow_Off_Period_Minimum(Cfg), 20);
    // With no injectors the sum would still give 100 div 10 = 10, but the function returns 1, so a
    // count of zero is handled as a case of its own.
    Cfg.Inject_Num = 0;
    EXPECT_EQ(Blow_Off_Period_Minimum(Cfg), 1);

    // Tools mode has its own ranges for the same ids. Element 8 is the reply delay there, and its
    // factory value 60 is the reference used by the frame test above.
    const Range_Texts tools = Make_3D_CFG_Range(Window_Mode_3D::Tools, 56, In);
    EXPECT_EQ(tools.Min + tools.Factory + tools.Max, QStringLiteral("15120"));
    EXPECT_EQ(Make_3D_CFG_Range(Window_Mode_3D::Tools, 78, In).Max, QStringLiteral("1000"));
    EXPECT_EQ(Make_3D_CFG_Range(Window_Mode_3D::Tools, 8, In).Factory, QStringLiteral("60"));
}

TEST(Config_Live_Values, ReadingsOfTheLiveList)
{
    Point_Locale locale;
    const Element_Table_3D page = Page_Of({ 1, 27, 99, 100 });
    ASSERT_EQ(page.Live_Value_List.size(), 4u);
    // Pressures arrive in hundredths and go through the rounding to three significant digits: 1234
    // is 12.34, becomes 12.3 and reads "12.30". Small values keep both decimals, 5 giving "0.05".
    const struct {
        int Pressure;
        const char* Text;
    } pressures[] = { { 123, "1.23" }, { 1234, "12.30" }, { 5, "0.05" }, { 0, "0.00" } };
    for (const auto& p : pressures) {
        std::map<uint8_t, QString> texts;
        // The third reading is one higher than the second, so element 99 would show a different
        // text if it were given the wrong one. The pairs are gathered into a map because the test
        // looks them up by label and does not rely on their order.
        for (const auto& [label, text] : Live_Value_Texts(page, { 2350, p.Pressure, p.Pressure + 1 }))
            texts[label] = text;
        EXPECT_EQ(texts.at(page.Find_Object(1, Object_Kind::Value_Label)), QStringLiteral("2350"));
        // Elements 1 and 27 both show the first reading, so one value has to reach two labels.
        EXPECT_EQ(texts.at(page.Find_Object(27, Object_Kind::Value_Label)), QStringLiteral("2350"));
        EXPECT_EQ(texts.at(page.Find_Object(99, Object_Kind::Value_Label)).toStdString(), p.Text);
    }
}

namespace
{

// Elements 1 .. n of a page; the listed positions cannot be selected.
Element_Table_3D Selectable_Page(int count, std::initializer_list<int> locked)
{
    // Filled directly and not through Add_Element, so that Enabled and Editable are exactly what
    // the test asks for. Positions start at 1, and 0 stands for "nothing selected".
    Element_Table_3D table;
    table.Mode = Window_Mode_3D::Configuration;
    table.Element_Count = static_cast<uint8_t>(count);
    for (int i = 1; i <= count; ++i) {
        table.Record(i).Element_Id = static_cast<uint8_t>(i);
        table.Record(i).Object_Count = 1;
        table.Record(i).Enabled = 1;
        table.Record(i).Editable = 1;
    }
    // Locked positions stay enabled and lose just Editable, which is enough to make them
    // unselectable. The case of a disabled element is tested on its own.
    for (int i : locked)
        table.Record(i).Editable = 0;
    return table;
}

} // namespace

TEST(Config_Selection, MovesSkipWhatCannotBeSelectedAndWrap)
{
    // Leaves 1, 3 and 4 selectable, with one gap in the middle and one at the end, so that both
    // skipping and wrapping past a locked element occur.
    const Element_Table_3D page = Selectable_Page(5, { 2, 5 });
    const struct {
        // A step of +1 or -1 searches in that direction from From. A step of 0 asks whether From
        // itself can stay selected: 3 gives 3, while the locked 2 gives no target.
        int From, Step;
        std::optional<int> To;
    } moves[] = {
        { 0, +1, 1 }, // nothing selected: down takes the first
        { 1, +1, 3 }, // 2 is skipped
        { 4, +1, 1 }, // 5 cannot be selected: wraps to the first
        { 1, -1, 4 }, // up from the first wraps to the last selectable
        { 3, -1, 1 }, { 3, 0, 3 }, { 2, 0, std::nullopt }, // step 0 on what cannot be selected changes nothing
        { 0, 0, std::nullopt }, { 0, -1, 1 }, // as a byte, up from nothing lands past the end: the first
    };
    for (const auto& m : moves)
        EXPECT_EQ(Move_3D_CFG_Target(page, m.From, m.Step), m.To) << m.From << " " << m.Step;

    // With nothing selectable the search must end after one round and report no target; a loop
    // that just kept wrapping would hang here.
    EXPECT_EQ(Move_3D_CFG_Target(Selectable_Page(3, { 1, 2, 3 }), 1, +1), std::nullopt);
    EXPECT_EQ(Move_3D_CFG_Target(Selectable_Page(3, { 1, 2, 3 }), 0, -1), std::nullopt);
    EXPECT_EQ(Move_3D_CFG_Target(Selectable_Page(0, {}), 0, +1), std::nullopt);
    Element_Table_3D disabled = Selectable_Page(2, {});
    disabled.Record(1).Enabled = 0;
    EXPECT_FALSE(Is_3D_CFG_Element_Selectable(disabled, 1));
    // The search may come back to where it began: from 2 it wraps to 1, finds it disabled and
    // returns 2 itself.
    EXPECT_EQ(Move_3D_CFG_Target(disabled, 2, +1), 2);
}

TEST(Config_Selection, TypedDigitsOfAStepValue)
{
    // A digit is appended as value x 10 + digit, so 12 and 2 give 122. Backspace drops the last
    // digit, 125 becoming 12, and falls back to the minimum when there was one digit. The largest
    // int is 2147483647: appending 7 to 214748364 reaches it exactly, while appending 8 would pass
    // it, so the value stays unchanged. A letter gives 0.
    const struct {
        int Value, Key, Result;
        bool Reselect;
    } keys[] = {
        { 7, Qt::Key_Backspace, 1, true }, // one digit: the minimum
        { 12, Qt::Key_Backspace, 1, true },
        { 125, Qt::Key_Backspace, 12, true },
        { 7, Qt::Key_Delete, 5, true }, // the factory value
        { 12, Qt::Key_2, 122, false }, // no limit while typing
        { 0, Qt::Key_7, 7, false },
        { 5, Qt::Key_1, 51, false },
        { 12, Qt::Key_A, 0, false },
        { 214748364, Qt::Key_8, 214748364, false }, // would overflow: refused
        { 214748364, Qt::Key_7, 2147483647, false },
    };
    for (const auto& k : keys) {
        // Reset for each row so that a true can come just from the call. Backspace and Delete ask
        // for the text to be selected again; digits do not, so that the next digit is appended.
        bool reselect = false;
        EXPECT_EQ(Type_3D_CFG_Digit(k.Value, k.Key, QStringLiteral("1"), QStringLiteral("5"), reselect), k.Result)
            << k.Value << " " << k.Key;
        EXPECT_EQ(reselect, k.Reselect) << k.Value << " " << k.Key;
    }
}

TEST(Config_Password_Prompt, FreeCharactersOfTheSelectedField)
{
    Tools_Values t;
    // The password field takes 8 characters: 3 are used, so 5 are free. The repeated password has
    // 10 and is already over that limit, which is the case that must give 0.
    t.PSW_Password = QStringLiteral("abc");
    t.PSW_Repeated = QStringLiteral("abcdefghij");
    // The name field takes 30 characters, so 20 used leaves 10 free.
    t.PSW_Name = QString(20, u'n');
    t.PSW_Phone = QString(10, u'p');
    t.PSW_Comments = QString(6, u'c');
    EXPECT_EQ(PSW_Prompt_For(12, QStringLiteral("Password"), QStringLiteral("Free"), t),
        QStringLiteral("Password\n\rFree = 5"));
    // Longer than the field: none free, never a negative count.
    EXPECT_EQ(
        PSW_Prompt_For(13, QStringLiteral("Again"), QStringLiteral("Free"), t), QStringLiteral("Again\n\rFree = 0"));
    EXPECT_EQ(
        PSW_Prompt_For(14, QStringLiteral("Name"), QStringLiteral("Free"), t), QStringLiteral("Name\n\rFree = 10"));
    EXPECT_EQ(PSW_Prompt_For(18, QStringLiteral("Comment"), QStringLiteral("Free"), t),
        QStringLiteral("Comment\n\rFree = 10"));
    t.PSW_Comments = QString(40, u'c');
    EXPECT_EQ(
        PSW_Prompt_For(15, QStringLiteral("Phone"), QStringLiteral("Free"), t), QStringLiteral("Phone\n\rFree = 0"));
    // Element 11 has no such prompt, and the function returns an empty optional and not an empty
    // text.
    EXPECT_FALSE(PSW_Prompt_For(11, QStringLiteral("x"), QStringLiteral("Free"), t).has_value());
    // The prompt holds no character of the passwords.
    EXPECT_FALSE(
        PSW_Prompt_For(12, QStringLiteral("Password"), QStringLiteral("Free"), t)->contains(QStringLiteral("abc")));
}

namespace
{

// A page whose first record is a group frame (its panel index names a group box, not an element panel), then
// four elements; tags are numbered by pool: panels 1x, labels 2x, circles 3x, check boxes 4x, memos 5x.
struct Tagged_Page {
    Tagged_Page()
    {
        Page.Mode = Window_Mode_3D::Configuration;
        Page.Element_Count = 5;
        // Fills one record and takes its object count from the list, so the two cannot disagree.
        // Objects are stored from index 0, whereas the lookup reports them counted from 1.
        const auto record = [this](int position, uint8_t id, uint8_t enabled, uint8_t panel,
                                std::initializer_list<std::pair<Object_Kind, uint8_t>> objects) {
            Element_Record& r = Page.Record(position);
            r.Element_Id = id;
            r.Enabled = enabled;
            r.Panel_Index = panel;
            r.Object_Count = static_cast<uint8_t>(objects.size());
            int k = 0;
            for (const auto& [kind, index] : objects)
                r.Objects[static_cast<size_t>(k++)] = Object_Entry { static_cast<uint8_t>(kind), index };
        };
        // Uses panel index 1, the same as the next record. A search that compared panel indexes
        // alone would stop at this group frame and miss the element behind it.
        record(1, 3, 1, 1, {});
        record(2, 30, 1, 1, { { Object_Kind::Caption_Label, 1 }, { Object_Kind::Value_Label, 2 } });
        record(3, 75, 1, 2, { { Object_Kind::Caption_Label, 3 }, { Object_Kind::Circle, 1 } });
        // The disabled element. Its panel 3 and check box 1 have valid tags, but clicking them
        // must find nothing.
        record(4, 40, 0, 3, { { Object_Kind::Check, 1 } });
        record(5, 41, 1, 4, { { Object_Kind::Circle, 2 }, { Object_Kind::Check, 2 }, { Object_Kind::Memo, 1 } });
    }
    // Stands in for the window's real controls by giving each pool its own tens, so label 2 is tag
    // 22 and check box 2 is tag 42. No index reaches 10, so tags of different pools do not
    // collide. Being static, it can be passed as a plain function.
    static int Tag_Of(Pool_Kind pool, uint8_t index)
    {
        const int base = pool == Pool_Kind::Panels ? 10
            : pool == Pool_Kind::Labels            ? 20
            : pool == Pool_Kind::Circles           ? 30
            : pool == Pool_Kind::Checks            ? 40
            : pool == Pool_Kind::Memos             ? 50
                                                   : 90;
        return base + index;
    }
    Element_Table_3D Page;
};

} // namespace

TEST(Config_Selection, AControlsTagFindsTheEnabledElementOwningIt)
{
    const Tagged_Page page;
    // An owner is a record position and an object number, both counted from 1, and { 0, 0 } means
    // not found. A click on the background panel counts as the first object, so tag 14 gives { 5,
    // 1 } even though that element's first object is a lamp. Tag 51 is its third object and gives
    // { 5, 3 }.
    const struct {
        int Tag;
        CFG_Tag_Owner Owner;
    } cases[] = {
        { 11, { 2, 1 } }, // the element's background panel, not the group frame's box of the same index
        { 21, { 2, 1 } }, { 22, { 2, 2 } }, { 23, { 3, 1 } }, { 12, { 3, 1 } },
        { 31, { 0, 0 } }, // a lamp does not identify its element
        { 32, { 0, 0 } }, { 41, { 0, 0 } }, // the element is disabled
        { 13, { 0, 0 } }, { 42, { 5, 2 } }, { 51, { 5, 3 } }, { 14, { 5, 1 } }, { 99, { 0, 0 } },
        { 0, { 0, 0 } }, // controls without a tag never match
    };
    for (const auto& c : cases) {
        const CFG_Tag_Owner owner = Find_3D_CFG_Element_By_Tag(page.Page, c.Tag, &Tagged_Page::Tag_Of);
        EXPECT_EQ(owner.Position, c.Owner.Position) << c.Tag;
        EXPECT_EQ(owner.Object, c.Owner.Object) << c.Tag;
    }
    // Missing items (tag 0) do not match a tag of 0.
    EXPECT_EQ(Find_3D_CFG_Element_By_Tag(page.Page, 0, [](Pool_Kind, uint8_t) { return 0; }), CFG_Tag_Owner {});
}

TEST(Config_Selection, ReadingsLampsAndFixedCaptionsAreNeverPicked)
{
    // The ids lie mostly at the edges of the excluded stretches, such as 70 against 71 and 78
    // against 79. The two modes have separate lists: 71, 92 and 162 can be picked in tools mode
    // but not in configuration mode, and 1 and 43 the other way round.
    const struct {
        Window_Mode_3D Mode;
        uint8_t Id;
        bool Pickable;
    } cases[] = {
        { Window_Mode_3D::Configuration, 70, true },
        { Window_Mode_3D::Configuration, 71, false }, // the level scale's caption and lamps
        { Window_Mode_3D::Configuration, 78, false },
        { Window_Mode_3D::Configuration, 79, true },
        { Window_Mode_3D::Configuration, 80, true },
        { Window_Mode_3D::Configuration, 81, false }, // level readings
        { Window_Mode_3D::Configuration, 86, false },
        { Window_Mode_3D::Configuration, 87, true },
        { Window_Mode_3D::Configuration, 92, false },
        { Window_Mode_3D::Configuration, 161, true },
        { Window_Mode_3D::Configuration, 162, false },
        { Window_Mode_3D::Configuration, 163, false },
        { Window_Mode_3D::Configuration, 1, true },
        { Window_Mode_3D::Configuration, 43, true },
        { Window_Mode_3D::Tools, 1, false },
        { Window_Mode_3D::Tools, 2, true },
        { Window_Mode_3D::Tools, 4, false },
        { Window_Mode_3D::Tools, 11, false },
        { Window_Mode_3D::Tools, 16, false },
        { Window_Mode_3D::Tools, 17, false },
        { Window_Mode_3D::Tools, 18, true },
        { Window_Mode_3D::Tools, 22, false },
        { Window_Mode_3D::Tools, 23, false },
        { Window_Mode_3D::Tools, 43, false },
        { Window_Mode_3D::Tools, 71, true },
        { Window_Mode_3D::Tools, 92, true },
        { Window_Mode_3D::Tools, 162, true },
    };
    for (const auto& c : cases) {
        Element_Table_3D page;
        page.Mode = c.Mode;
        page.Element_Count = 2;
        // The element sits at position 2, the last one in use, while record 1 keeps its default
        // contents. A function that looked at the wrong record would miss the id under test.
        page.Record(2).Element_Id = c.Id;
        EXPECT_EQ(Is_3D_CFG_Element_Pickable(page, 2, true), c.Pickable) << int(c.Mode) << " " << int(c.Id);
        // Nothing found is never picked.
        EXPECT_FALSE(Is_3D_CFG_Element_Pickable(page, 2, false)) << int(c.Id);
    }
    Element_Table_3D page;
    page.Mode = Window_Mode_3D::Configuration;
    page.Element_Count = 1;
    page.Record(1).Element_Id = 30;
    // Positions run from 1 to Element_Count, which is 1 here, so both 0 and 2 are out of range.
    // They must be refused even when the caller says that something was found.
    EXPECT_FALSE(Is_3D_CFG_Element_Pickable(page, 0, true));
    EXPECT_FALSE(Is_3D_CFG_Element_Pickable(page, 2, true));
}

// A value held outside an element's fixed limits keeps its text, marked with a "!" and a note naming the value and
// the limits; within them, or with the element disabled, there is no mark.
TEST_F(Values_Fixture, AValueOutsideAnElementsLimitsIsMarked)
{
    Element_Table_3D page = Page_Of({ 9, 11 });
    const auto note = [&](const Page_Values& values, uint8_t id) {
        const auto it = values.Outside.find(
            { Pool_Of(Object_Kind::Value_Label), page.Find_Object(id, Object_Kind::Value_Label) });
        return it == values.Outside.end() ? QStringLiteral("<none>") : it->second;
    };
    // Above the upper limit of 8000, while the temperature set next is within its own limits and
    // acts as the control case.
    Cfg.PG_RPM = 9000;
    Cfg.PG_Temper = 60;
    Page_Values values = Make_3D_CFG_Values(page, In);
    EXPECT_EQ(Label(values, page, 11), QStringLiteral("9000 !"));
    EXPECT_TRUE(note(values, 11).contains(QStringLiteral("9000, outside 600 - 8000")))
        << note(values, 11).toStdString();
    EXPECT_EQ(Label(values, page, 9), QStringLiteral("60"));
    EXPECT_EQ(note(values, 9), QString());
    // The value is reported but not pulled back to 8000: computing a page must not alter what was
    // stored.
    EXPECT_EQ(Cfg.PG_RPM, 9000);
    page.Record(page.Find_Element(11)).Enabled = 0;
    values = Make_3D_CFG_Values(page, In);
    EXPECT_EQ(note(values, 11), QString());
    page.Record(page.Find_Element(11)).Enabled = 1;
    // The limit itself still belongs to the permitted range, so 8000 has neither mark nor note.
    Cfg.PG_RPM = 8000;
    values = Make_3D_CFG_Values(page, In);
    EXPECT_EQ(Label(values, page, 11), QStringLiteral("8000"));
    EXPECT_EQ(note(values, 11), QString());
}
