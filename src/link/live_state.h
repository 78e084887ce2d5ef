#pragma once
#include <array>
#include <cstdint>

constexpr int Live_Cylinders = 8;

// Work states of the controller as the current data reports them.
constexpr int Work_State_Petrol = 1;
constexpr int Work_State_Automatic = 2;
constexpr int Work_State_Gas = 4;

// The controller's live values, overwritten by every current-data reply and
// zero from start-up.  Units as the displays and recordings use them.
struct Live_State {
    // A current-data reply was decoded since the values were last cleared; while false every live field is blank.
    bool Valid = false;
    int Engine_Speed = 0; // RPM
    int Work_State = 0; // 1 petrol, 2 automatic, 4 gas; 0 before the first reply
    int Shown_Work_State = 0;

    int Vaporizer_Temperature = 0; // degrees C x 10
    int Gas_Temperature = 0;
    int Controller_Temperature = 0;
    // False while no temperature table converts the controller's codes: the three temperatures hold 0 and are no
    // values (a display shows them blank).
    bool Temperatures_Known = true;
    // Whether a display shows the temperatures (else blank).
    bool Temperatures_Shown() const { return Valid && Temperatures_Known; }

    int Level_Input = 0; // 10-bit ADC value
    uint32_t Level_Counter = 0;
    int Level_Sensor_Mode = 0; // 0 none, 1 wait, 2 etalon, 4 pause, 8 work
    int Previous_Level_Sensor_Mode = 0;

    int Vaporizer_Pressure = 0; // bar x 100
    int Manifold_Pressure = 0;
    int Pressure_Difference = 0; // vaporizer minus manifold, 0 when negative

    int Lambda_Input = 0; // volts x 100
    int Lambda_Corrector_Output = 0;
    int Power_Input = 0;

    std::array<int, Live_Cylinders> Petrol_Time {}; // microseconds
    std::array<int, Live_Cylinders> Gas_Time {};
    // The times every display shows: the moving averages while averaging is on, else the raw times.
    std::array<int, Live_Cylinders> Shown_Petrol_Time {};
    std::array<int, Live_Cylinders> Shown_Gas_Time {};
    int Average_Petrol_Time = 0;
    int Average_Gas_Time = 0;
    int Average_Petrol_Time_10 = 0; // the averages / 10, for displays and recordings
    int Average_Gas_Time_10 = 0;

    std::array<bool, Live_Cylinders> Injector_Active {};
    std::array<uint32_t, Live_Cylinders> Injection_Start {}; // 24 bits below firmware 400, 32 from 400

    uint8_t Error_Byte_1 = 0;
    uint8_t Error_Byte_2 = 0;
    uint8_t Previous_Error_Byte_1 = 0;
    uint8_t Previous_Error_Byte_2 = 0;

    // Flag bytes of the reply, without the ADC bits they carry.
    bool Quartz_Error = false; // A bit 7
    int CPU_Freq_MHz = 0; // the controller's clock as the quartz bit and the firmware give it
    bool Inject_Set_Mode = false; // A bit 3
    bool Blow_Off_Active = false; // A bit 2, only with the blow-off capability
    bool Engine_Running = false; // B bit 7
    bool Gas_Pressure_Normal = false;
    bool Config_Not_Saved = false;
    bool Config_Saved = false;
    bool MAZDA_Mode = false;
    bool Blow_Off_Status = false; // B bit 2
    bool LANOS_Mode = false; // D bit 2
    // Flag byte B without its two low bits, plus bit 1 for the LANOS mode: what the
    // status reactions compare with the last one they handled.
    uint8_t Status_Flags = 0;

    bool No_Gas_Injection = false; // automatic mode, petrol injection and no gas injection
};
