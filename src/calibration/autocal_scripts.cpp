/*
 * Supplies what the calibration and adjustment runs are built from: cylinder orders, step times,
 * compare limits and the word lists run as step programs, plus their passage to and from settings
 * and key files. A program variant becomes options, the options choose the script table and trim
 * the word list, and ACB_SCR_Apply copies one script's values for a cylinder count into the
 * settings. ACB_Compute_Step_Counts then turns the times held there into counts. Pause and
 * stabilisation times are whole seconds in scripts and files but milliseconds in the settings, so
 * code moving them between the two must scale by 1000. The functions keep no state of their own
 * beyond constant tables.
 */
#include "calibration/autocal_scripts.h"

#include "config/key_file.h"
#include "config/settings.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

// A variant not named here keeps the defaults of Autocal_Options, so a new variant needs a branch
// only where it departs from them.
Autocal_Options Autocal_Options_For(Program_Variant variant)
{
    Autocal_Options options;
    if (variant == Program_Variant::Sorvik) {
        options.Cumulative_Orders = true;
        options.Adjust_Every_Cylinder = true;
    }
    if (variant == Program_Variant::Zendar) {
        options.Five_Scripts = true;
        options.Another = false;
        options.End_Steps_Action = false;
    }
    return options;
}

// Row of the time and compare tables. 6 and 8 cylinders share row 2, while Order_Slot keeps them
// apart because their orders differ. A newly supported count has to be added to both functions; -1
// marks an unsupported one.
int ACB_SCR_Class::Group_For(int cylinders)
{
    switch (cylinders) {
    case 4:
        return 0;
    case 5:
        return 1;
    case 6:
    case 8:
        return 2;
    default:
        return -1;
    }
}

namespace
{

// The slot of a cylinder count in the order tables (4, 5, 6, 8 cylinders); -1 for a count without an order.
int Order_Slot(int cylinders)
{
    switch (cylinders) {
    case 4:
        return 0;
    case 5:
        return 1;
    case 6:
        return 2;
    case 8:
        return 3;
    default:
        return -1;
    }
}

} // namespace

// The slot is tested before the cast to size_t, since -1 would become a huge index. Callers
// recognise an unsupported count by the empty order.
QByteArray ACB_SCR_Class::Order_For(int cylinders) const
{
    const int slot = Order_Slot(cylinders);
    return slot < 0 ? QByteArray() : Orders[std::size_t(slot)];
}

namespace
{

using Step_Row = std::array<int, ACB_Steps>;
using Step_Table = std::array<Step_Row, 3>;

// Rows follow Group_For (4, 5, then 6 and 8 cylinders) and columns are the steps. Times are in
// seconds. Zeros fill the steps beyond the groups of the order: four cylinders in four groups use
// 2, 3, 4, 8 and leave two columns at 0.
const Step_Table Table_A_Times = { { { 2, 3, 4, 8, 0, 0 }, { 2, 3, 4, 4, 8, 0 }, { 2, 4, 8, 8, 8, 8 } } };
const Step_Table Table_A_Compare
    = { { { 300, 300, 200, 150, 0, 0 }, { 300, 300, 200, 200, 150, 0 }, { 300, 200, 150, 150, 150, 150 } } };
const Step_Table Table_B_Times = { { { 2, 2, 2, 10, 0, 0 }, { 2, 2, 2, 2, 10, 0 }, { 2, 2, 5, 5, 5, 10 } } };
const Step_Table Table_B_Compare
    = { { { 100, 100, 100, 50, 0, 0 }, { 100, 100, 100, 100, 50, 0 }, { 100, 100, 50, 50, 50, 50 } } };
// Only the first step carries values, which suits an order made of a single group.
const Step_Table High_RPM_Times = { { { 10, 0, 0, 0, 0, 0 }, { 10, 0, 0, 0, 0, 0 }, { 10, 0, 0, 0, 0, 0 } } };
const Step_Table High_RPM_Compare = { { { 100, 0, 0, 0, 0, 0 }, { 100, 0, 0, 0, 0, 0 }, { 100, 0, 0, 0, 0, 0 } } };

// Indexed by Order_Slot, not by Group_For. Digits are cylinder numbers and '+' separates the
// groups, so "14+25+36" is three groups of two cylinders.
const std::array<QByteArray, 4> Group_Orders = { "1+2+3+4", "1+2+3+4+5", "14+25+36", "15+26+37+48" };
// Each group repeats the cylinders of the one before and adds more. Such an order survives
// ACB_Clean_Order only when its cumulative argument is true; otherwise the repeated digits are
// dropped.
const std::array<QByteArray, 4> Cumulative_Orders
    = { "1+12+123+1234", "1+12+123+1234+12345", "14+1245+123456", "15+1256+123567+12345678" };
// Without a '+' the whole string is one group, so all cylinders belong to the first step.
const std::array<QByteArray, 4> High_RPM_Orders = { "1234", "12345", "142536", "12345678" };

// One time table serves both the pause and the stabilisation of a step; a script needing different
// values for them cannot be made through this helper.
ACB_SCR_Class Script(
    const QByteArray& name, const std::array<QByteArray, 4>& orders, const Step_Table& times, const Step_Table& compare)
{
    ACB_SCR_Class script;
    script.Name = name;
    script.Orders = orders;
    script.Pause = times;
    script.Stabilisation = times;
    script.Compare = compare;
    return script;
}

} // namespace

// The five-script table uses the plain group orders even when Cumulative_Orders is set. In the
// four-script table that option changes every script except the high R.P.M. one, which has its own
// single-group orders.
std::vector<ACB_SCR_Class> ACB_SCR_Create_Table(const Autocal_Options& options)
{
    const auto& progressive = options.Cumulative_Orders ? Cumulative_Orders : Group_Orders;
    if (options.Five_Scripts)
        return { Script(ACB_Name_Progressive, Group_Orders, Table_A_Times, Table_A_Compare),
            Script(ACB_Name_Fast, Group_Orders, Table_A_Times, Table_A_Compare),
            Script(ACB_Name_Bad_Lambda, Group_Orders, Table_A_Times, Table_A_Compare),
            Script(ACB_Name_High_RPM, Group_Orders, High_RPM_Times, High_RPM_Compare),
            Script(ACB_Name_Offset, Group_Orders, Table_B_Times, Table_B_Compare) };
    return { Script(ACB_Name_Progressive, progressive, Table_A_Times, Table_A_Compare),
        Script(ACB_Name_Offset, progressive, Table_B_Times, Table_B_Compare),
        Script(ACB_Name_Fast, progressive, Table_A_Times, Table_A_Compare),
        Script(ACB_Name_High_RPM, High_RPM_Orders, High_RPM_Times, High_RPM_Compare) };
}

// An unrecognised name gets the last list, the same one as the fast script. Negative and small
// positive numbers after some words are operands that depend on the length of the list between
// them. The progressive list shows it: it is the last list with 56 inserted after 27, and the
// operands 17, -9 and -16 become 18, -10 and -17. Inserting or removing a word elsewhere needs the
// same adjustment.
std::vector<int> ACB_Script_Program(const QByteArray& name, const Autocal_Options& options)
{
    std::vector<int> words;
    if (name == ACB_Name_High_RPM)
        words = { 21, 22, 50, 24, 27, 51, 4, 0, 45, 44, 47, 210, -2, 23, 49, 46, 44, 4, 6, 48, 210, -15, 212, -4, 4, 0,
            43, 39, 47, 211, -2, 43, 40, 52, 29, 31, 201, 10, 209, 4, 33, 2, 7, 32, 29, 2, -10, 53, 34, 35, 37, 38, 3,
            1, 30, 0, 39, 199, 99 };
    else if (name == ACB_Name_Offset)
        words = { 54, 22, 53, 203, 17, 23, 24, 27, 28, 31, 201, -9, 213, 5, 32, 29, 2, -7, 55, 2, -16, 34, 35, 37, 38,
            3, 1, 30, 0, 39, 199, 99 };
    else if (name == ACB_Name_Progressive)
        words = { 21, 22, 53, 203, 18, 23, 24, 27, 56, 28, 31, 201, -10, 208, 5, 32, 29, 2, -7, 33, 2, -17, 34, 35, 37,
            38, 3, 1, 30, 0, 39, 199, 99 };
    else
        words = { 21, 22, 53, 203, 17, 23, 24, 27, 28, 31, 201, -9, 208, 5, 32, 29, 2, -7, 33, 2, -16, 34, 35, 37, 38,
            3, 1, 30, 0, 39, 199, 99 };
    // Every list above ends in 199, 99, so this takes out the 199 and leaves 99 last. A new list
    // must keep that ending or the wrong word is removed.
    if (!options.End_Steps_Action)
        words.erase(words.end() - 2);
    return words;
}

std::vector<int> ACB_Support_Program()
{
    return { 40, 36, 37, 38, 3, 1, 30, 0, 39, 199, 99 };
}

std::vector<int> ADJ_Script_Program()
{
    return { 100, 205, 11, 104, 24, 27, 102, 28, 31, 103, 101, 2, -10, 20, 105, 106, 199, 99 };
}

std::vector<int> ADJ_Stop_Program()
{
    return { 42, 199, 149 };
}

QByteArray ACB_Default_Order(int cylinders)
{
    const int slot = Order_Slot(cylinders);
    return slot < 0 ? QByteArray() : Group_Orders[std::size_t(slot)];
}

// Every group is a single cylinder. Counts below 4 also get the four-cylinder order, and counts
// above 6 get an empty one, which means there is no order to run.
QByteArray ADJ_Order(int cylinders)
{
    if (cylinders <= 4)
        return "1+2+3+4";
    if (cylinders == 5)
        return "1+2+3+4+5";
    if (cylinders == 6)
        return "1+2+3+4+5+6";
    return {};
}

// Follows the count exactly, so 3 gives "1+2+3". It stops at 8, and a count of zero or less gives
// an empty order.
QByteArray ADJ_Every_Cylinder_Order(int cylinders)
{
    QByteArray order;
    for (int n = 1; n <= std::min(cylinders, 8); ++n) {
        if (n > 1)
            order += '+';
        order += char('0' + n);
    }
    return order;
}

// Rebuilds the order from the characters that are acceptable, ignoring the rest. With 4 cylinders
// and not cumulative, "1+12+9+3" becomes "1+2+3": the second 1 is already used, 9 is out of range
// and its empty group vanishes. With cumulative set, a digit may recur in later groups but not
// within one, giving "1+12+3". If nothing remains the default order is returned, itself empty for
// an unsupported count. The result need not name every cylinder.
QByteArray ACB_Clean_Order(const QByteArray& order, int cylinders, bool cumulative)
{
    QByteArray result;
    QByteArray group;
    QByteArray used;
    int groups = 0;
    const auto close_group = [&] {
        // Once ACB_Groups_Max groups are stored, this returns without clearing the group, which is
        // why the loop clears it again after a '+'.
        if (group.isEmpty() || groups == ACB_Groups_Max)
            return;
        if (!result.isEmpty())
            result += '+';
        result += group;
        ++groups;
        group.clear();
    };
    for (const char c : order) {
        if (c == '+') {
            close_group();
            group.clear();
        } else if (c >= '1' && c < '1' + std::min(cylinders, 9) && !group.contains(c)
            && (cumulative || !used.contains(c))) {
            group += c;
            used += c;
        }
    }
    // The last group has no '+' after it and would be lost without this call.
    close_group();
    return result.isEmpty() ? ACB_Default_Order(cylinders) : result;
}

QList<QByteArray> ACB_Order_Groups(const QByteArray& order)
{
    QList<QByteArray> groups;
    for (const QByteArray& group : order.split('+'))
        if (!group.isEmpty() && groups.size() < ACB_Groups_Max)
            groups.append(group);
    return groups;
}

// Converts milliseconds into numbers of reply periods, rounding down but never below 3. With a
// period of 50 ms, 2000 ms gives 40; with 300 ms, 500 ms gives 1 and is raised to 3. A step time
// of 0 therefore still counts 3. The period is held at 1 or more so that zero delays cannot divide
// by zero.
ACB_Step_Counts ACB_Compute_Step_Counts(const Settings_Class& settings)
{
    const int period = std::max(1, settings.Reply_Delay + settings.Delay_Compensation);
    const auto count = [period](int ms) { return std::max(3, ms / period); };
    ACB_Step_Counts counts;
    counts.Wait_Half = count(500);
    counts.Wait_2s = count(2000);
    counts.Wait_2s_Support = count(2000);
    counts.Wait_1s = count(1000);
    counts.ADJ_Pause = count(settings.ADJ_Pause);
    counts.ADJ_Stabil = count(settings.ADJ_Stabil_Time);
    for (int step = 0; step < ACB_Steps; ++step) {
        counts.Pause[std::size_t(step)] = count(settings.ACB_Pause_Step[std::size_t(step)]);
        counts.Sample[std::size_t(step)] = count(settings.ACB_Stabil_Step[std::size_t(step)]);
    }
    return counts;
}

// Both checks come before the first write, so a false return leaves the settings untouched. All
// steps are overwritten, including the zero ones, so nothing of a longer earlier script lingers.
// For 4 cylinders the progressive script sets pauses of 2000, 3000, 4000, 8000, 0 and 0 ms;
// compare values are copied unscaled.
bool ACB_SCR_Apply(const ACB_SCR_Class& script, int cylinders, Settings_Class& settings)
{
    const int group = ACB_SCR_Class::Group_For(cylinders);
    if (group < 0 || script.Order_For(cylinders).isEmpty())
        return false;
    settings.ACB_Script = script.Order_For(cylinders);
    for (std::size_t step = 0; step < ACB_Steps; ++step) {
        settings.ACB_Pause_Step[step] = script.Pause[std::size_t(group)][step] * 1000;
        settings.ACB_Stabil_Step[step] = script.Stabilisation[std::size_t(group)][step] * 1000;
        settings.ACB_Compar_Step[step] = script.Compare[std::size_t(group)][step];
    }
    return true;
}

// Numbers start at 1 and are positions in this list, so a new key belongs at the end: inserting
// one would renumber all that follow. 0 and 41 both give an empty key.
QByteArray ACB_Prompt_Key(int number)
{
    static const std::array<const char*, 40> keys = { "ACB_Prompt_Run_AutoCalibration", "ACB_Prompt_Start",
        "ACB_Prompt_Sec", "ACB_Prompt_Wait", "ACB_Prompt_Petrol_Pause", "ACB_Prompt_Petrol_Sample",
        "ACB_Prompt_Petrol_Stabil", "ACB_Prompt_Gas_Pause", "ACB_Prompt_Gas_Sample", "ACB_Prompt_Gas_Stabil",
        "ACB_Prompt_CLB_Transmitt", "ACB_Prompt_CLB_Idling", "ACB_Prompt_CFG_Transmitt", "ACB_Prompt_Clear_Influence",
        "ACB_Prompt_Restore_Influence", "ACB_Prompt_Restore_CLB", "ACB_Prompt_Support_Sample",
        "ACB_Prompt_Support_Transmitt", "ACB_Prompt_Stoped", "ACB_Prompt_Failed", "ACB_Prompt_Min_Range",
        "ACB_Prompt_Max_Range", "ACB_Prompt_Stage_1", "ACB_Prompt_Stage_2", "ACB_Prompt_Stage_3", "ACB_Prompt_Point5",
        "ACB_Prompt_Point5_Max", "ACB_Prompt_Point5_Min", "ACB_Prompt_Point5_Current", "ACB_Prompt_Point5_Optimal",
        "ACB_Prompt_Connect", "ACB_Prompt_Completion", "ACB_Prompt_Finish", "ACB_Prompt_Recommend_Min",
        "ACB_Prompt_Recommend_Max", "ACB_Prompt_Not_Petrol", "ACB_Prompt_set_RPM", "ACB_Prompt_raised_RPM",
        "ACB_Prompt_set_RPM_xx", "ACB_Prompt_ACB_Continue" };
    if (number < 1 || number > int(keys.size()))
        return {};
    return keys[std::size_t(number - 1)];
}

void ACB_Save_Settings(Key_File& file, const Settings_Class& settings, const Language_Text& text)
{
    const Setting_Comment comment = [&text](const QByteArray& key) { return text(QString::fromLatin1(key)); };
    for (const char* key : { "ACB_Lambda", "ACB_Default_CLB", "ACB_Animate", "ACB_SCR_Type" })
        settings.Settings_Write_Key(file, key, comment);
    // Only this type has its order and steps written out; for scripts in the table, ACB_SCR_Apply
    // can supply them again.
    if (settings.ACB_SCR_Type == ACB_Name_Another)
        ACB_Write_Order_And_Steps(file, settings, text);
}

// The order's key carries the cylinder count, so orders for different counts can stand side by
// side in a file. Step keys count from 1. Division drops part seconds: 2500 ms is written as 2 and
// reads back as 2000 ms.
void ACB_Write_Order_And_Steps(
    Key_File& file, const Settings_Class& settings, const Language_Text& text, bool with_order)
{
    const auto write = [&](const QByteArray& key, const QByteArray& value, const QByteArray& comment_key) {
        file.Key_File_Write(key, value, text(QString::fromLatin1(comment_key + "_Rem")));
    };
    if (with_order)
        write("ACB_Script_" + QByteArray::number(settings.ACB_Cylinders), settings.ACB_Script, "ACB_Script");
    for (std::size_t step = 0; step < ACB_Steps; ++step) {
        const QByteArray n = QByteArray::number(int(step) + 1);
        write("ACB_Pause_Step_" + n, QByteArray::number(settings.ACB_Pause_Step[step] / 1000), "ACB_Pause_S" + n);
        write("ACB_Stabil_Step_" + n, QByteArray::number(settings.ACB_Stabil_Step[step] / 1000), "ACB_Stabil_S" + n);
        write("ACB_Compar_Step_" + n, QByteArray::number(settings.ACB_Compar_Step[step]), "ACB_Compar_S" + n);
    }
}

// A key that is absent leaves its setting as it was. The order is looked up under the count passed
// in, not settings.ACB_Cylinders, and is cleaned before it is stored; a count of 0 skips the order
// but still reads the steps.
void ACB_Read_Order_And_Steps(Key_File& file, Settings_Class& settings, int cylinders, bool cumulative)
{
    if (cylinders > 0 && file.Key_File_Find("ACB_Script_" + QByteArray::number(cylinders)))
        settings.ACB_Script = ACB_Clean_Order(file.Key_File_Value, cylinders, cumulative);
    // Largest number of seconds, 2147483, that still fits an int after multiplying by 1000. Larger
    // values are skipped and the setting stays, while negative ones within the limit become 0.
    constexpr int limit = std::numeric_limits<int>::max() / 1000;
    for (int step = 0; step < ACB_Steps; ++step) {
        const QByteArray n = QByteArray::number(step + 1);
        if (file.Key_File_Read_Int("ACB_Pause_Step_" + n) && std::abs(file.Key_File_Int) <= limit)
            settings.ACB_Pause_Step[std::size_t(step)] = std::max(0, file.Key_File_Int) * 1000;
        if (file.Key_File_Read_Int("ACB_Stabil_Step_" + n) && std::abs(file.Key_File_Int) <= limit)
            settings.ACB_Stabil_Step[std::size_t(step)] = std::max(0, file.Key_File_Int) * 1000;
        if (file.Key_File_Read_Int("ACB_Compar_Step_" + n))
            settings.ACB_Compar_Step[std::size_t(step)] = std::max(0, file.Key_File_Int);
    }
}

// The match is exact, including case and punctuation, so a renamed script must be renamed here too
// or it gets the empty key.
QByteArray ACB_Display_Key(const QByteArray& name)
{
    static const std::pair<const char*, const char*> keys[] = { { "Progressive", "ACB_SCR_Progressive" },
        { "Only OFFSET calibration", "ACB_SCR_Only_OffSet" }, { "Fast calibration", "ACB_SCR_Fast_calibration" },
        { "High R.P.M. calibration", "ACB_SCR_On_raised_RPM" }, { "ANOTHER", "ACB_SCR_ANOTHER" } };
    for (const auto& [script, key] : keys)
        if (name == script)
            return key;
    return {};
}

void ADJ_Save_Settings(Key_File& file, const Settings_Class& settings, const Language_Text& text)
{
    const Setting_Comment comment = [&text](const QByteArray& key) { return text(QString::fromLatin1(key)); };
    for (const char* key : { "ADJ_Pause", "ADJ_Stabil_Time" })
        settings.Settings_Write_Key(file, key, comment);
}
