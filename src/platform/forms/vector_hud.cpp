#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_label.h"
#include <QGraphicsSceneMouseEvent>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

Vector_HUD_Window::Vector_HUD_Window(QGraphicsItem* parent, const QString& name)
    : Vector_Item(parent, name)
{
    Title_ = new Vector_Label(this, name + QStringLiteral("_Title"));
    Title_->Set_Alignment(Qt::AlignCenter);
    QFont font = Title_->Font();
    font.setBold(true);
    Title_->Set_Font(font);
    connect(this, &Vector_Item::Resized, this, &Vector_HUD_Window::Place_Parts);
}

void Vector_HUD_Window::Set_Title(const QString& title)
{
    Title_->Set_Text(title);
}

QString Vector_HUD_Window::Title() const
{
    return Title_->Text();
}

void Vector_HUD_Window::Set_Fill(const Vector_Fill& fill)
{
    if (fill == Fill_)
        return;
    Fill_ = fill;
    Look_Changed();
    update();
}

void Vector_HUD_Window::Set_Close_Button(bool on)
{
    if (on == (Close != nullptr))
        return;
    if (on) {
        Close = new Vector_Button(this, objectName() + QStringLiteral("_Close"), QStringLiteral("x"));
        connect(Close, &Vector_Item::Clicked, this, &Vector_HUD_Window::Close_Clicked);
    } else {
        delete Close;
        Close = nullptr;
    }
    Place_Parts();
}

void Vector_HUD_Window::Set_Size_Grip(bool on)
{
    if (on == Grip_On)
        return;
    Grip_On = on;
    Look_Changed();
    update();
}

void Vector_HUD_Window::Place_Parts()
{
    Title_->Set_Bounds(24, 2, std::max<qreal>(0, Width() - 48), Title_Height - 4);
    if (Close)
        Close->Set_Bounds(Width() - 22, 4, 16, 14);
}

void Vector_HUD_Window::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    Vector_Item::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF p = event->pos();
    if (Grip_On && p.x() >= Width() - Grip_Size && p.y() >= Height() - Grip_Size) {
        Dragging = Drag::Grip;
        emit Grip_Drag_Started(event->screenPos());
    } else if (p.y() < Title_Height) {
        Dragging = Drag::Title;
        emit Title_Drag_Started(event->screenPos());
    }
}

void Vector_HUD_Window::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    Vector_Item::mouseMoveEvent(event);
    if (Dragging == Drag::Title)
        emit Title_Dragged(event->screenPos());
    else if (Dragging == Drag::Grip)
        emit Grip_Dragged(event->screenPos());
}

void Vector_HUD_Window::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    const Drag was = Dragging;
    Dragging = Drag::None;
    Vector_Item::mouseReleaseEvent(event);
    if (was == Drag::Title)
        emit Title_Drag_Ended();
}

void Vector_HUD_Window::Paint(QPainter& painter)
{
    const QRectF body = QRectF(QPointF(0, 0), Size()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (Fill_.Style == Vector_Brush_Style::Gradient && Fill_.Gradient.size() >= 2) {
        QLinearGradient gradient(body.topLeft(), body.bottomLeft());
        const qreal last = qreal(Fill_.Gradient.size() - 1);
        for (size_t i = 0; i < Fill_.Gradient.size(); ++i)
            gradient.setColorAt(qreal(i) / last, Fill_.Gradient[i]);
        painter.setBrush(gradient);
    } else {
        painter.setBrush(Fill_.Colour);
    }
    painter.setPen(QPen(QColor(255, 255, 255, 120), 1));
    painter.drawRoundedRect(body, 8, 8);
    painter.setPen(QPen(QColor(255, 255, 255, 60), 1));
    painter.drawLine(QPointF(8, Title_Height), QPointF(Width() - 8, Title_Height));
    if (Grip_On) {
        painter.setPen(QPen(QColor(255, 255, 255, 140), 1));
        for (int i = 1; i <= 3; ++i) {
            const qreal d = 4.0 * i;
            painter.drawLine(QPointF(Width() - 3 - d, Height() - 3), QPointF(Width() - 3, Height() - 3 - d));
        }
    }
}

Vector_Panel::Vector_Panel(QGraphicsItem* parent, const QString& name)
    : Vector_Item(parent, name)
{
}

namespace
{

void Draw_Panel_Box(QPainter& painter, QSizeF size)
{
    painter.setBrush(QColor(0, 0, 0, 60));
    painter.setPen(QPen(QColor(255, 255, 255, 70), 1));
    painter.drawRoundedRect(QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

// The pictures of panels drawn on whole device pixels, by their size in device pixels and in scene units. A
// window's panels come in few sizes (a map's cells share one or two), and copying a picture costs a fraction of
// drawing the smoothed translucent box: the raster engine hands a shape of more than about a hundred spans to its
// thread pool, whose wake-ups cost more than the drawing.
class Panel_Pictures
{
public:
    // Pictures up to this many pixels are kept; larger panels are drawn.
    static constexpr qint64 Largest = 256 * 256;
    // The picture's edge around the box, in pixels.
    static constexpr int Margin = 1;

    const QImage& Picture(QSize device, QSizeF size, bool smooth)
    {
        const Key key { device.width(), device.height(), size.width(), size.height(), smooth };
        if (const auto found = Kept.find(key); found != Kept.end())
            return found->second;
        if (Pixels + qint64(device.width()) * device.height() > Budget) {
            Kept.clear();
            Pixels = 0;
        }
        // A pen thinner than a pixel is smoothed over a pixel beyond the box.
        QImage picture(device + QSize(2 * Margin, 2 * Margin), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing, smooth);
        painter.translate(Margin, Margin);
        painter.scale(device.width() / size.width(), device.height() / size.height());
        Draw_Panel_Box(painter, size);
        painter.end();
        ++Made;
        Pixels += qint64(device.width()) * device.height();
        return Kept.emplace(key, std::move(picture)).first->second;
    }

    int Pictures_Made() const { return Made; }

private:
    using Key = std::tuple<int, int, qreal, qreal, bool>;
    // About four megabytes.
    static constexpr qint64 Budget = 1024 * 1024;
    std::map<Key, QImage> Kept;
    qint64 Pixels = 0;
    int Made = 0;
};

Panel_Pictures& Pictures()
{
    static Panel_Pictures pictures;
    return pictures;
}

} // namespace

// A panel that the painter only scales and moves is copied from the picture of its box at the device's whole
// pixels (within half a pixel of its place). Others, and large ones, are drawn.
void Vector_Panel::Paint(QPainter& painter)
{
    const QSizeF size = Size();
    const QTransform to_device = painter.combinedTransform();
    const QPaintDevice* device = painter.device();
    if (to_device.type() <= QTransform::TxScale && to_device.m11() > 0 && to_device.m22() > 0 && device
        && device->devicePixelRatio() == 1 && size.width() > 0 && size.height() > 0) {
        const QRectF place = to_device.mapRect(QRectF(QPointF(0, 0), size));
        const QPoint top_left(qRound(place.left()), qRound(place.top()));
        const QSize whole(qRound(place.right()) - top_left.x(), qRound(place.bottom()) - top_left.y());
        if (!whole.isEmpty() && qint64(whole.width()) * whole.height() <= Panel_Pictures::Largest) {
            const QImage& picture = Pictures().Picture(whole, size, painter.testRenderHint(QPainter::Antialiasing));
            painter.save();
            painter.resetTransform();
            painter.drawImage(top_left - QPoint(Panel_Pictures::Margin, Panel_Pictures::Margin), picture);
            painter.restore();
            return;
        }
    }
    Draw_Panel_Box(painter, size);
}

int Vector_Panel::Pictures_Made()
{
    return Pictures().Pictures_Made();
}

namespace
{

double Channel_Luminance(double c)
{
    c /= 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c)
{
    return 0.2126 * Channel_Luminance(c.red()) + 0.7152 * Channel_Luminance(c.green())
        + 0.0722 * Channel_Luminance(c.blue());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour a text of `colour` is drawn in over the window's `fill`: as it is when it stands out enough from the
// fill over a dark desktop, else moved towards white or black until it does.
QColor Readable_Over(const QColor& colour, const QColor& fill)
{
    const double a = fill.alphaF();
    const QColor background(int(fill.red() * a), int(fill.green() * a), int(fill.blue() * a));
    // The contrast asked of ordinary text.
    constexpr double Wanted = 4.5;
    if (Contrast(colour, background) >= Wanted)
        return colour;
    const QColor towards = Luminance(background) < 0.2 ? QColor(Qt::white) : QColor(Qt::black);
    QColor drawn = colour;
    for (int step = 1; step <= 10 && Contrast(drawn, background) < Wanted; ++step) {
        const double t = step / 10.0;
        drawn = QColor(int(colour.red() + (towards.red() - colour.red()) * t),
            int(colour.green() + (towards.green() - colour.green()) * t),
            int(colour.blue() + (towards.blue() - colour.blue()) * t), colour.alpha());
    }
    return drawn;
}

} // namespace

QColor Readable_On_HUD(const QGraphicsItem* item, const QColor& colour)
{
    const Vector_HUD_Window* hud = nullptr;
    for (const QGraphicsItem* up = item ? item->parentItem() : nullptr; up && !hud; up = up->parentItem())
        hud = dynamic_cast<const Vector_HUD_Window*>(up);
    if (!hud || colour.alpha() == 0)
        return colour;
    const QColor fill = hud->Fill().Colour;
    // Every label asks at every repaint, with one of a few colours: the last answers are kept.
    struct Answer {
        QColor Colour, Fill, Drawn;
    };
    thread_local std::array<Answer, 8> answers {};
    thread_local size_t next = 0;
    for (const Answer& answer : answers)
        if (answer.Drawn.isValid() && answer.Colour == colour && answer.Fill == fill)
            return answer.Drawn;
    const QColor drawn = Readable_Over(colour, fill);
    answers[next] = { colour, fill, drawn };
    next = (next + 1) % answers.size();
    return drawn;
}
