#include "ui3d/forms/osc_3d_drawing.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

QImage OSC_3D_Draw_Diagram(const OSC_3D_Traces& t, const OSC_3D_Look& look)
{
    const int w = std::max(1, int(t.Width)), h = std::max(1, int(t.Height));
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    QColor grid = look.Grid;
    grid.setAlphaF(grid.alphaF() * t.Options.Grid_Opacity / 100.0);
    p.setPen(QPen(grid, 1));
    for (int k = 0; k < 10; ++k)
        p.drawLine(QPointF(0.5 + k * t.Width / 10, 0), QPointF(0.5 + k * t.Width / 10, t.Height));
    p.drawLine(QPointF(t.Width - 0.5, 0), QPointF(t.Width - 0.5, t.Height));
    const int s = t.Options.Scale_Step;
    for (int k = 0; k < s; ++k)
        p.drawLine(QPointF(0, 0.5 + k * t.Height / s), QPointF(t.Width, 0.5 + k * t.Height / s));
    p.drawLine(QPointF(0, t.Height - 0.5), QPointF(t.Width, t.Height - 0.5));

    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.drawLine(QPointF(t.Cursor_X, 0), QPointF(t.Cursor_X, t.Height));

    p.setRenderHint(QPainter::Antialiasing);
    const double step = t.Pixels_Per_Sample;
    for (int set = 1; set <= t.Sets_Drawn; ++set)
        for (int c = 0; c < OSC_3D_Channels; ++c) {
            if (!t.Channels[size_t(c)].Shown[size_t(set - 1)] || t.Last < 1)
                continue;
            QPainterPath path(QPointF(0, t.Sample_Y(set, c, 0)));
            for (int j = 1; j <= t.Last; ++j)
                path.lineTo(j * step, t.Sample_Y(set, c, j));
            QPen pen(look.Channel[size_t(c)], t.Options.Line_Width);
            if (set == 2)
                pen.setStyle(Qt::DotLine);
            p.strokePath(path, pen);
        }
    return image;
}

int OSC_3D_Scale_Font_Size(double division, int largest)
{
    // Two texts share a division: one under its upper line, one over its lower line.
    for (int size = largest; size > OSC_3D_Smallest_Scale_Font; --size) {
        QFont font;
        font.setPixelSize(size);
        if (2 * QFontMetricsF(font).height() <= division)
            return size;
    }
    return OSC_3D_Smallest_Scale_Font;
}

std::array<QImage, 2> OSC_3D_Draw_Scales(
    const OSC_3D_Traces& t, QSize side, const std::array<QString, 4>& units, const OSC_3D_Look& look)
{
    std::array<QImage, 2> images;
    const int w = std::max(1, side.width()), h = std::max(1, side.height());
    const auto lines = t.Scale_Lines(units);
    // The strips reach above the diagram by the room the top line's upper unit text takes; their grid lines are
    // the diagram's, moved down by that room.
    const double top = std::max(0.0, h - t.Height);
    const double division = lines.isEmpty() ? h : std::max(1.0, t.Height) / lines.size();
    QFont font = look.Font;
    font.setPixelSize(OSC_3D_Scale_Font_Size(division, look.Font.pixelSize() > 0 ? look.Font.pixelSize() : 9));
    const double text_h = QFontMetricsF(font).height();
    // Where even the smallest texts would run into each other, only every second (third ...) line is numbered.
    const int stride = std::max(1, int(std::ceil(2 * text_h / division - 0.01)));
    for (size_t i = 0; i < 2; ++i) {
        images[i] = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
        images[i].fill(Qt::transparent);
        QPainter p(&images[i]);
        p.setPen(look.Text);
        p.setFont(font);
        const double mid = w / 2.0;
        // The ticks point at the diagram: the left strip's on its right half, the right strip's on its left.
        const double x0 = i == 0 ? mid : 0, x1 = i == 0 ? w : mid;
        const Qt::Alignment align = (i == 0 ? Qt::AlignRight : Qt::AlignLeft);
        const QRectF text_column = i == 0 ? QRectF(0, 0, w - 4, h) : QRectF(4, 0, w - 4, h);
        for (qsizetype k = 0; k < lines.size(); ++k) {
            const OSC_3D_Scale_Line& line = lines[k];
            const double y = top + line.Y;
            p.drawLine(QPointF(x0, y), QPointF(x1, y));
            // The top line carries the units; the numbers count up from the bottom line.
            if (k > 0 && (lines.size() - k) % stride != 0)
                continue;
            const QString above = i == 0 ? line.Left_Above : line.Right_Above;
            const QString below = i == 0 ? line.Left_Below : line.Right_Below;
            p.drawText(
                QRectF(text_column.x(), y - text_h, text_column.width(), text_h), align | Qt::AlignBottom, above);
            p.drawText(QRectF(text_column.x(), y, text_column.width(), text_h), align | Qt::AlignTop, below);
        }
        p.drawLine(QPointF(x0, top + t.Height - 0.5), QPointF(x1, top + t.Height - 0.5));
        p.drawLine(QPointF(mid, top), QPointF(mid, h));
    }
    return images;
}
