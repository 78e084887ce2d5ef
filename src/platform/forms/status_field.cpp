#include "platform/forms/status_field.h"
#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace
{
// Text advances are fractional: a pixel more on each side keeps the last letter inside.
constexpr int Rounding_Room = 2;
} // namespace

Status_Field::Status_Field(QWidget* parent, Qt::TextElideMode elide)
    : QLabel(parent)
    , Elide(elide)
{
}

QStringList Status_Field::Lines_At(const QString& text, const QFont& font, int width)
{
    if (text.isEmpty())
        return { QString() };
    QTextLayout layout(text, font);
    QTextOption option;
    // Between words and where a path or a name may break (after a slash or a dash), never inside a value.
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        if (lines.size() == 2 || std::ceil(line.naturalTextWidth()) > width) {
            lines.clear();
            break;
        }
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

int Status_Field::Two_Line_Width(const QString& text) const
{
    if (text.isEmpty())
        return 0;
    if (const auto known = Two_Line_Widths.constFind(text); known != Two_Line_Widths.cend())
        return *known;
    // The least width of two lines lies between half the line (less the space it may break at) and the line.
    const QFontMetricsF metrics(font());
    int high = int(std::ceil(metrics.horizontalAdvance(text)));
    // (A text of more than two lines of its own is measured as one.)
    for (int more = 0; more < 8 && Lines_At(text, font(), high).isEmpty(); ++more)
        ++high;
    int low = std::max(0, int((high - metrics.horizontalAdvance(QLatin1Char(' '))) / 2) - 2);
    if (!Lines_At(text, font(), low).isEmpty())
        low = 0;
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        if (Lines_At(text, font(), middle).isEmpty())
            low = middle;
        else
            high = middle;
    }
    // Values come and go: what was measured is kept for a few texts only.
    if (Two_Line_Widths.size() > 32)
        Two_Line_Widths.clear();
    Two_Line_Widths.insert(text, high);
    return high;
}

int Status_Field::Around() const
{
    return 2 * frameWidth() + 2 * Side_Margin + Rounding_Room;
}

int Status_Field::Text_Room() const
{
    return contentsRect().width() - 2 * Side_Margin - Rounding_Room;
}

QSize Status_Field::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const int advance
        = int(std::ceil(std::max(metrics.horizontalAdvance(text()), metrics.horizontalAdvance(Widest_Text))));
    return { std::max(minimumWidth(), advance + Around()),
        int(std::ceil(metrics.lineSpacing() + metrics.height())) + 2 * frameWidth() + Rounding_Room };
}

QSize Status_Field::minimumSizeHint() const
{
    const int height = sizeHint().height();
    if (Whole_Text)
        return { std::max(Whole_Text_Floor, std::max(Two_Line_Width(text()), Two_Line_Width(Widest_Text)) + Around()),
            height };
    return { std::max(minimumWidth(), Around() + fontMetrics().height()), height };
}

void Status_Field::Set_Widest_Text(const QString& text)
{
    Widest_Text = text;
    updateGeometry();
}

void Status_Field::Set_Whole_Text(bool whole)
{
    // A layout takes a minimum width set on the widget before its hint: the floor moves into the hint.
    if (whole && minimumWidth() > 0) {
        Whole_Text_Floor = minimumWidth();
        setMinimumWidth(0);
    }
    Whole_Text = whole;
    updateGeometry();
}

void Status_Field::Set_Side_Margin(int margin)
{
    Side_Margin = margin;
    updateGeometry();
    update();
}

QStringList Status_Field::Shown_Lines() const
{
    const QFontMetrics metrics(font());
    const int room = Text_Room();
    if (contentsRect().height() >= metrics.lineSpacing() + metrics.height()) {
        const QStringList lines = Lines_At(text(), font(), room);
        if (!lines.isEmpty())
            return lines;
    } else if (std::ceil(QFontMetricsF(font()).horizontalAdvance(text())) <= room) {
        return { text() };
    }
    return { metrics.elidedText(text(), Elide, std::max(0, room)) };
}

void Status_Field::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QStringList lines = Shown_Lines();
    const QFontMetrics metrics(font());
    const QRect inside = contentsRect().adjusted(Side_Margin, 0, -Side_Margin, 0);
    if (lines.size() == 1) {
        // One line where a label draws it.
        painter.drawText(inside, int(alignment()), lines.front());
        return;
    }
    const int block = int(lines.size() - 1) * metrics.lineSpacing() + metrics.height();
    int top = inside.top();
    if (alignment() & Qt::AlignVCenter)
        top += (inside.height() - block) / 2;
    else if (alignment() & Qt::AlignBottom)
        top += inside.height() - block;
    const int horizontal = int(alignment() & Qt::AlignHorizontal_Mask);
    for (const QString& line : lines) {
        painter.drawText(
            QRect(inside.left(), top, inside.width(), metrics.height()), horizontal | Qt::AlignVCenter, line.trimmed());
        top += metrics.lineSpacing();
    }
}

bool Status_Field::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && Shown_Text() != text()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}

void Status_Field::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        Two_Line_Widths.clear();
    QLabel::changeEvent(event);
}
