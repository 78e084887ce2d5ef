#include "ui3d/fonts_3d.h"
#include "config/text_utilities.h"
#include "platform/colour_number.h"
#include <algorithm>

QByteArray Font_3D_Key(const QString& language, const char* suffix)
{
    return language.toUtf8() + suffix;
}

Font_3D_Settings Font_3D_Read(Key_File& file, const QString& language)
{
    Font_3D_Settings font;
    if (file.Key_File_Find(Font_3D_Key(language, "_N"))) {
        const QString family = QString::fromUtf8(Key_Trim(file.Key_File_Value));
        if (!family.isEmpty())
            font.Family = family;
    }
    if (file.Key_File_Read_Int(Font_3D_Key(language, "_S")))
        font.Size = std::clamp(file.Key_File_Int, Font_3D_Min_Size, Font_3D_Max_Size);
    if (file.Key_File_Find(Font_3D_Key(language, "_St")))
        font.Style = Text_To_Font_Style(QString::fromLatin1(file.Key_File_Value));
    if (file.Key_File_Find(Font_3D_Key(language, "_Cl")))
        if (const auto argb = ARGB_From_Text(QString::fromLatin1(Key_Trim(file.Key_File_Value))))
            font.Colour = *argb;
    return font;
}

void Font_3D_Write(Key_File& file, const QString& language, const Font_3D_Settings& font)
{
    file.Key_File_Write(Font_3D_Key(language, "_N"), font.Family.toUtf8(), {});
    file.Key_File_Write(Font_3D_Key(language, "_S"), QByteArray::number(font.Size), {});
    file.Key_File_Write_Text(Font_3D_Key(language, "_St"), Font_Style_To_Text(font.Style).toLatin1(), {});
    file.Key_File_Write(Font_3D_Key(language, "_Cl"), ARGB_To_Text(font.Colour).toLatin1(), {});
}

Font_3D_Queue::Font_3D_Queue(Event_Timer& timer, std::function<void(int)> apply)
    : Timer(timer)
    , Apply(std::move(apply))
{
}

void Font_3D_Queue::Font_3D_Queue_Update(int id)
{
    if (id < 0 || id > Max_Id)
        return;
    Timer.Stop();
    if (id == 0)
        Ids = { 0 };
    else if (std::find(Ids.begin(), Ids.end(), id) == Ids.end())
        Ids.push_back(id);
    Timer.Start(Interval_Ms);
}

void Font_3D_Queue::Font_3D_Queue_Tick()
{
    Timer.Stop();
    if (Ids.empty())
        return;
    const int id = Ids.front();
    if (id == 0) {
        // "All" is the windows 1 to 11; the oscilloscope, restore-defaults and big-button restyles are asked for
        // on their own.
        Ids.clear();
        for (int n = 1; n <= 11; ++n)
            Apply(n);
        return;
    }
    Ids.erase(Ids.begin());
    Apply(id);
    if (!Ids.empty())
        Timer.Start(Interval_Ms);
}
