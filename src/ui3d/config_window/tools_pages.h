#pragma once
#include "ui3d/config_window/config_pages.h"
#include "ui3d/config_window/element_table.h"
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <span>

// The tools pages 30 to 51: the program's own settings shown like the configuration pages, each a list of
// factory calls with sizes as expressions of the page width P, plus what the window does after the build.

// What the about page is made of: its frames and firm rows come and go with these settings.
struct About_Contents {
    bool Tech_Box_Show = false;
    bool Firm_Box_Show = false;
    bool Firm_Address = false, Firm_Phone = false, Firm_eMail = false, Firm_Site = false;
};

// The sizes the tools layouts use.
struct Tools_Layout_Values {
    int P = 0;
    int G = Group_Allowance_3D;
    int A = 0; // the technician frame's rows (4 or 0)
    int B = 0; // the firm frame's rows
    int Frames = 0;
};
Tools_Layout_Values Make_Tools_Layout_Values(int page_width, const About_Contents& about);

using Tools_Size = int (*)(const Tools_Layout_Values&);
enum class Tools_Row_Condition : uint8_t { Always, Technic, Firm, Address, Phone, eMail, Site };
struct Tools_Layout_Row {
    uint8_t Id;
    Tools_Size Width, Height, Value_Width;
    bool Ends_Row;
    Tools_Row_Condition Condition;
};
struct Tools_Page_Layout {
    Tools_Size Height;
    int Width_Percent;
    std::span<const Tools_Layout_Row> Rows;
};
// The layout a tools page id builds (41 is 32's, 46 is 34's, 47 is 36's, 51 is 35's), or nullptr for ids without
// one. Page 43 has a layout with no rows.
const Tools_Page_Layout* Tools_Layout(int page);

// What the window sets on the built controls, as pool indices (0: none).
struct Tools_Page_Finish {
    // Password boxes show their text masked.
    std::array<uint8_t, 2> Masked_Text_Boxes {};
    // The errors list is read-only and filled by the errors display.
    uint8_t Read_Only_Memo = 0;
    // The colour page's circles: the skin, the font and the chosen colour item.
    uint8_t Skin_Circle = 0, Font_Circle = 0, Item_Circle = 0;
    // The colour page starts with this colour item chosen (0: no colour page).
    int Colour_Item = 0;
    bool Show_Errors = false;
};

// Runs a tools page's layout on a table already begun in tools mode. Returns false (nothing built) for a page
// without layout.
bool Build_Tools_Page(int page, Element_Table_3D& table, const Page_Build_Input& input, const About_Contents& about,
    Tools_Page_Finish* finish = nullptr);

// The colours the colour page's circles start with.
struct Colour_Page_Start {
    QColor Skin; // the main window's HUD fill
    QColor Font; // the font colour of the current language
    // Every colour item's colour and display name, in item order.
    QList<QColor> Item_Colours;
    QStringList Item_Names;
};
