#pragma once
#include <array>
#include <cstdint>
#include <vector>

// What the request builders and decoders need to know of the windows.  The
// program keeps it current from its controls; the link never reaches a widget.
struct Link_Controls {
    std::array<bool, 8> Gas_Force_Down {}; // Button_Gas_Fors1 .. 8
    bool Inject_Set_Down = false; // Button_GEN_Inject_Set
    bool ACB_Running = false; // an automatic calibration runs
    bool RPM_Scan_Running = false; // Button_RPM_StartStop down (RPM settings or RPM scaler)
    bool ST_Block_Gas_Enabled = false; // CheckBox_CFG_ST_Block_Gas enabled
    bool Simulator_On = false; // CheckBox_Sim ticked
    bool CLB_Trace_Down = false; // Button_CLB_Trace
    int CLB_Trace_Cylinder = 1; // UpDown_TRC_Inject, 1..8
};

// The calibration map, the injector factors and the calibration trace as the
// link sends and fills them.  The calibration area implements it.
class Calibration_Link
{
public:
    virtual ~Calibration_Link() = default;
    // 5 for the 6-point layout, 8 for the 9-point layout.
    virtual int CLB_Last_Point_Index() const = 0;
    virtual double CLB_Slope(int point) const = 0;
    virtual int CLB_Gas(int point) const = 0;
    virtual int CLB_Petrol(int point) const = 0;
    // Index of the idle point, -1 when none is marked.
    virtual int CLB_Idle_Point() const = 0;
    // Recomputes the slopes from the points (before the map is sent).
    virtual void Calc_CLB_Slopes() = 0;
    // Factor of cylinder 1..8, x 128.
    virtual int Injector_Factor(int cylinder) const = 0;
    // The calibration trace: its length and one gas time stored at an index inside it.
    virtual int CLB_Trace_Length() const = 0;
    virtual void CLB_Trace_Store(int index, int gas_time) = 0;
};
