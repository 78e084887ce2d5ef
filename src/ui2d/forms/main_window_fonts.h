#pragma once
#include "platform/forms/control_font.h"
#include <QColor>
#include <functional>
#include <span>

class Control_Index;
class QWidget;

// The fonts of the main window's value displays as data: each row names a control (a name ending in '*' stands for
// every control whose name starts with the rest) with its design size and colour.
enum class Font_Row_Kind {
    Bar, // the bottom bar: the text offset reaches it only with the bar option
    Caption, // the captions of the values: the text offset reaches them
    Digits, // the values themselves: their size is fixed
    Cylinder, // the per-cylinder values: their size follows the number of cylinders
};

struct Design_Font_Row {
    const char* Control;
    int Size; // points; 0 leaves the size
    QRgb Colour; // 0 leaves the colour
    Font_Row_Kind Kind;
};

std::span<const Design_Font_Row> Design_Font_Rows();

// The graded application of the configured font: which parts of it each group of controls takes.
struct Font_Grade_Row {
    const char* Control;
    unsigned Parts; // Control_Font_Part bits
};
std::span<const Font_Grade_Row> Font_Grade_Rows(bool tools_bar);

// The point size of the per-cylinder values: the more cylinders, the smaller.
int Get_Cylinder_Font_Size(int cylinders);

// The design fonts back on the value displays, before any offset.
void Reset_Main_Window_Fonts(QWidget* main, int cylinders);
// Adds an offset to the captions of the values and, with the bar option, to the bottom bar.
void Apply_Graph_Text_Size(QWidget* main, int offset, bool tools_bar);
// The bottom bar's fixed fonts, used while the bar does not follow the configured font.
void Set_Bar_Fonts_Plain(QWidget* main);
// The configured font on the main window, each group of controls taking its own parts of it.
void Apply_Font_Main_Window(QWidget* main, const Control_Font& font, bool tools_bar);

class Settings_Class;
// While false, a font applied to a control sets its name alone: a language change after the start keeps the sizes
// and colours. False at start; the program sets it once the main window has its first fonts.
bool& Font_Full_Apply();
// The configured font of the current language, as the controls take it.
Control_Font Configured_Control_Font(const Settings_Class& settings);

// The window takes a font each time it is shown (the configured font may have changed while it was hidden).
void Apply_Font_When_Shown(QWidget* window, std::function<void(QWidget*)> apply);

// Every control of the main window that a table row names (a name ending in '*' names all that start with the rest).
QList<QWidget*> Controls_Of_Row(const Control_Index& controls, const char* control);

class Program_Context;
struct ViretoGAS_Windows;
// The program's dialogs that do not pick their own parts of the font take all of it when shown.
void Install_Dialog_Fonts(Program_Context& context, ViretoGAS_Windows& windows);
