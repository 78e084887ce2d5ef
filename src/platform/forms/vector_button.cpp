/*
 * Draws a button and turns mouse presses into clicks, toggles and timed repeats. Held follows the
 * left mouse button, while Pressed is the lasting state; Paint shows both as down. A timer armed
 * again at each tick drives the repeats.
 */
#include "platform/forms/vector_button.h"
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

Vector_Button::Vector_Button(QGraphicsItem* parent, const QString& name, const QString& text)
    : Vector_Item(parent, name)
    , Text_(text)
{
    Font_.setPixelSize(11);
    // Single shot, as the first wait differs from the later ones: with the default delays, clicks
    // come at about 0, 400, 500 and 600 ms.
    Repeat_Timer.setSingleShot(true);
    connect(&Repeat_Timer, &QTimer::timeout, this, &Vector_Button::Repeat_Tick);
}

void Vector_Button::Set_Text(const QString& text)
{
    if (text == Text_)
        return;
    Text_ = text;
    update();
}

void Vector_Button::Set_Font(const QFont& font)
{
    if (font == Font_)
        return;
    Font_ = font;
    update();
}

void Vector_Button::Set_Text_Colour(const QColor& colour)
{
    if (colour == Text_Colour)
        return;
    Text_Colour = colour;
    update();
}

void Vector_Button::Set_Pressed(bool pressed)
{
    // A pressed button of a group is the only one pressed there.
    if (pressed == Pressed)
        return;
    if (pressed && !Group_Name.isEmpty())
        Release_Group();
    Pressed = pressed;
    update();
}

void Vector_Button::Release_Group()
{
    if (!scene())
        return;
    for (QGraphicsItem* item : scene()->items()) {
        auto* other = dynamic_cast<Vector_Button*>(item);
        if (other && other != this && other->Group_Name == Group_Name && other->Pressed) {
            other->Pressed = false;
            other->update();
        }
    }
}

void Vector_Button::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    Vector_Item::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    Held = true;
    update();
    if (Repeat) {
        emit Clicked();
        Repeat_Timer.start(Repeat_Delay);
    }
}

void Vector_Button::Repeat_Tick()
{
    if (!Held)
        return;
    emit Clicked();
    Repeat_Timer.start(Repeat_Interval);
}

void Vector_Button::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // Only the release of a left button that went down here counts; Held is cleared before any
    // signal, so slots find the button let go.
    const bool was_held = Held && event->button() == Qt::LeftButton;
    if (was_held) {
        Held = false;
        Repeat_Timer.stop();
        update();
    }
    emit Mouse_Up(event->button(), event->pos());
    if (!was_held || !contains(event->pos()))
        return;
    // A click on a grouped button leaves it down, as a group is released by pressing another
    // member; without a group the state flips. This comes before Clicked, whose slots can then
    // read the new state.
    if (Stays_Pressed)
        Set_Pressed(Group_Name.isEmpty() ? !Pressed : true);
    // With repeat on, the click was already sent at the press.
    if (!Repeat)
        emit Clicked();
}

void Vector_Button::Paint(QPainter& painter)
{
    // Half a pixel in on each side, so that the one pixel wide outline lies inside the item.
    const QRectF box = QRectF(QPointF(0, 0), Size()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool down = Pressed || Held;
    QColor fill = down ? QColor(255, 255, 255, 110) : QColor(255, 255, 255, Is_Hovered() ? 70 : 40);
    if (!isEnabled())
        fill.setAlpha(20);
    painter.setBrush(fill);
    painter.setPen(QPen(QColor(255, 255, 255, isEnabled() ? 150 : 60), 1));
    painter.drawRoundedRect(box, 3, 3);
    QColor text = Text_Colour;
    if (!isEnabled())
        text.setAlpha(text.alpha() / 2);
    painter.setPen(text);
    // A caption wider than the button takes a second line rather than losing both ends; one that still does not fit
    // (a large font chosen for the windows) is drawn smaller, down to 7 pixels, so that it stays readable whole.
    constexpr int Flags = Qt::AlignCenter | Qt::TextWordWrap;
    if (!Fitted || Fitted->Text != Text_ || Fitted->Font != Font_ || Fitted->Size != Size()) {
        QFont font = Font_;
        // QFontInfo gives a pixel size even for a font set in points. From 11, the sizes 11, 10, 9
        // and 8 are measured in turn; if 8 does not fit either, 7 is taken without measuring.
        for (int size = QFontInfo(font).pixelSize(); size > 7; --size) {
            const QRectF needed = QFontMetricsF(font).boundingRect(box, Flags, Text_);
            if (needed.width() <= box.width() && needed.height() <= box.height())
                break;
            font.setPixelSize(size - 1);
        }
        Fitted = Fit { Text_, Font_, Size(), font };
    }
    painter.setFont(Fitted->Fitted);
    painter.drawText(box, Flags, Text_);
}
