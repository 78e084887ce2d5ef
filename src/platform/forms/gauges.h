#pragma once
#include <QLineEdit>
#include <QProgressBar>

// Puts a value on a gauge and has it drawn with the window's next repaint. QProgressBar::setValue repaints at
// once, as a paint and flush of its own, when the value moved by a chunk's width or more, and does not repaint
// at all for a smaller step, which then stays unseen until a larger one: a gauge fed live values lags them.
void Show_Gauge_Value(QProgressBar& gauge, int value);

// A progress gauge at `progress` of `maximum` steps: the maximum is at least 1, the progress held within 0 and it.
void Show_Gauge_Progress(QProgressBar& gauge, int progress, int maximum);

// A gauge for live values: a flat bar in the palette's highlight colour over its base colour, in a thin frame,
// filled in proportion to the value, without text. It is redrawn at every reply, so it is drawn with a few
// rectangles rather than the style's shaded and striped bar.
// Sets a line edit's text (a live value's box) when it changed and repaints only the inside where the text stands:
// a line edit repaints itself whole for a new text, its frame and panel too, though these do not change with it. A
// box with the focus (its cursor) is left to the line edit.
void Show_Box_Text(QLineEdit& box, const QString& text);

class Flat_Gauge : public QProgressBar
{
public:
    explicit Flat_Gauge(QWidget* parent = nullptr);
    // The width of the bar inside the frame for the current value.
    int Bar_Width() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
