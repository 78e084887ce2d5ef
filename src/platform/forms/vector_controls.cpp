/*
 * Draws and drives the plain controls of a vector window: group box, check box, radio button,
 * combo box, track bar and progress bar. Apart from the progress bar's, the setters return early
 * when nothing changes; otherwise they store the new value and ask for a repaint. Where there is a
 * Changed signal it goes out last, so slots read the new state. Mouse input on the combo box and
 * the track bar ends in the same setters as calls from code.
 */
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_hud.h"
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace
{

QFont Small_Font()
{
    QFont font;
    font.setPixelSize(11);
    return font;
}

} // namespace

Vector_Group_Box::Vector_Group_Box(QGraphicsItem* parent, const QString& name, const QString& text)
    : Vector_Item(parent, name)
    , Text_(text)
    , Font_(Small_Font())
{
    Set_Hit_Test(false);
}

void Vector_Group_Box::Set_Text(const QString& text)
{
    if (text == Text_)
        return;
    Text_ = text;
    update();
}

void Vector_Group_Box::Paint(QPainter& painter)
{
    const QFontMetricsF metrics(Font_);
    // The frame's top line runs through the middle of the title, on a half pixel so that a one
    // pixel line stays sharp: a title 14 high gives 7.5.
    const qreal top = std::floor(metrics.height() / 2) + 0.5;
    const qreal right = Width() - 0.5;
    const qreal bottom = Height() - 0.5;
    // The title sits in a gap of the top line.
    const qreal gap_end = Text_.isEmpty() ? 8 : std::min(right, 8 + metrics.horizontalAdvance(Text_) + 6);
    painter.setPen(QPen(QColor(255, 255, 255, 110), 1));
    painter.setBrush(Qt::NoBrush);
    // One open line, from the left end of the gap down the left side, along the bottom, up the
    // right side and back to the gap's right end. Without a title gap_end is 8, where the line
    // began, so the frame closes.
    painter.drawPolyline(QPolygonF({ QPointF(8, top), QPointF(0.5, top), QPointF(0.5, bottom), QPointF(right, bottom),
        QPointF(right, top), QPointF(gap_end, top) }));
    if (Text_.isEmpty())
        return;
    painter.setFont(Font_);
    painter.setPen(Readable_On_HUD(this, Text_Colour));
    painter.drawText(QRectF(8, 0, gap_end - 8, metrics.height()), Qt::AlignCenter, Text_);
}

void Vector_Group_Box::Set_Font(const QFont& font)
{
    if (font == Font_)
        return;
    Font_ = font;
    update();
}

void Vector_Group_Box::Set_Text_Colour(const QColor& colour)
{
    if (colour == Text_Colour)
        return;
    Text_Colour = colour;
    update();
}

Vector_Check_Box::Vector_Check_Box(QGraphicsItem* parent, const QString& name, const QString& text)
    : Vector_Item(parent, name)
    , Text_(text)
    , Font_(Small_Font())
{
}

void Vector_Check_Box::Set_Text(const QString& text)
{
    if (text == Text_)
        return;
    Text_ = text;
    update();
}

void Vector_Check_Box::Set_Checked(bool on)
{
    if (on == Checked)
        return;
    Checked = on;
    update();
    emit Changed(on);
}

void Vector_Check_Box::Set_Font(const QFont& font)
{
    if (font == Font_)
        return;
    Font_ = font;
    update();
}

void Vector_Combo_Box::Set_Font(const QFont& font)
{
    if (font == Font_)
        return;
    Font_ = font;
    update();
}

void Vector_Combo_Box::Set_Text_Colour(const QColor& colour)
{
    if (colour == Text_Colour)
        return;
    Text_Colour = colour;
    update();
}

void Vector_Check_Box::Set_Text_Colour(const QColor& colour)
{
    if (colour == Text_Colour)
        return;
    Text_Colour = colour;
    update();
}

void Vector_Check_Box::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // The release has to lie on the box too: sliding off before letting go drops the click.
    const bool click = event->button() == Qt::LeftButton && contains(event->pos()) && isEnabled();
    Vector_Item::mouseReleaseEvent(event);
    if (click)
        Clicked_By_User();
}

void Vector_Check_Box::Paint(QPainter& painter)
{
    // At most 13 pixels square and centred in the height: an item 20 high gets a box of 12 by 12
    // starting at y = 4, the outline taking the rest.
    const qreal side = std::min<qreal>(13, Height());
    const QRectF box(0.5, (Height() - side) / 2 + 0.5, side - 1, side - 1);
    painter.setPen(QPen(QColor(255, 255, 255, isEnabled() ? 180 : 70), 1));
    painter.setBrush(QColor(0, 0, 0, 80));
    if (Round())
        painter.drawEllipse(box);
    else
        painter.drawRoundedRect(box, 2, 2);
    if (Checked) {
        painter.setBrush(QColor(255, 255, 255, isEnabled() ? 230 : 90));
        painter.setPen(Qt::NoPen);
        const QRectF mark = box.adjusted(3, 3, -3, -3);
        if (Round())
            painter.drawEllipse(mark);
        else
            painter.drawRect(mark);
    }
    painter.setFont(Font_);
    painter.setPen(Readable_On_HUD(this, Text_Colour));
    painter.drawText(
        QRectF(side + 4, 0, std::max<qreal>(0, Width() - side - 4), Height()), Qt::AlignLeft | Qt::AlignVCenter, Text_);
}

Vector_Radio_Button::Vector_Radio_Button(QGraphicsItem* parent, const QString& name, const QString& text)
    : Vector_Check_Box(parent, name, text)
{
}

void Vector_Radio_Button::Set_Checked_In_Group()
{
    if (scene() && !Group_Name.isEmpty()) {
        // The others are cleared first, so a button that was checked emits Changed(false) before
        // this one emits Changed(true), and slots of the latter find the group with one choice.
        // Buttons already clear emit nothing.
        for (QGraphicsItem* item : scene()->items()) {
            auto* other = dynamic_cast<Vector_Radio_Button*>(item);
            if (other && other != this && other->Group_Name == Group_Name)
                other->Set_Checked(false);
        }
    }
    Set_Checked(true);
}

Vector_Combo_Box::Vector_Combo_Box(QGraphicsItem* parent, const QString& name)
    : Vector_Item(parent, name)
    , Font_(Small_Font())
{
}

// Defined here, where QListWidget is a complete type, as deleting the popup needs it.
Vector_Combo_Box::~Vector_Combo_Box() = default;

void Vector_Combo_Box::Set_Item_Index(int index)
{
    // An index of -1 is accepted and means no choice, for which Paint shows Unlisted_Text. An
    // index outside the list is ignored without a signal.
    if (index < -1 || index >= Items.size() || index == Index)
        return;
    Index = index;
    update();
    emit Changed(index);
}

QListWidget* Vector_Combo_Box::Popup() const
{
    // A popup that was made but is hidden counts as none, so callers get the list only while it is
    // open.
    return Popup_ && Popup_->isVisible() ? Popup_.get() : nullptr;
}

void Vector_Combo_Box::Open_Popup()
{
    if (Items.isEmpty())
        return;
    if (!Popup_) {
        Popup_ = std::make_unique<QListWidget>();
        Popup_->setObjectName(objectName() + QStringLiteral("_Popup"));
        // A Qt::Popup window is closed by Qt when the user clicks outside it, so only a click on
        // an item needs handling here.
        Popup_->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
        Popup_->setStyleSheet(
            QStringLiteral("QListWidget { background: #E0202838; color: white; border: 1px solid #90FFFFFF; }"
                           "QListWidget::item:selected { background: #70FFFFFF; }"));
        connect(Popup_.get(), &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            // The row is read while the item surely exists, and the list is hidden before Changed
            // goes out, so a slot may change Items or open the popup again.
            const int row = Popup_->row(item);
            Close_Popup();
            Set_Item_Index(row);
        });
    }
    // Filled anew at each opening, so that changes made to Items since the last one show up.
    Popup_->clear();
    Popup_->addItems(Items);
    Popup_->setCurrentRow(Index);
    // Below the box, at least as wide as it looks on the screen and as its longest item, inside the screen: above
    // the box where the screen ends below it.
    QRect box(0, 0, int(Width()), int(Height()));
    QRect screen;
    if (scene() && !scene()->views().isEmpty()) {
        // The first view's transform gives the box as it is seen, with zoom and scrolling, and
        // mapToGlobal turns that into screen coordinates. Without a view the box keeps its own
        // coordinates and the screen stays null, which skips the fitting below.
        const QGraphicsView* view = scene()->views().first();
        const QRect shown = view->viewportTransform()
                                .mapRect(mapToScene(QRectF(QPointF(0, 0), Size())).boundingRect())
                                .toAlignedRect();
        box = QRect(view->viewport()->mapToGlobal(shown.topLeft()), shown.size());
        if (const QScreen* on = view->screen())
            screen = on->availableGeometry();
    }
    // Up to 12 rows show at once; a longer list scrolls, and the width then makes room for the
    // scroll bar.
    const int rows = int(std::min<qsizetype>(Items.size(), 12));
    const int frame = 2 * Popup_->frameWidth() + 4;
    const int scroll_bar = Items.size() > rows ? Popup_->verticalScrollBar()->sizeHint().width() : 0;
    Popup_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // QRect::bottom() is the last row inside the box, hence the + 1. With 20 items, rows 18 high
    // and a frame of 6, the list is 12 * 18 + 6 = 222 high.
    QRect place(box.left(), box.bottom() + 1,
        std::max({ box.width(), 40, Popup_->sizeHintForColumn(0) + frame + scroll_bar }),
        rows * Popup_->sizeHintForRow(0) + frame);
    if (!screen.isNull()) {
        // The list goes above only if it fits there whole; otherwise the clamp below pushes it up
        // from the screen's end, even over the box.
        if (place.bottom() > screen.bottom() && box.top() - place.height() >= screen.top())
            place.moveBottom(box.top() - 1);
        // A list 200 wide on a screen from 0 to 1919 may start at 1720 at most. The inner std::max
        // keeps the upper bound from falling under the lower one, which std::clamp does not allow;
        // a list wider than the screen starts at its left edge.
        place.moveLeft(
            std::clamp(place.left(), screen.left(), std::max(screen.left(), screen.right() - place.width() + 1)));
        place.moveTop(
            std::clamp(place.top(), screen.top(), std::max(screen.top(), screen.bottom() - place.height() + 1)));
    }
    Popup_->setGeometry(place);
    Popup_->show();
}

void Vector_Combo_Box::Close_Popup()
{
    if (Popup_)
        Popup_->hide();
}

void Vector_Combo_Box::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    const bool click = event->button() == Qt::LeftButton && contains(event->pos()) && isEnabled();
    Vector_Item::mouseReleaseEvent(event);
    if (click)
        Open_Popup();
}

void Vector_Combo_Box::Paint(QPainter& painter)
{
    const QRectF box = QRectF(QPointF(0, 0), Size()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(QColor(0, 0, 0, 90));
    painter.setPen(QPen(QColor(255, 255, 255, isEnabled() ? 150 : 60), 1));
    painter.drawRoundedRect(box, 3, 3);
    painter.setFont(Font_);
    painter.setPen(Readable_On_HUD(this, Text_Colour));
    // The 16 pixels left free on the right hold the arrow.
    painter.drawText(box.adjusted(4, 0, -16, 0), Qt::AlignLeft | Qt::AlignVCenter, Index >= 0 ? Text() : Unlisted_Text);
    const qreal x = Width() - 10;
    const qreal y = Height() / 2;
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygonF({ QPointF(x - 4, y - 2), QPointF(x + 4, y - 2), QPointF(x, y + 3) }));
}

Vector_Track_Bar::Vector_Track_Bar(QGraphicsItem* parent, const QString& name)
    : Vector_Item(parent, name)
{
}

void Vector_Track_Bar::Set_Value(qreal value)
{
    // std::clamp needs its bounds in order, so a Min above Max is swapped for this call.
    value = std::clamp(value, std::min(Min, Max), std::max(Min, Max));
    if (value == Value_)
        return;
    Value_ = value;
    update();
    emit Changed(value);
}

qreal Vector_Track_Bar::Value_At(qreal x) const
{
    // The thumb's centre travels over the length less one thumb, starting half a thumb in: with a
    // length of 110 and a Thumb of 10, x = 55 is halfway. Without room to travel or with an empty
    // range the answer is Min.
    const qreal track = (Vertical ? Height() : Width()) - Thumb;
    if (track <= 0 || Max <= Min)
        return Min;
    const qreal raw = Min + std::clamp((x - Thumb / 2) / track, 0.0, 1.0) * (Max - Min);
    if (Frequency <= 0)
        return raw;
    // Steps are counted from Min, and the last may be cut short: from 0 to 100 with a Frequency of
    // 40, 55 gives 40, while 100 rounds up to 120 and is cut to 100.
    return std::min(Max, Min + std::round((raw - Min) / Frequency) * Frequency);
}

void Vector_Track_Bar::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    Vector_Item::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        Set_Value(Value_At(Vertical ? event->pos().y() : event->pos().x()));
}

void Vector_Track_Bar::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    Vector_Item::mouseMoveEvent(event);
    // A move is not caused by a button, so the buttons held down are asked for.
    if (event->buttons() & Qt::LeftButton)
        Set_Value(Value_At(Vertical ? event->pos().y() : event->pos().x()));
}

void Vector_Track_Bar::Paint(QPainter& painter)
{
    if (Vertical) {
        // Drawn as the horizontal bar turned a quarter: the track runs down the item.
        painter.save();
        // A point x along the track and y across it lands at (Width() - y, x). Min is thus at the
        // top, which agrees with Value_At being given the pointer's y.
        painter.translate(Width(), 0);
        painter.rotate(90);
        Paint_Track(painter, Height(), Width());
        painter.restore();
        return;
    }
    Paint_Track(painter, Width(), Height());
}

void Vector_Track_Bar::Paint_Track(QPainter& painter, qreal length, qreal thickness)
{
    const qreal y = thickness / 2;
    painter.setPen(QPen(QColor(255, 255, 255, 120), 2));
    painter.drawLine(QPointF(Thumb / 2, y), QPointF(length - Thumb / 2, y));
    const qreal span = Max - Min;
    const qreal at = span > 0 ? (Value_ - Min) / span : 0;
    // The reverse of Value_At: at half the range, a length of 110 and a Thumb of 10 put the centre
    // at 5 + 0.5 * 100 = 55. Both must change together, or the thumb leaves the pointer.
    const qreal x = Thumb / 2 + at * std::max<qreal>(0, length - Thumb);
    painter.setPen(QPen(QColor(255, 255, 255, 200), 1));
    painter.setBrush(QColor(255, 255, 255, isEnabled() ? 160 : 60));
    painter.drawRoundedRect(QRectF(x - Thumb / 2, 1, Thumb, thickness - 2), 2, 2);
}

Vector_Progress_Bar::Vector_Progress_Bar(QGraphicsItem* parent, const QString& name)
    : Vector_Item(parent, name)
{
    Set_Hit_Test(false);
}

qreal Vector_Progress_Bar::Fraction() const
{
    // An empty or reversed range shows an empty bar and avoids a division by zero. Value itself is
    // stored unclamped; only the fraction is limited, so a range set later still applies to the
    // full value.
    if (Max <= Min)
        return 0;
    return std::clamp((Value - Min) / (Max - Min), 0.0, 1.0);
}

void Vector_Progress_Bar::Set_Value(qreal value)
{
    // Callers set the range and then the value: the bar is drawn again even for the same value.
    Value = value;
    update();
}

void Vector_Progress_Bar::Paint(QPainter& painter)
{
    const QRectF box = QRectF(QPointF(0, 0), Size()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QColor(255, 255, 255, 110), 1));
    painter.setBrush(QColor(0, 0, 0, 70));
    painter.drawRect(box);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Bar_Colour);
    // The fill stays one pixel inside the box, and the std::max calls keep a very small bar from
    // getting a negative size.
    painter.drawRect(QRectF(box.left() + 1, box.top() + 1, std::max<qreal>(0, box.width() - 2) * Fraction(),
        std::max<qreal>(0, box.height() - 2)));
}
