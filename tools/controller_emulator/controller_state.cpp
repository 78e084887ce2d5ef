/*
 * Derives what an emulated controller sends and stores from two fields of its state, the protocol
 * class and the firmware version, kept as an integer such as 407 for 4.07. Version ranges decide
 * which configuration codes exist, how their two bytes are read, the map and grid sizes and the
 * block lengths. Defaults fills a complete state on that basis; the later queries recompute from
 * the current fields on each call. Leaving the loader can change the version, which alters those
 * answers at once but does not rebuild a map or grid already in the state.
 */
#include "controller_emulator/controller_state.h"

#include "controller_emulator/car_file.h"

#include <QStringList>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <utility>

namespace emulator
{

namespace
{

using Range = std::pair<int, int>;

// Both ends of a range count, so { 254, 399 } holds 254 and 399 themselves.
bool In(int v, std::initializer_list<Range> ranges)
{
    for (const auto& [low, high] : ranges)
        if (v >= low && v <= high)
            return true;
    return false;
}

bool Small_Grid(int v)
{
    return In(v, { { 155, 199 }, { 254, 399 } });
}

// Default axes of the grid sizes a controller starts with.
std::vector<int> Default_Rpm_Axis(int cols)
{
    // The entry count must equal the column count, since the grid's header is written from this
    // axis: 0, six steps to 3000 and 4000 make 8; 0 and twelve steps to 6000 make 13.
    std::vector<int> axis { 0 };
    if (cols == 8) {
        for (int r = 500; r <= 3000; r += 500)
            axis.push_back(r);
        axis.push_back(4000);
    } else {
        for (int r = 500; r <= 6000; r += 500)
            axis.push_back(r);
    }
    return axis;
}

std::vector<int> Default_Time_Axis(int rows)
{
    if (rows == 12)
        return { 0, 10, 20, 30, 40, 50, 70, 90, 120, 150, 180, 220 };
    // Gives 24 entries, 0 to 230; every value on either axis stays below 256 because the grid
    // stores a row's time in one byte.
    std::vector<int> axis;
    for (int t = 0; t <= 230; t += 10)
        axis.push_back(t);
    return axis;
}

// Lays the image out as two bytes of period per column, one byte of time per row, then one byte
// per cell. The small grid takes 16 + 12 + 96 = 124 bytes, the large one 26 + 24 + 312 = 362.
Rpm_Grid Default_Grid(int version)
{
    Rpm_Grid grid;
    grid.Cols = Small_Grid(version) ? 8 : 13;
    grid.Rows = Small_Grid(version) ? 12 : 24;
    for (int rpm : Default_Rpm_Axis(grid.Cols)) {
        // Rpm_Period gives 0 for a standing engine, which would break the falling order of the
        // periods, so the 0 column takes the longest period instead. 500 rpm gives 60000, or
        // 0xEA60: sent as 60 EA from version 400 on, as EA 60 below.
        const int period = rpm == 0 ? 0xFFFF : Rpm_Period(rpm);
        const char high = char(period >> 8), low = char(period & 0xFF);
        if (version >= 400)
            grid.Data.append(low).append(high);
        else
            grid.Data.append(high).append(low);
    }
    for (int t : Default_Time_Axis(grid.Rows))
        grid.Data.append(char(t & 0xFF));
    grid.Data.append(QByteArray(grid.Cols * grid.Rows, char(128)));
    return grid;
}

} // namespace

bool Has_Power_Input(int v)
{
    return In(v,
        { { 155, 199 }, { 240, 399 }, { 407, 409 }, { 420, 499 }, { 507, 509 }, { 520, 599 }, { 607, 609 },
            { 620, 799 }, { 820, 899 } });
}

bool Has_Gas_Accident(int v)
{
    return In(v, { { 155, 199 }, { 257, 300 }, { 303, 399 }, { 447, 499 }, { 547, 599 }, { 647, 799 }, { 847, 899 } });
}

bool Has_Service_Time(int v)
{
    return In(v, { { 155, 199 }, { 352, 399 }, { 452, 499 }, { 552, 599 }, { 652, 799 }, { 852, 899 } });
}

bool Has_Service_Mileage(int v)
{
    return In(v, { { 155, 199 }, { 353, 399 }, { 453, 499 }, { 553, 599 }, { 653, 799 }, { 853, 899 } });
}

// Picks one of two base lists by version, then appends the codes later versions brought, so both
// the base order and the order of the add_if calls fix the order of the result. Version 400 gets
// the bare 50 codes, version 359 gets 49 + 3 + 1 = 53.
std::vector<uint8_t> Config_Block_List(int v)
{
    std::vector<uint8_t> list;
    if (In(v, { { 200, 349 }, { 400, 899 } })) {
        list = { 0x5F, 0x5A, 0x41, 0x42, 0x43, 0x52, 0x5C, 0x44, 0x45, 0x82, 0x83, 0x80, 0x81, 0x4F, 0x5B, 0x84, 0x85,
            0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x46, 0x47, 0x59, 0x48, 0x49, 0x4A };
        for (int c = 0x86; c <= 0x9A; ++c)
            list.push_back(uint8_t(c));
    } else if (In(v, { { 155, 199 }, { 350, 399 } })) {
        list = { 0x5F, 0x5A, 0x41, 0x42, 0x43, 0x9B, 0x52, 0x5C, 0x9F, 0x44, 0xA5, 0x9C, 0x45, 0x82, 0x83, 0xA6, 0xA7,
            0x81, 0x4F, 0x5B, 0x84, 0x85, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x46, 0x47, 0x9D, 0x9E, 0x48, 0x49, 0x4A,
            0x59, 0xA4, 0xA3 };
        for (int c = 0x92; c <= 0x9A; ++c)
            list.push_back(uint8_t(c));
        list.push_back(0xA8);
        list.push_back(0xA9);
    }
    // Only versions below 155 or above 899 end up here with nothing; Lengths then announces a
    // configuration of 0 bytes.
    if (list.empty())
        return list;
    const auto add_if = [&](std::initializer_list<uint8_t> codes, std::initializer_list<Range> ranges) {
        if (In(v, ranges))
            list.insert(list.end(), codes);
    };
    // The ranges for 0x9B to 0x9F and 0xA3 to 0xA7 leave out 155 to 199 and 350 to 399, because
    // that base list already holds these codes and they would appear twice.
    add_if({ 0x9B }, { { 241, 349 }, { 420, 499 }, { 520, 599 }, { 620, 799 }, { 820, 899 } });
    add_if({ 0x9C }, { { 243, 349 }, { 423, 499 }, { 523, 599 }, { 623, 799 }, { 823, 899 } });
    add_if({ 0x9D }, { { 246, 349 }, { 426, 499 }, { 526, 599 }, { 626, 799 }, { 826, 899 } });
    add_if({ 0x9E }, { { 247, 349 }, { 427, 499 }, { 527, 599 }, { 627, 799 }, { 827, 899 } });
    add_if({ 0x9F }, { { 253, 349 }, { 438, 499 }, { 538, 599 }, { 638, 799 }, { 838, 899 } });
    add_if({ 0x4B }, { { 441, 499 }, { 541, 599 }, { 641, 799 }, { 841, 899 } });
    add_if({ 0xA0, 0xA1, 0xA2, 0xA3 }, { { 446, 499 }, { 546, 599 }, { 646, 799 }, { 846, 899 } });
    add_if({ 0xA4 }, { { 258, 300 }, { 304, 349 }, { 448, 499 }, { 548, 599 }, { 648, 799 }, { 848, 899 } });
    add_if({ 0xA5, 0xA6, 0xA7 }, { { 450, 499 }, { 550, 599 }, { 650, 799 }, { 850, 899 } });
    add_if(
        { 0xAA, 0xAB, 0xAC }, { { 156, 199 }, { 356, 399 }, { 456, 499 }, { 556, 599 }, { 656, 799 }, { 856, 899 } });
    add_if({ 0xAD }, { { 159, 199 }, { 359, 399 } });
    return list;
}

Param_Kind Scripted_Param_Kind(uint8_t code, int version)
{
    switch (code) {
    case 0x45:
    case 0x46:
    case 0x4F:
    case 0x52:
    case 0x53:
    case 0x5C:
    case 0x9F:
    case 0xA3:
    case 0xA4:
    case 0xA7:
    case 0xAC:
    case 0x93:
    case 0x94:
    case 0x96:
    case 0x97:
    case 0x99:
        return Param_Kind::Bytes;
    case 0xA0:
    case 0xA1:
    case 0xA2:
        return Param_Kind::Word_Low_First;
    // These two codes change their kind with the version: a word at 351, two separate bytes at
    // 352.
    case 0x86:
    case 0x87:
        return Has_Service_Time(version) ? Param_Kind::Bytes : Param_Kind::Word;
    default:
        if (code >= 0x8A && code <= 0x91)
            return Param_Kind::Bytes;
        return Param_Kind::Word;
    }
}

// The same code can differ in kind between the protocols: 'K' (0x4B) is a pair of bytes here but a
// word in Scripted_Param_Kind, so the caller must choose by protocol class.
Param_Kind Chained_Param_Kind(uint8_t code)
{
    switch (code) {
    case 'E':
    case 'F':
    case 'K':
    case 'L':
    case 'M':
    case 'N':
    case 'O':
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
    case '\\':
    case '^':
        return Param_Kind::Bytes;
    default:
        return Param_Kind::Word;
    }
}

// A falling straight line in tenths of a degree: code 0 is 150.0, code 1023 is -40.0. Codes
// outside the ten bits are clamped first.
int Temperature_Tenths(int code)
{
    code = std::clamp(code, 0, 1023);
    return 1500 - code * 1900 / 1023;
}

// Inverts Temperature_Tenths by trying every code, so the two agree despite the integer division.
// On a tie the higher code wins because of the <=: for 450, code 565 gives 451 and 566 gives 449,
// and 566 is returned.
int Temperature_Code(int tenths)
{
    int best = 0;
    for (int code = 1; code < 1024; ++code)
        if (std::abs(Temperature_Tenths(code) - tenths) <= std::abs(Temperature_Tenths(best) - tenths))
            best = code;
    return best;
}

QByteArray Temperature_Table()
{
    QByteArray table;
    for (int code = 0; code < 1024; ++code) {
        // Going through int16_t keeps negative temperatures in two's complement: -400 becomes
        // 0xFE70 and is stored as 70 FE.
        const auto t = uint16_t(int16_t(Temperature_Tenths(code)));
        table.append(char(t & 0xFF)).append(char(t >> 8));
    }
    return table;
}

bool Marks_Idle_Point(const Controller_State& s)
{
    return s.Protocol == Protocol_Class::Scripted
        && In(s.Firmware_Version,
            { { 155, 199 }, { 253, 399 }, { 407, 409 }, { 430, 499 }, { 507, 509 }, { 530, 599 }, { 607, 609 },
                { 630, 799 }, { 830, 899 } });
}

bool Pressure_Scaled(const Controller_State& s)
{
    return s.Protocol == Protocol_Class::Scripted && Has_Gas_Accident(s.Firmware_Version);
}

// Rounds to the nearest code and holds it within ten bits. With bar_x100 = 100 and 400 mV the
// product is 81.84, giving 82, or 69 when scaled.
int Pressure_Code(int bar_x100, int pressure_1_bar_mv, bool scaled)
{
    const double scale = scaled ? 0.8479 : 1.0;
    const int code = int(bar_x100 * pressure_1_bar_mv * 0.2046 * scale / 100.0 + 0.5);
    return std::clamp(code, 0, 1023);
}

// The period is cut to 16 bits, so 457 rpm and anything slower but turning reads 0xFFFF, while a
// standing engine gives 0.
int Rpm_Period(int rpm)
{
    return rpm <= 0 ? 0 : std::min(30000000 / rpm, 0xFFFF);
}

void Controller_State::Set_Param_Word(uint8_t code, uint16_t word)
{
    // The high byte goes first whatever kind the code has; code that reads a single byte, such as
    // Cylinders with index 1, gets the low half of a word.
    Params[code] = { uint8_t(word >> 8), uint8_t(word & 0xFF) };
}

void Controller_State::Set_Param_Bytes(uint8_t code, uint8_t p1, uint8_t p2)
{
    Params[code] = { p1, p2 };
}

int Controller_State::Map_Point_Count() const
{
    if (Protocol == Protocol_Class::Chained)
        return 6;
    return Has_Power_Input(Firmware_Version) ? 9 : 6;
}

int Controller_State::Cylinders() const
{
    // A parameter outside the range is pulled in rather than refused, so an unset 0 counts as 4
    // cylinders.
    return std::clamp(int(Params['F'][1]), 4, 8);
}

int Controller_State::Injector_Bytes_Sent() const
{
    if (Lengths_Override)
        return Lengths_Override->Injectors;
    // Below 400 the programs read four factors whatever the controller says;
    // a chained controller from 400 on is read with six.
    if (Protocol == Protocol_Class::Chained)
        return Firmware_Version >= 400 ? 6 : 4;
    return Firmware_Version >= 400 ? 8 : 4;
}

// The bytes really sent, 36 or 54 without an override. Lengths may announce a different number: a
// chained controller from 400 on announces 42 and sends 36.
int Controller_State::Calibration_Bytes_Sent() const
{
    if (Lengths_Override)
        return Lengths_Override->Calibration;
    return 6 * Map_Point_Count();
}

Block_Lengths Controller_State::Lengths() const
{
    if (Lengths_Override)
        return *Lengths_Override;
    Block_Lengths lengths;
    lengths.Map_Table = uint8_t(std::clamp(Map_Bins, 1, 32));
    lengths.Injectors = uint8_t(Injector_Bytes_Sent());
    lengths.Calibration = uint8_t(6 * Map_Point_Count());
    if (Protocol == Protocol_Class::Chained) {
        lengths.Current_Data = Firmware_Version >= 400 ? 92 : 36;
        lengths.Config = 62;
        // A chained controller from 400 on announces one point more than it sends;
        // the programs take six bytes off.
        if (Firmware_Version >= 400)
            lengths.Calibration = uint8_t(lengths.Calibration + 6);
    } else {
        lengths.Current_Data = Firmware_Version >= 400 ? 92 : 54;
        // Two bytes for each code; the longest list has 67 codes, so 134 still fits the byte.
        lengths.Config = uint8_t(2 * Config_Block_List(Firmware_Version).size());
    }
    return lengths;
}

QString Controller_State::Version_Text() const
{
    return QStringLiteral("%1.%2").arg(Firmware_Version / 100).arg(Firmware_Version % 100, 2, 10, QChar('0'));
}

Controller_State Controller_State::Defaults(const QString& model, int firmware_version, Protocol_Class protocol)
{
    Controller_State s;
    s.Model = model;
    s.Firmware_Version = firmware_version;
    s.Protocol = protocol;
    // Version and protocol must be set by now, since the map, the idle mark and the grid below are
    // chosen by them. The cylinder count from the model name comes afterwards so that it overrides
    // the default car's value.
    Apply_Default_Car_Values(s);
    if (model.contains(QLatin1Char('6')))
        s.Params['F'][1] = 6;
    else if (model.contains(QLatin1Char('8')))
        s.Params['F'][1] = firmware_version >= 400 ? 8 : 4;

    // A map rising from 2 ms to 18 ms of petrol time, gas 20 % above.
    const int points = s.Map_Point_Count();
    for (int n = 0; n < 9; ++n) {
        // With 6 points the petrol times step by 3200: 2000, 5200 up to 18000. Entries past the
        // last point repeat it, so all nine are filled. The values stay below 0x8000, leaving the
        // top bit free for the idle mark.
        const int petrol = 2000 + std::min(n, points - 1) * 16000 / (points - 1);
        s.Map[n].Petrol = uint16_t(petrol);
        s.Map[n].Gas = uint16_t(petrol * 12 / 10);
        s.Map[n].Slope_x128 = uint16_t(n == 0 ? 128 : 128 * 12 / 10);
    }
    // The idle point is marked only by firmware that knows the mark.
    if (Marks_Idle_Point(s))
        s.Map[1].Petrol |= 0x8000;
    for (int i = 0; i < 32; ++i) {
        s.Map_Gas[i] = uint8_t(i < 20 ? 18 + i * 2 : 0);
        s.Map_Petrol[i] = uint8_t(i < 24 ? 16 + i * 2 : 0);
    }
    s.Injector_Factors.fill(128);
    s.Password_Block = QByteArray(64, char(0xFF));
    s.Car_Name = QByteArray(8, char(0xFF));
    s.Grid = Default_Grid(firmware_version);
    s.Service = { 100, 100 * 60, false, 0 };

    s.Live.Vaporizer_Temp_Code = Temperature_Code(450);
    s.Live.Gas_Temp_Code = Temperature_Code(300);
    s.Live.Controller_Temp_Code = Temperature_Code(350);
    return s;
}

// Bit 0 stands for the first cylinder. In work mode 4 a Forced_Injectors of 0 means all cylinders,
// and bits beyond the cylinder count are dropped; in work state 4 the lowest Auto_Gas_Cylinders
// bits are set, so 2 gives 0x03.
uint8_t Controller_State::Gas_Cylinder_Mask() const
{
    const int cylinders = Cylinders();
    const uint8_t all = uint8_t((1 << cylinders) - 1);
    if (Work_Mode == 4)
        return Forced_Injectors != 0 ? uint8_t(Forced_Injectors & all) : all;
    if (Work_State() == 4)
        return uint8_t((1 << std::clamp(Auto_Gas_Cylinders, 0, cylinders)) - 1);
    return 0;
}

// Models what the controller makes of the rpm signal: a ratio that differs from the configured one
// falsifies the speed. At 900 rpm with ratio 2 and prescaler 1 it reads 1800. A ratio of 0 or less
// bypasses the model.
int Controller_State::Measured_Rpm() const
{
    if (Rpm_Signal_Ratio <= 0)
        return Live.Rpm;
    // The request carries the ratio's option index: 1 for "1:1" .. 7 for "1:7" (0 names no ratio).
    const int prescaler = std::max(1, int(Params['E'][1]));
    const int code = Param_Word(0x80) & 0x3FF;
    const int sensitivity = code * 2500 / 1023;
    // A threshold above the signal's amplitude loses the signal altogether. Codes 1 to 4 give a
    // threshold below 10 and double the reading further down; code 0 skips both effects.
    if (code != 0 && sensitivity > Rpm_Signal_Amplitude)
        return 0;
    const int rpm = Live.Rpm * Rpm_Signal_Ratio / prescaler;
    return code != 0 && sensitivity < 10 ? rpm * 2 : rpm;
}

// Interpolates linearly between neighbouring points and extends the first or last segment beyond
// the ends. In the default six-point map 3600 lies between 2000/2400 and 5200/6240: 2400 + 1600 *
// 3840 / 3200 = 4320.
int Map_Gas_At(const std::array<Map_Point, 9>& map, int points, int petrol_us)
{
    points = std::clamp(points, 2, 9);
    // The idle mark in the top bit has to be masked off, or the marked point would seem 32768 us
    // later.
    const auto petrol = [&map](int n) { return int(map[std::size_t(n)].Petrol & 0x7FFF); };
    const auto gas = [&map](int n) { return int(map[std::size_t(n)].Gas); };
    int n = 1;
    while (n < points - 1 && petrol_us > petrol(n))
        ++n;
    const int dp = petrol(n) - petrol(n - 1);
    // Two points with the same petrol time would divide by zero; the upper one's gas time is
    // taken.
    if (dp == 0)
        return gas(n);
    return gas(n - 1) + int(std::lround(double(petrol_us - petrol(n - 1)) * (gas(n) - gas(n - 1)) / dp));
}

void Controller_State::Leave_Loader()
{
    // Loader mode ends in any case, but the version changes only if at least one record was loaded
    // and every one is complete.
    In_Loader = false;
    const bool complete = !Loaded.empty()
        && std::all_of(Loaded.begin(), Loaded.end(), [](const Loaded_Record& record) { return record.Complete; });
    if (!complete)
        return;
    for (const Loaded_Record& record : Loaded) {
        const QByteArray& data = record.Payload;
        // The size check must come before the bytes are read. A fitting record carries its version
        // as text at offset 30, so "4.07" sets 407; if several fit, the last one wins.
        if (record.Type != 0x40 || data.size() < 34 || data[0] != '\0'
            || (uint8_t(data[1]) != 0xE0 && uint8_t(data[1]) != 0xFF))
            continue;
        const QByteArray version = data.mid(30, 4);
        if (version.size() == 4 && version[1] == '.' && std::isdigit(uchar(version[0]))
            && std::isdigit(uchar(version[2])) && std::isdigit(uchar(version[3])))
            Firmware_Version = (version[0] - '0') * 100 + (version[2] - '0') * 10 + (version[3] - '0');
    }
}

// Adds the named flag to those already set and clears none. An unknown name leaves the state
// alone, returns false and, if error is not null, lists the accepted names there.
bool Raise_Controller_Error(Controller_State& s, const QString& name, QString* error)
{
    // The current data's error flags: the first byte's bit 0 and 4, the second byte's bits 0 to 4.
    static constexpr struct {
        const char* Name;
        int Byte;
        uint8_t Bit;
    } errors[] = { { "vaporizer-temperature", 1, 0x01 }, { "gas-temperature", 1, 0x10 },
        { "vaporizer-pressure", 2, 0x01 }, { "injector-link", 2, 0x02 }, { "leakage", 2, 0x04 },
        { "short-circuit", 2, 0x08 }, { "manifold-pressure", 2, 0x10 } };
    QStringList names;
    for (const auto& e : errors) {
        if (name == QLatin1String(e.Name)) {
            (e.Byte == 1 ? s.Live.Error_Byte_1 : s.Live.Error_Byte_2) |= e.Bit;
            return true;
        }
        names << QString::fromLatin1(e.Name);
    }
    if (error)
        *error
            = QStringLiteral("Controller error \"%1\" is not one of %2.").arg(name, names.join(QStringLiteral(", ")));
    return false;
}

} // namespace emulator
