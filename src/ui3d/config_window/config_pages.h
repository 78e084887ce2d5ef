#pragma once
#include "ui3d/config_window/element_table.h"
#include <cstdint>
#include <span>

// The configuration pages 1 to 21: each a list of factory calls with widths and heights as expressions of the
// page width P and the constants, and an after-build step.

inline constexpr int Value_Width_3D = 65;
inline constexpr int Group_Allowance_3D = 26;

// The sizes a page's expressions use.
struct Layout_Values {
    int P = 0;
    int G = Group_Allowance_3D;
    int A = 0; // page 5: the injection-type value field
    int C = 0; // page 8: the level-track height, from the panel height
    int D = 0, E = 0, F = 0, Q = 0, R = 0; // page 8's grid
    int N = 0, B = 0; // influence rows
    int T = 0; // page 17: rows of the temporary switching frame
    bool Flag_23 = true, Flag_28 = true, Flag_31 = true, Flag_64 = true;
};
Layout_Values Make_Layout_Values(int page_width, double panel_height, const Element_Table_3D& table);

inline constexpr uint8_t Flag_T = 255; // the row needs T > 0
using Size_Expression = int (*)(const Layout_Values&);
struct Layout_Row {
    uint8_t Id;
    Size_Expression Width, Height, Value_Width;
    bool Ends_Row;
    // 0 always; an element id (Element_GP_Pressure_High, Element_GP_RPM_Temp, Element_GP_RPM_Petrol_Idle_ON or
    // Element_SaveMap_RPM) for a row shown while that element is available; Flag_T rows of T > 0.
    uint8_t Condition;
};
struct Page_Layout {
    uint8_t Page;
    Size_Expression Height;
    int Width_Percent;
    std::span<const Layout_Row> Rows;
};
// The layout of a configuration page, or nullptr (pages 22 to 25 and every other id).
const Page_Layout* Configuration_Layout(int page);

// What a page build needs from the window.
struct Page_Build_Input {
    double Panel_Width = 384;
    double Panel_Height = 359;
    bool Fit_Mode = false;
    // The controller's firmware version number (0 when unknown).
    int Firmware_Version = 0;
};

// Runs a page's layout on a table already begun (Begin_Page) in configuration mode, then its after-build step.
// Returns false when no layout knows the page (nothing is built).
bool Build_Configuration_Page(int page, Element_Table_3D& table, const Page_Build_Input& input);
