// The Configuration page's extended parameters (the rules of their editors, the enable routines, the yellow
// wire and the service timer) and the influence and support table.
#include "config/cfg_editor_rows.h"
#include "config/cfg_page_editor.h"
#include "config/config_members.h"
#include "config/configuration.h"
#include "config/extended_parameters.h"
#include "config/option_lists.h"
#include "config/text_utilities.h"
#include <algorithm>
#include <tuple>

namespace
{
// The set and clear handlers of the service timer both remove the message under this key together
// with the block message, so a new message tied to the timer has to be removed in both places.
constexpr const char* Service_Din_Message_Key = "ST_Message_Din_Indic";
constexpr int Service_Message_Colour = 63;
constexpr int Special_Bit_Gas_Accident_Clear = 1;

// The division is by 10.0 so that the fraction survives: 25 tenths become 2.5, where an integer
// division would give 2.
QString One_Decimal(int tenths)
{
    return Format_Fixed(tenths / 10.0, 15, 1);
}

// The up-downs of an extended influence group.
std::vector<QString> Group_Up_Downs(Influence_Group group)
{
    // The collector-pressure groups fan out into four numbered up-downs, S0 to S3 or B0 to B3,
    // while the other groups have a single one. A value outside the enumeration falls through to
    // an empty list, so the loop in Apply_Group_Limit does nothing for it.
    switch (group) {
    case Influence_Group::CollPress_S:
    case Influence_Group::CollPress_B: {
        const QChar side = group == Influence_Group::CollPress_S ? QLatin1Char('S') : QLatin1Char('B');
        std::vector<QString> names;
        for (int i = 0; i < 4; ++i)
            names.push_back(QStringLiteral("UpDown_CFG_Infl_CollPress_%1%2").arg(side).arg(i));
        return names;
    }
    case Influence_Group::DiffPress_S:
        return { QStringLiteral("UpDown_CFG_Infl_DiffPress_S") };
    case Influence_Group::DiffPress_B:
        return { QStringLiteral("UpDown_CFG_Infl_DiffPress_B") };
    case Influence_Group::TempGas_S:
        return { QStringLiteral("UpDown_CFG_Infl_TempGas_S") };
    case Influence_Group::TempGas_B:
        return { QStringLiteral("UpDown_CFG_Infl_TempGas_B") };
    case Influence_Group::Lambda:
        return { QStringLiteral("UpDown_CFG_Infl_Lambda") };
    }
    return {};
}

// Apply_Basic_Limit looks up the editor row by this name, so the strings must match the names in
// the row table exactly. They are literals, so the returned pointer stays valid for good.
const char* Basic_Up_Down(Basic_Influence factor)
{
    switch (factor) {
    case Basic_Influence::Diff_Press:
        return "UpDown_CFG_Influence_DifferentPressure";
    case Basic_Influence::Coll_Press:
        return "UpDown_CFG_Influence_CollectorPressure";
    case Basic_Influence::Coll_Press_Big:
        return "UpDown_CFG_Influence_CollectorPressure_Big";
    case Basic_Influence::Temp_Gas:
        return "UpDown_CFG_Influence_TempGas";
    }
    return "";
}

bool Is_Influence_Row(const CFG_Editor_Row& row)
{
    // The prefixes include the underscore, so the short forms do not cover the long ones: a key
    // starting with "Infl_" has an l where "Inf_" needs the underscore. A new family of influence
    // keys needs its own prefix here, or CFG_Show_Influences will not refill its rows.
    const QLatin1String key(row.Key);
    return key.startsWith(QLatin1String("Inf_")) || key.startsWith(QLatin1String("Sup_"))
        || key.startsWith(QLatin1String("Infl_")) || key.startsWith(QLatin1String("Supp_"))
        || key.startsWith(QLatin1String("RPM_CollPress_"));
}
} // namespace

void CFG_Page_Editor::Set_Enabled_All(std::initializer_list<const char*> names, bool on)
{
    for (const char* name : names)
        Set_Enabled(QLatin1String(name), on);
}

void CFG_Page_Editor::CFG_Enable_Inject_Corr(bool e)
{
    Set_Enabled_All(
        { "Label_CFG_Inject_Corr_Count", "Edit_CFG_Inject_Corr_Count", "UpDown_CFG_Inject_Corr_Count",
            "Label_CFG_Inject_Corr_Factor", "Edit_CFG_Inject_Corr_Factor", "UpDown_CFG_Inject_Corr_Factor" },
        e);
}

void CFG_Page_Editor::CFG_Enable_GP_RPM_Switch(bool e)
{
    // Switching the group off also clears its checkbox, and this comes first because the last line
    // derives the state of the two RPM editors from the checkbox. With e false they therefore end
    // up disabled. Switching the group on again does not bring the check mark back.
    if (!e)
        Set_Checked(QStringLiteral("CheckBox_CFG_GP_RPM_Temp"), false);
    Set_Enabled_All({ "GroupBox_CFG_SwitchGP_RPM", "CheckBox_CFG_GP_RPM_Temp", "Label_CFG_GP_RPM_Petrol" }, e);
    CFG_Enable_GP_RPM_Editors(Checked(QStringLiteral("CheckBox_CFG_GP_RPM_Temp")));
}

// Called by CFG_Enable_GP_RPM_Switch with the state of the temperature checkbox, not with the
// state of the group, so the group can be enabled while these editors are not.
void CFG_Page_Editor::CFG_Enable_GP_RPM_Editors(bool e)
{
    Set_Enabled_All({ "Label_CFG_GP_RPM_Gas", "Edit_CFG_GP_RPM_Petrol", "UpDown_CFG_GP_RPM_Petrol",
                        "Edit_CFG_GP_RPM_Gas", "UpDown_CFG_GP_RPM_Gas" },
        e);
}

void CFG_Page_Editor::CFG_Enable_GP_RPM_Petrol_Idle(bool e)
{
    Set_Enabled_All({ "Edit_CFG_GP_RPM_Petrol_Idle", "UpDown_CFG_GP_RPM_Petrol_Idle" }, e);
}

void CFG_Page_Editor::CFG_Enable_GP_Cut_Off_Time(bool e)
{
    Set_Enabled_All({ "Edit_CFG_GP_Cut_Off_Mode_Time", "UpDown_CFG_GP_Cut_Off_Mode_Time" }, e);
}

void CFG_Page_Editor::CFG_Enable_Enrichment_Petrol(bool e)
{
    Set_Enabled_All(
        { "Label_CFG_Enrichment_Petrol_RPM", "Edit_CFG_Enrichment_Petrol_RPM", "UpDown_CFG_Enrichment_Petrol_RPM",
            "Label_CFG_Enrichment_Petrol_mls", "Edit_CFG_Enrichment_Petrol_mls", "UpDown_CFG_Enrichment_Petrol_mls" },
        e);
}

void CFG_Page_Editor::CFG_Enable_Service_Timer(bool e)
{
    Set_Enabled_All(
        { "CheckBox_CFG_ST_Block_Gas", "Label_CFG_ST_Block_Gas", "Label_CFG_ST_Mileage", "Edit_CFG_ST_Mileage",
            "UpDown_CFG_ST_Mileage", "Label_CFG_ST_Speed", "Edit_CFG_ST_Speed", "UpDown_CFG_ST_Speed" },
        e);
}

void CFG_Page_Editor::CFG_Enable_GP_Pressure_High(bool e)
{
    Set_Enabled_All({ "Edit_CFG_GP_Pressure_High", "UpDown_CFG_GP_Pressure_High" }, e);
}

void CFG_Page_Editor::CFG_Enable_Blow_Off(bool e)
{
    Set_Enabled_All(
        { "CheckBox_CFG_BO_Valve_ON", "Label_CFG_BO_Valve", "Label_CFG_BO_Press_High", "Edit_CFG_BO_Press_High",
            "UpDown_CFG_BO_Press_High", "Label_CFG_BO_Press_Low", "Edit_CFG_BO_Press_Low", "UpDown_CFG_BO_Press_Low",
            "Label_CFG_BO_Gas_Period", "Edit_CFG_BO_Gas_Period", "UpDown_CFG_BO_Gas_Period", "Label_CFG_BO_Gas_Pulse",
            "Edit_CFG_BO_Gas_Pulse", "UpDown_CFG_BO_Gas_Pulse", "CheckBox_CFG_BO_Full_Group",
            "Label_CFG_BO_Full_Group" },
        e);
}

void CFG_Page_Editor::CFG_Enable_Preheating(bool e)
{
    Set_Enabled_All({ "Edit_CFG_PG_Preheating", "UpDown_CFG_PG_Preheating" }, e);
    // Without the capability the temperature controls are left in whatever state they have, even
    // when e is false.
    if (Host->Capability(QStringLiteral("Preheating_Temp")))
        Set_Enabled_All(
            { "Label_CFG_PG_Preheating_Temp", "Edit_CFG_PG_Preheating_Temp", "UpDown_CFG_PG_Preheating_Temp" }, e);
}

// Finds the routine by name in a table of member pointers and runs it on this page. A name that is
// not in the table is ignored without any message, so a new routine that is to be run by name must
// be entered here.
void CFG_Page_Editor::CFG_Run_Enable_Routine(const QString& name, bool on)
{
    static const std::pair<const char*, void (CFG_Page_Editor::*)(bool)> routines[] = {
        { "CFG_Enable_Blow_Off", &CFG_Page_Editor::CFG_Enable_Blow_Off },
        { "CFG_Enable_Enrichment_Petrol", &CFG_Page_Editor::CFG_Enable_Enrichment_Petrol },
        { "CFG_Enable_GP_RPM_Switch", &CFG_Page_Editor::CFG_Enable_GP_RPM_Switch },
        { "CFG_Enable_Petrol_Filter", &CFG_Page_Editor::CFG_Enable_Petrol_Filter },
        { "CFG_Enable_Petrol_Pass", &CFG_Page_Editor::CFG_Enable_Petrol_Pass },
        { "CFG_Enable_Service_Timer", &CFG_Page_Editor::CFG_Enable_Service_Timer },
        { "CFG_Enable_Inject_Corr", &CFG_Page_Editor::CFG_Enable_Inject_Corr },
        { "CFG_Enable_Preheating", &CFG_Page_Editor::CFG_Enable_Preheating },
        { "CFG_Enable_GP_Pressure_High", &CFG_Page_Editor::CFG_Enable_GP_Pressure_High },
        { "CFG_Enable_RPM_Sensitivity_Group", &CFG_Page_Editor::CFG_Enable_RPM_Sensitivity_Group },
    };
    for (const auto& [routine, run] : routines)
        if (name == QLatin1String(routine)) {
            // The counter is raised for the duration of the call, so check marks that a routine
            // changes itself, as CFG_Enable_GP_RPM_Switch does, fall within a marked program
            // change. It is a count and not a flag so that nested runs do not end the outer one's
            // mark.
            ++Program_Changes;
            (this->*run)(on);
            --Program_Changes;
            return;
        }
}

void CFG_Page_Editor::CFG_Show_YW_Editors(bool show)
{
    for (const char* name : { "Label_CFG_PG_YW_Delay", "Edit_CFG_PG_YW_Delay", "UpDown_CFG_PG_YW_Delay",
             "Label_CFG_PG_YW_Impulse", "Edit_CFG_PG_YW_Impulse", "UpDown_CFG_PG_YW_Impulse" })
        Set_Visible(QLatin1String(name), show);
}

// Stores both RPM values from their up-downs in one go, because the idle rule in
// Run_Extended_Special may have moved the PG_RPM up-down as well. Both texts are then written from
// the stored values.
void CFG_Page_Editor::CFG_PG_RPM_Idle_Changed()
{
    if (!Config)
        return;
    Configuration_Class& cfg = *Config;
    auto rpm = Up_Down(QStringLiteral("UpDown_CFG_PG_RPM"));
    auto idle = Up_Down(QStringLiteral("UpDown_CFG_GP_RPM_Petrol_Idle"));
    cfg.PG_RPM = rpm->Position();
    cfg.GP_RPM_Petrol_Idle = idle->Position();
    Set_Edit(QStringLiteral("Edit_CFG_PG_RPM"), QString::number(cfg.PG_RPM));
    Set_Edit(QStringLiteral("Edit_CFG_GP_RPM_Petrol_Idle"), QString::number(cfg.GP_RPM_Petrol_Idle));
    // One code goes out for the pair: 159 while the idle option is on and its checkbox is enabled,
    // 67 in the other cases.
    Send(cfg.GP_RPM_Petrol_Idle_ON && Own_Enabled(QStringLiteral("CheckBox_CFG_GP_RPM_Petrol_Idle")) ? 159 : 67);
    Window.CFG_Mark_Non_Defaults();
}

// Works from the pulse in the configuration, not from its up-down, so the pulse must be stored
// before this runs. Run_Extended_Rule meets that condition, as it runs after the row has stored
// its value.
void CFG_Page_Editor::CFG_BO_Gas_Period_Update()
{
    if (!Config)
        return;
    Configuration_Class& cfg = *Config;
    Set_Edit(QStringLiteral("Edit_CFG_BO_Gas_Pulse"), One_Decimal(cfg.Blow_Off_Gas_Pulse));
    auto period = Up_Down(QStringLiteral("UpDown_CFG_BO_Gas_Period"));
    // Pulse and injector count decide the step and the lowest period. When they yield no rule, the
    // up-down keeps its present step and minimum, and the period is merely stored and sent again.
    if (const auto rule = Blow_Off_Period_Rule(cfg.Blow_Off_Gas_Pulse, cfg.Inject_Num)) {
        period->Set_Increment(rule->Step);
        period->Set_Minimum(rule->Min);
        if (period->Position() < rule->Min)
            period->Set_Position(rule->Min);
    }
    // The period is read back after the possible raise to the minimum, so that the configuration,
    // the text and what is sent agree.
    cfg.Blow_Off_Gas_Period = period->Position();
    Set_Edit(QStringLiteral("Edit_CFG_BO_Gas_Period"), QString::number(cfg.Blow_Off_Gas_Period));
    Send(170);
    Window.CFG_Mark_Non_Defaults();
}

// Besides returning the hint for the selected function, function 4 also sets the hints of the
// delay and impulse labels, so calling this has an effect on the page. Functions without a hint
// give an empty string.
QString CFG_Page_Editor::CFG_Yellow_Wire_Hint()
{
    if (!Config)
        return {};
    switch (Config->PG_Yellow_Wire) {
    case 1:
        return Host->Text(QStringLiteral("YW_Petrol_Valve_OFF_Hint"));
    case 2:
        return Host->Text(QStringLiteral("YW_Dublication_Gas_Valve_Hint"));
    case 4:
        Controls.Set_Hint(QStringLiteral("Label_CFG_PG_YW_Delay"), Host->Text(QStringLiteral("PG_YW_Delay_Hint")));
        Controls.Set_Hint(QStringLiteral("Label_CFG_PG_YW_Impulse"), Host->Text(QStringLiteral("PG_YW_Impulse_Hint")));
        return Host->Text(QStringLiteral("YW_Clear_Petrol_Sensor_Hint"));
    default:
        return {};
    }
}

void CFG_Page_Editor::CFG_Show_Yellow_Wire()
{
    if (!Config)
        return;
    const Configuration_Class& cfg = *Config;
    // A function the list does not offer: the combo says so instead of showing another one.
    Controls.Show_Combo_Value(QStringLiteral("ComboBox_CFG_PG_Yellow_Wire"), cfg.PG_Yellow_Wire);
    // Delay and impulse are filled only for a function that has timing. For the others the editors
    // are hidden below and keep their earlier contents until such a function is shown again.
    if (Yellow_Wire_Has_Timing(cfg.PG_Yellow_Wire)) {
        for (const auto& [up_down, edit, value] :
            { std::tuple { "UpDown_CFG_PG_YW_Delay", "Edit_CFG_PG_YW_Delay", cfg.PG_YW_Delay },
                std::tuple { "UpDown_CFG_PG_YW_Impulse", "Edit_CFG_PG_YW_Impulse", cfg.PG_YW_Impulse } }) {
            Up_Down(QLatin1String(up_down))->Set_Position(value);
            Set_Edit(QLatin1String(edit), One_Decimal(value));
        }
    }
    CFG_Show_YW_Editors(Yellow_Wire_Has_Timing(cfg.PG_Yellow_Wire));
}

void CFG_Page_Editor::CFG_Yellow_Wire_Changed()
{
    if (!Config)
        return;
    const QString combo = QStringLiteral("ComboBox_CFG_PG_Yellow_Wire");
    // The selection works on the configuration and must come first, because the visibility, the
    // hint and the sent code all follow from the function stored there.
    if (CFG_Yellow_Wire_Select(*Config, Controls.Combo_Values(combo), Controls.Combo_Index(combo))) {
        CFG_Show_YW_Editors(Yellow_Wire_Has_Timing(Config->PG_Yellow_Wire));
        Send(159);
        Window.CFG_Show_Help(CFG_Yellow_Wire_Hint());
    }
    // This also runs when the selection was not accepted, which puts the combo back to the
    // function the configuration holds.
    CFG_Show_Yellow_Wire();
}

void CFG_Page_Editor::CFG_Show_ST_Mileage()
{
    if (!Config)
        return;
    auto mileage = Up_Down(QStringLiteral("UpDown_CFG_ST_Mileage"));
    // The product is formed in long long so that it cannot overflow an int, and is capped at
    // 32000: 500 hours at speed 80 would be 40000 and becomes 32000, while 100 hours at 60 give
    // 6000.
    mileage->Set_Position(
        int(std::min<long long>(32000, (long long)Config->Service_Time * Config->Service_Time_Speed)));
    // The text comes from the up-down and not from the product, so it shows the value the up-down
    // really took.
    Set_Edit(QStringLiteral("Edit_CFG_ST_Mileage"), QString::number(mileage->Position()));
}

void CFG_Page_Editor::CFG_Service_Timer_Message()
{
    if (!Config)
        return;
    // The leading colons select the free function of the same name, which makes the decision.
    // Without them the name would resolve to this member, which takes no arguments. The enabled
    // state of the block checkbox goes into the decision too, so the message depends on more than
    // the configuration.
    switch (::CFG_Service_Timer_Message(*Config, Own_Enabled(QStringLiteral("CheckBox_CFG_ST_Block_Gas")))) {
    case Service_Message_Action::Add:
        Host->Add_Status_Message(Service_Message_Colour, QLatin1String(Service_Block_Message_Key));
        break;
    case Service_Message_Action::Remove:
        Host->Remove_Status_Message(QLatin1String(Service_Block_Message_Key));
        break;
    case Service_Message_Action::None:
        break;
    }
}

void CFG_Page_Editor::CFG_Show_Service_Timer()
{
    if (!Config)
        return;
    const Configuration_Class& cfg = *Config;
    // The earlier value is put back at the end instead of false, so that a call from within a
    // larger fill does not end that fill early.
    const bool was_filling = Filling;
    Filling = true;
    Up_Down(QStringLiteral("UpDown_CFG_ST_Set"))->Set_Position(cfg.Service_Time);
    Set_Edit(QStringLiteral("Edit_CFG_ST_Set"), QString::number(cfg.Service_Time));
    // The counter runs in sixtieths of a Service_Time unit, hence the division by 60.0: a count of
    // 90 is shown as 1.5 hours.
    Controls.Set_Text(QStringLiteral("Label_CFG_ST_Remains"),
        Host->Text(QStringLiteral("Label_CFG_ST_Remains")) + QLatin1Char(' ')
            + Format_Fixed(cfg.Service_Time_Cnt / 60.0, 15, 2));
    Up_Down(QStringLiteral("UpDown_CFG_ST_Speed"))->Set_Position(cfg.Service_Time_Speed);
    Set_Edit(QStringLiteral("Edit_CFG_ST_Speed"), QString::number(cfg.Service_Time_Speed));
    Controls.Show_Checked(QStringLiteral("CheckBox_CFG_ST_Block_Gas"), cfg.Service_Time_Block);
    // Needs time and speed from the configuration, not from the up-downs set above, and is the
    // step that fills the mileage up-down and its text.
    CFG_Show_ST_Mileage();
    CFG_Service_Timer_Message();
    Filling = was_filling;
}

void CFG_Page_Editor::Button_CFG_ST_SetClick()
{
    if (!Config)
        return;
    // Restarts the remaining time at the full interval in the counter's finer unit: 100 hours give
    // 6000.
    Config->Service_Time_Cnt = Config->Service_Time * 60;
    // The fill may add the block message through CFG_Service_Timer_Message, so it has to come
    // before the removals below. In the opposite order the message could be back right after the
    // button was pressed.
    CFG_Show_Service_Timer();
    Host->Set_Pending_Request(Request_Code::Write_Service_Timer, Request_Cause::Control);
    Host->Remove_Status_Message(QLatin1String(Service_Din_Message_Key));
    Host->Remove_Status_Message(QLatin1String(Service_Block_Message_Key));
}

void CFG_Page_Editor::Button_CFG_ST_ClrClick()
{
    if (!Config)
        return;
    // Time, counter and block are reset but the speed is kept. The refreshed mileage becomes 0,
    // being the product of time and speed, and a later interval can be entered with the old speed.
    Config->Service_Time = 0;
    Config->Service_Time_Cnt = 0;
    Config->Service_Time_Block = false;
    CFG_Show_Service_Timer();
    Host->Set_Pending_Request(Request_Code::Write_Service_Timer, Request_Cause::Control);
    Host->Remove_Status_Message(QLatin1String(Service_Din_Message_Key));
    Host->Remove_Status_Message(QLatin1String(Service_Block_Message_Key));
}

void CFG_Page_Editor::Button_CFG_ST_RefreshClick()
{
    // This merely queues the read. The page keeps showing the old values until the timer is shown
    // again.
    Host->Set_Pending_Request(Request_Code::Read_Service_Timer, Request_Cause::Read);
}

void CFG_Page_Editor::Button_CFG_GAS_Accident_CurrentClick()
{
    // Clearing is a command to the controller, so without a connection nothing happens and the
    // shown count stays as it is.
    if (!Host->Connected())
        return;
    Set_Edit(QStringLiteral("Edit_CFG_GAS_Accident_Current"), QStringLiteral("0"));
    // The bit tells which special command is meant and is set before the request that carries it
    // is queued.
    Host->Set_Special_Command_Bit(Special_Bit_Gas_Accident_Clear);
    Host->Set_Pending_Request(Request_Code::Special_Command, Request_Cause::Control);
}

// The caller chooses the configuration that the host may change while limiting: Run_Extended_Rule
// hands over the live one, Apply_Fill_Limits a copy. Nothing is changed on the page when there is
// no limit or no row for the factor.
void CFG_Page_Editor::Apply_Basic_Limit(Basic_Influence factor, Configuration_Class& limited)
{
    const auto limit = Host->Limit_Basic_Influence(limited, factor);
    const CFG_Editor_Row* row = CFG_Editor_Row_Of(Basic_Up_Down(factor));
    if (!limit || !row)
        return;
    Up_Down(QLatin1String(row->Editor))->Set_Range(limit->Min, limit->Max);
    // The row is filled again after the range is set, so that the editor is brought in line with
    // the new bounds.
    Fill_Row(*row);
}

// Group counterpart of Apply_Basic_Limit, with the same choice between live configuration and
// copy. One limit is worked out for the group and applied to all its up-downs, which are four for
// a collector-pressure group.
void CFG_Page_Editor::Apply_Group_Limit(Influence_Group group, Configuration_Class& limited)
{
    const auto limit = Host->Limit_Influence(limited, group);
    if (!limit)
        return;
    for (const QString& name : Group_Up_Downs(group)) {
        const CFG_Editor_Row* row = CFG_Editor_Row_Of(name.toLatin1().constData());
        auto up_down = Up_Down(name);
        // A missing row or up-down skips that one editor, and the rest of the group still gets its
        // range.
        if (!row || !up_down)
            continue;
        // The lambda/power factor is never negative: only its maximum follows the support.
        up_down->Set_Range(group == Influence_Group::Lambda ? 0 : limit->Min, limit->Max);
        Fill_Row(*row);
    }
}

void CFG_Page_Editor::Apply_Fill_Limits()
{
    // Showing takes the editors' ranges only: a factor outside them stays in the configuration as read (the
    // editor shows it at its end, and the link limits what it sends).
    Configuration_Class shown = *Config;
    // One copy is passed through all the calls, so a later limit sees what an earlier one did to
    // it. Temperature and lambda factors are not limited here. Config must be set, as it is copied
    // without a test.
    for (Basic_Influence f :
        { Basic_Influence::Diff_Press, Basic_Influence::Coll_Press, Basic_Influence::Coll_Press_Big })
        Apply_Basic_Limit(f, shown);
    for (Influence_Group g : { Influence_Group::CollPress_S, Influence_Group::CollPress_B, Influence_Group::DiffPress_S,
             Influence_Group::DiffPress_B })
        Apply_Group_Limit(g, shown);
}

void CFG_Page_Editor::CFG_Show_Influences()
{
    if (!Config)
        return;
    const bool was_filling = Filling;
    Filling = true;
    for (const auto& row : CFG_Editor_Rows())
        if (Is_Influence_Row(row))
            Fill_Row(row);
    // The two lambda supports are shown directly from the configuration. Both names must stay in
    // the row table, because the lookup result is used at once.
    Show_Row_Value(*CFG_Editor_Row_Of("UpDown_CFG_Support_Lambda"), Config->Sup_Lambda);
    Show_Row_Value(*CFG_Editor_Row_Of("UpDown_CFG_Supp_Lambda"), Config->Supp_Lambda);
    Edit_RPM_Collector_Bands();
    // This up-down starts at a fixed 20 on each fill and not at a stored value. The text below is
    // built from the same number, so the two must be changed together, as must the equal setting
    // in Show_Extended_Fill.
    Up_Down(QStringLiteral("UpDown_CFG_Infl_CollPress"))->Set_Position(20);
    Set_Edit(QStringLiteral("Edit_CFG_Infl_CollPress"), Scaled_Text_Of(20, 100));
    // Limits come after the rows have their values, since applying them sets new ranges and fills
    // the affected rows again.
    Apply_Fill_Limits();
    Filling = was_filling;
}

void CFG_Page_Editor::Influence_Button_Run(Influence_Button button, int options_entry, int value)
{
    if (!Config)
        return;
    // The host applies the button to the live configuration and returns the codes to send. The
    // page is refreshed before they go out, and they are sent in the order given.
    const std::vector<int> codes = Host->Influence_Button_Pressed(*Config, button, options_entry, value);
    CFG_Show_Influences();
    for (int code : codes)
        Send(code);
    Window.CFG_Mark_Non_Defaults();
}

// One of the three RPM bounds of the collector-pressure ranges moved: its neighbours step away so that the
// ranges stay strictly increasing, each with its own rule.
void CFG_Page_Editor::RPM_CollPress_Rule(int index, int depth)
{
    // The index runs from 1 to 3 and the array from 0 to 2. Example with bounds 1000, 2000, 3000
    // and steps of 100: moving the first to 3000 pushes the second to 3100, whose own call pushes
    // the third to 3200. The outer call then stores all three.
    Up_Down_Ref r[] = { Up_Down(QStringLiteral("UpDown_CFG_RPM_CollPress_1")),
        Up_Down(QStringLiteral("UpDown_CFG_RPM_CollPress_2")), Up_Down(QStringLiteral("UpDown_CFG_RPM_CollPress_3")) };
    const int k = index - 1;
    // A bound is also an edge of the neighbouring range, so its value appears in a second edit,
    // which has to follow each move, including those made by the recursion.
    static const char* const next_left[]
        = { "Edit_CFG_RPM_CollPress_2L", "Edit_CFG_RPM_CollPress_3L", "Edit_CFG_RPM_CollPress_4R" };
    Set_Edit(QLatin1String(next_left[k]), QString::number(r[k]->Position()));
    // Three rules reach at most two neighbours; the depth only guards against a range that cannot move.
    if (depth < 3) {
        if (k < 2 && r[k]->Position() >= r[k + 1]->Position()) {
            // The position is compared before and after because an up-down at the end of its range
            // may not move. The neighbour's rule runs only after a real change.
            const int before = r[k + 1]->Position();
            r[k + 1]->Set_Position(r[k]->Position() + r[k + 1]->Increment());
            if (r[k + 1]->Position() != before)
                RPM_CollPress_Rule(index + 1, depth + 1);
        }
        // The same rule downwards. Equal bounds count as a collision too, so a bound lowered to
        // 2000 onto a neighbour at 2000 moves that one to 2000 less its own step.
        if (k > 0 && r[k]->Position() <= r[k - 1]->Position()) {
            const int before = r[k - 1]->Position();
            r[k - 1]->Set_Position(r[k]->Position() - r[k - 1]->Increment());
            if (r[k - 1]->Position() != before)
                RPM_CollPress_Rule(index - 1, depth + 1);
        }
    }
    // Inner calls stop here. Storing, showing and sending are left to the outermost call, which
    // runs them once after all bounds have settled, so one move sends code 134 once.
    if (depth > 0)
        return;
    Configuration_Class& cfg = *Config;
    cfg.RPM_CollPress_1 = r[0]->Position();
    cfg.RPM_CollPress_2 = r[1]->Position();
    cfg.RPM_CollPress_3 = r[2]->Position();
    for (const char* name :
        { "UpDown_CFG_RPM_CollPress_1", "UpDown_CFG_RPM_CollPress_2", "UpDown_CFG_RPM_CollPress_3" })
        if (const CFG_Editor_Row* row = CFG_Editor_Row_Of(name))
            Show_Row_Value(*row, Up_Down(QLatin1String(name))->Position());
    Edit_RPM_Collector_Bands();
    Send(134);
    Window.CFG_Mark_Non_Defaults();
}

// Rows whose whole handling is their own; true when the row was handled.
bool CFG_Page_Editor::Run_Extended_Special(const CFG_Editor_Row& row)
{
    Configuration_Class& cfg = *Config;
    switch (row.Rule) {
    case CFG_Rule::Yellow_Wire:
        CFG_Yellow_Wire_Changed();
        return true;
    // While the idle option is on, PG_RPM must lie above the idle RPM. On a collision it is PG_RPM
    // that gives way: idle 1500 with PG_RPM 1500 or less sets the latter to 1600. With the option
    // off the two are independent.
    case CFG_Rule::Idle_RPM: {
        auto idle = Up_Down(QStringLiteral("UpDown_CFG_GP_RPM_Petrol_Idle"));
        auto rpm = Up_Down(QStringLiteral("UpDown_CFG_PG_RPM"));
        if (cfg.GP_RPM_Petrol_Idle_ON && idle->Position() >= rpm->Position())
            rpm->Set_Position(idle->Position() + 100);
        CFG_PG_RPM_Idle_Changed();
        return true;
    }
    case CFG_Rule::GP_RPM_Petrol_Idle_ON: {
        // The flag is stored before the idle up-down is reported as changed, because the idle rule
        // and the choice of code in CFG_PG_RPM_Idle_Changed both read it.
        cfg.GP_RPM_Petrol_Idle_ON = Checked(QLatin1String(row.Editor));
        CFG_Enable_GP_RPM_Petrol_Idle(cfg.GP_RPM_Petrol_Idle_ON);
        Member_Changed(QStringLiteral("UpDown_CFG_GP_RPM_Petrol_Idle"));
        return true;
    }
    case CFG_Rule::Service_Speed: {
        // Speed and mileage give the interval in hours; the speed is kept as well.
        auto speed = Up_Down(QStringLiteral("UpDown_CFG_ST_Speed"));
        auto mileage = Up_Down(QStringLiteral("UpDown_CFG_ST_Mileage"));
        auto hours = Up_Down(QStringLiteral("UpDown_CFG_ST_Set"));
        // At a stored speed of 0 (a file's or a controller's) the mileage is 0 and says nothing of the interval: a new
        // speed keeps the hours, and the mileage follows them.
        if (QLatin1String(row.Editor) == QLatin1String("UpDown_CFG_ST_Speed") && cfg.Service_Time_Speed <= 0)
            mileage->Set_Position(int(std::min<long long>(32000, (long long)hours->Position() * speed->Position())));
        else if (speed->Position() > 0)
            hours->Set_Position(mileage->Position() / speed->Position());
        // The division is a whole-number one: a mileage of 10000 at speed 60 gives 166 hours. The
        // mileage text keeps 10000 here, but a later CFG_Show_ST_Mileage computes 166 times 60 and
        // shows 9960. A new speed of 0 divides nothing and leaves the hours alone. No code is sent
        // from this case.
        cfg.Service_Time_Speed = speed->Position();
        cfg.Service_Time = hours->Position();
        Set_Edit(QStringLiteral("Edit_CFG_ST_Speed"), QString::number(cfg.Service_Time_Speed));
        Set_Edit(QStringLiteral("Edit_CFG_ST_Mileage"), QString::number(mileage->Position()));
        Set_Edit(QStringLiteral("Edit_CFG_ST_Set"), QString::number(cfg.Service_Time));
        return true;
    }
    case CFG_Rule::RPM_CollPress: {
        // The bound's number is the last character of the row's key, so keys with this rule must
        // end in 1, 2 or 3. The value is used as an array index without a further check.
        const int index = QLatin1String(row.Key).back().toLatin1() - '0';
        RPM_CollPress_Rule(index, 0);
        return true;
    }
    default:
        return false;
    }
}

// Linked rules that run after the row stored its value; they may change the code the row sends.
void CFG_Page_Editor::Run_Extended_Rule(const CFG_Editor_Row& row, int& code)
{
    Configuration_Class& cfg = *Config;
    switch (row.Rule) {
    // The count can be edited only while the option is on and the label of the current count is
    // enabled. Show_Extended_Fill applies the same condition and must be kept in step.
    case CFG_Rule::GAS_Accident:
        Set_Enabled_All(
            { "Label_CFG_GAS_Accident_Count", "Edit_CFG_GAS_Accident_Count", "UpDown_CFG_GAS_Accident_Count" },
            cfg.PG_GAS_Accident && Own_Enabled(QStringLiteral("Label_CFG_GAS_Accident_Current")));
        break;
    // The two modes exclude each other, so turning one on unchecks the other. The automatic map
    // correction is unchecked on any change, also when a mode is turned off, and can be chosen
    // only while the changed mode is off. The factor editors carry one mode's name but serve both.
    case CFG_Rule::Inject_Mode: {
        const bool mazda = QLatin1String(row.Key) == QLatin1String("MAZDA_ON_Inject");
        const bool on = mazda ? cfg.MAZDA_ON_Inject : cfg.LANOS_ON_Inject;
        if (on)
            Set_Checked(QLatin1String(mazda ? "CheckBox_CFG_LANOS_ON_Inject" : "CheckBox_CFG_MAZDA_ON_Inject"), false);
        Set_Checked(QStringLiteral("CheckBox_CFG_Auto_Corr_Map"), false);
        Set_Enabled_All({ "Label_CFG_Auto_Corr_Map", "CheckBox_CFG_Auto_Corr_Map" }, !on);
        Set_Enabled_All(
            { "Label_CFG_MAZDA_Factor_Inject", "Edit_CFG_MAZDA_Factor_Inject", "UpDown_CFG_MAZDA_Factor_Inject" }, on);
        break;
    }
    case CFG_Rule::Blow_Off_Period:
        // The period rule stores the period and sends the blow-off code itself.
        CFG_BO_Gas_Period_Update();
        code = 0;
        break;
    case CFG_Rule::Service_Block:
        CFG_Service_Timer_Message();
        break;
    case CFG_Rule::Service_Time:
        CFG_Show_ST_Mileage();
        break;
    // The support rules pass the live configuration, unlike the fill: after a change by the user
    // the limited factor is meant to be kept, not just shown.
    case CFG_Rule::Support_Diff_Press:
        Apply_Basic_Limit(Basic_Influence::Diff_Press, *Config);
        break;
    case CFG_Rule::Support_Coll_Press:
        // One support bounds two factors here, so both ranges have to be renewed.
        Apply_Basic_Limit(Basic_Influence::Coll_Press, *Config);
        Apply_Basic_Limit(Basic_Influence::Coll_Press_Big, *Config);
        break;
    case CFG_Rule::Support_Temp_Gas:
        Apply_Basic_Limit(Basic_Influence::Temp_Gas, *Config);
        break;
    case CFG_Rule::Influence_Limit:
    case CFG_Rule::Lambda_Support:
        // A negative number means that the row has no group in that place. A row can name two
        // groups, and both are limited when present.
        if (row.Limit_Group >= 0)
            Apply_Group_Limit(Influence_Group(row.Limit_Group), *Config);
        if (row.Limit_Group_2 >= 0)
            Apply_Group_Limit(Influence_Group(row.Limit_Group_2), *Config);
        break;
    default:
        break;
    }
    // A row may name a control that has to be enabled for its code to go out. The test follows the
    // switch, so the linked rules have run and the page is up to date even when nothing is sent.
    if (*row.Send_While && !Own_Enabled(QLatin1String(row.Send_While)))
        code = 0;
}

void CFG_Page_Editor::Show_Extended_Fill()
{
    Configuration_Class& cfg = *Config;
    // Petrol filter and pass: a connected controller without the option holds it off; offline a car file's
    // values stay. Either way the boxes show what the configuration holds.
    const bool connected = Host->Connected();
    if (Own_Enabled(QStringLiteral("Label_CFG_Petrol_Filter_ON")))
        CFG_Enable_Petrol_Filter(!cfg.MonoInject && !cfg.NoSequentInject);
    // The label is asked again because the routine above may have just changed its state.
    const bool filter = Own_Enabled(QStringLiteral("Label_CFG_Petrol_Filter_ON"));
    if (!filter && connected)
        cfg.Petrol_Filter_ON = false;
    Set_Checked(QStringLiteral("CheckBox_CFG_Petrol_Filter_ON"), cfg.Petrol_Filter_ON);
    CFG_Enable_Petrol_Filter_Editors(filter && cfg.Petrol_Filter_ON);
    // The pass needs NoSequentInject, which rules the filter out above, so a configuration does
    // not get both enabled by these two calls.
    if (Own_Enabled(QStringLiteral("Label_CFG_Petrol_Pass_ON")))
        CFG_Enable_Petrol_Pass(cfg.NoSequentInject);
    if (!Own_Enabled(QStringLiteral("Label_CFG_Petrol_Pass_ON")) && connected)
        cfg.Petrol_Pass_ON = false;
    Set_Checked(QStringLiteral("CheckBox_CFG_Petrol_Pass_ON"), cfg.Petrol_Pass_ON);
    Set_Enabled_All({ "Label_CFG_GAS_Accident_Count", "Edit_CFG_GAS_Accident_Count", "UpDown_CFG_GAS_Accident_Count" },
        cfg.PG_GAS_Accident && Own_Enabled(QStringLiteral("Label_CFG_GAS_Accident_Current")));
    CFG_Show_Yellow_Wire();
    CFG_Show_Service_Timer();
    CFG_Enable_Blow_Off(cfg.Blow_Off_Mode_ON);
    // The blow-off period starts above the impulse and two turns of the cylinders.
    auto period = Up_Down(QStringLiteral("UpDown_CFG_BO_Gas_Period"));
    // The pulse up-down counts in tenths, hence the division by 10, which drops the remainder: 25
    // tenths with 4 injectors give 2 + 8 = 10. The pulse up-down must already be filled when this
    // runs.
    const int minimum = Up_Down(QStringLiteral("UpDown_CFG_BO_Gas_Pulse"))->Position() / 10 + 2 * cfg.Inject_Num;
    // The clamp keeps the minimum at 1 or more and no higher than the maximum. It needs a maximum
    // of at least 1, since std::clamp requires its bounds in order.
    period->Set_Minimum(std::clamp(minimum, 1, period->Maximum()));
    // The position is set after the minimum so that it meets the new range. The text takes the
    // stored period, so a period below the minimum is still shown as it was read, and the
    // configuration is not changed.
    period->Set_Position(cfg.Blow_Off_Gas_Period);
    Set_Edit(QStringLiteral("Edit_CFG_BO_Gas_Period"), QString::number(cfg.Blow_Off_Gas_Period));
    Up_Down(QStringLiteral("UpDown_CFG_Infl_CollPress"))->Set_Position(20);
    Apply_Fill_Limits();
}
