#include "link/link_quality.h"
#include <algorithm>
#include <cstdint>

namespace
{

constexpr int Shortest_Tick_Ms = 60;
// v grows with n as (S - R) x n / 100 once 600 div n is small; beyond this no n
// can make a difference of at least 1 ms reach the shortest tick.
constexpr int64_t Step_Search_Limit = 100 * Shortest_Tick_Ms + 600;

} // namespace

Quality_Step Compute_Quality_Step(int reply_delay, int send_interval)
{
    const int64_t r = reply_delay;
    const int64_t s = send_interval;
    if (s > r) {
        for (int64_t n = 1; n <= Step_Search_Limit; ++n) {
            const int64_t x = s - r - 600 / n;
            int64_t v = x * n / 100;
            if (v < Shortest_Tick_Ms)
                continue;
            while (v * 100 / n < x)
                ++v;
            return { int(std::min<int64_t>(n, 100)), int(v) };
        }
    }
    // The time from the first tick to the end of the reply time-out, in ticks of 60 ms.
    const int left = std::max(Shortest_Tick_Ms, send_interval - 20);
    const int ticks = std::max(1, left / Shortest_Tick_Ms);
    return { (100 + ticks - 1) / ticks, Shortest_Tick_Ms };
}

int Quality_Colour_Item(int percent)
{
    if (percent > 90)
        return 36;
    if (percent > 80)
        return 38;
    if (percent > 70)
        return 40;
    if (percent > 60)
        return 42;
    if (percent > 50)
        return 44;
    if (percent > 30)
        return 46;
    return 48;
}

void Reply_Fault_Share::Add(bool sound)
{
    Sound[size_t(Next)] = sound;
    Next = (Next + 1) % Window;
    Count = std::min(Count + 1, Window);
}

int Reply_Fault_Share::Percent() const
{
    if (Count == 0)
        return 100;
    int sound = 0;
    // The last Count entries end just before Next.
    for (int i = 1; i <= Count; ++i)
        sound += Sound[size_t((Next - i + Window) % Window)] ? 1 : 0;
    return sound * 100 / Count;
}
