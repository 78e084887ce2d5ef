#pragma once
#include "screenshots.h"
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <map>

// What a person would see as wrong in a dialog: a see-through face (shown over black where the desktop composes
// nothing), or a text or button caption that is not drawn (the pixels of its rectangle, over black, all one colour).
inline QStringList Dialog_Look_Findings(QWidget& dialog)
{
    QStringList findings;
    const QImage grabbed = dialog.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const qreal ratio = grabbed.devicePixelRatio();
    int see_through = 0;
    for (int y = 0; y < grabbed.height(); y += 3)
        for (int x = 0; x < grabbed.width(); x += 3)
            see_through += qAlpha(grabbed.pixel(x, y)) != 255;
    if (see_through > 0)
        findings << QStringLiteral("%1: %2 sampled pixels are see-through")
                        .arg(QLatin1String(dialog.metaObject()->className()))
                        .arg(see_through);
    QImage shown(grabbed.size(), QImage::Format_RGB32);
    shown.fill(Qt::black);
    {
        QPainter painter(&shown);
        painter.drawImage(0, 0, grabbed);
    }
    const auto drawn = [&](QWidget* child, const QString& text) {
        if (text.trimmed().isEmpty() || !child->isVisibleTo(&dialog) || child->size().isEmpty())
            return;
        const QRect area(child->mapTo(&dialog, QPoint(0, 0)) * ratio, child->size() * ratio);
        std::map<QRgb, int> colours;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (shown.valid(x, y))
                    ++colours[shown.pixel(x, y)];
        int background = 0;
        int all = 0;
        for (const auto& [colour, count] : colours) {
            background = std::max(background, count);
            all += count;
        }
        // A drawn text covers a few per cent of its rectangle at least.
        if (all - background < 8)
            findings << QStringLiteral("\"%1\" (%2) is not drawn").arg(text, child->objectName());
    };
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->pixmap().isNull())
            drawn(label, label->text());
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        drawn(button, button->text());
    return findings;
}

// What a person would see cut off in a shown dialog: its frame leaving the free area of its screen (on a real
// screen), a visible control reaching past the dialog's edges (its lower or right part not drawn), or the dialog
// smaller than its layout needs.
inline QStringList Dialog_Placement_Findings(QWidget& dialog)
{
    QStringList findings;
    const auto name = [](const QWidget* w) {
        return w->objectName().isEmpty() ? QLatin1String(w->metaObject()->className()) : w->objectName();
    };
    // The offscreen platform's one screen is smaller than the windows the programs are made for: there only the
    // controls are judged.
    const bool real_screen = QGuiApplication::platformName() != QLatin1String("offscreen");
    if (const QScreen* screen = dialog.screen(); real_screen && screen && dialog.isWindow()) {
        const QRect free = screen->availableGeometry();
        const QRect frame = dialog.frameGeometry();
        if (!free.contains(frame))
            findings << QStringLiteral("%1: frame %2,%3 %4x%5 leaves the screen's free area %6,%7 %8x%9")
                            .arg(name(&dialog))
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(free.x())
                            .arg(free.y())
                            .arg(free.width())
                            .arg(free.height());
    }
    if (const QLayout* layout = dialog.layout()) {
        const QSize least = layout->totalMinimumSize();
        if (dialog.width() < least.width() || dialog.height() < least.height())
            findings << QStringLiteral("%1 (%2x%3) is smaller than its layout's least size %4x%5")
                            .arg(name(&dialog))
                            .arg(dialog.width())
                            .arg(dialog.height())
                            .arg(least.width())
                            .arg(least.height());
    }
    // A control inside a scroll area's viewport may lie beyond it: the area scrolls to it.
    const auto scrolled = [&dialog](const QWidget* w) {
        for (const QWidget* p = w->parentWidget(); p && p != &dialog; p = p->parentWidget())
            if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
                area && area->viewport() == p)
                return true;
        return false;
    };
    const QRect visible = dialog.rect();
    for (QWidget* control : dialog.findChildren<QWidget*>()) {
        if (control->isWindow() || !control->isVisibleTo(&dialog) || control->size().isEmpty() || scrolled(control))
            continue;
        const QRect placed(control->mapTo(&dialog, QPoint(0, 0)), control->size());
        if (!visible.contains(placed))
            findings << QStringLiteral("%1 (%2,%3 %4x%5) lies outside the visible %6x%7")
                            .arg(name(control))
                            .arg(placed.x())
                            .arg(placed.y())
                            .arg(placed.width())
                            .arg(placed.height())
                            .arg(visible.width())
                            .arg(visible.height());
    }
    return findings;
}

// Looks at every dialog that opens while it lives: the findings of its look (empty when it looks right), then
// closes it as Escape would, so a test drives an action that opens a dialog and reads what the fitter would see.
class Dialog_Look_Watch
{
public:
    Dialog_Look_Watch()
    {
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            ++Seen;
            Findings << Dialog_Look_Findings(*dialog) << Dialog_Placement_Findings(*dialog);
            static int shown = 0;
            test_support::Keep_Picture(
                *dialog, QStringLiteral("dialog_%1_%2x%3.png").arg(++shown).arg(dialog->width()).arg(dialog->height()));
            dialog->reject();
        });
        Timer.start(10);
    }
    Dialog_Look_Watch(const Dialog_Look_Watch&) = delete;
    Dialog_Look_Watch& operator=(const Dialog_Look_Watch&) = delete;

    int Seen = 0;
    QStringList Findings;

private:
    QTimer Timer;
};
