#include "ui3d/sorvik_settings.h"
#include "config/key_file.h"
#include "config/settings.h"
#include "ui3d/colours_3d.h"
#include "ui3d/fonts_3d.h"
#include "ui3d/sorvik_positions.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace
{

// The shared settings as Sorvik holds them, read from the rows of a file held in memory.
std::unique_ptr<Settings_Class> Shared_From(Key_File& file)
{
    Settings_Environment env;
    env.Program_Folder = QStringLiteral("/base");
    env.Program_Name = env.Product_Name = QStringLiteral("Sorvik");
    env.Text_Rule = Sorvik_Text_Rule;
    env.Program_Defaults = Sorvik_Shared_Defaults();
    auto shared = std::make_unique<Settings_Class>(env);
    shared->Settings_Set_Defaults();
    Settings_Table_Read(file, *shared, Settings_Class::Shared_Table(), Sorvik_Text_Rule);
    return shared;
}

} // namespace

// Sorvik's rows of its settings file: the shared settings and its own, the window places and look, the 3D colours and
// the fonts of the 3D windows. Reading must not crash and must keep numbers in their ranges and dock positions in 1..8;
// what Sorvik writes must read back to the same settings and places.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    Key_File file(Key_File_Variant::Sorvik);
    file.Key_File_Parse(bytes);

    const std::unique_ptr<Settings_Class> shared = Shared_From(file);
    Sorvik_Settings settings;
    Sorvik_Settings_Read(file, settings);
    const auto in = [](int v, int low, int high) { return v >= low && v <= high; };
    if (!in(shared->Reply_Delay, 1, 999) || !in(shared->GEN_Averaging_Num, 1, 100)
        || !in(settings.Panels_Opacity, 0, 100) || shared->Port_Name.size() > Key_File::Key_File_Text_Limit)
        std::abort();
    const Sorvik_Positions positions = CLB_3D_Read_Positions(file, 3);
    if (!in(positions.Tools_Pos, 1, 8) || !in(positions.Indic_Pos, 1, 8) || positions.Gen_Width <= 0
        || positions.Gen_Height <= 0 || positions.Gradient_Colours.size() > 3)
        std::abort();
    Colors_3D colours;
    colours.Colors_3D_Load(file);
    const Font_3D_Settings font = Font_3D_Read(file, QString::fromLatin1(shared->Language));
    if (!in(font.Size, Font_3D_Min_Size, Font_3D_Max_Size))
        std::abort();

    Key_File out(Key_File_Variant::Sorvik);
    Sorvik_Settings_Write(out, *shared, settings, [](const QByteArray&) { return QByteArray(); });
    CLB_3D_Write_Positions(out, positions);
    colours.Colors_3D_Save(out);
    Key_File back(Key_File_Variant::Sorvik);
    back.Key_File_Parse(out.Key_File_Text());
    const std::unique_ptr<Settings_Class> shared_again = Shared_From(back);
    Sorvik_Settings again;
    Sorvik_Settings_Read(back, again);
    const Sorvik_Positions places = CLB_3D_Read_Positions(back, 3);
    Colors_3D colours_again;
    colours_again.Colors_3D_Load(back);
    if (shared_again->Reply_Delay != shared->Reply_Delay || shared_again->GEN_Averaging_Num != shared->GEN_Averaging_Num
        || shared_again->Full_Screen != shared->Full_Screen || again.OSC_Array_Step_Num != settings.OSC_Array_Step_Num
        || places.Tools_Pos != positions.Tools_Pos || places.Indic_Pos != positions.Indic_Pos
        || places.Gen_Width != positions.Gen_Width || places.Gen_X != positions.Gen_X
        || places.Fill_Colour != positions.Fill_Colour || colours_again.Values != colours.Values)
        std::abort();
    return 0;
}
