#include "calibration/lambda_trend.h"
#include <algorithm>

Lambda_Trend::Lambda_Trend(int point_capacity)
    : Points(std::max(point_capacity, 1))
    , Rows(Points, 0)
{
}

void Lambda_Trend::Reset(int width, int height, int lambda_factor)
{
    W = std::max(width, 0);
    H = std::max(height, 0);
    const int full_scale = 500 / Valid_Lambda_Factor(lambda_factor);
    Vertical_Scale = double(H - 4) / full_scale;
    Horizontal_Step = double(W) / Points;
    Last = -1;
    Rows.fill(0);
}

void Lambda_Trend::Add(int lambda)
{
    ++Last;
    if (Last >= Points) {
        Last = Points - 1;
        std::copy(Rows.begin() + 1, Rows.end(), Rows.begin());
    }
    // A reading beyond the sensor's range stays on the image's edge rather than leaving the frame.
    const int row = H - int(lambda * Vertical_Scale) - 2;
    Rows[Last] = std::clamp(row, 0, std::max(H - 1, 0));
}

int Lambda_Trend::X(int k) const
{
    return k == 0 ? 0 : int((k + 1) * Horizontal_Step);
}
