/*
 * Holds the newest readings in Values and their pixel rows in Rows, both running from the oldest
 * point at 0 to the newest at Last. Add appends a reading and, once the trend is full, shifts both
 * arrays one place left. Resize derives the scales from the image size and Factor, then recomputes
 * the rows from the readings, so rounding does not build up over repeated resizes.
 */
#include "calibration/lambda_trend.h"
#include <algorithm>

Lambda_Trend::Lambda_Trend(int point_capacity)
    : Points(std::max(point_capacity, 1))
    , Rows(Points, 0)
    , Values(Points, 0)
{
}

void Lambda_Trend::Reset(int width, int height, int lambda_factor)
{
    // Resize reads Factor and Last, so both are set before it runs; with Last at -1 it has no
    // points to redraw.
    Factor = lambda_factor;
    Last = -1;
    Rows.fill(0);
    Values.fill(0);
    Resize(width, height);
}

void Lambda_Trend::Resize(int width, int height)
{
    W = std::max(width, 0);
    H = std::max(height, 0);
    const int full_scale = 500 / Valid_Lambda_Factor(Factor);
    Vertical_Scale = double(H - 4) / full_scale;
    Horizontal_Step = double(W) / Points;
    for (int k = 0; k <= Last; ++k)
        Rows[k] = Row_Of(Values[k]);
}

// With H 104 and factor 1 the scale is 100 / 500 = 0.2, so reading 250 lands on row 104 - 50 - 2 =
// 52.
int Lambda_Trend::Row_Of(int lambda) const
{
    // A reading beyond the sensor's range stays on the image's edge rather than leaving the frame.
    const int row = H - int(lambda * Vertical_Scale) - 2;
    return std::clamp(row, 0, std::max(H - 1, 0));
}

void Lambda_Trend::Add(int lambda)
{
    ++Last;
    if (Last >= Points) {
        Last = Points - 1;
        std::copy(Rows.begin() + 1, Rows.end(), Rows.begin());
        std::copy(Values.begin() + 1, Values.end(), Values.begin());
    }
    Values[Last] = lambda;
    Rows[Last] = Row_Of(lambda);
}

int Lambda_Trend::X(int k) const
{
    return k == 0 ? 0 : int((k + 1) * Horizontal_Step);
}
