#include "platform/forms/cfg_up_down.h"
#include <QAbstractSpinBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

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

double Typed_Number(const QString& text, bool* ok)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool valid = false;
    const double number = t.toDouble(&valid);
    valid = valid && std::isfinite(number);
    if (ok)
        *ok = valid;
    return valid ? number : 0;
}

void CFG_Up_Down::Associate(QLineEdit* edit, std::function<QString(int)> text_of)
{
    if (Edit)
        Edit->removeEventFilter(this);
    Edit = edit;
    Text_Of = std::move(text_of);
    if (!Edit)
        return;
    Edit->setReadOnly(false);
    // Digits, a sign and one decimal separator; the range is checked when the number is applied.
    Edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^\\s*-?\\d{0,7}([.,]\\d{0,4})?\\s*$")), Edit));
    Edit->installEventFilter(this);
}

int CFG_Up_Down::Position_Of(double number) const
{
    const auto shown = [this](int position) { return Shown_Number(position); };
    // The display rules rise (or, as a frequency from a period, fall) with the position: the first position
    // shown at or beyond the number, or the one before it, whichever is nearer (the earlier one on a tie).
    const double sign = shown(maximum()) < shown(minimum()) ? -1 : 1;
    int low = minimum(), high = maximum();
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (sign * shown(mid) < sign * number)
            low = mid + 1;
        else
            high = mid;
    }
    if (low > minimum() && std::abs(shown(low - 1) - number) <= std::abs(shown(low) - number))
        return low - 1;
    return low;
}

void CFG_Up_Down::Show_Position()
{
    if (Edit && Text_Of)
        Edit->setText(Text_Of(Position()));
}

double CFG_Up_Down::Shown_Number(int position) const
{
    bool ok = false;
    const double v = Text_Of ? Typed_Number(Text_Of(position), &ok) : position;
    return ok || !Text_Of ? v : double(position);
}

bool CFG_Up_Down::Outside(double number) const
{
    const double a = Shown_Number(minimum());
    const double b = Shown_Number(maximum());
    return number < std::min(a, b) || number > std::max(a, b);
}

QString CFG_Up_Down::Range_Text() const
{
    QString low = Text_At(minimum());
    QString high = Text_At(maximum());
    bool low_ok = false, high_ok = false;
    if (Typed_Number(low, &low_ok) > Typed_Number(high, &high_ok) && low_ok && high_ok)
        std::swap(low, high);
    return low + QStringLiteral(" - ") + high;
}

bool CFG_Up_Down::Enter_Text(const QString& text)
{
    bool ok = false;
    const double number = Typed_Number(text, &ok);
    if (ok && isEnabled()) {
        const int old = Position();
        const int position = Position_Of(number);
        if (position != old) {
            Set_Position(position);
            Typing = true;
            emit Clicked(position > old);
            Typing = false;
        }
        if (Outside(number))
            emit Typed_Out_Of_Range(text.trimmed());
    }
    // The handler shows the value; where it does not, or nothing changed, the edit shows the position.
    if (Edit && (Edit->isModified() || Edit->text() == text))
        Show_Position();
    return ok;
}

bool CFG_Up_Down::eventFilter(QObject* watched, QEvent* event)
{
    // Only keys and focus matter; the cast fails while the edit is being destroyed.
    const QEvent::Type type = event->type();
    auto* edit = type == QEvent::KeyPress || type == QEvent::FocusOut ? qobject_cast<QLineEdit*>(watched) : nullptr;
    if (!edit || edit != Edit || Edit->isReadOnly())
        return QSpinBox::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter applies the field and goes no further (a window's default button is not pressed).
            if (Edit->isModified())
                Enter_Text(Edit->text());
            return true;
        } else if (key == Qt::Key_Escape) {
            if (Edit->isModified()) {
                Show_Position();
                return true;
            }
        } else if ((key == Qt::Key_Up || key == Qt::Key_Down) && Edit->isModified()) {
            // An arrow steps from the typed value.
            Enter_Text(Edit->text());
        }
        break;
    }
    case QEvent::FocusOut: {
        // Leaving the edit applies it; a window or menu popping up over it does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (Edit->isModified() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Enter_Text(Edit->text());
        break;
    }
    default:
        break;
    }
    return QSpinBox::eventFilter(watched, event);
}

namespace
{
// Enter applies a spin box's number; Esc in a box whose text the fitter changed shows the value again instead of
// closing the window.
class Spin_Escape : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QAbstractSpinBox*>(watched);
        if (!box || event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* edit = box->findChild<QLineEdit*>();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter applies the number and goes no further (a window's default button is not pressed).
            box->interpretText();
            if (edit)
                edit->setModified(false);
            return true;
        }
        if (key == Qt::Key_Escape) {
            if (edit && edit->isModified()) {
                const QSignalBlocker block(box);
                if (auto* spin = qobject_cast<QSpinBox*>(box))
                    spin->setValue(spin->value());
                else if (auto* real = qobject_cast<QDoubleSpinBox*>(box))
                    real->setValue(real->value());
                edit->setModified(false);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void Typed_Spin_Entry(QAbstractSpinBox* box)
{
    box->setKeyboardTracking(false);
    box->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    box->installEventFilter(new Spin_Escape(box));
}

void Show_Spin_Value(QSpinBox* box, int value)
{
    if (box->value() == value)
        return;
    box->setValue(value);
}
