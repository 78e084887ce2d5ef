#include "ui3d/forms/osc_3d_drawing.h"
#include <QPainter>
#include <QPainterPath>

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

std::array<QImage, 2> OSC_3D_Draw_Scales(
    const OSC_3D_Traces& t, QSize side, const std::array<QString, 4>& units, const OSC_3D_Look& look)
{
    std::array<QImage, 2> images;
    const int w = std::max(1, side.width()), h = std::max(1, side.height());
    const auto lines = t.Scale_Lines(units);
    const double text_h = QFontMetricsF(look.Font).height();
    for (size_t i = 0; i < 2; ++i) {
        images[i] = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
        images[i].fill(Qt::transparent);
        QPainter p(&images[i]);
        p.setPen(look.Text);
        p.setFont(look.Font);
        const double mid = w / 2.0;
        // The ticks point at the diagram: the left strip's on its right half, the right strip's on its left.
        const double x0 = i == 0 ? mid : 0, x1 = i == 0 ? w : mid;
        const Qt::Alignment align = (i == 0 ? Qt::AlignRight : Qt::AlignLeft);
        const QRectF text_column = i == 0 ? QRectF(0, 0, w - 4, h) : QRectF(4, 0, w - 4, h);
        for (const OSC_3D_Scale_Line& line : lines) {
            // Fit the grid line into the strip's height, which is the diagram's.
            const double y = line.Y * h / std::max(1.0, t.Height);
            p.drawLine(QPointF(x0, y), QPointF(x1, y));
            const QString above = i == 0 ? line.Left_Above : line.Right_Above;
            const QString below = i == 0 ? line.Left_Below : line.Right_Below;
            // The top line has no room above it: its two unit texts go under it.
            const double above_y = &line == &lines.front() ? y : y - text_h;
            const double below_y = &line == &lines.front() ? y + text_h : y;
            p.drawText(QRectF(text_column.x(), above_y, text_column.width(), text_h), align | Qt::AlignBottom, above);
            p.drawText(QRectF(text_column.x(), below_y, text_column.width(), text_h), align | Qt::AlignTop, below);
        }
        p.drawLine(QPointF(x0, h - 0.5), QPointF(x1, h - 0.5));
        p.drawLine(QPointF(mid, 0), QPointF(mid, h));
    }
    return images;
}
