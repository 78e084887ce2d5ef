#pragma once
#include <QString>
#include <array>
#include <cstdint>

class Key_File;
class Ui_Settings_Access;

// Windows colour values: red in the lowest byte, then green and blue; a top byte
// of 0xFF names a system colour by its index.
using Color_Value = uint32_t;
constexpr Color_Value System_Color_Window = 0xFF000005; // clWindow
constexpr Color_Value System_Color_Btn_Face = 0xFF00000F; // clBtnFace

// The 104 colour items: every coloured value, status panel, chart element and
// marker takes its colour from one of them.  Each item has an ON colour (the
// coloured scheme, setting Colors_ON) and an OFF colour (the grey scheme).
class Color_Items
{
public:
    static constexpr int Item_Count = 104;

    explicit Color_Items(Ui_Settings_Access& settings);

    // The colour of the item in use now: ON while Colors_ON is on; else OFF, or,
    // with the skin look on, the skin's text colour for the text-like items.
    // A number that is no item gives black.
    Color_Value Get_Color_Item(int item) const;
    // Plain texts: the skin's text colour while the skin look is on and
    // Colors_ON is off, else the Font_Color setting.
    Color_Value Get_Font_Color() const;
    static Color_Value Get_Window_Color() { return System_Color_Window; }
    bool Is_Skin_Colors_On() const;

    void Set_Color_Defaults();

    // The settings file open for reading: every item's name + "_ON" and + "_OFF"
    // key that is present and holds a colour replaces that colour; a missing key
    // or one whose text is no colour keeps the colour held.
    void Load_Color_Keys(Key_File& file);
    // The settings file open for writing: both keys of every item, as colour
    // names or "$" and eight hexadecimal digits, with an empty comment.
    void Save_Color_Keys(Key_File& file) const;

    Color_Value On_Color(int item) const;
    Color_Value Off_Color(int item) const;
    void Set_On_Color(int item, Color_Value color);
    void Set_Off_Color(int item, Color_Value color);

    Color_Value Skin_Text_Color() const { return Skin_Text; }
    void Set_Skin_Text_Color(Color_Value color) { Skin_Text = color; }

    // Colours in use of items 52, 53 and 54 (the Configuration page's marks).
    std::array<Color_Value, 3> Config_Mark_Colors() const;

    // The item's name: the stem of its settings keys (name + "_ON", name +
    // "_OFF") and the language key of its display name.
    static QString Item_Name(int item);
    static Color_Value Default_On_Color(int item);
    static Color_Value Default_Off_Color(int item);
    // True for the 35 items (backgrounds and chart parts) that keep their OFF
    // colour under the skin look.
    static bool Keeps_Off_Color_Under_Skin(int item);
    static bool Is_Item(int item) { return item >= 0 && item < Item_Count; }

private:
    Ui_Settings_Access& Settings;
    std::array<Color_Value, Item_Count> On_Table {};
    std::array<Color_Value, Item_Count> Off_Table {};
    Color_Value Skin_Text = 0;
};
