/*
 * Checks how a look is copied from one window's fill to another. Colour and style are replaced
 * outright, while gradient points are overwritten index by index, so the result is as long as the
 * longer of the two lists.
 */
#include "platform/forms/vector_hud.h"
#include "ui3d/forms/window_3d_look.h"
#include <gtest/gtest.h>

TEST(Window_3D_Look, TheCopyTakesColourStyleAndEachGradientPointByIndex)
{
    const QColor a(0x11, 0x22, 0x33), b(0x44, 0x55, 0x66), c(0x77, 0x88, 0x99), kept(1, 2, 3);
    struct Case {
        std::vector<QColor> Main, Before, After;
    };
    const Case cases[] = {
        { { a, b }, {}, { a, b } }, // points the window lacks are added
        { { a }, { kept, kept, kept }, { a, kept, kept } }, // points only the window has keep their colour
        { { a, b, c }, { kept }, { a, b, c } },
        { {}, { kept }, { kept } },
    };
    for (const Case& k : cases) {
        Vector_HUD_Window main_hud;
        Vector_HUD_Window hud;
        Vector_Fill main_fill;
        // The alpha of 0x80 is not opaque, so a copy that dropped the transparency would fail the
        // rgba() comparison below.
        main_fill.Colour = QColor::fromRgba(0x80ABCDEF);
        main_fill.Style = Vector_Brush_Style::Gradient;
        main_fill.Gradient = k.Main;
        main_hud.Set_Fill(main_fill);
        Vector_Fill before;
        before.Gradient = k.Before;
        hud.Set_Fill(before);
        Window_3D_Copy_Look(main_hud, hud);
        EXPECT_EQ(hud.Fill().Colour.rgba(), 0x80ABCDEFu);
        EXPECT_EQ(hud.Fill().Style, Vector_Brush_Style::Gradient);
        EXPECT_EQ(hud.Fill().Gradient, k.After) << k.Main.size() << " " << k.Before.size();
    }
}
