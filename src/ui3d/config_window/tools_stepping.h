#pragma once
#include <QString>
#include <cstdint>

class Settings_Class;

// The program settings that the tools pages change: written at once, never sent to the controller.
struct Tools_Edit_Context {
    Settings_Class& Settings;
    // The Indication window colours its values like the oscilloscope's channels.
    bool& Date_OSC;
    bool Link_Connected = false;
};

struct Tools_Edit_Result {
    bool Changed = false;
    // The port search was switched on while no controller answers: it starts at once.
    bool Start_Port_Search = false;
    // The Indication window's colours are applied again (also when the switch stayed).
    bool Reapply_Indic_Colours = false;
};

// Left (-1) or Right (+1) on a tools element: reply delay, the step table's times and ranges, the check boxes.
Tools_Edit_Result Step_3D_CFG_Tools_Value(Tools_Edit_Context& context, uint8_t id, int direction);
// A check box of a tools page set with the mouse.
Tools_Edit_Result Set_3D_CFG_Tools_Check(Tools_Edit_Context& context, uint8_t id, bool state);

// A stored time in milliseconds moved by whole seconds, held within 1 s and 120 s.
int Step_ACB_Seconds(int milliseconds, int direction);

// Keys of the typed entry.
enum : int { Typed_Backspace = -1, Typed_Delete = -2 };
// The new number after a key on the decimal text of a value (a digit 0..9, Typed_Backspace or Typed_Delete): a
// digit is appended, Backspace drops the last one (a single digit gives the minimum), Delete gives the factory
// value; any other key gives 0. A digit that would make the number longer than six digits is not taken.
int Type_3D_CFG_Digit(int value, int key, int minimum, int factory);
// A key typed into a pause, stabilisation or compare cell of the step table: pause and stabilisation are typed
// in seconds and stored in milliseconds; the table's limits do not apply. False (nothing stored) for any other
// element or key.
bool Type_3D_ACB_Step_Key(Settings_Class& settings, uint8_t id, int key);

// What the password page's boxes hold while the fitter types.
struct Password_Entry {
    QString Password, Repeated, Name, Phone, Comments;
};
// Text typed into a box of the password page (12 password, 13 its confirmation, 14 name, 15 phone, 18 comments):
// the password and its confirmation keep their first 8 characters; name, phone and comments share 46 characters,
// so a field takes what the other two leave. False (nothing changed) for the same text or another element.
bool Set_3D_CFG_Password_Text(Password_Entry& entry, uint8_t id, const QString& text);
