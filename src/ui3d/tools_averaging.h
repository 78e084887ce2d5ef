#pragma once
#include "link/injection_averaging.h"
#include <array>
#include <span>

// The Control window's offer to equalise the calibration map at idle: the petrol time the controller computes
// on gas is compared with the one on petrol, averaged per cylinder. Values are in units of 10 microseconds, as
// shown (the map's petrol axis has the same unit).

// Every cylinder 1..cylinders holds at least `samples` values in its buffer.
bool Tools_3D_Buffers_Ready(std::span<const Injection_Averaging::Sample_Buffer> buffers, int cylinders, int samples);

// The sum of the petrol times on gas minus the sum on petrol, over the first `cylinders`; 0 unless both sums
// exceed 100 (1 ms).
int Tools_3D_Average_Difference(
    std::span<const int> petrol_on_gas, std::span<const int> petrol_on_petrol, int cylinders);

// The hint is offered when the difference is at least 6 either way and moving the current point and the one
// before it by it keeps them inside the map: P[last] > P[c-1] + d > P[0] and P[last] > P[c] + d > 0; and only
// when "=" would then make the move (it keeps the map's order, below).
bool Tools_3D_Equalise_Offered(int difference, std::span<const int> map_points, int current_point);

// "=": the current point and the one before it move by the difference. False, and nothing moved, without a point
// before the current one or when the move would fold the map: the petrol times must still rise from point to
// point and stay above 0 (the map or the averages may have changed since the offer).
bool Tools_3D_Apply_Equalise(int difference, std::span<int> map_points, int current_point);

// The averages the injector rows show, per cylinder, in units of 10 microseconds (cut, as the rows show them):
// the petrol time on petrol and the petrol time on gas. Each data reply fills the side of the current mode.
struct Tools_3D_Row_Averages {
    std::array<int, Live_Cylinders> On_Petrol {};
    std::array<int, Live_Cylinders> On_Gas {};

    // `shown_petrol` in microseconds; cylinders past the configured count show nothing.
    void Take_Reply(bool gas_mode, const std::array<int, Live_Cylinders>& shown_petrol, int cylinders);
    // After the hint's lifetime, an injection stop or an equalise: the other fuel's side is measured again.
    void Reset(bool gas_mode);
    int Difference(int cylinders) const { return Tools_3D_Average_Difference(On_Gas, On_Petrol, cylinders); }
};
