#pragma once
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPainter>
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
            Findings << Dialog_Look_Findings(*dialog);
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
