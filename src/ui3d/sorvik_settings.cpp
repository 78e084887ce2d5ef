/*
 * Describes the program's own settings as one table of rows, each tying a key to a struct field
 * with its default and, for numbers, its range. Reading and writing both run through that table,
 * so they agree on the keys. Writing also takes the ordered key list, which mixes in keys held by
 * the shared settings object.
 */
#include "ui3d/sorvik_settings.h"
#include "config/settings.h"

namespace
{

using S = Sorvik_Settings;
using Row = Setting_Row<S>;
constexpr auto W = Setting_Write::Written;

constexpr Row Flag(const char* key, bool S::*field, bool value)
{
    return Flag_Setting(key, field, value, W);
}

// Wraps the plain number row so that reading clamps: 150 for a range of 0 to 100 is stored as 100.
constexpr Row Number(const char* key, int S::*field, int value, int min, int max)
{
    return Read_As(Number_Setting(key, field, value, W), Setting_Read::Clamp, min, max);
}

// The defaults repeat the member initialisers of Sorvik_Settings, so change both together. A new
// key that is to be written also needs its place in File_Keys.
const Row Rows[] = {
    Flag("CLB_View_Full_SCR", &S::CLB_View_Full_SCR, false),
    Flag("CLB_View_MAP", &S::CLB_View_MAP, true),
    Flag("CLB_View_Min_Petrol", &S::CLB_View_Min_Petrol, false),
    Flag("CLB_View_Max_RPM", &S::CLB_View_Max_RPM, false),
    Number("Panels_Opacity", &S::Panels_Opacity, 100, 0, 100),
    Text_Setting("Name_Pult", &S::Name_Pult, ""),
    Number("OSC_Array_Step_Num", &S::OSC_Array_Step_Num, 100, 1, 10000),
    Number("OSC_Scale_Step", &S::OSC_Scale_Step, 10, 1, 10000),
    Number("OSC_Grid_Opacity", &S::OSC_Grid_Opacity, 100, 0, 100),
    Flag("OSC_Auto_Scaled", &S::OSC_Auto_Scaled, false),
    Number("OSC_Diagram_Opacity", &S::OSC_Diagram_Opacity, 100, 0, 100),
    Number("OSC_Diagram_Width", &S::OSC_Diagram_Width, 1, 1, 20),
};

// The file's key list: the shared keys first and last, Sorvik's own between.
const char* const File_Keys[] = { "Language", "CheckPassword", "CFG_File_Path", "CFG_File_Name", "Port_Name",
    "Search_Port", "Reply_Delay", "GEN_Averaging", "GEN_Averaging_Num", "Full_Screen", "CLB_View_Full_SCR",
    "CLB_View_MAP", "CLB_View_Min_Petrol", "CLB_View_Max_RPM", "Panels_Opacity", "OSC_View_RPM", "OSC_View_Gas",
    "OSC_View_Petrol", "OSC_View_DegVap", "OSC_View_DegGas", "OSC_View_PressDiff", "OSC_View_PressColl",
    "OSC_View_Liamb", "OSC_Array_Step_Num", "OSC_Scale_Step", "OSC_Grid_Opacity", "OSC_Auto_Scaled",
    "OSC_Diagram_Opacity", "OSC_Diagram_Width", "OSC_File_Path", "OSC_File_Name" };

} // namespace

QList<std::pair<QByteArray, QByteArray>> Sorvik_Shared_Defaults()
{
    return { { "Full_Screen", "False" } };
}

Settings_Table<Sorvik_Settings> Sorvik_Settings_Table()
{
    return Rows;
}

Setting_Comment Sorvik_Settings_Comment(const Settings_Class& shared)
{
    // The lambda holds a reference to the shared object, which must outlive the returned function.
    return [&shared](const QByteArray& comment_key) {
        const QByteArray text = shared.Settings_Comment(comment_key);
        // A lookup without a text gives the key back; the comparison turns that into an empty
        // comment, so "OSC_Scale_Step_Rem" itself does not land in the file.
        return text == comment_key ? QByteArray() : text;
    };
}

void Sorvik_Settings_Read(Key_File& file, Sorvik_Settings& settings)
{
    Settings_Table_Read(file, settings, Sorvik_Settings_Table(), Sorvik_Text_Rule);
}

void Sorvik_Settings_Write(
    Key_File& file, const Settings_Class& shared, const Sorvik_Settings& settings, const Setting_Comment& comment)
{
    Settings_Write_Program_Keys(file, shared, settings, Sorvik_Settings_Table(), File_Keys, comment);
}
