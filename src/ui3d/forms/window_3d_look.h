#pragma once

class Vector_HUD_Window;

// Gives a 3D window's HUD the main window's look: fill colour, brush style and the colour of each gradient point
// by its index (points the target lacks are added; points only the target has keep their colour).
void Window_3D_Copy_Look(const Vector_HUD_Window& main_hud, Vector_HUD_Window& hud);
