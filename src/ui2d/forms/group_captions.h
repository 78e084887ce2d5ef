#pragma once
#include <QString>
#include <array>
#include <functional>

class QWidget;

// The window a captioned group box lives in.
enum class Caption_Window { Loader, Wizard, Main };

struct Group_Caption_Entry {
    Caption_Window Window;
    const char* Box; // object name of the group box
    const char* Key; // language key of its caption
};

inline constexpr int Group_Caption_Count = 67;
inline constexpr int Car_Data_Box_Position = 3; // the wizard's car-data box carries no caption
inline constexpr int Firm_Box_Position = 66;
inline constexpr int Program_Box_Position = 67;

// The captioned group boxes in their fixed order, positions 1..67.
extern const std::array<Group_Caption_Entry, Group_Caption_Count> Group_Caption_List;

struct Group_Caption_Source {
    bool Skin_On = false;
    bool Power_Lambda = false; // the firmware's lambda box shows power
    QString Firm_Box_Name;
    QString Controller_Name; // in double quotes
    std::function<QString(const QString& key)> Text; // language text of a key
};

// The caption of the box at a position (1-based). Under a sheet the box's own
// title carries the text, so both looks put it on the box.
QString Group_Caption(int position, const Group_Caption_Source& source);

// The program box's caption: its text, two blanks, the controller's name.
QString About_Program_Caption(const QString& text, const QString& controller_name);

// Sets the caption of every listed box found in the given windows; a box
// whose window is missing is left alone.
void Apply_Group_Captions(const std::array<QWidget*, 3>& windows, const Group_Caption_Source& source);
