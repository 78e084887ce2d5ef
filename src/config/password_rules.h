#pragma once
#include "platform/code_page.h"
#include <QDate>
#include <QString>
#include <QStringList>

// The rules of the password window, free of widgets so that every program's
// password window uses the same: the information budget and its counter, the
// order of the fields, the entry checks and the information display.

// The fields of the set panel in their order.
enum class PSW_Field { Password_1, Password_2, Name, Phone, Comments };

// Bytes left for name, phone and comments after the date (46 in all): a given
// name costs its length + 1, a phone + 2, the trimmed comments + 3; never below 0.
int PSW_Info_Free(int name_bytes, int phone_bytes, int comments_bytes);

// What a focused name, phone or comments field may hold with `free` bytes left
// and `length` bytes in it: the counter shown, the field's maximum, read-only
// when the maximum is 0.
struct PSW_Field_Limit {
    int Counter = 0;
    int Max_Length = 0;
    bool Read_Only() const { return Max_Length <= 0; }
};
PSW_Field_Limit PSW_Focus_Limit(int free, int length);

// The field that Enter or Down (`forward`) or Up leads to; the field itself when the key leads nowhere.  From
// the second password Enter goes to the name only when both passwords match, else back to the first.
PSW_Field PSW_Next_Field(PSW_Field from, bool forward, bool passwords_match);

// Why a typed text cannot go into the controller's block.
enum class PSW_Entry_Fault {
    None,
    Not_In_Code_Page, // a character the program's code page cannot hold
    Padding_Byte, // encodes to 0xFF, the block's padding
    Slash, // "/" separates the information's fields
};
// The password may hold "/"; name, phone and comments may not.
PSW_Entry_Fault PSW_Check_Entry(const QString& text, const Code_Page& code_page, bool password);

// The comments as the block holds them: trimmed, line breaks as CR LF, in the program's code page.
QByteArray PSW_Comments_Bytes(const QString& comments, const Code_Page& code_page);

// The setting date as the block holds it: always 10 characters, since the reader takes 10.
QString PSW_Setting_Date(const QDate& date);

// The prompt above a focused field: its caption, ".", a line break, the prompt text and " : ".
QString PSW_Prompt(const QString& caption, const QString& prompt_text);

// The information display of a locked controller, 45 columns: the captions of name, phone, date and comments
// and the values.  Each line right-aligns its caption and " : " to one column for all values.
struct PSW_Info_Texts {
    QString Name_Caption, Phone_Caption, Date_Caption, Comments_Caption;
    QString Name, Phone, Date;
    QString Comments; // lines separated by "\n"
};
inline constexpr int PSW_Info_Columns = 45;
QStringList Show_PSW_Info_Lines(const PSW_Info_Texts& texts);
