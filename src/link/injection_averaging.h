#pragma once
#include "link/live_state.h"
#include <array>
#include <optional>
#include <span>

constexpr int Averaging_Max_Samples = 100;

// Moving averages of the per-cylinder injection times of the current data, and
// the idle-run correction they allow: once the petrol-mode and the gas-mode
// averages of the idle run are complete, the difference of their sums moves the
// calibration map's idle point.
class Injection_Averaging
{
public:
    struct Sample_Buffer {
        int Count = 0;
        std::array<int, Averaging_Max_Samples> Values {};
    };

    // The number of samples N of an average; a value read from the settings is
    // kept within 1 .. 100, the size of the buffers.
    void Set_Samples(int samples);
    int Samples() const { return N; }

    // Feeds one value to a buffer; returns the value to show.  Until the buffer
    // holds N values a non-zero value is added and shown as it is (a zero is
    // shown, not added); then the oldest leaves, the new one is stored and the
    // average of the N values held before it is shown.
    int Average_Sample(Sample_Buffer& buffer, int value) const;

    // One current-data reply: fills the shown times from the raw ones.
    void Average_Current_Data(bool averaging_on, bool gas_mode, int cylinders,
        const std::array<int, Live_Cylinders>& petrol, const std::array<int, Live_Cylinders>& gas);

    // Work-state change with the averaging box ticked: the buffers of the current
    // mode empty (the blink of the labels then starts).
    void Restart_Averaging(bool gas_mode);
    // The buffers of the other mode empty.
    void Clear_Other_Mode_Averages(bool gas_mode);
    // The labels blink until the first petrol buffer holds N values.
    bool Blink_Done() const { return Petrol[0].Count >= N; }

    // Difference of the gas and petrol label sums (each label x 100, rounded),
    // in units of 10 microseconds; 0 unless both sums exceed 100.
    int Idle_Difference(int cylinders) const;
    // One current-data reply while averaging runs: updates the completion flags
    // and says whether the correction button is usable (none: leave it as it is).
    std::optional<bool> Check_Idle_Correction(
        int cylinders, bool gas_mode, bool blink_running, std::span<const int> map_gas, int idle_point);
    // Moves the idle point and the point before it by the difference; false (and
    // nothing changed) when there is no point before the idle point.
    bool Apply_Idle_Run_Correction(int cylinders, bool gas_mode, std::span<int> map_gas, int idle_point);

    std::array<int, Live_Cylinders> Shown_Petrol {};
    std::array<int, Live_Cylinders> Shown_Gas {};
    std::array<Sample_Buffer, Live_Cylinders> Petrol {};
    std::array<Sample_Buffer, Live_Cylinders> Gas {};
    bool Petrol_Complete = false;
    bool Gas_Complete = false;

private:
    int N = 20;
};
