#pragma once
#include "platform/forms/vector_window.h"
#include <functional>

// A 3D window that exists from the start but whose controls come later: a HUD window inside the 3D windows'
// margin, hidden until its program step shows it, never ending the program when closed.
class Window_3D : public Vector_Window
{
    Q_OBJECT
public:
    Window_3D(const QString& name, const QString& caption, QSize design_size, QWidget* parent = nullptr);
    // Its show step: it takes the main window's look.
    std::function<void()> Shown;

protected:
    void showEvent(QShowEvent* event) override;
};

class Vector_Label;

// A label of the 3D windows' small text (10 pixels) at its place.
Vector_Label* Add_Label_3D(QGraphicsItem* parent, const char* name, const QString& text, qreal x, qreal y, qreal w,
    qreal h, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);

class TForm_3D_OSC : public Window_3D
{
    Q_OBJECT
public:
    explicit TForm_3D_OSC(QWidget* parent = nullptr);
};

class TForm_3D_IND_Option : public Window_3D
{
    Q_OBJECT
public:
    explicit TForm_3D_IND_Option(QWidget* parent = nullptr);
};
