/*
 * Turns keys and mouse events into cursor moves, rectangle selections and value steps on the map.
 * Outside edit mode the arrows move the cursor, or stretch a rectangle from it with Shift; in edit
 * mode they step the selection, the only input here that can report changed values. The selection
 * itself lives in the map, while this class keeps the cursor, the moving corner and the two modes.
 */
#include "ui3d/map_rpm_3d_editor.h"
#include <algorithm>

void Map_RPM_3D_Editor::Reset()
{
    Cursor_ = {};
    Corner_ = {};
    Edit = false;
    Drag = false;
}

RPM_Grid_3D_Point Map_RPM_3D_Editor::Clamped(int col, int row) const
{
    // The upper bounds are included because index 0 is the header, so the last data column is
    // Cols().
    return { std::clamp(col, 0, Map.Cols()), std::clamp(row, 0, Map.Rows()) };
}

bool Map_RPM_3D_Editor::Key_Down(Key key, bool shift)
{
    if (Lock)
        return false;
    const bool corner = Cursor_.Col == 0 && Cursor_.Row == 0;
    switch (key) {
    case Key::Enter:
        if (Edit) {
            Edit = false;
            Map.Mark_Changed();
        } else if (!corner) {
            Edit = true;
            Map.Set_Mark(Cursor_.Col, Cursor_.Row, Cell_Selected);
        }
        return false;
    case Key::Shift:
        // The rectangle starts from the cursor cell; without this the arrows would go on from an
        // older corner.
        Corner_ = Cursor_;
        return false;
    case Key::Escape:
        if (Edit) {
            Edit = false;
            Map.Mark_Changed();
        }
        return false;
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down:
        break;
    default:
        return false;
    }
    const int dc = key == Key::Left ? -1 : key == Key::Right ? 1 : 0;
    const int dr = key == Key::Up ? -1 : key == Key::Down ? 1 : 0;
    // Up raises the values here, although it lowers the row number when the cursor moves.
    if (Edit)
        return Map.Step_Selection(key == Key::Left || key == Key::Down ? -1 : 1);
    if (shift) {
        if (corner)
            return false;
        if (Cursor_.Col == 0 || Cursor_.Row == 0)
            Map.Mark_Changed();
        Map.Set_Mark(Cursor_.Col, Cursor_.Row, Cell_Selected);
        // Only the corner moves; the cursor stays as the fixed end of the rectangle.
        Corner_ = Clamped(Corner_.Col + dc, Corner_.Row + dr);
        Map.Select_Rectangle(Cursor_, Corner_);
        return false;
    }
    Cursor_ = Clamped(Cursor_.Col + dc, Cursor_.Row + dr);
    return false;
}

void Map_RPM_3D_Editor::Key_Up(Key key)
{
    // Releasing Shift ends the selecting, so the next arrow steps the values.
    if (key == Key::Shift && !Lock)
        Edit = true;
}

void Map_RPM_3D_Editor::Mouse_Move(RPM_Grid_3D_Point cell)
{
    if (Lock)
        return;
    cell = Clamped(cell.Col, cell.Row);
    if (Drag)
        Map.Select_Rectangle(Cursor_, cell);
    else
        Cursor_ = cell;
}

void Map_RPM_3D_Editor::Left_Down(RPM_Grid_3D_Point cell)
{
    if (Lock)
        return;
    Edit = true;
    Map.Mark_Changed();
    Cursor_ = Clamped(cell.Col, cell.Row);
    if (Cursor_.Col == 0 && Cursor_.Row == 0)
        return;
    Map.Set_Mark(Cursor_.Col, Cursor_.Row, Cell_Selected);
    // A header cell is marked but starts no drag; rectangles are dragged from data cells only.
    Drag = Cursor_.Col > 0 && Cursor_.Row > 0;
}

void Map_RPM_3D_Editor::Right_Down()
{
    if (Lock)
        return;
    Edit = false;
    Map.Mark_Changed();
}

void Map_RPM_3D_Editor::Mouse_Up(RPM_Grid_3D_Point cell)
{
    if (Lock || !Drag)
        return;
    Map.Mark_Changed();
    Map.Select_Rectangle(Cursor_, Clamped(cell.Col, cell.Row));
    Drag = false;
}
