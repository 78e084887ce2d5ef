/*
 * Decides from the open windows and the current focus whether a single key may act as a command.
 * Hot_Keys_Allowed rules out modal windows and pop-ups first, then hands the focus widget to
 * Takes_Typing, which tries one field class after another until one matches. No focus, or a widget
 * of another class, counts as no typing. Nothing is remembered between calls.
 */
#include "platform/forms/hot_keys.h"
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

bool Takes_Typing(const QWidget* focus)
{
    if (!focus)
        return false;
    if (const auto* edit = qobject_cast<const QLineEdit*>(focus))
        return !edit->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(focus))
        return !spin->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(focus))
        return combo->isEditable();
    if (const auto* memo = qobject_cast<const QTextEdit*>(focus))
        return !memo->isReadOnly();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(focus))
        return !memo->isReadOnly();
    // The vector windows draw their text boxes in a scene: the focus is the view's, the typing the item's.
    if (const auto* view = qobject_cast<const QGraphicsView*>(focus)) {
        const QGraphicsScene* scene = view->scene();
        const QGraphicsItem* item = scene ? scene->focusItem() : nullptr;
        // A focused text item counts only while it is editable, enabled and visible; otherwise the
        // view takes no typing.
        if (const auto* text = item ? dynamic_cast<const QGraphicsTextItem*>(item) : nullptr)
            return text->textInteractionFlags().testFlag(Qt::TextEditable) && text->isEnabled() && text->isVisible();
    }
    return false;
}

bool Hot_Keys_Allowed()
{
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    return !Takes_Typing(QApplication::focusWidget());
}
