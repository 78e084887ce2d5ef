#include "calibration/calibration_car_file.h"
#include "config/option_lists.h"
#include "config/settings.h"
#include "link/firmware_version.h"
#include "link/link_state.h"
#include "link/live_state.h"
#include "link/status_ring.h"

#include <QFileInfo>
#include <QLocale>
#include <algorithm>

namespace
{
// The number of map points a car file holds (keys Petrol_Point_0 .. 8 with a number).
int File_Map_Points(Key_File& file)
{
    int count = 0;
    for (int n = 0; n < CLB_Points_Max; ++n)
        if (file.Key_File_Read_Int(QByteArray("Petrol_Point_") + QByteArray::number(n)))
            ++count;
    return count;
}
} // namespace

Default_Map_Conditions Default_Map_Conditions_Of(const Configuration_Class& config, Program_Variant variant)
{
    Default_Map_Conditions conditions;
    conditions.Injector_Type = Option_Index(config.Inject_Type, Injector_Type_List());
    conditions.LPG = config.LPG_on;
    conditions.Inject_PMC = variant != Program_Variant::Zendar && config.Inject_PMC;
    return conditions;
}

Calibration_Car_File_Hooks::Calibration_Car_File_Hooks(Calibration_Data& data, Configuration_Class& config,
    Settings_Class& settings, Link_State& link, Program_Variant variant)
    : Data(data)
    , Config(config)
    , Settings(settings)
    , Link(link)
    , Variant(variant)
{
}

bool Calibration_Car_File_Hooks::Controller_Connected() const
{
    return Link.Link_Connected;
}

bool Calibration_Car_File_Hooks::Power_Input() const
{
    return Has_Capability(Capability::Power_Input, Link.Firmware_Version, Variant);
}

bool Calibration_Car_File_Hooks::Lambda_Corrector_Available() const
{
    // ViretoGAS's corrector button also follows the lambda type; the other programs have the firmware's word.
    if (Variant == Program_Variant::ViretoGAS)
        return ::Lambda_Corrector_Available(Link.Firmware_Version, Config);
    return Lambda_Corrector_Capable(Link.Firmware_Version);
}

bool Calibration_Car_File_Hooks::Keeps_Car_ID() const
{
    return Version_Keeps_Car_ID(Link.Firmware_Version);
}

int Calibration_Car_File_Hooks::Max_Cylinders() const
{
    // Without a known firmware the count of the file stands.
    return Link.Firmware_Version == 0 ? 8 : ::Max_Cylinders(Link.Firmware_Version);
}

Car_File_Page Calibration_Car_File_Hooks::Active_Page() const
{
    return View ? View->Active_Page() : Car_File_Page::Other;
}

QDateTime Calibration_Car_File_Hooks::Now() const
{
    return Clock ? Clock() : QDateTime::currentDateTime();
}

void Calibration_Car_File_Hooks::Identity_Read(const Configuration_Class& config)
{
    Link.Firmware_Version = Parse_Version_Text(config.Program_Version);
    // A file's firmware runs the full set-up, as an identified controller of that version would.
    Link.Full_Set_Up = Link.Firmware_Version != 0;
    Data.Map.CLB_Set_Point_Layout(CLB_Nine_Point_Layout(Link.Firmware_Version));
    if (View) {
        View->Firmware_Applied(Link.Firmware_Version);
        View->Work_Hours_Visible(config.Work_Gas != 0 || config.Work_Petrol != 0);
    }
}

void Calibration_Car_File_Hooks::Cylinders_Read(int cylinders)
{
    if (View)
        View->Cylinders_Changed(cylinders);
}

void Calibration_Car_File_Hooks::Read_Injector_Factors(Key_File& file)
{
    Data.Factors.ADJ_Load_Inject_Factors(file);
}

void Calibration_Car_File_Hooks::Write_Injector_Factors(Key_File& file, const Language_Text& text)
{
    Data.Factors.ADJ_Save_Inject_Factors(file, Config.Inject_Num, text);
}

void Calibration_Car_File_Hooks::Read_Grid(Key_File& file)
{
    if (Variant == Program_Variant::Sorvik) {
        if (Data.Grid_3D.Read_Keys(file, RPM_Grid_Small(Link.Firmware_Version, Variant)) && Grid_3D_Read)
            Grid_3D_Read();
        return;
    }
    Data.Grid.RPM_Grid_Read_Keys(file, RPM_Grid_Small(Link.Firmware_Version, Variant), Controller_Connected());
}

void Calibration_Car_File_Hooks::Keep_Grid()
{
    Kept_Grid = Data.Grid;
}

void Calibration_Car_File_Hooks::Restore_Grid()
{
    if (Kept_Grid)
        Data.Grid = *Kept_Grid;
}

void Calibration_Car_File_Hooks::Write_Grid(Key_File& file)
{
    if (Variant == Program_Variant::Sorvik) {
        Data.Grid_3D.Write_Keys(file, QLocale().decimalPoint().front());
        return;
    }
    if (Data.Grid.RPM_Grid_In_Use)
        Data.Grid.RPM_Grid_Write_Keys(file);
}

void Calibration_Car_File_Hooks::Lambda_Corrector_To_Config()
{
    Data.Lambda.Lambda_Controls_To_Config(Config);
}

void Calibration_Car_File_Hooks::Values_For_File(Configuration_Class& config) const
{
    if (Kept_Values)
        Kept_Values(config);
}

void Calibration_Car_File_Hooks::Write_Error_Keys(Key_File& file, const Language_Text& text)
{
    if (Live)
        CFG_Write_Error_Keys(
            file, Live->Error_Byte_1, Live->Error_Byte_2, Error_Capabilities_For(Link.Firmware_Version), text);
}

void Calibration_Car_File_Hooks::Map_Layout_Of_File(Key_File& file)
{
    // Without a known firmware (a file written offline has no version) the file's own map decides the layout;
    // the layout of version 0 would replace a nine-point map by the default one.
    if (Controller_Connected() || Link.Firmware_Version != 0)
        return;
    const int points = File_Map_Points(file);
    if (points == 6 || points == CLB_Points_Max)
        Data.Map.CLB_Set_Point_Layout(points == CLB_Points_Max);
}

void Calibration_Car_File_Hooks::Read_Calibration_Part(Key_File& file)
{
    Map_Layout_Of_File(file);
    File_Map.clear();
    const bool refused
        = Data.Map.CLB_Load_Map(file, Controller_Connected(), Default_Map_Conditions_Of(Config, Variant));
    if (refused && !Controller_Connected()) {
        // The map shows the default; the file's own points stay what the file holds until the map is changed or
        // a controller's map is read.
        for (const char* prefix : { "Gas_Point_", "Petrol_Point_" })
            for (int n = 0; n < CLB_Points_Max; ++n)
                if (const QByteArray key = prefix + QByteArray::number(n); file.Key_File_Find(key))
                    File_Map.push_back({ key, file.Key_File_Value });
        File_Map_Shown = { Data.Map.CLB_Gas_Points, Data.Map.CLB_Petrol_Points };
    }
    if (refused && View)
        View->Default_Map_Used();
}

bool Calibration_Car_File_Hooks::File_Map_Kept() const
{
    return !File_Map.empty() && !Controller_Connected()
        && File_Map_Shown == std::pair { Data.Map.CLB_Gas_Points, Data.Map.CLB_Petrol_Points };
}

void Calibration_Car_File_Hooks::Write_Calibration_Part(Key_File& file, const Language_Text& text)
{
    const bool keep = File_Map_Kept();
    Data.Map.CLB_Save_Map(file, text);
    if (!keep) {
        File_Map.clear();
        return;
    }
    for (int n = 0; n < CLB_Points_Max; ++n) {
        file.Key_File_Delete("Gas_Point_" + QByteArray::number(n));
        file.Key_File_Delete("Petrol_Point_" + QByteArray::number(n));
    }
    for (const auto& [key, value] : File_Map) {
        const bool gas = key.startsWith("Gas_");
        const QByteArray number = key.mid(key.lastIndexOf('_') + 1) + ' ';
        file.Key_File_Write(
            key, value, number + text(gas ? QStringLiteral("Gas_Point_Rem") : QStringLiteral("Petrol_Point_Rem")));
    }
}

void Calibration_Car_File_Hooks::Configuration_Read()
{
    // The dialog follows the words just read; a save keeps them until the fitter edits the dialog.
    Data.Lambda.Config_To_Controls(Config);
    if (View)
        View->Configuration_Shown();
}

void Calibration_Car_File_Hooks::Calibration_Read()
{
    if (View)
        View->Map_Drawn();
}

void Calibration_Car_File_Hooks::Show_Client_Data()
{
    if (View)
        View->Client_Data_Shown();
}

void Calibration_Car_File_Hooks::Load_Comment_Texts(bool english)
{
    if (!Language)
        return;
    Kept_Language = Settings.Language;
    if (english)
        Settings.Language = QByteArrayLiteral("English");
    Language->Load_Language_File();
    Texts_Loaded = true;
}

QString Calibration_Car_File_Hooks::Comment_Text(const QString& key)
{
    return Language ? Language->Get_Lang_Text(key) : QString();
}

void Calibration_Car_File_Hooks::Release_Comment_Texts()
{
    if (!Language || !Texts_Loaded)
        return;
    Language->Release_Language();
    Settings.Language = Kept_Language;
    Texts_Loaded = false;
}

QString Calibration_Car_File_Hooks::Map_Notice() const
{
    if (!File_Map_Kept())
        return {};
    return QStringLiteral("Its map does not fit this controller's points, so the default map is shown. The file keeps "
                          "its own map until you change the map.");
}

void Calibration_Car_File_Hooks::Report_Status(const QString& text)
{
    if (Ring)
        Ring->Add_Status_Message(Status_Colour_Warning, text);
}

void Calibration_Car_File_Hooks::CLB_Start_Up(bool file_read)
{
    // A file read at start-up brought its factors and map through the car file's one reading.
    if (file_read)
        return;
    Data.Factors.Clear();
    Data.Map.CLB_Set_Point_Layout(true);
    Data.Map.CLB_Set_Default_Map(Default_Map_Conditions_Of(Config, Variant));
}

double Calibration_Data_Link::CLB_Slope(int point) const
{
    if (point < 0 || point >= CLB_Points_Max)
        return 1.0;
    // The builder sends trunc(slope x 128) in a word: a steep segment goes as the largest word, not wrapped.
    return std::clamp(Data.Map.CLB_Slopes[std::size_t(point)], 0.0, 65535.0 / 128.0);
}

int Calibration_Data_Link::CLB_Petrol(int point) const
{
    // The idle bit is the request builder's to set.
    return Data.Map.Petrol_Word(point, false);
}

void Calibration_Data_Link::CLB_Trace_Store(int index, int gas_time)
{
    if (index >= 0 && index < int(Data.Map.CLB_Trace.size()))
        Data.Map.CLB_Trace[std::size_t(index)] = gas_time;
}
