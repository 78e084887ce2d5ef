#pragma once
#include "ui3d/fonts_3d.h"

class Vector_Button;
class Vector_Item;
class Vector_Label;

// Which parts of the configured font a control takes.
struct Font_3D_Parts {
    bool Family = true;
    bool Size = true;
    bool Style = true;
    bool Colour = true;
};
inline constexpr Font_3D_Parts Font_3D_All {};

// The configured font on one control; sizes are pixels, as the windows are laid out in pixels.
void Font_3D_Apply_To_Text(Vector_Label& label, const Font_3D_Settings& font, Font_3D_Parts parts);
void Font_3D_Apply_To_Button(Vector_Button& button, const Font_3D_Settings& font, Font_3D_Parts parts);
// Labels and buttons below `root`; names listed in `exceptions` take their own parts.
struct Font_3D_Exception {
    const char* Name;
    Font_3D_Parts Parts;
};
void Font_3D_Apply_Below(Vector_Item& root, const Font_3D_Settings& font, Font_3D_Parts parts,
    std::initializer_list<Font_3D_Exception> exceptions = {});
