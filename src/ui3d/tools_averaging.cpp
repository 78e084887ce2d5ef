/*
 * Compares the petrol times measured on the two fuels and shifts two neighbouring map points by
 * the difference. Take_Reply fills one fuel's side, Difference sums both, and the result goes
 * first to the offer and then to the move. Both rely on Equalise_Keeps_Order.
 */
#include "ui3d/tools_averaging.h"
#include <algorithm>
#include <cstdlib>

bool Tools_3D_Buffers_Ready(std::span<const Injection_Averaging::Sample_Buffer> buffers, int cylinders, int samples)
{
    const int n = std::clamp(cylinders, 0, int(buffers.size()));
    // Without this test all_of would accept an empty range and report zero cylinders as ready.
    if (n == 0)
        return false;
    return std::all_of(
        buffers.begin(), buffers.begin() + n, [samples](const auto& buffer) { return buffer.Count >= samples; });
}

int Tools_3D_Average_Difference(
    std::span<const int> petrol_on_gas, std::span<const int> petrol_on_petrol, int cylinders)
{
    const size_t n = size_t(std::clamp(cylinders, 0, int(std::min(petrol_on_gas.size(), petrol_on_petrol.size()))));
    int g = 0;
    int p = 0;
    for (size_t i = 0; i < n; ++i) {
        g += petrol_on_gas[i];
        p += petrol_on_petrol[i];
    }
    if (g <= 100 || p <= 100)
        return 0;
    return g - p;
}

namespace
{
// The move keeps the map's petrol times rising from point to point and above 0.
bool Equalise_Keeps_Order(int d, std::span<const int> p, int c)
{
    if (c < 1 || c >= int(p.size()))
        return false;
    const size_t before = size_t(c - 1);
    const size_t current = size_t(c);
    // The two points move together and keep their gap, so only the outer neighbours limit the
    // move. With points 200, 300, 400, 500 and c = 2, d = 90 passes (390 and 490), while d = 100
    // fails because 500 is not below 500.
    return p[before] + d > 0 && (before == 0 || p[before] + d > p[before - 1])
        && (current + 1 >= p.size() || p[current] + d < p[current + 1]) && p[current] > p[before];
}
} // namespace

bool Tools_3D_Equalise_Offered(int d, std::span<const int> p, int c)
{
    const int last = int(p.size()) - 1;
    if (std::abs(d) < 6 || c < 1 || c > last)
        return false;
    const int before = p[size_t(c - 1)] + d;
    const int current = p[size_t(c)] + d;
    // Only a shift that "=" then makes: one that would fold the map is never offered.
    return p[size_t(last)] > before && before > p[0] && p[size_t(last)] > current && current > 0
        && Equalise_Keeps_Order(d, p, c);
}

bool Tools_3D_Apply_Equalise(int d, std::span<int> p, int c)
{
    if (!Equalise_Keeps_Order(d, p, c))
        return false;
    p[size_t(c - 1)] += d;
    p[size_t(c)] += d;
    return true;
}

void Tools_3D_Row_Averages::Take_Reply(
    bool gas_mode, const std::array<int, Live_Cylinders>& shown_petrol, int cylinders)
{
    std::array<int, Live_Cylinders>& side = gas_mode ? On_Gas : On_Petrol;
    // Integer division cuts: 4567 becomes 456. Entries past the cylinder count are zeroed, so no
    // old value stays in the sum.
    for (int i = 0; i < Live_Cylinders; ++i)
        side[size_t(i)] = i < cylinders ? shown_petrol[size_t(i)] / 10 : 0;
}

// Clears the side that replies in the current mode do not fill; Difference then stays 0 until that
// side's sum passes 100 again.
void Tools_3D_Row_Averages::Reset(bool gas_mode)
{
    (gas_mode ? On_Petrol : On_Gas).fill(0);
}
