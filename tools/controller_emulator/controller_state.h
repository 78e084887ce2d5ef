#pragma once
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// What a gas-injection controller keeps, as plain data.  The emulator answers
// every request from here; tests read and change it directly.
namespace emulator
{

// The three ways a controller can speak on the wire.
enum class Protocol_Class : uint8_t {
    Scripted = 0x17, // answers the probe with a length, then identifies on '0'
    Chained = 0x35, // answers the probe with its whole identification
    Loader = 0xF1, // the resident loader after a reboot
};

// One calibration-map point as the map requests write it: three words, high byte first.
struct Map_Point {
    uint16_t Slope_x128 = 128;
    uint16_t Gas = 0;
    uint16_t Petrol = 0; // bit 15 marks the idle point
};

// Live engine and sensor values, in the controller's own units (ADC codes,
// microseconds, periods).  The simulation moves them between '#' replies.
struct Live_Data {
    int Rpm = 800;
    int Vaporizer_Temp_Code = 0; // 10-bit ADC codes
    int Gas_Temp_Code = 0;
    int Controller_Temp_Code = 0;
    int Level_Code = 500;
    int Vaporizer_Pressure_Code = 0;
    int Manifold_Pressure_Code = 0;
    int Lambda_Code = 0;
    int Power_Code = 0;
    int Lambda_Corrector_Code = 0;
    std::array<uint16_t, 8> Petrol_Time_Us {};
    std::array<uint16_t, 8> Gas_Time_Us {};
    std::array<uint32_t, 8> Injection_Start {};
    uint8_t Error_Byte_1 = 0;
    uint8_t Error_Byte_2 = 0;
    uint8_t Level_Mode = 0;
    uint32_t Level_Counter = 0;
    uint8_t Status_Byte = 0;
    bool Quartz_Error = false;
    bool Engine_Running = true;
    bool Gas_Pressure_Normal = true;
    bool Blow_Off = false;
    bool Mazda_Mode = false;
    bool Lanos_Mode = false;
};

struct Service_Timer {
    uint16_t Hours = 0;
    uint32_t Remaining_Minutes = 0;
    bool Block = false;
    uint8_t Speed = 0;
};

// The grid of RPM-dependent gas correction, kept as the image the programs send:
// columns, rows, then the data bytes.
struct Rpm_Grid {
    uint8_t Cols = 8;
    uint8_t Rows = 12;
    QByteArray Data; // 2 x cols + rows + cols x rows bytes, as written
};

// A record written through the resident loader (header type and the data frame's payload).
struct Loaded_Record {
    uint8_t Type = 0; // 0x40, 0x80 or 0xC0
    QByteArray Payload; // the data frame's bytes between command and sum
    bool Complete = false; // its data frame came
};

// Block lengths announced at identification (the reply of each is the length + 3).
struct Block_Lengths {
    uint8_t Current_Data = 0; // '#'
    uint8_t Config = 0; // '$'
    uint8_t Calibration = 0; // '%' as announced
    uint8_t Injectors = 0; // '+'
    uint8_t Map_Table = 0; // 0x27 .. 0x2A
};

// A small engine at a steady idle for automatic calibration. Its control unit trims the petrol time of every
// cylinder toward the mixture it wants: while some cylinders run on gas, by the ratio of the gas those cylinders
// need to the gas the map gives them, in the share of the cylinders on gas.
struct Engine_Model {
    bool On = false;
    int Idle_Petrol_Us = 3000; // what the engine asks on petrol alone
    int Gas_Offset_Us = 500; // gas needed = offset + ratio x petrol
    double Gas_Per_Petrol = 1.35;
    bool Petrol_Off = false; // the control unit injects nothing (no petrol signal)
    // A real control unit never holds a time to the microsecond: the petrol times alternate by this much. Times
    // that never change would read as a fuel cut-off to a program.
    int Petrol_Jitter_Us = 2;
};

// The gas time the map gives for a petrol time: linear between its points, the end segments extended.
int Map_Gas_At(const std::array<Map_Point, 9>& map, int points, int petrol_us);

struct Controller_State {
    Protocol_Class Protocol = Protocol_Class::Scripted;
    QString Model = QStringLiteral("Dunmar"); // identifier as the controller sends it
    int Firmware_Version = 448; // X.YY as X*100+YY
    uint8_t Check_Byte = 0x20;
    QString Firmware_Date = QStringLiteral("2013.03.12");
    uint32_t Work_Gas_Minutes = 12345;
    uint32_t Work_Petrol_Minutes = 2345;
    uint16_t Gas_Accident_Counter = 0;

    // Parameter bytes as written (request order: p1, p2; words high byte first),
    // indexed by parameter code.  Replies put them in the firmware's byte order.
    std::array<std::array<uint8_t, 2>, 256> Params {};

    std::array<Map_Point, 9> Map {};
    std::array<uint8_t, 32> Map_Gas {}; // MAP tables, one byte per point
    std::array<uint8_t, 32> Map_Petrol {};
    std::array<uint8_t, 8> Injector_Factors {}; // x 128
    QByteArray Car_Name; // 8 bytes, 0xFF after the end
    QByteArray Password_Block; // 64 bytes, 0xFF padding
    Rpm_Grid Grid;
    Service_Timer Service;
    uint8_t Work_Mode = 1; // as last asked for: 1 petrol, 2 automatic, 4 gas
    // Automatic mode waits on petrol until the switch-over conditions hold (engine running for the delay after
    // ignition, vaporizer temperature, pressure difference and engine speed at their thresholds), then reports
    // the gas state and switches the cylinders to gas one after the other.
    bool Auto_Switched = false;
    int Auto_Gas_Cylinders = 0; // cylinders 1 .. n switched so far
    uint8_t Work_State() const { return Work_Mode == 2 && Auto_Switched ? 4 : Work_Mode; }
    uint8_t Gas_Cylinder_Mask() const; // bit i: cylinder i + 1 injects gas
    bool Injector_Set = false;
    uint8_t Forced_Injectors = 0; // bit i = cylinder i + 1
    uint8_t Special_Commands = 0; // last '5' byte
    // Flag byte B: bit 5 data changed and not yet stored, bit 4 data stored. A change clears bit 4; the
    // controller stores a while after the last change, once a current-data reply has shown the change.
    bool Config_Unsaved = false;
    bool Config_Saved = false; // set from the start for a controller whose data are already stored

    Live_Data Live;
    bool Live_Frozen = false; // tests set Live by hand and keep it
    Engine_Model Engine;
    // Workshop scenarios for a guided check: an engine held at idle (800 rpm, 0.35 bar in the manifold, no drive
    // cycle), an engine that is off (no speed, no petrol pulses), a manifold without vacuum (0 bar), and a leak:
    // once the controller was in gas mode, the vaporizer pressure drops by this much (bar x 100) in petrol mode.
    struct Check_Scenario {
        bool Hold_Idle = false;
        bool Engine_Off = false;
        bool No_Vacuum = false;
        int Leak_After_Petrol = 0;
        bool Was_On_Gas = false;
    } Scenario;

    // The car's RPM signal as the controller's input measures it; off (0), the engine speed is reported as it is.
    // On, the signal gives this many pulses per revolution relative to the prescaler "1:n" of parameter 'E' p2
    // (option index n - 1), so only the prescaler "1:ratio" reads the true speed; a sensitivity (parameter 0x80)
    // above the signal's amplitude reads 0, one below 0.10 V counts noise twice.
    int Rpm_Signal_Ratio = 0;
    int Rpm_Signal_Amplitude = 1200; // 1/100 V
    int Measured_Rpm() const;
    // Bit 0 of a '5' byte starts the injection-type detection: the saved bit goes off, the controller watches
    // the petrol pulses for a while, stores this type in parameter 0x52 p2 (bit 5 non-sequential, bit 2 mono)
    // and saves it as any other change.
    enum class Injection { Sequent, No_Sequent, Mono };
    Injection Detected_Injection = Injection::Sequent;
    int Detection_Ms = 1500;
    // A controller slow to clear its "saved" bit: after the '5' that starts a detection the bit stays as it was for
    // this long (0: it goes off at once).
    int Saved_Bit_Hold_Ms = 0;

    // Loader: while In_Loader is set only class-0xF1 frames are answered.
    bool In_Loader = false;
    uint8_t Loader_Version = 5;
    char Loader_Device_Letter = 'E'; // the processor letter firmware files carry ('E', 'L', 'M', 'P', 'S', 'T')
    // The records of the load in progress or the last one; a header after a
    // connect request starts a new load.
    std::vector<Loaded_Record> Loaded;
    int Loads_Started = 0;

    // Announced block lengths; empty = what this model and firmware announce.
    std::optional<Block_Lengths> Lengths_Override;
    // Manifold-pressure bins of each MAP table (1..32): the MAP block length it announces and the bytes of a MAP
    // reply.
    int Map_Bins = 32;

    // A controller of this model, firmware and class with the factory configuration.
    static Controller_State Defaults(const QString& model, int firmware_version, Protocol_Class protocol);

    // The restart out of the loader: a complete load whose information record (a plain record of at least 34
    // bytes starting 0x00 and 0xE0 or 0xFF, the version "d.dd" at bytes 30..33) names a version runs that version.
    void Leave_Loader();

    Block_Lengths Lengths() const;
    int Map_Point_Count() const; // 6 or 9
    int Cylinders() const; // from parameter 'F' p2, 4 .. 8
    int Injector_Bytes_Sent() const;
    int Calibration_Bytes_Sent() const;
    QString Version_Text() const; // "4.48"
    bool Low_Byte_First() const { return Firmware_Version >= 400; }

    uint16_t Param_Word(uint8_t code) const { return uint16_t(Params[code][0] << 8 | Params[code][1]); }
    void Set_Param_Word(uint8_t code, uint16_t word);
    void Set_Param_Bytes(uint8_t code, uint8_t p1, uint8_t p2);
};

// Codes of the configuration transfer of a scripted controller, in block order.
std::vector<uint8_t> Config_Block_List(int firmware_version);

// How a parameter's two bytes travel in replies.
enum class Param_Kind { Word, Bytes, Word_Low_First };
Param_Kind Scripted_Param_Kind(uint8_t code, int firmware_version);
Param_Kind Chained_Param_Kind(uint8_t code);

// Firmware capabilities the controller side needs.
bool Has_Power_Input(int version); // nine-point map
bool Has_Gas_Accident(int version); // pressure scale 0.8479
bool Has_Service_Time(int version);
bool Has_Service_Mileage(int version);

// The emulator's temperature sensor: ADC code 0 is 150.0 C, 1023 is -40.0 C, linear.
int Temperature_Tenths(int code);
int Temperature_Code(int tenths);
// The matching table file (1024 signed 16-bit little-endian entries) for the programs.
QByteArray Temperature_Table();

// Pressure codes: bar x 100 to the 10-bit code with the sensor's output at 1 bar (mV).
// The gas-accident firmware of the scripted class reads its pressures with the factor 0.8479; the chained class
// never scales.
bool Pressure_Scaled(const Controller_State& s);
int Pressure_Code(int bar_x100, int pressure_1_bar_mv, bool scaled);
// Bit 15 of the idle point's petrol word: scripted firmware from 2.53 (and the KR range, 4.07-4.09, 4.30 ...).
bool Marks_Idle_Point(const Controller_State& s);
// A controller error by name, raised in the error bytes of the current data (until the program clears the errors):
// vaporizer-temperature, gas-temperature, vaporizer-pressure, manifold-pressure, injector-link, leakage or
// short-circuit. False (with the names in `error`) for another name.
bool Raise_Controller_Error(Controller_State& s, const QString& name, QString* error);
int Rpm_Period(int rpm);

} // namespace emulator
