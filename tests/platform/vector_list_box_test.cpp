#include "platform/forms/vector_button.h"
#include "platform/forms/vector_list_box.h"
#include "platform/forms/vector_window.h"
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// A shown window whose layout starts at (10, 30); the list sits at (4, 26) of the layout, 231 wide (columns of
// 21 px when there are ten) and 95 high (five rows of 19).
struct Vector_List : ::testing::Test {
    Vector_List()
    {
        List->Set_Bounds(4, 26, 231, 95);
        Window.show();
    }
    QWidget* Surface() { return Window.viewport(); }
    // A place given in the list's coordinates, on the window's surface.
    static QPoint At(qreal x, qreal y) { return QPoint(int(10 + 4 + x), int(30 + 26 + y)); }
    static QStringList Numbered(int count)
    {
        QStringList items;
        for (int i = 0; i < count; ++i)
            items << QStringLiteral("Item %1").arg(i);
        return items;
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        List->scene()->sendEvent(List, &press);
        List->scene()->sendEvent(List, &release);
    }

    Vector_Window Window { QStringLiteral("Test"), QSize(300, 200), QRectF(10, 30, 280, 160), QMargins(5, 5, 5, 5) };
    Vector_List_Box* List = new Vector_List_Box(&Window.Layout(), QStringLiteral("ListBox_Test"));
};

} // namespace

TEST_F(Vector_List, AGridPlacesItemsRowByRowAndFindsThemUnderThePointer)
{
    List->Set_Columns(10);
    List->Set_Items(Numbered(23));
    EXPECT_EQ(List->Column_Width(), 21);
    EXPECT_EQ(List->Row_Count(), 3);
    EXPECT_EQ(List->Visible_Rows(), 5);
    struct Case {
        QPointF At;
        int Index;
    };
    const Case table[] = {
        { { 0, 0 }, 0 },
        { { 20.9, 18.9 }, 0 },
        { { 21, 0 }, 1 },
        { { 209, 0 }, 9 },
        { { 0, 19 }, 10 },
        { { 42, 38 }, 22 },
        { { 63, 38 }, -1 }, // past the last item of a short row
        { { 0, 57 }, -1 }, // below the last row
        { { 215, 5 }, -1 }, // the scroll strip
        { { -1, 5 }, -1 },
    };
    for (const Case& c : table)
        EXPECT_EQ(List->Item_At(c.At), c.Index) << c.At.x() << "," << c.At.y();
    EXPECT_EQ(List->Item_Rect(22), QRectF(42, 38, 21, 19));
    // Scrolled down one row, the same place shows the next row.
    List->Set_Items(Numbered(100));
    List->Set_Top_Row(1);
    EXPECT_EQ(List->Item_At({ 21, 0 }), 11);
    EXPECT_EQ(List->Item_Rect(0).top(), -19);
}

TEST_F(Vector_List, AClickSelectsOneItemUnlessMultipleSelectionTakesModifiers)
{
    List->Set_Items(Numbered(5));
    QSignalSpy changed(List, &Vector_List_Box::Changed);
    QSignalSpy clicked(List, &Vector_List_Box::Item_Clicked);
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(10, 19 + 5));
    EXPECT_EQ(List->Item_Index(), 1);
    EXPECT_EQ(List->Selected_Indexes(), QList<int>({ 1 }));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 1);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].toInt(), 1);

    // Without multiple selection the modifiers change nothing: one item stays selected.
    QTest::mouseClick(Surface(), Qt::LeftButton, Qt::ControlModifier, At(10, 3 * 19 + 5));
    EXPECT_EQ(List->Selected_Indexes(), QList<int>({ 3 }));

    List->Multi_Select = true;
    QTest::mouseClick(Surface(), Qt::LeftButton, Qt::ControlModifier, At(10, 0 * 19 + 5));
    EXPECT_EQ(List->Selected_Indexes(), QList<int>({ 0, 3 }));
    // Ctrl+click on a selected item unselects it.
    QTest::mouseClick(Surface(), Qt::LeftButton, Qt::ControlModifier, At(10, 3 * 19 + 5));
    EXPECT_EQ(List->Selected_Indexes(), QList<int>({ 0 }));
    EXPECT_EQ(List->Item_Index(), 3);
    // Shift+click: the range from the last plain or Ctrl click.
    QTest::mouseClick(Surface(), Qt::LeftButton, Qt::ShiftModifier, At(10, 1 * 19 + 5));
    EXPECT_EQ(List->Selected_Indexes(), QList<int>({ 1, 2, 3 }));
    // A plain click starts again.
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(10, 4 * 19 + 5));
    EXPECT_EQ(List->Selected_Indexes(), QList<int>({ 4 }));
    // A click on empty space changes nothing.
    List->Set_Items(Numbered(2));
    List->Set_Item_Index(1);
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(10, 4 * 19 + 5));
    EXPECT_EQ(List->Item_Index(), 1);
    EXPECT_EQ(List->Selected_Indexes(), QList<int>({ 1 }));
}

TEST_F(Vector_List, APressHandlerSwitchesTheModeBeforeTheListReacts)
{
    // A grid that selects whole rows from the program switches multiple selection off on each press, so the
    // press itself selects a single cell.
    List->Set_Columns(10);
    List->Set_Items(Numbered(30));
    List->Multi_Select = true;
    for (int cell = 10; cell < 20; ++cell)
        List->Set_Item_Index(cell);
    EXPECT_EQ(List->Selected_Indexes().size(), 10);
    EXPECT_EQ(List->Item_Index(), 19);
    QObject::connect(List, &Vector_Item::Mouse_Down, List, [this] { List->Multi_Select = false; });
    QTest::mouseClick(Surface(), Qt::LeftButton, Qt::ControlModifier, At(2 * 21 + 3, 5));
    EXPECT_EQ(List->Selected_Indexes(), QList<int>({ 2 }));
}

TEST_F(Vector_List, ProgramSelectionFollowsTheModeAndIgnoresIndexesOutsideTheList)
{
    List->Set_Items(Numbered(4));
    QSignalSpy changed(List, &Vector_List_Box::Changed);
    List->Set_Item_Index(2);
    List->Set_Item_Index(2);
    EXPECT_EQ(changed.count(), 1);
    List->Set_Item_Index(4);
    List->Set_Item_Index(-2);
    EXPECT_EQ(List->Item_Index(), 2);
    List->Set_Item_Index(0);
    EXPECT_EQ(List->Selected_Indexes(), QList<int>({ 0 }));
    List->Multi_Select = true;
    List->Set_Item_Index(3);
    EXPECT_EQ(List->Selected_Indexes(), QList<int>({ 0, 3 }));
    List->Set_Selected(0, false);
    List->Set_Selected(9, true);
    EXPECT_EQ(List->Selected_Indexes(), QList<int>({ 3 }));
    List->Set_Item_Index(-1);
    EXPECT_EQ(List->Item_Index(), -1);
    List->Clear_Selection();
    EXPECT_TRUE(List->Selected_Indexes().isEmpty());

    // Emptying the list clears the current item and says so.
    List->Set_Item_Index(1);
    changed.clear();
    List->Clear();
    EXPECT_EQ(List->Count(), 0);
    EXPECT_EQ(List->Item_Index(), -1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), -1);
    EXPECT_TRUE(List->Selected_Indexes().isEmpty());
}

TEST_F(Vector_List, KeysMoveByOneItemOrOneRowAndAreReportedAroundTheMove)
{
    List->Set_Columns(10);
    List->Set_Items(Numbered(95));
    List->Set_Item_Index(12);
    int index_at_key_down = -2;
    int index_at_key_up = -2;
    QObject::connect(List, &Vector_List_Box::Key_Down, List, [&](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Down)
            index_at_key_down = List->Item_Index();
    });
    QObject::connect(List, &Vector_List_Box::Key_Up, List, [&](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Down)
            index_at_key_up = List->Item_Index();
    });
    struct Case {
        int Key;
        int Index;
    };
    const Case cases[] = {
        { Qt::Key_Down, 22 },
        { Qt::Key_Right, 23 },
        { Qt::Key_Up, 13 },
        { Qt::Key_Left, 12 },
        { Qt::Key_Up, 2 },
        { Qt::Key_Up, 2 }, // the top row stays
        { Qt::Key_PageDown, 52 }, // five visible rows
        { Qt::Key_End, 94 },
        { Qt::Key_Down, 94 }, // nothing below
        { Qt::Key_Right, 94 },
        { Qt::Key_PageDown, 94 },
        { Qt::Key_PageUp, 44 },
        { Qt::Key_Home, 0 },
        { Qt::Key_Left, 0 },
    };
    for (const Case& c : cases) {
        Key(c.Key);
        EXPECT_EQ(List->Item_Index(), c.Index) << QKeySequence(c.Key).toString().toStdString();
        EXPECT_EQ(List->Selected_Indexes(), QList<int>({ c.Index }));
    }
    EXPECT_EQ(index_at_key_down, 94); // the last Down: reported before the move (which went nowhere)
    Key(Qt::Key_Down);
    EXPECT_EQ(index_at_key_down, 0);
    EXPECT_EQ(index_at_key_up, 10);

    // Shift extends a multiple selection from the anchor.
    List->Multi_Select = true;
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(List->Selected_Indexes(), QList<int>({ 10, 11, 12 }));
}

TEST_F(Vector_List, TheViewScrollsToTheCurrentItemAndStaysInsideTheList)
{
    List->Set_Items(Numbered(20));
    QSignalSpy scrolled(List, &Vector_List_Box::Scrolled);
    List->Set_Item_Index(7);
    // Row 7 becomes the last of five visible rows.
    EXPECT_EQ(List->Top_Row(), 3);
    List->Set_Item_Index(1);
    EXPECT_EQ(List->Top_Row(), 1);
    List->Set_Top_Row(100);
    EXPECT_EQ(List->Top_Row(), 15);
    List->Set_Top_Row(-4);
    EXPECT_EQ(List->Top_Row(), 0);
    EXPECT_EQ(scrolled.count(), 4);

    // The wheel: three rows a notch.
    QWheelEvent down(QPointF(At(10, 10)), Window.viewport()->mapToGlobal(QPointF(At(10, 10))), {}, QPoint(0, -120),
        Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(Window.viewport(), &down);
    EXPECT_EQ(List->Top_Row(), 3);

    // A press at the bottom of the scroll strip shows the last rows; at the top, the first.
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(225, 94));
    EXPECT_EQ(List->Top_Row(), 15);
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(225, 0));
    EXPECT_EQ(List->Top_Row(), 0);
    // The strip selects nothing.
    EXPECT_EQ(List->Item_Index(), 1);

    // A list that fits has nothing to scroll; new items start at the top.
    List->Set_Top_Row(10);
    List->Set_Items(Numbered(3));
    EXPECT_EQ(List->Top_Row(), 0);
    List->Set_Top_Row(1);
    EXPECT_EQ(List->Top_Row(), 0);
    // A list made higher shows more rows and scrolls back if it must.
    List->Set_Items(Numbered(20));
    List->Set_Top_Row(15);
    List->Set_Size(QSizeF(231, 190));
    EXPECT_EQ(List->Visible_Rows(), 10);
    EXPECT_EQ(List->Top_Row(), 10);
}

TEST_F(Vector_List, HeaderButtonsSitAboveTheColumnsAndReportTheirColumn)
{
    List->Set_Columns(10);
    List->Header_Gap = 0;
    QStringList captions;
    for (int i = 1; i <= 10; ++i)
        captions << QStringLiteral("H%1").arg(i);
    List->Set_Header_Captions(captions);
    ASSERT_EQ(List->Header_Count(), 10);
    for (int column = 0; column < 10; ++column) {
        const Vector_Button* button = List->Header_Button(column);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->Tag, column + 1);
        EXPECT_EQ(button->Text(), captions[column]);
        // (231 - 21) / 10 = 21 wide, 22 high, 22 px above the list.
        EXPECT_EQ(button->pos(), QPointF(column * 21, -22));
        EXPECT_EQ(button->Size(), QSizeF(21, 22));
    }
    QSignalSpy header(List, &Vector_List_Box::Header_Clicked);
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(3 * 21 + 10, -11));
    ASSERT_EQ(header.count(), 1);
    EXPECT_EQ(header[0][0].toInt(), 3);
    // Wider list, wider buttons; fewer captions, fewer buttons.
    List->Set_Size(QSizeF(321, 95));
    EXPECT_EQ(List->Header_Button(9)->pos(), QPointF(270, -22));
    EXPECT_EQ(List->Header_Button(9)->Size(), QSizeF(30, 22));
    List->Set_Header_Captions({ QStringLiteral("A"), QStringLiteral("B") });
    EXPECT_EQ(List->Header_Count(), 2);
    EXPECT_EQ(List->Header_Button(2), nullptr);
    EXPECT_EQ(List->Header_Button(1)->Text(), QStringLiteral("B"));
}

TEST_F(Vector_List, OnlyTheRowsInViewArePaintedAndSelectionShows)
{
    List->Set_Items(Numbered(50));
    const QImage plain = Window.Render();
    // Text of the first row is painted; the fourth visible row differs once selected.
    const QRect row0 = QRect(At(0, 0), QSize(200, 19));
    auto differs = [](const QImage& a, const QImage& b, const QRect& area) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (a.pixel(x, y) != b.pixel(x, y))
                    return true;
            }
        }
        return false;
    };
    List->Set_Items({});
    const QImage empty = Window.Render();
    EXPECT_TRUE(differs(plain, empty, row0));
    List->Set_Items(Numbered(50));
    List->Set_Item_Index(3);
    const QImage selected = Window.Render();
    EXPECT_TRUE(differs(plain, selected, QRect(At(0, 3 * 19), QSize(200, 19))));
    EXPECT_FALSE(differs(plain, selected, QRect(At(0, 1 * 19), QSize(200, 19))));
    // Nothing is drawn below the list's bottom edge though 50 rows exist.
    List->Set_Items({});
    const QImage below_empty = Window.Render();
    List->Set_Items(Numbered(50));
    EXPECT_FALSE(differs(below_empty, Window.Render(), QRect(At(0, 97), QSize(200, 20))));
}

TEST_F(Vector_List, ADisabledListTakesNoClicksAndABatchedFillKeepsItsItems)
{
    List->Begin_Update();
    for (int i = 0; i < 1000; ++i)
        List->Add_Item(QString::number(i));
    List->End_Update();
    EXPECT_EQ(List->Count(), 1000);
    EXPECT_EQ(List->Item(999), QStringLiteral("999"));
    List->setEnabled(false);
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(10, 5));
    EXPECT_EQ(List->Item_Index(), -1);
    List->setEnabled(true);
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(10, 5));
    EXPECT_EQ(List->Item_Index(), 0);
}
