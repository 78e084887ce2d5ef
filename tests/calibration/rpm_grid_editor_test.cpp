#include "calibration/forms/rpm_grid_editor.h"
#include "platform/forms/cfg_up_down.h"
#include "test_support.h"

#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace
{

// Stands in for the main window and the engine link. Queries return plain fields that a test sets
// at will, and actions are recorded, so a test can assert both that a call came and how often. The
// colour functions are not overridden here, so expected colours come from the same base class the
// editor is given.
class Fake_Grid_Services : public RPM_Grid_Editor_Services
{
public:
    void Transmit_Item_Now(int code) override { Transmitted.push_back(code); }
    int Engine_Speed() const override { return RPM; }
    int Average_Petrol_Time() const override { return Petrol_Us; }
    int Work_State() const override { return State; }
    bool Small_Grid() const override { return Small; }
    bool MiniCFG_Grid_Shown() const override { return Mini_Grid; }
    void Select_Page(int page) override { Pages.push_back(page); }
    void Exit_Steps() override { ++Exits; }
    void Toggle_Maximized() override { ++Toggles; }
    void Remember_Page() override { ++Remembered; }

    // Codes in the order sent, so an empty vector proves that nothing was applied yet.
    std::vector<int> Transmitted;
    std::vector<int> Pages;
    int RPM = 0;
    // Microseconds, whereas the row axis is held in tenths of a millisecond: 4500 here is 4.5 ms
    // and lies between the rows of 4.0 and 5.0 ms.
    int Petrol_Us = 0;
    int State = 0;
    bool Small = false;
    bool Mini_Grid = false;
    int Exits = 0;
    int Toggles = 0;
    int Remembered = 0;
};

// Each test gets a fresh panel, grid and editor, so edits and trail points cannot leak from one
// test into the next.
class Grid_Editor_Fixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Panel.setObjectName("Panel_CFG_Depend");
        Panel.resize(760, 520);
        Grid.RPM_Grid_In_Use = true;
        // The panel is the Qt parent and deletes the editor, so the fixture must not delete it as
        // well.
        Editor = new RPM_Grid_Editor(Grid, Services, &Panel);
        Panel.show();
        Editor->RPM_Grid_Show(true);
        // Lets pending show, resize and layout events run, since the tests read geometry and click
        // at computed positions straight afterwards.
        QApplication::processEvents();
    }

    // Takes the column first, as the grid does, and swaps the two for the Qt model, which wants
    // the row first. The point is in viewport coordinates, so clicks must go to the viewport and
    // not to the table widget.
    QPoint Cell_Centre(int col, int row) const
    {
        return Editor->Grid_RPM->visualRect(Editor->Grid_RPM->model()->index(row, col)).center();
    }
    void Click_Cell(int col, int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(Editor->Grid_RPM->viewport(), Qt::LeftButton, modifiers, Cell_Centre(col, row));
    }
    QString Cell_Text(int col, int row) const { return Editor->Grid_RPM->item(row, col)->text(); }
    // Keys go to the edit field directly. When an edit has just begun, the first key replaces the
    // shown text, which is why tests can type a whole value without clearing the field.
    void Type(const QString& text) { QTest::keyClicks(Editor->Edit_CFG_Depend, text); }
    void Key(Qt::Key key) { QTest::keyClick(Editor->Edit_CFG_Depend, key); }

    QWidget Panel;
    RPM_Grid_Class Grid;
    Fake_Grid_Services Services;
    RPM_Grid_Editor* Editor = nullptr;
};

} // namespace

// Pins the object names, the limits and the initial state. Looking up number 14 and number 25 as
// well proves that the headers stop at 13 columns and 24 rows.
TEST_F(Grid_Editor_Fixture, HoldsItsNamedControlsInThePanel)
{
    for (const char* name : { "Grid_RPM", "Edit_CFG_Depend", "Label_CFG_Depend", "Label_CFG_Grid_RPM_Cols",
             "Edit_CFG_Grid_RPM_Cols", "UpDown_CFG_Grid_RPM_Cols", "Label_CFG_Grid_RPM_Rows", "Edit_CFG_Grid_RPM_Rows",
             "UpDown_CFG_Grid_RPM_Rows", "Panel_CFG_Grid_RPM", "RPM_Col_1", "RPM_Col_13", "RPM_Row_1", "RPM_Row_24" })
        EXPECT_NE(Panel.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(Panel.findChild<QWidget*>("RPM_Col_14"), nullptr);
    EXPECT_EQ(Panel.findChild<QWidget*>("RPM_Row_25"), nullptr);
    // Default speeds are 500 rpm apart from 0, so the third header reads 1000. Rows are 1 ms apart
    // from 0.0, so the 24th reads 23.0.
    EXPECT_EQ(Editor->Column_Header(3)->text(), "1000");
    EXPECT_EQ(Editor->Row_Header(24)->text(), "23.0");
    // An untouched cell holds 100 and is written with a comma. Other values use a point, as in
    // 1.01 or 0.75, so the separator matters when texts are compared.
    EXPECT_EQ(Cell_Text(0, 0), "1,00");
    EXPECT_EQ(Editor->Label_CFG_Grid_RPM_Cols->text(), "RPM");
    EXPECT_EQ(Editor->Label_CFG_Grid_RPM_Rows->text(), "ms");
    EXPECT_EQ(Editor->UpDown_CFG_Grid_RPM_Cols->minimum(), 2);
    EXPECT_EQ(Editor->UpDown_CFG_Grid_RPM_Cols->maximum(), 13);
    EXPECT_EQ(Editor->UpDown_CFG_Grid_RPM_Cols->Increment(), 1);
    EXPECT_EQ(Editor->UpDown_CFG_Grid_RPM_Rows->minimum(), 2);
    EXPECT_EQ(Editor->UpDown_CFG_Grid_RPM_Rows->maximum(), 24);
    // Rows change two at a time, columns one at a time.
    EXPECT_EQ(Editor->UpDown_CFG_Grid_RPM_Rows->Increment(), 2);
    EXPECT_EQ(Editor->Timer_CFG_RPM_Tail.interval(), 500);
    EXPECT_TRUE(Editor->Timer_CFG_RPM_Tail.isActive());
    EXPECT_TRUE(Editor->Edit_CFG_Depend->isReadOnly());
    EXPECT_FALSE(Editor->RPM_Grid_Has_Keys());
}

// A header marks the start of its cell's range, so it is centred on the border and not on the
// column or row. With cells 40 wide, the first column header would begin 20 pixels left of the
// grid.
TEST_F(Grid_Editor_Fixture, HeadersSitCentredOnTheLeadingEdgeOfTheirColumnAndRow)
{
    const QRect grid = Editor->Grid_RPM->geometry();
    const int c = Editor->Grid_RPM->columnWidth(0);
    const int h = Editor->Grid_RPM->rowHeight(0);
    ASSERT_GT(c, 10);
    ASSERT_GT(h, 5);
    EXPECT_EQ(grid.width(), 13 * c);
    EXPECT_EQ(grid.height(), 24 * h);
    for (int j = 1; j <= 13; ++j) {
        const QRect header = Editor->Column_Header(j)->geometry();
        EXPECT_EQ(header.size(), QSize(c, h));
        // The same integer halving as in the layout is needed here, or an odd cell width would be
        // off by one pixel.
        EXPECT_EQ(header.left() + c / 2, grid.left() + (j - 1) * c) << j;
        EXPECT_LT(header.bottom(), grid.top());
    }
    for (int i = 1; i <= 24; ++i) {
        const QRect header = Editor->Row_Header(i)->geometry();
        EXPECT_EQ(header.top() + h / 2, grid.top() + (i - 1) * h) << i;
        EXPECT_LT(header.right(), grid.left());
    }
    EXPECT_EQ(Editor->Corner_Panel()->geometry().topLeft(),
        QPoint(Editor->Row_Header(1)->x(), Editor->Column_Header(1)->y()));
    EXPECT_EQ(Editor->Corner_Panel()->text(), "ms\\RPM");
    // Everything lies within the panel, the edit row below the grid.
    EXPECT_TRUE(Editor->rect().contains(grid));
    EXPECT_GT(Editor->Edit_CFG_Depend->mapTo(Editor, QPoint(0, 0)).y(), grid.bottom());
    // The headers' font grows with the cells.
    EXPECT_GT(Editor->Column_Header(1)->font().pointSize(), 0);
    EXPECT_EQ(Editor->Grid_RPM->font().pointSize(), Editor->Column_Header(1)->font().pointSize());
}

// The bold speeds fit inside their buttons, in a full grid on a small panel and in a small grid on a large one,
// where they also leave room around them; the grid never writes below 7 points.
TEST_F(Grid_Editor_Fixture, HeaderTextFitsItsButtonsAtEverySize)
{
    struct Case {
        QSize Panel;
        int Cols;
        int Rows;
    };
    for (const Case c : { Case { { 760, 520 }, 13, 24 }, Case { { 1100, 640 }, 4, 4 }, Case { { 1800, 900 }, 4, 4 },
             Case { { 600, 380 }, 13, 24 } }) {
        SCOPED_TRACE(std::to_string(c.Panel.width()) + " " + std::to_string(c.Cols));
        Grid.RPM_Grid_Resize(c.Cols, c.Rows);
        Editor->RPM_Grid_Refresh();
        Panel.resize(c.Panel);
        Editor->resize(c.Panel);
        QApplication::processEvents();
        QPushButton* header = Editor->Column_Header(c.Cols);
        ASSERT_NE(header, nullptr);
        // Puts the same four-digit text in the last header for each size, so the width check does
        // not depend on the speed that column happens to have.
        header->setText(QStringLiteral("8000"));
        const QFontMetrics metrics(header->font());
        EXPECT_TRUE(header->font().bold());
        EXPECT_GE(header->font().pointSize(), 7);
        EXPECT_LT(metrics.horizontalAdvance(header->text()), header->width() - 8);
        // Tall buttons could hold a font that fills them, so above 60 pixels the text may take at
        // most two thirds of the height.
        if (header->height() > 60) {
            EXPECT_LE(metrics.height(), header->height() * 2 / 3);
        }
    }
}

TEST_F(Grid_Editor_Fixture, ACellEditSetsEverySelectedCellClampedAndSendsTheGrid)
{
    Click_Cell(1, 2);
    // The shift click extends the selection to the rectangle from column 1, row 2 to column 3, row
    // 4, which is nine cells.
    Click_Cell(3, 4, Qt::ShiftModifier);
    ASSERT_EQ(Editor->Mode(), RPM_Grid_Editor::Edit_Mode::Cells);
    EXPECT_TRUE(Editor->RPM_Grid_Has_Keys());
    EXPECT_FALSE(Editor->Edit_CFG_Depend->isReadOnly());
    EXPECT_EQ(Editor->Label_CFG_Depend->text(), "0.01 .. 1.99");
    EXPECT_EQ(Editor->Label_CFG_Depend->palette().color(QPalette::WindowText), Services.Color_Item(90));
    Type("2,345");
    EXPECT_EQ(Editor->Edit_CFG_Depend->text(), "2,345");
    // Typing alone must neither send nor store anything; the value counts from Return on.
    EXPECT_TRUE(Services.Transmitted.empty());
    Key(Qt::Key_Return);
    // Cells are held in hundredths: 2,345 would be 234, above the upper limit of 1.99, so it is
    // stored as 199. The loop covers the whole grid to catch a write outside the selection.
    for (int i = 0; i < 13; ++i)
        for (int j = 0; j < 24; ++j) {
            const bool selected = i >= 1 && i <= 3 && j >= 2 && j <= 4;
            EXPECT_EQ(Grid.Cell(i, j), selected ? 199 : 100) << i << "," << j;
            EXPECT_EQ(Cell_Text(i, j), selected ? "1.99" : "1,00") << i << "," << j;
        }
    // One send covers the whole grid, however many cells were changed.
    EXPECT_EQ(Services.Transmitted, std::vector<int> { 25 });
    // A new cell edit starts on the same cells, showing the top-left one.
    EXPECT_EQ(Editor->Mode(), RPM_Grid_Editor::Edit_Mode::Cells);
    EXPECT_EQ(Editor->Edit_CFG_Depend->text(), "1.99");
    EXPECT_GT(Services.Remembered, 0);
    // A changed cell is drawn in the changed colour once it is no longer selected.
    Click_Cell(8, 10);
    EXPECT_EQ(Editor->Cell_Colour(2, 3), Services.Color_Item(52));
    EXPECT_EQ(Editor->Cell_Colour(8, 10), Services.Color_Item(93));
    EXPECT_EQ(Editor->Cell_Colour(9, 10), Services.Window_Color());
}

// A step is the smallest unit of what is being edited: 0.01 for a cell, 100 rpm for a column and
// 0.1 ms for a row. Each step is stored and sent at once, without Return.
TEST_F(Grid_Editor_Fixture, UpAndDownStepTheEditAndApply)
{
    Click_Cell(0, 5);
    Key(Qt::Key_Up);
    EXPECT_EQ(Grid.Cell(0, 5), 101);
    EXPECT_EQ(Editor->Edit_CFG_Depend->text(), "1.01");
    Editor->Column_Header(3)->click();
    Key(Qt::Key_Down);
    EXPECT_EQ(Grid.Column(2), 900);
    EXPECT_EQ(Editor->Column_Header(3)->text(), "900");
    Editor->Row_Header(3)->click();
    Key(Qt::Key_Up);
    EXPECT_EQ(Grid.Row(2), 21);
    EXPECT_EQ(Editor->Row_Header(3)->text(), "2.1");
    EXPECT_EQ(Services.Transmitted, (std::vector<int> { 25, 25, 25 }));
}

TEST_F(Grid_Editor_Fixture, HeaderEditsTakeTheirRangeFromTheNeighbours)
{
    // Number counts from 1 like the headers. Taken is in the grid's own units, rpm for columns and
    // tenths of a millisecond for rows.
    struct Case {
        bool Column;
        int Number;
        const char* Range;
        int Colour_Item;
        const char* Typed;
        int Taken;
    };
    // A header must stay at least one step away from its neighbours. Column 5 stands at 2000
    // between 1500 and 2500, so it may take 1600 to 2400, and 2150 drops to the hundred below,
    // 2100. For rows, 5 means 50 tenths and is cut to 9, while 22,55 loses its last digit and
    // becomes 225. No two cases use adjacent headers, so an earlier edit cannot shift a later
    // range.
    const Case cases[] = {
        { true, 1, "0 .. 400", 0, "450", 400 },
        { true, 13, "5600 .. 6000", 0, "7000", 6000 },
        { true, 5, "1600 .. 2400", 0, "2150", 2100 },
        { false, 1, "0.0 .. 0.9", 20, "5", 9 },
        { false, 24, "22.1 .. 23.0", 20, "22,55", 225 },
    };
    for (const Case& c : cases) {
        QPushButton* header = c.Column ? Editor->Column_Header(c.Number) : Editor->Row_Header(c.Number);
        header->click();
        ASSERT_TRUE(header->isChecked());
        EXPECT_EQ(Editor->Mode(), c.Column ? RPM_Grid_Editor::Edit_Mode::Column : RPM_Grid_Editor::Edit_Mode::Row);
        EXPECT_EQ(Editor->Label_CFG_Depend->text(), c.Range) << c.Number;
        EXPECT_EQ(Editor->Label_CFG_Depend->palette().color(QPalette::WindowText), Services.Color_Item(c.Colour_Item));
        EXPECT_EQ(Editor->Edit_CFG_Depend->text(), header->text());
        Type(c.Typed);
        Key(Qt::Key_Enter);
        // Applying with Enter releases the header and falls back to editing cells.
        EXPECT_FALSE(header->isChecked());
        const int value = c.Column ? Grid.Column(c.Number - 1) : Grid.Row(c.Number - 1);
        EXPECT_EQ(value, c.Taken) << c.Typed;
        EXPECT_EQ(header->text(), c.Column ? RPM_Grid_Column_Text(c.Taken) : RPM_Grid_Row_Text(c.Taken));
        EXPECT_EQ(Editor->Mode(), RPM_Grid_Editor::Edit_Mode::Cells);
    }
    EXPECT_EQ(Services.Transmitted.size(), std::size(cases));
}

// Column and row headers exclude each other across both axes, because the single edit field can
// serve just one of them.
TEST_F(Grid_Editor_Fixture, AtMostOneHeaderIsDownAndReleasingItReturnsToTheGrid)
{
    Editor->Column_Header(4)->click();
    Editor->Row_Header(7)->click();
    EXPECT_FALSE(Editor->Column_Header(4)->isChecked());
    EXPECT_TRUE(Editor->Row_Header(7)->isChecked());
    EXPECT_EQ(Editor->Header_Index(), 7);
    EXPECT_EQ(Editor->Mode(), RPM_Grid_Editor::Edit_Mode::Row);
    // A cell click releases the header.
    Click_Cell(2, 2);
    EXPECT_FALSE(Editor->Row_Header(7)->isChecked());
    EXPECT_EQ(Editor->Mode(), RPM_Grid_Editor::Edit_Mode::Cells);
}

// Escape puts the stored value back into the field, for a cell as well as for a header, and sends
// nothing.
TEST_F(Grid_Editor_Fixture, EscapeEndsTheEditWithoutApplying)
{
    Click_Cell(4, 4);
    Type("0,5");
    Key(Qt::Key_Escape);
    EXPECT_EQ(Grid.Cell(4, 4), 100);
    EXPECT_EQ(Cell_Text(4, 4), "1,00");
    EXPECT_EQ(Editor->Edit_CFG_Depend->text(), "1,00");
    Editor->Column_Header(2)->click();
    Type("900");
    Key(Qt::Key_Escape);
    EXPECT_EQ(Grid.Column(1), 500);
    EXPECT_FALSE(Editor->Column_Header(2)->isChecked());
    EXPECT_TRUE(Services.Transmitted.empty());
}

// The field remembers its last acceptable text and returns to it when a change makes the text
// unreadable as a number.
TEST_F(Grid_Editor_Fixture, ABadTextGivesWayToTheLastGoodOne)
{
    Click_Cell(0, 0);
    Type("1,5");
    Type("x");
    EXPECT_EQ(Editor->Edit_CFG_Depend->text(), "1,5");
    Type("1234");
    EXPECT_EQ(Editor->Edit_CFG_Depend->text(), "1,5123"); // six characters at most
    // With everything selected, the letter would replace the whole text, so the restore must bring
    // back the full former text and not merely drop one character.
    Editor->Edit_CFG_Depend->selectAll();
    Type("a");
    EXPECT_EQ(Editor->Edit_CFG_Depend->text(), "1,5123");
    // Pasted text is checked as well.
    Editor->Edit_CFG_Depend->setText("abc");
    EXPECT_EQ(Editor->Edit_CFG_Depend->text(), "1,5123");
    Key(Qt::Key_Return);
    // Digits beyond the hundredths are dropped: 1,5123 is stored as 151.
    EXPECT_EQ(Grid.Cell(0, 0), 151);
    Editor->Column_Header(3)->click();
    Type("2");
    Type(";");
    // The remembered text belongs to the current edit, so 2 comes back and not 1,5123. The range
    // is not enforced while typing either: 2 lies far below what column 3 may take, yet it stays
    // until applied.
    EXPECT_EQ(Editor->Edit_CFG_Depend->text(), "2");
}

// Stepping a size control rebuilds the grid with defaults for the new size. The cell and the row
// value set first must therefore both be gone afterwards.
TEST_F(Grid_Editor_Fixture, ASizeChangeResetsTheAxesAndTheCells)
{
    Grid.Set_Cell(3, 20, 150);
    Grid.Set_Row(21, 215);
    Editor->RPM_Grid_Refresh();
    ASSERT_EQ(Cell_Text(3, 20), "1.50");
    Editor->UpDown_CFG_Grid_RPM_Rows->Step(false);
    EXPECT_EQ(Grid.Rows(), 22);
    EXPECT_EQ(Grid.Cols(), 13);
    EXPECT_EQ(Editor->Grid_RPM->rowCount(), 22);
    // This row was set to 21.5 above; 21.0 shows that the axis was reset and not just shortened.
    EXPECT_EQ(Editor->Row_Header(22)->text(), "21.0");
    EXPECT_EQ(Editor->Row_Header(23), nullptr);
    EXPECT_EQ(Panel.findChild<QWidget*>("RPM_Row_23"), nullptr);
    EXPECT_EQ(Editor->Edit_CFG_Grid_RPM_Rows->text(), "22");
    for (int i = 0; i < 13; ++i)
        for (int j = 0; j < 22; ++j)
            ASSERT_EQ(Grid.Cell(i, j), 100) << i << "," << j;
    EXPECT_EQ(Cell_Text(3, 20), "1,00");
    Editor->UpDown_CFG_Grid_RPM_Cols->Step(false);
    EXPECT_EQ(Grid.Cols(), 12);
    // Speeds are laid out anew for the column count. Among 13 columns the twelfth was 5500; as the
    // last of 12 it is 6000.
    EXPECT_EQ(Editor->Column_Header(12)->text(), "6000");
    EXPECT_EQ(Editor->Edit_CFG_Grid_RPM_Cols->text(), "12");
    // The new headers lie where the layout puts them.
    EXPECT_EQ(Editor->Grid_RPM->width(), 12 * Editor->Grid_RPM->columnWidth(0));
}

TEST_F(Grid_Editor_Fixture, TheOperatingPointAndItsFadingTrail)
{
    const QColor window = Services.Window_Color();
    // Petrol 4.5 ms at 1200 rpm: the column of 1000 rpm and the row of 4.0 ms.
    Services.State = 4;
    Services.RPM = 1200;
    Services.Petrol_Us = 4500;
    Editor->RPM_Grid_Mark_Point();
    // The mark counts from 1, so column 3 and row 5 are the cell that the colour calls address as
    // 2, 4.
    EXPECT_EQ(Grid.Mark(), (RPM_Grid_Point { 3, 5 }));
    EXPECT_EQ(Editor->Cell_Colour(2, 4), Services.Color_Item(12));
    Services.State = 1;
    // Colours are worked out when asked for, so a change of work state shows without marking the
    // point again.
    EXPECT_EQ(Editor->Cell_Colour(2, 4), Services.Color_Item(14));
    Services.State = 4;

    Services.RPM = 2600; // column of 2500
    Editor->RPM_Grid_Mark_Point();
    Services.RPM = 3100; // column of 3000
    Editor->RPM_Grid_Mark_Point();
    // A cell that was just left first returns to its own colour and joins the trail with the next
    // move. After the third point, the first one is therefore in the trail while the second is not
    // yet.
    EXPECT_EQ(Editor->Cell_Colour(2, 4), Services.Color_Item(91));
    EXPECT_EQ(Editor->Cell_Colour(5, 4), window); // the point before is repainted as it is
    EXPECT_EQ(Editor->Cell_Colour(6, 4), Services.Color_Item(12));

    Services.State = 1;
    Services.Petrol_Us = 900; // the row of 0.0 ms
    Editor->RPM_Grid_Mark_Point();
    // The trail colour follows the work state too: the same cell was drawn with item 91 in state
    // 4.
    EXPECT_EQ(Editor->Cell_Colour(2, 4), Services.Color_Item(92));
    EXPECT_EQ(Editor->Cell_Colour(5, 4), Services.Color_Item(92));
    EXPECT_EQ(Editor->Cell_Colour(6, 4), window);
    EXPECT_EQ(Editor->Cell_Colour(6, 0), Services.Color_Item(14));

    // The tail timer fades the oldest point first.
    ASSERT_TRUE(Editor->Timer_CFG_RPM_Tail.isActive());
    // Waiting runs the event loop, so the real timer does this fade. Three seconds leave ample
    // room for its half-second interval, and the check after it relies on the second fade not
    // having come yet.
    ASSERT_TRUE(test_support::Wait_Until([&] { return Editor->Cell_Colour(2, 4) == window; }, 3000));
    EXPECT_EQ(Editor->Cell_Colour(5, 4), Services.Color_Item(92));
    // Calling the handler directly makes the next fade immediate instead of waiting for another
    // interval.
    Editor->Timer_CFG_RPM_TailTimer();
    EXPECT_EQ(Editor->Cell_Colour(5, 4), window);

    // Below the first column or row nothing is marked.
    Services.RPM = 0;
    Editor->RPM_Grid_Mark_Point();
    EXPECT_EQ(Grid.Mark().Col, 0);
    for (int i = 0; i < 13; ++i)
        EXPECT_NE(Editor->Cell_Colour(i, 0), Services.Color_Item(14)) << i;

    // Hidden, the timer stops.
    Editor->RPM_Grid_Show(false);
    EXPECT_FALSE(Editor->Timer_CFG_RPM_Tail.isActive());
}

// Trail colour covers selection colour, and fading must uncover the cell's present state and not
// plain window colour.
TEST_F(Grid_Editor_Fixture, ASelectedTrailCellFadesToTheSelectionColour)
{
    Click_Cell(2, 4);
    Services.RPM = 1200;
    Services.Petrol_Us = 4500;
    Editor->RPM_Grid_Mark_Point();
    Services.RPM = 2600;
    Editor->RPM_Grid_Mark_Point();
    Editor->RPM_Grid_Mark_Point(); // the same point again: no new trail entry
    EXPECT_EQ(Editor->Cell_Colour(2, 4), Services.Color_Item(92));
    Editor->Timer_CFG_RPM_TailTimer();
    EXPECT_EQ(Editor->Cell_Colour(2, 4), Services.Color_Item(93));
}

// Whether the size can be changed is read again on each show. The check uses isHidden because it
// reports the widget's own hidden flag, whatever the state of its parents.
TEST_F(Grid_Editor_Fixture, SmallGridFirmwareHidesTheSizeControls)
{
    const std::vector<QWidget*> sizes
        = { Editor->Label_CFG_Grid_RPM_Cols, Editor->Edit_CFG_Grid_RPM_Cols, Editor->UpDown_CFG_Grid_RPM_Cols,
              Editor->Label_CFG_Grid_RPM_Rows, Editor->Edit_CFG_Grid_RPM_Rows, Editor->UpDown_CFG_Grid_RPM_Rows };
    for (QWidget* w : sizes)
        EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
    Services.Small = true;
    Grid.RPM_Grid_Default(true);
    Editor->RPM_Grid_Show(true);
    for (QWidget* w : sizes)
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_FALSE(Editor->Edit_CFG_Depend->isHidden());
    EXPECT_FALSE(Editor->Label_CFG_Depend->isHidden());
    // The small default grid has 8 columns and 12 rows.
    EXPECT_EQ(Editor->Grid_RPM->columnCount(), 8);
    EXPECT_EQ(Editor->Grid_RPM->rowCount(), 12);
    EXPECT_NE(Editor->Column_Header(8), nullptr);
    EXPECT_EQ(Editor->Column_Header(9), nullptr);
}

// While the mini window shows the grid, a request to hide is ignored: panel, edit and keyboard
// stay as they were. Without it, hiding also ends the edit and locks the field.
TEST_F(Grid_Editor_Fixture, HidingGivesTheKeysBackUnlessTheMiniWindowShowsTheGrid)
{
    Click_Cell(1, 1);
    ASSERT_TRUE(Editor->RPM_Grid_Has_Keys());
    Services.Mini_Grid = true;
    Editor->RPM_Grid_Show(false);
    EXPECT_FALSE(Panel.isHidden());
    EXPECT_TRUE(Editor->RPM_Grid_Has_Keys());
    Services.Mini_Grid = false;
    Editor->RPM_Grid_Show(false);
    EXPECT_TRUE(Panel.isHidden());
    EXPECT_FALSE(Editor->RPM_Grid_Has_Keys());
    EXPECT_EQ(Editor->Mode(), RPM_Grid_Editor::Edit_Mode::None);
    EXPECT_TRUE(Editor->Edit_CFG_Depend->isReadOnly());
}

TEST_F(Grid_Editor_Fixture, GridKeysRunTheMainWindowActionsAndEnterStartsACellEdit)
{
    Editor->Grid_RPM->setFocus();
    QTest::keyClick(Editor->Grid_RPM, Qt::Key_F3);
    QTest::keyClick(Editor->Grid_RPM, Qt::Key_F8);
    // The page is one less than the function key's number: F3 gives 2 and F8 gives 7.
    EXPECT_EQ(Services.Pages, (std::vector<int> { 2, 7 }));
    QTest::keyClick(Editor->Grid_RPM, Qt::Key_F10);
    EXPECT_EQ(Services.Exits, 1);
    QTest::keyClick(Editor->Grid_RPM, Qt::Key_F);
    EXPECT_EQ(Services.Toggles, 1);
    Grid.Set_Cell(5, 6, 120);
    Editor->RPM_Grid_Refresh();
    // Qt takes the row first here, so this is the cell set above as column 5, row 6. Its value
    // appears in the field before any edit starts.
    Editor->Grid_RPM->setCurrentCell(6, 5);
    EXPECT_EQ(Editor->Edit_CFG_Depend->text(), "1.20");
    QTest::keyClick(Editor->Grid_RPM, Qt::Key_Return);
    EXPECT_EQ(Editor->Mode(), RPM_Grid_Editor::Edit_Mode::Cells);
    EXPECT_TRUE(Editor->RPM_Grid_Has_Keys());
    QTest::keyClick(Editor->Edit_CFG_Depend, Qt::Key_F);
    // The letter F also works as a command while a cell is being edited, and is not taken as text.
    EXPECT_EQ(Services.Toggles, 2);
    // Arrow keys in the grid move the selection and end the edit.
    Editor->Grid_RPM->setFocus();
    QTest::keyClick(Editor->Grid_RPM, Qt::Key_Right);
    EXPECT_EQ(Editor->Mode(), RPM_Grid_Editor::Edit_Mode::None);
    EXPECT_EQ(Editor->Edit_CFG_Depend->text(), "1,00");
}

// The grid does not tell the editor about changes, so the refresh must rebuild headers, cells and
// size controls. An edit is opened first because its cells may no longer exist after the resize,
// so it has to end.
TEST_F(Grid_Editor_Fixture, RefreshShowsAGridChangedElsewhere)
{
    Click_Cell(0, 0);
    Grid.RPM_Grid_Resize(5, 6);
    Grid.Set_Cell(4, 5, 75);
    Editor->RPM_Grid_Refresh();
    EXPECT_EQ(Editor->Mode(), RPM_Grid_Editor::Edit_Mode::None);
    EXPECT_EQ(Editor->Grid_RPM->columnCount(), 5);
    EXPECT_EQ(Editor->Grid_RPM->rowCount(), 6);
    EXPECT_EQ(Editor->Column_Header(5)->text(), "4000");
    EXPECT_EQ(Editor->Row_Header(6)->text(), "15.0");
    EXPECT_EQ(Cell_Text(4, 5), "0.75");
    EXPECT_EQ(Editor->Edit_CFG_Grid_RPM_Cols->text(), "5");
    EXPECT_EQ(Editor->UpDown_CFG_Grid_RPM_Rows->Position(), 6);
    // Without the capability the header buttons go and the grid is hidden.
    Editor->RPM_Grid_Free();
    EXPECT_TRUE(Panel.isHidden());
    EXPECT_EQ(Panel.findChild<QWidget*>("RPM_Col_1"), nullptr);
    // Showing again recreates the headers from the grid, which kept its five columns while they
    // were gone.
    Editor->RPM_Grid_Show(true);
    EXPECT_NE(Panel.findChild<QWidget*>("RPM_Col_5"), nullptr);
    EXPECT_EQ(Panel.findChild<QWidget*>("RPM_Col_6"), nullptr);
}

// Reads real pixels, where the other tests ask the editor for the colour it would use.
TEST_F(Grid_Editor_Fixture, ThePanelDrawsItsColours)
{
    Grid.Set_Cell(1, 1, 150);
    Editor->RPM_Grid_Refresh();
    Click_Cell(4, 6);
    // Both values lie exactly on an axis value and count for the one before it: 5000 rpm falls in
    // the column of 4500 and 12 ms in the row of 11.0, hence cell 9, 11 below.
    Services.RPM = 5000;
    Services.Petrol_Us = 12000;
    Editor->RPM_Grid_Mark_Point();
    QApplication::processEvents();
    const QImage image = Panel.grab().toImage();
    // Equal sizes mean one image pixel per widget unit; with a scaled display the sampled
    // positions would be wrong.
    ASSERT_EQ(image.size(), Panel.size());
    const auto pixel_of = [&](int col, int row) {
        // Inside the filled inset, away from the text and the grid lines.
        const QRect cell = Editor->Grid_RPM->visualRect(Editor->Grid_RPM->model()->index(row, col));
        const QPoint p = Editor->Grid_RPM->viewport()->mapTo(&Panel, cell.topLeft() + QPoint(3, 3));
        return QColor(image.pixel(p));
    };
    EXPECT_EQ(pixel_of(1, 1), Services.Color_Item(52));
    EXPECT_EQ(pixel_of(4, 6), Services.Color_Item(93));
    EXPECT_EQ(pixel_of(9, 11), Services.Color_Item(14));
    EXPECT_EQ(pixel_of(0, 0), Services.Window_Color());
    // Setting this environment variable to a directory keeps the picture for viewing by eye; the
    // result of the test does not depend on it.
    const QString keep = qEnvironmentVariable("VIRETO_SCREENSHOT_DIR");
    if (!keep.isEmpty())
        image.save(QDir(keep).filePath(QStringLiteral("rpm_grid_panel.png")));
}
