#include "platform/forms/cfg_up_down.h"
#include <QLineEdit>
#include <QSignalBlocker>

CFG_Up_Down::CFG_Up_Down(QWidget* parent)
    : QSpinBox(parent)
{
    setRange(0, 100);
    // Only the arrows show: the number is the paired edit's.
    lineEdit()->setReadOnly(true);
    lineEdit()->setFixedWidth(0);
    setFixedWidth(20);
}

void CFG_Up_Down::Set_Position(int position)
{
    const QSignalBlocker block(this);
    setValue(position);
}

void CFG_Up_Down::Step(bool up)
{
    Set_Position(value() + (up ? singleStep() : -singleStep()));
    emit Clicked(up);
}

void CFG_Up_Down::stepBy(int steps)
{
    if (steps == 0)
        return;
    Step(steps > 0);
}

QSize CFG_Up_Down::sizeHint() const
{
    return { 20, QSpinBox::sizeHint().height() };
}
