/*
 * Moves the extended parameters and error entries between the configuration and an open Key_File.
 * The key lists fix the order, and each key is resolved to a member descriptor whose kind decides
 * the conversion. The power input flag goes into both the key list and the member lookup, so the
 * two must get the same value.
 */
#include "config/extended_keys.h"
#include "config/config_members.h"

int CFG_File_Number(const Member_Descriptor& d, int value)
{
    constexpr int Word_Low = -0x8000;
    constexpr int Word_High = 0xFFFF;
    // 40000 and -5 pass unchanged, while 70000 goes to the clamp, which still returns it as it is
    // when the member has no numeric editor.
    if (value >= Word_Low && value <= Word_High)
        return value;
    return Clamp_To_Range(d, value);
}

void CFG_Read_Extended_Keys(Key_File& file, Configuration_Class& cfg, Program_Variant variant, bool power_input)
{
    for (const QString& key : Extended_Read_Keys(variant, power_input)) {
        const Member_Descriptor* d = Extended_Member_For_Key(key, power_input);
        if (!d)
            continue;
        const QByteArray file_key = key.toLatin1();
        if (d->Kind == Member_Kind::Flag) {
            // The reader leaves the converted value in Key_File_Bool or Key_File_Int, so it is
            // taken only after a successful read.
            if (file.Key_File_Read_Bool(file_key))
                Set_Member_Int(cfg, *d, file.Key_File_Bool ? 1 : 0);
        } else if (d->Kind == Member_Kind::Integer) {
            if (file.Key_File_Read_Int(file_key))
                Set_Member_Int(cfg, *d, CFG_File_Number(*d, file.Key_File_Int));
        }
    }
}

void CFG_Write_Extended_Keys(Key_File& file, const Configuration_Class& cfg, Program_Variant variant, bool power_input,
    const Language_Text& text)
{
    for (const QString& key : Extended_Write_Keys(variant, power_input)) {
        const Member_Descriptor* d = Extended_Member_For_Key(key, power_input);
        if (!d)
            continue;
        QByteArray value;
        if (d->Kind == Member_Kind::Flag)
            value = Member_Int(cfg, *d) ? "True" : "False";
        else
            value = QByteArray::number(Member_Int(cfg, *d));
        const QString comment_key = Extended_Comment_Key(key, variant);
        file.Key_File_Write(key.toLatin1(), value, comment_key.isEmpty() ? QByteArray() : text(comment_key));
    }
}

void CFG_Write_Error_Keys(
    Key_File& file, int error_byte_1, int error_byte_2, const Error_Capabilities& caps, const Language_Text& text)
{
    // "Total error n" holds blanks, so a saved entry reads back under the key
    // "TOTAL"; without this they would pile up at every save.
    for (qsizetype i = file.Key_File_Keys.size() - 1; i >= 0; --i) {
        // Walking from the end keeps the indexes still to be visited valid after a removal.
        if (Is_Stored_Error_Entry(
                QString::fromLatin1(file.Key_File_Keys[i]), QString::fromLatin1(file.Key_File_Values[i]))) {
            // Keys, values and comments are parallel lists, so one entry must leave all three at
            // the same index.
            file.Key_File_Keys.removeAt(i);
            file.Key_File_Values.removeAt(i);
            file.Key_File_Comments.removeAt(i);
        }
    }
    // Written after the removal, which would otherwise delete the new entries as well.
    for (const Error_Entry& entry : CFG_Error_Entries(error_byte_1, error_byte_2, caps))
        file.Key_File_Write(entry.Key.toLatin1(), text(entry.Message_Key), entry.Comment.toLatin1());
}
