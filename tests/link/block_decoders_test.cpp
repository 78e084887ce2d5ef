/*
 * Checks how controller reply blocks are decoded into configuration fields, calibration points,
 * MAP values and injector factors. The tests build a frame with Reply_Frame, load it through
 * Set_Reply and then run one decoder on it. The configuration tests share one reference layout and
 * vary the firmware, the length or a few bytes. The fixture's version has to match the frame,
 * because word order, neutral values and the source of some fields depend on it.
 * Decode_Config_Block writes into the fixture's Config and Link, while the other decoders return
 * their values.
 */
#include "codec_fixture.h"
#include "link/block_decoders.h"
#include <gtest/gtest.h>
#include <map>

namespace
{

// A class-0x35 '$' block of 62 data bytes from its layout (offsets from the class byte).
std::vector<uint8_t> Config_Block(const std::map<int, int>& layout, int data_length = 62)
{
    // The class byte is offset 0 and the command byte offset 1, so data starts at offset 2 and
    // offset 63 lands in data[61], the last of 62. Bytes that the layout omits stay zero.
    std::vector<uint8_t> data(size_t(data_length), 0);
    // Entries past data_length are dropped, so the same layout can also build a truncated block: a
    // length of 20 keeps offsets 2 to 21.
    for (auto [offset, value] : layout)
        if (offset - 2 < data_length)
            data[size_t(offset - 2)] = uint8_t(value);
    return Reply_Frame(0x35, 0x24, data);
}

std::map<int, int> Block_Layout()
{
    // Two-byte values stand high byte first: 0xC3 at 6 and 0x50 at 7 form 0xC350. A test for
    // firmware that sends the low byte first has to swap the pairs it checks.
    return {
        { 2, 0x02 },
        { 3, 0x58 }, // ADC 600: 30 C
        { 4, 0x00 },
        { 5, 0xA1 }, // vaporizer pressure code
        { 6, 0xC3 },
        { 7, 0x50 }, // 600 RPM
        { 8, 0x00 },
        { 9, 0x86 }, // gas pressure code
        { 10, 12 },
        { 11, 3 },
        { 12, 2 },
        { 13, 6 },
        { 14, 0x7D },
        { 15, 0x00 }, // 32000: range 32
        { 16, 0x08 },
        { 17, 0x34 },
        { 18, 0x00 },
        { 19, 0x78 },
        { 20, 0x00 },
        { 21, 0x64 },
        { 22, 10 },
        { 23, 4 },
        { 24, 0x26 },
        { 26, 0x84 },
        { 28, 0x05 },
        { 30, 40 },
        { 31, 0xF2 },
        { 32, 2 },
        { 33, 125 },
        { 34, 0x40 },
        { 36, 128 },
        { 37, 0x0B },
        { 38, 3 },
        { 39, 64 },
        { 40, 0x92 },
        { 41, 0x34 }, // flags (invert, buzzer) and level 1 = 0x234
        { 42, 0x01 },
        { 43, 0x00 },
        { 50, 0x04 },
        { 51, 0xB0 },
        { 52, 0x05 },
        { 53, 0x23 },
        { 54, 0x02 },
        { 55, 0x30 }, // ADC 560: 38 C
        { 56, 128 },
        { 58, 0x00 },
        { 59, 0x5B },
        { 60, 0x40 },
        { 62, 0x12 },
        { 63, 0x34 },
    };
}

} // namespace

TEST(Block_Decoders, ConfigurationBlockFrom220)
{
    Codec_Fixture f(230, Class_Chained);
    f.Set_Reply(Config_Block(Block_Layout()));
    const Config_Block_Outcome outcome = Decode_Config_Block(f.Codec);
    ASSERT_TRUE(outcome.Decoded);
    // Of these three flags, 2.30 raises only the identity check; the 2.04 test below expects
    // exactly the reverse.
    EXPECT_FALSE(outcome.Range_Check);
    EXPECT_FALSE(outcome.Clear_Client_Data);
    EXPECT_TRUE(outcome.Identity_Check);
    const Configuration_Class& c = f.Config;
    EXPECT_EQ(c.PG_Temper, 30);
    EXPECT_EQ(c.PG_RPM, 600);
    EXPECT_EQ(c.GP_Time, 12);
    EXPECT_EQ(c.RPM_Source, QStringLiteral("1:3"));
    EXPECT_EQ(c.Inject_Type, Injector_Type_List().value(1));
    EXPECT_EQ(c.Inject_Num, 6);
    EXPECT_EQ(c.Inject_Range, 32);
    EXPECT_EQ(c.Inject_Start, 0x834);
    EXPECT_EQ(c.Inject_Duty, 120);
    EXPECT_EQ(c.Inject_Period, 100);
    EXPECT_EQ(c.Sup_Diff_Press, 10);
    EXPECT_EQ(c.Inf_Diff_Press, 29); // 0x26 / 128 x 100
    EXPECT_EQ(c.Inf_Coll_Press, -3);
    // The byte at 28 is 0x05, the neutral value, so it reads as 0 and not as 5 / 128 x 100 = 3.
    EXPECT_EQ(c.Inf_Temp_Gas, 0);
    EXPECT_EQ(c.Sup_Temp_Gas, 40);
    EXPECT_EQ(c.Period_Save_Map, 0xF2);
    EXPECT_EQ(c.Liambda_Type, QStringLiteral("0 - 5 V +"));
    // The two lambda limits are scaled differently: 125 at offset 33 gives 250, while 0x40 at
    // offset 34 gives 64 / 128 x 100 = 50.
    EXPECT_EQ(c.Sup_Lambda, 250);
    EXPECT_EQ(c.Inf_Lambda, 50);
    EXPECT_EQ(c.PG_Time, 0); // 128 from 205
    EXPECT_TRUE(c.Liambda_Sensor && c.Save_Map && c.Check_Sensors);
    EXPECT_FALSE(c.MonoInject);
    EXPECT_EQ(c.Level_Type, QStringLiteral("HANA"));
    EXPECT_EQ(c.Level_Sensitiv, 64);
    // Offsets 40 and 41 form 0x9234. The top four bits carry these flags and have to be masked
    // off, leaving 0x234 for Level1.
    EXPECT_TRUE(c.Level_Invert && c.GP_Buzzer);
    EXPECT_FALSE(c.Level_90 || c.Level_Low);
    EXPECT_EQ(c.Level1, 0x234);
    EXPECT_EQ(c.Level2, 256);
    EXPECT_EQ(c.Petrol_Filter, 1200);
    EXPECT_EQ(c.Pressure_1_Bar, 1315);
    EXPECT_EQ(c.SaveMap_TempVap, 38);
    EXPECT_EQ(c.PG_Delay, 0);
    // Pressures with the block's sensor factor 1315 and the scale 1.0 of 2.30, in bar x 10:
    // trunc(code x 100 / (1315 x 0.2046) + 0.5) / 10.
    EXPECT_EQ(c.Sup_Coll_Press, 3); // 0x5B: 34
    EXPECT_EQ(c.Inf_Coll_Press_Big, 50);
    EXPECT_EQ(f.Link.Controller_Car_ID, 0x1234);
    // 0xA1 is 161, and 16100 / 269.05 + 0.5 = 60.3 truncates to 60. The final division by 10 is an
    // integer one, so 34 above becomes 3.
    EXPECT_EQ(c.PG_Pressure, 6); // 0xA1: 60
    EXPECT_EQ(c.GP_Pressure, 5); // 0x86: 50
}

TEST(Block_Decoders, ConfigurationBlockOfOldFirmware)
{
    Codec_Fixture f(204, Class_Chained);
    // A factor that differs from the block's 1315 shows which one the decoder uses. With 1000, the
    // code 0xA1 would give 79 and a PG_Pressure of 7 instead of 6, so the factor at offsets 52 and
    // 53 has to be read before the pressures are converted.
    f.Config.Pressure_1_Bar = 1000;
    f.Set_Reply(Config_Block(Block_Layout()));
    const Config_Block_Outcome outcome = Decode_Config_Block(f.Codec);
    EXPECT_TRUE(outcome.Range_Check);
    EXPECT_TRUE(outcome.Clear_Client_Data);
    EXPECT_FALSE(outcome.Identity_Check);
    EXPECT_EQ(f.Config.Sup_Coll_Press, 4); // the byte at 23 stays below 205
    // The raw 128 is kept here, whereas the 2.30 test reads the same bytes as 0.
    EXPECT_EQ(f.Config.PG_Time, 128);
    EXPECT_EQ(f.Config.PG_Delay, 128);
    EXPECT_EQ(f.Link.Controller_Car_ID, 0);
    // The pressures use the sensor factor of the same block.
    EXPECT_EQ(f.Config.Pressure_1_Bar, 1315);
    EXPECT_EQ(f.Config.PG_Pressure, 6); // 0xA1 with 1315 and the scale 1.0: 60
}

TEST(Block_Decoders, SignedManifoldInfluenceTestsTheNeutralValueWithoutTheSign)
{
    // Bit 7 is the sign and the low seven bits are the magnitude: 0xC0 is minus 64 / 128 x 100 =
    // -50. The neutral 5 is compared after the sign is removed; otherwise 0x85 would come out as
    // -3 instead of 0.
    for (auto [byte, value] :
        std::vector<std::pair<int, int>> { { 0x84, -3 }, { 0x85, 0 }, { 0x05, 0 }, { 0xC0, -50 }, { 0x40, 50 } }) {
        std::map<int, int> layout = Block_Layout();
        layout[26] = byte;
        // A new fixture for each byte keeps a value decoded in one pass from satisfying the check
        // of the next.
        Codec_Fixture f(230, Class_Chained);
        f.Set_Reply(Config_Block(layout));
        Decode_Config_Block(f.Codec);
        EXPECT_EQ(f.Config.Inf_Coll_Press, value) << byte;
    }
}

TEST(Block_Decoders, ConfigurationBlockFrom400IsReadLowByteFirst)
{
    std::map<int, int> layout = Block_Layout();
    // Only the pairs at 6 and 40 are swapped. The other words keep the high byte first, so this
    // test checks nothing that is decoded from them.
    layout[6] = 0x50;
    layout[7] = 0xC3;
    layout[40] = 0x34;
    layout[41] = 0x92;
    Codec_Fixture f(448, Class_Chained);
    f.Set_Reply(Config_Block(layout));
    Decode_Config_Block(f.Codec);
    EXPECT_EQ(f.Config.PG_RPM, 600);
    EXPECT_EQ(f.Config.Level1, 0x234);
    EXPECT_TRUE(f.Config.GP_Buzzer);
}

TEST(Block_Decoders, ShortConfigurationBlockLeavesTheRest)
{
    Codec_Fixture f(230, Class_Chained);
    // These presets belong to fields beyond the cut. They have to survive, which shows that absent
    // bytes are skipped and not read as zero.
    f.Config.Level5 = 77;
    f.Config.Inf_Coll_Press_Big = 33;
    // Twenty data bytes end at offset 21: the RPM word at 6 is still present, but the byte at 60
    // and the car ID at 62 are not.
    f.Set_Reply(Config_Block(Block_Layout(), 20));
    ASSERT_TRUE(Decode_Config_Block(f.Codec).Decoded);
    EXPECT_EQ(f.Config.PG_RPM, 600);
    EXPECT_EQ(f.Config.Level5, 77);
    EXPECT_EQ(f.Config.Inf_Coll_Press_Big, 33);
    EXPECT_EQ(f.Link.Controller_Car_ID, 0);
}

TEST(Block_Decoders, SorvikHasNoConfigurationBlock)
{
    // Firmware and block match the successful 2.30 test, so the program variant alone causes the
    // refusal, and Config has to stay untouched.
    Codec_Fixture f(230, Class_Chained, Program_Variant::Sorvik);
    f.Set_Reply(Config_Block(Block_Layout()));
    EXPECT_FALSE(Decode_Config_Block(f.Codec).Decoded);
    EXPECT_EQ(f.Config.PG_RPM, 0);
}

TEST(Block_Decoders, CalibrationBlockBySixOrNinePoints)
{
    std::vector<uint8_t> data;
    for (int n = 0; n < 9; ++n) {
        // Slopes are sent in units of 1/128: 128 decodes to 1.0 and each further 64 adds 0.5.
        const int slope = 128 + 64 * n;
        // The top bit of the petrol word marks the idle point. The largest value here, 9000, stays
        // below 0x8000, so the flag never collides with the number, and the decoder must strip it
        // to return 3000 for point 2.
        const int petrol = 1000 * (n + 1) | (n == 2 ? 0x8000 : 0);
        for (int word : { slope, 100 * (n + 1), petrol }) {
            data.push_back(uint8_t(word >> 8));
            data.push_back(uint8_t(word));
        }
    }
    Codec_Fixture f(350);
    f.Set_Reply(Reply_Frame(0x17, 0x25, data));
    // The second argument is the index of the last point: 8 asks for nine points and 5 for six.
    CLB_Block_Values nine = Decode_CLB_Block(f.Codec, 8);
    for (int n = 0; n < 9; ++n) {
        EXPECT_TRUE(nine.Points[size_t(n)].Present);
        EXPECT_DOUBLE_EQ(nine.Points[size_t(n)].Slope, 1.0 + 0.5 * n);
        EXPECT_EQ(nine.Points[size_t(n)].Gas, 100 * (n + 1));
        EXPECT_EQ(nine.Points[size_t(n)].Petrol, 1000 * (n + 1));
    }
    EXPECT_EQ(nine.Idle_Point, 2);

    // Each point takes three words, or six bytes, so 36 bytes hold exactly six points.
    data.resize(36);
    f.Set_Reply(Reply_Frame(0x17, 0x25, data));
    CLB_Block_Values six = Decode_CLB_Block(f.Codec, 5);
    EXPECT_TRUE(six.Points[5].Present);
    EXPECT_FALSE(six.Points[6].Present);
    // A 9-point read of a 6-point block takes what arrived.
    CLB_Block_Values short_read = Decode_CLB_Block(f.Codec, 8);
    EXPECT_TRUE(short_read.Points[5].Present);
    EXPECT_FALSE(short_read.Points[6].Present);

    // From 400 every word arrives low byte first.
    for (size_t i = 0; i + 1 < data.size(); i += 2)
        std::swap(data[i], data[i + 1]);
    // The swap also moves the idle flag into the second byte of its word: 0x8BB8 is sent as B8 8B.
    // Idle_Point and Petrol are therefore both wrong if the order is not followed.
    Codec_Fixture g(448);
    g.Set_Reply(Reply_Frame(0x17, 0x25, data));
    CLB_Block_Values wide = Decode_CLB_Block(g.Codec, 5);
    EXPECT_EQ(wide.Points[2].Petrol, 3000);
    EXPECT_EQ(wide.Idle_Point, 2);
    EXPECT_DOUBLE_EQ(wide.Points[4].Slope, 3.0);
}

TEST(Block_Decoders, MAPTables)
{
    Link_State link;
    std::vector<uint8_t> reply = Reply_Frame(0x17, 0x27, { 0xFF, 0xFF, 10 });
    link.Set_Reply(reply.data(), int(reply.size()));
    // The first byte of this table has its own conversion: 0xFF gives 806 there but 255 x 128 / 10
    // = 3264 in the second place.
    EXPECT_EQ(Decode_MAP_Table(link), (std::vector<int> { 806, 3264, 128 }));

    // Forty bytes exceed the 32 values a table may return, so the last eight have to be ignored.
    std::vector<uint8_t> long_data(40);
    for (int i = 0; i < 40; ++i)
        long_data[size_t(i)] = uint8_t(i);
    reply = Reply_Frame(0x17, 0x28, long_data);
    link.Set_Reply(reply.data(), int(reply.size()));
    const std::vector<int> values = Decode_MAP_Table(link);
    ASSERT_EQ(values.size(), 32u);
    EXPECT_EQ(values[31], 31 * 128 / 10);

    // A reply without data gives an empty vector, not a table of zeros.
    reply = Reply_Frame(0x17, 0x28, {});
    link.Set_Reply(reply.data(), int(reply.size()));
    EXPECT_TRUE(Decode_MAP_Table(link).empty());
}

TEST(Block_Decoders, InjectorFactorsByCylinderCount)
{
    // All eight factors are always sent, so the cylinder count alone decides how many are marked
    // present. Factor n is 128 + n, which makes the last one 131 for four cylinders.
    const std::vector<uint8_t> reply = Reply_Frame(0x17, 0x2B, { 128, 129, 130, 131, 132, 133, 134, 135 });
    for (auto [cylinders, present] : std::vector<std::pair<int, int>> { { 4, 4 }, { 5, 5 }, { 6, 6 }, { 8, 8 } }) {
        Codec_Fixture f(848);
        f.Config.Inject_Num = cylinders;
        f.Set_Reply(reply);
        const Injector_Factor_Values values = Decode_Injector_Factors(f.Codec);
        EXPECT_EQ(int(std::count(values.Present.begin(), values.Present.end(), true)), present) << cylinders;
        EXPECT_EQ(values.Factor[0], 128);
        EXPECT_EQ(values.Factor[size_t(present - 1)], 127 + present);
    }
    Codec_Fixture f(350);
    // With only two bytes received, the reply length sets the limit and the third factor must not
    // be marked present.
    f.Set_Reply(Reply_Frame(0x17, 0x2B, { 140, 141 }));
    const Injector_Factor_Values values = Decode_Injector_Factors(f.Codec);
    EXPECT_TRUE(values.Present[1]);
    EXPECT_FALSE(values.Present[2]);
}
