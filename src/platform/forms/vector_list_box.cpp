/*
 * Draws a scrolling list of texts in one or more columns and turns mouse, wheel and keys into
 * scrolling, selection and a current item. Selected runs parallel to Items_, so whatever adds or
 * removes an item must change both. Scrolling ends in Set_Top_Row, which keeps the top row in
 * range and reports a change. Clicks and keys choose items through Move_To, program code through
 * Set_Item_Index; both finish the new state before they emit, so a handler reads settled values.
 */
#include "platform/forms/vector_list_box.h"
#include "platform/forms/vector_button.h"
#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

Vector_List_Box::Vector_List_Box(QGraphicsItem* parent, const QString& name)
    : Vector_Item(parent, name)
{
    setFlag(QGraphicsItem::ItemIsFocusable);
    setCursor(Qt::PointingHandCursor);
    Font_.setPixelSize(11);
    // A taller list shows more rows, which can leave the top row beyond the new highest one, and
    // the headers follow the column width.
    connect(this, &Vector_Item::Resized, this, [this] {
        Set_Top_Row(Top_Row_);
        Layout_Headers();
    });
}

Vector_List_Box::~Vector_List_Box() = default;

// Between Begin_Update and End_Update nothing is scheduled here; the last End_Update repaints once
// for all changes.
void Vector_List_Box::Repaint()
{
    if (Updating == 0)
        update();
}

// The update bracket holds back repaints, not signals: handlers of what Clear emits run while the
// list is still empty, before the new items are stored.
void Vector_List_Box::Set_Items(const QStringList& items)
{
    Begin_Update();
    Clear();
    Items_ = items;
    Selected.assign(Items_.size(), false);
    End_Update();
}

void Vector_List_Box::Add_Item(const QString& text)
{
    Items_.append(text);
    Selected.push_back(false);
    Repaint();
}

// What was current or selected is noted before it is wiped, so the signals come only if something
// was really lost, and only once the list is empty.
void Vector_List_Box::Clear()
{
    const bool had_index = Index_ != -1;
    const bool had_selection = std::find(Selected.begin(), Selected.end(), true) != Selected.end();
    Items_.clear();
    Selected.clear();
    Index_ = -1;
    Anchor = -1;
    Pressed_Item = -1;
    Set_Top_Row(0);
    Repaint();
    if (had_selection)
        emit Selection_Changed();
    if (had_index)
        emit Changed(-1);
}

void Vector_List_Box::Begin_Update()
{
    ++Updating;
}

// Brackets may nest: only the outermost end repaints, and an end without a beginning is ignored.
// The top row is clamped again because items or sizes may have changed meanwhile.
void Vector_List_Box::End_Update()
{
    if (Updating > 0 && --Updating == 0) {
        Set_Top_Row(Top_Row_);
        update();
    }
}

void Vector_List_Box::Set_Columns(int columns)
{
    // Columns_ divides in the row and index arithmetic, so it never falls below 1.
    Columns_ = std::max(1, columns);
    Set_Top_Row(Top_Row_);
    Layout_Headers();
    Repaint();
}

void Vector_List_Box::Set_Item_Height(qreal height)
{
    Item_Height_ = std::max<qreal>(1, height);
    Set_Top_Row(Top_Row_);
    Repaint();
}

// The strip's width is kept free even when all rows fit, so the columns do not shift when the
// thumb appears.
qreal Vector_List_Box::Column_Width() const
{
    return std::max<qreal>(0, Width() - Scroll_Strip) / Columns_;
}

// Rounds up, so a part-filled last row counts: 7 items in 3 columns give (7 + 2) / 3 = 3 rows.
int Vector_List_Box::Row_Count() const
{
    return (Count() + Columns_ - 1) / Columns_;
}

// Counts whole rows only, but at least one, so that paging still moves in a list lower than a row.
int Vector_List_Box::Visible_Rows() const
{
    return std::max(1, int(std::floor(Height() / Item_Height_)));
}

// Items run across the columns, then down. With 3 columns, rows 20 high and top row 2, a point at
// y 45 in the second column is row 2 + 2 = 4, index 4 * 3 + 1 = 13. The scroll strip and the blank
// cells after the last item give -1.
int Vector_List_Box::Item_At(QPointF position) const
{
    if (position.x() < 0 || position.y() < 0 || position.y() >= Height())
        return -1;
    const int column = int(std::floor(position.x() / std::max<qreal>(Column_Width(), 1e-9)));
    if (column >= Columns_)
        return -1;
    const int row = Top_Row_ + int(std::floor(position.y() / Item_Height_));
    const int index = row * Columns_ + column;
    return index < Count() ? index : -1;
}

// The reverse of Item_At, relative to the top row: an item scrolled off above gets a negative y.
QRectF Vector_List_Box::Item_Rect(int index) const
{
    const int row = index / Columns_;
    const int column = index % Columns_;
    return QRectF(column * Column_Width(), (row - Top_Row_) * Item_Height_, Column_Width(), Item_Height_);
}

// With 10 rows of which 4 are visible the top row lies in 0 to 6. Passing the present top row is
// how other methods clamp it again after a change of count or size; Scrolled is emitted only if it
// moves.
void Vector_List_Box::Set_Top_Row(int row)
{
    const int highest = std::max(0, Row_Count() - Visible_Rows());
    row = std::clamp(row, 0, highest);
    if (row == Top_Row_)
        return;
    Top_Row_ = row;
    Repaint();
    emit Scrolled(row);
}

// Scrolls no further than needed: with 4 visible rows, row 9 below the view becomes the bottom
// one, top row 9 - 4 + 1 = 6.
void Vector_List_Box::Ensure_Visible(int index)
{
    if (index < 0 || index >= Count())
        return;
    const int row = index / Columns_;
    if (row < Top_Row_)
        Set_Top_Row(row);
    else if (row >= Top_Row_ + Visible_Rows())
        Set_Top_Row(row - Visible_Rows() + 1);
}

// Accepts -1 for no current item. Without multi-selection all other items are deselected; with it
// they keep their marks and the new item joins them.
void Vector_List_Box::Set_Item_Index(int index)
{
    if (index < -1 || index >= Count())
        return;
    bool selection_changed = false;
    if (!Multi_Select) {
        for (int i = 0; i < Count(); ++i) {
            if (Selected[size_t(i)] && i != index) {
                Selected[size_t(i)] = false;
                selection_changed = true;
            }
        }
    }
    if (index >= 0 && !Selected[size_t(index)]) {
        Selected[size_t(index)] = true;
        selection_changed = true;
    }
    const bool index_changed = index != Index_;
    Index_ = index;
    Anchor = index;
    Ensure_Visible(index);
    Repaint();
    if (selection_changed)
        emit Selection_Changed();
    if (index_changed)
        emit Changed(index);
}

bool Vector_List_Box::Is_Selected(int index) const
{
    return index >= 0 && index < Count() && Selected[size_t(index)];
}

// Changes one mark only: the current item and the anchor of a range stay where they are.
void Vector_List_Box::Set_Selected(int index, bool on)
{
    if (index < 0 || index >= Count() || Selected[size_t(index)] == on)
        return;
    Selected[size_t(index)] = on;
    Repaint();
    emit Selection_Changed();
}

void Vector_List_Box::Clear_Selection()
{
    if (std::find(Selected.begin(), Selected.end(), true) == Selected.end())
        return;
    std::fill(Selected.begin(), Selected.end(), false);
    Repaint();
    emit Selection_Changed();
}

QList<int> Vector_List_Box::Selected_Indexes() const
{
    QList<int> indexes;
    for (int i = 0; i < Count(); ++i) {
        if (Selected[size_t(i)])
            indexes.append(i);
    }
    return indexes;
}

// Replaces the whole selection with the range, both ends included and in either order. It emits
// nothing; Move_To compares and reports.
void Vector_List_Box::Select_Range(int from, int to)
{
    if (from > to)
        std::swap(from, to);
    for (int i = 0; i < Count(); ++i)
        Selected[size_t(i)] = i >= from && i <= to;
}

// Shift selects from the anchor to the item, Ctrl with a click flips the item alone, and anything
// else selects just this item. Keys pass toggle as false, so Ctrl with an arrow acts like the
// plain arrow. An index outside the list does nothing, so a press on a blank cell keeps the
// selection.
void Vector_List_Box::Move_To(int index, Qt::KeyboardModifiers modifiers, bool toggle)
{
    if (index < 0 || index >= Count())
        return;
    const std::vector<bool> before = Selected;
    const int anchor = Anchor;
    if (Multi_Select && (modifiers & Qt::ShiftModifier) && anchor >= 0) {
        Select_Range(anchor, index);
    } else if (Multi_Select && toggle && (modifiers & Qt::ControlModifier)) {
        Selected[size_t(index)] = !Selected[size_t(index)];
    } else {
        std::fill(Selected.begin(), Selected.end(), false);
        Selected[size_t(index)] = true;
    }
    const bool index_changed = index != Index_;
    Index_ = index;
    // A range grows from where it started.
    if (!(Multi_Select && (modifiers & Qt::ShiftModifier) && anchor >= 0))
        Anchor = index;
    Ensure_Visible(index);
    Repaint();
    if (Selected != before)
        emit Selection_Changed();
    if (index_changed)
        emit Changed(index);
}

// Buttons already there are kept and only get their new caption, so each is connected once, to the
// column it was made for. The Tag counts from 1, the column in Header_Clicked from 0.
void Vector_List_Box::Set_Header_Captions(const QStringList& captions)
{
    while (int(Headers.size()) > captions.size()) {
        delete Headers.back();
        Headers.pop_back();
    }
    for (int column = 0; column < captions.size(); ++column) {
        if (column == int(Headers.size())) {
            auto* button = new Vector_Button(this, objectName() + QStringLiteral("_Header_%1").arg(column + 1));
            button->Tag = column + 1;
            button->setCursor(Qt::PointingHandCursor);
            connect(button, &Vector_Item::Clicked, this, [this, column] { emit Header_Clicked(column); });
            Headers.push_back(button);
        }
        Headers[size_t(column)]->Set_Text(captions[column]);
    }
    Layout_Headers();
}

Vector_Button* Vector_List_Box::Header_Button(int column) const
{
    return column >= 0 && column < int(Headers.size()) ? Headers[size_t(column)] : nullptr;
}

void Vector_List_Box::Layout_Headers()
{
    for (size_t column = 0; column < Headers.size(); ++column) {
        // The negative y puts the headers above the list, outside its own box, so they take no
        // room from the rows.
        Headers[column]->Set_Bounds(
            qreal(column) * Column_Width(), -Header_Gap - Header_Height, Column_Width(), Header_Height);
    }
}

void Vector_List_Box::Set_Font(const QFont& font)
{
    Font_ = font;
    Repaint();
}

void Vector_List_Box::Set_Text_Colour(const QColor& colour)
{
    Text_Colour = colour;
    Repaint();
}

void Vector_List_Box::Set_Selection_Colour(const QColor& colour)
{
    Selection_Colour = colour;
    Repaint();
}

QRectF Vector_List_Box::Strip_Rect() const
{
    return QRectF(std::max<qreal>(0, Width() - Scroll_Strip), 0, std::min(Scroll_Strip, Width()), Height());
}

// Empty when all rows fit, which also keeps the divisor below above zero. In a list 200 high with
// 40 rows, 10 of them visible, the thumb is 50 long and travels 150; top row 15 puts it at 150 *
// 15 / 30 = 75.
QRectF Vector_List_Box::Thumb_Rect() const
{
    const int rows = Row_Count();
    const int visible = Visible_Rows();
    if (rows <= visible)
        return {};
    const QRectF strip = Strip_Rect();
    const qreal length = std::max<qreal>(12, strip.height() * visible / rows);
    const qreal travel = strip.height() - length;
    const qreal top = travel * Top_Row_ / (rows - visible);
    return QRectF(strip.x() + 6, top, strip.width() - 12, length);
}

// The reverse of Thumb_Rect: in its example a pointer at y 85 that grabbed the thumb 10 below its
// top gives (85 - 10) / 150 = 0.5, thus top row 15.
void Vector_List_Box::Scroll_To_Strip_Point(qreal y)
{
    const int rows = Row_Count();
    const int visible = Visible_Rows();
    const QRectF thumb = Thumb_Rect();
    if (thumb.isEmpty())
        return;
    const qreal travel = Height() - thumb.height();
    const qreal fraction = travel > 0 ? std::clamp((y - Thumb_Grab) / travel, 0.0, 1.0) : 0.0;
    Set_Top_Row(int(std::lround(fraction * (rows - visible))));
}

void Vector_List_Box::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Handlers of the press (which may switch the selection mode) run before the list reacts.
    Vector_Item::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    // Forgotten at a press of any button, so a later release cannot match an item from an earlier
    // press.
    Pressed_Item = -1;
    if (event->button() != Qt::LeftButton)
        return;
    if (Strip_Rect().contains(event->pos())) {
        const QRectF thumb = Thumb_Rect();
        if (thumb.isEmpty())
            return;
        Dragging_Thumb = true;
        // Grabbing the thumb keeps the grab point under the pointer; a press beside it centres it there.
        Thumb_Grab = event->pos().y() >= thumb.top() && event->pos().y() <= thumb.bottom()
            ? event->pos().y() - thumb.top()
            : thumb.height() / 2;
        Scroll_To_Strip_Point(event->pos().y());
        return;
    }
    const int index = Item_At(event->pos());
    // Stored before Move_To, whose signals may lead a handler to refill the list: Clear resets it
    // to -1, and the release then reports no click on an item that has been replaced.
    Pressed_Item = index;
    Move_To(index, event->modifiers(), true);
}

void Vector_List_Box::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    Vector_Item::mouseMoveEvent(event);
    // Only y counts while dragging, so the pointer may wander off the strip sideways.
    if (Dragging_Thumb && (event->buttons() & Qt::LeftButton))
        Scroll_To_Strip_Point(event->pos().y());
}

void Vector_List_Box::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    const bool was_dragging = Dragging_Thumb;
    Dragging_Thumb = false;
    Vector_Item::mouseReleaseEvent(event);
    if (was_dragging || event->button() != Qt::LeftButton)
        return;
    const int index = Item_At(event->pos());
    // A click needs press and release on the same item; ending a thumb drag over the list is no
    // click.
    if (index >= 0 && index == Pressed_Item)
        emit Item_Clicked(index);
    Pressed_Item = -1;
}

void Vector_List_Box::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    // Three rows per notch of the wheel, as lists elsewhere on the desktop scroll.
    const int notches = event->delta() / 120;
    // A turn of less than a full notch is left to whatever lies below the list.
    if (notches == 0) {
        event->ignore();
        return;
    }
    Set_Top_Row(Top_Row_ - notches * 3);
    event->accept();
}

void Vector_List_Box::keyPressEvent(QKeyEvent* event)
{
    // Emitted before the list acts, also for keys it does not use and when it is empty. The count
    // and current item are read afterwards, so a handler may change them.
    emit Key_Down(event->key(), event->modifiers());
    if (Count() == 0) {
        event->ignore();
        return;
    }
    const int current = Index_;
    const int page = Visible_Rows() * Columns_;
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Up:
        // With no current item any arrow starts at the first one.
        target = current < 0 ? 0 : current - Columns_;
        break;
    case Qt::Key_Down:
        target = current < 0 ? 0 : current + Columns_;
        break;
    case Qt::Key_Left:
        target = current < 0 ? 0 : current - 1;
        break;
    case Qt::Key_Right:
        target = current < 0 ? 0 : current + 1;
        break;
    case Qt::Key_PageUp:
        // Stays in its column: with 3 columns and a page of 12, item 17 goes to 5 and then to 2,
        // the top of that column.
        target = std::max(current < 0 ? 0 : current % Columns_, current - page);
        break;
    case Qt::Key_PageDown: {
        // The last full step of whole rows that stays inside the list.
        target = current < 0 ? 0 : current;
        // With 20 items, 3 columns and a page of 12, item 4 steps to 16, and the next page stops
        // at 19, as 22 is past the end.
        while (target + Columns_ < Count() && target + Columns_ <= current + page)
            target += Columns_;
        break;
    }
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = Count() - 1;
        break;
    default:
        event->ignore();
        return;
    }
    // Accepted before the range check: an arrow at the edge moves nothing, yet the key stays with
    // the list.
    event->accept();
    if (target < 0 || target >= Count())
        return;
    Move_To(target, event->modifiers(), false);
}

void Vector_List_Box::keyReleaseEvent(QKeyEvent* event)
{
    // Holding a key repeats Key_Down, but Key_Up comes once, at the real release.
    if (event->isAutoRepeat()) {
        event->ignore();
        return;
    }
    emit Key_Up(event->key(), event->modifiers());
    event->accept();
}

void Vector_List_Box::Paint(QPainter& painter)
{
    painter.setPen(QColor(255, 255, 255, isEnabled() ? 140 : 60));
    painter.setBrush(QColor(0, 0, 0, 70));
    // The half-pixel inset keeps the one-unit outline inside the list's box.
    painter.drawRoundedRect(QRectF(QPointF(0.5, 0.5), Size() - QSizeF(1, 1)), 3, 3);
    painter.setClipRect(QRectF(QPointF(0, 0), Size()));
    painter.setFont(Font_);
    QColor text = Text_Colour;
    if (!isEnabled())
        text.setAlphaF(text.alphaF() * 0.45f);
    const int first = Top_Row_ * Columns_;
    // One row more than fits whole, so a row cut off at the bottom is still drawn; the clip trims
    // it.
    const int last = std::min(Count(), (Top_Row_ + Visible_Rows() + 1) * Columns_);
    for (int index = first; index < last; ++index) {
        const QRectF cell = Item_Rect(index);
        if (Selected[size_t(index)]) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Selection_Colour);
            painter.drawRect(cell.adjusted(1, 0, -1, 0));
        }
        if (index == Index_ && hasFocus()) {
            painter.setPen(QPen(QColor(255, 255, 255, 160), 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(cell.adjusted(1.5, 0.5, -1.5, -0.5));
        }
        painter.setPen(text);
        // The 6 taken from the width for eliding is the 4 and 2 of the text's margins.
        painter.drawText(cell.adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
            QFontMetricsF(Font_).elidedText(Items_[index], Qt::ElideRight, cell.width() - 6));
    }
    const QRectF thumb = Thumb_Rect();
    if (!thumb.isEmpty()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 40));
        const QRectF strip = Strip_Rect();
        painter.drawRoundedRect(QRectF(thumb.x(), 2, thumb.width(), strip.height() - 4), 3, 3);
        painter.setBrush(QColor(255, 255, 255, isEnabled() ? 150 : 60));
        painter.drawRoundedRect(thumb, 3, 3);
    }
}
