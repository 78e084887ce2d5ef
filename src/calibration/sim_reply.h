#pragma once
#include <array>
#include <cstdint>
#include <functional>

class Calibration_Map_Class;
class Configuration_Class;

inline constexpr int Sim_Reply_Length = 150;
inline constexpr int Sim_RPM_Stopped = 65535;
inline constexpr int Sim_Petrol_Max = 20000;

// The conversions of the wire that the simulator's multipliers read back (the decoder's own).
struct Sim_Decoders {
    std::function<int(int code)> Temperature; // 1/10 degree C
    std::function<int(int code)> Pressure; // 1/100 bar
    std::function<int(int code)> Lambda; // 1/100 V
    // The inverse conversions that place the sliders at given values.
    std::function<int(int tenths)> Temperature_Code;
    std::function<int(int hundredths)> Pressure_Code;
};

// The simulator's current-data reply: raw sensor codes and petrol times as the sliders set them, and the gas
// times the controller would compute from the calibration map and the correction multipliers. Written in the
// layout of firmware 160 (every word high byte first), ready for the current-data decoder.
class Sim_Reply_Builder
{
public:
    Sim_Reply_Builder(const Configuration_Class& config, Calibration_Map_Class& map, Sim_Decoders decoders);

    std::array<uint8_t, Sim_Reply_Length> Reply {};
    double Mt = 1.0; // gas temperature
    double Md = 1.0; // differential pressure
    double Mc = 1.0; // manifold pressure
    double Ml = 1.0; // lambda
    bool Rising = true; // direction of the automatic petrol sweep
    // The controller's work state the reply reports (1 petrol, 2 automatic, 4 gas).
    int Work_State = 2;

    // Multipliers back to 1.0 and the sweep rising.
    void Reset();

    // The sliders. Each writes its bytes and the flags and multipliers that follow from it.
    void Set_RPM(int period);
    void Set_T_Vap(int code);
    void Set_T_Gas(int code);
    void Set_T_Inside(int code);
    void Set_Press_Vap(int code);
    void Set_Press_Collect(int code);
    void Set_Power(int code);
    // Slider position; the code is the position div the lambda factor.
    void Set_Lambda(int position);
    // Petrol time of cylinder 1..6 in microseconds.
    void Set_Petrol(int cylinder, int us);

    // The gas times of the six cylinders from the map, and the fixed bits. Call after the sliders changed.
    void Sim_Build_Reply();

    // The gas time of one petrol time: the map segment that holds it (beyond the last point the last segment)
    // times the multipliers, kept within 0 .. Inject_Range ms.
    int Gas_Time(int petrol_us) const;

    // One tick of the automatic sweep: the new petrol slider position.
    int Sweep_Tick(int petrol, int step, bool back);

    int Word(int offset) const { return (Reply[size_t(offset)] << 8) | Reply[size_t(offset) + 1]; }
    int Period() const { return Word(2); }
    int Gas_Code() const { return Press_Vap; }
    int Manifold_Code() const { return Press_Collect; }
    // The differential pressure the gas and manifold codes give (0 while gas is below manifold).
    int Pressure_Difference() const;

private:
    void Put_Word(int offset, int value);
    void Put_Ten_Bits(int offset, int code);
    void Pressure_Flags(bool manifold);

    const Configuration_Class& Config;
    Calibration_Map_Class& Map;
    Sim_Decoders Decoders;
    int T_Vap = 0;
    int Press_Vap = 0;
    int Press_Collect = 0;
    int Last_Difference = 0;
    std::array<int, 6> Petrol {};
};
