#include "platform/forms/value_slot.h"

#include <QEvent>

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

Value_Slot::Hints Value_Slot::Hints_Now() const
{
    return { Shown->sizeHint(), Shown->minimumSizeHint(), Shown->minimumSize(), Shown->maximumSize(),
        Shown->sizePolicy(), Shown->hasHeightForWidth() };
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
