#include "ui3d/sorvik_positions.h"
#include <gtest/gtest.h>

namespace
{

Sorvik_Positions Read(const QByteArray& text, int gradient_points = 2)
{
    Key_File file(Key_File_Variant::Sorvik);
    file.Key_File_Parse(text);
    return CLB_3D_Read_Positions(file, gradient_points);
}

} // namespace

TEST(Sorvik_Positions, DockPositionsOutsideOneToEightTakeTheDefaults)
{
    struct Case {
        const char* Tools;
        const char* Indic;
        int Tools_Pos;
        int Indic_Pos;
    };
    const Case cases[] = {
        { "0", "0", 8, 7 },
        { "3", "5", 3, 5 },
        { "9", "-1", 8, 7 },
        { "two", "", 8, 7 },
        { "1", "8", 1, 8 },
    };
    for (const Case& c : cases) {
        const Sorvik_Positions p
            = Read(QByteArray("Form_3D_Tools_Pos ") + c.Tools + " {}\r\nForm_3D_Indic_Pos " + c.Indic + " {}\r\n");
        EXPECT_EQ(p.Tools_Pos, c.Tools_Pos) << c.Tools;
        EXPECT_EQ(p.Indic_Pos, c.Indic_Pos) << c.Indic;
    }
    // No keys at all.
    const Sorvik_Positions empty = Read({});
    EXPECT_EQ(empty.Tools_Pos, 8);
    EXPECT_EQ(empty.Indic_Pos, 7);
    EXPECT_FALSE(empty.Gen_X.has_value());
    EXPECT_FALSE(empty.Ctrl_X.has_value());
    EXPECT_EQ(empty.Gen_Width, 638);
    EXPECT_EQ(empty.Gen_Height, 569);
    EXPECT_FALSE(empty.Fill_Colour.has_value());
}

TEST(Sorvik_Positions, SizesAreClampedAndTheLookIsRead)
{
    const Sorvik_Positions p = Read("Form_3D_Gen_Pos_X -40 {}\r\nForm_3D_Gen_Pos_Y 25 {}\r\n"
                                    "Form_3D_Gen_Width 20 {}\r\nForm_3D_Gen_Height 99999 {}\r\n"
                                    "CLB_3D_Color #C0102030 {}\r\nCLB_3D_Style vgBrushGradient {}\r\n"
                                    "CLB_3D_GradColor_0 #FF000001 {}\r\nCLB_3D_GradColor_1 #FF000002 {}\r\n"
                                    "CLB_3D_GradColor_2 #FF000003 {}\r\n");
    EXPECT_EQ(p.Gen_X, -40);
    EXPECT_EQ(p.Gen_Y, 25);
    EXPECT_EQ(p.Gen_Width, 400);
    EXPECT_EQ(p.Gen_Height, 8192);
    EXPECT_EQ(p.Fill_Colour, 0xC0102030u);
    EXPECT_TRUE(p.Gradient);
    // Only the points the window has.
    EXPECT_EQ(p.Gradient_Colours, (QList<uint32_t> { 0xFF000001u, 0xFF000002u }));

    // Any other style is solid; a colour that is no ARGB text is missing.
    const Sorvik_Positions solid = Read("CLB_3D_Color red {}\r\nCLB_3D_Style vgBrushBitmap {}\r\n");
    EXPECT_TRUE(solid.Style_Present);
    EXPECT_FALSE(solid.Gradient);
    EXPECT_FALSE(solid.Fill_Colour.has_value());
}

TEST(Sorvik_Positions, WrittenKeysReadBackTheSame)
{
    Sorvik_Positions p;
    p.Tools_Pos = 4;
    p.Indic_Pos = 3;
    p.Gen_X = 120;
    p.Gen_Y = -12;
    p.Gen_Width = 800;
    p.Gen_Height = 600;
    p.Fill_Colour = 0x80AABBCCu;
    p.Style_Present = true;
    p.Gradient = true;
    p.Gradient_Colours = { 0x11223344u, 0x55667788u };
    p.Ctrl_X = 431;
    p.Ctrl_Y = 17;
    p.ACB_X = 0;
    p.ACB_Y = 240;
    Key_File file(Key_File_Variant::Sorvik);
    CLB_3D_Write_Positions(file, p);
    const QByteArray text = file.Key_File_Text();
    EXPECT_TRUE(text.contains("CLB_3D_Color                      #80AABBCC")) << text.constData();
    EXPECT_TRUE(text.contains("CLB_3D_Style                      vgBrushGradient")) << text.constData();
    const Sorvik_Positions back = Read(text);
    EXPECT_EQ(back.Tools_Pos, 4);
    EXPECT_EQ(back.Indic_Pos, 3);
    EXPECT_EQ(back.Gen_X, 120);
    EXPECT_EQ(back.Gen_Y, -12);
    EXPECT_EQ(back.Gen_Width, 800);
    EXPECT_EQ(back.Gen_Height, 600);
    EXPECT_EQ(back.Fill_Colour, 0x80AABBCCu);
    EXPECT_TRUE(back.Gradient);
    EXPECT_EQ(back.Gradient_Colours, p.Gradient_Colours);
    EXPECT_EQ(back.Ctrl_X, 431);
    EXPECT_EQ(back.Ctrl_Y, 17);
    EXPECT_EQ(back.ACB_X, 0);
    EXPECT_EQ(back.ACB_Y, 240);
    // A cluster never moved writes no place.
    Key_File unmoved(Key_File_Variant::Sorvik);
    CLB_3D_Write_Positions(unmoved, Sorvik_Positions {});
    EXPECT_FALSE(unmoved.Key_File_Text().contains("Form_3D_Ctrl_Pos")) << unmoved.Key_File_Text().constData();
    EXPECT_FALSE(unmoved.Key_File_Text().contains("Form_3D_Btn_ACB_Pos")) << unmoved.Key_File_Text().constData();
}

TEST(Sorvik_Positions, DefaultPlaceFollowsTheDockPositions)
{
    const QRect work(0, 30, 1366, 738);
    EXPECT_EQ(CLB_3D_Default_Left(work, 8, 205), -12);
    EXPECT_EQ(CLB_3D_Default_Left(work, 2, 205), 205 - 38);
    EXPECT_EQ(CLB_3D_Default_Top(work, 7, 128), 30 - 12);
    EXPECT_EQ(CLB_3D_Default_Top(work, 1, 128), 30 + 128 - 38);
}

TEST(Sorvik_Positions, FullScreenTakesTheFreeWorkAreaBesideTheDockedWindows)
{
    // A work area below a 30-pixel panel and right of a 10-pixel one; the Control window 205 wide, the
    // Indication window 128 high.
    const QRect wa(10, 30, 1356, 738);
    struct Case {
        int Tools, Indic;
        QRect Place;
    };
    const Case cases[] = {
        // Nothing docked: the whole work area and the margins beyond it.
        { 0, 0, QRect(10 - 12, 30 - 12, 1356 + 26, 738 + 26) },
        // Control window at the left edge (1, 2), Indication window at the top edge (1, 2).
        { 1, 2, QRect(10 + 205 - 38, 30 + 128 - 38, 1356 - 205 + 52, 738 - 128 + 52) },
        // Control window at the right edge (5, 6), Indication window at the bottom edge (5, 6).
        { 6, 5, QRect(10 - 12, 30 - 12, 1356 - 205 + 52, 738 - 128 + 52) },
        // The Control window beside the main window (3, 4, 7, 8) reserves its width on its side as well, or the
        // main window would cover it; the Indication window under it reserves its height at the bottom.
        { 8, 8, QRect(10 - 12, 30 - 12, 1356 - 205 + 52, 738 - 128 + 52) },
        { 7, 8, QRect(10 - 12, 30 - 12, 1356 - 205 + 52, 738 - 128 + 52) },
        { 4, 3, QRect(10 + 205 - 38, 30 + 128 - 38, 1356 - 205 + 52, 738 - 128 + 52) },
        { 3, 4, QRect(10 + 205 - 38, 30 + 128 - 38, 1356 - 205 + 52, 738 - 128 + 52) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Window_3D_Full_Screen_Place(wa, c.Tools, 205, c.Indic, 128), c.Place) << c.Tools << " " << c.Indic;
}
