#pragma once
#include "calibration/injector_size_bar.h"
#include "calibration/lambda_trend.h"
#include <QColor>
#include <QImage>
#include <QLabel>

// Draws a lambda trend: a 2-pixel line through the points; transparent unless a background is given (the
// skinned look without program colours fills it with the button face).
QImage Draw_Lambda_Trend(const Lambda_Trend& trend, const QColor& line, const QColor& background = Qt::transparent);

// An image control that shows a lambda trend (Image_GEN_Lambda, Image_CLB_Lambda, Image_ACB_Lambda).
class Lambda_Trend_Image : public QLabel
{
    Q_OBJECT
public:
    Lambda_Trend_Image(const QString& name, int points, QWidget* parent = nullptr);

    // Scales from the image's size and the sensor's lambda factor; empties the trend.
    void Reset(int lambda_factor);
    void Add(int lambda) { Trend.Add(lambda); }
    // Shows the trend as it now stands (the control paints it itself).
    void Draw();
    // The trend as the control shows it, on its background, the size of the control's inside.
    QImage Picture() const;

    // The image follows the control's size; the picture never holds the layout open.
    QSize sizeHint() const override { return minimumSize(); }
    QSize minimumSizeHint() const override { return minimumSize(); }

    const Lambda_Trend& Data() const { return Trend; }
    QColor Line_Colour = QColor(0, 0, 255);
    QColor Background = Qt::transparent;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Follow_Size();

    Lambda_Trend Trend;
};

struct Injector_Bar_Colours {
    QColor Bad = QColor(255, 0, 0);
    QColor Medium = QColor(255, 255, 0);
    QColor Good = QColor(0, 192, 0);
    QColor Indicator = QColor(0, 0, 0);
};

QImage Draw_Injector_Size_Bar(
    const Injector_Size_Zones& zones, int height, int average_gas_time, const Injector_Bar_Colours& colours);
