#pragma once
#include <QString>
#include <functional>
#include <span>

class QObject;
class QWidget;

// The texts of the main window as data: each row names a control, the key of its text and what is put before or
// after it. The rows are applied to the widget tree by name, so a page that moves a control needs no change here.
struct Text_Row {
    const char* Control;
    const char* Key; // nullptr: the control's own name
    const char* Prefix = "";
    const char* Suffix = "";
};

// A text lookup; the flag asks for the built-in English text (the "English menu" option) instead of the language.
using Text_Lookup = std::function<QString(const QString& key, bool english)>;

std::span<const Text_Row> Caption_Rows();
std::span<const Text_Row> Page_Tab_Rows();
std::span<const Text_Row> Main_Hint_Rows();
// Name prefixes whose controls take the text of their own name, and the controls of those prefixes that show
// values or get their texts elsewhere.
std::span<const char* const> Own_Name_Prefixes();
std::span<const char* const> Own_Name_Exceptions();
// Labels that carry the caption of the check box beside them ("Label_X" takes "CheckBox_X").
std::span<const char* const> Check_Box_Labels();
// Controls whose hint the "Show hints" option switches, beside those of the hint rows.
std::span<const char* const> Extra_Hint_Controls();
std::span<const char* const> Bar_Hint_Controls();
// Labels that wear the help cursor while hints are shown: those of the Configuration page and the others.
std::span<const char* const> Help_Cursor_CFG_Labels();
std::span<const char* const> Help_Cursor_Other_Labels();
// Controls that show their hint also before the option is first applied.
std::span<const char* const> Design_Hint_Controls();

// Sets a caption on a label, button, group box or page tab; false when the control is none of them.
bool Set_Caption(QWidget* control, const QString& text);

// The hint flag of a control: while it is false the control shows no tool tip (Hint_Flag_Filter).
void Set_Hint_Flag(QWidget* control, bool on);
bool Hint_Flag(const QWidget* control);
// Installed on every control that has a hint flag; swallows the tool-tip event while the flag is off.
QObject* Hint_Flag_Filter(QObject* owner);

class Program_Context;
struct ViretoGAS_Windows;

// Every caption and hint of the main window in the language (English menu rows in English when the option is
// on), then the transfer hints.
void Apply_Main_Texts(Program_Context& context, ViretoGAS_Windows& windows);
// The KR model's preheating temperature: the switch-over temperature where the firmware has none of its own.
void Zendar_KR_Show_Preheating(Program_Context& context, ViretoGAS_Windows& windows);
// Page tabs, the client database caption and the wrapped hints, under the English menu option.
void Apply_Menu_Language(Program_Context& context, ViretoGAS_Windows& windows);
class TForm_ViretoGAS;
// The receive/transmit hints and the About page's T and R lines, naming the controller (in double quotes).
void Apply_Transfer_Hints(Program_Context& context, TForm_ViretoGAS* main, const QString& controller_name);
// The bottom bar's hints in English while the option is on, except on the Configuration page.
void Apply_Bar_Hints_English_Menu(Program_Context& context, ViretoGAS_Windows& windows);

// Hint flags and help cursors.
void Install_Hint_Flags(ViretoGAS_Windows& windows);
void Apply_Show_Hint_Setting(Program_Context& context, ViretoGAS_Windows& windows);
void Page_Change_Hints(Program_Context& context, ViretoGAS_Windows& windows);
