#pragma once
#include <QVector>

// The last lambda readings of one trend image (General and Calibration pages 100 points, AutoCalibration
// page 400), as pixel rows ready to draw.
class Lambda_Trend
{
public:
    explicit Lambda_Trend(int point_capacity);

    // A lambda factor of 0 or above 10 is not a sensor type; the configuration is to be set to 1 then.
    static int Valid_Lambda_Factor(int factor) { return factor <= 0 || factor > 10 ? 1 : factor; }

    // Takes the image size and the sensor's lambda factor; empties the trend.
    void Reset(int width, int height, int lambda_factor);
    // Takes a new image size and keeps the points, redrawn to it.
    void Resize(int width, int height);
    // lambda in 0.01 V. The oldest point is dropped once the trend is full.
    void Add(int lambda);

    int Capacity() const { return Points; }
    // Index of the newest point; -1 when empty.
    int Count() const { return Last; }
    int Width() const { return W; }
    int Height() const { return H; }
    int Row(int k) const { return Rows[k]; }
    // x of point k: point 0 at the left edge, point k (k >= 1) at trunc((k + 1) * step).
    int X(int k) const;

private:
    int Row_Of(int lambda) const;

    int Points;
    int W = 0;
    int H = 0;
    double Vertical_Scale = 0.0;
    double Horizontal_Step = 0.0;
    int Last = -1;
    int Factor = 1;
    QVector<int> Rows;
    QVector<int> Values; // the readings behind the rows, for a new size
};
