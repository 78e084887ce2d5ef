#include "config/settings_table.h"

#include "config/text_utilities.h"
#include "platform/colour_number.h"

#include <algorithm>
#include <limits>

bool Setting_Read_Text(Key_File& file, const QByteArray& key, QByteArray& field, Setting_Text_Rule rule)
{
    // A value of megabytes (a damaged file) would be carried into every port search and window title.
    if (!file.Key_File_Find(key) || file.Key_File_Value.size() > Key_File::Key_File_Text_Limit)
        return false;
    if (rule == Setting_Text_Rule::As_Found) {
        field = file.Key_File_Value;
        return true;
    }
    // An empty value cannot be written back in the file variant that reads so: it counts as missing.
    const QByteArray value = Key_Trim(file.Key_File_Value);
    if (value.isEmpty())
        return false;
    field = value;
    return true;
}

bool Setting_Read_Flag(Key_File& file, const QByteArray& key, bool& field)
{
    if (!file.Key_File_Read_Bool(key))
        return false;
    field = file.Key_File_Bool;
    return true;
}

bool Setting_Read_Number(Key_File& file, const QByteArray& key, int& field, const Setting_Number_Rule& rule)
{
    if (rule.Read == Setting_Read::Font_Style) {
        if (!file.Key_File_Find(key))
            return false;
        field = Text_To_Font_Style(QString::fromLatin1(file.Key_File_Value));
        return true;
    }
    if (!file.Key_File_Read_Int(key))
        return false;
    int value = file.Key_File_Int;
    if (rule.Seconds) {
        // Held in milliseconds: a number of seconds that does not fit keeps the old value.
        constexpr int limit = std::numeric_limits<int>::max() / 1000;
        if (value < -limit || value > limit)
            return false;
        field = value * 1000;
        return true;
    }
    if (rule.Read == Setting_Read::Clamp)
        value = std::clamp(value, rule.Min, rule.Max);
    else if (rule.Read == Setting_Read::At_Least_One && value < 1)
        value = rule.Default;
    field = value;
    return true;
}

bool Setting_Read_Colour(Key_File& file, const QByteArray& key, uint32_t& field)
{
    if (!file.Key_File_Find(key))
        return false;
    const auto colour = Colour_From_Text(QString::fromLatin1(file.Key_File_Value));
    if (!colour)
        return false;
    field = colour->Number;
    return true;
}

QByteArray Setting_Flag_Text(bool flag)
{
    return Bool_To_Text(flag).toLatin1();
}

QByteArray Setting_Key(const char* key, bool per_language, const QByteArray& language)
{
    if (!per_language)
        return QByteArray(key);
    QByteArray name = language;
    name.replace(' ', '_').replace('\t', '_').replace('=', '_');
    return name + key;
}

QByteArray Setting_Comment_Key(const char* comment, const QByteArray& key)
{
    return comment ? QByteArray(comment) : key + "_Rem";
}
