#pragma once
#include <array>
#include <cstdint>
#include <vector>

// The injection view's data and its timing diagram, free of windows: the diagnostic values a current-data reply
// carries, and the bars, row lines and vertical marks of one frame in the plot's own pixels.

// Microseconds; index 0 is injector 1. Start[0] stays 0: every start counts from injector 1's pulse.
struct Inject_Diag_Values {
    std::array<int32_t, 8> Petrol_Time {};
    std::array<int32_t, 8> Gas_Time {};
    std::array<int32_t, 8> Start {};
    int32_t Period = 0;
};

// Fills the values from a current-data reply (class byte first, `received` bytes with the sum) of a firmware
// (version x 100) driving `inject_num` injectors. Only bytes that arrived are read; a field cut short keeps its
// last value.
void Zendar_Decode_Inject_Diag(
    const uint8_t* reply, int received, int firmware_version, int inject_num, Inject_Diag_Values& values);

// The injectors that have a row, a box and bars: 1..4 always, 5 and 6 by the count, 7 and 8 only for 8.
int Inject_Rows_Shown(int inject_num);

// The plot of each field is 506 x 191 pixels, eight rows of 23.875 pixels, row 0 (injector 1) at the top.
inline constexpr int Inject_Plot_Width = 506;
inline constexpr int Inject_Plot_Height = 191;
inline constexpr double Inject_Row_Height = Inject_Plot_Height / 8.0;

struct Inject_Bar {
    int Row = 0; // 0-based injector
    double X0 = 0;
    double X1 = 0;
};

struct Inject_Frame {
    int32_t Gas_Shift = 0;
    int64_t Time_Span = 0; // kept from frame to frame
    double Scale = 0; // pixels per microsecond, 0 when the span is empty
    int Rows = 4;
    std::vector<Inject_Bar> Petrol_Bars;
    std::vector<Inject_Bar> Gas_Bars;
    // Vertical marks through both fields (x in plot pixels).
    std::vector<double> Gas_Lines;
    std::vector<double> Petrol_Lines;
};

struct Inject_Frame_Input {
    int Inject_Num = 4;
    bool Gas_Mode = false; // the controller's work state is gas
    bool Gas_Lines = false;
    bool Petrol_Lines = false;
    int64_t Previous_Span = 0;
};

// One frame of the diagram. Gas pulse 1 is shifted to end 300 us after petrol pulse 1 when it is shorter; the
// span covers the last injector's pulse and at least the period. An empty span (no values yet) gives no bars
// and no marks.
Inject_Frame Zendar_Inject_Frame(const Inject_Diag_Values& v, const Inject_Frame_Input& in);
