/*
 * Describes as plain data which controls the mini configuration window takes for each group, and
 * decides which group a request really opens. Build makes one table for the basic options list and
 * one for the extended list, and MiniCFG_Group_Of looks groups up in them. A caller first passes
 * the requested number through MiniCFG_Resolve_Group, then uses the result with the same list
 * form, since a few groups exist in only one table. Controls, boxes and captions are named by
 * text, so a name changed elsewhere must be changed here too.
 */
#include "program/minicfg_groups.h"
#include <map>

namespace
{

// Splits one string of control names at the spaces, so "Button_CFG_RPM_Scaler" gives one control
// and "Label_CFG_RPM_Source Edit_CFG_RPM_Source" gives two, in that order. Where a long list is
// broken over several literals, each piece but the last must end in a space, or the names on
// either side of the break fuse into one.
MiniCFG_Row Row(const char* controls, const char* enabled_by = "")
{
    return { QString::fromLatin1(controls).split(QLatin1Char(' '), Qt::SkipEmptyParts),
        QString::fromLatin1(enabled_by) };
}

// Describes a group that is a single box borrowed as it stands, with no gathered rows and no side
// controls.
MiniCFG_View Whole(int group, const char* caption, const char* box)
{
    return { group, QString::fromLatin1(caption), { QString::fromLatin1(box) }, {}, {} };
}

// The influence rows of one quantity, in the form of the options list in use.
MiniCFG_Frame Influence_Frame(bool extended, const char* basic_row, const char* extended_row)
{
    // The frame has no enabling control and neither do its rows, so it is shown whatever the state
    // of the page.
    MiniCFG_Frame frame { QStringLiteral("GroupBox_CFG_Influence"), QString(), {} };
    if (extended) {
        // The heading row and the value row must come from the same list form: the extended one
        // has separate columns for smaller and bigger, the basic one a single influence column.
        frame.Rows.push_back(Row("Label_CFG_Infl_Smaller2 Label_CFG_Infl_Bigger2 Label_CFG_Support2"));
        frame.Rows.push_back(Row(extended_row));
    } else {
        frame.Rows.push_back(Row("Label_CFG_Influence Label_CFG_Infl_Support"));
        frame.Rows.push_back(Row(basic_row));
    }
    return frame;
}

std::map<int, MiniCFG_View> Build(bool extended)
{
    std::map<int, MiniCFG_View> groups;
    // The group number inside the view is also its key, so adding a second view with the same
    // number would silently replace the first.
    const auto add = [&groups](MiniCFG_View g) { groups[g.Group] = std::move(g); };
    add(Whole(1, "CFG_SwitchPG_Hint", "GroupBox_CFG_SwitchPG"));
    add(Whole(2, "CFG_SwitchGP_Hint", "GroupBox_CFG_SwitchGP"));
    add(Whole(3, "CFG_SwitchGP_RPM_Hint", "GroupBox_CFG_SwitchGP_RPM"));
    add(Whole(4, "CFG_RPM_Source_Hint", "GroupBox_CFG_RPM_Source"));
    add(Whole(5, "CFG_Petrol_Inject_Hint", "GroupBox_CFG_Petrol_Inject_Type"));
    add(Whole(6, "CFG_Save_Map_Hint", "GroupBox_CFG_Save_Map"));
    add(Whole(7, "CFG_Gas_Injection_Hint", "GroupBox_CFG_Injection"));
    add(Whole(8, "CFG_Gas_Level_Hint", "GroupBox_CFG_Gas_Level_Set"));
    add(Whole(9, "CFG_Liambda_Sensor_Hint", "GroupBox_CFG_PressureSensor"));
    add(Whole(10, "CFG_Liambda_Sensor_Hint", "GroupBox_CFG_Liambda_Sensor"));
    add(Whole(11, "CFG_GasType_Hint", "GroupBox_CFG_GasType"));
    add(Whole(12, "CFG_Check_Sensors_Hint", "RadioGroup_CFG_Check_Sensors"));
    add(Whole(13, "CFG_Influence_Hint", "GroupBox_CFG_Influence"));
    add(Whole(14, "CFG_Influence_Hint", "GroupBox_CFG_CollPress"));
    add(Whole(15, "CFG_Influence_Hint", "GroupBox_CFG_Infl_Supp2"));
    add(Whole(16, "CFG_DTB_Car_Hint", "GroupBox_IN_Car"));
    add(Whole(17, "CFG_DTB_Comments_Hint", "GroupBox_IN_Comments"));
    add(Whole(18, "CFG_DTB_User_Hint", "GroupBox_IN_User"));
    add(Whole(MiniCFG_Group_Ports, "GroupBox_Setup_Ports", "GroupBox_Setup_Ports"));

    // Group 4 borrows this same box whole; here its rows are listed one by one, so that each row
    // but the first can drop out when its own control is disabled.
    add({ 19, QStringLiteral("CFG_RPM_Source_Hint"), {},
        { { QStringLiteral("GroupBox_CFG_RPM_Source"), QString(),
            {
                Row("Label_CFG_RPM_Source Edit_CFG_RPM_Source"),
                Row("Label_CFG_RPM_Sensitiv Edit_CFG_RPM_Sensitiv UpDown_CFG_RPM_Sensitiv", "UpDown_CFG_RPM_Sensitiv"),
                Row("CheckBox_CFG_RPM_AutoFilter Label_CFG_RPM_AutoFilter", "CheckBox_CFG_RPM_AutoFilter"),
                Row("Label_CFG_RPM_Prescaler ComboBox_CFG_RPM_Source", "ComboBox_CFG_RPM_Source"),
                Row("CheckBox_CFG_RPM_Virtual Label_CFG_RPM_Virtual", "CheckBox_CFG_RPM_Virtual"),
                Row("Button_CFG_RPM_Scaler", "Button_CFG_RPM_Scaler"),
            } } },
        {} });
    // Gathers rows from four boxes. The first frame has no condition, while the other three vanish
    // whole with their enabling control. That control need not be among the rows shown:
    // Label_CFG_SaveMap_RPM governs its frame but appears in none of its rows. The petrol idle row
    // has a condition of its own besides that of its frame.
    add({ 20, QStringLiteral("CFG_RPM_Source_Hint"), {},
        {
            { QStringLiteral("GroupBox_CFG_SwitchPG"), QString(),
                { Row("Label_CFG_PG_RPM Edit_CFG_PG_RPM UpDown_CFG_PG_RPM") } },
            { QStringLiteral("GroupBox_CFG_SwitchGP_RPM"), QStringLiteral("CheckBox_CFG_GP_RPM_Temp"),
                {
                    Row("CheckBox_CFG_GP_RPM_Temp Label_CFG_GP_RPM_Petrol Edit_CFG_GP_RPM_Petrol "
                        "UpDown_CFG_GP_RPM_Petrol"),
                    Row("Label_CFG_GP_RPM_Gas Edit_CFG_GP_RPM_Gas UpDown_CFG_GP_RPM_Gas"),
                    Row("CheckBox_CFG_GP_RPM_Petrol_Idle Label_CFG_GP_RPM_Petrol_Idle Edit_CFG_GP_RPM_Petrol_Idle "
                        "UpDown_CFG_GP_RPM_Petrol_Idle",
                        "CheckBox_CFG_GP_RPM_Petrol_Idle"),
                } },
            { QStringLiteral("GroupBox_CFG_Save_Map"), QStringLiteral("Label_CFG_SaveMap_RPM"),
                {
                    Row("Label_CFG_SaveMap_RPM_From Edit_CFG_SaveMap_RPM_From UpDown_CFG_SaveMap_RPM_From"),
                    Row("Label_CFG_SaveMap_RPM_To Edit_CFG_SaveMap_RPM_To UpDown_CFG_SaveMap_RPM_To"),
                } },
            { QStringLiteral("GroupBox_CFG_Petrol_Inject_Type"), QStringLiteral("CheckBox_CFG_Enrichment_Petrol"),
                {
                    Row("CheckBox_CFG_Enrichment_Petrol Label_CFG_Enrichment_Petrol"),
                    Row("Label_CFG_Enrichment_Petrol_RPM Edit_CFG_Enrichment_Petrol_RPM "
                        "UpDown_CFG_Enrichment_Petrol_RPM"),
                    Row("Label_CFG_Enrichment_Petrol_mls Edit_CFG_Enrichment_Petrol_mls "
                        "UpDown_CFG_Enrichment_Petrol_mls"),
                } },
        },
        {} });
    // The first two frames are the same for both list forms; only the influence frame at the end
    // depends on extended. The high pressure row needs its own check box enabled as well as the
    // control its frame depends on.
    add({ 21, QStringLiteral("Press_Diff"), {},
        {
            { QStringLiteral("GroupBox_CFG_SwitchPG"), QStringLiteral("UpDown_CFG_PG_Pressure"),
                { Row("Label_CFG_PG_Pressure Edit_CFG_PG_Pressure UpDown_CFG_PG_Pressure") } },
            { QStringLiteral("GroupBox_CFG_SwitchGP"), QStringLiteral("UpDown_CFG_GP_Pressure"),
                {
                    Row("Label_CFG_GP_Pressure Edit_CFG_GP_Pressure UpDown_CFG_GP_Pressure"),
                    Row("CheckBox_CFG_GP_Pressure_High Label_CFG_GP_Pressure_High Edit_CFG_GP_Pressure_High "
                        "UpDown_CFG_GP_Pressure_High",
                        "CheckBox_CFG_GP_Pressure_High"),
                } },
            Influence_Frame(extended,
                "Label_CFG_Influence_DifferentPressure Edit_CFG_Influence_DifferentPressure "
                "UpDown_CFG_Influence_DifferentPressure Edit_CFG_Support_DifferentPressure "
                "UpDown_CFG_Support_DifferentPressure Label_CFG_Support_DifferentPressure_Dim",
                "Edit_CFG_Infl_DiffPress_S UpDown_CFG_Infl_DiffPress_S Edit_CFG_Infl_DiffPress_B "
                "UpDown_CFG_Infl_DiffPress_B Edit_CFG_Supp_DiffPress UpDown_CFG_Supp_DiffPress "
                "Label_CFG_Supp_DiffPress_Dim"),
        },
        {} });
    // Each of the first two frames depends on the check box that leads its only row, so a disabled
    // check box takes the whole frame with it rather than leaving an empty caption.
    add({ 22, QStringLiteral("Temp_Gas"), {},
        {
            { QStringLiteral("GroupBox_CFG_SwitchPG"), QStringLiteral("CheckBox_CFG_PG_Preheating"),
                { Row("CheckBox_CFG_PG_Preheating Label_CFG_PG_Preheating Edit_CFG_PG_Preheating "
                      "UpDown_CFG_PG_Preheating") } },
            { QStringLiteral("GroupBox_CFG_Injection"), QStringLiteral("CheckBox_CFG_Inject_Auto"),
                { Row("CheckBox_CFG_Inject_Auto Label_CFG_Inject_Auto Edit_CFG_Inject_Auto UpDown_CFG_Inject_Auto") } },
            Influence_Frame(extended,
                "Label_CFG_Influence_TempGas Edit_CFG_Influence_TempGas UpDown_CFG_Influence_TempGas "
                "Edit_CFG_Support_TempGas UpDown_CFG_Support_TempGas Label_CFG_Support_TempGas_Dim",
                "Edit_CFG_Infl_TempGas_S UpDown_CFG_Infl_TempGas_S Edit_CFG_Infl_TempGas_B UpDown_CFG_Infl_TempGas_B "
                "Edit_CFG_Supp_TempGas UpDown_CFG_Supp_TempGas Label_CFG_Supp_TempGas_Dim"),
        },
        {} });
    // There is no influence frame here, so this group is identical in both tables.
    add({ 23, QStringLiteral("Temp_Vap"), {},
        {
            { QStringLiteral("GroupBox_CFG_SwitchPG"), QStringLiteral("UpDown_CFG_PG_Temper"),
                { Row("Label_CFG_PG_Temper Edit_CFG_PG_Temper UpDown_CFG_PG_Temper") } },
            { QStringLiteral("GroupBox_CFG_SwitchGP"), QStringLiteral("UpDown_CFG_GP_TempVap"),
                { Row("Label_CFG_GP_TempVap Edit_CFG_GP_TempVap UpDown_CFG_GP_TempVap") } },
            { QStringLiteral("GroupBox_CFG_Save_Map"), QStringLiteral("UpDown_CFG_SaveMap_TempVap"),
                { Row("Label_CFG_SaveMap_TempVap Edit_CFG_SaveMap_TempVap UpDown_CFG_SaveMap_TempVap") } },
        },
        {} });
    // Each table gets just one of these two groups: 24 with the extended list, 26 with the basic
    // one. MiniCFG_Resolve_Group keeps to the same split, so change both together.
    if (extended)
        add({ 24, QStringLiteral("Power"), {},
            { { QStringLiteral("GroupBox_CFG_Influence"), QString(),
                {
                    Row("Label_CFG_Infl_Smaller2 Label_CFG_Infl_Bigger2 Label_CFG_Support2"),
                    Row("Edit_CFG_Infl_Lambda UpDown_CFG_Infl_Lambda Edit_CFG_Supp_Lambda UpDown_CFG_Supp_Lambda "
                        "Label_CFG_Supp_Lambda_Dim"),
                } } },
            {} });
    else
        add({ 26, QStringLiteral("Press_Coll"), {},
            { { QStringLiteral("GroupBox_CFG_Influence"), QString(),
                {
                    Row("Label_CFG_Influence Label_CFG_Infl_Support"),
                    Row("Label_CFG_Influence_CollectorPressure"),
                    Row("Label_CFG_InflCollPress_Small Edit_CFG_Influence_CollectorPressure "
                        "UpDown_CFG_Influence_CollectorPressure Edit_CFG_Support_CollectorPressure "
                        "UpDown_CFG_Support_CollectorPressure Label_CFG_Support_CollectorPressure_Dim"),
                    Row("Label_CFG_InflCollPress_Big Edit_CFG_Influence_CollectorPressure_Big "
                        "UpDown_CFG_Influence_CollectorPressure_Big"),
                } } },
            {} });
    // The one view with both a whole box and a frame: the influence box of the list form in use
    // comes on top, the correction rows below it.
    add({ 27, QStringLiteral("Mini_CFG_Gas_Correction_Hint"),
        { extended ? QStringLiteral("GroupBox_CFG_Infl_Supp2") : QStringLiteral("GroupBox_CFG_Influence") },
        { { QStringLiteral("GroupBox_CFG_Injection"), QString(),
            {
                Row("CheckBox_CFG_Inject_Corr Label_CFG_Inject_Corr"),
                Row("Label_CFG_Inject_Corr_Count Edit_CFG_Inject_Corr_Count UpDown_CFG_Inject_Corr_Count"),
                Row("Label_CFG_Inject_Corr_Factor Edit_CFG_Inject_Corr_Factor UpDown_CFG_Inject_Corr_Factor"),
            } } },
        {} });
    // The panel is borrowed whole and the two buttons are named apart from it, as side controls,
    // so no frames are needed.
    add({ MiniCFG_Group_RPM_Table, QStringLiteral("Mini_CFG_RPM_Tab"), { QStringLiteral("Panel_CFG_Depend") }, {},
        { QStringLiteral("Button_CFG_Infl_Clear"), QStringLiteral("Button_CFG_Infl_Default") } });
    return groups;
}

} // namespace

int MiniCFG_Resolve_Group(int group, const MiniCFG_Conditions& conditions)
{
    // Numbers outside 1 to 28 are turned away first, so the later tests see only known groups.
    if (group < 1 || group > MiniCFG_Group_RPM_Table)
        return 0;
    if (conditions.Locked && group != MiniCFG_Group_Ports)
        return 0;
    // With the basic list 26 stays 26, whether or not the RPM grid is in use. With the extended
    // list it becomes 14, or 0 while the grid is in use. The lock test has to come before this
    // line, because the result is returned at once.
    if (group == 26)
        return !conditions.Extended_List ? 26 : !conditions.RPM_Grid_In_Use ? 14 : 0;
    if (group == 24 && !conditions.Extended_List)
        return 0;
    return group;
}

const MiniCFG_View* MiniCFG_Group_Of(int group, bool extended_list)
{
    // Both tables are built on the first call and then kept unchanged, so the returned pointer
    // stays valid for the rest of the run and the caller must not delete it. Asking for 24 with
    // the basic list, or 26 with the extended one, finds nothing and gives nullptr.
    static const std::map<int, MiniCFG_View> basic = Build(false);
    static const std::map<int, MiniCFG_View> extended = Build(true);
    const auto& groups = extended_list ? extended : basic;
    const auto found = groups.find(group);
    return found == groups.end() ? nullptr : &found->second;
}
