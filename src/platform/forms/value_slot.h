#pragma once
#include <QSize>
#include <QSizePolicy>
#include <QWidget>

// Holds a live value's label in a layout. A label whose text changes asks its layout for a new pass, and the pass
// climbs to the window: every parent's layout is placed again, at every reply, though the value mostly fits where
// it is. The slot takes the label's place in the layout (same size hints, limits and size policy) and asks its own
// layout for a pass only when one of them changed; the label fills the slot and shows or hides it with itself.
class Value_Slot : public QWidget
{
public:
    // Puts the slot where `held` is (same parent) and `held` into it; add the slot to the layout instead of `held`.
    explicit Value_Slot(QWidget* held);

    QWidget* Held() const { return Shown; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Hints {
        QSize Hint;
        QSize Minimum_Hint;
        QSize Minimum;
        QSize Maximum;
        QSizePolicy Policy;
        bool Height_For_Width = false;
        bool operator==(const Hints&) const = default;
    };
    Hints Hints_Now() const;
    // Takes the held widget's hints and limits; asks for a layout pass when they changed.
    void Follow();

    QWidget* Shown;
    Hints Known;
};
