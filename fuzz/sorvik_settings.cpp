#include "ui3d/sorvik_settings.h"
#include "config/key_file.h"
#include "ui3d/colours_3d.h"
#include "ui3d/fonts_3d.h"
#include "ui3d/sorvik_positions.h"

#include <cstdint>
#include <cstdlib>

// Sorvik's rows of its settings file: its own settings, the window places and look, the 3D colours and the fonts
// of the 3D windows. Reading must not crash and must keep numbers in their ranges and dock positions in 1..8;
// what Sorvik writes must read back to the same settings and places.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    Key_File file(Key_File_Variant::Sorvik);
    file.Key_File_Parse(bytes);

    Sorvik_Settings settings = Sorvik_Settings_Defaults("/base", "Sorvik");
    Sorvik_Settings_Read(file, settings);
    const auto in = [](int v, int low, int high) { return v >= low && v <= high; };
    if (!in(settings.Reply_Delay, 1, 999) || !in(settings.GEN_Averaging_Num, 1, 100)
        || !in(settings.Panels_Opacity, 0, 100) || settings.Port_Name.size() > Key_File::Key_File_Text_Limit)
        std::abort();
    const Sorvik_Positions positions = CLB_3D_Read_Positions(file, 3);
    if (!in(positions.Tools_Pos, 1, 8) || !in(positions.Indic_Pos, 1, 8) || positions.Gen_Width <= 0
        || positions.Gen_Height <= 0 || positions.Gradient_Colours.size() > 3)
        std::abort();
    Colors_3D colours;
    colours.Colors_3D_Load(file);
    const Font_3D_Settings font = Font_3D_Read(file, QString::fromLatin1(settings.Language));
    if (!in(font.Size, Font_3D_Min_Size, Font_3D_Max_Size))
        std::abort();

    Key_File out(Key_File_Variant::Sorvik);
    Sorvik_Settings_Write(out, settings, [](const QByteArray&) { return QByteArray(); });
    CLB_3D_Write_Positions(out, positions);
    colours.Colors_3D_Save(out);
    Key_File back(Key_File_Variant::Sorvik);
    back.Key_File_Parse(out.Key_File_Text());
    Sorvik_Settings again = Sorvik_Settings_Defaults("/base", "Sorvik");
    Sorvik_Settings_Read(back, again);
    const Sorvik_Positions places = CLB_3D_Read_Positions(back, 3);
    Colors_3D colours_again;
    colours_again.Colors_3D_Load(back);
    if (again.Reply_Delay != settings.Reply_Delay || again.GEN_Averaging_Num != settings.GEN_Averaging_Num
        || again.Full_Screen != settings.Full_Screen || again.OSC_Array_Step_Num != settings.OSC_Array_Step_Num
        || places.Tools_Pos != positions.Tools_Pos || places.Indic_Pos != positions.Indic_Pos
        || places.Gen_Width != positions.Gen_Width || places.Gen_X != positions.Gen_X
        || places.Fill_Colour != positions.Fill_Colour || colours_again.Values != colours.Values)
        std::abort();
    return 0;
}
