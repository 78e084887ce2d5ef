#pragma once
#include "zendar/zendar_quick_setup.h"
#include "zendar/zendar_settings.h"
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

inline constexpr const char* Zendar_Version_Text = "2.11";
inline constexpr const char* Zendar_Version_Date = "2014.04.28";

// The controller models Zendar knows: identifier 0 is the program's own product name; the display names are the
// defaults of the settings "Program_Name_1" .. "Program_Name_8".
struct Zendar_Constant {
    static constexpr std::array<const char*, 9> Model_Identifiers
        = { "Zendar", "Dunmar", "Dunmar6", "DunmarKR", "Halvex4", "Halvex6", "Halvex8", "HalvexTX", "HalvexTZ" };
    static constexpr std::array<const char*, 8> Model_Display_Names
        = { "Dunmar 4", "Dunmar 6", "Dunmar KR", "Halvex 4", "Halvex 6", "Halvex 8", "Halvex TX", "Halvex TZ" };

    bool KR_Model_Zendar = false;
    bool Close_Request_Zendar = false;
    bool Offset_Drag_Zendar = false;
    bool Angle_Drag_Zendar = false;
    bool Fuel_Cut_Off = false;
};

// The state Zendar's windows share beside the program context (which holds the link, live and run state).
struct Zendar_Variable {
    uint8_t Transmit_Now_Request_Zendar = 0;
    bool Check_Script_Running = false;
    bool Controls_Settled_Zendar = false;
    bool Map_Edit_Pending_Zendar = false;
    bool Unsupported_Firmware_Zendar = false;
    bool Inject_Window_Open = false;
    bool CLB_Window_Open = false;
    bool CFG_Window_Open = false;
    bool OSC_Window_Open = false;
    // Zendar's own settings keys (the shared ones are the context's settings object).
    Zendar_Own_Settings Settings_Own;
    // The check script's pressure windows for the gas type shown.
    Check_Pressure_Windows Pressure_Windows;
};

// The main-window classes of the product family a starting Zendar asks to close, in the order they are looked
// for; only the last one found is asked.
QStringList Zendar_Sibling_Classes();
// Of the running siblings, the one to ask: the last in the look-up order, or an empty text when none runs.
QString Zendar_Sibling_To_Close(const QStringList& running);

// Zendar serves the firmware versions (x 100) of these bands; others leave its controls disabled.
bool Zendar_Serves_Firmware(int version);
