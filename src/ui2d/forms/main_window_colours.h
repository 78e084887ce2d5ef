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

// A colour on a control in a role. A text colour goes into the control's own style sheet as well where that
// sheet names one, and, `over_sheet`, while the skin's sheet would outrank the palette.
void Put_Colour(QWidget* control, Colour_Role role, const QColor& colour, bool over_sheet = false);

// A status label of the bar recoloured at its change (work mode, link, port, link quality): the text colour reaches
// it under the skin's sheet as well, and a label that lets the skin's look through keeps doing so.
void Put_Status_Colours(QWidget* label, const QColor& background, const QColor& text, bool over_sheet);

// The whole main window, its indicator windows and the adjustment columns from the colour items as they stand.
void Apply_Main_Window_Colours(Program_Context& context, TForm_ViretoGAS& window, ViretoGAS_Windows* windows);
