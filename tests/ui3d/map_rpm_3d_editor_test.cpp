/*
 * Drives the map editor with key and mouse calls and checks the cursor, the selection marks and
 * the cell values it leaves in the grid. The fixture builds a 4 by 6 map and hands it to the
 * editor, so a key pressed through Editor shows up in Map. Index 0 is the header row or column,
 * and cells start at (1, 1).
 */
#include "ui3d/map_rpm_3d_editor.h"
#include <gtest/gtest.h>

namespace
{

using Key = Map_RPM_3D_Editor::Key;

class Map_Editor : public ::testing::Test
{
protected:
    Map_Editor() { Map.Set_Default_Map(4, 6); }
    void Press(std::initializer_list<Key> keys, bool shift = false)
    {
        for (Key k : keys)
            Editor.Key_Down(k, shift);
    }
    // Both loops include index 0 and the last index, so selected headers count too.
    int Selected() const
    {
        int n = 0;
        for (int i = 0; i <= Map.Cols(); ++i)
            for (int j = 0; j <= Map.Rows(); ++j)
                n += Map.Mark(i, j) == Cell_Selected ? 1 : 0;
        return n;
    }
    RPM_Grid_3D_Class Map;
    Map_RPM_3D_Editor Editor { Map };
};

} // namespace

TEST_F(Map_Editor, TheCursorStaysInsideTheGrid)
{
    Press({ Key::Left, Key::Up });
    EXPECT_EQ(Editor.Cursor(), (RPM_Grid_3D_Point { 0, 0 }));
    Press({ Key::Right, Key::Right, Key::Right, Key::Right, Key::Right, Key::Right });
    for (int k = 0; k < 10; ++k)
        Press({ Key::Down });
    EXPECT_EQ(Editor.Cursor(), (RPM_Grid_3D_Point { 4, 6 }));
    // The shifted corner keeps to the same bounds.
    Press({ Key::Shift });
    // The corner already stands at (4, 6), so neither arrow can widen the selection and one cell
    // stays selected.
    Press({ Key::Right, Key::Down }, true);
    EXPECT_EQ(Editor.Corner(), (RPM_Grid_3D_Point { 4, 6 }));
    EXPECT_EQ(Selected(), 1);
}

TEST_F(Map_Editor, TheCornerTakesNoSelectionAndNoEditMode)
{
    Press({ Key::Enter });
    EXPECT_FALSE(Editor.Edit_Mode());
    Press({ Key::Shift });
    Press({ Key::Right, Key::Down }, true);
    EXPECT_EQ(Selected(), 0);
}

TEST_F(Map_Editor, AShiftedSelectionFromAHeaderDropsTheOneBefore)
{
    Press({ Key::Right, Key::Down, Key::Shift });
    Press({ Key::Right, Key::Down }, true);
    EXPECT_EQ(Selected(), 4);
    // Shifted arrows moved only the corner, to (2, 2). The cursor stayed at (1, 1), so the first
    // Up reaches (1, 0) and the second stops there.
    Press({ Key::Up, Key::Up });
    EXPECT_EQ(Editor.Cursor(), (RPM_Grid_3D_Point { 1, 0 }));
    Press({ Key::Shift });
    Press({ Key::Right }, true);
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(Map.Mark(1, 0), Cell_Selected);
    EXPECT_EQ(Map.Mark(2, 0), Cell_Selected);
    EXPECT_EQ(Map.Mark(1, 1), Cell_Plain);
}

TEST_F(Map_Editor, EscapeLeavesEditModeAndMarksWhatChanged)
{
    Press({ Key::Right, Key::Down, Key::Enter });
    EXPECT_TRUE(Editor.Edit_Mode());
    // In edit mode Right raises the value by one, from 100 to 101, and true reports the change.
    EXPECT_TRUE(Editor.Key_Down(Key::Right, false));
    Press({ Key::Escape });
    EXPECT_FALSE(Editor.Edit_Mode());
    EXPECT_EQ(Map.Mark(1, 1), Cell_Changed);
    // Out of edit mode the arrows move the cursor and change nothing.
    EXPECT_FALSE(Editor.Key_Down(Key::Up, false));
    EXPECT_EQ(Map.Value(1, 1), 101);
}

TEST_F(Map_Editor, EveryInputWaitsWhileLocked)
{
    Press({ Key::Right, Key::Down, Key::Enter });
    Editor.Lock = true;
    EXPECT_FALSE(Editor.Key_Down(Key::Up, false));
    Editor.Key_Up(Key::Shift);
    Editor.Left_Down({ 3, 3 });
    Editor.Right_Down();
    Editor.Mouse_Move({ 2, 2 });
    EXPECT_EQ(Map.Value(1, 1), 100);
    EXPECT_EQ(Editor.Cursor(), (RPM_Grid_3D_Point { 1, 1 }));
    EXPECT_TRUE(Editor.Edit_Mode());
    Editor.Lock = false;
    // The key refused under the lock works again without another Enter, as the lock left edit mode
    // on.
    EXPECT_TRUE(Editor.Key_Down(Key::Up, false));
}
