#pragma once
#include <QFont>
#include <QMargins>
#include <QSize>
#include <QSizePolicy>
#include <QWidget>
#include <optional>

// Holds a live value's label in a layout. A label whose text changes asks its layout for a new pass, and the pass
// climbs to the window: every parent's layout is placed again, at every reply, though the value mostly fits where
// it is. The slot takes the label's place in the layout (same size hints, limits and size policy) and asks its own
// layout for a pass only when one of them changed; the label fills the slot and shows or hides it with itself.
// A plain label's size hints are measured again only for a text of another shape: with digits all as wide as one
// another (most fonts), a new value of as many digits has the size of the last one.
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
    // What a plain label's size hints depend on, its text with every digit as 0.
    struct Label_Look {
        QString Shape;
        QFont Font;
        QMargins Contents;
        int Frame = 0;
        int Margin = 0;
        int Indent = 0;
        int Format = 0;
        int Alignment = 0;
        bool Word_Wrap = false;
        bool Picture = false;
        bool operator==(const Label_Look&) const = default;
    };
    Hints Hints_Now();
    // The label's look when the slot can measure it by its shape (a plain label), else none.
    std::optional<Label_Look> Look_Now() const;
    // Whether the font's digits are all as wide (a value's shape then gives its size).
    bool Digits_Alike_In(const QFont& font);
    // Takes the held widget's hints and limits; asks for a layout pass when they changed.
    void Follow();

    QWidget* Shown;
    Hints Known;
    // The label's hints as last measured, for that look.
    std::optional<Label_Look> Measured_Look;
    QSize Measured_Hint;
    QSize Measured_Minimum_Hint;
    // Whether the digits of Digits_Font are all as wide.
    std::optional<QFont> Digits_Font;
    bool Digits_Alike = false;
};
