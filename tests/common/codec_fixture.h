/*
 * Builds a link codec over real link, live, configuration and control objects, with a scripted
 * calibration standing behind it. The fixture writes its temperature table into a temporary
 * folder, sets the firmware version and the frame class last sent, and fills in a basic
 * configuration. A test then lets the codec work on the shared Link, reads the outgoing bytes
 * through Frame and hands back an answer through Set_Reply. The free functions at the end supply
 * configuration values and checksummed frames for that exchange.
 */
#pragma once
#include "config/configuration.h"
#include "config/option_lists.h"
#include "link/link_codec.h"
#include "link/temperature_table.h"
#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <vector>

// A fresh link with a configuration, a firmware and a temperature table whose
// entry i is 150.0 C - i x 0.2 C (falling, as a sensor table does).
class Fake_Calibration : public Calibration_Link
{
public:
    // Only reported, never checked against the arrays: each holds nine entries, so a point must
    // lie in 0 to 8.
    int Last_Point = 8;
    std::array<double, 9> Slope { 1.0, 1.5, 2.0, 0.5, 1.0, 1.0, 1.0, 1.0, 3.25 };
    std::array<int, 9> Gas { 100, 200, 300, 400, 500, 600, 700, 800, 900 };
    std::array<int, 9> Petrol { 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000 };
    int Idle = -1;
    std::array<int, 8> Factors { 128, 129, 130, 131, 132, 133, 134, 135 };
    // Counts the requests only; the slopes themselves stay as the test set them.
    int Slope_Recalcs = 0;
    // Round brackets give 100 entries of -1; braces would give two entries, 100 and -1. The -1
    // tells an index never stored from one that holds a gas time.
    std::vector<int> Trace = std::vector<int>(100, -1);

    int CLB_Last_Point_Index() const override { return Last_Point; }
    double CLB_Slope(int point) const override { return Slope[size_t(point)]; }
    int CLB_Gas(int point) const override { return Gas[size_t(point)]; }
    int CLB_Petrol(int point) const override { return Petrol[size_t(point)]; }
    int CLB_Idle_Point() const override { return Idle; }
    void Calc_CLB_Slopes() override { ++Slope_Recalcs; }
    // Cylinders count from 1: cylinder 1 gives 128 and cylinder 8 gives 135.
    int Injector_Factor(int cylinder) const override { return Factors[size_t(cylinder - 1)]; }
    int CLB_Trace_Length() const override { return int(Trace.size()); }
    void CLB_Trace_Store(int index, int gas_time) override { Trace[size_t(index)] = gas_time; }
};

// The order of the members matters. Temperatures takes its path from Folder, and Codec is built
// from the members above it, so Codec stays last and is also destroyed first.
struct Codec_Fixture {
    Link_State Link;
    Live_State Live;
    Configuration_Class Config;
    Link_Controls Controls;
    QTemporaryDir Folder;
    Temperature_Table Temperatures { Folder.filePath(QStringLiteral("ViretoGAS.dat")) };
    Fake_Calibration Calibration;
    Link_Codec Codec;

    explicit Codec_Fixture(
        int version = 0, uint8_t frame_class = Class_Scripted, Program_Variant variant = Program_Variant::ViretoGAS)
        : Codec(Link, Live, Config, Temperatures, Controls, variant, &Calibration)
    {
        // Writes 1024 signed 16-bit values in tenths of a degree: entry 0 is 1500 (150.0 C), entry
        // 1 is 1498 and entry 1023 is -546 (-54.6 C).
        QFile table(Temperatures.Path());
        if (table.open(QIODevice::WriteOnly)) {
            QDataStream out(&table);
            // QDataStream writes big-endian unless told otherwise.
            out.setByteOrder(QDataStream::LittleEndian);
            for (int i = 0; i < 1024; ++i)
                out << qint16(1500 - 2 * i);
        }
        Codec.Set_Version(version);
        // As the identification leaves it: class 0x17 runs the full set-up, class 0x35 the reduced one.
        Link.Full_Set_Up = frame_class == Class_Scripted && version != 0;
        Link.Tx_Sent_Buffer[0] = frame_class;
        Config.Pressure_1_Bar = 1315;
        Config.Inject_Num = 4;
        Config.RPM_Source = QStringLiteral("1:5");
        Config.Liambda_Type = QStringLiteral("0 - 1 V");
        Config.Inject_Type = Injector_Type_List().value(0);
        Config.Level_Type = QStringLiteral("RESERVE");
    }
    // Deletes only the file; Temperatures keeps its path, so a test can see how the codec fares
    // without the table.
    void Remove_Temperature_Table() { QFile::remove(Temperatures.Path()); }

    // Returns a copy of the first Tx_Length bytes, so a later frame in the same buffer does not
    // change what the test holds.
    std::vector<uint8_t> Frame() const { return { Link.Tx_Buffer.begin(), Link.Tx_Buffer.begin() + Link.Tx_Length }; }
    void Set_Reply(const std::vector<uint8_t>& bytes) { Link.Set_Reply(bytes.data(), int(bytes.size())); }
};

// Values away from the defaults that every firmware's configuration carries,
// for the tests that send a configuration and read it back.
inline void Set_Sent_Values(Configuration_Class& c)
{
    // The two bytes differ, so an exchanged byte order would show as 0x4523 when read back.
    c.Car_ID = 0x2345;
    c.PG_Temper = 40;
    c.PG_Pressure = 8;
    c.PG_RPM = 1200;
    c.GP_Pressure = 7;
    c.GP_Time = 25;
    c.RPM_Source = "1:3";
    c.Inject_Type = Injector_Type_List().value(2);
    c.Inject_Range = 24;
    c.Inject_Start = 2100;
    c.Inject_Duty = 130;
    c.Inject_Period = 160;
    c.Inject_Accelerator = 25;
    c.Period_Save_Map = 150;
    c.Liambda_Type = "0 - 5 V +";
    c.Lambda_Scale = 1;
    c.PG_Time = 15;
    c.MonoInject = true;
    c.Level_Type = "HANA";
    c.Level_Sensitiv = 70;
    c.Level1 = 700;
    c.Level_90 = true;
    c.Level2 = 600;
    c.Level5 = 300;
    c.Petrol_Filter = 1500;
    c.SaveMap_TempVap = 60;
    c.PG_Delay = 12;
    c.LPG_on = false;
    c.Auto_Corr_MAP = true;
    c.RPM_Filter = 20;
    c.GP_RPM_Petrol = 5000;
    c.SaveMap_RPM_To = 3000;
    c.RPM_CollPress_3 = 3000;
    c.Supp_CollPress = 60;
    // The negative values test the sign: -30 read back as an unsigned byte would be 226.
    c.Infl_CollPress_S1 = -30;
    c.Infl_CollPress_B2 = 25;
    c.Supp_DiffPress = 120;
    c.Infl_DiffPress_S = 40;
    c.Supp_TempGas = 50;
    c.Infl_TempGas_B = -10;
    c.Supp_Lambda = 1400;
    c.Infl_Lambda = 50;
    c.Level_Reference = 1111;
    c.PG_Preheating_ms = 12;
    c.GP_TempVap = 25;
    c.Inject_Start_2 = 2200;
    c.Inject_AutoTempGas = 35;
    c.GP_Link = true;
    c.PG_Petrol_Valve = false;
    c.Level_DIN1 = true;
    c.Lambda_Corr_U = 0x1234;
    c.Inject_Corr_Factor = 150;
    c.GAS_Accident_Count = 3;
    c.GP_Pressure_High = 35;
    c.GP_RPM_Petrol_Idle = 1100;
    c.Petrol_Filter_Factor = 75;
    c.Enrichment_Petrol_mls = 120;
    c.Blow_Off_Press_High = 30;
    c.Blow_Off_Valve_ON = true;
    c.Blow_Off_Gas_Pulse = 60;
    c.Blow_Off_Gas_Period = 120;
}

// A reply frame: class, code, data, 8-bit sum.
inline std::vector<uint8_t> Reply_Frame(uint8_t frame_class, uint8_t code, const std::vector<uint8_t>& data)
{
    // Sized once and filled by index: growing a two-byte vector by a range makes GCC 12 warn of bounds it keeps.
    std::vector<uint8_t> frame(data.size() + 2);
    frame[0] = frame_class;
    frame[1] = code;
    std::copy(data.begin(), data.end(), frame.begin() + 2);
    // The sum wraps at 256 and covers class, code and data, but not itself, as it is appended
    // after the loop. Class 0x35, code 0xF0 and data 0x10 add up to 0x135, so 0x35 is appended.
    // Empty data still gives a frame of three bytes.
    uint8_t sum = 0;
    for (uint8_t b : frame)
        sum = uint8_t(sum + b);
    frame.push_back(sum);
    return frame;
}

// A request frame: the bytes given and their 8-bit sum.
inline std::vector<uint8_t> With_Sum(std::vector<uint8_t> bytes)
{
    // Works on its own copy, so the caller's bytes stay without a sum. For example, 0xFF and 0x02
    // gain a third byte, 0x01.
    uint8_t sum = 0;
    for (uint8_t b : bytes)
        sum = uint8_t(sum + b);
    bytes.push_back(sum);
    return bytes;
}
