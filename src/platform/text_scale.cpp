/*
 * Turns a window's client size into a text scale in tenths and applies it to point sizes.
 */
#include "platform/text_scale.h"

#include <algorithm>
#include <cmath>

int Text_Scale_Tenths(int client_width, int client_height)
{
    const double ratio = std::min(client_width / 1366.0, client_height / 740.0);
    // The 0.05 forgives a near miss: a width ratio of 1.3997 gives 14, not 13.
    return std::clamp(int(std::floor(ratio * 10 + 0.05)), 10, 20);
}

double Text_Scaled_Points(double points, int tenths)
{
    return points * tenths / 10;
}
