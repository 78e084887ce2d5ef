#pragma once
#include <QString>
#include <functional>

class Key_File;
class Settings_Class;

// What the settings need of the language layer.  The language layer of the
// user interface implements it; the settings work without one (no language
// list, empty comments) so that core tests and tools need no windows.
class Settings_Language_Seam
{
public:
    virtual ~Settings_Language_Seam() = default;

    // Font settings to their defaults: Language_Font_Name "Tahoma", Font_Size 10,
    // Font_Style bold, Font_Color black, Graph_Text_Size and Graph_Data_Size 0,
    // ICO_Disp_OffSet 4, Tools_Bar off (Language_Font_Char is left as it is).
    virtual void Set_Font_Defaults(Settings_Class& settings) = 0;
    // Fills settings.Language_Names: slot 0 "English", then the names of the
    // language files, up to the 20 slots; the rest empty.
    virtual void List_Languages(Settings_Class& settings) = 0;
    // Loads the texts of settings.Language for the key comments of a write
    // ("English": the built-in texts), and releases them.
    virtual void Load_Language_File() = 0;
    virtual void Release_Language() = 0;
    // The text of a language key from the loaded texts, else the built-in English text.
    virtual QString Get_Lang_Text(const QString& key) = 0;
};

// Modules that keep keys of their own in the settings file join its reading
// and writing here.  Each hook gets the settings file while it is held (read
// after the settings' own keys, written in the order of the write set); an
// empty hook is skipped.
struct Settings_Hooks {
    // Sound events: "Sound_", "Sound_AP_" + event number, Sound_ON.
    std::function<void(Key_File&)> Load_Sound_Keys;
    std::function<void(Key_File&)> Save_Sound_Keys;
    // The sound events' defaults (with the settings' own defaults).
    std::function<void()> Sound_Set_Defaults;
    // Indicator windows: "Form_ICO_..." + window number.
    std::function<void(Key_File&)> Load_Indicator_Keys;
    std::function<void(Key_File&)> Save_Indicator_Keys;
    // Font keys (Tools_Bar, Font_Size, Font_Style, Font_Color, Graph_Text_Size,
    // Graph_Data_Size, ICO_Disp_OffSet), written without comments.
    std::function<void(Key_File&)> Save_Font_Keys;
    // Colour items: item name + "_ON" / "_OFF".
    std::function<void(Key_File&)> Load_Color_Keys;
    std::function<void(Key_File&)> Save_Color_Keys;
    // Oscilloscope keys OSC_Max_mls .. OSC_Step_Grid (Save button and exit).
    std::function<void(Key_File&)> OSC_Save_Settings;
    // Automatic-calibration and adjustment keys (exit).
    std::function<void(Key_File&)> ACB_Save_Settings;
    // The automatic-calibration step table for 4 cylinders (creation and defaults).
    std::function<void(Settings_Class&)> ACB_Set_Defaults;
    // Copies the main window's top, left and page index into the settings
    // before they are written.
    std::function<void(Settings_Class&)> Capture_Window_State;
    // Colour items back to their defaults (last step of Settings_Set_Defaults).
    std::function<void()> Set_Color_Defaults;
};
