#pragma once
#include "platform/forms/vector_item.h"
#include <QColor>
#include <QFont>
#include <QList>
#include <QStringList>
#include <vector>

class Vector_Button;

// A list of text items painted by the layer, laid out in rows of Columns items each (item i sits in row
// i / Columns, column i % Columns), so one list can show a grid. Only the rows in view are drawn, which keeps long
// lists cheap. The right strip of Scroll_Strip pixels holds the vertical scroll bar; the columns share the rest
// equally. Optional header buttons sit above the list (outside its bounds), one per column, as wide as a column.
//
// Selection: the current item (Item_Index, -1 for none) and a set of selected items. With Multi_Select off a
// click or a key selects the current item alone; with it on, Ctrl+click toggles an item and Shift+click or
// Shift+arrow selects the range from the anchor. The program may select items itself in either mode.
class Vector_List_Box : public Vector_Item
{
    Q_OBJECT
public:
    explicit Vector_List_Box(QGraphicsItem* parent = nullptr, const QString& name = {});
    ~Vector_List_Box() override;

    static constexpr qreal Scroll_Strip = 21;

    // Items
    int Count() const { return int(Items_.size()); }
    QString Item(int index) const { return Items_.value(index); }
    QStringList Items() const { return Items_; }
    // Replaces all items; the current item and the selection are cleared and the view returns to the top.
    void Set_Items(const QStringList& items);
    void Add_Item(const QString& text);
    void Clear();
    // Between these two, changes are not painted (a fill of many items paints once at the end). They nest.
    void Begin_Update();
    void End_Update();

    // Layout
    int Columns() const { return Columns_; }
    // At least 1.
    void Set_Columns(int columns);
    qreal Item_Height() const { return Item_Height_; }
    void Set_Item_Height(qreal height);
    qreal Column_Width() const;
    int Row_Count() const;
    // Rows that fit wholly in the list's height (at least 1).
    int Visible_Rows() const;
    // The item under a place in the list's coordinates, or -1 (empty space, the scroll strip, past the end).
    int Item_At(QPointF position) const;
    // Where an item is drawn in the list's coordinates (may lie outside the view when scrolled away).
    QRectF Item_Rect(int index) const;

    // Scrolling: the first row shown, kept between 0 and Row_Count - Visible_Rows.
    int Top_Row() const { return Top_Row_; }
    void Set_Top_Row(int row);
    void Ensure_Visible(int index);

    // Current item and selection
    int Item_Index() const { return Index_; }
    // -1 clears; an index outside the list is ignored. The current item is selected (alone unless Multi_Select
    // is on, where the earlier selection stays) and scrolled into view.
    void Set_Item_Index(int index);
    bool Multi_Select = false;
    bool Is_Selected(int index) const;
    void Set_Selected(int index, bool on);
    void Clear_Selection();
    QList<int> Selected_Indexes() const;

    // Header buttons above the list: one per caption, from the left edge, each a column wide, Header_Height
    // high, ending Header_Gap pixels above the list. Tags count from 1. An empty list removes them.
    void Set_Header_Captions(const QStringList& captions);
    int Header_Count() const { return int(Headers.size()); }
    Vector_Button* Header_Button(int column) const;
    qreal Header_Height = 22;
    qreal Header_Gap = 0;

    // Look
    QFont Font() const { return Font_; }
    void Set_Font(const QFont& font);
    QColor Text_Colour_Of() const { return Text_Colour; }
    void Set_Text_Colour(const QColor& colour);
    QColor Selection_Colour_Of() const { return Selection_Colour; }
    void Set_Selection_Colour(const QColor& colour);

signals:
    // The current item changed (by the user or the program); -1 when cleared.
    void Changed(int index);
    void Selection_Changed();
    // A left press and release over the same item.
    void Item_Clicked(int index);
    // A header button was pressed; columns count from 0.
    void Header_Clicked(int column);
    // Keys reach the list while it has the focus; Key_Down comes before the list moves its current item.
    void Key_Down(int key, Qt::KeyboardModifiers modifiers);
    void Key_Up(int key, Qt::KeyboardModifiers modifiers);
    void Scrolled(int top_row);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void Paint(QPainter& painter) override;

private:
    void Repaint();
    void Layout_Headers();
    // Moves the current item as a click or key does, with the modifiers' selection rules.
    void Move_To(int index, Qt::KeyboardModifiers modifiers, bool toggle);
    void Select_Range(int from, int to);
    QRectF Strip_Rect() const;
    QRectF Thumb_Rect() const;
    void Scroll_To_Strip_Point(qreal y);

    QStringList Items_;
    std::vector<bool> Selected;
    int Index_ = -1;
    int Anchor = -1;
    int Top_Row_ = 0;
    int Columns_ = 1;
    qreal Item_Height_ = 19;
    int Updating = 0;
    int Pressed_Item = -1;
    bool Dragging_Thumb = false;
    qreal Thumb_Grab = 0;
    QFont Font_;
    QColor Text_Colour { Qt::white };
    QColor Selection_Colour { 255, 255, 255, 70 };
    std::vector<Vector_Button*> Headers;
};
