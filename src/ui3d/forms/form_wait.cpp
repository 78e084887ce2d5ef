/*
 * Puts up a small busy window whose only content is a ring of fading lines. A timer moves the
 * phase on and asks for a repaint, and the paint code derives every line's brightness from that
 * phase. The ring runs between the window's show and close events, which also keep the shown flag
 * that Show_Wait_Window reads before showing the window.
 */
#include "ui3d/forms/form_wait.h"
#include <QCloseEvent>
#include <QGraphicsScene>
#include <QPainter>
#include <QtMath>

Wait_Indicator_3D::Wait_Indicator_3D(QGraphicsItem* parent, const QString& name)
    : Vector_Item(parent, name)
{
    Set_Hit_Test(false);
    Timer.setInterval(Step_Ms);
    connect(&Timer, &QTimer::timeout, this, &Wait_Indicator_3D::Step);
}

void Wait_Indicator_3D::Set_Running(bool on)
{
    // Starting a QTimer that already runs would restart its interval and hold back the next step.
    // Stopping leaves Phase_ alone, so the ring goes on from where it stood.
    if (on && !Timer.isActive())
        Timer.start();
    else if (!on)
        Timer.stop();
}

void Wait_Indicator_3D::Step()
{
    // Twelve steps of 80 ms make one turn in 960 ms.
    Phase_ = (Phase_ + 1) % Lines;
    update();
}

void Wait_Indicator_3D::Paint(QPainter& painter)
{
    const qreal side = std::min(Width(), Height());
    if (side <= 4)
        return;
    const QPointF centre(Width() / 2, Height() / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x14, 0x24, 0x3C, 0xC0));
    painter.drawEllipse(centre, side / 2 - 1, side / 2 - 1);
    const qreal outer = side * 0.40;
    const qreal inner = side * 0.22;
    QPen pen;
    pen.setWidthF(std::max<qreal>(2, side / 22));
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i < Lines; ++i) {
        // The line of the phase is brightest; the ones behind it fade out.
        const int age = (Phase_ - i + Lines) % Lines;
        // Opacity falls with age: 255 at age 0, and at age 11 it is 255 - 2200 / 12 = 72, so the
        // oldest line stays visible.
        pen.setColor(QColor(255, 255, 255, 255 - age * 200 / Lines));
        painter.setPen(pen);
        const qreal angle = qDegreesToRadians(360.0 * i / Lines - 90);
        const QPointF direction(std::cos(angle), std::sin(angle));
        painter.drawLine(centre + direction * inner, centre + direction * outer);
    }
}

TForm_Wait::TForm_Wait(QWidget* parent)
    : Vector_Window(QStringLiteral("Wait"), Design_Client, QRectF(QPointF(0, 0), QSizeF(Design_Client)), {}, parent)
{
    setWindowTitle(QStringLiteral("Wait"));
    setAttribute(Qt::WA_QuitOnClose, false);
    // Only the indicator shows: no frame, no title.
    HUD().setVisible(false);
    AniIndicator_Wait = new Wait_Indicator_3D(nullptr, QStringLiteral("AniIndicator_Wait"));
    scene()->addItem(AniIndicator_Wait);
    AniIndicator_Wait->Set_Bounds(0, 0, width(), height());
}

void TForm_Wait::resizeEvent(QResizeEvent* event)
{
    Vector_Window::resizeEvent(event);
    // A resize can arrive before the constructor has made the indicator.
    if (AniIndicator_Wait)
        AniIndicator_Wait->Set_Bounds(0, 0, width(), height());
}

void TForm_Wait::showEvent(QShowEvent* event)
{
    Vector_Window::showEvent(event);
    Shown_Flag_ = true;
    AniIndicator_Wait->Set_Running(true);
    raise();
    if (Shown)
        Shown();
}

void TForm_Wait::closeEvent(QCloseEvent* event)
{
    Shown_Flag_ = false;
    AniIndicator_Wait->Set_Running(false);
    Vector_Window::closeEvent(event);
}

void Show_Wait_Window(TForm_Wait& wait, Vector_Window* over, bool centre, int size)
{
    size = std::max(size, 8);
    QRect area;
    if (centre && over)
        area = over->Placement().Geometry();
    else if (wait.Work_Area)
        area = wait.Work_Area();
    QRect place(0, 0, size, size);
    // With an area at (100, 50) of 800 x 600 and size 142, the corner is (100 + 329, 50 + 229) =
    // (429, 279).
    place.moveTopLeft(QPoint(area.left() + (area.width() - size) / 2, area.top() + (area.height() - size) / 2));
    wait.Placement().Set_Geometry(place);
    if (!wait.Shown_Flag())
        wait.show();
}
