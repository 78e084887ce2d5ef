/*
 * Draws one frame of a waiting animation into a new image: all spokes first, then one spoke over
 * them in the highlight colour. Nothing is kept between calls; the highlight moves because the
 * caller passes the returned Next back as current.
 */
#include "calibration/forms/wait_spinner.h"
#include <QPainter>
#include <cmath>
#include <numbers>

namespace
{
QPoint Spoke_End(int c, int r, int i, int n)
{
    // Spoke 0 points straight down and a rising i turns clockwise: with n = 20, spoke 5 gets 270
    // degrees and ends at (c - r, c).
    const double theta = (360.0 - double(i) * 360.0 / n) * std::numbers::pi / 180.0;
    return { c + int(r * std::sin(theta)), c + int(r * std::cos(theta)) };
}
} // namespace

Wait_Spinner_Frame Draw_Wait_Spinner(const Wait_Spinner_Params& p, int current)
{
    Wait_Spinner_Frame frame;
    const int n = std::max(p.Spokes, 1);
    // Next runs from 0 to n inclusive: with 20 spokes 19 gives 20, and 20 gives 0.
    frame.Next = current >= n || current < 0 ? 0 : current + 1;
    frame.Image = QImage(std::max(p.Width, 1), std::max(p.Height, 1), QImage::Format_ARGB32_Premultiplied);
    frame.Image.fill(p.Background);
    const int c = p.Width / 2;
    const int r = c - p.Inset;
    QPainter painter(&frame.Image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(p.Spoke_Colour, p.Pen_Width, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    for (int i = 0; i <= n; ++i)
        painter.drawLine(QPoint(c, c), Spoke_End(c, r, i, n));
    pen.setColor(p.Current_Colour);
    painter.setPen(pen);
    painter.drawLine(QPoint(c, c), Spoke_End(c, r, frame.Next, n));
    return frame;
}
