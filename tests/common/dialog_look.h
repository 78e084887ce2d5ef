#pragma once
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_window.h"
#include "screenshots.h"
#include "test_support.h"
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QList>
#include <QPainter>
#include <QScreen>
#include <QSize>
#include <QStringList>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace dialog_look
{

// Whether the pixels of `area` in `shown` hold a drawn text: a drawn text covers a few per cent of its rectangle
// at least, in colours other than the one most of the rectangle has.
inline bool Drawn(const QImage& shown, const QRect& area)
{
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
    return all - background >= 8;
}

} // namespace dialog_look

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
        if (!dialog_look::Drawn(shown, area))
            findings << QStringLiteral("\"%1\" (%2) is not drawn").arg(text, child->objectName());
    };
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->pixmap().isNull())
            drawn(label, label->text());
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        drawn(button, button->text());
    return findings;
}

// What a person would see as wrong in a see-through vector window (Sorvik's message window): the window is composed
// over whatever lies under it, so it is looked at over a dark and over a light desktop. Each text and button caption
// stands on the window's face (not see-through under it), is drawn in a colour that stands out from that face over
// either desktop, and a text that wraps in its box is held whole by the box (the window grows for a long one).
inline QStringList See_Through_Window_Findings(Vector_Window& window)
{
    QStringList findings;
    const QImage rendered = window.Render().convertToFormat(QImage::Format_ARGB32);
    const QRectF scene = window.scene()->sceneRect();
    if (scene.isEmpty() || rendered.isNull())
        return { QStringLiteral("%1 draws nothing").arg(window.objectName()) };
    QTransform to_image;
    to_image.scale(rendered.width() / scene.width(), rendered.height() / scene.height());
    to_image.translate(-scene.x(), -scene.y());
    struct Text {
        QGraphicsItem* Item;
        QString Text;
        QString Name;
    };
    QList<Text> texts;
    for (QGraphicsItem* item : window.scene()->items()) {
        if (!item->isVisible())
            continue;
        if (auto* label = dynamic_cast<Vector_Label*>(item)) {
            texts.append({ item, label->Text(), label->objectName() });
            if (label->Word_Wrap() && !label->Text().trimmed().isEmpty()) {
                const qreal needed = QFontMetricsF(label->Font())
                                         .boundingRect(QRectF(0, 0, label->Size().width(), 1e6),
                                             int(label->Alignment_Of()) | Qt::TextWordWrap, label->Text())
                                         .height();
                if (needed > label->Size().height() + 0.5)
                    findings << QStringLiteral("\"%1\" (%2) is cut: %3 of %4 high")
                                    .arg(label->Text(), label->objectName())
                                    .arg(needed)
                                    .arg(label->Size().height());
            }
        } else if (auto* button = dynamic_cast<Vector_Button*>(item)) {
            texts.append({ item, button->Text(), button->objectName() });
        }
    }
    for (const QColor desktop : { QColor(Qt::black), QColor(Qt::white) }) {
        QImage shown(rendered.size(), QImage::Format_RGB32);
        shown.fill(desktop);
        {
            QPainter painter(&shown);
            painter.drawImage(0, 0, rendered);
        }
        for (const Text& text : texts) {
            if (text.Text.trimmed().isEmpty())
                continue;
            const QRect area = to_image.mapRect(text.Item->sceneBoundingRect()).toAlignedRect() & shown.rect();
            if (area.isEmpty())
                continue;
            if (!dialog_look::Drawn(shown, area))
                findings << QStringLiteral("\"%1\" (%2) is not drawn over a %3 desktop")
                                .arg(text.Text, text.Name, QLatin1String(desktop == Qt::black ? "dark" : "light"));
            if (desktop != Qt::black)
                continue;
            int see_through = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    see_through += qAlpha(rendered.pixel(x, y)) < 128;
            if (see_through * 2 > area.width() * area.height())
                findings << QStringLiteral("\"%1\" (%2) stands on no face: %3 of %4 pixels see-through")
                                .arg(text.Text, text.Name)
                                .arg(see_through)
                                .arg(area.width() * area.height());
        }
    }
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

namespace dialog_look
{

// Whether a shown window has taken its place: at once offscreen; on an X server once the window manager has framed
// and mapped it and, for a second at most, until the program has moved it whole onto the screen (the findings are
// taken either way after that).
inline bool Placed(QWidget& window, std::optional<QDeadlineTimer>& settling)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    if (!window.windowHandle() || !window.windowHandle()->isExposed())
        return false;
    if (!settling)
        settling = QDeadlineTimer(1000);
    return settling->hasExpired() || Dialog_Placement_Findings(window).isEmpty();
}

} // namespace dialog_look

// A window's look by the rule of its kind: a see-through vector window by its own, every other by a dialog's.
inline QStringList Window_Look_Findings(QWidget& window)
{
    if (auto* vector = qobject_cast<Vector_Window*>(&window))
        return See_Through_Window_Findings(*vector);
    return Dialog_Look_Findings(window) + Dialog_Placement_Findings(window);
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
            if (dialog != Placing) {
                Placing = dialog;
                Settling.reset();
            }
            if (!dialog_look::Placed(*dialog, Settling))
                return;
            Placing = nullptr;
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
    QDialog* Placing = nullptr;
    std::optional<QDeadlineTimer> Settling;
};

// The table of the dialogs, question boxes and message windows a program opens, each from the windows that open it,
// with the opener at both screen sizes the programs are made for: an opaque face (or, for a see-through vector
// window, every text on its face), every text and caption drawn.
struct Dialog_Look_Opener {
    const char* Name;
    std::function<QWidget*()> Window;
};

struct Dialog_Look_Case {
    const char* Name;
    // Opens the dialog over the window; a modal one is looked at by the watch, a window that stays returns itself.
    std::function<QWidget*(QWidget* over)> Open;
};

inline void Run_Dialog_Look_Table(const QList<Dialog_Look_Opener>& openers, const QList<Dialog_Look_Case>& cases)
{
    for (const Dialog_Look_Opener& opener : openers) {
        QWidget* window = opener.Window();
        ASSERT_NE(window, nullptr) << opener.Name;
        for (const QSize size : { QSize(1366, 768), QSize(1920, 1080) }) {
            window->resize(size);
            window->show();
            window->activateWindow();
            int index = 0;
            for (const Dialog_Look_Case& c : cases) {
                SCOPED_TRACE(QStringLiteral("%1 (%2) from the %3 at %4x%5")
                                 .arg(QLatin1String(c.Name))
                                 .arg(index++)
                                 .arg(QLatin1String(opener.Name))
                                 .arg(size.width())
                                 .arg(size.height())
                                 .toStdString());
                Dialog_Look_Watch watch;
                QWidget* stays = c.Open(window);
                if (stays) {
                    std::optional<QDeadlineTimer> settling;
                    test_support::Wait_Until([stays, &settling] { return dialog_look::Placed(*stays, settling); });
                    EXPECT_EQ(Window_Look_Findings(*stays).join(u'\n').toStdString(), "");
                    stays->close();
                    test_support::Wait_Until([stays] { return !stays->isVisible(); }, 3000);
                } else {
                    EXPECT_EQ(watch.Seen, 1);
                }
                EXPECT_EQ(watch.Findings.join(u'\n').toStdString(), "");
            }
        }
    }
}
