#pragma once
#include "config/extended_keys.h"
#include "config/program_variant.h"

#include <QByteArray>
#include <QList>

#include <array>
#include <vector>

class Settings_Class;
class Key_File;

// The built-in automatic-calibration scripts, their step programs and the
// settings they are copied into. Free of windows; each program's page drives it.

inline constexpr int ACB_Steps = 6;
inline constexpr int ACB_Groups_Max = 6;

// What differs between the programs.
struct Autocal_Options {
    // Sorvik: every group holds the cylinders of the groups before it as well.
    bool Cumulative_Orders = false;
    // Zendar: five scripts (with "Fast calibration with bad lambda") and no "ANOTHER".
    bool Five_Scripts = false;
    bool Another = true;
    // Zendar: the group programs end with 39, 99.
    bool End_Steps_Action = true;
    // Sorvik: the adjustment tests every injector row, one cylinder after the other ("1+...+n", up to 8).
    bool Adjust_Every_Cylinder = false;
};
Autocal_Options Autocal_Options_For(Program_Variant variant);

inline const QByteArray ACB_Name_Progressive = "Progressive";
inline const QByteArray ACB_Name_Offset = "Only OFFSET calibration";
inline const QByteArray ACB_Name_Fast = "Fast calibration";
inline const QByteArray ACB_Name_High_RPM = "High R.P.M. calibration";
inline const QByteArray ACB_Name_Bad_Lambda = "Fast calibration with bad lambda";
inline const QByteArray ACB_Name_Another = "ANOTHER";

class ACB_SCR_Class
{
public:
    QByteArray Name;
    // Orders for 4, 5, 6 and 8 cylinders.
    std::array<QByteArray, 4> Orders;
    // Per cylinder-count group (4, 5, 6 cylinders) and step 1..6: seconds, seconds, us.
    std::array<std::array<int, ACB_Steps>, 3> Pause {};
    std::array<std::array<int, ACB_Steps>, 3> Stabilisation {};
    std::array<std::array<int, ACB_Steps>, 3> Compare {};

    // The order for a cylinder count; empty for a count without one.
    QByteArray Order_For(int cylinders) const;
    // Row of the step values for a cylinder count (8 uses the 6-cylinder row); -1 none.
    static int Group_For(int cylinders);
};

std::vector<ACB_SCR_Class> ACB_SCR_Create_Table(const Autocal_Options& options);

// The step program of a script name: the three named ones, any other the fast program.
std::vector<int> ACB_Script_Program(const QByteArray& name, const Autocal_Options& options);
std::vector<int> ACB_Support_Program();
std::vector<int> ADJ_Script_Program();
std::vector<int> ADJ_Stop_Program();

// The default order of a cylinder count ("1+2+3+4" ...), empty for other counts.
QByteArray ACB_Default_Order(int cylinders);
// The adjustment order: one cylinder per group, up to 6 (8 cylinders: none).
QByteArray ADJ_Order(int cylinders);
// Every cylinder its own group: "1+2+...+n" (n limited to 8; empty below 1).
QByteArray ADJ_Every_Cylinder_Order(int cylinders);

// An order as it may stand in a settings file, made safe to run: only digits
// 1..cylinders and single "+", no digit twice in a group (nor in the whole
// order unless cumulative), at most 6 groups. Nothing valid left: the default order.
QByteArray ACB_Clean_Order(const QByteArray& order, int cylinders, bool cumulative);
// The groups of an order in turn (empty groups skipped), at most 6.
QList<QByteArray> ACB_Order_Groups(const QByteArray& order);

// Data-poll periods of every wait, from the settings' times.
struct ACB_Step_Counts {
    int Wait_Half = 3;
    int Wait_2s = 3;
    int Wait_2s_Support = 3;
    int Wait_1s = 3;
    int ADJ_Pause = 3;
    int ADJ_Stabil = 3;
    std::array<int, ACB_Steps> Pause {};
    std::array<int, ACB_Steps> Sample {};
};
ACB_Step_Counts ACB_Compute_Step_Counts(const Settings_Class& settings);

// Copies a built-in script into the settings for a cylinder count; a count
// without an order leaves the settings unchanged (false).
bool ACB_SCR_Apply(const ACB_SCR_Class& script, int cylinders, Settings_Class& settings);

// Language key of prompt 1..40; empty for other numbers.
QByteArray ACB_Prompt_Key(int number);

// The calibration keys (comments: the language text of key + "_Rem"); the order
// and the step keys only for the user script "ANOTHER".
void ACB_Save_Settings(Key_File& file, const Settings_Class& settings, const Language_Text& text);
// The own order of a cylinder count (made safe; none read for a count below 1) and the 18 step keys (seconds in the
// file, milliseconds in memory); a missing or unreadable key leaves its value.
void ACB_Read_Order_And_Steps(Key_File& file, Settings_Class& settings, int cylinders, bool cumulative);
// The order of the settings' cylinder count (unless left out) and the 18 step keys, with their comments.
void ACB_Write_Order_And_Steps(
    Key_File& file, const Settings_Class& settings, const Language_Text& text, bool with_order = true);
// The language key of a script's display name; empty for a name without one.
QByteArray ACB_Display_Key(const QByteArray& name);
void ADJ_Save_Settings(Key_File& file, const Settings_Class& settings, const Language_Text& text);
