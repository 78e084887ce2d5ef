/*
 * Builds identification replies byte by byte and checks what their decoding stores in the link
 * state and the configuration. The two reply layouts, 0x35 for the chained class and 0x30 for the
 * scripted one, carry the same kind of data in a different order, so each has its own builder. The
 * version read from the reply decides how other fields are taken, such as the injector block
 * length, the accident counter and the cylinder limit. Later tests cover unreadable versions,
 * short replies, the probe reply and the link values of the reduced setup.
 */
#include "codec_fixture.h"
#include "link/identification.h"
#include <gtest/gtest.h>

namespace
{

// Gives exactly width bytes: longer text is cut, shorter text is padded with blanks, and no
// terminating zero is written. The fixed width keeps the fields that follow at their offsets.
std::vector<uint8_t> Text(const char* text, int width)
{
    std::vector<uint8_t> bytes(size_t(width), ' ');
    for (int i = 0; i < width && text[i]; ++i)
        bytes[size_t(i)] = uint8_t(text[i]);
    return bytes;
}

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& bytes)
{
    to.insert(to.end(), bytes.begin(), bytes.end());
}

// The 43-byte '!' reply.
std::vector<uint8_t> Reply_35(const char* name, const char* version, int gas = 0x010203, int petrol = 0)
{
    // In order: current data, configuration, CLB and MAP length. This layout has no injector
    // length.
    std::vector<uint8_t> data { 54, 62, 36, 32 };
    // The counters are three bytes each, high byte first: 0x010203 goes out as 01 02 03.
    Append(data,
        { uint8_t(gas >> 16), uint8_t(gas >> 8), uint8_t(gas), uint8_t(petrol >> 16), uint8_t(petrol >> 8),
            uint8_t(petrol) });
    Append(data, Text(name, 16));
    Append(data, Text("2014.05.06", 10));
    Append(data, Text(version, 4));
    return Reply_Frame(0x35, 0x21, data);
}

// The 0x30 reply with `extra` bytes after the five block lengths.
std::vector<uint8_t> Reply_30(
    uint8_t check, const char* name, const char* version, std::vector<uint8_t> extra, int gas = 0, int petrol = 0)
{
    // Here the check byte leads and the counters follow the texts, unlike the 0x35 layout.
    std::vector<uint8_t> data { check };
    Append(data, Text(name, 16));
    // Eleven characters for a field of ten: the closing brace is cut off and "2016.01.{1" is sent.
    Append(data, Text("2016.01.{1}", 10));
    Append(data, Text(version, 4));
    Append(data,
        { uint8_t(gas >> 16), uint8_t(gas >> 8), uint8_t(gas), uint8_t(petrol >> 16), uint8_t(petrol >> 8),
            uint8_t(petrol) });
    // In order: current data, configuration, CLB, injector and MAP length.
    Append(data, { 92, 120, 54, 6, 32 });
    Append(data, extra);
    return Reply_Frame(0x17, 0x30, data);
}

} // namespace

TEST(Identification, ChainedReplyStoresLengthsTextsAndCounters)
{
    Codec_Fixture f(0, Class_Chained);
    // The leading blank and the small letter are there to be tidied: " dunmar 6" is stored as
    // "Dunmar 6", and in quotes as the controller name.
    f.Set_Reply(Reply_35(" dunmar 6", "2.56", 0x010203, 0));
    const Identification_Outcome outcome = Decode_Identification_35(f.Codec);
    ASSERT_TRUE(outcome.Decoded);
    EXPECT_FALSE(outcome.Full_Setup);
    // One counter other than zero is enough to show the work hours; petrol is 0 here.
    EXPECT_TRUE(outcome.Work_Hours_Visible);
    EXPECT_EQ(f.Link.Current_Data_Length, 54);
    EXPECT_EQ(f.Link.Config_Block_Length, 62);
    EXPECT_EQ(f.Link.CLB_Block_Length, 36);
    EXPECT_EQ(f.Link.MAP_Block_Length, 32);
    EXPECT_EQ(f.Link.Injector_Block_Length, 0);
    EXPECT_EQ(f.Config.Work_Gas, 0x010203);
    EXPECT_EQ(f.Config.Work_Petrol, 0);
    EXPECT_EQ(f.Config.Program_Name, QStringLiteral("Dunmar 6"));
    EXPECT_EQ(f.Link.Controller_Name, QStringLiteral("\"Dunmar 6\""));
    EXPECT_EQ(f.Config.Program_Date, QStringLiteral("2014.05.06"));
    EXPECT_EQ(f.Config.Program_Version, QStringLiteral("2.56"));
    EXPECT_EQ(f.Codec.Version(), 256);
    EXPECT_EQ(f.Link.Check_Byte, 0); // a blank, from firmware 205 none
}

TEST(Identification, ChainedVersion300IsTaken230)
{
    Codec_Fixture f(0, Class_Chained);
    f.Set_Reply(Reply_35("Dunmar", "3.00"));
    Decode_Identification_35(f.Codec);
    EXPECT_EQ(f.Codec.Version(), 230);
    EXPECT_EQ(f.Config.Program_Version, QStringLiteral("2.30"));

    // The renaming belongs to the chained class: a scripted controller that reports 3.00 stays
    // 300.
    Codec_Fixture g(0, Class_Scripted);
    g.Set_Reply(Reply_30(10, "Dunmar", "3.00", { 7 }));
    Decode_Identification_30(g.Codec);
    EXPECT_EQ(g.Codec.Version(), 300);
}

TEST(Identification, CheckByteIsTheSixteenthNameCharacter)
{
    Codec_Fixture f(0, Class_Chained);
    // Eight letters and seven blanks put the A in the sixteenth place. With it the name is no
    // longer recognised and becomes "Unknow"; the same name without it gives "Halvex TZ" below.
    f.Set_Reply(Reply_35("HalvexTZ       A", "2.56"));
    Decode_Identification_35(f.Codec);
    EXPECT_EQ(f.Link.Check_Byte, 'A');
    EXPECT_EQ(f.Config.Program_Name, QStringLiteral("Unknow"));

    f.Set_Reply(Reply_35("HalvexTZ", "2.04"));
    Decode_Identification_35(f.Codec);
    EXPECT_EQ(f.Link.Check_Byte, ' '); // below 205 a blank stays
    EXPECT_EQ(f.Config.Program_Name, QStringLiteral("Halvex TZ"));
}

TEST(Identification, ScriptedReplyWithTwoByteGasAccidentCounter)
{
    Codec_Fixture f(0, Class_Scripted);
    f.Set_Reply(Reply_30(10, "Halvex8", "4.48", { 0x2C, 0x01 }, 0, 0));
    const Identification_Outcome outcome = Decode_Identification_30(f.Codec);
    ASSERT_TRUE(outcome.Decoded);
    EXPECT_TRUE(outcome.Full_Setup);
    EXPECT_TRUE(outcome.KR_Switch_First);
    EXPECT_FALSE(outcome.Work_Hours_Visible);
    EXPECT_EQ(f.Codec.Version(), 448);
    EXPECT_FALSE(f.Codec.KR_Model());
    // From 400 on the counter takes both extra bytes, low byte first: 0x2C + 0x01 x 256 = 44 + 256
    // = 300.
    EXPECT_EQ(f.Link.Gas_Accident_Counter, 300);
    EXPECT_EQ(f.Link.Current_Data_Length, 92);
    EXPECT_EQ(f.Link.Config_Block_Length, 120);
    EXPECT_EQ(f.Link.CLB_Block_Length, 54);
    EXPECT_EQ(f.Link.Injector_Block_Length, 6);
    EXPECT_EQ(f.Link.MAP_Block_Length, 32);
    EXPECT_EQ(f.Link.Cylinder_Limit, 8);
    EXPECT_EQ(f.Config.Program_Date, QStringLiteral("2016.01.?1")); // braces cannot reach a car file
}

TEST(Identification, ScriptedReplyBelow400)
{
    Codec_Fixture f(0, Class_Scripted);
    f.Set_Reply(Reply_30(41, "DunmarKR", "1.55", { 0x2C, 0x01 }, 5, 0));
    const Identification_Outcome outcome = Decode_Identification_30(f.Codec);
    EXPECT_TRUE(f.Codec.KR_Model());
    EXPECT_FALSE(outcome.KR_Switch_First);
    EXPECT_TRUE(outcome.Work_Hours_Visible);
    // The same two bytes as in the test above, but at 155 only the first one counts: 0x2C = 44.
    EXPECT_EQ(f.Link.Gas_Accident_Counter, 0x2C);
    // The reply announces 6, yet 4 is stored: for this version the announced length is overridden.
    EXPECT_EQ(f.Link.Injector_Block_Length, 4);
    EXPECT_EQ(f.Link.Cylinder_Limit, 4);
    EXPECT_EQ(f.Config.Program_Name, QStringLiteral("Dunmar KR"));
    // The version byte fits with 41 for the KR version 155 and does not fit with 40 for 200.
    EXPECT_TRUE(Check_Version_Byte(f.Link));

    f.Set_Reply(Reply_30(40, "Dunmar", "2.00", { 1 }));
    Decode_Identification_30(f.Codec);
    EXPECT_FALSE(f.Codec.KR_Model());
    EXPECT_FALSE(Check_Version_Byte(f.Link));

    // With the Zendar variant and version 3.56 the injector length is 6 although the version is
    // below 400.
    Codec_Fixture zendar(0, Class_Scripted, Program_Variant::Zendar);
    zendar.Set_Reply(Reply_30(10, "Dunmar", "3.56", { 1 }));
    Decode_Identification_30(zendar.Codec);
    EXPECT_EQ(zendar.Link.Injector_Block_Length, 6);
}

TEST(Identification, VersionTextThatIsNoNumber)
{
    Codec_Fixture f(0, Class_Scripted);
    f.Set_Reply(Reply_30(10, "Dunmar", "4.x8", { 1 }));
    Decode_Identification_30(f.Codec);
    // An unreadable version becomes 0, and the cylinder limit then falls to the small value of 4.
    EXPECT_EQ(f.Codec.Version(), 0);
    EXPECT_EQ(f.Link.Cylinder_Limit, 4);
}

TEST(Identification, ShortRepliesChangeNothing)
{
    Codec_Fixture f(0, Class_Scripted);
    std::vector<uint8_t> reply = Reply_30(10, "Dunmar", "4.48", {});
    // Cuts the injector and MAP lengths but leaves the last byte of the frame, so the reply still
    // has an end and only its content is too short.
    reply.erase(reply.end() - 3, reply.end() - 1); // two block lengths missing
    f.Set_Reply(reply);
    EXPECT_FALSE(Decode_Identification_30(f.Codec).Decoded);
    // 36 is the length held before the call: a refused reply must not leave half of its values
    // behind.
    EXPECT_EQ(f.Link.Current_Data_Length, 36);
    EXPECT_TRUE(f.Config.Program_Name.isEmpty());

    reply = Reply_35("Dunmar", "4.48");
    // 30 of the 43 bytes, which ends the reply inside the date.
    reply.resize(30);
    f.Set_Reply(reply);
    EXPECT_FALSE(Decode_Identification_35(f.Codec).Decoded);
}

TEST(Identification, ProbeReplyGivesTheIdentificationLength)
{
    Link_State link;
    // The single data byte is the length itself.
    const std::vector<uint8_t> reply = Reply_Frame(0x17, 0x21, { 45 });
    link.Set_Reply(reply.data(), int(reply.size()));
    Decode_Probe_Reply_17(link);
    EXPECT_EQ(link.Identification_Length, 45);
}

TEST(Identification, ReducedSetupLinkValues)
{
    Link_State link;
    link.CLB_Block_Length = 60;
    Reduced_Setup_Link_Values(link, 448);
    // The injector block is taken off the CLB length: 60 - 6 = 54 for version 448.
    EXPECT_EQ(link.CLB_Block_Length, 54);
    EXPECT_EQ(link.Injector_Block_Length, 6);
    EXPECT_EQ(link.Cylinder_Limit, 8);
    link.CLB_Block_Length = 3;
    Reduced_Setup_Link_Values(link, 448);
    // 3 - 6 would be negative, so the length stops at 0.
    EXPECT_EQ(link.CLB_Block_Length, 0);
    Reduced_Setup_Link_Values(link, 256);
    EXPECT_EQ(link.Injector_Block_Length, 4);
    EXPECT_EQ(link.Cylinder_Limit, 4);
}
