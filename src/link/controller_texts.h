#pragma once
#include "link/reply_reader.h"
#include <QByteArray>
#include <QString>
#include <array>

// Texts the controller sends: model names, firmware date and version, the car
// name it keeps.

struct Model_Table_Row {
    const char* Identifier;
    const char* Display_Name;
};
// The controller models: the identifier the controller reports and the name shown.
const std::array<Model_Table_Row, 8>& Model_Table();
// Text shown for a model name that matches no identifier.
inline const QString Unknown_Model_Name = QStringLiteral("Unknow");

// Display name of a reported model name: blanks removed, compared without
// regard to case with every identifier; the last matching row wins.
QString Model_Display_Name(const QString& text);

// A text field of a reply as a string that is safe to store in a key/value
// file: bytes outside 0x20..0x7E and the comment braces become '?'.
QString Controller_Text(const QByteArray& bytes);
// The bytes offset .. offset + count - 1 of a reply, as far as they arrived.
QByteArray Reply_Text_Bytes(const Reply_Reader& reply, int offset, int count);

// The car name the controller keeps (reply to ','): up to 8 bytes from offset
// 2, ended early by 0 or 0xFF.
struct Controller_Car_Name {
    QByteArray Bytes;
    QString Text;
    // True when the name can name a car file: not empty, not "." or "..", no
    // "/", "\", ":" and no control bytes.  Otherwise it is shown as text only.
    bool Is_File_Name = false;
};
Controller_Car_Name Decode_Car_Name(const Reply_Reader& reply);
bool Is_Plain_File_Name(const QByteArray& name);
