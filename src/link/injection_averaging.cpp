/*
 * Smooths the injection times of each cylinder and derives a correction of the calibration map
 * from them. Each reply passes through Average_Current_Data, which fills the shown times;
 * Check_Idle_Correction then notes which mode has full buffers and tests whether a correction
 * would fit the map. Apply_Idle_Run_Correction carries it out and empties everything, so both
 * modes must be measured again.
 */
#include "link/injection_averaging.h"
#include <algorithm>
#include <cstdlib>

namespace
{

// A label shows the time in milliseconds with two decimals; x 100 that is the
// time in units of 10 microseconds, rounded half away from zero.
int Label_x100(int microseconds)
{
    // 1234 gives 123 and 1235 gives 124; -1235 gives -124.
    return microseconds >= 0 ? (microseconds + 5) / 10 : -((-microseconds + 5) / 10);
}

int Cylinder_Count(int cylinders)
{
    return std::clamp(cylinders, 0, Live_Cylinders);
}

} // namespace

void Injection_Averaging::Set_Samples(int samples)
{
    N = std::clamp(samples, 1, Averaging_Max_Samples);
}

int Injection_Averaging::Average_Sample(Sample_Buffer& buffer, int value) const
{
    // N may have been lowered since the last call: a count of 50 with N = 20 becomes 20, a full
    // buffer.
    buffer.Count = std::clamp(buffer.Count, 0, N);
    if (buffer.Count < N) {
        if (value != 0)
            buffer.Values[size_t(buffer.Count++)] = value;
        return value;
    }
    // The new value does not enter the average returned now. With N = 3 and 10, 20, 30 held, a 40
    // returns 20 and leaves 20, 30, 40. A zero is stored here too, unlike while filling.
    long long sum = 0;
    for (int i = 0; i < N; ++i)
        sum += buffer.Values[size_t(i)];
    std::copy(buffer.Values.begin() + 1, buffer.Values.begin() + N, buffer.Values.begin());
    buffer.Values[size_t(N - 1)] = value;
    return int(sum / N);
}

void Injection_Averaging::Average_Current_Data(bool averaging_on, bool gas_mode, int cylinders,
    const std::array<int, Live_Cylinders>& petrol, const std::array<int, Live_Cylinders>& gas)
{
    if (!averaging_on) {
        Shown_Petrol = petrol;
        Shown_Gas = gas;
        return;
    }
    const int count = Cylinder_Count(cylinders);
    // Petrol times are averaged in both modes. Cylinders beyond the count keep what was shown
    // before.
    for (int i = 0; i < count; ++i)
        Shown_Petrol[size_t(i)] = Average_Sample(Petrol[size_t(i)], petrol[size_t(i)]);
    if (gas_mode) {
        for (int i = 0; i < count; ++i)
            Shown_Gas[size_t(i)] = Average_Sample(Gas[size_t(i)], gas[size_t(i)]);
    } else {
        Shown_Gas = gas;
        for (auto& buffer : Gas)
            buffer.Count = 0;
    }
}

void Injection_Averaging::Restart_Averaging(bool gas_mode)
{
    for (auto& buffer : Petrol)
        buffer.Count = 0;
    if (gas_mode)
        for (auto& buffer : Gas)
            buffer.Count = 0;
}

void Injection_Averaging::Clear_Other_Mode_Averages(bool gas_mode)
{
    auto& buffers = gas_mode ? Petrol : Gas;
    for (auto& buffer : buffers)
        buffer.Count = 0;
    // The labels of the current mode show 0.00.
    auto& shown = gas_mode ? Shown_Gas : Shown_Petrol;
    shown.fill(0);
}

int Injection_Averaging::Idle_Difference(int cylinders) const
{
    const int count = Cylinder_Count(cylinders);
    int gas_sum = 0;
    int petrol_sum = 0;
    for (int i = 0; i < count; ++i) {
        // Each label is rounded before summing, so the result agrees with the numbers on display.
        gas_sum += Label_x100(Shown_Gas[size_t(i)]);
        petrol_sum += Label_x100(Shown_Petrol[size_t(i)]);
    }
    if (gas_sum > 100 && petrol_sum > 100)
        return gas_sum - petrol_sum;
    return 0;
}

// True enables the button, false disables it, and none leaves it alone.
std::optional<bool> Injection_Averaging::Check_Idle_Correction(
    int cylinders, bool gas_mode, bool blink_running, std::span<const int> map_gas, int idle_point)
{
    const int count = Cylinder_Count(cylinders);
    if (count == 0) {
        if (blink_running)
            return false;
        return std::nullopt;
    }
    const auto& buffers = gas_mode ? Gas : Petrol;
    bool complete = true;
    for (int i = 0; i < count; ++i)
        complete = complete && buffers[size_t(i)].Count >= N;
    // The flag outlasts the buffers, so the petrol and gas runs can be completed one after the
    // other.
    if (complete)
        (gas_mode ? Gas_Complete : Petrol_Complete) = true;
    if (!Petrol_Complete || !Gas_Complete || blink_running)
        return std::nullopt;
    const int e = Idle_Difference(count);
    // Differences up to 5 units, or 50 microseconds, need no correction.
    if (std::abs(e) <= 5)
        return std::nullopt;
    // An empty map gives -1, so the test below returns before any element is read.
    const int last = int(map_gas.size()) - 1;
    // The idle point needs a point before it; without one there is nothing to correct.
    if (idle_point < 1 || idle_point > last)
        return false;
    const int before = map_gas[size_t(idle_point - 1)] + e;
    const int idle = map_gas[size_t(idle_point)] + e;
    // Tries the shift without making it. With map 100, 250, 300, 900, idle point 2 and e = -20,
    // the points become 230 and 280, which fit.
    return before > map_gas[0] && before < map_gas[size_t(last)] && idle < map_gas[size_t(last)] && idle > 0;
}

bool Injection_Averaging::Apply_Idle_Run_Correction(
    int cylinders, bool gas_mode, std::span<int> map_gas, int idle_point)
{
    const int last = int(map_gas.size()) - 1;
    if (idle_point < 1 || idle_point > last)
        return false;
    // Must be read before Clear_Other_Mode_Averages zeroes the shown times it is computed from.
    const int e = Idle_Difference(cylinders);
    map_gas[size_t(idle_point)] += e;
    map_gas[size_t(idle_point - 1)] += e;
    Petrol_Complete = false;
    Gas_Complete = false;
    Clear_Other_Mode_Averages(gas_mode);
    Restart_Averaging(gas_mode);
    return true;
}
