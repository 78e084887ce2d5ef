/*
 * Moves the window places, dock positions and colours between the settings file and a
 * Sorvik_Positions, and computes where the main window goes beside the docked windows. Reading and
 * writing use the same key names, so a key changed in one must change in the other. Optional
 * fields carry "not in the file" from the reader to the writer, which then leaves those keys out.
 * The placement functions use no file and work from the rectangle and sizes passed in.
 */
#include "ui3d/sorvik_positions.h"
#include "platform/colour_number.h"
#include <algorithm>

namespace
{

constexpr int Smallest_Width = 400;
constexpr int Smallest_Height = 300;
constexpr int Largest_Side = 8192;

std::optional<int> Read_Int(Key_File& file, const char* key)
{
    // An empty result keeps a missing number apart from a stored 0, which is a valid coordinate.
    if (!file.Key_File_Read_Int(key))
        return std::nullopt;
    return file.Key_File_Int;
}

std::optional<uint32_t> Read_ARGB(Key_File& file, const QByteArray& key)
{
    if (!file.Key_File_Find(key))
        return std::nullopt;
    return ARGB_From_Text(QString::fromLatin1(Key_Trim(file.Key_File_Value)));
}

int Dock_Or(std::optional<int> value, int fallback)
{
    // The value is tested for presence before it is read. A missing value, 0 or 9 gives the
    // fallback; 1 and 8 pass.
    return value && *value >= 1 && *value <= 8 ? *value : fallback;
}

} // namespace

Sorvik_Positions CLB_3D_Read_Positions(Key_File& file, int gradient_points)
{
    Sorvik_Positions p;
    p.Tools_Pos = Dock_Or(Read_Int(file, "Form_3D_Tools_Pos"), 8);
    p.Indic_Pos = Dock_Or(Read_Int(file, "Form_3D_Indic_Pos"), 7);
    p.Gen_X = Read_Int(file, "Form_3D_Gen_Pos_X");
    p.Gen_Y = Read_Int(file, "Form_3D_Gen_Pos_Y");
    // A stored 200 becomes 400 and 10000 becomes 8192; a missing key leaves the struct's default
    // width.
    if (const auto w = Read_Int(file, "Form_3D_Gen_Width"))
        p.Gen_Width = std::clamp(*w, Smallest_Width, Largest_Side);
    if (const auto h = Read_Int(file, "Form_3D_Gen_Height"))
        p.Gen_Height = std::clamp(*h, Smallest_Height, Largest_Side);
    p.Ctrl_X = Read_Int(file, "Form_3D_Ctrl_Pos_X");
    p.Ctrl_Y = Read_Int(file, "Form_3D_Ctrl_Pos_Y");
    p.ACB_X = Read_Int(file, "Form_3D_Btn_ACB_Pos_X");
    p.ACB_Y = Read_Int(file, "Form_3D_Btn_ACB_Pos_Y");
    p.Fill_Colour = Read_ARGB(file, "CLB_3D_Color");
    if (file.Key_File_Find("CLB_3D_Style")) {
        p.Style_Present = true;
        // Any other style text counts as not gradient. The colours are read in either case.
        p.Gradient = Key_Trim(file.Key_File_Value) == "vgBrushGradient";
        for (int n = 0; n < gradient_points; ++n) {
            const auto colour = Read_ARGB(file, "CLB_3D_GradColor_" + QByteArray::number(n));
            // Stopping at the first gap keeps each colour's list index equal to the number in its
            // key.
            if (!colour)
                break;
            p.Gradient_Colours << *colour;
        }
    }
    return p;
}

void CLB_3D_Write_Positions(Key_File& file, const Sorvik_Positions& p)
{
    auto write_int = [&](const char* key, int value) { file.Key_File_Write(key, QByteArray::number(value), {}); };
    if (p.Gen_X)
        write_int("Form_3D_Gen_Pos_X", *p.Gen_X);
    if (p.Gen_Y)
        write_int("Form_3D_Gen_Pos_Y", *p.Gen_Y);
    write_int("Form_3D_Gen_Width", p.Gen_Width);
    write_int("Form_3D_Gen_Height", p.Gen_Height);
    write_int("Form_3D_Tools_Pos", p.Tools_Pos);
    write_int("Form_3D_Indic_Pos", p.Indic_Pos);
    // Written only as a pair, unlike Gen_X and Gen_Y above, which are written one by one.
    if (p.Ctrl_X && p.Ctrl_Y) {
        write_int("Form_3D_Ctrl_Pos_X", *p.Ctrl_X);
        write_int("Form_3D_Ctrl_Pos_Y", *p.Ctrl_Y);
    }
    if (p.ACB_X && p.ACB_Y) {
        write_int("Form_3D_Btn_ACB_Pos_X", *p.ACB_X);
        write_int("Form_3D_Btn_ACB_Pos_Y", *p.ACB_Y);
    }
    if (p.Fill_Colour)
        file.Key_File_Write("CLB_3D_Color", ARGB_To_Text(*p.Fill_Colour).toLatin1(), {});
    file.Key_File_Write("CLB_3D_Style", p.Gradient ? "vgBrushGradient" : "vgBrushSolid", {});
    for (int n = 0; n < p.Gradient_Colours.size(); ++n)
        file.Key_File_Write(
            "CLB_3D_GradColor_" + QByteArray::number(n), ARGB_To_Text(p.Gradient_Colours[n]).toLatin1(), {});
}

int CLB_3D_Default_Left(const QRect& work_area, int tools_pos, int tools_width)
{
    // With a work area starting at 0 and a 300 wide Control window, docks 1 to 4 give 262 and the
    // others -12.
    return tools_pos >= 1 && tools_pos <= 4 ? work_area.left() + tools_width - 38 : work_area.left() - 12;
}

int CLB_3D_Default_Top(const QRect& work_area, int indic_pos, int indic_height)
{
    return indic_pos >= 1 && indic_pos <= 4 ? work_area.top() + indic_height - 38 : work_area.top() - 12;
}

QRect Window_3D_Full_Screen_Place(
    const QRect& work_area, int tools_dock, int tools_width, int indic_dock, int indic_height)
{
    // A docked Control window keeps its width free at its side, beside the main window as at the screen's edge:
    // otherwise the main window would cover it.
    const bool tools_left = tools_dock >= 1 && tools_dock <= 4;
    const bool tools_right = tools_dock >= 5 && tools_dock <= 8;
    // For a 1920 wide area from 0 and a 300 wide Control window, the width is 1672: docked left it
    // spans 262 to 1934, docked right -12 to 1660. Undocked, 1946 spans -12 to 1934.
    const int width = tools_left || tools_right ? work_area.width() - tools_width + 52 : work_area.width() + 26;
    const int left = tools_left ? work_area.left() + tools_width - 38 : work_area.left() - 12;
    const bool indic_above = indic_dock >= 1 && indic_dock <= 4;
    const bool indic_below = indic_dock >= 5 && indic_dock <= 8;
    // The same sums apply vertically: a 1080 high area and a 200 high Indication window give 932,
    // from 162 when it is above or -12 when below.
    const int height = indic_above || indic_below ? work_area.height() - indic_height + 52 : work_area.height() + 26;
    const int top = indic_above ? work_area.top() + indic_height - 38 : work_area.top() - 12;
    return QRect(left, top, width, height);
}
