// Which controls the firmware's capabilities enable.
#include "link/capability_controls.h"
#include "link/firmware_version.h"
#include <gtest/gtest.h>

// ViretoGAS's set-up inputs of a firmware.
inline Capability_Inputs Vireto_Inputs(
    int version, bool kr_model = false, bool inject_auto = false, bool service_mode = false, bool reduced = false)
{
    // The version is the firmware number times 100, so 850 is 8.50. The other inputs default to
    // off, which lets a test name only those it varies.
    Capability_Inputs inputs(Program_Variant::ViretoGAS);
    inputs.Version = version;
    inputs.KR_Model = kr_model;
    inputs.Inject_Auto = inject_auto;
    inputs.Service_Mode = service_mode;
    inputs.Reduced = reduced;
    return inputs;
}

namespace
{

bool Enabled(const Capability_Set_Up& s, const char* name)
{
    // The local copy keeps the map alive for the iterator used below.
    const auto states = s.Final_States();
    const auto it = states.find(QString::fromLatin1(name));
    // EXPECT_NE records a failure but does not stop, so the return has to test for end() again
    // before reading the entry. An unknown name yields false, yet a misspelled one cannot slip
    // through an EXPECT_FALSE unnoticed, because the failure is already recorded.
    EXPECT_NE(it, states.end()) << name;
    return it != states.end() && it->second;
}

} // namespace

TEST(Capability_Controls, ControlMapByFirmware)
{
    // One row per firmware with the expected control states and set-up values. Neighbouring rows
    // show what a version step changes: 4.47 has the lambda button, the 0.8479 scale and nine map
    // points, while 4.00 has none of these and falls back to 1.0 and six points.
    struct Case {
        int Version;
        bool Reduced;
        bool Lambda; // Button_CFG_Lambda
        bool Inject_PMC; // CheckBox_CFG_Inject_PMC
        double Scale;
        bool Service; // GroupBox_CFG_Service_Time
        bool Blow_Off; // CheckBox_CFG_BO_On
        bool Password; // Label_checkPassword
        bool Grid;
        int Map_Points;
    };
    const Case cases[] = {
        // Injection correction holds, but 8.00 to 9.00 keep the lambda corrector off.
        { 850, false, false, true, 0.8479, false, false, true, true, 9 },
        { 450, false, true, true, 0.8479, false, false, true, true, 9 },
        { 447, false, true, true, 0.8479, false, false, true, true, 9 },
        // Gas accident off for 400 to 446.
        { 400, false, false, false, 1.0, false, false, false, false, 6 },
        // 3.50: the pressure scale, but no injector PMC box below 4.00; the
        // yellow-wire restriction opens the service group.
        { 350, false, true, false, 0.8479, true, false, true, true, 9 },
        { 456, false, true, true, 0.8479, true, true, true, true, 9 },
        // The reduced set-up of a class-0x35 controller: every capability off.
        { 230, true, false, false, 1.0, false, false, false, false, 6 },
        { 0, false, false, false, 1.0, false, false, false, false, 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Version);
        const Capability_Set_Up s = Capability_Controls(Vireto_Inputs(c.Version, false, false, false, c.Reduced));
        EXPECT_EQ(Enabled(s, "Button_CFG_Lambda"), c.Lambda);
        EXPECT_EQ(Enabled(s, "CheckBox_CFG_Inject_PMC"), c.Inject_PMC);
        EXPECT_DOUBLE_EQ(s.Pressure_Scale, c.Scale);
        EXPECT_EQ(Enabled(s, "GroupBox_CFG_Service_Time"), c.Service);
        EXPECT_EQ(Enabled(s, "CheckBox_CFG_BO_On"), c.Blow_Off);
        EXPECT_EQ(Enabled(s, "Label_checkPassword"), c.Password);
        // The label and the flag are separate outputs of the set-up and have to agree.
        EXPECT_EQ(s.Password_Check, c.Password);
        EXPECT_EQ(s.RPM_Grid, c.Grid);
        EXPECT_EQ(s.Map_Points, c.Map_Points);
        // Expected from the version function and not from the Service column, because the group
        // can also be opened by the yellow-wire restriction, as at 3.50.
        EXPECT_EQ(s.Clear_Service_Time, !Version_Has_Service_Time(c.Version));
        // The page control stays enabled in every row, even where all the listed capabilities are
        // off.
        EXPECT_TRUE(Enabled(s, "PageControl_ViretoGAS"));
    }
}

TEST(Capability_Controls, KRModelNeverOffersAutomaticInjection)
{
    for (int version : { 155, 170, 199 }) {
        SCOPED_TRACE(version);
        // Automatic injection is switched on in the inputs, so a disabled box can only come from
        // the KR model overriding it. The same model restricts the yellow wire, which locks its
        // mode list but opens the service group.
        const Capability_Set_Up s = Capability_Controls(Vireto_Inputs(version, true, true));
        EXPECT_FALSE(Enabled(s, "CheckBox_CFG_Inject_Auto"));
        EXPECT_TRUE(s.Yellow_Wire_Restricted);
        EXPECT_FALSE(Enabled(s, "ComboBox_CFG_PG_Yellow_Wire"));
        EXPECT_TRUE(Enabled(s, "GroupBox_CFG_Service_Time"));
    }
    // The counter-example: without the KR model, the same ticked option enables both the box and
    // its value editor.
    const Capability_Set_Up plain = Capability_Controls(Vireto_Inputs(450, false, true));
    EXPECT_TRUE(Enabled(plain, "CheckBox_CFG_Inject_Auto"));
    EXPECT_TRUE(Enabled(plain, "UpDown_CFG_Inject_Auto")) << "the value editor follows the ticked option";
}

TEST(Capability_Controls, YellowWireModesAndClearedValues)
{
    const Capability_Set_Up full = Capability_Controls(Vireto_Inputs(456));
    // The parentheses keep the macro from splitting the braced list at its commas; a list with a
    // single element does not need them.
    EXPECT_EQ(full.Yellow_Wire_Modes, (std::vector<int> { 1, 2, 4 }));
    EXPECT_FALSE(full.Clear_Service_Time);
    EXPECT_TRUE(full.ST_Block_Gas_Enabled);
    EXPECT_FALSE(full.Untick_Blow_Off);
    // Version 0 is the case without these capabilities: only mode 1 remains, and the stored
    // service values and the blow-off tick have to be cleared so that they do not outlast the
    // controls that edit them.
    const Capability_Set_Up none = Capability_Controls(Vireto_Inputs(0));
    EXPECT_EQ(none.Yellow_Wire_Modes, std::vector<int> { 1 });
    EXPECT_TRUE(none.Clear_Service_Time);
    EXPECT_TRUE(none.Clear_ST_Mileage);
    EXPECT_TRUE(none.Untick_Blow_Off);
    EXPECT_EQ(none.Lambda_Group_Caption_Key, "GroupBox_CFG_Lambda");
    EXPECT_EQ(full.Lambda_Group_Caption_Key, "GroupBox_CFG_Power");
}

TEST(Capability_Controls, ReducedSetUpEnablesTheEarlyGroupsByVersion)
{
    struct Case {
        int Version;
        bool NoSequent, Delay, Preheating;
    };
    // Each later version keeps the groups of the earlier one and adds one more: none at 1.50, then
    // non-sequential injection at 2.00, the delay at 2.05 and preheating at 2.24.
    for (const Case c : { Case { 150, false, false, false }, Case { 200, true, false, false },
             Case { 205, true, true, false }, Case { 224, true, true, true } }) {
        SCOPED_TRACE(c.Version);
        const Capability_Set_Up s = Capability_Controls(Vireto_Inputs(c.Version, false, false, false, true));
        EXPECT_EQ(Enabled(s, "RadioButton_CFG_NoSequentInjection"), c.NoSequent);
        EXPECT_EQ(Enabled(s, "UpDown_CFG_PG_Delay"), c.Delay);
        EXPECT_EQ(Enabled(s, "CheckBox_CFG_PG_Preheating"), c.Preheating);
        // The save-map range stays off in the reduced set-up for all four versions.
        EXPECT_FALSE(Enabled(s, "UpDown_CFG_SaveMap_RPM_From"));
    }
}

TEST(Capability_Controls, ParameterEditorsByCode)
{
    // One code may own several editors, and all of them have to be locked or unlocked together.
    // QStringList compares element by element, so the order of the names matters too.
    EXPECT_EQ(Param_Control_Names(69), (QStringList { "UpDown_CFG_GP_Time", "ComboBox_CFG_RPM_Source" }));
    EXPECT_EQ(Param_Control_Names(86), QStringList { "TrackBar_CFG_Level3" });
    EXPECT_EQ(Param_Control_Names(137), QStringList { "UpDown_CFG_Supp_CollPress" });
    EXPECT_EQ(Param_Control_Names(153), QStringList { "UpDown_CFG_Infl_Lambda" });
    // Codes without an editor return an empty list, so a caller looping over the names does
    // nothing.
    EXPECT_TRUE(Param_Control_Names(74).isEmpty());
    EXPECT_TRUE(Param_Control_Names(174).isEmpty());
}
