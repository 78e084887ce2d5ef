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
    Laid_Out_Valid = false;
    update();
}

void Vector_Label::Set_Font(const QFont& font)
{
    if (font == Font_)
        return;
    Font_ = font;
    Laid_Out_Valid = false;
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
    Laid_Out_Valid = false;
    update();
}

void Vector_Label::Set_Word_Wrap(bool on)
{
    if (on == Wrap)
        return;
    Wrap = on;
    Laid_Out_Valid = false;
    update();
}

void Vector_Label::Paint(QPainter& painter)
{
    painter.setFont(Font_);
    const QColor colour = Readable_On_HUD(this, Colour_);
    painter.setPen(isEnabled() ? colour : QColor(colour.red(), colour.green(), colour.blue(), colour.alpha() / 2));
    const QSizeF box = Size();
    if (Wrap || Text_.contains(QLatin1Char('\n'))) {
        // Lines of its own: laid out at every paint.
        const int flags = int(Alignment) | (Wrap ? Qt::TextWordWrap : 0);
        painter.drawText(QRectF(QPointF(0, 0), box), flags, Text_);
        return;
    }
    if (!Laid_Out_Valid) {
        Laid_Out.setTextFormat(Qt::PlainText);
        Laid_Out.setText(Text_);
        Laid_Out.prepare(painter.transform(), Font_);
        Laid_Out_Valid = true;
    }
    const QSizeF text = Laid_Out.size();
    QPointF at;
    if (Alignment & Qt::AlignHCenter)
        at.setX((box.width() - text.width()) / 2);
    else if (Alignment & Qt::AlignRight)
        at.setX(box.width() - text.width());
    if (Alignment & Qt::AlignVCenter)
        at.setY((box.height() - text.height()) / 2);
    else if (Alignment & Qt::AlignBottom)
        at.setY(box.height() - text.height());
    // The text stays inside its box.
    const bool clip = text.width() > box.width() || text.height() > box.height();
    if (clip) {
        painter.save();
        painter.setClipRect(QRectF(QPointF(0, 0), box), Qt::IntersectClip);
    }
    painter.drawStaticText(at, Laid_Out);
    if (clip)
        painter.restore();
}
