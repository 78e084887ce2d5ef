#pragma once
#include "platform/forms/status_field.h"
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QStringList>
#include <QWidget>

// What a person would see as wrong in a shown window: its frame leaving the screen's free area, a control reaching
// past the bottom or the right edge of the widget that holds it (so that its lower or right part is cut off), or a
// label or button narrower than its one-line text (a status field: a text it cannot show whole on its two lines).
// Controls inside a scroll area's viewport may lie beyond it: the area scrolls to them. Given a widget that is not a
// window, only its controls are judged.
inline QStringList Window_Fit_Findings(QWidget& window, QRect screen_area = {})
{
    QStringList findings;
    if (screen_area.isNull() && window.screen())
        screen_area = window.screen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    if (window.isWindow() && window.isVisible() && !screen_area.isNull() && !screen_area.contains(frame))
        findings << QStringLiteral("%1: frame %2,%3 %4x%5 leaves the screen %6x%7")
                        .arg(window.objectName())
                        .arg(frame.x())
                        .arg(frame.y())
                        .arg(frame.width())
                        .arg(frame.height())
                        .arg(screen_area.width())
                        .arg(screen_area.height());
    const auto in_scroll_area = [&window](const QWidget* w) {
        for (const QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget())
            if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
                area && area->viewport() == p)
                return true;
        return false;
    };
    const auto squeezed = [&findings](const QWidget* widget) {
        const QLayout* layout = widget->layout();
        if (!layout || widget->inherits("QAbstractScrollArea"))
            return;
        const QSize least = layout->totalMinimumSize();
        if (widget->width() < least.width() - 1 || widget->height() < least.height() - 1)
            findings << QStringLiteral("%1 (%2x%3) is squeezed below its layout's least size %4x%5")
                            .arg(widget->objectName().isEmpty() ? QLatin1String(widget->metaObject()->className())
                                                                : widget->objectName())
                            .arg(widget->width())
                            .arg(widget->height())
                            .arg(least.width())
                            .arg(least.height());
    };
    squeezed(&window);
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (child->isWindow() || !child->isVisibleTo(&window) || child->size().isEmpty() || in_scroll_area(child))
            continue;
        const QWidget* parent = child->parentWidget();
        const QRect inside = parent->rect();
        const QRect placed = child->geometry();
        if (placed.bottom() > inside.bottom() + 1 || placed.right() > inside.right() + 1)
            findings << QStringLiteral("%1 (%2,%3 %4x%5) is cut by %6 (%7x%8)")
                            .arg(child->objectName().isEmpty() ? QLatin1String(child->metaObject()->className())
                                                               : child->objectName())
                            .arg(placed.x())
                            .arg(placed.y())
                            .arg(placed.width())
                            .arg(placed.height())
                            .arg(parent->objectName().isEmpty() ? QLatin1String(parent->metaObject()->className())
                                                                : parent->objectName())
                            .arg(inside.width())
                            .arg(inside.height());
        squeezed(child);
        if (const auto* field = dynamic_cast<const Status_Field*>(child)) {
            // A status field draws its text itself, on two lines when one is too short.
            if (field->Shown_Text() != field->text())
                findings << QStringLiteral("%1: text \"%2\" is shown as \"%3\" in %4x%5")
                                .arg(child->objectName(), field->text(), field->Shown_Lines().join(u'|'))
                                .arg(field->width())
                                .arg(field->height());
            continue;
        }
        QString text;
        int room = 0;
        if (const auto* label = qobject_cast<const QLabel*>(child);
            label && !label->wordWrap() && label->textFormat() != Qt::RichText && !Qt::mightBeRichText(label->text())) {
            text = label->text();
            room = label->contentsRect().width() - 2 * label->margin() - (label->indent() > 0 ? label->indent() : 0);
        } else if (const auto* box = qobject_cast<const QLineEdit*>(child); box && box->isReadOnly()) {
            // A read-only box shows a value like a label does.
            text = box->text();
            room = box->width() - 8;
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(child)) {
            text = button->text();
            room = button->width() - 6 - (button->icon().isNull() ? 0 : button->iconSize().width());
            if (button->inherits("QCheckBox") || button->inherits("QRadioButton"))
                room = button->width()
                    - (button->sizeHint().width() - button->fontMetrics().horizontalAdvance(button->text()));
        }
        text.remove(QLatin1Char('&'));
        if (text.isEmpty() || text.contains(QLatin1Char('\n')))
            continue;
        const int needed = child->fontMetrics().horizontalAdvance(text);
        if (needed > room)
            findings << QStringLiteral("%1: text \"%2\" needs %3 px, has %4")
                            .arg(child->objectName().isEmpty() ? QLatin1String(child->metaObject()->className())
                                                               : child->objectName(),
                                text)
                            .arg(needed)
                            .arg(room);
    }
    return findings;
}
