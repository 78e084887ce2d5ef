/*
 * Copies the main window's fill into another HUD by editing a copy of the target's fill and
 * setting it back whole.
 */
#include "ui3d/forms/window_3d_look.h"
#include "platform/forms/vector_hud.h"

void Window_3D_Copy_Look(const Vector_HUD_Window& main_hud, Vector_HUD_Window& hud)
{
    const Vector_Fill& from = main_hud.Fill();
    Vector_Fill fill = hud.Fill();
    fill.Colour = from.Colour;
    fill.Style = from.Style;
    // The list only grows, so surplus target points survive.
    if (fill.Gradient.size() < from.Gradient.size())
        fill.Gradient.resize(from.Gradient.size());
    for (size_t i = 0; i < from.Gradient.size(); ++i)
        fill.Gradient[i] = from.Gradient[i];
    hud.Set_Fill(fill);
}
