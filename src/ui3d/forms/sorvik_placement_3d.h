#pragma once
#include "ui3d/indic_docking.h"
#include "ui3d/sorvik_positions.h"
#include "ui3d/tools_docking.h"
#include <QRect>
#include <QSize>
#include <functional>

class TForm_3D_Indic;
class TForm_3D_Tools;
class TForm_CLB_3D;

// Where Sorvik's three main windows stand: the main window's size (full screen or not), and the Indication and
// Control windows docked at one of its sides or free; a docked window follows the main window and snaps to a side
// when it is dragged near one.
class Sorvik_Placement_3D
{
public:
    Sorvik_Placement_3D(TForm_CLB_3D& main, TForm_3D_Indic& indic, TForm_3D_Tools& tools);

    // What the settings file held at start and gets back at exit.
    Sorvik_Positions Positions;
    // The Indication window's dock position (0: free) and the Control window's, which stays 0 while that window
    // is not shown.
    int Indic_Dock = 7;
    int Tools_Dock = 0;
    // The main window fills the free work area; the maximise button shows it.
    bool Full_Screen = false;

    // The first show: the main window at its size, the Control window first left of it and then at its saved place,
    // the Indication window at its own (beside an Indication window at a screen edge, that place counts).
    void Place_At_Start();
    // Places the Control window at its dock position (a position that does not fit takes its fallback, which is
    // kept).
    void Place_Tools();
    // Places the Indication window at its dock position (a position that does not fit takes its fallback).
    void Place_Indic();
    // Both docked windows follow the main window.
    void Dock_Windows();
    void Toggle_Full_Screen();
    // The main window at this size, or over the free area in full screen.
    void Size_Main(QSize size);
    // The work area left free by the docked windows.
    QRect Full_Screen_Place() const;
    // The user moved or sized the main window; false while the program sizes it. Made smaller than the free area
    // by hand, it is no longer full screen.
    bool Main_Moved_By_User();
    // A dragged Indication or Control window snaps to a side of the main window; the place it takes.
    QRect Snap_Indic(const QRect& proposed);
    QRect Snap_Tools(const QRect& proposed);

    // The screen's work area (tests give their own).
    std::function<QRect()> Screen_Work_Area;
    // The area the docking counts from: the work area less the windows' transparent margins, so that a window
    // placed over its margin at an edge still lies inside the work area.
    QRect Work_Area() const;
    // A saved place of the main window kept inside the work area and no larger than it.
    QRect Fit_Main(QRect place) const;

private:
    Indic_Dock_Input Dock_Input() const;
    Tools_Dock_Input Tools_Input() const;
    QRect Screen_Area() const;

    TForm_CLB_3D& Main;
    TForm_3D_Indic& Indic;
    TForm_3D_Tools& Tools;
    // The main window is being sized by the program, not by the user.
    bool Sizing_Main = false;
};
