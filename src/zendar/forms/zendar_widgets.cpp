/*
 * Paints the main window's own widgets: dial, trend, switch panel, calibration diagram, wait
 * spinner and fitted text labels. Setters store a value and ask Qt for a repaint, as small as
 * possible or none if the picture would not change; the paint handlers then draw from the stored
 * state alone. Most pictures are computed in fixed design coordinates and scaled to the widget's
 * size. The dial also keeps its face and hub as ready images, since only the needle moves between
 * readings.
 */
#include "zendar/forms/zendar_widgets.h"
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>

// The design size is the side of the square in which face and needle are computed; painting
// divides by it, so it must be above zero.
Zendar_Dial::Zendar_Dial(const Dial_Scale& scale, int design_size, QWidget* parent)
    : QWidget(parent)
    , Scale(scale)
    , Design(design_size)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void Zendar_Dial::Set_Value(double value)
{
    // With no needle on the screen yet there is no old place to clear, so only the new needle's
    // area is repainted.
    if (!Valued) {
        Valued = true;
        Shown = value;
        update(Needle_Rect(value));
        return;
    }
    if (value == Shown)
        return;
    // The needle is drawn at whole design points: a value that leaves it where it is needs no drawing.
    const bool moved = Needle_Points(Scale, value, Design) != Needle_Points(Scale, Shown, Design);
    if (!moved) {
        Shown = value;
        return;
    }
    // Only where the needle was and where it goes: the face beneath is the same picture.
    const QRect was = Needle_Rect(Shown);
    Shown = value;
    update(was.united(Needle_Rect(value)));
}

// The old value stays in Shown just long enough to tell which area to clear; with Valued off,
// painting stops after the face.
void Zendar_Dial::Set_No_Value()
{
    if (!Valued)
        return;
    Valued = false;
    update(Needle_Rect(Shown));
}

// The area is worked out in design points, then scaled and moved to the centred square. For a 200
// x 150 widget and design size 100, side is 150, scale 1.5 and origin (25, 0): the hub alone spans
// 45 to 55, so x runs from 92.5 to 107.5, and rounding outward plus one pixel gives 91 to 109. If
// it were too small, traces of the old needle would stay behind.
QRect Zendar_Dial::Needle_Rect(double value) const
{
    const int side = std::min(width(), height());
    if (side <= 0)
        return {};
    const double r = Design / 2.0;
    // The hub, then the needle's corners; a design point more all round for the pen and the smoothing.
    double left = r - 3, top = r - 3, right = r + 3, bottom = r + 3;
    for (const QPoint& p : Needle_Points(Scale, value, Design)) {
        left = std::min(left, double(p.x()));
        right = std::max(right, double(p.x()));
        top = std::min(top, double(p.y()));
        bottom = std::max(bottom, double(p.y()));
    }
    const double scale = side / double(Design);
    const QPointF origin((width() - side) / 2.0, (height() - side) / 2.0);
    const QRectF design(QPointF(left - 2, top - 2), QPointF(right + 2, bottom + 2));
    return QRectF(origin + design.topLeft() * scale, design.size() * scale).toAlignedRect().adjusted(-1, -1, 1, 1);
}

// The face does not depend on this colour and is kept; the hub's image is made again at the next
// paint because its stored colour no longer matches.
void Zendar_Dial::Set_Needle_Colour(const QColor& colour)
{
    Needle = colour;
    update();
}

void Zendar_Dial::Draw_Face(QPainter& painter) const
{
    const QRectF face(2, 2, Design - 4, Design - 4);
    painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 2));
    painter.setBrush(QColor(0xF4, 0xF4, 0xF4));
    painter.drawEllipse(face);
    // The scale: ticks from the start angle to the end angle, measured as the needle is; the numbered ones longer.
    const double r = Design / 2.0;
    const int intervals = Dial_Intervals(Scale);
    const std::vector<Dial_Number> numbers = Dial_Numbers(Scale);
    // Angles start at the bottom, since y grows downward, and run counter-clockwise: 0 is down, 90
    // right, 180 up. A scale from 315 to 45 degrees thus goes clockwise from lower left over the
    // top to lower right.
    auto at = [r](double deg, double radius) {
        const double rad = deg * M_PI / 180;
        return QPointF(r + std::sin(rad) * radius, r + std::cos(rad) * radius);
    };
    painter.setPen(QPen(Qt::black, 1.5));
    for (int i = 0; i <= intervals; ++i) {
        const double deg = Scale.Start_Deg - i * (Scale.Start_Deg - Scale.End_Deg) / intervals;
        // Both angles are computed in floating point, so they are matched within 0.01 degree
        // instead of exactly.
        const bool numbered = std::any_of(
            numbers.begin(), numbers.end(), [deg](const Dial_Number& n) { return std::abs(n.Deg - deg) < 0.01; });
        // Ticks end 4 points inside the radius; a numbered one is 10 points long, a plain one 5.
        painter.drawLine(at(deg, r - (numbered ? 14 : 9)), at(deg, r - 4));
    }
    // The numbers inside the ticks, sized with the dial.
    QFont font = painter.font();
    font.setBold(false);
    font.setPixelSize(std::max(7, Design / 11));
    painter.setFont(font);
    // With design size 110 the radius is 55 and the font 10 pixels, so the numbers are centred 55
    // - 14 - 9 = 32 points from the middle, inside the long ticks.
    const double text_radius = r - 14 - font.pixelSize() * 0.9;
    for (const Dial_Number& n : numbers) {
        const QPointF centre = at(n.Deg, text_radius);
        const QRectF box(
            centre.x() - Design / 4.0, centre.y() - font.pixelSize(), Design / 2.0, 2.0 * font.pixelSize());
        painter.drawText(box, Qt::AlignCenter, n.Text);
    }
}

void Zendar_Dial::paintEvent(QPaintEvent*)
{
    const int side = std::min(width(), height());
    if (side <= 0)
        return;
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(qRound(side * ratio), qRound(side * ratio));
    // The face is drawn again only when its size in device pixels changes: a side of 100 at ratio
    // 1.5 needs 150 pixels. The ratio is set before the painter opens, so that drawing is in
    // logical units.
    if (Face.size() != pixels) {
        Face = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        Face.setDevicePixelRatio(ratio);
        Face.fill(Qt::transparent);
        QPainter face(&Face);
        face.setRenderHint(QPainter::Antialiasing);
        face.scale(side / double(Design), side / double(Design));
        Draw_Face(face);
    }
    QPainter painter(this);
    painter.translate((width() - side) / 2.0, (height() - side) / 2.0);
    painter.drawImage(QPointF(0, 0), Face);
    if (!Valued)
        return; // the face alone: no reading
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / double(Design), side / double(Design));
    const double r = Design / 2.0;
    const std::array<QPoint, 3> points = Needle_Points(Scale, Shown, Design);
    painter.setPen(QPen(Needle, 2));
    painter.setBrush(Needle);
    painter.drawPolygon(points.data(), 3);
    // The hub does not move: drawn once into a picture placed on the same pixels, at the same fraction of one.
    const double scale = side / double(Design);
    const QPointF centre((width() - side) / 2.0 + r * scale, (height() - side) / 2.0 + r * scale);
    const double reach = 5 * scale + 2;
    // The image starts on a whole pixel and the centre's fraction goes into the drawing inside it.
    // With scale 1.5 and centre (100, 75), reach is 9.5, the corner (90, 65) and the extent 21,
    // which leaves room around a hub of radius 6.
    const QPoint corner(int(std::floor(centre.x() - reach)), int(std::floor(centre.y() - reach)));
    if (Hub.isNull() || Hub_Centre != centre || Hub_Colour != Needle || Hub.devicePixelRatio() != ratio) {
        const int extent = int(std::ceil(2 * reach)) + 2;
        Hub = QImage(QSize(extent, extent) * ratio, QImage::Format_ARGB32_Premultiplied);
        Hub.setDevicePixelRatio(ratio);
        Hub.fill(Qt::transparent);
        QPainter hub(&Hub);
        hub.setRenderHint(QPainter::Antialiasing);
        hub.translate(centre - QPointF(corner));
        hub.scale(scale, scale);
        hub.setPen(QPen(Needle, 2));
        hub.setBrush(Needle);
        hub.drawEllipse(QPointF(0, 0), 3, 3);
        Hub_Centre = centre;
        Hub_Colour = Needle;
    }
    // The corner already includes the centring offset and the scale, so both must be taken off the
    // painter before the image is placed.
    painter.resetTransform();
    painter.drawImage(corner, Hub);
}

Zendar_Trend::Zendar_Trend(QWidget* parent)
    : QWidget(parent)
{
    setMinimumHeight(40);
    // The white ground covers every pixel: nothing beneath it is painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Zendar_Trend::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 1));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // Count is the index of the last point, not the number of points: below zero there is nothing
    // to draw, and at zero there is one point and no segment yet.
    if (Trend.Count() < 0 || Trend.Width() <= 0 || Trend.Height() <= 0)
        return;
    // The trend is kept in its design size; the picture stretches it to the widget. The points are placed on the
    // widget here and drawn as plain segments, which the painter draws directly instead of outlining a stretched
    // path at every new sample.
    const double sx = width() / double(Trend.Width());
    const double sy = height() / double(Trend.Height());
    painter.setPen(QPen(QColor(0x80, 0x00, 0x80), 2 * std::min(sx, sy), Qt::SolidLine, Qt::SquareCap));
    // Up to 320 segments fit without a heap allocation; a longer trend still works but allocates.
    QVarLengthArray<QLineF, 320> segments;
    QPointF previous(0, Trend.Row(0) * sy);
    for (int i = 1; i <= Trend.Count(); ++i) {
        const QPointF next(Trend.X(i) * sx, Trend.Row(i) * sy);
        segments.append(QLineF(previous, next));
        previous = next;
    }
    painter.drawLines(segments.constData(), int(segments.size()));
}

Zendar_Pult::Zendar_Pult(QWidget* parent)
    : QWidget(parent)
{
}

// Index 0 of the lit array is red, 1 to 5 are green and 6 is yellow. An unlit LED keeps its hue at
// a quarter of the brightness.
void Zendar_Pult::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    painter.setBrush(QColor(0x20, 0x20, 0x28));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    const std::array<bool, 7>& lit = Panel.Lit();
    const double d = std::min(width() / 7.0, 12.0);
    auto led = [&](int n, QPointF centre, QColor on) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(lit[size_t(n)] ? on : on.darker(400));
        painter.drawEllipse(centre, d / 2, d / 2);
    };
    // Top row: green 5 at the left end .. green 1 at the right end; red lower right, yellow lower left.
    const double top = 6 + d / 2;
    // On a widget 120 wide the greens are centred at 20, 40, 60, 80 and 100, each 12 across; below
    // a width of 84 they shrink with it.
    for (int n = 5; n >= 1; --n)
        led(n, QPointF(width() * (6 - n) / 6.0, top), QColor(0x00, 0xE0, 0x00));
    led(6, QPointF(width() / 6.0, top + d * 1.6), QColor(0xFF, 0xD0, 0x00));
    led(0, QPointF(width() * 5 / 6.0, top + d * 1.6), QColor(0xFF, 0x20, 0x20));
}

Zendar_Diagram::Zendar_Diagram(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(Design_Width / 2, Design_Height / 2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// The points are computed for an area smaller by Inset on each side and then moved in by Inset.
// They are compared with those already drawn, so showing an unchanged map again costs no repaint.
void Zendar_Diagram::Show_Map(const Calibration_Map_Class& map)
{
    std::vector<QPoint> points = Diagram_Points(map, Design_Width - 2 * Inset, Design_Height - 2 * Inset);
    for (QPoint& p : points)
        p += QPoint(Inset, Inset);
    if (points != Drawn_Points) {
        Drawn_Points = std::move(points);
        update();
    }
}

void Zendar_Diagram::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Width and height are scaled separately, so the diagram fills the widget and may be
    // stretched.
    painter.scale(width() / double(Design_Width), height() / double(Design_Height));
    painter.fillRect(QRect(0, 0, Design_Width, Design_Height), QColor(0xC0, 0xDC, 0xC0));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(QRect(0, 0, Design_Width - 1, Design_Height - 1));
    const std::vector<QPoint>& points = Drawn_Points;
    painter.setPen(QPen(QColor(0xFF, 0x00, 0x80), 2));
    // Starting at 1 also covers an empty list and a single point, which have no line.
    for (size_t i = 1; i < points.size(); ++i)
        painter.drawLine(points[i - 1], points[i]);
    for (const QPoint& p : points) {
        // The 6-wide pen around a 2-point circle fills a red disc of radius 4; the thin black ring
        // of radius 3 lies on it. Markers come after the lines so that they stay on top.
        painter.setPen(QPen(Qt::red, 6));
        painter.drawEllipse(QRect(p.x() - 1, p.y() - 1, 2, 2));
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRect(p.x() - 3, p.y() - 3, 6, 6));
    }
}

Zendar_Wait_Spinner::Zendar_Wait_Spinner(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(Spinner_Design_Size, Spinner_Design_Size);
}

void Zendar_Wait_Spinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QPoint centre(Spinner_Design_Size / 2, Spinner_Design_Size / 2);
    painter.setPen(QPen(Qt::green, 3));
    for (int i = 0; i < Spinner_Spokes; ++i)
        painter.drawLine(centre, Spinner_Spoke_End(i, Spinner_Design_Size));
    // The current spoke is drawn last, over its green one.
    painter.setPen(QPen(Qt::red, 3));
    painter.drawLine(centre, Spinner_Spoke_End(Step, Spinner_Design_Size));
}

namespace
{
// Room beside the text inside the frame.
constexpr int Status_Text_Margin = 4;
} // namespace

Zendar_Status_Panel::Zendar_Status_Panel(QWidget* parent, Qt::TextElideMode elide)
    : Status_Field(parent, elide)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    // A label does not fill its ground by default; without this the Window colours set on the
    // panels would not show.
    setAutoFillBackground(true);
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Set_Side_Margin(Status_Text_Margin);
}

Zendar_Caption::Zendar_Caption(QWidget* parent)
    : Wrapped_Label(parent)
{
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    // The text's width is ignored by the layout, so a long word cannot widen the column; Fit makes
    // the letters smaller instead.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void Zendar_Caption::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    Fit();
}

// A width of -1 marks the fit as out of date, and the next paint does it again with the new font.
void Zendar_Caption::changeEvent(QEvent* event)
{
    Wrapped_Label::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        Fitted_Width = -1;
}

void Zendar_Caption::paintEvent(QPaintEvent* event)
{
    // A new text (another language) is fitted before it is drawn.
    if (text() != Fitted_Text || contentsRect().width() != Fitted_Width)
        Fit();
    // A font sized in pixels reports a point size of -1; it is not fitted, and the label draws
    // itself as usual.
    if (Shown_Size <= 0 || qFuzzyCompare(Shown_Size, font().pointSizeF())) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QFont small = font();
    small.setPointSizeF(Shown_Size);
    painter.setFont(small);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), int(alignment()) | Qt::TextWordWrap, text());
}

// Finds the largest size at which each word fits the width; lines are wrapped between words, so
// only single words matter. From 9 points it tries 8.5, 8 and so on, and stops at 7 even if a word
// is still too wide. The size is kept in Shown_Size instead of being set on the label, which would
// raise another font change. With no width yet, the full size stays.
void Zendar_Caption::Fit()
{
    Fitted_Text = text();
    Fitted_Width = contentsRect().width();
    QFont fitted = font();
    const QStringList words = Fitted_Text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const auto fits = [&](const QFont& f) {
        const QFontMetricsF metrics(f);
        return std::all_of(words.begin(), words.end(),
            [&](const QString& word) { return metrics.horizontalAdvance(word) <= Fitted_Width; });
    };
    while (Fitted_Width > 0 && fitted.pointSizeF() > 7 && !fits(fitted))
        fitted.setPointSizeF(std::max(7.0, fitted.pointSizeF() - 0.5));
    Shown_Size = fitted.pointSizeF();
}
