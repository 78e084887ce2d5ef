#pragma once
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_window.h"
#include <QFontMetricsF>
#include <QStringList>
#include <QTextLayout>

// What a person would see as wrong in a vector window: a label, check box or button whose text does not fit its
// box (on one line, or on the lines a word-wrapped label breaks it into, at blanks or inside a word longer than a
// line), a label that shows its text cut short (an ellipsis standing for what its hint holds), or a shown control
// that reaches out of the window's HUD or out of a panel that cuts its children to its shape.
inline QStringList Vector_Fit_Findings(Vector_Window& window)
{
    QStringList findings;
    const auto name_of = [](const QGraphicsItem* item) {
        const auto* object = dynamic_cast<const QGraphicsObject*>(item);
        return object && !object->objectName().isEmpty() ? object->objectName() : QStringLiteral("(unnamed)");
    };
    // `wrap`: broken at blanks; `anywhere`: also inside a word longer than a line.
    const auto text_fits = [&](const QGraphicsItem* item, const QString& text, const QFont& font, QRectF room,
                               bool wrap, bool anywhere = false) {
        if (text.isEmpty() || room.width() <= 0)
            return;
        const QFontMetricsF metrics(font);
        QSizeF needed = metrics.boundingRect(room, Qt::AlignCenter | (wrap ? Qt::TextWordWrap : 0), text).size();
        if (wrap && anywhere) {
            QTextLayout lines(QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator), font);
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            lines.setTextOption(option);
            needed = QSizeF();
            lines.beginLayout();
            for (QTextLine line = lines.createLine(); line.isValid(); line = lines.createLine()) {
                line.setLineWidth(room.width());
                needed.setWidth(std::max(needed.width(), line.naturalTextWidth()));
                needed.setHeight(needed.height() + (needed.height() > 0 ? metrics.leading() : 0) + line.height());
            }
            lines.endLayout();
        }
        if (needed.width() > room.width() + 0.5 || needed.height() > room.height() + 1.5)
            findings << QStringLiteral("%1: text \"%2\" needs %3 x %4, has %5 x %6")
                            .arg(name_of(item), text)
                            .arg(needed.width(), 0, 'f', 1)
                            .arg(needed.height(), 0, 'f', 1)
                            .arg(room.width(), 0, 'f', 1)
                            .arg(room.height(), 0, 'f', 1);
    };
    const QRectF hud = window.HUD().sceneBoundingRect();
    std::function<void(QGraphicsItem*, QRectF)> walk = [&](QGraphicsItem* item, QRectF visible) {
        for (QGraphicsItem* child : item->childItems()) {
            if (!child->isVisible() || child->opacity() <= 0)
                continue;
            const auto* v = dynamic_cast<const Vector_Item*>(child);
            QRectF inside = visible;
            if (v && !v->Size().isEmpty()) {
                const QRectF placed = child->mapRectToScene(QRectF(QPointF(0, 0), v->Size()));
                if (!visible.adjusted(-1, -1, 1, 1).contains(placed))
                    findings << QStringLiteral("%1 (%2,%3 %4x%5) lies outside the shown area %6,%7 %8x%9")
                                    .arg(name_of(child))
                                    .arg(placed.x(), 0, 'f', 0)
                                    .arg(placed.y(), 0, 'f', 0)
                                    .arg(placed.width(), 0, 'f', 0)
                                    .arg(placed.height(), 0, 'f', 0)
                                    .arg(visible.x(), 0, 'f', 0)
                                    .arg(visible.y(), 0, 'f', 0)
                                    .arg(visible.width(), 0, 'f', 0)
                                    .arg(visible.height(), 0, 'f', 0);
                if (child->flags() & QGraphicsItem::ItemClipsChildrenToShape)
                    inside = inside.intersected(placed);
            }
            const QRectF box = v ? QRectF(QPointF(0, 0), v->Size()) : QRectF();
            if (const auto* label = dynamic_cast<const Vector_Label*>(child)) {
                text_fits(label, label->Text(), label->Font(), box,
                    label->Word_Wrap() || label->Text().contains(QLatin1Char('\n')),
                    label->Word_Wrap() && label->Break_Long_Words());
                if (label->Text().contains(QChar(0x2026)) && label->toolTip() != label->Text())
                    findings << QStringLiteral("%1: shows \"%2\" for \"%3\"")
                                    .arg(name_of(label), label->Text(), label->toolTip());
            } else if (const auto* check = dynamic_cast<const Vector_Check_Box*>(child)) {
                const qreal side = std::min<qreal>(13, box.height());
                text_fits(check, check->Text(), check->Font(), box.adjusted(side + 4, 0, 0, 0), false);
            } else if (const auto* button = dynamic_cast<const Vector_Button*>(child))
                // A button breaks its text into lines.
                text_fits(button, button->Text(), button->Font(), box.adjusted(0.5, 0.5, -0.5, -0.5), true);
            walk(child, inside);
        }
    };
    walk(&window.HUD(), hud);
    return findings;
}
