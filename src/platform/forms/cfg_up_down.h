#pragma once
#include <QSpinBox>

// An up-down: the arrows of a value editor whose number is shown in an edit
// beside it. Position, Min, Max and Increment as the page's tables give them;
// Clicked fires only when the fitter steps it (arrows, wheel, keys), never when
// the program sets the position.
class CFG_Up_Down : public QSpinBox
{
    Q_OBJECT
public:
    explicit CFG_Up_Down(QWidget* parent = nullptr);

    int Position() const { return value(); }
    // Sets the position (clamped to Min..Max) without running the change handler.
    void Set_Position(int position);
    int Increment() const { return singleStep(); }
    void Set_Increment(int increment) { setSingleStep(increment); }
    // Steps as the fitter would: by the increment, clamped, then Clicked.
    void Step(bool up);

    void stepBy(int steps) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void Clicked(bool up);
};
