#include "platform/forms/gauges.h"
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

void Show_Gauge_Value(QProgressBar& gauge, int value)
{
    if (gauge.value() == value)
        return;
    // Held updates (a parent's) bring the whole gauge back when they end.
    if (!gauge.updatesEnabled()) {
        gauge.setValue(value);
        return;
    }
    // With updates held, setValue paints nothing; letting them go again asks for one repaint of the gauge.
    gauge.setUpdatesEnabled(false);
    gauge.setValue(value);
    gauge.setUpdatesEnabled(true);
}

namespace
{
// The line edit's own style option, as its paintEvent builds it.
struct Line_Edit_Option : QLineEdit {
    static QStyleOptionFrame Of(const QLineEdit& box)
    {
        QStyleOptionFrame option;
        (box.*&Line_Edit_Option::initStyleOption)(&option);
        return option;
    }
};
} // namespace

void Show_Box_Text(QLineEdit& box, const QString& text)
{
    if (box.text() == text)
        return;
    if (!box.isVisible() || !box.updatesEnabled() || box.hasFocus()) {
        box.setText(text);
        return;
    }
    const QStyleOptionFrame option = Line_Edit_Option::Of(box);
    // The line edit draws its text clipped to this rectangle less its text margins.
    const QRect inside = box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box);
    box.setAttribute(Qt::WA_UpdatesDisabled, true);
    box.setText(text);
    box.setAttribute(Qt::WA_UpdatesDisabled, false);
    box.update(inside);
}

void Show_Gauge_Progress(QProgressBar& gauge, int progress, int maximum)
{
    const int top = std::max(1, maximum);
    gauge.setMaximum(top);
    Show_Gauge_Value(gauge, std::clamp(progress, 0, top));
}

Flat_Gauge::Flat_Gauge(QWidget* parent)
    : QProgressBar(parent)
{
    setTextVisible(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int Flat_Gauge::Bar_Width() const
{
    const qint64 span = qint64(maximum()) - minimum();
    const int inner = std::max(0, width() - 2);
    if (span <= 0)
        return 0;
    // value() is below the minimum after a reset.
    const qint64 done = std::clamp<qint64>(qint64(value()) - minimum(), 0, span);
    return int(done * inner / span);
}

void Flat_Gauge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    p.fillRect(inner, palette().color(QPalette::Base));
    p.fillRect(QRect(inner.left(), inner.top(), Bar_Width(), inner.height()), palette().color(QPalette::Highlight));
    // The one-pixel frame as four fills: a pen's outline is drawn pixel by pixel, which at every reply cost more
    // than the rest of the gauge.
    const QColor frame = palette().color(QPalette::Mid);
    const QRect r = rect();
    if (r.width() < 3 || r.height() < 3) {
        p.setPen(frame);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        return;
    }
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), frame);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), frame);
    p.fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), frame);
    p.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), frame);
}
