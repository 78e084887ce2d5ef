/*
 * Checks the decoding of current-data replies against frames built by hand. A test takes the map
 * from Common_Layout, keyed by decoded offset, changes some entries and lets Wire_Reply turn it
 * into a frame in the byte order of a firmware version. The frame goes into a Codec_Fixture, whose
 * Live state is compared after Decode_Current_Data, or after Process_Current_Data where the
 * reactions matter. Link.Current_Data_Length has to match the length given to Wire_Reply before
 * decoding. Live persists between frames of one fixture, so a second frame also shows which values
 * are kept.
 */
#include "codec_fixture.h"
#include "link/current_data.h"
#include "link/current_data_reactions.h"
#include "link/status_ring.h"
#include "link/transfer_state.h"
#include <gtest/gtest.h>
#include <map>

namespace
{

// A '#' reply from its layout as decoded (words high byte first): from firmware
// 400 each byte pair from offset 2 goes on the wire low byte first.
std::vector<uint8_t> Wire_Reply(uint8_t frame_class, int version, int data_length, const std::map<int, int>& layout)
{
    // Offsets missing from the map stay zero. Offset 2 becomes data[0], and entries past
    // data_length are dropped, so with a length of 36 the last one kept is offset 37.
    std::vector<uint8_t> data(size_t(data_length), 0);
    for (auto [offset, value] : layout)
        if (offset - 2 < data_length)
            data[size_t(offset - 2)] = uint8_t(value);
    // Swapping comes after the whole layout is in place, so the maps hold words high byte first
    // for each version: 30000 is 75 30 in the map and 30 75 on the wire from 400 on.
    if (version >= 400)
        for (size_t i = 0; i + 1 < data.size(); i += 2)
            std::swap(data[i], data[i + 1]);
    return Reply_Frame(frame_class, 0x23, data);
}

void Put_Word(std::map<int, int>& layout, int offset, int word)
{
    layout[offset] = (word >> 8) & 0xFF;
    layout[offset + 1] = word & 0xFF;
}

// Offsets 2 .. 37, the part both layouts share.
std::map<int, int> Common_Layout()
{
    std::map<int, int> l;
    Put_Word(l, 2, 30000); // 1000 RPM
    l[4] = 0x44 | 0x01; // gas, blow-off bit, vaporizer ADC high bits
    l[5] = 0x2C; // vaporizer ADC 0x12C = 300
    l[6] = 0xC0 | 0x10 | 0x01; // engine, pressure normal, saved
    l[7] = 0x90; // gas ADC 0x190 = 400
    l[8] = 0xF0 | 0x02; // injectors 1-4 active, level high bits
    l[9] = 0x10; // level 0x210
    Put_Word(l, 10, 500);
    Put_Word(l, 12, 300);
    Put_Word(l, 14, 0x200);
    l[16] = 0x04 | 0x01; // LANOS, controller ADC high bits
    l[17] = 0x00;
    Put_Word(l, 18, 100);
    // The zero for cylinder 2 shows whether idle cylinders are left out of the average: 12000 / 3
    // = 4000, while dividing by all four would give 3000.
    const int petrol[4] = { 3000, 0, 4000, 5000 };
    const int gas[4] = { 3500, 3600, 3700, 3800 };
    for (int i = 0; i < 4; ++i) {
        Put_Word(l, 20 + 2 * i, petrol[i]);
        Put_Word(l, 28 + 2 * i, gas[i]);
    }
    l[36] = 0x11;
    l[37] = 0x02;
    return l;
}

void Expect_Common_Values(const Codec_Fixture& f)
{
    const Live_State& live = f.Live;
    EXPECT_EQ(live.Engine_Speed, 1000);
    EXPECT_EQ(live.Work_State, Work_State_Gas);
    EXPECT_TRUE(live.Engine_Running);
    EXPECT_TRUE(live.Gas_Pressure_Normal);
    EXPECT_TRUE(live.Config_Saved);
    EXPECT_FALSE(live.Config_Not_Saved);
    EXPECT_TRUE(live.LANOS_Mode);
    EXPECT_EQ(live.Status_Flags, 0xD0 | 0x02);
    EXPECT_EQ(live.Vaporizer_Temperature, 1500 - 2 * 300);
    EXPECT_EQ(live.Gas_Temperature, 1500 - 2 * 400);
    EXPECT_EQ(live.Controller_Temperature, 1500 - 2 * 256);
    EXPECT_EQ(live.Level_Input, 0x210);
    // Sensor factor 1315 and the scale 0.8479 of 3.50 and 4.48: trunc(code x 100 / (1315 x 0.2046 x 0.8479) + 0.5).
    EXPECT_EQ(live.Vaporizer_Pressure, 219); // 500
    // 300 x 100 / 228.13 is 131.51, and adding 0.5 before cutting off gives 132; 500 gives 219.18
    // + 0.5, cut to 219.
    EXPECT_EQ(live.Manifold_Pressure, 132); // 300
    EXPECT_EQ(live.Pressure_Difference, 87);
    EXPECT_EQ(live.Lambda_Input, 250);
    EXPECT_EQ(live.Power_Input, 200);
    EXPECT_EQ(live.Petrol_Time, (std::array<int, 8> { 3000, 0, 4000, 5000, 0, 0, 0, 0 }));
    EXPECT_EQ(live.Gas_Time, (std::array<int, 8> { 3500, 3600, 3700, 3800, 0, 0, 0, 0 }));
    EXPECT_EQ(live.Injector_Active, (std::array<bool, 8> { true, true, true, true }));
    EXPECT_EQ(live.Average_Petrol_Time, 4000);
    EXPECT_EQ(live.Average_Gas_Time, 3650);
    EXPECT_EQ(live.Average_Petrol_Time_10, 400);
    EXPECT_EQ(live.Average_Gas_Time_10, 365);
    EXPECT_EQ(live.Error_Byte_1, 0x11);
    EXPECT_EQ(live.Error_Byte_2, 0x02);
}

} // namespace

TEST(Current_Data, BothByteOrdersGiveTheSameValues)
{
    std::map<int, int> narrow = Common_Layout();
    // In the 350 frame the sensor mode is at 39, the counter at 40 to 43 with its high word first,
    // and four injection starts of three bytes each fill 44 to 55.
    narrow[39] = 8;
    Put_Word(narrow, 40, 0x0001);
    Put_Word(narrow, 42, 0x0002);
    for (int i = 0; i < 12; ++i)
        narrow[44 + i] = i + 1;
    Codec_Fixture f350(350);
    f350.Link.Current_Data_Length = 54;
    f350.Set_Reply(Wire_Reply(0x17, 350, 54, narrow));
    Decode_Current_Data(f350.Codec);
    Expect_Common_Values(f350);
    EXPECT_EQ(f350.Live.Level_Sensor_Mode, 8);
    EXPECT_EQ(f350.Live.Level_Counter, 0x00010002u);
    EXPECT_EQ(f350.Live.Injection_Start[0], 0x010203u);
    EXPECT_EQ(f350.Live.Injection_Start[3], 0x0A0B0Cu);

    std::map<int, int> wide = Common_Layout();
    // In the 448 frame the counter moves to 46 and the mode to 50, and an injection start takes
    // four bytes, the first one from 52 to 55.
    Put_Word(wide, 46, 0x0003);
    Put_Word(wide, 48, 0x0004);
    wide[50] = 2;
    for (int i = 0; i < 16; ++i)
        wide[52 + i] = 0x20 + i;
    Put_Word(wide, 76, 0x3FF);
    Codec_Fixture f448(448);
    f448.Link.Current_Data_Length = 92;
    f448.Set_Reply(Wire_Reply(0x17, 448, 92, wide));
    Decode_Current_Data(f448.Codec);
    Expect_Common_Values(f448);
    EXPECT_EQ(f448.Live.Level_Sensor_Mode, 2);
    EXPECT_EQ(f448.Live.Level_Counter, 0x00030004u);
    EXPECT_EQ(f448.Live.Injection_Start[0], 0x20212223u);
    EXPECT_EQ(f448.Live.Lambda_Corrector_Output, 500);
    EXPECT_FALSE(f448.Live.Blow_Off_Active); // no blow-off before 456
}

namespace
{

// The decoding followed by the reactions that act on the times, with windows that show nothing.
struct Quiet_Reactions {
    struct Display : Status_Display {
        void Show_Status(const Status_Colour&, const QString&) override { }
        void Hide_Status() override { }
    } Shown;
    struct Timer : Status_Timer {
        void Start_Status_Timer() override { }
        void Stop_Status_Timer() override { }
    } Rotation;
    struct View : Current_Data_View {
        void Show_Work_Mode(const QString&, int, int) override { }
        void Set_Level_LEDs(const Level_LEDs&) override { }
        void Show_Level_Mode(const QString&, const QString&) override { }
        void Show_Error_Memo(const QStringList&) override { }
    } Windows;
    explicit Quiet_Reactions(Codec_Fixture& f)
        : Reactions(f.Codec, Transfer, Ring, Windows)
    {
    }
    // Members are built in declaration order. Ring needs Shown and Rotation, and Reactions needs
    // Transfer, Ring and Windows, so Reactions has to stay last.
    ViretoMSG_Class Ring { Shown, Rotation, Program_Variant::ViretoGAS };
    Transfer_State Transfer;
    Current_Data_Reactions Reactions;
};

} // namespace

// At 456 the blow-off bit 0x04 of offset 4, already set in Common_Layout, takes effect. The work
// state stays gas, but the petrol times are zeroed, and so are the gas times unless gas is still
// injected.
TEST(Current_Data, BlowOffOnlyWithTheCapability)
{
    std::map<int, int> l = Common_Layout();
    l[6] = 0xC0; // no gas-injection bit in the status byte
    Codec_Fixture f(456);
    Quiet_Reactions r(f);
    f.Link.Current_Data_Length = 92;
    f.Set_Reply(Wire_Reply(0x17, 456, 92, l));
    r.Reactions.Process_Current_Data();
    EXPECT_EQ(f.Live.Work_State, Work_State_Gas);
    EXPECT_TRUE(f.Live.Blow_Off_Active);
    EXPECT_EQ(f.Live.Petrol_Time, (std::array<int, 8> {}));
    EXPECT_EQ(f.Live.Gas_Time, (std::array<int, 8> {}));
    EXPECT_EQ(f.Live.Shown_Petrol_Time, (std::array<int, 8> {}));
    EXPECT_EQ(f.Live.Average_Petrol_Time, 0);
    EXPECT_EQ(f.Live.Average_Gas_Time, 0);

    l[6] = 0xC4; // the controller still injects gas
    f.Set_Reply(Wire_Reply(0x17, 456, 92, l));
    r.Reactions.Process_Current_Data();
    EXPECT_EQ(f.Live.Petrol_Time[0], 0);
    EXPECT_EQ(f.Live.Gas_Time[0], 3500);
    EXPECT_EQ(f.Live.Shown_Gas_Time[0], 3500);
    EXPECT_EQ(f.Live.Average_Gas_Time, 3650);
}

TEST(Current_Data, WorkStateTakesOnlyKnownValuesAndGasAverageOnlyInGas)
{
    std::map<int, int> l = Common_Layout();
    Codec_Fixture f(350);
    f.Link.Current_Data_Length = 54;
    // The gas times are still in the frame, yet their average is 0 outside gas; the petrol average
    // is formed as before.
    l[4] = 0x10;
    f.Set_Reply(Wire_Reply(0x17, 350, 54, l));
    Decode_Current_Data(f.Codec);
    EXPECT_EQ(f.Live.Work_State, Work_State_Petrol);
    EXPECT_EQ(f.Live.Average_Gas_Time, 0);
    EXPECT_EQ(f.Live.Average_Petrol_Time, 4000);
    // 0x30 matches no known state, so the petrol state of the previous frame is kept, which shows
    // only because the fixture is reused.
    l[4] = 0x30;
    f.Set_Reply(Wire_Reply(0x17, 350, 54, l));
    Decode_Current_Data(f.Codec);
    EXPECT_EQ(f.Live.Work_State, Work_State_Petrol);

    // With no petrol time above zero there is nothing to divide by, and the average falls to 0
    // instead of keeping the earlier 4000.
    for (int i = 0; i < 4; ++i)
        Put_Word(l, 20 + 2 * i, 0);
    f.Set_Reply(Wire_Reply(0x17, 350, 54, l));
    Decode_Current_Data(f.Codec);
    EXPECT_EQ(f.Live.Average_Petrol_Time, 0);
}

TEST(Current_Data, SixCylindersFrom400)
{
    std::map<int, int> l = Common_Layout();
    // Cylinders 5 and 6 have their petrol times at 38 and 40 and their gas times at 42 and 44. The
    // values at 78 and 82 lie beyond the six configured cylinders and must not appear.
    Put_Word(l, 38, 6100);
    Put_Word(l, 40, 6200);
    Put_Word(l, 42, 6300);
    Put_Word(l, 44, 6400);
    Put_Word(l, 78, 7100);
    Put_Word(l, 82, 7300);
    l[8] = 0x10 | 0x08; // injector 1 and 6
    Codec_Fixture f(648);
    f.Config.Inject_Num = 6;
    f.Link.Current_Data_Length = 92;
    f.Set_Reply(Wire_Reply(0x17, 648, 92, l));
    Decode_Current_Data(f.Codec);
    EXPECT_EQ(f.Live.Petrol_Time, (std::array<int, 8> { 3000, 0, 4000, 5000, 6100, 6200, 0, 0 }));
    EXPECT_EQ(f.Live.Gas_Time, (std::array<int, 8> { 3500, 3600, 3700, 3800, 6300, 6400, 0, 0 }));
    EXPECT_EQ(f.Live.Injector_Active, (std::array<bool, 8> { true, false, false, false, false, true, false, false }));
    EXPECT_EQ(f.Live.Average_Petrol_Time, (3000 + 4000 + 5000 + 6100 + 6200) / 5);
}

// A length of 36 ends at offset 37, exactly where Common_Layout ends. The members set beforehand
// belong to later offsets, so they must keep their marker values although version and cylinder
// count would otherwise have them read.
TEST(Current_Data, AShortBlockLeavesTheTailAsItWas)
{
    Codec_Fixture f(448);
    f.Config.Inject_Num = 8;
    f.Link.Current_Data_Length = 36;
    f.Live.Level_Counter = 77;
    f.Live.Level_Sensor_Mode = 4;
    f.Live.Injection_Start[0] = 99;
    f.Live.Petrol_Time[4] = 1234;
    f.Live.Lambda_Corrector_Output = 55;
    f.Set_Reply(Wire_Reply(0x17, 448, 36, Common_Layout()));
    Decode_Current_Data(f.Codec);
    EXPECT_EQ(f.Live.Engine_Speed, 1000);
    EXPECT_EQ(f.Live.Petrol_Time[0], 3000);
    EXPECT_EQ(f.Live.Level_Counter, 77u);
    EXPECT_EQ(f.Live.Level_Sensor_Mode, 4);
    EXPECT_EQ(f.Live.Injection_Start[0], 99u);
    EXPECT_EQ(f.Live.Petrol_Time[4], 1234);
    EXPECT_EQ(f.Live.Lambda_Corrector_Output, 55);
    EXPECT_EQ(f.Live.Error_Byte_2, 0x02);
}

// The frame holds non-zero readings for these sensors, so the zeros come from the KR setting, not
// from the data. The vaporizer temperature is still decoded: 1500 - 2 x 300 = 900.
TEST(Current_Data, KRModelShowsNoGasSensors)
{
    Codec_Fixture f(160);
    f.Codec.Set_KR_Model(true);
    f.Link.Current_Data_Length = 54;
    f.Set_Reply(Wire_Reply(0x17, 160, 54, Common_Layout()));
    Decode_Current_Data(f.Codec);
    EXPECT_EQ(f.Live.Vaporizer_Temperature, 900);
    EXPECT_EQ(f.Live.Gas_Temperature, 0);
    EXPECT_EQ(f.Live.Controller_Temperature, 0);
    EXPECT_EQ(f.Live.Level_Input, 0);
    EXPECT_EQ(f.Live.Vaporizer_Pressure, 0);
    EXPECT_EQ(f.Live.Manifold_Pressure, 0);
    EXPECT_EQ(f.Live.Pressure_Difference, 0);
}

TEST(Current_Data, SimulatorReportsActiveInjectorsInTheGasTimes)
{
    std::map<int, int> l = Common_Layout();
    // Clearing the injector byte leaves bit 15 of the gas times to tell the activity: 3500 goes in
    // as 0x8DAC, marks injector 1 as active and comes out as 3500 again.
    l[8] = 0;
    Put_Word(l, 28, 0x8000 | 3500);
    Put_Word(l, 32, 0x8000 | 3700);
    Codec_Fixture f(0);
    f.Controls.Simulator_On = true;
    f.Link.Current_Data_Length = 54;
    f.Set_Reply(Wire_Reply(0x17, 350, 54, l)); // the simulator's buffer is high byte first
    Decode_Current_Data(f.Codec);
    EXPECT_EQ(f.Codec.Version(), 160);
    EXPECT_EQ(f.Live.Injector_Active, (std::array<bool, 8> { true, false, true, false }));
    EXPECT_EQ(f.Live.Gas_Time[0], 3500);
    EXPECT_EQ(f.Live.Gas_Time[2], 3700);
}

TEST(Current_Data, CalibrationTraceOnlyInsideIt)
{
    // The slot follows petrol time / 10 - 1: 505 gives 50 - 1 = 49 and 1000 gives 99. A time of 5
    // would give -1, and 1010 or 60000 a slot past 99, so nothing may be stored.
    struct Case {
        int Petrol;
        int Index; // -1: nothing stored
    };
    for (const Case& c :
        std::vector<Case> { { 505, 49 }, { 10, 0 }, { 5, -1 }, { 1000, 99 }, { 1010, -1 }, { 60000, -1 } }) {
        std::map<int, int> l = Common_Layout();
        Put_Word(l, 24, c.Petrol); // cylinder 3
        Codec_Fixture f(350);
        f.Controls.CLB_Trace_Down = true;
        f.Controls.CLB_Trace_Cylinder = 3;
        f.Link.Current_Data_Length = 54;
        f.Set_Reply(Wire_Reply(0x17, 350, 54, l));
        Decode_Current_Data(f.Codec);
        // 3700 is the gas time of cylinder 3. Counting it over the whole trace also catches a
        // value written to a wrong slot.
        const auto stored = std::count(f.Calibration.Trace.begin(), f.Calibration.Trace.end(), 3700);
        EXPECT_EQ(stored, c.Index < 0 ? 0 : 1) << c.Petrol;
        if (c.Index >= 0) {
            EXPECT_EQ(f.Calibration.Trace[size_t(c.Index)], 3700);
        }
    }
}

TEST(Current_Data, FlagByteAGivesTheClockByFirmware)
{
    struct Case {
        int Version;
        bool Quartz;
        int MHz;
    };
    // The pairs 349/350, 199/200 and 154/155 straddle the firmware limits where the expected clock
    // changes between 32 and 64. With the quartz bit 0x80 set it is 8 for both versions tried.
    const Case cases[] = {
        { 350, false, 64 },
        { 349, false, 32 },
        { 200, false, 32 },
        { 199, false, 64 },
        { 155, false, 64 },
        { 154, false, 32 },
        { 448, false, 64 },
        { 448, true, 8 },
        { 250, true, 8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Version);
        std::map<int, int> l = Common_Layout();
        l[4] = (c.Quartz ? 0x80 : 0) | 0x40 | 0x08; // gas, injector-set mode
        Codec_Fixture f(c.Version);
        f.Link.Current_Data_Length = c.Version >= 400 ? 92 : 53;
        f.Set_Reply(Wire_Reply(0x17, c.Version, f.Link.Current_Data_Length, l));
        Decode_Current_Data(f.Codec);
        EXPECT_EQ(f.Live.Quartz_Error, c.Quartz);
        EXPECT_EQ(f.Live.CPU_Freq_MHz, c.MHz);
        EXPECT_TRUE(f.Live.Inject_Set_Mode);
        EXPECT_EQ(f.Live.Work_State, Work_State_Gas);
    }
}
