#pragma once
// What one reply costs a vector window on the screen: the items take their new values, and the places that changed
// are repainted as a translucent X window repaints them (cleared, then drawn over). The window's own offscreen
// repaint is switched off, so that only this repaint is counted.
#include "platform/forms/vector_window.h"
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

class Reply_Paint
{
public:
    explicit Reply_Paint(Vector_Window& window)
        : Window(window)
        , Surface(window.viewport()->size(), QImage::Format_ARGB32_Premultiplied)
    {
        Surface.fill(Qt::transparent);
        QObject::connect(window.scene(), &QGraphicsScene::changed, &window, [this](const QList<QRectF>& rects) {
            // The view's margin for antialiased edges.
            for (const QRectF& r : rects)
                Dirty += r.toAlignedRect().adjusted(-2, -2, 2, 2);
        });
        window.viewport()->setUpdatesEnabled(false);
    }
    ~Reply_Paint() { Window.viewport()->setUpdatesEnabled(true); }
    Reply_Paint(const Reply_Paint&) = delete;
    Reply_Paint& operator=(const Reply_Paint&) = delete;

    // Takes what the changes posted and repaints their region; returns the pixels repainted.
    qint64 Paint()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents(Window.scene());
        const QRegion region = Dirty & Window.viewport()->rect();
        Dirty = {};
        qint64 area = 0;
        if (region.isEmpty())
            return area;
        QPainter clear(&Surface);
        clear.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : region) {
            clear.fillRect(r, Qt::transparent);
            area += qint64(r.width()) * r.height();
        }
        clear.end();
        Window.viewport()->render(&Surface, region.boundingRect().topLeft(), region, QWidget::DrawChildren);
        return area;
    }
    const QImage& Picture() const { return Surface; }

private:
    Vector_Window& Window;
    QImage Surface;
    QRegion Dirty;
};
