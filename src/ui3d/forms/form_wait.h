#pragma once
#include "platform/forms/vector_item.h"
#include "platform/forms/vector_window.h"
#include <QTimer>

// A turning ring of short lines: the sign that the program is busy and has not hung.
class Wait_Indicator_3D : public Vector_Item
{
    Q_OBJECT
public:
    static constexpr int Lines = 12;
    static constexpr int Step_Ms = 80;
    explicit Wait_Indicator_3D(QGraphicsItem* parent = nullptr, const QString& name = {});

    void Set_Running(bool on);
    bool Running() const { return Timer.isActive(); }
    // The line drawn brightest, 0..Lines-1; each tick moves it on by one.
    int Phase() const { return Phase_; }
    void Step();

protected:
    void Paint(QPainter& painter) override;

private:
    QTimer Timer;
    int Phase_ = 0;
};

// The small borderless window with the wait indicator that shows over a window while it is busy (the client
// database while it scans the car folder). It turns while shown and stops when closed.
class TForm_Wait : public Vector_Window
{
    Q_OBJECT
public:
    static constexpr QSize Design_Client { 142, 142 };
    explicit TForm_Wait(QWidget* parent = nullptr);

    Wait_Indicator_3D& Indicator() { return *AniIndicator_Wait; }
    bool Shown_Flag() const { return Shown_Flag_; }
    // Where the screen's free area is, for a window shown without an owner.
    std::function<QRect()> Work_Area;
    // Its show step.
    std::function<void()> Shown;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Wait_Indicator_3D* AniIndicator_Wait = nullptr;
    bool Shown_Flag_ = false;
};

// The wait window becomes size x size, centred on `over` (its placement's geometry) or, with `centre` off or no
// window, on the work area, and is shown unless it already is.
void Show_Wait_Window(TForm_Wait& wait, Vector_Window* over, bool centre, int size);
