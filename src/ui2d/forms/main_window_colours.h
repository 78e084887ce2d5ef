#pragma once
#include <QColor>
#include <span>

class QWidget;
class Program_Context;
class TForm_ViretoGAS;
struct ViretoGAS_Windows;

// How a control wears a colour item: its text, its background, or the filled part of a bar.
enum class Colour_Role { Text, Background, Bar };

// One control of a page coloured by a colour item, found by its object name.
struct Colour_Row {
    const char* Control;
    int Item;
    Colour_Role Role;
};

// The pages' fixed assignments: General, Calibration, Oscilloscope (always the coloured scheme) and
// AutoCalibration.
std::span<const Colour_Row> General_Colour_Rows();
std::span<const Colour_Row> Calibration_Colour_Rows();
std::span<const Colour_Row> Oscilloscope_Colour_Rows();
std::span<const Colour_Row> AutoCalibration_Colour_Rows();

// A colour on a control in a role. A control whose own style sheet names a text colour gets it there as well,
// since such a sheet outranks the palette.
void Put_Colour(QWidget* control, Colour_Role role, const QColor& colour);

// The whole main window, its indicator windows and the adjustment columns from the colour items as they stand.
void Apply_Main_Window_Colours(Program_Context& context, TForm_ViretoGAS& window, ViretoGAS_Windows* windows);
