#include "platform/forms/vector_label.h"
#include "platform/forms/vector_hud.h"
#include <QPainter>

Vector_Label::Vector_Label(QGraphicsItem* parent, const QString& name, const QString& text)
    : Vector_Item(parent, name)
    , Text_(text)
{
    Font_.setPixelSize(11);
    Set_Hit_Test(false);
}

void Vector_Label::Set_Text(const QString& text)
{
    if (text == Text_)
        return;
    Text_ = text;
    update();
}

void Vector_Label::Set_Font(const QFont& font)
{
    if (font == Font_)
        return;
    Font_ = font;
    update();
}

void Vector_Label::Set_Colour(const QColor& colour)
{
    if (colour == Colour_)
        return;
    Colour_ = colour;
    update();
}

void Vector_Label::Set_Alignment(Qt::Alignment alignment)
{
    if (alignment == Alignment)
        return;
    Alignment = alignment;
    update();
}

void Vector_Label::Set_Word_Wrap(bool on)
{
    if (on == Wrap)
        return;
    Wrap = on;
    update();
}

void Vector_Label::Paint(QPainter& painter)
{
    painter.setFont(Font_);
    const QColor colour = Readable_On_HUD(this, Colour_);
    painter.setPen(isEnabled() ? colour : QColor(colour.red(), colour.green(), colour.blue(), colour.alpha() / 2));
    const int flags = int(Alignment) | (Wrap ? Qt::TextWordWrap : 0);
    painter.drawText(QRectF(QPointF(0, 0), Size()), flags, Text_);
}
