#pragma once
#include "platform/forms/vector_window.h"
#include <functional>
#include <memory>

// A 3D window that exists from the start but whose controls come later: a HUD window inside the 3D windows'
// margin, hidden until its program step shows it, never ending the program when closed.
class Window_3D : public Vector_Window
{
    Q_OBJECT
public:
    Window_3D(const QString& name, const QString& caption, QSize design_size, QWidget* parent = nullptr);
    // Its show step: it takes the main window's look.
    std::function<void()> Shown;
    // The HUD window's close button, and Esc, close the window (a key the window itself uses for Esc keeps it).
    void Make_Closable_3D();
    bool Close_On_Escape = false;

protected:
    // The window's design size changes (its layout keeps the margins of the first one), and the window takes it.
    void Set_Design_Size_3D(QSize design_size);
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class Vector_Label;

// A label of the 3D windows' small text (10 pixels) at its place.
Vector_Label* Add_Label_3D(QGraphicsItem* parent, const char* name, const QString& text, qreal x, qreal y, qreal w,
    qreal h, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);

class Title_Button_3D;

// The oscilloscope window: its controls come from its view; the window owns the maximise button, whose items
// live in its scene, and reports its resizes, moves and activations.
class TForm_3D_OSC : public Window_3D
{
    Q_OBJECT
public:
    explicit TForm_3D_OSC(QWidget* parent = nullptr);
    ~TForm_3D_OSC() override;
    Title_Button_3D& Maximise_Button() { return *Maximise; }
    std::function<void()> Maximise_Pressed;
    std::function<void()> Resized;
    std::function<void()> Moved;
    std::function<void()> Activated;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::unique_ptr<Title_Button_3D> Maximise;
};

class TForm_3D_IND_Option : public Window_3D
{
    Q_OBJECT
public:
    explicit TForm_3D_IND_Option(QWidget* parent = nullptr);
};
