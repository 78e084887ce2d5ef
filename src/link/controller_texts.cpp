/*
 * Turns the text fields of controller replies into forms that can be shown, stored or used as a
 * file name. Reply bytes are read only as far as they arrived, so a short reply gives a shorter
 * text and no error.
 */
#include "link/controller_texts.h"

const std::array<Model_Table_Row, 8>& Model_Table()
{
    static const std::array<Model_Table_Row, 8> table { {
        { "Dunmar", "Dunmar 4" },
        { "Dunmar6", "Dunmar 6" },
        { "DunmarKR", "Dunmar KR" },
        { "Halvex4", "Halvex 4" },
        { "Halvex6", "Halvex 6" },
        { "Halvex8", "Halvex 8" },
        { "HalvexTX", "Halvex TX" },
        { "HalvexTZ", "Halvex TZ" },
    } };
    return table;
}

QString Model_Display_Name(const QString& text)
{
    QString key = text;
    key.remove(QLatin1Char(' '));
    key = key.toUpper();
    // Stays in place unless a whole identifier matches: "dunmar kr" becomes "DUNMARKR" and is
    // found, while "Dunmar 4" becomes "DUNMAR4" and is not, being a display name.
    QString result = Unknown_Model_Name;
    for (const Model_Table_Row& row : Model_Table())
        if (key == QString::fromLatin1(row.Identifier).toUpper())
            result = QString::fromLatin1(row.Display_Name);
    return result;
}

QString Controller_Text(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        // char may be signed; as uint8_t a byte such as 0xE9 compares as 233, not as a negative
        // number.
        const auto b = uint8_t(c);
        const bool plain = b >= 0x20 && b <= 0x7E && b != '{' && b != '}';
        text.append(plain ? QChar(b) : QLatin1Char('?'));
    }
    return text;
}

QByteArray Reply_Text_Bytes(const Reply_Reader& reply, int offset, int count)
{
    QByteArray bytes;
    for (int i = 0; i < count && reply.Has(offset + i); ++i)
        bytes.append(char(reply.Byte(offset + i)));
    return bytes;
}

bool Is_Plain_File_Name(const QByteArray& name)
{
    if (name.isEmpty() || name == "." || name == "..")
        return false;
    for (char c : name) {
        const auto b = uint8_t(c);
        // Bytes from 0x80 up are accepted.
        if (b < 0x20 || b == 0x7F || c == '/' || c == '\\' || c == ':')
            return false;
    }
    return true;
}

Controller_Car_Name Decode_Car_Name(const Reply_Reader& reply)
{
    Controller_Car_Name name;
    for (int i = 0; i < 8 && reply.Has(2 + i); ++i) {
        const int b = reply.Byte(2 + i);
        if (b == 0 || b == 0xFF)
            break;
        name.Bytes.append(char(b));
    }
    // Latin-1 maps each byte to one character.
    name.Text = QString::fromLatin1(name.Bytes);
    name.Is_File_Name = Is_Plain_File_Name(name.Bytes);
    return name;
}
