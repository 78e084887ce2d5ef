#include "platform/forms/value_slot.h"

#include "platform/forms/large_text_label.h"
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPicture>
#include <typeinfo>

Value_Slot::Value_Slot(QWidget* held)
    : QWidget(held->parentWidget())
    , Shown(held)
{
    // A label hidden on purpose keeps the slot hidden until it is shown.
    const bool hidden = held->isHidden() && held->testAttribute(Qt::WA_WState_ExplicitShowHide);
    held->setParent(this);
    held->setGeometry(rect());
    held->setVisible(!hidden);
    setVisible(!hidden);
    Known = Hints_Now();
    setSizePolicy(Known.Policy);
    setMinimumSize(Known.Minimum);
    setMaximumSize(Known.Maximum);
    held->installEventFilter(this);
}

std::optional<Value_Slot::Label_Look> Value_Slot::Look_Now() const
{
    // Only a label whose hints are QLabel's own: a subclass may measure otherwise.
    const auto* label = qobject_cast<const QLabel*>(Shown);
    if (!label || (typeid(*label) != typeid(QLabel) && typeid(*label) != typeid(Large_Text_Label)))
        return std::nullopt;
    Label_Look look;
    look.Shape = label->text();
    for (QChar& c : look.Shape) {
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
            c = QLatin1Char('0');
    }
    look.Font = label->font();
    look.Contents = label->contentsMargins();
    look.Frame = label->frameWidth();
    look.Margin = label->margin();
    look.Indent = label->indent();
    look.Format = int(label->textFormat());
    look.Alignment = int(label->alignment());
    look.Word_Wrap = label->wordWrap();
    look.Picture = !label->pixmap().isNull() || label->movie() || !label->picture().isNull();
    return look;
}

bool Value_Slot::Digits_Alike_In(const QFont& font)
{
    // Asked only when a value of a known shape comes, once a font: not on the way to the window's first show.
    if (Digits_Font && *Digits_Font == font && Digits_Font->resolveMask() == font.resolveMask())
        return Digits_Alike;
    Digits_Font = font;
    const QFontMetricsF metrics(font);
    const qreal zero = metrics.horizontalAdvance(QLatin1Char('0'));
    Digits_Alike = true;
    for (char digit = '1'; digit <= '9' && Digits_Alike; ++digit)
        Digits_Alike = metrics.horizontalAdvance(QLatin1Char(digit)) == zero;
    return Digits_Alike;
}

Value_Slot::Hints Value_Slot::Hints_Now()
{
    Hints now { {}, {}, Shown->minimumSize(), Shown->maximumSize(), Shown->sizePolicy(), Shown->hasHeightForWidth() };
    std::optional<Label_Look> look = Look_Now();
    if (look && !look->Picture && look == Measured_Look && Digits_Alike_In(look->Font)) {
        now.Hint = Measured_Hint;
        now.Minimum_Hint = Measured_Minimum_Hint;
        return now;
    }
    now.Hint = Shown->sizeHint();
    now.Minimum_Hint = Shown->minimumSizeHint();
    Measured_Look = look;
    Measured_Hint = now.Hint;
    Measured_Minimum_Hint = now.Minimum_Hint;
    return now;
}

QSize Value_Slot::sizeHint() const
{
    return Shown->sizeHint();
}

QSize Value_Slot::minimumSizeHint() const
{
    return Shown->minimumSizeHint();
}

bool Value_Slot::hasHeightForWidth() const
{
    return Shown->hasHeightForWidth();
}

int Value_Slot::heightForWidth(int width) const
{
    return Shown->heightForWidth(width);
}

void Value_Slot::Follow()
{
    const Hints now = Hints_Now();
    if (now == Known)
        return;
    Known = now;
    setSizePolicy(now.Policy);
    setMinimumSize(now.Minimum);
    setMaximumSize(now.Maximum);
    updateGeometry();
}

bool Value_Slot::event(QEvent* event)
{
    // The held widget's new text or look: a layout pass only if it needs another place.
    if (event->type() == QEvent::LayoutRequest) {
        Follow();
        return true;
    }
    return QWidget::event(event);
}

bool Value_Slot::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Shown) {
        // A new style may measure the same text otherwise.
        if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
            Measured_Look.reset();
        if (event->type() == QEvent::ShowToParent && isHidden())
            show();
        else if (event->type() == QEvent::HideToParent && !isHidden())
            hide();
    }
    return false;
}

void Value_Slot::resizeEvent(QResizeEvent*)
{
    Shown->setGeometry(rect());
}

void Value_Slot::showEvent(QShowEvent*)
{
    // What changed while the slot was hidden asked for nothing.
    Follow();
}
