/*
 * Checks that the decoders turn reply bytes back into configuration members, for firmware with
 * either byte order. The main test sends a filled configuration through the request builder,
 * reorders each parameter pair as the controller would answer it, and decodes the '$' frame into a
 * second fixture that started from the same defaults. The other tests feed hand-made pairs or
 * frames to a decoder and look at what it changed. Each fixture is made for one firmware version,
 * which decides how the bytes of most words are joined.
 */
#include "codec_fixture.h"
#include "config/config_members.h"
#include "link/parameter_decoders.h"
#include "link/request_builders.h"
#include <gtest/gtest.h>
#include <set>

namespace
{

// Codes whose pair is two single bytes (read as they arrive whatever the firmware).
bool Byte_Pair(uint8_t code, int version)
{
    static const std::set<int> bytes { 0x45, 0x46, 0x4F, 0x52, 0x53, 0x5C, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x90,
        0x91, 0x93, 0x94, 0x96, 0x97, 0x99, 0x9F, 0xA3, 0xA4, 0xA7, 0xAC };
    if ((code == 0x86 || code == 0x87) && Version_Has_Service_Time(version))
        return true;
    return bytes.count(code) > 0;
}

// What the controller answers in a '$' reply for a request it stored: words in
// its byte order, the lambda-corrector words always low byte first.
std::pair<int, int> Reply_Pair(uint8_t code, int p1, int p2, int version)
{
    // The builder puts a word's high byte first, so its pair goes back unchanged below 400 and
    // turned round from 400 on: 0x12 0x34 returns as 0x34 0x12 at 450. Codes 0xA0 to 0xA2 are
    // turned round at every version, byte pairs at none.
    const bool swap = (code >= 0xA0 && code <= 0xA2) || (!Byte_Pair(code, version) && version >= 400);
    return swap ? std::pair { p2, p1 } : std::pair { p1, p2 };
}

// The reply carries pairs without their codes, so the same list in the same order must both
// collect the data and decode it.
const std::vector<uint8_t> Carried_Codes { 0x5F, 0x5A, 0x41, 0xAD, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A,
    0x4B, 0x4F, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5B, 0x5C, 0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86,
    0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99,
    0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC };

// The shared values and the members that only the block-list reply carries for every firmware.
void Set_Block_List_Values(Configuration_Class& c)
{
    Set_Sent_Values(c);
    c.PG_Preheating_Temp = 5;
    c.Inject_Num = 4;
    c.Liambda_Sensor = false;
    c.Sensor_OFF = true;
    c.Level_Invert = false;
    c.LANOS_ON_Inject = true;
    c.Level3 = 500;
    c.Level4 = 400;
    c.CNG_Variator = true;
    c.GP_RPM_Gas = 4500;
    c.SaveMap_RPM_From = 1500;
    c.RPM_CollPress_1 = 1000;
    c.RPM_CollPress_2 = 2000;
    c.Infl_CollPress_S0 = 20;
    c.Infl_CollPress_S2 = 0;
    c.Infl_CollPress_S3 = 10;
    c.Infl_CollPress_B0 = 15;
    c.Infl_CollPress_B1 = -15;
    c.Infl_CollPress_B3 = 0;
    c.Infl_DiffPress_B = -20;
    c.Infl_TempGas_S = 15;
    c.Inject_SC = true;
    c.PG_GAS_Accident = false;
    c.GP_Cut_Off_Mode_Time_ON = true;
    // Two different bytes, so reading the pair in the wrong order gives 0x5604 and shows up.
    c.Lambda_Corr_H = 0x0456;
    c.Lambda_Corr_L = 0x0078;
    c.Inject_Corr_Count = 7;
    c.MAZDA_Factor_Inject = 50;
    c.GP_Cut_Off_Mode_Time = 30;
    c.Enrichment_Petrol_RPM = 3500;
    c.Blow_Off_Press_Low = 15;
}

} // namespace

// Builder, the controller's '$' reply of what it stored, decoder: every value comes back.
TEST(Parameter_Decoders, RoundTripThroughTheBlockListReply)
{
    for (int version : { 350, 450 }) {
        SCOPED_TRACE(version);
        Codec_Fixture sent(version);
        CFG_Set_Defaults(sent.Config, Default_Conditions_For(version, true, Program_Variant::ViretoGAS));
        // Copied before the test values go in, so the reader starts without them and has to take
        // them from the reply.
        Configuration_Class defaults = sent.Config;
        Set_Block_List_Values(sent.Config);
        Request_Builder builder(sent.Codec);
        std::vector<uint8_t> data;
        for (uint8_t code : Carried_Codes) {
            ASSERT_TRUE(builder.Build_Scripted(code)) << std::hex << int(code);
            const auto [b1, b2] = Reply_Pair(code, sent.Link.Tx_Buffer[2], sent.Link.Tx_Buffer[3], version);
            data.push_back(uint8_t(b1));
            data.push_back(uint8_t(b2));
        }

        Codec_Fixture read(version);
        read.Config = defaults;
        read.Set_Reply(Reply_Frame(0x17, 0x24, data));
        EXPECT_EQ(Decode_Block_List_Reply(read.Codec, Carried_Codes), int(Carried_Codes.size()));
        EXPECT_EQ(read.Link.Controller_Car_ID, 0x2345);
        for (const Member_Descriptor& m : Member_Table()) {
            if (m.Group == Member_Group::Identity || m.Group == Member_Group::Client)
                continue;
            const QString key = m.Key_Text();
            if (key == "RPM_Sensitiv")
                continue; // the sensitivity code has a coarser step; below
            if (m.Kind == Member_Kind::Option || m.Kind == Member_Kind::Text)
                EXPECT_EQ(Member_Text(read.Config, m), Member_Text(sent.Config, m)) << m.Key;
            else
                EXPECT_EQ(Member_Int(read.Config, m), Member_Int(sent.Config, m)) << m.Key;
        }
        EXPECT_EQ(read.Config.Inject_Start_2, 2200);
        EXPECT_EQ(read.Config.Level_Reference, 1111);
        // The default 250 goes out as code 103, the first whose 103 x 2500 / 1023 = 251 is not below 250.
        EXPECT_EQ(read.Config.RPM_Sensitiv, 251);
    }
}

// The same arguments must give the same result at both versions: the codes are two single bytes
// or, for 0xA0, a word that comes low byte first in both.
TEST(Parameter_Decoders, SingleBytesReadAlikeInBothOrders)
{
    for (int version : { 350, 450 }) {
        Codec_Fixture f(version);
        Decode_Parameter(f.Codec, 0xA0, 0x34, 0x12);
        EXPECT_EQ(f.Config.Lambda_Corr_U, 0x1234);
        Decode_Parameter(f.Codec, 0x52, 128, 0);
        EXPECT_EQ(f.Config.PG_Time, 0);
        f.Config.Check_Sensors = true;
        Decode_Parameter(f.Codec, 0x52, 127, 0);
        EXPECT_EQ(f.Config.PG_Time, 127);
        EXPECT_FALSE(f.Config.Check_Sensors);
        // A pair of zeros turns LPG_on on but leaves the other three flags off, so this flag is
        // coded the other way round.
        Decode_Parameter(f.Codec, 0x5C, 0, 0);
        EXPECT_TRUE(f.Config.LPG_on);
        EXPECT_FALSE(f.Config.Petrol_Filter_ON || f.Config.Inject_Auto || f.Config.GP_RPM_Temp);
        // The second byte 9 matches no source, so the text becomes Error, while the first byte is
        // still taken.
        Decode_Parameter(f.Codec, 0x45, 7, 9);
        EXPECT_EQ(f.Config.GP_Time, 7);
        EXPECT_EQ(f.Config.RPM_Source, QStringLiteral("Error"));
        Decode_Parameter(f.Codec, 0x53, 0, 64);
        EXPECT_EQ(f.Config.Level_Type, QStringLiteral("Error"));
        Decode_Parameter(f.Codec, 0x53, 9, 64);
        EXPECT_EQ(f.Config.Level_Type, QStringLiteral("Error"));
        Decode_Parameter(f.Codec, 0x99, 5, 0);
        EXPECT_EQ(f.Config.Infl_Lambda, 0);
        Decode_Parameter(f.Codec, 0x99, 0xC0, 0);
        EXPECT_EQ(f.Config.Infl_Lambda, 150);
        Decode_Parameter(f.Codec, 0x8A, 0x85, 0);
        EXPECT_EQ(f.Config.Infl_CollPress_S0, -3);
    }
}

// The flags share the high byte with the level: 0x92 holds the flag bits 0x80 and 0x10 above the
// level's 0x02, which with the low byte 0x34 leaves 0x234. That byte comes first at 350 and second
// at 450.
TEST(Parameter_Decoders, FlagByteFollowsTheByteOrder)
{
    Codec_Fixture low(350);
    Decode_Parameter(low.Codec, 0x54, 0x12 | 0x80, 0x34);
    EXPECT_EQ(low.Config.Level1, 0x234);
    EXPECT_TRUE(low.Config.GP_Buzzer);
    EXPECT_TRUE(low.Config.Level_Invert);
    Codec_Fixture high(450);
    Decode_Parameter(high.Codec, 0x54, 0x34, 0x12 | 0x80);
    EXPECT_EQ(high.Config.Level1, 0x234);
    EXPECT_TRUE(high.Config.GP_Buzzer);
}

TEST(Parameter_Decoders, KRModelCopiesTheSwitchTemperatureToPreheating)
{
    Codec_Fixture f(160);
    f.Codec.Set_KR_Model(true);
    Decode_Parameter(f.Codec, 0x41, 0x02, 0x58); // ADC 600: 30 C
    EXPECT_EQ(f.Config.PG_Temper, 30);
    EXPECT_EQ(f.Config.PG_Preheating_Temp, 30);
    // PG_Preheating_Temp still holds 30 here, so the 5 below shows that the old copy does not
    // linger.
    f.Codec.Set_KR_Model(false);
    Decode_Parameter(f.Codec, 0x41, 0x02, 0x58);
    EXPECT_EQ(f.Config.PG_Preheating_Temp, 5);
}

TEST(Parameter_Decoders, CountsTheControllerCannotDriveAreNotTaken)
{
    Codec_Fixture f(450);
    f.Config.Inject_Num = 6;
    for (int count : { 0, 9, 200 }) {
        Decode_Parameter(f.Codec, 0x46, 1, count);
        EXPECT_EQ(f.Config.Inject_Num, 6);
    }
    Decode_Parameter(f.Codec, 0x46, 1, 8);
    EXPECT_EQ(f.Config.Inject_Num, 8);
}

TEST(Parameter_Decoders, BlockListWalkStopsAtTheBytesReceived)
{
    Codec_Fixture f(350);
    f.Config.Level2 = 11;
    f.Config.Level3 = 22;
    const std::vector<uint8_t> list { 0x55, 0x40, 0x56, 0x57 };
    // One code without decoder (0x40) is skipped; the reply ends inside the 0x57 pair.
    f.Set_Reply(Reply_Frame(0x17, 0x24, { 0x01, 0x02, 9, 9, 0x03, 0x04, 0x05 }));
    // 0x55 takes 0x01 0x02, 0x40 uses up 9 9 although nothing is decoded, and 0x56 takes 0x03
    // 0x04. The lone 0x05 is half a pair, so Level4 stays 0. The result counts decoded codes, not
    // pairs passed over.
    EXPECT_EQ(Decode_Block_List_Reply(f.Codec, list), 2);
    EXPECT_EQ(f.Config.Level2, 0x102);
    EXPECT_EQ(f.Config.Level3, 0x304);
    EXPECT_EQ(f.Config.Level4, 0);
}

// 0 and 0xFFFF count as no car ID and report no difference; it takes two real, unequal IDs.
TEST(Parameter_Decoders, CarIdentity)
{
    EXPECT_TRUE(Car_Identity_Differs(0x1234, 0x1235));
    EXPECT_FALSE(Car_Identity_Differs(0x1234, 0x1234));
    EXPECT_FALSE(Car_Identity_Differs(0, 0x1235));
    EXPECT_FALSE(Car_Identity_Differs(0x1234, 0xFFFF));
    EXPECT_FALSE(Car_Identity_Differs(0xFFFF, 0x1234));
}

TEST(Parameter_Decoders, ServiceTimerReplies)
{
    {
        // Here the time is two bytes, high byte first, followed by a four-byte count whose top bit
        // is the gas-block flag. 0x80 0x00 0x00 0x00 is therefore a count of 0, reported as due.
        Codec_Fixture f(352);
        f.Set_Reply(Reply_Frame(0x17, 0x3B, { 0x00, 0x78, 0x80, 0x00, 0x00, 0x00 }));
        const Service_Timer_Outcome outcome = Decode_Service_Timer(f.Codec);
        ASSERT_TRUE(outcome.Decoded);
        EXPECT_TRUE(outcome.Service_Due);
        EXPECT_EQ(f.Config.Service_Time, 120);
        EXPECT_EQ(f.Config.Service_Time_Cnt, 0);
        EXPECT_FALSE(f.Config.Service_Time_Block); // no gas-block option
    }
    {
        Codec_Fixture f(400);
        f.Controls.ST_Block_Gas_Enabled = true;
        // A speed byte now comes first, and the count is two words, the upper one first, each low
        // byte first. 0x00 0x80 is 0x8000, which leaves 0 without the flag, and 0x01 0x02 is
        // 0x0201.
        f.Set_Reply(Reply_Frame(0x17, 0x3B, { 20, 0x78, 0x00, 0x00, 0x80, 0x01, 0x02 }));
        const Service_Timer_Outcome outcome = Decode_Service_Timer(f.Codec);
        ASSERT_TRUE(outcome.Decoded);
        EXPECT_FALSE(outcome.Service_Due);
        EXPECT_EQ(f.Config.Service_Time_Speed, 20);
        EXPECT_EQ(f.Config.Service_Time, 120); // low byte first from 400
        EXPECT_TRUE(f.Config.Service_Time_Block);
        EXPECT_EQ(f.Config.Service_Time_Cnt, 0x00000201);
    }
    {
        Codec_Fixture f(452);
        f.Controls.ST_Block_Gas_Enabled = true;
        // One more byte precedes the speed. The count words are 0x9122 and 0x3344; without the
        // flag bit the upper one is 0x1122.
        f.Set_Reply(Reply_Frame(0x17, 0x3B, { 0, 25, 0x2C, 0x01, 0x22, 0x91, 0x44, 0x33 }));
        ASSERT_TRUE(Decode_Service_Timer(f.Codec).Decoded);
        EXPECT_EQ(f.Config.Service_Time_Speed, 25);
        EXPECT_EQ(f.Config.Service_Time, 300);
        EXPECT_TRUE(f.Config.Service_Time_Block);
        EXPECT_EQ(f.Config.Service_Time_Cnt, 0x11223344);
    }
    {
        Codec_Fixture f(452);
        // The 7 shows that a reply cut short is refused before any of it reaches Service_Time.
        f.Config.Service_Time = 7;
        f.Set_Reply(Reply_Frame(0x17, 0x3B, { 0x00, 0x78, 0x80 }));
        EXPECT_FALSE(Decode_Service_Timer(f.Codec).Decoded);
        EXPECT_EQ(f.Config.Service_Time, 7);
    }
}
