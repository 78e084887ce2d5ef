#include "ui3d/sorvik_settings.h"
#include <algorithm>
#include <variant>

namespace
{

struct Int_Field {
    int Sorvik_Settings::*Field;
    int Min, Max;
};
using Field = std::variant<bool Sorvik_Settings::*, Int_Field, QByteArray Sorvik_Settings::*>;

struct Row {
    const char* Key;
    Field Where;
    bool Written = true;
};

// The keys in the order they are written.
const Row Rows[] = {
    { "Language", &Sorvik_Settings::Language },
    { "CheckPassword", &Sorvik_Settings::CheckPassword },
    { "CFG_File_Path", &Sorvik_Settings::CFG_File_Path },
    { "CFG_File_Name", &Sorvik_Settings::CFG_File_Name },
    { "Port_Name", &Sorvik_Settings::Port_Name },
    { "Search_Port", &Sorvik_Settings::Search_Port },
    { "Reply_Delay", Int_Field { &Sorvik_Settings::Reply_Delay, 1, 999 } },
    { "GEN_Averaging", &Sorvik_Settings::GEN_Averaging },
    { "GEN_Averaging_Num", Int_Field { &Sorvik_Settings::GEN_Averaging_Num, 1, 100 } },
    { "Full_Screen", &Sorvik_Settings::Full_Screen },
    { "CLB_View_Full_SCR", &Sorvik_Settings::CLB_View_Full_SCR },
    { "CLB_View_MAP", &Sorvik_Settings::CLB_View_MAP },
    { "CLB_View_Min_Petrol", &Sorvik_Settings::CLB_View_Min_Petrol },
    { "CLB_View_Max_RPM", &Sorvik_Settings::CLB_View_Max_RPM },
    { "Panels_Opacity", Int_Field { &Sorvik_Settings::Panels_Opacity, 0, 100 } },
    { "Name_Pult", &Sorvik_Settings::Name_Pult, false },
    { "OSC_View_RPM", &Sorvik_Settings::OSC_View_RPM },
    { "OSC_View_Gas", &Sorvik_Settings::OSC_View_Gas },
    { "OSC_View_Petrol", &Sorvik_Settings::OSC_View_Petrol },
    { "OSC_View_DegVap", &Sorvik_Settings::OSC_View_DegVap },
    { "OSC_View_DegGas", &Sorvik_Settings::OSC_View_DegGas },
    { "OSC_View_PressDiff", &Sorvik_Settings::OSC_View_PressDiff },
    { "OSC_View_PressColl", &Sorvik_Settings::OSC_View_PressColl },
    { "OSC_View_Liamb", &Sorvik_Settings::OSC_View_Liamb },
    { "OSC_Array_Step_Num", Int_Field { &Sorvik_Settings::OSC_Array_Step_Num, 1, 10000 } },
    { "OSC_Scale_Step", Int_Field { &Sorvik_Settings::OSC_Scale_Step, 1, 10000 } },
    { "OSC_Grid_Opacity", Int_Field { &Sorvik_Settings::OSC_Grid_Opacity, 0, 100 } },
    { "OSC_Auto_Scaled", &Sorvik_Settings::OSC_Auto_Scaled },
    { "OSC_Diagram_Opacity", Int_Field { &Sorvik_Settings::OSC_Diagram_Opacity, 0, 100 } },
    { "OSC_Diagram_Width", Int_Field { &Sorvik_Settings::OSC_Diagram_Width, 1, 20 } },
    { "OSC_File_Path", &Sorvik_Settings::OSC_File_Path },
    { "OSC_File_Name", &Sorvik_Settings::OSC_File_Name },
};

template <class... F> struct Overload : F... {
    using F::operator()...;
};
template <class... F> Overload(F...) -> Overload<F...>;

} // namespace

Sorvik_Settings Sorvik_Settings_Defaults(const QByteArray& start_folder, const QByteArray& program_name)
{
    Sorvik_Settings s;
    s.CFG_File_Path = start_folder + "/Config";
    s.CFG_File_Name = program_name + ".cfg";
    s.OSC_File_Path = start_folder + "/Oscilloscope";
    s.OSC_File_Name = program_name + ".osc";
    return s;
}

void Sorvik_Settings_Read(Key_File& file, Sorvik_Settings& settings)
{
    for (const Row& row : Rows) {
        std::visit(Overload {
                       [&](bool Sorvik_Settings::*field) {
                           if (file.Key_File_Read_Bool(row.Key))
                               settings.*field = file.Key_File_Bool;
                       },
                       [&](const Int_Field& f) {
                           if (file.Key_File_Read_Int(row.Key))
                               settings.*(f.Field) = std::clamp(file.Key_File_Int, f.Min, f.Max);
                       },
                       [&](QByteArray Sorvik_Settings::*field) {
                           // An empty value cannot be written back in this file variant: it counts as missing.
                           // Nor is a value of megabytes (a damaged file) a port or a path.
                           if (file.Key_File_Find(row.Key) && !Key_Trim(file.Key_File_Value).isEmpty()
                               && file.Key_File_Value.size() <= Key_File::Key_File_Text_Limit)
                               settings.*field = Key_Trim(file.Key_File_Value);
                       },
                   },
            row.Where);
    }
}

void Sorvik_Settings_Write(
    Key_File& file, const Sorvik_Settings& settings, const std::function<QByteArray(const QByteArray&)>& comment)
{
    for (const Row& row : Rows) {
        if (!row.Written)
            continue;
        const QByteArray value = std::visit(
            Overload {
                [&](bool Sorvik_Settings::*field) { return QByteArray(settings.*field ? "True" : "False"); },
                [&](const Int_Field& f) { return QByteArray::number(settings.*(f.Field)); },
                [&](QByteArray Sorvik_Settings::*field) { return settings.*field; },
            },
            row.Where);
        const QByteArray key(row.Key);
        file.Key_File_Write(key, value, comment ? comment(key + "_Rem") : QByteArray());
    }
}
