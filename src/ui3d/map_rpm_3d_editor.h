#pragma once
#include "calibration/rpm_grid_3d.h"

// The correction-map window's editing without the window: a cursor over the map's cells (0 = header), a
// rectangle selection by Shift and the arrows or by a mouse drag, and an edit mode in which the arrows step the
// selected values. Every input answers whether the map's values changed (they then go to the controller).
class Map_RPM_3D_Editor
{
public:
    enum class Key { Enter, Escape, Shift, Left, Right, Up, Down, Other };

    explicit Map_RPM_3D_Editor(RPM_Grid_3D_Class& map)
        : Map(map)
    {
    }

    RPM_Grid_3D_Point Cursor() const { return Cursor_; }
    RPM_Grid_3D_Point Corner() const { return Corner_; }
    bool Edit_Mode() const { return Edit; }
    bool Dragging() const { return Drag; }
    // A transfer is being started or the program sets the size controls: every input is ignored.
    bool Lock = false;

    // The cursor back on the corner, edit mode and dragging off (a new or rebuilt map).
    void Reset();
    // True when values changed.
    bool Key_Down(Key key, bool shift);
    void Key_Up(Key key);
    void Mouse_Move(RPM_Grid_3D_Point cell);
    void Left_Down(RPM_Grid_3D_Point cell);
    void Right_Down();
    void Mouse_Up(RPM_Grid_3D_Point cell);

private:
    RPM_Grid_3D_Point Clamped(int col, int row) const;
    RPM_Grid_3D_Class& Map;
    RPM_Grid_3D_Point Cursor_;
    RPM_Grid_3D_Point Corner_;
    bool Edit = false;
    bool Drag = false;
};
