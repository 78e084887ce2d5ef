#include "config/key_file.h"
#include "config/settings.h"
#include "fuzz_folder.h"
#include "zendar/zendar_settings.h"

#include <cstdint>
#include <cstdlib>

// The settings file of ViretoGAS and Zendar (<program>.ini, shared rows and Zendar's own), as a fitter, another
// program of the family or a damaged disk left it. The first byte chooses the program and its name (an edition of
// another name reads more keys). Reading must not crash and must keep every number in its range and no text
// longer than a path; what the exit write puts into the file must read back to the same settings.
namespace
{

bool In_Range(const Settings_Class& s)
{
    const auto in = [](int v, int low, int high) { return v >= low && v <= high; };
    bool ok = in(s.Reply_Delay, 1, 999) && in(s.Delay_Compensation, 1, 999) && in(s.Page_Number, 0, 7)
        && s.Hint_Length >= 1 && in(s.GEN_Averaging_Num, 1, 100) && in(s.OSC_Max_mls, 1, 32)
        && in(s.OSC_Max_RPM, 500, 8000) && in(s.OSC_Max_Deg, 1, 1540) && in(s.OSC_Max_Bar, 1, 255);
    for (const QByteArray* text : { &s.Port_Name, &s.CFG_File_Path, &s.CFG_File_Name, &s.OSC_File_Path,
             &s.OSC_File_Name, &s.Language, &s.Skin_Data })
        ok = ok && text->size() <= Key_File::Key_File_Text_Limit;
    return ok;
}

// The settings that every program writes back as it read them.
bool Same(const Settings_Class& a, const Settings_Class& b)
{
    return a.Port_Name == b.Port_Name && a.Reply_Delay == b.Reply_Delay && a.Search_Port == b.Search_Port
        && a.Delay_Compensation == b.Delay_Compensation && a.GEN_Averaging_Num == b.GEN_Averaging_Num
        && a.Hint_Length == b.Hint_Length && a.Language == b.Language;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool zendar = data[0] & 1;
    const bool edition = data[0] & 2;
    Settings_Environment environment;
    environment.Program_Folder = Fuzz_Folder().path();
    environment.Product_Name = zendar ? QStringLiteral("Zendar") : QStringLiteral("ViretoGAS");
    environment.Program_Name = edition ? QStringLiteral("Other") : environment.Product_Name;
    environment.Access_Code_Hash.clear();
    const QString path = Fuzz_Path(environment.Program_Name + QStringLiteral(".ini"));
    if (!Fuzz_Write(path, QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1))))
        std::abort();

    Settings_Class settings(environment);
    settings.Settings_Create();
    Zendar_Own_Settings own;
    if (zendar)
        Zendar_Settings_Create(settings, own, { "A", "B", "C", "D", "E", "F", "G", "H" });
    if (!In_Range(settings))
        std::abort();
    // A text that cannot stand in the file as it is (braces, line breaks, blanks at the ends) need not come back.
    const auto plain = [](const QByteArray& text) {
        return text == text.trimmed() && !text.contains('{') && !text.contains('}') && !text.contains('\n')
            && !text.contains('\r') && !text.isEmpty() && text.size() < 200;
    };
    if (!plain(settings.Port_Name) || !plain(settings.Language))
        return 0;
    // A key cut to the key column (or holding control codes) may read back as another key: the key file's own
    // target checks such files; here only files of plain keys are written back.
    Key_File keys;
    keys.Key_File_Parse(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));
    for (const QByteArray& key : keys.Key_File_Keys) {
        if (key.isEmpty() || key.size() >= keys.Key_Width())
            return 0;
        for (const char c : key)
            if (uchar(c) <= 32)
                return 0;
    }
    settings.Save_by_Closed = true;
    const bool written = zendar ? Zendar_Settings_Exit_Write(settings, own) : settings.Settings_Exit_Write();
    if (!written)
        return 0;
    Settings_Class again(environment);
    again.Settings_Create();
    Zendar_Own_Settings own_again;
    if (zendar)
        Zendar_Settings_Create(again, own_again, { "A", "B", "C", "D", "E", "F", "G", "H" });
    if (!Same(settings, again) || own.Wheel_Compensation != own_again.Wheel_Compensation)
        std::abort();
    return 0;
}
