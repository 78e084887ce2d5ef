#pragma once
#include "calibration/lambda_trend.h"
#include "platform/forms/status_field.h"
#include "platform/forms/wrapped_label.h"
#include "zendar/zendar_display_rules.h"
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <vector>

// A round dial with its scale arc and the needle the dial rules place; its picture is drawn in code.
class Zendar_Dial : public QWidget
{
public:
    Zendar_Dial(const Dial_Scale& scale, int design_size, QWidget* parent = nullptr);
    void Set_Value(double value);
    // A value that cannot be shown (a temperature without its table): no needle, until the next Set_Value.
    void Set_No_Value();
    double Value() const { return Shown; }
    bool Has_Value() const { return Valued; }
    void Set_Needle_Colour(const QColor& colour);
    QSize sizeHint() const override { return { Design, Design }; }
    QSize minimumSizeHint() const override { return { Design * 3 / 4, Design * 3 / 4 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The face and the scale change only with the size: drawn once into an image, so a reply draws the needle alone.
    void Draw_Face(QPainter& painter) const;
    // The widget's rectangle that holds the needle at `value` with its hub.
    QRect Needle_Rect(double value) const;

    Dial_Scale Scale;
    int Design;
    double Shown = 0;
    // No needle until a value comes.
    bool Valued = false;
    QColor Needle = Qt::blue;
    QImage Face;
    // The needle's hub, drawn for that centre and colour.
    QImage Hub;
    QPointF Hub_Centre;
    QColor Hub_Colour;
};

// The lambda trend: a purple line over the last samples on white.
class Zendar_Trend : public QWidget
{
public:
    explicit Zendar_Trend(QWidget* parent = nullptr);
    // The last 300 samples, scrolling left once full.
    Lambda_Trend Trend { 300 };
    QSize sizeHint() const override { return { 300, 60 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The switch panel's picture: a dark panel with the seven LEDs where the car's switch has them.
class Zendar_Pult : public QWidget
{
public:
    explicit Zendar_Pult(QWidget* parent = nullptr);
    Switch_Panel Panel;
    // The LEDs take the top 44 pixels at most; the name below them never covers the lower two.
    QSize sizeHint() const override { return minimumSizeHint().expandedTo({ 94, 60 }); }
    QSize minimumSizeHint() const override { return { 94, 44 + fontMetrics().height() + 8 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

class Calibration_Map_Class;

// The small calibration diagram: the map's points joined, on its design size stretched to the widget.
class Zendar_Diagram : public QWidget
{
public:
    static constexpr int Design_Width = 161;
    static constexpr int Design_Height = 77;
    // The end points' rings stay inside the frame: the map is drawn this far in from every edge.
    static constexpr int Inset = 4;
    explicit Zendar_Diagram(QWidget* parent = nullptr);
    // Takes the map's points as they are now; the offset and angle shown beside it come from the same moment.
    void Show_Map(const Calibration_Map_Class& map);
    // The points drawn, in the design size.
    const std::vector<QPoint>& Points() const { return Drawn_Points; }
    QSize sizeHint() const override { return { Design_Width, Design_Height }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QPoint> Drawn_Points;
};

// The check script's wait spinner: every spoke lime, the current one red; drawn in its design size, stretched.
class Zendar_Wait_Spinner : public QWidget
{
public:
    explicit Zendar_Wait_Spinner(QWidget* parent = nullptr);
    int Step = 0;
    QSize sizeHint() const override { return { Spinner_Design_Size, Spinner_Design_Size }; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A panel of the status bar: a status field in a sunken frame, its text centred, its width following its text.
class Zendar_Status_Panel : public Status_Field
{
public:
    Zendar_Status_Panel(QWidget* parent, Qt::TextElideMode elide = Qt::ElideRight);
};

// A dial's caption: wraps between words, and when its longest word is wider than the label it is drawn in a smaller
// font (down to 7 points) instead of being cut at the edges. The label's own font is the largest it takes.
class Zendar_Caption : public Wrapped_Label
{
public:
    explicit Zendar_Caption(QWidget* parent = nullptr);
    // The point size the caption is drawn in now.
    double Shown_Point_Size() const { return Shown_Size; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Fit();

    double Shown_Size = 0;
    QString Fitted_Text;
    int Fitted_Width = -1;
};
