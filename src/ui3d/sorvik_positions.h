#pragma once
#include "config/key_file.h"
#include <QList>
#include <QRect>
#include <cstdint>
#include <optional>

// The main window's place and look and the dock positions of the Control and Indication windows, as the settings
// file keeps them.
struct Sorvik_Positions {
    int Tools_Pos = 8;
    int Indic_Pos = 7;
    // Absent: the default place for the dock positions.
    std::optional<int> Gen_X;
    std::optional<int> Gen_Y;
    int Gen_Width = 638;
    int Gen_Height = 569;
    // The places of the point-move cluster and the auto-calibration button on the diagram; absent: their design
    // places.
    std::optional<int> Ctrl_X;
    std::optional<int> Ctrl_Y;
    std::optional<int> ACB_X;
    std::optional<int> ACB_Y;
    // The HUD fill as ARGB; absent: the window's design look.
    std::optional<uint32_t> Fill_Colour;
    bool Style_Present = false;
    bool Gradient = false;
    // Colours of the gradient points read (an unreadable one ends the list there).
    QList<uint32_t> Gradient_Colours;
};

// Reads the keys from a loaded settings file. Dock positions outside 1..8 (0 included) give 8 and 7; sizes are
// kept between the window's smallest size and a large screen; a value that is not a number counts as missing.
Sorvik_Positions CLB_3D_Read_Positions(Key_File& file, int gradient_points);
// Writes the keys (without comments) into the file being written.
void CLB_3D_Write_Positions(Key_File& file, const Sorvik_Positions& positions);

// The main window's default left and top for the dock positions of the Control and Indication windows.
int CLB_3D_Default_Left(const QRect& work_area, int tools_pos, int tools_width);
int CLB_3D_Default_Top(const QRect& work_area, int indic_pos, int indic_height);

// The main window's place in full screen: the work area beside the docked Control window (0: none docked) and
// above or below the Indication window, reaching into the windows' transparent margins. An Indication window
// docked to the main window (3, 4, 7, 8) reserves its height on the main window's side of the screen.
QRect Window_3D_Full_Screen_Place(
    const QRect& work_area, int tools_dock, int tools_width, int indic_dock, int indic_height);
