/*
 * Checks the builder that turns simulator slider positions into a reply of the controller, byte by
 * byte. A slider call stores its code in the reply and, where it applies, works out a correction
 * multiplier; Sim_Build_Reply then completes the reply, with gas times taken from the calibration
 * map and those multipliers. The fixture uses decoders that return the code itself, so expected
 * values can be worked out by hand. The last test sends a reply through the real decoder to show
 * that both sides agree on the layout.
 */
#include "calibration/calibration_map.h"
#include "calibration/sim_reply.h"
#include "codec_fixture.h"
#include "link/current_data.h"
#include "link/wire_conversions.h"

#include <gtest/gtest.h>

namespace
{

// A simulator over a three-segment map, a configuration with round support values and decoders easy to follow:
// temperature = code (0.1 C), pressure = code (0.01 bar), lambda = code (0.01 V).
class Sim_Reply_Test : public ::testing::Test
{
protected:
    // Runs after Sim has been built from Config and Map, so these values count only because the
    // simulator reads both when it needs them, not at its construction.
    Sim_Reply_Test()
    {
        Map.CLB_Last_Point = 3;
        // Four points bound three segments, with slopes 1, 1.5 and 1; CLB_Last_Point is the index
        // of the last point, not their number.
        Map.CLB_Petrol_Points = { 0, 2000, 4000, 8000 };
        Map.CLB_Gas_Points = { 500, 2500, 5500, 9500 };
        Config.Inject_Range = 20;
        Config.GP_Pressure = 5; // 0.5 bar: switch-over above 50 hundredths
        Config.Sup_Temp_Gas = 20;
        Config.Inf_Temp_Gas = 10;
        Config.Sup_Diff_Press = 10; // 1.0 bar = 100 hundredths
        Config.Inf_Diff_Press = 20;
        Config.Sup_Coll_Press = 10;
        Config.Inf_Coll_Press = 30;
        Config.Sup_Lambda = 250; // S = 50
        Config.Inf_Lambda = 50;
        Config.Lambda_Scale = 2;
    }
    Configuration_Class Config;
    Calibration_Map_Class Map;
    // Declared after Config and Map, which it is built from.
    Sim_Reply_Builder Sim { Config, Map, Same_Decoders() };

    // Static because it is called while the fixture is still under construction.
    static Sim_Decoders Same_Decoders()
    {
        Sim_Decoders d;
        d.Temperature = d.Pressure = d.Lambda = [](int code) { return code; };
        return d;
    }
};

TEST_F(Sim_Reply_Test, SliderBytesHighByteFirst)
{
    Sim.Work_State = 4;
    Sim.Set_RPM(10000);
    Sim.Set_T_Vap(0x2AB);
    Sim.Set_T_Gas(0x155);
    Sim.Set_Press_Vap(0x123);
    Sim.Set_Press_Collect(0x0F0);
    Sim.Set_Lambda(512);
    Sim.Set_T_Inside(520);
    Sim.Set_Power(600);
    Sim.Set_Petrol(1, 5000);
    Sim.Set_Petrol(4, 0x0102);
    Sim.Set_Petrol(5, 0x0304);
    Sim.Set_Petrol(6, 0x0506);
    Sim.Sim_Build_Reply();
    const auto& r = Sim.Reply;
    // 10000 is 0x2710, high byte first.
    EXPECT_EQ(r[2], 0x27);
    EXPECT_EQ(r[3], 0x10);
    EXPECT_EQ(r[4], 0x42); // gas mode and the vaporizer code's high bits
    EXPECT_EQ(r[5], 0xAB);
    // Byte 6 is shared: the low two bits belong to the gas temperature code, the upper ones are
    // flags, so the checks mask it.
    EXPECT_EQ(r[6] & 0x03, 0x01);
    EXPECT_EQ(r[6] & 0x80, 0x80); // engine running
    EXPECT_EQ(r[7], 0x55);
    EXPECT_EQ(r[8], 0xFC);
    EXPECT_EQ(Sim.Word(10), 0x123);
    EXPECT_EQ(Sim.Word(12), 0x0F0);
    EXPECT_EQ(Sim.Word(14), 256); // position div the lambda factor
    EXPECT_EQ(Sim.Word(16), 520);
    EXPECT_EQ(Sim.Word(18), 600);
    // Petrol times 1 to 4 follow each other from 20, two bytes each; 5 and 6 lie apart at 38 and
    // 40, behind the first four gas times.
    EXPECT_EQ(Sim.Word(20), 5000);
    EXPECT_EQ(Sim.Word(26), 0x0102);
    EXPECT_EQ(Sim.Word(38), 0x0304);
    EXPECT_EQ(Sim.Word(40), 0x0506);
    for (int offset : { 36, 37, 46, 60, 100, 149 })
        EXPECT_EQ(r[size_t(offset)], 0) << offset;
}

TEST_F(Sim_Reply_Test, WorkStateBits)
{
    const std::pair<int, uint8_t> states[] = { { 1, 0x10 }, { 2, 0x20 }, { 4, 0x40 } };
    for (auto [state, bits] : states) {
        Sim.Work_State = state;
        // With all ten bits of the code set, its upper two fill the low bits of byte 4 and must
        // leave the state bits alone.
        Sim.Set_T_Vap(0x3FF);
        Sim.Sim_Build_Reply();
        EXPECT_EQ(Sim.Reply[4], bits | 0x03) << state;
    }
}

TEST_F(Sim_Reply_Test, StoppedEngineStaysStoppedAfterTheGasTemperatureSlider)
{
    Sim.Set_RPM(Sim_RPM_Stopped);
    EXPECT_EQ(Sim.Reply[6] & 0x80, 0);
    // The gas temperature slider writes to the same byte 6 as the running flag, so it has to carry
    // the flag over in both states.
    Sim.Set_T_Gas(300);
    EXPECT_EQ(Sim.Reply[6] & 0x80, 0);
    Sim.Set_RPM(20000);
    EXPECT_EQ(Sim.Reply[6] & 0x80, 0x80);
    Sim.Set_T_Gas(301);
    EXPECT_EQ(Sim.Reply[6] & 0x80, 0x80);
}

TEST_F(Sim_Reply_Test, GasBelowManifoldClearsThePressureBitAndKeepsMultipliers)
{
    Sim.Set_Press_Collect(100);
    Sim.Set_Press_Vap(180); // dP 80 > 50: normal pressure
    EXPECT_EQ(Sim.Reply[6] & 0x40, 0x40);
    const double md = Sim.Md;
    // Md is 1.4 here: (100 - 80) x 2 / 100 + 1.
    EXPECT_DOUBLE_EQ(md, (100.0 - 80) * 2.0 / 100 + 1);
    Sim.Set_Press_Vap(90);
    EXPECT_EQ(Sim.Reply[6] & 0x40, 0);
    EXPECT_DOUBLE_EQ(Sim.Md, md);
    // Above the manifold but not by the switch-over minimum: cleared, multipliers kept.
    Sim.Set_Press_Vap(150);
    // The difference is exactly 50, and the limit itself does not count as normal pressure.
    EXPECT_EQ(Sim.Reply[6] & 0x40, 0);
    EXPECT_DOUBLE_EQ(Sim.Md, md);
    // The gas temperature slider sets the bit from the last difference.
    Sim.Set_Press_Vap(200);
    Sim.Set_T_Gas(200);
    EXPECT_EQ(Sim.Reply[6] & 0x40, 0x40);
}

TEST_F(Sim_Reply_Test, MultipliersAreOneAtTheSupportValues)
{
    Sim.Set_T_Gas(200); // 20.0 C = Sup_Temp_Gas
    EXPECT_DOUBLE_EQ(Sim.Mt, 1.0);
    Sim.Set_Press_Collect(100); // 1.0 bar = Sup_Coll_Press
    Sim.Set_Press_Vap(200); // dP 1.0 bar = Sup_Diff_Press
    EXPECT_DOUBLE_EQ(Sim.Md, 1.0);
    // Set once more now that the difference is above the switch-over minimum, so that Mc is worked
    // out under normal pressure.
    Sim.Set_Press_Collect(100);
    EXPECT_DOUBLE_EQ(Sim.Mc, 1.0);
    Sim.Set_Lambda(100); // code 50 = S
    EXPECT_DOUBLE_EQ(Sim.Ml, 1.0);
    // Away from them, the formulas.
    Sim.Set_T_Gas(100); // (10 - 20) x 1 / 20 + 1
    EXPECT_DOUBLE_EQ(Sim.Mt, 0.5);
    Sim.Set_Lambda(40); // (50 - 20) x 0.5 / 50 + 1
    EXPECT_DOUBLE_EQ(Sim.Ml, 1.3);
    Sim.Set_Press_Collect(60); // dP 1.4 bar: Md (100 - 140) x 2 / 100 + 1; Pc 0.6 bar: Mc (100 - 60) x 3 / 100 + 1
    EXPECT_DOUBLE_EQ(Sim.Md, 0.2);
    EXPECT_DOUBLE_EQ(Sim.Mc, 2.2);
}

TEST_F(Sim_Reply_Test, GasTimesFromTheMapSegments)
{
    // Gas_Time called on its own needs the slopes worked out first.
    Map.Calc_CLB_Slopes();
    struct Case {
        int Petrol;
        int Gas;
    };
    const Case cases[] = {
        { 0, 500 }, // first segment at petrol 0
        { 1000, 1500 }, { 2000, 2500 }, { 3000, 4000 }, { 6000, 7500 },
        { 9000, 10500 }, // beyond the last point: the last segment goes on
        { 20000, 20000 }, // Inject_Range 20 ms
    };
    // For example 3000 lies in the second segment: 2500 + 1000 x 1.5 = 4000. At 20000 the last
    // segment would give 9500 + 12000 = 21500, which is cut to the range of 20 ms.
    for (const Case& c : cases)
        EXPECT_EQ(Sim.Gas_Time(c.Petrol), c.Gas) << c.Petrol;
    Sim.Mt = 0.5;
    Sim.Ml = 1.1;
    // 4000 x 0.5 x 1.1 = 2200; with the sensors off Mt drops out and 4000 x 1.1 = 4400 remains.
    EXPECT_EQ(Sim.Gas_Time(3000), 2200);
    // With the sensors off only the lambda multiplier counts.
    Config.Sensor_OFF = true;
    EXPECT_EQ(Sim.Gas_Time(3000), 4400);
    Sim.Ml = -1.0;
    // A negative product is held at 0, since the reply carries no negative time.
    EXPECT_EQ(Sim.Gas_Time(3000), 0);
}

TEST_F(Sim_Reply_Test, PetrolModeGivesNoGas)
{
    Sim.Set_Petrol(1, 3000);
    Sim.Set_Petrol(6, 3000);
    Sim.Work_State = 4;
    Sim.Sim_Build_Reply();
    // The test does not call Calc_CLB_Slopes, yet the 4000 needs the slope of 1.5, so the
    // simulator's own calls have to bring the slopes up to date.
    EXPECT_EQ(Sim.Word(28), 4000);
    EXPECT_EQ(Sim.Word(44), 4000);
    Sim.Work_State = 1;
    Sim.Sim_Build_Reply();
    // These are the gas time words of the six cylinders; the petrol times are not touched by the
    // mode.
    for (int offset : { 28, 30, 32, 34, 42, 44 })
        EXPECT_EQ(Sim.Word(offset), 0) << offset;
}

TEST_F(Sim_Reply_Test, SweepWithAndWithoutBack)
{
    // Without the way back, a step that would reach 20000 starts again at 0, so 20000 itself is
    // not returned.
    EXPECT_EQ(Sim.Sweep_Tick(19800, 100, false), 19900);
    EXPECT_EQ(Sim.Sweep_Tick(19900, 100, false), 0);
    EXPECT_TRUE(Sim.Rising);

    int p = 19800;
    std::vector<int> seen;
    // The caller holds the position and feeds it back in; the builder remembers just the direction
    // in Rising.
    for (int i = 0; i < 4; ++i)
        seen.push_back(p = Sim.Sweep_Tick(p, 100, true));
    EXPECT_EQ(seen, (std::vector<int> { 19900, 20000, 19900, 19800 }));
    EXPECT_FALSE(Sim.Rising);
    // Reaching 0 turns the direction round at once, so the next tick already climbs.
    EXPECT_EQ(Sim.Sweep_Tick(100, 100, true), 0);
    EXPECT_TRUE(Sim.Rising);
    EXPECT_EQ(Sim.Sweep_Tick(0, 100, true), 100);
}

// The prepared reply through the real decoder, as the simulator window feeds it.
TEST(Sim_Reply_Decoded, TheDecoderReadsWhatTheSlidersSet)
{
    Codec_Fixture f(0);
    f.Config.Inject_Num = 4;
    f.Config.Inject_Range = 30;
    f.Controls.Simulator_On = true;
    Calibration_Map_Class map;
    map.CLB_Last_Point = 1;
    map.CLB_Petrol_Points = { 0, 10000 };
    map.CLB_Gas_Points = { 0, 12000 };
    Sim_Decoders decoders;
    // The lambdas borrow f, which therefore has to outlive the simulator.
    decoders.Temperature = [&f](int code) { return f.Codec.Unpack_Temperature(code); };
    decoders.Pressure = [&f](int code) { return f.Codec.Unpack_Pressure(code); };
    decoders.Lambda = [](int code) { return Unpack_ADC_Voltage(code); };
    Sim_Reply_Builder sim(f.Config, map, decoders);
    sim.Work_State = 4;
    sim.Set_RPM(10000);
    sim.Set_T_Vap(100);
    sim.Set_T_Gas(200);
    sim.Set_Power(600);
    sim.Set_Petrol(1, 5000);
    sim.Set_Petrol(3, 2500);
    sim.Sim_Build_Reply();
    // Stands in for the link: the decoder reads the receive buffer together with its length, so
    // both are set.
    std::copy(sim.Reply.begin(), sim.Reply.end(), f.Link.Rx_Buffer.begin());
    f.Link.Rx_Length = Sim_Reply_Length;
    Decode_Current_Data(f.Codec);
    EXPECT_EQ(f.Codec.Version(), 160);
    EXPECT_EQ(f.Live.Engine_Speed, 3000);
    EXPECT_EQ(f.Live.Work_State, Work_State_Gas);
    EXPECT_TRUE(f.Live.Engine_Running);
    // The codec's temperature falls by 2 for each code step: code 100 gives 1300 and code 200
    // gives 1100.
    EXPECT_EQ(f.Live.Vaporizer_Temperature, 1500 - 2 * 100);
    EXPECT_EQ(f.Live.Gas_Temperature, 1500 - 2 * 200);
    EXPECT_EQ(f.Live.Power_Input, Unpack_ADC_Doubled(600));
    // Sliders count cylinders from 1, the decoded arrays from 0.
    EXPECT_EQ(f.Live.Petrol_Time[0], 5000);
    EXPECT_EQ(f.Live.Petrol_Time[2], 2500);
    // The map's slope is 1.2, so 5000 becomes 6000 and 2500 becomes 3000. Just the temperature
    // multiplier is applied here because the pressure and lambda sliders were not moved. The
    // product is cut to a whole number, as in the reply.
    const int gas = int(6000 * sim.Mt);
    EXPECT_EQ(f.Live.Gas_Time[0], gas);
    EXPECT_EQ(f.Live.Gas_Time[2], int(3000 * sim.Mt));
}

} // namespace
