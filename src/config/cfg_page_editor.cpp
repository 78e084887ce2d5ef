/*
 * Keeps the Configuration page and one configuration object in step in both directions. CFG_Show
 * and Fill_Row carry the stored values into the controls. A control's change arrives through
 * Stepped or Member_Changed and goes to Run_Row, which reads the control, stores the member,
 * applies linked rules, sends the item's code and asks for the marks again. The editor rows join
 * controls to members, and rules that don't fit this path are handled in Run_Special.
 * CFG_Changes_Enabled holds back sending while values are being filled in, and Attach has to
 * supply the configuration and the host first. The free functions at the top work out which
 * controls differ from the factory values and which options the page cannot offer.
 */
#include "config/cfg_page_editor.h"
#include "config/cfg_editor_rows.h"
#include "config/cfg_page_rules.h"
#include "config/config_members.h"
#include "config/injector_types.h"
#include "config/non_default_marking.h"
#include "config/option_lists.h"
#include "config/text_utilities.h"
#include <QStringList>

namespace
{

// Ten significant digits hide the noise of binary fractions, and the 'g' format drops trailing
// zeros, so 20 / 100 is shown as "0.2".
QString Number_Text(double value)
{
    return QString::number(value, 'g', 10);
}

QString Scaled_Text(int value, int divisor)
{
    // A divisor of 0 or 1 marks a plain integer. The test also keeps a zero divisor away from the
    // division below.
    if (divisor <= 1)
        return QString::number(value);
    // The cast comes before the division: 15 with divisor 10 gives "1.5", where an integer
    // division would give 1.
    return Number_Text(double(value) / divisor);
}

// One marked value: its member, the controls it colours, the control whose enabled state stands for its
// availability (its first control when none is named) and the box that must be ticked for it to count.
struct Mark_Row {
    // Looked up with Find_Member; a row whose key the member table does not know is skipped
    // without a mark.
    const char* Key;
    // Names separated by spaces, which share one mark. At least one name is needed, because the
    // first one stands in when Enabled_By is empty. RPM_CollPress_1, for example, colours the
    // right edge of one band and the left edge of the next.
    const char* Controls;
    const char* Enabled_By = "";
    const char* Ticked_By = "";
};

// The initialisers go by position, so a row that needs only the ticked box passes "" for the third
// entry, as GP_RPM_Petrol does. Its edit then counts while the edit itself is enabled and
// CheckBox_CFG_GP_RPM_Temp is ticked.
const Mark_Row Mark_Rows[] = {
    { "PG_Temper", "Edit_CFG_PG_Temper" },
    { "PG_Pressure", "Edit_CFG_PG_Pressure" },
    { "PG_RPM", "Edit_CFG_PG_RPM" },
    { "PG_Time", "Edit_CFG_PG_Time" },
    { "PG_Delay", "Edit_CFG_PG_Delay" },
    { "PG_Preheating", "CheckBox_CFG_PG_Preheating" },
    { "PG_Preheating_ms", "Edit_CFG_PG_Preheating", "UpDown_CFG_PG_Preheating" },
    { "PG_Preheating_Temp", "Edit_CFG_PG_Preheating_Temp", "UpDown_CFG_PG_Preheating_Temp" },
    { "GP_Buzzer", "CheckBox_CFG_GP_Buzzer" },
    { "GP_Pressure", "Edit_CFG_GP_Pressure" },
    { "GP_TempVap", "Edit_CFG_GP_TempVap" },
    { "GP_Time", "Edit_CFG_GP_Time" },
    { "GP_RPM_Temp", "CheckBox_CFG_GP_RPM_Temp" },
    { "GP_RPM_Petrol", "Edit_CFG_GP_RPM_Petrol", "", "CheckBox_CFG_GP_RPM_Temp" },
    { "GP_RPM_Gas", "Edit_CFG_GP_RPM_Gas", "", "CheckBox_CFG_GP_RPM_Temp" },
    { "RPM_AutoFilter", "CheckBox_CFG_RPM_AutoFilter" },
    { "Save_Map", "CheckBox_CFG_Save_Map" },
    { "SaveMap_TempVap", "Edit_CFG_SaveMap_TempVap" },
    { "SaveMap_RPM_From", "Edit_CFG_SaveMap_RPM_From" },
    { "SaveMap_RPM_To", "Edit_CFG_SaveMap_RPM_To" },
    { "Auto_Corr_MAP", "CheckBox_CFG_Auto_Corr_Map" },
    { "RPM_Virtual", "CheckBox_CFG_RPM_Virtual" },
    { "Inject_Range", "Edit_CFG_Inject_Range" },
    { "Inject_Start", "Edit_CFG_Inject_Start", "UpDown_CFG_Inject_Start" },
    { "Inject_Duty", "Edit_CFG_Inject_PWM_DutyCycle", "UpDown_CFG_Inject_PWM_DutyCycle" },
    { "Inject_Period", "Edit_CFG_Inject_PWM_Freq", "UpDown_CFG_Inject_PWM_Freq" },
    { "Pressure_1_Bar", "Edit_CFG_Pressure_1_Bar" },
    { "Inject_Auto", "CheckBox_CFG_Inject_Auto" },
    { "Inject_AutoTempGas", "Edit_CFG_Inject_Auto" },
    { "Inject_SC", "CheckBox_CFG_Inject_SC" },
    { "Inject_PMC", "CheckBox_CFG_Inject_PMC" },
    { "Inject_Corr", "CheckBox_CFG_Inject_Corr" },
    { "Inject_Corr_Count", "Edit_CFG_Inject_Corr_Count", "", "CheckBox_CFG_Inject_Corr" },
    { "Inject_Corr_Factor", "Edit_CFG_Inject_Corr_Factor", "", "CheckBox_CFG_Inject_Corr" },
    { "Check_Sensors", "RadioButton_CFG_Check_Sensors1 RadioButton_CFG_Check_Sensors2" },
    { "Sensor_OFF", "CheckBox_CFG_Sensor_OFF" },
    { "Inf_Diff_Press", "Edit_CFG_Influence_DifferentPressure" },
    { "Inf_Coll_Press_Big", "Edit_CFG_Influence_CollectorPressure_Big" },
    { "Inf_Coll_Press", "Edit_CFG_Influence_CollectorPressure" },
    { "Inf_Temp_Gas", "Edit_CFG_Influence_TempGas" },
    { "Inf_Lambda", "Edit_CFG_Influence_Lambda" },
    { "RPM_CollPress_1", "Edit_CFG_RPM_CollPress_1R Edit_CFG_RPM_CollPress_2L" },
    { "RPM_CollPress_2", "Edit_CFG_RPM_CollPress_2R Edit_CFG_RPM_CollPress_3L" },
    { "RPM_CollPress_3", "Edit_CFG_RPM_CollPress_3R Edit_CFG_RPM_CollPress_4R" },
    { "Infl_CollPress_B0", "Edit_CFG_Infl_CollPress_B0" },
    { "Infl_CollPress_B1", "Edit_CFG_Infl_CollPress_B1" },
    { "Infl_CollPress_B2", "Edit_CFG_Infl_CollPress_B2" },
    { "Infl_CollPress_B3", "Edit_CFG_Infl_CollPress_B3" },
    { "Infl_CollPress_S0", "Edit_CFG_Infl_CollPress_S0" },
    { "Infl_CollPress_S1", "Edit_CFG_Infl_CollPress_S1" },
    { "Infl_CollPress_S2", "Edit_CFG_Infl_CollPress_S2" },
    { "Infl_CollPress_S3", "Edit_CFG_Infl_CollPress_S3" },
    { "Infl_DiffPress_B", "Edit_CFG_Infl_DiffPress_B" },
    { "Infl_DiffPress_S", "Edit_CFG_Infl_DiffPress_S" },
    { "Infl_TempGas_B", "Edit_CFG_Infl_TempGas_B" },
    { "Infl_TempGas_S", "Edit_CFG_Infl_TempGas_S" },
    // Compared with its own default (50 with the power input, else 0), so that Default leaves it unmarked.
    { "Infl_Lambda", "Edit_CFG_Infl_Lambda" },
    { "GP_Link", "CheckBox_CFG_GP_Link" },
    { "PG_GAS_Accident", "CheckBox_CFG_PG_GAS_Accident" },
    { "GAS_Accident_Count", "Edit_CFG_GAS_Accident_Count" },
    { "MAZDA_ON_Inject", "CheckBox_CFG_MAZDA_ON_Inject" },
    { "LANOS_ON_Inject", "CheckBox_CFG_LANOS_ON_Inject" },
    { "MAZDA_Factor_Inject", "Edit_CFG_MAZDA_Factor_Inject" },
    { "GP_RPM_Petrol_Idle_ON", "CheckBox_CFG_GP_RPM_Petrol_Idle" },
    { "GP_RPM_Petrol_Idle", "Edit_CFG_GP_RPM_Petrol_Idle", "", "CheckBox_CFG_GP_RPM_Petrol_Idle" },
    { "GP_Cut_Off_Mode_Time_ON", "CheckBox_CFG_GP_Cut_Off_Mode_Time" },
    { "GP_Cut_Off_Mode_Time", "Edit_CFG_GP_Cut_Off_Mode_Time", "", "CheckBox_CFG_GP_Cut_Off_Mode_Time" },
    { "Petrol_Filter_ON", "CheckBox_CFG_Petrol_Filter_ON" },
    { "Petrol_Filter_Factor", "Edit_CFG_Petrol_Filter_Factor", "", "CheckBox_CFG_Petrol_Filter_ON" },
    { "PG_GAS_Hot_Engine", "CheckBox_CFG_PG_GAS_Hot_Engine" },
    { "Enrichment_Petrol_ON", "CheckBox_CFG_Enrichment_Petrol" },
    { "Enrichment_Petrol_RPM", "Edit_CFG_Enrichment_Petrol_RPM", "", "CheckBox_CFG_Enrichment_Petrol" },
    { "Enrichment_Petrol_mls", "Edit_CFG_Enrichment_Petrol_mls", "", "CheckBox_CFG_Enrichment_Petrol" },
    { "Service_Time_Block", "CheckBox_CFG_ST_Block_Gas" },
    { "Blow_Off_Mode_ON", "CheckBox_CFG_BO_On", "CheckBox_CFG_BO_On", "CheckBox_CFG_BO_On" },
    { "Blow_Off_Full_Group_ON", "CheckBox_CFG_BO_Full_Group", "CheckBox_CFG_BO_On", "CheckBox_CFG_BO_On" },
    { "Blow_Off_Valve_ON", "CheckBox_CFG_BO_Valve_ON", "CheckBox_CFG_BO_On", "CheckBox_CFG_BO_On" },
    { "Blow_Off_Press_High", "Edit_CFG_BO_Press_High", "CheckBox_CFG_BO_On", "CheckBox_CFG_BO_On" },
    { "Blow_Off_Press_Low", "Edit_CFG_BO_Press_Low", "CheckBox_CFG_BO_On", "CheckBox_CFG_BO_On" },
    { "Blow_Off_Gas_Pulse", "Edit_CFG_BO_Gas_Pulse", "CheckBox_CFG_BO_On", "CheckBox_CFG_BO_On" },
    { "Blow_Off_Gas_Period", "Edit_CFG_BO_Gas_Period", "CheckBox_CFG_BO_On", "CheckBox_CFG_BO_On" },
};

} // namespace

// Returns an entry for each control named by a known row, also when it does not differ, so the
// result tells which controls are to be plain as well as which are to be coloured. Nothing is
// changed here; the enabled and ticked states come through the callbacks in states.
std::vector<CFG_Control_Mark> CFG_Non_Default_Marks(
    const Configuration_Class& cfg, const Default_Conditions& conditions, const CFG_Control_States& states)
{
    std::vector<CFG_Control_Mark> marks;
    for (const Mark_Row& row : Mark_Rows) {
        const Member_Descriptor* d = Find_Member(QLatin1String(row.Key));
        if (!d)
            continue;
        const QStringList names = QString::fromLatin1(row.Controls).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString enabled_by = *row.Enabled_By ? QString::fromLatin1(row.Enabled_By) : names.front();
        bool available = states.Enabled(enabled_by);
        if (*row.Ticked_By)
            available = available && states.Checked(QLatin1String(row.Ticked_By));
        // Availability is tested first, so a control that is greyed or whose box is not ticked
        // gets a false mark whatever value the configuration holds.
        const bool differs = available && Differs_From_Factory(*d, conditions, cfg);
        for (const QString& name : names)
            marks.push_back({ name, differs });
    }
    // The high switch-back pressure counts while its label is enabled and its box ticked or not available.
    const QString high_box = QStringLiteral("CheckBox_CFG_GP_Pressure_High");
    // With the label enabled, a box that can be ticked but is not makes the value irrelevant,
    // while a greyed box no longer has a say and the value counts. This either-or does not fit a
    // Mark_Row, so the pressure is handled outside the table.
    const bool high_available = states.Enabled(QStringLiteral("Label_CFG_GP_Pressure_High"))
        && (states.Checked(high_box) || !states.Enabled(high_box));
    if (const Member_Descriptor* high = Find_Member(QStringLiteral("GP_Pressure_High")))
        marks.push_back({ QStringLiteral("Edit_CFG_GP_Pressure_High"),
            high_available && Differs_From_Factory(*high, conditions, cfg) });
    return marks;
}

// Compares the number held in the configuration with the limits of its up-down. The member is read
// instead of the control's position, so the result does not depend on what the control did with a
// number beyond its limits. Values within the limits are returned too, with Outside false.
std::vector<CFG_Range_Mark> CFG_Page_Editor::CFG_Out_Of_Range_Marks() const
{
    std::vector<CFG_Range_Mark> marks;
    if (!Config)
        return marks;
    for (const CFG_Editor_Row& row : CFG_Editor_Rows()) {
        if (row.Kind != CFG_Editor_Kind::Up_Down || !*row.Shown)
            continue;
        // For these rules the two numbers have different units: the duty editor holds a percentage
        // while Inject_Duty holds a value that also depends on the period, so a comparison with
        // the editor's limits would mean nothing.
        if (!CFG_Editor_Shows_Member(row.Rule))
            continue;
        const Member_Descriptor* d = Find_Member(QLatin1String(row.Key));
        if (!d || d->Kind != Member_Kind::Integer || !Controls.Exists(QLatin1String(row.Editor)))
            continue;
        const QString editor = QLatin1String(row.Editor);
        // Held, Minimum and Maximum are the undivided integers of the member and the up-down. They
        // have to be scaled by the member's divisor before they are shown beside the edit's text.
        CFG_Range_Mark mark { QLatin1String(row.Shown), d->Key_Text(), false, Member_Int(*Config, *d),
            Controls.Minimum(editor), Controls.Maximum(editor) };
        // A greyed editor or an empty range, with the minimum above the maximum, gives no mark.
        // With limits 10 to 255, a held 5 or 256 is outside while 10 and 255 are inside.
        mark.Outside = Controls.Enabled(editor) && mark.Minimum <= mark.Maximum
            && (mark.Held < mark.Minimum || mark.Held > mark.Maximum);
        marks.push_back(mark);
    }
    return marks;
}

// Takes the enabled state of the controls as the statement of what is on offer, so those states
// must already fit the connected controller. CFG_Show calls it before it fills the rows; done
// later, the boxes would still show options that had just been cleared.
void CFG_Drop_Unavailable_Options(Configuration_Class& cfg, const CFG_Control_States& states)
{
    const auto gone = [&states](const char* control) { return !states.Enabled(QLatin1String(control)); };
    if (gone("Label_CFG_PG_Preheating"))
        cfg.PG_Preheating = false;
    // Entries whose option buttons another member decides.
    if (gone("CheckBox_CFG_GP_RPM_Temp"))
        cfg.GP_RPM_Temp = false;
    // The fuel has two choices, so a missing CNG button makes the configuration LPG instead of
    // clearing a flag.
    if (gone("RadioButton_CFG_CNG"))
        cfg.LPG_on = true;
    if (gone("Label_CFG_Inject_Auto"))
        cfg.Inject_Auto = false;
    if (gone("Label_CFG_Auto_Corr_Map"))
        cfg.Auto_Corr_MAP = false;
    if (gone("Label_CFG_RPM_AutoFilter"))
        cfg.RPM_AutoFilter = false;
}

// ------------------------------------------------------------------------------------------------------------
// The editor rules

CFG_Page_Editor::CFG_Page_Editor(Program_Variant program, CFG_Editor_Controls& controls, CFG_Editor_Window& window)
    : Shown_By(program)
    , Controls(controls)
    , Window(window)
{
}

// Keeps the pointers and copies nothing, so both objects must outlive their use here. The methods
// that test Config go on to use Host without a test of its own, so a configuration must come
// together with a host.
void CFG_Page_Editor::Attach(Configuration_Class* configuration, CFG_Page_Host* host)
{
    Config = configuration;
    Host = host;
}

// The callbacks capture this editor and read the controls at the moment they are called. The
// result must not outlive the editor, and it reflects later changes of the controls.
CFG_Control_States CFG_Page_Editor::Control_States() const
{
    return { [this](const QString& name) { return Controls.Enabled(name); },
        [this](const QString& name) { return Controls.Checked(name); } };
}

QString CFG_Page_Editor::Scaled_Text_Of(int value, int divisor)
{
    return Scaled_Text(value, divisor);
}

// The direction is noted before the row runs, because the RPM_Sensitiv rule chooses the next
// increment from it. At position 300, a step up leads to steps of 50 and a step down to steps of
// 10.
void CFG_Page_Editor::Stepped(const CFG_Editor_Row& row, bool up)
{
    Last_Step_Up = up;
    Run_Row(row);
}

// Formats a number given in the member's own units without touching the configuration or a
// control. The lambda and level rules need their own conversion; the others divide by the member's
// divisor.
QString CFG_Page_Editor::Row_Text(const CFG_Editor_Row& row, int value) const
{
    const Member_Descriptor* d = Find_Member(QLatin1String(row.Key));
    if (!d)
        return QString::number(value);
    // A voltage, with two decimals as the other voltages: the "0,8 - 1,6 V" quotient has no end.
    if (row.Rule == CFG_Rule::Lambda_Support)
        return QString::number(Lambda_Support_Display(value, Config ? Config->Liambda_Type : QString(),
                                   QLatin1String(row.Key) == QLatin1String("Supp_Lambda") && Host->Power_Input()),
            'f', 2);
    // Maps the range 0 to 1023 onto 0 to 5: 1023 gives 5.0 and 512 gives about 2.50.
    if (row.Rule == CFG_Rule::Level_Threshold)
        return Format_Fixed(value * 5.0 / 1023.0, 4, 2);
    return Scaled_Text(value, d->Divisor);
}

// Tells whether a number for this row means anything on the connected controller. Show_Row_Value
// blanks the edit when it does not.
bool CFG_Page_Editor::Held_By_Controller(const CFG_Editor_Row& row) const
{
    // The values a capability decides; a controller without it keeps none, whatever the configuration holds.
    static const std::pair<const char*, const char*> Capability_Of_Key[] = {
        { "RPM_Sensitiv", "RPM_Sensitivity" },
        { "RPM_Filter", "RPM_Filter" },
    };
    // Version 0 skips the capability test, so the configuration's own values stay visible.
    if (Host->Firmware_Version() == 0)
        return true;
    // Only the listed keys depend on a capability. A key that is not listed falls through to true
    // and its value is shown.
    for (const auto& [key, capability] : Capability_Of_Key)
        if (QLatin1String(row.Key) == QLatin1String(key))
            return Host->Capability(QLatin1String(capability));
    return true;
}

// Changes the text of the linked edit and nothing else: the member and the up-down's position keep
// their values even when the text is left empty. Rows without a linked edit, or with an unknown
// key, are passed over.
void CFG_Page_Editor::Show_Row_Value(const CFG_Editor_Row& row, int value)
{
    if (!*row.Shown || !Find_Member(QLatin1String(row.Key)))
        return;
    // Beside a greyed editor the number would be the car file's or the controller's before.
    Set_Edit(QLatin1String(row.Shown), Held_By_Controller(row) ? Row_Text(row, value) : QString());
}

// Gives the text a position would have, without storing it. It has to agree with what Run_Special
// and Fill_Row write into the edits, so a new rule with its own display form needs a case here as
// well.
QString CFG_Page_Editor::Up_Down_Text(const QString& up_down, int position) const
{
    // The bytes are kept in a local variable because the lookup works on a plain pointer into
    // them.
    const QByteArray name = up_down.toLatin1();
    if (const CFG_Editor_Row* row = CFG_Editor_Row_Of(name.constData())) {
        switch (row->Rule) {
        case CFG_Rule::PWM_Duty:
        case CFG_Rule::Num_Save_Map:
        case CFG_Rule::Service_Time:
        case CFG_Rule::Service_Speed:
        case CFG_Rule::Inject_Num:
            return QString::number(position);
        case CFG_Rule::PWM_Freq:
            return Format_PWM_Freq(position, Host->Firmware_Version());
        case CFG_Rule::Period_Save_Map:
            // In the packed form the position counts hundreds, so 7 is shown as "700"; otherwise
            // the position is the number itself.
            return QString::number(Host->Defaults().Period_Packed ? position * 100 : position);
        default:
            return *row->Shown ? Row_Text(*row, position) : QString();
        }
    }
    // This up-down and the next are answered by name, after the row lookup. Position 20 gives
    // "0.2".
    if (up_down == QLatin1String("UpDown_CFG_Infl_CollPress"))
        return Scaled_Text(position, 100);
    if (up_down == QLatin1String("UpDown_CFG_Level_Etalon"))
        return Level_Etalon_Text(position);
    // A name that is not recognised gives an empty string.
    return {};
}

// Keeps two linked up-downs from meeting. When this row's value reaches the other's, the other is
// moved one of its own increments further, then stored and shown. Run_Row calls it before it
// stores this row's own value.
void CFG_Page_Editor::Apply_Push(const CFG_Editor_Row& row)
{
    auto self = Up_Down(QLatin1String(row.Editor));
    auto other = Up_Down(QLatin1String(row.Push));
    const CFG_Editor_Row* other_row = CFG_Editor_Row_Of(row.Push);
    if (!self || !other || !other_row)
        return;
    // A step can only reach the other's position; a typed value can pass it, and pushes it the same way.
    const int gap = row.Push_Direction * (other->Position() - self->Position());
    // The gap is positive while the other value is still ahead in the push direction. With
    // direction +1 and the other at 10, reaching 10 gives gap 0 and pushes. A typed 12 gives -2
    // and pushes as well, but the same -2 without typing is left alone.
    if (gap != 0 && !(self->Typed() && gap < 0))
        return;
    // The distance is the other up-down's increment, not this one's. With direction -1, this value
    // at 10 and an increment of 1, the other goes to 9.
    other->Set_Position(self->Position() + row.Push_Direction * other->Increment());
    if (const Member_Descriptor* d = Find_Member(QLatin1String(other_row->Key))) {
        // The position is read back from the control, so the stored number is the one the control
        // settled on. The pushed row is not run itself: its linked rules and its own code are not
        // triggered here.
        Set_Member_Int(*Config, *d, other->Position());
        Show_Row_Value(*other_row, other->Position());
    }
}

// Runs the full handling of an editor by its name, with the value the control holds now. Rules
// also use it to have another row recalculated; a name without a row does nothing.
void CFG_Page_Editor::Member_Changed(const QString& editor)
{
    if (const CFG_Editor_Row* row = CFG_Editor_Row_Of(editor.toLatin1().constData()))
        Run_Row(*row);
}

// Rows whose whole handling is their own; true when the row was handled.
bool CFG_Page_Editor::Run_Special(const CFG_Editor_Row& row)
{
    Configuration_Class& cfg = *Config;
    const int firmware = Host->Firmware_Version();
    const QString editor = QLatin1String(row.Editor);
    auto up_down = Up_Down(editor);
    // The extended rows get the first chance. A row handled there must not reach the switch below,
    // nor the common path of Run_Row.
    if (Run_Extended_Special(row))
        return true;
    // A combo text that is not one of its options gets the stored text back; the rest runs with that.
    auto checked_text = [&](const QStringList& options, const QString& stored) {
        QString text = Controls.Combo_Text(editor);
        if (Option_Index(text, options) == 0) {
            Controls.Show_Combo_Text(editor, stored);
            text = stored;
        }
        return text;
    };
    switch (row.Rule) {
    case CFG_Rule::RPM_Source: {
        cfg.RPM_Source = checked_text(RPM_Source_List(Shown_By), cfg.RPM_Source);
        // This goes to the host directly and so bypasses Send, which is why the test for enabled
        // changes is repeated here.
        if (CFG_Changes_Enabled)
            Host->Transmit_Item_Now_Direct(69);
        Host->RPM_Editors_Changed();
        return true;
    }
    case CFG_Rule::Liambda_Type: {
        // The type is stored first because the steps after it depend on it: CFG_Apply_Lambda_Type
        // works on the configuration, and the support row then formats its value by the new type.
        cfg.Liambda_Type = checked_text(Lambda_Type_List(), cfg.Liambda_Type);
        CFG_Apply_Lambda_Type(cfg);
        Host->Lambda_Type_Applied();
        // Runs the support row again, since its text is derived from the lambda type. Without this
        // the edit would keep the text worked out for the former type.
        Member_Changed(QStringLiteral("UpDown_CFG_Support_Lambda"));
        return true;
    }
    case CFG_Rule::Map_Type:
        // Nothing is stored under a sensor name here; the choice is turned into the Pressure_1_Bar
        // value.
        CFG_Select_MAP_Sensor(Controls.Combo_Text(editor));
        return true;
    case CFG_Rule::Inject_Type: {
        // A copy is taken before the member is overwritten. It serves both as the text to fall
        // back on and as the value to compare with.
        const QString stored = cfg.Inject_Type;
        const QString text = checked_text(Injector_Type_List(), stored);
        // The message belongs to a real change on a running page. It is left out when the type is
        // the same, when no type was stored before, while the main window is not shown or while
        // changes are held back.
        if (text != stored && !stored.isEmpty() && Host->Main_Window_Shown() && CFG_Changes_Enabled)
            Host->Show_Message(7, QStringLiteral("Error_MSG_Run_ACB"), 0x0000FF);
        cfg.Inject_Type = text;
        // The default timing goes into the configuration before the type is applied, because
        // CFG_Apply_Injector_Type fills the timing editors from there. The send follows both, so
        // that the item is complete.
        CFG_Default_Inject_Timing(cfg, firmware);
        CFG_Apply_Injector_Type();
        Send(70);
        Window.CFG_Mark_Non_Defaults();
        return true;
    }
    case CFG_Rule::Level_Type:
        Level_Type_Rule(Controls.Combo_Text(editor));
        return true;
    case CFG_Rule::Inject_Num: {
        // The step rule needs the new position and the old count together, so Inject_Num may be
        // overwritten only after this call. The position is then read back as the new count.
        up_down->Set_Position(CFG_Cylinder_Step(up_down->Position(), cfg.Inject_Num));
        cfg.Inject_Num = up_down->Position();
        Set_Edit(QStringLiteral("Edit_CFG_Inject_Num"), QString::number(cfg.Inject_Num));
        CFG_Apply_Cylinder_Count();
        Send(70);
        return true;
    }
    case CFG_Rule::PWM_Duty: {
        auto duty = Up_Down(QStringLiteral("UpDown_CFG_Inject_PWM_DutyCycle"));
        // The editor holds a percentage, while the member holds a duty worked out from that
        // percentage, the period and the firmware version. The stored period must therefore be
        // current here.
        cfg.Inject_Duty = PWM_Duty_From_Percent(duty->Position(), cfg.Inject_Period, firmware);
        Set_Edit(QStringLiteral("Edit_CFG_Inject_PWM_DutyCycle"), QString::number(duty->Position()));
        Send(73);
        Window.CFG_Mark_Non_Defaults();
        return true;
    }
    case CFG_Rule::PWM_Freq: {
        cfg.Inject_Period = up_down->Position();
        Set_Edit(QStringLiteral("Edit_CFG_Inject_PWM_Freq"), Format_PWM_Freq(cfg.Inject_Period, firmware));
        auto duty = Up_Down(QStringLiteral("UpDown_CFG_Inject_PWM_DutyCycle"));
        // A new period changes what the stored duty means. The percentage in the editor stays as
        // it is and the duty is worked out again from it, after the period has been stored;
        // otherwise the same duty would stand for another percentage.
        cfg.Inject_Duty = PWM_Duty_From_Percent(duty->Position(), cfg.Inject_Period, firmware);
        Send(73);
        Window.CFG_Mark_Non_Defaults();
        return true;
    }
    case CFG_Rule::Period_Save_Map: {
        const int p = up_down->Position();
        if (Host->Defaults().Period_Packed) {
            // In the packed form the low four bits are the period in hundreds and the high four
            // bits belong to Num_Save_Map. With 0x35 stored and position 7, the result is 0x30 |
            // 0x07 = 0x37 and the edit shows "700".
            cfg.Period_Save_Map = (cfg.Period_Save_Map & 0xF0) | (p & 0x0F);
            Set_Edit(QStringLiteral("Edit_CFG_Period_Save_Map"), QString::number(p * 100));
        } else {
            cfg.Period_Save_Map = p;
            Set_Edit(QStringLiteral("Edit_CFG_Period_Save_Map"), QString::number(p));
        }
        Send(79);
        return true;
    }
    case CFG_Rule::Num_Save_Map: {
        const int p = up_down->Position();
        // Replaces the high four bits and keeps the period in the low ones. With 0x35 stored and
        // position 4, this gives 64 + 5 = 69, which is 0x45.
        cfg.Period_Save_Map = p * 16 + (cfg.Period_Save_Map & 15);
        Set_Edit(QStringLiteral("Edit_CFG_Num_Save_Map"), QString::number(p));
        return true;
    }
    case CFG_Rule::Gas_Type: {
        // Choosing a fuel replaces a whole set of influence factors. While changes are held back,
        // as during a fill, this must not happen, or the factors just read from the configuration
        // would be lost to these presets.
        if (CFG_Changes_Enabled) {
            const bool lpg = Checked(QStringLiteral("RadioButton_CFG_LPG"));
            cfg.LPG_on = lpg;
            CFG_Set_All_Infl_CollPress(lpg ? 20 : 0);
            if (lpg)
                Set_Edit(QStringLiteral("Edit_CFG_Infl_CollPress"), Number_Text(0.2));
            // Each preset goes through the factor's own row, so it is stored, shown and sent like
            // a change made by hand.
            Set_And_Run("UpDown_CFG_Infl_TempGas_S", lpg ? 10 : 20);
            Set_And_Run("UpDown_CFG_Infl_TempGas_B", lpg ? 5 : 20);
            if (lpg)
                Set_Checked(QStringLiteral("CheckBox_CFG_CNG_Variator"), false);
            Host->Gas_Type_Applied(lpg);
            // The variator belongs to CNG, so its box and label are greyed with LPG.
            Set_Enabled(QStringLiteral("CheckBox_CFG_CNG_Variator"), !lpg);
            Set_Enabled(QStringLiteral("Label_CFG_CNG_Variator"), !lpg);
            Send(92);
        }
        Window.CFG_Mark_Non_Defaults();
        return true;
    }
    case CFG_Rule::Variator: {
        cfg.CNG_Variator = Checked(QStringLiteral("CheckBox_CFG_CNG_Variator"));
        CFG_Apply_Cylinder_Count();
        Host->Variator_Applied(cfg.CNG_Variator);
        // Switching the variator also resets the time: 0 with it and 20 without. The edit shows
        // tenths, so 20 appears as "2". The position, the member and the text are set together
        // here because the row of PG_Time is not run.
        cfg.PG_Time = cfg.CNG_Variator ? 0 : 20;
        Up_Down(QStringLiteral("UpDown_CFG_PG_Time"))->Set_Position(cfg.PG_Time);
        Set_Edit(QStringLiteral("Edit_CFG_PG_Time"), Scaled_Text(cfg.PG_Time, 10));
        Send(92);
        return true;
    }
    case CFG_Rule::Level_Threshold:
        // The software sensor measures consumption: its thresholds are not the fitter's.
        return Level_Software();
    case CFG_Rule::Level_Invert:
        // The LEDs read the check box.
        CFG_Show_Level_LEDs();
        // False lets Run_Row go on to store and send the member; only the LEDs needed a step of
        // their own.
        return false;
    default:
        return false;
    }
}

// The common path of a changed control. Special rows leave early; the others read their value,
// apply the rules that must see the old state, store and show the value, run the linked rules and
// then send. The linked rules read the configuration rather than the control, so they must stay
// after the store.
void CFG_Page_Editor::Run_Row(const CFG_Editor_Row& row)
{
    if (!Config)
        return;
    const Member_Descriptor* d = Find_Member(QLatin1String(row.Key));
    const QString editor = QLatin1String(row.Editor);
    if (!d || !Controls.Exists(editor))
        return;
    if (Run_Special(row))
        return;
    Configuration_Class& cfg = *Config;
    // A negative code in the row stands for the member's own code. A 0 is kept and means that
    // nothing is sent. The rules below may still replace the code.
    int code = row.Code < 0 ? d->Code : row.Code;
    int value = 0;
    switch (row.Kind) {
    case CFG_Editor_Kind::Up_Down:
    case CFG_Editor_Kind::Track_Bar:
        value = Controls.Position(editor);
        break;
    case CFG_Editor_Kind::Check:
    case CFG_Editor_Kind::Radio_On:
        value = Checked(editor) ? 1 : 0;
        break;
    case CFG_Editor_Kind::Radio_Off:
        // The button stands for the off state, so ticking it stores 0.
        value = Checked(editor) ? 0 : 1;
        break;
    case CFG_Editor_Kind::Combo:
        // A combo that no special rule has handled ends here: nothing is stored, sent or
        // recoloured.
        return;
    }

    // Rules that act before the value is stored.
    if (*row.Push)
        Apply_Push(row);
    if (row.Rule == CFG_Rule::PG_RPM) {
        auto idle = Up_Down(QStringLiteral("UpDown_CFG_GP_RPM_Petrol_Idle"));
        // The petrol idle speed has to stay below the switch-over speed while its option is on.
        // Lowering the switch-over speed to 1500 with the idle speed at 1500 moves the idle speed
        // to 1400.
        if (cfg.GP_RPM_Petrol_Idle_ON && idle->Position() >= value) {
            idle->Set_Position(value - 100);
            cfg.GP_RPM_Petrol_Idle = idle->Position();
            Set_Edit(QStringLiteral("Edit_CFG_GP_RPM_Petrol_Idle"), QString::number(idle->Position()));
        }
        // The item to send depends on whether the idle option is both on and offered, so the code
        // from the row or the member table is replaced in either case.
        code = cfg.GP_RPM_Petrol_Idle_ON && Own_Enabled(QStringLiteral("CheckBox_CFG_GP_RPM_Petrol_Idle")) ? 159 : 67;
    }

    Set_Member_Int(cfg, *d, value);
    Show_Row_Value(row, value);

    // Linked rules.
    switch (row.Rule) {
    case CFG_Rule::PG_Pressure:
        // PG_Pressure has to be at least one unit above GP_Pressure. If it falls to 100 while
        // GP_Pressure is 100, then 99 < 100 holds and GP_Pressure is moved to 99. With those
        // values the test in the mirror rule below fails, so the two rules do not keep pushing
        // each other.
        if (cfg.PG_Pressure - 1 < cfg.GP_Pressure) {
            Up_Down(QStringLiteral("UpDown_CFG_GP_Pressure"))->Set_Position(cfg.PG_Pressure - 1);
            CFG_GP_Pressure_Changed();
        }
        break;
    case CFG_Rule::GP_Pressure:
        // The same limit seen from the other side: raising GP_Pressure to 100 with PG_Pressure at
        // 100 moves PG_Pressure to 101.
        if (cfg.PG_Pressure - 1 < cfg.GP_Pressure) {
            Up_Down(QStringLiteral("UpDown_CFG_PG_Pressure"))->Set_Position(cfg.GP_Pressure + 1);
            CFG_PG_Pressure_Changed();
        }
        break;
    case CFG_Rule::RPM_Sensitiv: {
        auto u = Up_Down(editor);
        // The increment changes at the edges of the bands, and there the direction decides. From
        // 10 the next steps are 10 after a step up and 1 after a step down, so the arrows can
        // leave the edge either way with the right step.
        if (u->Position() == 10)
            u->Set_Increment(Last_Step_Up ? 10 : 1);
        else if (u->Position() == 300)
            u->Set_Increment(Last_Step_Up ? 50 : 10);
        else if (u->Typed())
            // A typed value lands inside a band: the arrows step as they do there.
            u->Set_Increment(u->Position() < 10 ? 1 : u->Position() < 300 ? 10 : 50);
        Host->RPM_Editors_Changed();
        break;
    }
    case CFG_Rule::RPM_AutoFilter:
        if (Own_Enabled(QStringLiteral("Label_CFG_RPM_AutoFilter"))) {
            // The manual filter can be edited only while the automatic one is off.
            for (const char* name : { "Label_CFG_RPM_Filter", "Edit_CFG_RPM_Filter", "UpDown_CFG_RPM_Filter" })
                Set_Enabled(QLatin1String(name), !cfg.RPM_AutoFilter);
        } else {
            // While the option is not on offer, the value is stored but its item is not sent.
            code = 0;
        }
        Host->RPM_Editors_Changed();
        break;
    case CFG_Rule::RPM_Virtual:
        // Virtual RPM makes the real sensitivity and the RPM bands meaningless, so the group is
        // greyed. The same call switches the RPM filter editors the other way.
        CFG_Enable_RPM_Sensitivity_Group(!cfg.RPM_Virtual);
        if (cfg.RPM_Virtual) {
            // The influence factors go back to the preset of the fuel, 20 for LPG and 0 otherwise,
            // which are the values the Gas_Type rule uses too.
            CFG_Set_All_Infl_CollPress(cfg.LPG_on ? 20 : 0);
        } else {
            // The group call above has just enabled these three without asking the firmware. The
            // capability test must come after it to have the last word.
            Enable_By_Capability(QStringLiteral("RPM_Sensitivity"),
                { "Label_CFG_RPM_Sensitiv", "Edit_CFG_RPM_Sensitiv", "UpDown_CFG_RPM_Sensitiv" });
        }
        {
            // The caption names the virtual scaler also with the option; the hint tells what the firmware offers.
            const bool capable = Host->Capability(QStringLiteral("RPM_Sensitivity"));
            const bool v = cfg.RPM_Virtual || !capable;
            const QString scaler = QStringLiteral("Button_CFG_RPM_Scaler");
            const QString caption
                = Host->Text(v ? QStringLiteral("Button_CFG_RPM_Scaler_V") : QStringLiteral("Button_CFG_RPM_Scaler"));
            // An empty text leaves the present caption in place, so the button does not end up
            // blank.
            if (!caption.isEmpty())
                Controls.Set_Text(scaler, caption);
            Controls.Set_Hint(scaler,
                Wrap_Hint_Text(
                    Host->Text(capable ? QStringLiteral("RPM_Scaler_Hint") : QStringLiteral("RPM_Scaler_V_Hint")), 30));
        }
        break;
    case CFG_Rule::Auto_Corr_Map:
        // Automatic correction relies on saved maps, so turning it on ticks map saving as well.
        // Turning it off leaves that box as it is.
        if (cfg.Auto_Corr_MAP)
            Set_Checked(QStringLiteral("CheckBox_CFG_Save_Map"), true);
        break;
    case CFG_Rule::Pressure_1_Bar:
        // The sensor name is derived from this pressure, so the combo has to follow whenever the
        // number is edited directly.
        CFG_Show_MAP_Type();
        break;
    case CFG_Rule::Liambda_Sensor:
        Host->Lambda_Sensor_Applied(cfg.Liambda_Sensor);
        break;
    case CFG_Rule::Sensor_OFF:
        CFG_Enable_Sensor_Editors(!cfg.Sensor_OFF);
        break;
    case CFG_Rule::PG_Preheating:
        CFG_Enable_Preheating(cfg.PG_Preheating);
        break;
    case CFG_Rule::GP_RPM_Temp:
        CFG_Enable_GP_RPM_Editors(cfg.GP_RPM_Temp);
        break;
    case CFG_Rule::Petrol_Filter_ON:
        CFG_Enable_Petrol_Filter_Editors(cfg.Petrol_Filter_ON);
        break;
    case CFG_Rule::Petrol_Pass_ON:
        // With petrol pass on, the arrows change the number of cylinders by two.
        Up_Down(QStringLiteral("UpDown_CFG_Inject_Num"))->Set_Increment(cfg.Petrol_Pass_ON ? 2 : 1);
        Host->Petrol_Pass_Applied(cfg.Petrol_Pass_ON);
        break;
    case CFG_Rule::Inject_Start:
        // One editor serves both members, so the second start value is kept equal to the first.
        cfg.Inject_Start_2 = cfg.Inject_Start;
        break;
    case CFG_Rule::Inject_Auto:
        Set_Enabled(QStringLiteral("Edit_CFG_Inject_Auto"), cfg.Inject_Auto);
        Set_Enabled(QStringLiteral("UpDown_CFG_Inject_Auto"), cfg.Inject_Auto);
        break;
    case CFG_Rule::Inject_Corr:
        CFG_Enable_Inject_Corr(cfg.Inject_Corr);
        break;
    case CFG_Rule::Inject_PMC:
        Send(code);
        // The item has already been sent above, ahead of the host's update and the message.
        // Clearing the code keeps the end of this method from sending it a second time.
        code = 0;
        if (Host->Main_Window_Shown() && CFG_Changes_Enabled) {
            Host->Injector_Type_Applied();
            Host->Show_Message(7, QStringLiteral("Error_MSG_Run_ACB"), 0x0000FF);
        }
        break;
    case CFG_Rule::Level_Threshold:
        CFG_Show_Level_LEDs();
        // The code follows from the digit that ends the key: 0 gives 83 and 2 gives 85. Keys that
        // use this rule must therefore end in a digit.
        code = 83 + (QLatin1String(row.Key).back().toLatin1() - '0');
        break;
    case CFG_Rule::GP_Pressure_High_ON:
        CFG_Enable_GP_Pressure_High(cfg.GP_Pressure_High_ON);
        break;
    case CFG_Rule::Enrichment_Petrol:
        CFG_Enable_Enrichment_Petrol(cfg.Enrichment_Petrol_ON);
        break;
    case CFG_Rule::GP_Cut_Off_ON:
        CFG_Enable_GP_Cut_Off_Time(cfg.GP_Cut_Off_Mode_Time_ON);
        break;
    case CFG_Rule::Blow_Off_ON:
        CFG_Enable_Blow_Off(cfg.Blow_Off_Mode_ON);
        break;
    default:
        // Rules without a case above, rows with no rule among them, are passed on here together
        // with the code found so far.
        Run_Extended_Rule(row, code);
        break;
    }

    if (row.Direct) {
        // The direct way does not pass through Send, so the two conditions of Send are repeated
        // here.
        if (CFG_Changes_Enabled && code > 0)
            Host->Transmit_Item_Now_Direct(code);
    } else {
        Send(code);
    }
    if (row.Recolour)
        Window.CFG_Mark_Non_Defaults();
    const QLatin1String key(row.Key);
    if (key == QLatin1String("PG_Temper") || key == QLatin1String("GP_TempVap"))
        Host->Switch_Over_Temperatures_Shown();
}

// Turns a chosen sensor name into a pressure. The pressure is the stored value and the name is
// only a view of it, so a name without a value is replaced in the combo by the one that fits the
// stored pressure.
void CFG_Page_Editor::CFG_Select_MAP_Sensor(const QString& name)
{
    if (!Config)
        return;
    // The second entry of the table is accepted without changing the pressure, and the combo keeps
    // it as its text.
    if (name == MAP_Sensor_Table()[1].Name)
        return;
    if (const auto value = CFG_MAP_Type_Value(name)) {
        // The position is set first because the handler called next is the one for a changed
        // pressure; storing and sending are left to it.
        Up_Down(QStringLiteral("UpDown_CFG_Pressure_1_Bar"))->Set_Position(*value);
        CFG_Pressure_1_Bar_Changed();
        return;
    }
    CFG_Show_MAP_Type();
}

void CFG_Page_Editor::CFG_Show_MAP_Type()
{
    if (!Config)
        return;
    Controls.Show_Combo_Text(QStringLiteral("ComboBox_CFG_Map_Type"), CFG_MAP_Type_Name(Config->Pressure_1_Bar));
}

// Sets the count in the configuration, the up-down and the edit together. Where the firmware has a
// fixed count, the given number is ignored: asking for 6 then stores 4, and the up-down is greyed.
void CFG_Page_Editor::CFG_Set_Cylinder_Count(int n)
{
    if (!Config)
        return;
    auto up_down = Up_Down(QStringLiteral("UpDown_CFG_Inject_Num"));
    const bool fixed = CFG_Cylinders_Fixed(Host->Firmware_Version());
    Config->Inject_Num = fixed ? 4 : n;
    up_down->Set_Enabled(!fixed);
    up_down->Set_Position(Config->Inject_Num);
    Set_Edit(QStringLiteral("Edit_CFG_Inject_Num"), QString::number(Config->Inject_Num));
}

void CFG_Page_Editor::CFG_Apply_Cylinder_Count()
{
    if (!Config)
        return;
    Host->Cylinder_Count_Applied(Config->Inject_Num, Config->MonoInject);
}

// Brings the timing editors into line with the injector type. A type from the table has locked
// editors that show 0, while the free type opens them with the stored numbers. The duty is shown
// as a percentage, so period and duty must both be in the configuration before the call.
void CFG_Page_Editor::CFG_Apply_Injector_Type()
{
    if (!Config)
        return;
    Configuration_Class& cfg = *Config;
    const int firmware = Host->Firmware_Version();
    // The positions set below are not changes by the user, so sending is held back until the end
    // of the method.
    CFG_Changes_Enabled = false;
    Up_Down(QStringLiteral("UpDown_CFG_Inject_PWM_Freq"))->Set_Increment(firmware < 400 ? 1 : 10);
    const bool another = Option_Index(cfg.Inject_Type, Injector_Type_List()) == Injector_Type_Another;
    const char* const timing[] = { "Label_CFG_Inject_Start", "Edit_CFG_Inject_Start", "UpDown_CFG_Inject_Start",
        "Label_CFG_Inject_PWM_DutyCycle", "Edit_CFG_Inject_PWM_DutyCycle", "UpDown_CFG_Inject_PWM_DutyCycle",
        "Label_CFG_Inject_PWM_Freq", "Edit_CFG_Inject_PWM_Freq", "UpDown_CFG_Inject_PWM_Freq" };
    const char* const accelerator[] = { "Label_CFG_Inject_PWM_Accelerator", "Edit_CFG_Inject_PWM_Accelerator",
        "UpDown_CFG_Inject_PWM_Accelerator" };
    auto start = Up_Down(QStringLiteral("UpDown_CFG_Inject_Start"));
    auto duty = Up_Down(QStringLiteral("UpDown_CFG_Inject_PWM_DutyCycle"));
    auto freq = Up_Down(QStringLiteral("UpDown_CFG_Inject_PWM_Freq"));
    auto accel = Up_Down(QStringLiteral("UpDown_CFG_Inject_PWM_Accelerator"));
    const QString inject_auto = QStringLiteral("CheckBox_CFG_Inject_Auto");
    if (!another) {
        // A type of the table: its timing is fixed, the editors show 0 and stay locked.
        const bool reduced = Host->KR_Model();
        // The label follows the box as the box's own state (the page may be disabled as a whole meanwhile).
        const bool automatic = !reduced && Host->Capability(QStringLiteral("Inject_Auto"));
        Set_Enabled(inject_auto, automatic);
        Set_Enabled(QStringLiteral("Label_CFG_Inject_Auto"), automatic);
        // The zeros have to be written before CFG_Apply_Injector_Type_Timing is called below; the
        // other way round they would wipe out any timing it puts into the configuration.
        cfg.Inject_Start = cfg.Inject_Start_2 = cfg.Inject_Duty = cfg.Inject_Period = 0;
        for (auto& u : { start, duty, freq, accel })
            u->Set_Position(0);
        for (const char* edit : { "Edit_CFG_Inject_Start", "Edit_CFG_Inject_PWM_DutyCycle", "Edit_CFG_Inject_PWM_Freq",
                 "Edit_CFG_Inject_PWM_Accelerator" })
            Set_Edit(QLatin1String(edit), QStringLiteral("0"));
        for (const char* name : timing)
            Set_Enabled(QLatin1String(name), false);
        for (const char* name : accelerator)
            Set_Enabled(QLatin1String(name), false);
        CFG_Apply_Injector_Type_Timing(cfg, firmware);
    } else {
        for (const char* name : timing)
            Set_Enabled(QLatin1String(name), true);
        start->Set_Position(cfg.Inject_Start);
        Set_Edit(QStringLiteral("Edit_CFG_Inject_Start"), QString::number(cfg.Inject_Start));
        freq->Set_Position(cfg.Inject_Period);
        Set_Edit(QStringLiteral("Edit_CFG_Inject_PWM_Freq"), Format_PWM_Freq(cfg.Inject_Period, firmware));
        // The reverse of the conversion in the PWM_Duty rule: the stored duty is turned into a
        // percentage with the same period and firmware version.
        const int percent = Get_PWM_Duty_Percent(cfg.Inject_Duty, cfg.Inject_Period, firmware);
        duty->Set_Position(percent);
        Set_Edit(QStringLiteral("Edit_CFG_Inject_PWM_DutyCycle"), QString::number(percent));
        // The accelerator depends on the state of the PMC label, so that label must be up to date
        // before this runs. Without it the three controls are greyed and the stored accelerator is
        // not shown.
        const bool has_accelerator = Own_Enabled(QStringLiteral("Label_CFG_Inject_PMC"));
        for (const char* name : accelerator)
            Set_Enabled(QLatin1String(name), has_accelerator);
        if (has_accelerator) {
            accel->Set_Position(cfg.Inject_Accelerator);
            Set_Edit(QStringLiteral("Edit_CFG_Inject_PWM_Accelerator"), QString::number(cfg.Inject_Accelerator));
        }
        // The free type excludes automatic injection, so the box, the member and the controls that
        // belong to it are all switched off here.
        Controls.Show_Checked(inject_auto, false);
        cfg.Inject_Auto = false;
        Set_Enabled(inject_auto, false);
        Set_Enabled(QStringLiteral("Label_CFG_Inject_Auto"), false);
        Set_Enabled(QStringLiteral("Edit_CFG_Inject_Auto"), false);
        Set_Enabled(QStringLiteral("UpDown_CFG_Inject_Auto"), false);
    }
    Host->Injector_Type_Applied();
    // Set to true whatever it was before. CFG_Show relies on this: it turns changes off itself and
    // has them turned on again by this call near its end.
    CFG_Changes_Enabled = true;
}

// Greys or frees the editors that depend on the sensors. It works from broad to narrow: whole
// lists follow e first, then options, capabilities and the controller model take single controls
// back. A control must therefore be put into its list before the narrower tests, not after them.
void CFG_Page_Editor::CFG_Enable_Sensor_Editors(bool e)
{
    if (!Config)
        return;
    const char* const sensor_rows[] = { "Label_CFG_Influence_DifferentPressure", "Edit_CFG_Influence_DifferentPressure",
        "UpDown_CFG_Influence_DifferentPressure", "Edit_CFG_Support_DifferentPressure",
        "UpDown_CFG_Support_DifferentPressure", "Label_CFG_Influence_CollectorPressure",
        "Label_CFG_InflCollPress_Small", "Label_CFG_InflCollPress_Big", "Edit_CFG_Influence_CollectorPressure",
        "UpDown_CFG_Influence_CollectorPressure", "Edit_CFG_Influence_CollectorPressure_Big",
        "UpDown_CFG_Influence_CollectorPressure_Big", "Edit_CFG_Support_CollectorPressure",
        "UpDown_CFG_Support_CollectorPressure", "Label_CFG_Influence_TempGas", "Edit_CFG_Influence_TempGas",
        "UpDown_CFG_Influence_TempGas", "Edit_CFG_Support_TempGas", "UpDown_CFG_Support_TempGas", "Label_CFG_PG_Temper",
        "Edit_CFG_PG_Temper", "UpDown_CFG_PG_Temper", "Label_CFG_Infl_RPM", "GroupBox_CFG_CollPress_RPM_S",
        "GroupBox_CFG_CollPress_RPM_B", "Edit_CFG_RPM_CollPress_1R", "Edit_CFG_RPM_CollPress_2L",
        "Edit_CFG_RPM_CollPress_2R", "Edit_CFG_RPM_CollPress_3L", "Edit_CFG_RPM_CollPress_3R",
        "Edit_CFG_RPM_CollPress_4R", "UpDown_CFG_RPM_CollPress_1", "UpDown_CFG_RPM_CollPress_2",
        "UpDown_CFG_RPM_CollPress_3", "UpDown_CFG_Supp_CollPress", "CheckBox_CFG_PG_Preheating",
        "Label_CFG_PG_Preheating", "Edit_CFG_PG_Preheating", "UpDown_CFG_PG_Preheating", "Label_CFG_GP_TempVap",
        "Edit_CFG_GP_TempVap", "UpDown_CFG_GP_TempVap" };
    for (const char* name : sensor_rows)
        Set_Enabled(QLatin1String(name), e);
    // Four factors on each of the two sides, S0 to S3 and B0 to B3, which makes eight pairs of
    // edit and up-down.
    for (int i = 0; i < 4; ++i)
        for (const char* side : { "S", "B" }) {
            Set_Enabled(QStringLiteral("Edit_CFG_Infl_CollPress_%1%2").arg(QLatin1String(side)).arg(i), e);
            Set_Enabled(QStringLiteral("UpDown_CFG_Infl_CollPress_%1%2").arg(QLatin1String(side)).arg(i), e);
        }
    if (e) {
        // The list above has just enabled the preheating editors. They stay enabled only if the
        // option is on and the firmware offers it.
        const bool preheating = Config->PG_Preheating && Host->Capability(QStringLiteral("Preheating"));
        Set_Enabled(QStringLiteral("Edit_CFG_PG_Preheating"), preheating);
        Set_Enabled(QStringLiteral("UpDown_CFG_PG_Preheating"), preheating);
        Enable_By_Capability(QStringLiteral("Inject_Auto"), { "CheckBox_CFG_Inject_Auto", "Label_CFG_Inject_Auto" });
    } else {
        for (const char* name : { "CheckBox_CFG_Inject_Auto", "Edit_CFG_Inject_Auto", "UpDown_CFG_Inject_Auto" })
            Set_Enabled(QLatin1String(name), false);
    }
    const bool reduced = Host->KR_Model();
    const bool blow_off = e && !reduced && Host->Capability(QStringLiteral("Blow_Off"));
    for (const char* name : { "CheckBox_CFG_GP_Pressure_High", "CheckBox_CFG_BO_On", "Label_CFG_BO_On" })
        Set_Enabled(QLatin1String(name), blow_off);
    // The reduced model takes preheating away even when the sensors are on. It also turns e off
    // for the list that follows, so the pressure and temperature rows there are greyed while the
    // lists above keep the state they were given.
    if (reduced) {
        for (const char* name : { "CheckBox_CFG_PG_Preheating", "Label_CFG_PG_Preheating", "Edit_CFG_PG_Preheating",
                 "UpDown_CFG_PG_Preheating" })
            Set_Enabled(QLatin1String(name), false);
        e = false;
    }
    const char* const pressure_rows[] = { "Label_CFG_PG_Pressure", "Edit_CFG_PG_Pressure", "UpDown_CFG_PG_Pressure",
        "Label_CFG_GP_Pressure", "Edit_CFG_GP_Pressure", "UpDown_CFG_GP_Pressure", "Label_CFG_SaveMap_TempVap",
        "Edit_CFG_SaveMap_TempVap", "UpDown_CFG_SaveMap_TempVap", "Edit_CFG_Infl_DiffPress_S",
        "UpDown_CFG_Infl_DiffPress_S", "Edit_CFG_Infl_DiffPress_B", "UpDown_CFG_Infl_DiffPress_B",
        "Edit_CFG_Supp_DiffPress", "UpDown_CFG_Supp_DiffPress", "Edit_CFG_Infl_TempGas_S", "UpDown_CFG_Infl_TempGas_S",
        "Edit_CFG_Infl_TempGas_B", "UpDown_CFG_Infl_TempGas_B", "Edit_CFG_Supp_TempGas", "UpDown_CFG_Supp_TempGas" };
    for (const char* name : pressure_rows)
        Set_Enabled(QLatin1String(name), e);
}

// Makes two check boxes behave like a pair of radio buttons: ticking one unticks the other, stores
// the polarity and sends it. Clicks during a fill are ignored, because CFG_Show sets both boxes
// itself.
void CFG_Page_Editor::Polarity_Clicked(bool plus)
{
    if (Filling || !Config)
        return;
    const QString self
        = plus ? QStringLiteral("CheckBox_CFG_Polarity_Plius") : QStringLiteral("CheckBox_CFG_Polarity_Minus");
    const QString other
        = plus ? QStringLiteral("CheckBox_CFG_Polarity_Minus") : QStringLiteral("CheckBox_CFG_Polarity_Plius");
    if (Checked(self)) {
        Window.CFG_Draw_Polarity(plus);
        // If unticking the other box comes back here as a click, that box is unticked while this
        // one is ticked. Neither branch applies then, and the exchange ends.
        Set_Checked(other, false);
        Config->Polarity_Pulse = plus;
        Send(82);
    } else if (!Checked(other)) {
        // One of the two always stays ticked.
        Set_Checked(self, true);
    }
}

void CFG_Page_Editor::CFG_Enable_Petrol_Filter_Editors(bool e)
{
    for (const char* name : { "Edit_CFG_Petrol_Filter", "UpDown_CFG_Petrol_Filter", "Label_CFG_Petrol_Filter_Factor",
             "Edit_CFG_Petrol_Filter_Factor" })
        Set_Enabled(QLatin1String(name), e);
}

// Without the filter the box is unticked before it is greyed, so a hidden choice cannot stay on.
// The editors then follow the box and not e: an offered but unticked filter leaves them greyed.
void CFG_Page_Editor::CFG_Enable_Petrol_Filter(bool e)
{
    if (!e)
        Set_Checked(QStringLiteral("CheckBox_CFG_Petrol_Filter_ON"), false);
    Set_Enabled(QStringLiteral("CheckBox_CFG_Petrol_Filter_ON"), e);
    Set_Enabled(QStringLiteral("Label_CFG_Petrol_Filter_ON"), e);
    CFG_Enable_Petrol_Filter_Editors(Checked(QStringLiteral("CheckBox_CFG_Petrol_Filter_ON")));
}

// Withdrawing the option also unticks it. Offering it again does not bring the tick back.
void CFG_Page_Editor::CFG_Enable_Petrol_Pass(bool e)
{
    if (!e)
        Set_Checked(QStringLiteral("CheckBox_CFG_Petrol_Pass_ON"), false);
    Set_Enabled(QStringLiteral("CheckBox_CFG_Petrol_Pass_ON"), e);
    Set_Enabled(QStringLiteral("Label_CFG_Petrol_Pass_ON"), e);
}

// Covers the sensitivity, the RPM bands and the factors that belong to them. It does not ask for
// capabilities, so a caller that needs such a limit has to apply it afterwards, as the RPM_Virtual
// rule does.
void CFG_Page_Editor::CFG_Enable_RPM_Sensitivity_Group(bool e)
{
    for (const char* name : { "Label_CFG_RPM_Sensitiv", "Edit_CFG_RPM_Sensitiv", "UpDown_CFG_RPM_Sensitiv",
             "Label_CFG_Infl_RPM", "GroupBox_CFG_CollPress_RPM_S", "GroupBox_CFG_CollPress_RPM_B",
             "Edit_CFG_RPM_CollPress_1R", "Edit_CFG_RPM_CollPress_2L", "Edit_CFG_RPM_CollPress_2R",
             "Edit_CFG_RPM_CollPress_3L", "Edit_CFG_RPM_CollPress_3R", "Edit_CFG_RPM_CollPress_4R",
             "UpDown_CFG_RPM_CollPress_1", "UpDown_CFG_RPM_CollPress_2", "UpDown_CFG_RPM_CollPress_3",
             "Label_CFG_RPM_CollPress_1p", "Label_CFG_RPM_CollPress_2p", "Button_CFG_RPM_set" })
        Set_Enabled(QLatin1String(name), e);
    // Starts at 1: the factors S0 and B0 remain usable without the RPM bands.
    for (int i = 1; i < 4; ++i)
        for (const char* side : { "S", "B" }) {
            Set_Enabled(QStringLiteral("Edit_CFG_Infl_CollPress_%1%2").arg(QLatin1String(side)).arg(i), e);
            Set_Enabled(QStringLiteral("UpDown_CFG_Infl_CollPress_%1%2").arg(QLatin1String(side)).arg(i), e);
        }
    // Switched the opposite way: these editors are free while the sensitivity group is greyed.
    for (const char* name : { "Label_CFG_RPM_Filter", "Edit_CFG_RPM_Filter", "UpDown_CFG_RPM_Filter" })
        Set_Enabled(QLatin1String(name), !e);
}

// Gives the eight collector-pressure factors the same value, in hundredths, so 20 stands for 0.2.
// Each one goes through its own row and is stored, shown and, unless changes are held back, sent
// separately.
void CFG_Page_Editor::CFG_Set_All_Infl_CollPress(int value)
{
    for (int i = 0; i < 4; ++i) {
        Set_And_Run(QStringLiteral("UpDown_CFG_Infl_CollPress_S%1").arg(i).toLatin1().constData(), value);
        Set_And_Run(QStringLiteral("UpDown_CFG_Infl_CollPress_B%1").arg(i).toLatin1().constData(), value);
    }
}

// Stores which of the three petrol injection modes is ticked and then decides which options the
// mode leaves open. Options that the mode excludes are unticked as well as greyed, so that they do
// not stay on unseen.
void CFG_Page_Editor::Petrol_Mode_Rule()
{
    if (!Config)
        return;
    Configuration_Class& cfg = *Config;
    const bool sequent = Checked(QStringLiteral("RadioButton_CFG_SequentInjection"));
    const bool mono = Checked(QStringLiteral("RadioButton_CFG_MonoInjection"));
    // Two flags hold three modes: sequential has both false, mono sets MonoInject, and the
    // remaining button sets NoSequentInject.
    cfg.NoSequentInject = !sequent && !mono;
    cfg.MonoInject = mono;
    CFG_Inject_Mode_Changed = true;
    Host->Inject_Mode_Applied(mono);
    Send(82);
    if (!mono) {
        // The labels are set from the capabilities first because the two calls after this block
        // read them with Own_Enabled. In mono mode both of those calls get false anyway, so the
        // labels need no update.
        Enable_By_Capability(QStringLiteral("Petrol_Filter"), { "Label_CFG_Petrol_Filter_ON" });
        Enable_By_Capability(QStringLiteral("Petrol_Pass"), { "Label_CFG_Petrol_Pass_ON" });
    }
    // The filter goes with sequential injection and the pass with the non-sequential mode, so at
    // most one of the two is on offer.
    CFG_Enable_Petrol_Filter(sequent && Own_Enabled(QStringLiteral("Label_CFG_Petrol_Filter_ON")));
    CFG_Enable_Petrol_Pass(!sequent && !mono && Own_Enabled(QStringLiteral("Label_CFG_Petrol_Pass_ON")));
    Set_Enabled(QStringLiteral("CheckBox_CFG_Save_Map"), !mono);
    Set_Enabled(QStringLiteral("Label_CFG_Save_Map"), !mono);
    if (sequent) {
        Enable_By_Capability(
            QStringLiteral("Auto_Corr_Map"), { "Label_CFG_Auto_Corr_Map", "CheckBox_CFG_Auto_Corr_Map" });
        Set_Checked(QStringLiteral("CheckBox_CFG_Petrol_Filter_ON"), true);
        Enable_By_Capability(
            QStringLiteral("MAZDA_Inject"), { "CheckBox_CFG_MAZDA_ON_Inject", "Label_CFG_MAZDA_ON_Inject" });
        Enable_By_Capability(QStringLiteral("GP_Pressure_High"),
            { "Label_CFG_Petrol_Filter_Factor", "Edit_CFG_Petrol_Filter_Factor", "UpDown_CFG_Petrol_Filter_Factor" });
        Enable_By_Capability(
            QStringLiteral("LANOS_Inject"), { "CheckBox_CFG_LANOS_ON_Inject", "Label_CFG_LANOS_ON_Inject" });
    } else {
        Set_Enabled(QStringLiteral("Label_CFG_Auto_Corr_Map"), false);
        Set_Enabled(QStringLiteral("CheckBox_CFG_Auto_Corr_Map"), false);
        Set_Checked(QStringLiteral("CheckBox_CFG_Auto_Corr_Map"), false);
        Set_Checked(QStringLiteral("CheckBox_CFG_MAZDA_ON_Inject"), false);
        Set_Enabled(QStringLiteral("CheckBox_CFG_MAZDA_ON_Inject"), false);
        Set_Enabled(QStringLiteral("Label_CFG_MAZDA_ON_Inject"), false);
        for (const char* name :
            { "Label_CFG_Petrol_Filter_Factor", "Edit_CFG_Petrol_Filter_Factor", "UpDown_CFG_Petrol_Filter_Factor" })
            Set_Enabled(QLatin1String(name), false);
        Set_Checked(QStringLiteral("CheckBox_CFG_LANOS_ON_Inject"), false);
        Set_Enabled(QStringLiteral("CheckBox_CFG_LANOS_ON_Inject"), false);
        Set_Enabled(QStringLiteral("Label_CFG_LANOS_ON_Inject"), false);
        // Map saving was greyed above for mono injection; here its tick is removed too. In the
        // non-sequential mode it stays as the user left it.
        if (mono)
            Set_Checked(QStringLiteral("CheckBox_CFG_Save_Map"), false);
    }
}

// Shows one member in its control during CFG_Show. It sets control states and texts but does not
// run the row's rules; the enabling that depends on them follows in CFG_Show_Enabling.
void CFG_Page_Editor::Fill_Row(const CFG_Editor_Row& row)
{
    const Member_Descriptor* d = Find_Member(QLatin1String(row.Key));
    const QString editor = QLatin1String(row.Editor);
    if (!d || !Controls.Exists(editor))
        return;
    const Configuration_Class& cfg = *Config;
    if (row.Rule == CFG_Rule::Service_Block || row.Rule == CFG_Rule::Service_Time
        || row.Rule == CFG_Rule::Service_Speed)
        return; // the service timer shows them together
    switch (row.Kind) {
    case CFG_Editor_Kind::Up_Down: {
        if (row.Rule == CFG_Rule::PWM_Duty || row.Rule == CFG_Rule::PWM_Freq || row.Rule == CFG_Rule::Period_Save_Map
            || row.Rule == CFG_Rule::Num_Save_Map)
            return; // shown by the injector type and the service-mode rule
        const int value = Member_Int(cfg, *d);
        Controls.Set_Position(editor, value);
        // The text is made from the configuration's value and not from the position, so a number
        // the control could not take is still shown as it is held.
        Show_Row_Value(row, value);
        break;
    }
    case CFG_Editor_Kind::Check:
        Controls.Show_Checked(editor, Member_Int(cfg, *d) != 0);
        break;
    case CFG_Editor_Kind::Radio_On:
        // A radio row only ticks its button and does not untick it. The row of the opposite button
        // does the ticking in the other case, so a pair of Radio_On and Radio_Off rows shows
        // exactly one of them.
        if (Member_Int(cfg, *d) != 0)
            Controls.Show_Checked(editor, true);
        break;
    case CFG_Editor_Kind::Radio_Off:
        if (Member_Int(cfg, *d) == 0)
            Controls.Show_Checked(editor, true);
        break;
    case CFG_Editor_Kind::Combo:
        if (d->Kind == Member_Kind::Option)
            Controls.Show_Combo_Text(editor, Member_Text(cfg, *d));
        break;
    case CFG_Editor_Kind::Track_Bar:
        break; // the level-sensor view fills them
    }
}

// The enabling that follows the filled values.
void CFG_Page_Editor::CFG_Show_Enabling()
{
    // Runs after the rows are filled, since the sensitivity step at the end is taken from the
    // position its up-down holds.
    const Configuration_Class& cfg = *Config;
    CFG_Enable_GP_RPM_Editors(cfg.GP_RPM_Temp);
    Set_Enabled(QStringLiteral("Edit_CFG_PG_Preheating"), cfg.PG_Preheating);
    Set_Enabled(QStringLiteral("UpDown_CFG_PG_Preheating"), cfg.PG_Preheating);
    CFG_Enable_Inject_Corr(cfg.Inject_Corr);
    CFG_Enable_Enrichment_Petrol(cfg.Enrichment_Petrol_ON);
    CFG_Enable_GP_RPM_Petrol_Idle(cfg.GP_RPM_Petrol_Idle_ON);
    CFG_Enable_GP_Cut_Off_Time(cfg.GP_Cut_Off_Mode_Time_ON);
    // If the box itself is greyed, the editors of the high pressure keep the state they have, so
    // that a stored option does not open them.
    if (Own_Enabled(QStringLiteral("CheckBox_CFG_GP_Pressure_High")))
        CFG_Enable_GP_Pressure_High(cfg.GP_Pressure_High_ON);
    Set_Enabled(QStringLiteral("Edit_CFG_Inject_Auto"), cfg.Inject_Auto);
    Set_Enabled(QStringLiteral("UpDown_CFG_Inject_Auto"), cfg.Inject_Auto);
    Set_Enabled(QStringLiteral("CheckBox_CFG_CNG_Variator"), !cfg.LPG_on);
    Set_Enabled(QStringLiteral("Label_CFG_CNG_Variator"), !cfg.LPG_on);
    for (const char* name : { "Label_CFG_RPM_Filter", "Edit_CFG_RPM_Filter", "UpDown_CFG_RPM_Filter" })
        if (Own_Enabled(QStringLiteral("Label_CFG_RPM_AutoFilter")))
            Set_Enabled(QLatin1String(name), !cfg.RPM_AutoFilter);
    CFG_Enable_Petrol_Filter_Editors(cfg.Petrol_Filter_ON);
    Up_Down(QStringLiteral("UpDown_CFG_Inject_Num"))->Set_Increment(cfg.Petrol_Pass_ON ? 2 : 1);
    // The sensitivity steps by the range its value lies in.
    auto sensitivity = Up_Down(QStringLiteral("UpDown_CFG_RPM_Sensitiv"));
    const int s = sensitivity->Position();
    // A position outside the three ranges, such as 0 or 305, leaves the increment as it was.
    if (s >= 2 && s <= 10)
        sensitivity->Set_Increment(2);
    else if (s >= 12 && s <= 300)
        sensitivity->Set_Increment(10);
    else if (s >= 310 && s <= 2000)
        sensitivity->Set_Increment(50);
}

// Stores the value and shows the whole page again, so that texts, steps and marks agree with it.
// No item is sent from here.
void CFG_Page_Editor::Set_RPM_Source(const QString& ratio)
{
    if (!Config)
        return;
    Config->RPM_Source = ratio;
    CFG_Show();
}

void CFG_Page_Editor::Set_RPM_Sensitiv(int hundredths)
{
    if (!Config)
        return;
    Config->RPM_Sensitiv = hundredths;
    CFG_Show();
}

// Shows the whole configuration. The order matters: options the controller lacks are cleared
// first, then the rows are filled, then come the values that several members decide together, then
// the enabling, and the marks after that because they depend on which controls are enabled.
void CFG_Page_Editor::CFG_Show()
{
    if (!Config)
        return;
    Configuration_Class& cfg = *Config;
    // Two flags guard the fill: this one stops sending and the RPM presets of a fuel change, and
    // Filling stops the polarity clicks. Filling is cleared below, while this one is set again
    // inside CFG_Apply_Injector_Type.
    CFG_Changes_Enabled = false;
    Filling = true;
    Host->Show_Identity();
    // What the connected controller's firmware cannot hold is cleared. Offline no firmware is there to hold
    // anything: a car file's values stay as read, so that saving it again loses nothing.
    if (Host->Connected())
        CFG_Drop_Unavailable_Options(cfg, Control_States());
    for (const auto& row : CFG_Editor_Rows())
        Fill_Row(row);
    // Has to follow the loop, which ticks the box from its own member. With LPG the box is shown
    // unticked whatever that member holds; the member is left alone.
    if (cfg.LPG_on) {
        Controls.Show_Checked(QStringLiteral("CheckBox_CFG_CNG_Variator"), false);
    }

    // Save-map period: in service mode only.
    const bool service = Host->Service_Mode();
    const bool packed = Host->Defaults().Period_Packed;
    for (const char* name : { "Label_CFG_Period_Save_Map", "Edit_CFG_Period_Save_Map", "UpDown_CFG_Period_Save_Map" })
        Set_Visible(QLatin1String(name), service);
    for (const char* name : { "Label_CFG_Num_Save_Map", "Edit_CFG_Num_Save_Map", "UpDown_CFG_Num_Save_Map" })
        Set_Visible(QLatin1String(name), service && packed);
    if (service) {
        auto period = Up_Down(QStringLiteral("UpDown_CFG_Period_Save_Map"));
        if (packed) {
            // The range is set before the position, so that the position is not judged by the
            // limits of the other form.
            period->Set_Range(1, 15);
            period->Set_Increment(1);
            // Splits the packed byte. For 0x37 the period is 7, shown as "700", and the number of
            // maps is 3.
            period->Set_Position(cfg.Period_Save_Map & 15);
            Set_Edit(QStringLiteral("Edit_CFG_Period_Save_Map"), QString::number(period->Position() * 100));
            Up_Down(QStringLiteral("UpDown_CFG_Num_Save_Map"))->Set_Position((cfg.Period_Save_Map >> 4) & 15);
            Set_Edit(QStringLiteral("Edit_CFG_Num_Save_Map"), QString::number((cfg.Period_Save_Map >> 4) & 15));
        } else {
            period->Set_Range(10, 255);
            period->Set_Increment(10);
            period->Set_Position(cfg.Period_Save_Map);
            Set_Edit(QStringLiteral("Edit_CFG_Period_Save_Map"), QString::number(period->Position()));
        }
    }

    // Petrol injection.
    for (const auto& [name, on] : { std::pair { "CheckBox_CFG_Polarity_Plius", cfg.Polarity_Pulse },
             std::pair { "CheckBox_CFG_Polarity_Minus", !cfg.Polarity_Pulse } })
        Controls.Show_Checked(QLatin1String(name), on);
    Window.CFG_Draw_Polarity(cfg.Polarity_Pulse);
    // Mono is tested first, so it wins if both flags are set; with neither set the mode is
    // sequential.
    const char* mode = cfg.MonoInject ? "RadioButton_CFG_MonoInjection"
        : cfg.NoSequentInject         ? "RadioButton_CFG_NoSequentInjection"
                                      : "RadioButton_CFG_SequentInjection";
    Controls.Show_Checked(QLatin1String(mode), true);
    Host->Inject_Mode_Applied(cfg.MonoInject);

    // Gas injection.
    CFG_Set_Cylinder_Count(cfg.Inject_Num);
    // Comes after the count has been set, because a fixed firmware count may have replaced the
    // number in the configuration.
    CFG_Apply_Cylinder_Count();
    Set_Edit(QStringLiteral("Edit_CFG_Pressure_1_Bar"), Scaled_Text(cfg.Pressure_1_Bar, 1000));

    // Lambda and level.
    CFG_Apply_Lambda_Type(cfg);
    Host->Lambda_Type_Applied();
    // The loop showed these rows before the lambda type was applied, and their text is worked out
    // from that type, so they are shown again. Both editors must have a row, since the result of
    // the lookup is used directly.
    Show_Row_Value(*CFG_Editor_Row_Of("UpDown_CFG_Support_Lambda"), cfg.Sup_Lambda);
    Show_Row_Value(*CFG_Editor_Row_Of("UpDown_CFG_Supp_Lambda"), cfg.Supp_Lambda);
    CFG_Show_Level_Sensor();
    CFG_Show_MAP_Type();

    // Car and owner data, the extended enabling.
    Window.Show_Client_Data();
    Edit_RPM_Collector_Bands();
    CFG_Show_Enabling();
    Show_Extended_Fill();
    Filling = false;
    // Fills the timing editors that Fill_Row left out and turns changes on again at its end.
    // Without this call the page would send nothing after a fill.
    CFG_Apply_Injector_Type();
    Window.CFG_Mark_Non_Defaults();
    Host->Switch_Over_Temperatures_Shown();
}

// Neighbouring bands share their limit, so the same number stands in two edits. This writes the
// second one: the limit that ends band 1 is repeated as the left edge of band 2, and the third
// limit is repeated for band 4.
void CFG_Page_Editor::Edit_RPM_Collector_Bands()
{
    const Configuration_Class& cfg = *Config;
    Set_Edit(QStringLiteral("Edit_CFG_RPM_CollPress_2L"), QString::number(cfg.RPM_CollPress_1));
    Set_Edit(QStringLiteral("Edit_CFG_RPM_CollPress_3L"), QString::number(cfg.RPM_CollPress_2));
    Set_Edit(QStringLiteral("Edit_CFG_RPM_CollPress_4R"), QString::number(cfg.RPM_CollPress_3));
}

// The common way to the link. A code of 0 or below means that there is nothing to send, which the
// rules use to suppress the item.
void CFG_Page_Editor::Send(int code)
{
    // Nothing goes to the link while the page is being filled.
    if (code <= 0 || !CFG_Changes_Enabled)
        return;
    Host->Transmit_Item_Now(code);
}

// Acts as if the user had set the up-down: the position goes in first because Run_Row reads the
// value from the control. If the up-down or its row does not exist, nothing happens.
void CFG_Page_Editor::Set_And_Run(const char* up_down, int position)
{
    auto u = Up_Down(QLatin1String(up_down));
    const CFG_Editor_Row* row = CFG_Editor_Row_Of(up_down);
    if (!u || !row)
        return;
    u->Set_Position(position);
    Run_Row(*row);
}

// Sets the controls both ways, on or off, and so overrides any earlier state. Call it after a
// broader enabling, and apply conditions that narrow it further afterwards.
void CFG_Page_Editor::Enable_By_Capability(const QString& capability, std::initializer_list<const char*> names)
{
    const bool on = Host->Capability(capability);
    for (const char* name : names)
        Set_Enabled(QLatin1String(name), on);
}
