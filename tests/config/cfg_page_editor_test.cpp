/*
 * Tests the rule that marks configuration values differing from their defaults, and the step that
 * switches off options the connected firmware lacks. No real widgets are involved: both functions
 * get a pair of name lookups that stand for the page. The marking tests start from a configuration
 * filled with defaults, change a value or a control state, and ask for the marks again. The option
 * test starts from a configuration with the options switched on and disables one control at a
 * time.
 */
#include "config/cfg_page_editor.h"
#include <QSet>
#include <gtest/gtest.h>

namespace
{

// The page's controls as the rule sees them: every control enabled unless listed, ticked only when listed.
struct Page_States {
    QSet<QString> Disabled;
    QSet<QString> Ticked;
    // Both lookups hold a pointer to this object and read the sets when called, so the object must
    // outlive the result. The enabled lookup comes first and the ticked one second; both have the
    // same signature, so the compiler would not notice a swap.
    CFG_Control_States States() const
    {
        return { [this](const QString& name) { return !Disabled.contains(name); },
            [this](const QString& name) { return Ticked.contains(name); } };
    }
};

// The mark of one control; fails when the rule does not name it.
bool Mark_Of(const std::vector<CFG_Control_Mark>& marks, const char* control)
{
    for (const CFG_Control_Mark& mark : marks)
        if (mark.Control == QLatin1String(control))
            return mark.Marked;
    ADD_FAILURE() << control << " is not marked by the rule";
    // ADD_FAILURE does not stop the test, so a value must still be returned. The recorded failure
    // keeps a misspelt control from passing as "not marked" in a case that expects false.
    return false;
}

struct Marking_Fixture : testing::Test {
    Configuration_Class Cfg;
    Default_Conditions Conditions { Program_Variant::ViretoGAS, true, false, false, 450 };
    Page_States Page;
    Marking_Fixture()
    {
        // Inject_Type is set before CFG_Set_Defaults, so that call already sees "ANOTHER". The
        // same Conditions go to the defaults and to the marking, which gives both one baseline.
        CFG_Set_Sensor_Defaults(Cfg, Program_Variant::ViretoGAS);
        Cfg.Inject_Type = QStringLiteral("ANOTHER");
        CFG_Set_Defaults(Cfg, Conditions);
    }
    // Computed afresh on each call, so a test can change Cfg or Page and call it again.
    std::vector<CFG_Control_Mark> Marks() const { return CFG_Non_Default_Marks(Cfg, Conditions, Page.States()); }
};

} // namespace

TEST_F(Marking_Fixture, NothingIsMarkedAtTheDefaults)
{
    // Values behind an unticked option are not marked, so the options are ticked here to let their
    // values count as well.
    Page.Ticked = { QStringLiteral("CheckBox_CFG_GP_RPM_Temp"), QStringLiteral("CheckBox_CFG_Inject_Corr"),
        QStringLiteral("CheckBox_CFG_BO_On"), QStringLiteral("CheckBox_CFG_GP_Pressure_High") };
    const std::vector<CFG_Control_Mark> marks = Marks();
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(marks.empty());
    for (const CFG_Control_Mark& mark : marks)
        EXPECT_FALSE(mark.Marked) << mark.Control.toStdString();
}

TEST_F(Marking_Fixture, AValueCountsOnlyWhileItsEditorIsAvailableAndItsOptionTicked)
{
    // Each row is one change, one page state and the mark expected on one control. The high
    // pressure rows show how these combine: the value 31 is marked when its box is ticked or
    // disabled, but not when the box is enabled and unticked, nor when the label is disabled.
    const struct {
        const char* Case;
        std::function<void(Configuration_Class&)> Change;
        QSet<QString> Disabled;
        QSet<QString> Ticked;
        const char* Control;
        bool Marked;
    } cases[] = {
        { "away from the factory value", [](Configuration_Class& c) { c.PG_Temper = 35; }, {}, {}, "Edit_CFG_PG_Temper",
            true },
        { "its editor disabled", [](Configuration_Class& c) { c.PG_Temper = 35; }, { "Edit_CFG_PG_Temper" }, {},
            "Edit_CFG_PG_Temper", false },
        { "the up-down stands for the edit", [](Configuration_Class& c) { c.Inject_Start = 4000; },
            { "UpDown_CFG_Inject_Start" }, {}, "Edit_CFG_Inject_Start", false },
        { "its option unticked", [](Configuration_Class& c) { c.GP_RPM_Gas = 3000; }, {}, {}, "Edit_CFG_GP_RPM_Gas",
            false },
        { "its option ticked", [](Configuration_Class& c) { c.GP_RPM_Gas = 3000; }, {}, { "CheckBox_CFG_GP_RPM_Temp" },
            "Edit_CFG_GP_RPM_Gas", true },
        { "both sensor-check buttons", [](Configuration_Class& c) { c.Check_Sensors = false; }, {}, {},
            "RadioButton_CFG_Check_Sensors2", true },
        { "CNG collector factor at 0",
            [](Configuration_Class& c) {
                // The default depends on the fuel: with LPG_on false a factor of 0 is unmarked,
                // while the next row leaves the factor as it was and expects a mark.
                c.LPG_on = false;
                c.Infl_CollPress_S0 = 0;
            },
            {}, {}, "Edit_CFG_Infl_CollPress_S0", false },
        { "CNG collector factor at the LPG value", [](Configuration_Class& c) { c.LPG_on = false; }, {}, {},
            "Edit_CFG_Infl_CollPress_S0", true },
        { "the duty cycle of another firmware", [](Configuration_Class& c) { c.Inject_Duty = 280; }, {}, {},
            "Edit_CFG_Inject_PWM_DutyCycle", true },
        { "high pressure with its box ticked", [](Configuration_Class& c) { c.GP_Pressure_High = 31; }, {},
            { "CheckBox_CFG_GP_Pressure_High" }, "Edit_CFG_GP_Pressure_High", true },
        { "high pressure with its box unticked", [](Configuration_Class& c) { c.GP_Pressure_High = 31; }, {}, {},
            "Edit_CFG_GP_Pressure_High", false },
        { "high pressure without a box", [](Configuration_Class& c) { c.GP_Pressure_High = 31; },
            { "CheckBox_CFG_GP_Pressure_High" }, {}, "Edit_CFG_GP_Pressure_High", true },
        { "high pressure without its label", [](Configuration_Class& c) { c.GP_Pressure_High = 31; },
            { "Label_CFG_GP_Pressure_High" }, { "CheckBox_CFG_GP_Pressure_High" }, "Edit_CFG_GP_Pressure_High", false },
    };
    const Configuration_Class defaults = Cfg;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // Starts each row from the defaults, so changes of earlier rows do not add up.
        Cfg = defaults;
        c.Change(Cfg);
        Page.Disabled = c.Disabled;
        Page.Ticked = c.Ticked;
        EXPECT_EQ(Mark_Of(Marks(), c.Control), c.Marked);
    }
    // A row names a single control, so the other button of the sensor check pair is tested here,
    // with the page state of the last row cleared.
    Cfg = defaults;
    Cfg.Check_Sensors = false;
    Page = {};
    EXPECT_TRUE(Mark_Of(Marks(), "RadioButton_CFG_Check_Sensors1"));
}

// Connected, an option whose editor the firmware lacks is switched off before the fill; everything else stays.
TEST(CFG_Page_Editor, OptionsTheFirmwareLacksAreSwitchedOffBeforeTheFill)
{
    const struct {
        const char* Control;
        std::function<bool(const Configuration_Class&)> Value;
        bool Expected;
    } cases[] = {
        { "Label_CFG_PG_Preheating", [](const Configuration_Class& c) { return c.PG_Preheating; }, false },
        { "CheckBox_CFG_GP_RPM_Temp", [](const Configuration_Class& c) { return c.GP_RPM_Temp; }, false },
        { "RadioButton_CFG_CNG", [](const Configuration_Class& c) { return c.LPG_on; }, true },
        { "Label_CFG_Inject_Auto", [](const Configuration_Class& c) { return c.Inject_Auto; }, false },
        { "Label_CFG_Auto_Corr_Map", [](const Configuration_Class& c) { return c.Auto_Corr_MAP; }, false },
        { "Label_CFG_RPM_AutoFilter", [](const Configuration_Class& c) { return c.RPM_AutoFilter; }, false },
    };
    // LPG_on runs opposite to the rest, because losing the CNG button must turn it on. With on =
    // true each option therefore starts at the reverse of its Expected value.
    const auto set_all = [](Configuration_Class& c, bool on) {
        c.PG_Preheating = c.GP_RPM_Temp = c.Inject_Auto = c.Auto_Corr_MAP = c.RPM_AutoFilter = on;
        c.LPG_on = !on;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Control);
        Configuration_Class cfg;
        set_all(cfg, true);
        Page_States page;
        page.Disabled = { QLatin1String(c.Control) };
        CFG_Drop_Unavailable_Options(cfg, page.States());
        EXPECT_EQ(c.Value(cfg), c.Expected);
        // The others keep what the file or controller gave.
        for (const auto& other : cases) {
            // Rows are told apart by address. The others must still hold their starting value,
            // !Expected: with the preheating label disabled, LPG_on has to stay false.
            if (&other != &c) {
                EXPECT_EQ(other.Value(cfg), !other.Expected) << other.Control;
            }
        }
    }
}
