// Values written by the request builders into the controller emulator come back
// through its configuration reply and the decoders.  The emulator is written
// from the controller's side, so the two meet only on the wire.
#include "codec_fixture.h"
#include "config/config_members.h"
#include "controller_emulator/controller_protocol.h"
#include "link/block_decoders.h"
#include "link/block_lists.h"
#include "link/parameter_decoders.h"
#include "link/request_builders.h"
#include <gtest/gtest.h>
#include <set>

namespace
{

// The shared values, the basic influence table and the sensitivity.
void Set_Written_Values(Configuration_Class& c)
{
    Set_Sent_Values(c);
    c.Sup_Diff_Press = 12;
    c.Sup_Coll_Press = 6;
    c.Inf_Diff_Press = 25;
    c.Inf_Coll_Press = -20;
    c.Inf_Coll_Press_Big = 40;
    c.Inf_Temp_Gas = 10;
    c.Sup_Temp_Gas = 45;
    c.Sup_Lambda = 300;
    // 1002 lies between two wire codes and reads back as 1004, which is why the general comparison
    // leaves it out.
    c.RPM_Sensitiv = 1002;
}

emulator::Controller_Protocol Controller(int version, emulator::Protocol_Class protocol)
{
    return emulator::Controller_Protocol(
        emulator::Controller_State::Defaults(QStringLiteral("Dunmar"), version, protocol));
}

// Hands the request in the transmit buffer to the controller and stores its reply.
bool Exchange(emulator::Controller_Protocol& controller, Codec_Fixture& f)
{
    // Cuts the frame to Tx_Length, as the buffer may be longer than the request in it. A wrong sum
    // is caught on the test side, before the controller gets the frame.
    const QByteArray frame(reinterpret_cast<const char*>(f.Link.Tx_Buffer.data()), f.Link.Tx_Length);
    if (!emulator::Frame_Sum_Ok(frame))
        return false;
    const std::optional<QByteArray> reply = controller.Handle_Frame(frame, 0);
    // A missing reply counts as failure, and so does one of another length than the link expects,
    // since the decoders could then read the wrong bytes.
    if (!reply || reply->size() != f.Link.Rx_Expected_Length)
        return false;
    // No transmitter runs here, so the copy of the sent request is made by hand, before the reply
    // to it is stored.
    f.Link.Tx_Sent_Buffer = f.Link.Tx_Buffer;
    f.Link.Set_Reply(reinterpret_cast<const uint8_t*>(reply->constData()), int(reply->size()));
    return true;
}

void Expect_Same_Members(
    const Configuration_Class& read, const Configuration_Class& sent, const std::set<QString>& skipped)
{
    // Walks the member table instead of naming members, so a new table entry is compared without a
    // change here. Identity and client entries are left out, and the caller names the members its
    // protocol does not carry.
    for (const Member_Descriptor& m : Member_Table()) {
        if (m.Group == Member_Group::Identity || m.Group == Member_Group::Client || skipped.count(m.Key_Text()))
            continue;
        if (m.Kind == Member_Kind::Option || m.Kind == Member_Kind::Text)
            EXPECT_EQ(Member_Text(read, m), Member_Text(sent, m)) << m.Key;
        else
            EXPECT_EQ(Member_Int(read, m), Member_Int(sent, m)) << m.Key;
    }
}

} // namespace

// Order matters: the announcement gives the controller the size of the bulk frame, then the frame
// with command 0x32 writes the values, and request 0x24 reads them back.
TEST(Emulator_Round_Trip, ScriptedBulkWriteAndBlockListRead)
{
    for (int version : { 350, 450, 856 }) {
        SCOPED_TRACE(version);
        emulator::Controller_Protocol controller = Controller(version, emulator::Protocol_Class::Scripted);
        Codec_Fixture sent(version, Class_Scripted);
        CFG_Set_Defaults(sent.Config, Default_Conditions_For(version, true, Program_Variant::ViretoGAS));
        // Taken before the test values go in. The reading side starts from this copy, so a value
        // that does not arrive stays at its default and shows up as a difference wherever the sent
        // one is not the default.
        const Configuration_Class defaults = sent.Config;
        Set_Written_Values(sent.Config);
        Request_Builder builder(sent.Codec);

        const Block_List list = Build_Block_List(version, Program_Variant::ViretoGAS);
        // The announcement must be sent first but needs the entry count of the frame after it. A
        // trial build in a separate fixture supplies the count and leaves the buffers of sent
        // alone.
        Codec_Fixture scratch(version, Class_Scripted);
        scratch.Config = sent.Config;
        const int count = Request_Builder(scratch.Codec).Build_Bulk_Frame(0x32, list);
        ASSERT_EQ(count, int(list.size()));
        // Three per entry and three fixed: a list of 20 entries is announced as 63.
        builder.Build_Bulk_Announcement(3 * count + 3);
        ASSERT_TRUE(Exchange(controller, sent));
        builder.Build_Bulk_Frame(0x32, list);
        ASSERT_TRUE(Exchange(controller, sent));

        // What the controller answers goes into a configuration that knew nothing.
        Codec_Fixture read(version, Class_Scripted);
        read.Config = defaults;
        // The read reply has two bytes per entry, so it is taken apart with the same list that was
        // used for writing.
        read.Link.Config_Block_Length = 2 * int(list.size());
        Request_Builder(read.Codec).Build(0x24);
        ASSERT_TRUE(Exchange(controller, read));
        EXPECT_EQ(Decode_Block_List_Reply(read.Codec, list), int(list.size()));

        // Each written member whose code is in the list comes back; the others stay.
        const std::set<int> codes(list.begin(), list.end());
        // The basic supports travel only in the chained protocol's forms of 0x4B and 0x4F.
        std::set<QString> not_carried { "RPM_Sensitiv", "Sup_Diff_Press", "Sup_Coll_Press", "Sup_Temp_Gas" };
        // Members without a code, or with one this version's list lacks, keep their defaults in
        // read and must not be compared.
        for (const Member_Descriptor& m : Member_Table())
            if (m.Code == 0 || !codes.count(m.Code))
                not_carried.insert(m.Key_Text());
        Expect_Same_Members(read.Config, sent.Config, not_carried);
        EXPECT_EQ(read.Link.Controller_Car_ID, 0x2345);
        if (codes.count(0x80)) {
            EXPECT_EQ(read.Config.RPM_Sensitiv, 1004); // 1002 goes out as code 411: 411 x 2500 / 1023
        }
    }
}

// Here the parameter codes are written one by one, each with its own request and reply, and the
// whole configuration comes back in one block.
TEST(Emulator_Round_Trip, ChainedParameterWritesAndConfigurationBlock)
{
    for (int version : { 230, 448 }) {
        SCOPED_TRACE(version);
        emulator::Controller_Protocol controller = Controller(version, emulator::Protocol_Class::Chained);
        Codec_Fixture sent(version, Class_Chained);
        CFG_Set_Defaults(sent.Config, Default_Conditions_For(0, true, Program_Variant::ViretoGAS));
        const Configuration_Class defaults = sent.Config;
        Set_Written_Values(sent.Config);
        sent.Config.Sup_Lambda = 300;
        sent.Config.Inf_Lambda = 20;
        Request_Builder builder(sent.Codec);
        // Codes 0x41 to 0x5F make 31 exchanges. A failed build or exchange ends the test at once
        // and prints the code in hexadecimal, as a later comparison would not tell which write was
        // lost.
        for (int code = 0x41; code <= 0x5F; ++code) {
            ASSERT_TRUE(builder.Build(uint8_t(code))) << std::hex << code;
            ASSERT_TRUE(Exchange(controller, sent)) << std::hex << code;
        }

        Codec_Fixture read(version, Class_Chained);
        read.Config = defaults;
        Request_Builder(read.Codec).Build(0x24);
        ASSERT_TRUE(Exchange(controller, read));
        // Without a decoded block the comparisons below would only look at the defaults.
        ASSERT_TRUE(Decode_Config_Block(read.Codec).Decoded);

        const Configuration_Class& r = read.Config;
        const Configuration_Class& s = sent.Config;
        EXPECT_EQ(r.PG_Temper, s.PG_Temper);
        EXPECT_EQ(r.PG_Pressure, s.PG_Pressure);
        EXPECT_EQ(r.PG_RPM, s.PG_RPM);
        EXPECT_EQ(r.GP_Pressure, s.GP_Pressure);
        EXPECT_EQ(r.GP_Time, s.GP_Time);
        EXPECT_EQ(r.RPM_Source, s.RPM_Source);
        EXPECT_EQ(r.Inject_Type, s.Inject_Type);
        EXPECT_EQ(r.Inject_Num, s.Inject_Num);
        EXPECT_EQ(r.Inject_Range, s.Inject_Range);
        EXPECT_EQ(r.Inject_Start, s.Inject_Start);
        EXPECT_EQ(r.Inject_Duty, s.Inject_Duty);
        EXPECT_EQ(r.Inject_Period, s.Inject_Period);
        EXPECT_EQ(r.Sup_Diff_Press, s.Sup_Diff_Press);
        EXPECT_EQ(r.Sup_Coll_Press, s.Sup_Coll_Press);
        EXPECT_EQ(r.Inf_Diff_Press, s.Inf_Diff_Press);
        EXPECT_EQ(r.Inf_Coll_Press, s.Inf_Coll_Press);
        EXPECT_EQ(r.Inf_Coll_Press_Big, s.Inf_Coll_Press_Big);
        EXPECT_EQ(r.Inf_Temp_Gas, s.Inf_Temp_Gas);
        EXPECT_EQ(r.Sup_Temp_Gas, s.Sup_Temp_Gas);
        EXPECT_EQ(r.Period_Save_Map, s.Period_Save_Map);
        EXPECT_EQ(r.Liambda_Type, s.Liambda_Type);
        EXPECT_EQ(r.Sup_Lambda, s.Sup_Lambda);
        EXPECT_EQ(r.Inf_Lambda, s.Inf_Lambda);
        EXPECT_EQ(r.PG_Time, s.PG_Time);
        EXPECT_EQ(r.MonoInject, s.MonoInject);
        EXPECT_EQ(r.Level_Type, s.Level_Type);
        EXPECT_EQ(r.Level_Sensitiv, s.Level_Sensitiv);
        EXPECT_EQ(r.Level1, s.Level1);
        EXPECT_EQ(r.Level_90, s.Level_90);
        EXPECT_EQ(r.Level2, s.Level2);
        EXPECT_EQ(r.Level5, s.Level5);
        EXPECT_EQ(r.Petrol_Filter, s.Petrol_Filter);
        EXPECT_EQ(r.Pressure_1_Bar, s.Pressure_1_Bar);
        EXPECT_EQ(r.SaveMap_TempVap, s.SaveMap_TempVap);
        EXPECT_EQ(r.PG_Delay, s.PG_Delay);
        // The car ID arrives in the link state, not in a configuration member, so it is checked
        // apart.
        EXPECT_EQ(read.Link.Controller_Car_ID, 0x2345);
    }
}
