#pragma once
#include <QString>
#include <array>
#include <optional>

// The switch panel of the Control window: the fitter's dashboard switch in small. Which lamps are lit follows the
// controller's work mode and, in gas mode, its gas level.

// The lamps in the order they are filled: red (reserve), green 1 (rightmost) .. green 5 (leftmost), yellow
// (petrol).
enum Pult_3D_Lamp { Pult_Red, Pult_Green_1, Pult_Green_2, Pult_Green_3, Pult_Green_4, Pult_Green_5, Pult_Yellow };
constexpr int Pult_3D_Lamp_Count = 7;
using Pult_3D_Lamps = std::array<bool, Pult_3D_Lamp_Count>;

// Greens 1..count lit, the others off (1 is the rightmost lamp).
Pult_3D_Lamps Pult_3D_Greens_From_1(int count);
// Greens 5 down to 5 - count + 1 lit.
Pult_3D_Lamps Pult_3D_Greens_From_5(int count);

// A level sensor other than the software one: thresholds Level1..Level5. Inverted, a higher reading means less gas.
Pult_3D_Lamps Pult_3D_Level_Lamps(int64_t level, const std::array<int, 5>& thresholds, bool invert);
// The software level sensor in its work state: the consumption counter against sixths of the full-cylinder value.
Pult_3D_Lamps Pult_3D_Software_Level_Lamps(int64_t level, int full_value);

struct Pult_3D_Mode_Lamps {
    // Nothing to change (an unknown work state).
    bool Change = false;
    Pult_3D_Lamps Lamps {};
    // Automatic: green 5 blinks (the blink timer runs); every other mode stops it.
    bool Blink = false;
    // The level display decides (gas mode with a sensor that reads the level).
    bool Show_Level = false;
};

// The lamps for a work state (1 petrol, 2 automatic, 4 gas). `software_state` is the software sensor's state
// byte, used only with that sensor.
Pult_3D_Mode_Lamps Pult_3D_Lamps_For_Mode(int work_state, bool software_sensor, int software_state);

// One blink step in automatic mode: yellow steady, green 5 toggles.
Pult_3D_Lamps Pult_3D_Blink_Lamps(bool green_5_lit);

// The firm name under the switch: our own programs show the maker; a dealer's copy under another name shows its
// "Name_Pult" (none: empty).
QString Pult_3D_Firm_Name(const QString& program_name, const std::optional<QString>& name_pult);
