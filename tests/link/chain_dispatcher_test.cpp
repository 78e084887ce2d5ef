// The reply dispatcher of the chained protocol against the emulator's
// controller logic: the chains after identification, the writes and the
// pending codes.
#include "chain_bench.h"
#include "link/password_lock.h"
#include <gtest/gtest.h>

namespace
{

// The commands after the probe until the polling of the current data.
std::string Connect(Chain_Bench& bench)
{
    bench.Sent.clear();
    EXPECT_TRUE(bench.Run_Until_Polling()) << bench.Sent;
    return bench.Sent;
}

// A car-name write from the next poll on: the commands of the next 12 exchanges.
std::string Name_Write(Chain_Bench& bench)
{
    bench.F.Link.Pending_Request = 17;
    bench.Sent.clear();
    bench.Run(12);
    return bench.Sent;
}

} // namespace

TEST(Chain_Dispatcher, ReadAfterIdentificationByFirmware)
{
    struct Case {
        int Version;
        std::string Expected;
    };
    const Case cases[] = {
        // Below 180 the read ends after the petrol MAP table.
        { 170, "!#$%\x27(###" },
        // From 180 the injector factors follow.
        { 200, "!#$%\x27(+###" },
        // From 220 the car name comes first.
        { 230, "!#,$%\x27(+###" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Version);
        Chain_Bench bench(c.Version);
        EXPECT_EQ(Connect(bench), c.Expected);
        EXPECT_TRUE(bench.F.Link.Link_Connected);
        EXPECT_FALSE(bench.Transfer.Identification_In_Progress);
        EXPECT_EQ(bench.F.Link.Firmware_Version, c.Version);
        EXPECT_EQ(bench.Host.Configurations, 1);
        EXPECT_EQ(bench.Host.Calibrations, 1);
        EXPECT_EQ(bench.Host.MAP_Reads, 2);
        EXPECT_EQ(bench.Host.Injector_Reads, c.Version >= 180 ? 1 : 0);
        EXPECT_EQ(bench.Host.Firmware_Checks, 1);
    }
}

TEST(Chain_Dispatcher, VersionThreeReadsAsTwoThirty)
{
    Chain_Bench bench(300);
    Connect(bench);
    EXPECT_EQ(bench.F.Link.Firmware_Version, 230);
    EXPECT_EQ(bench.F.Config.Program_Version, "2.30");
}

TEST(Chain_Dispatcher, UnsuitableFirmwareShowsTheVersionErrorAndGoesOn)
{
    Chain_Bench bench(230);
    bench.Controller.State().Check_Byte = 'A';
    EXPECT_EQ(Connect(bench).substr(0, 2), "!#");
    ASSERT_EQ(bench.Host.Messages.size(), 1);
    EXPECT_EQ(bench.Host.Message_Types[0], 7);
    EXPECT_EQ(bench.Host.Messages[0], "Error_Version");
    EXPECT_EQ(bench.Connect_Programs_Written, 1);
    EXPECT_TRUE(bench.F.Link.Link_Connected);

    // A blank there is no error.
    Chain_Bench blank(230);
    blank.Controller.State().Check_Byte = ' ';
    Connect(blank);
    EXPECT_TRUE(blank.Host.Messages.isEmpty());
}

TEST(Chain_Dispatcher, CheckByte255SendsNothing)
{
    Chain_Bench bench(230);
    bench.Controller.State().Check_Byte = 255;
    EXPECT_TRUE(bench.Step());
    EXPECT_EQ(bench.Built(), 0);
    EXPECT_FALSE(bench.F.Link.Link_Connected);
}

TEST(Chain_Dispatcher, ConfigurationWritePutsThePageValuesIntoTheController)
{
    for (int version : { 200, 230, 448 }) {
        SCOPED_TRACE(version);
        Chain_Bench bench(version);
        Connect(bench);
        Configuration_Class& cfg = bench.F.Config;
        cfg.PG_RPM = 1500;
        cfg.Pressure_1_Bar = 1200;
        cfg.GP_Time = 33;
        cfg.Inject_Num = 4;
        cfg.Level2 = 612;
        cfg.Petrol_Filter = 1400;
        cfg.Car_ID = 0x1234;
        bench.F.Link.Pending_Request = 2;
        bench.Sent.clear();
        ASSERT_TRUE(bench.Run_Until_Polling());
        // The current data that was already asked for goes first.
        const std::string expected
            = version < 205 ? "#ABCDEFGHIJKLMONPQRSTUVWXYZ[###" : "#ABCDEFGHIJKLMONPQRSTUVWXYZ[\\]^_###";
        EXPECT_EQ(bench.Sent, expected);
        const emulator::Controller_State& s = bench.Controller.State();
        EXPECT_EQ(s.Param_Word('C'), emulator::Rpm_Period(1500));
        EXPECT_EQ(s.Param_Word('Z'), 1200);
        EXPECT_EQ(s.Params['E'][0], 33);
        EXPECT_EQ(s.Params['F'][1], 4);
        EXPECT_EQ(s.Param_Word('U'), 612);
        EXPECT_EQ(s.Param_Word('Y'), 1400);
        if (version >= 220) {
            EXPECT_EQ(s.Param_Word('_'), 0x1234);
        }
        EXPECT_FALSE(bench.Transfer.Transmitting);
        EXPECT_EQ(bench.Host.Transmissions_Ended, 1);
        ASSERT_FALSE(bench.Host.Progress.empty());
        EXPECT_EQ(bench.Host.Progress.back(), 32);
    }
}

// With the calibration travelling with the configuration, ViretoGAS's configuration write is followed by the map
// write (slopes worked out afresh) and the controller holds a moved point; without that setting, and in Zendar,
// the configuration goes alone.
TEST(Chain_Dispatcher, ConfigurationWriteCarriesTheMapWhenTheCalibrationTravelsWithIt)
{
    const std::string configuration = "ABCDEFGHIJKLMONPQRSTUVWXYZ[\\]^_";
    const std::string map = "abcdefghijklmnopqrst_";
    const struct {
        Program_Variant Variant;
        bool Save_Load;
        bool Name_First;
        std::string Expected;
    } cases[] = {
        { Program_Variant::ViretoGAS, true, false, "#" + configuration + map + "###" },
        { Program_Variant::ViretoGAS, true, true, "#---------" + configuration + map + "###" },
        { Program_Variant::ViretoGAS, false, false, "#" + configuration + "###" },
        { Program_Variant::Zendar, true, false, "#" + configuration + "###" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.Variant) << " " << c.Save_Load << " " << c.Name_First);
        Chain_Bench bench(280, c.Variant);
        Connect(bench);
        bench.Host.Save_Load = c.Save_Load;
        const int moved = bench.Controller.State().Map[4].Gas + 1500;
        bench.F.Calibration.Gas[4] = moved;
        const int recalcs = bench.F.Calibration.Slope_Recalcs;
        if (c.Name_First) {
            bench.F.Config.Car_Name = QStringLiteral("NEW3");
            bench.Transfer.Name_Leads_Kind = 2;
        }
        bench.F.Link.Pending_Request = c.Name_First ? 17 : 2;
        bench.Sent.clear();
        ASSERT_TRUE(bench.Run_Until_Polling());
        EXPECT_EQ(bench.Sent, c.Expected);
        const bool with_map = c.Expected.find('a') != std::string::npos;
        EXPECT_EQ(bench.Controller.State().Map[4].Gas == moved, with_map);
        EXPECT_EQ(bench.F.Calibration.Slope_Recalcs > recalcs, with_map);
        EXPECT_EQ(bench.Host.Transmissions_Ended, with_map ? 2 : 1);
        EXPECT_FALSE(bench.Transfer.Transmitting);
        EXPECT_FALSE(bench.Transfer.Map_After_Configuration);
    }
}

TEST(Chain_Dispatcher, SingleParameterIsFollowedByTheSaveRequestWhereTheFirmwareHasIt)
{
    const struct {
        int Version;
        std::string Expected;
    } cases[] = { { 230, "#C_#" }, { 200, "#C##" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Version);
        Chain_Bench bench(c.Version);
        Connect(bench);
        bench.F.Config.PG_RPM = 2000;
        bench.F.Link.Pending_Request = 67;
        bench.Sent.clear();
        bench.Run(4);
        EXPECT_EQ(bench.Sent, c.Expected);
        EXPECT_EQ(bench.Controller.State().Param_Word('C'), emulator::Rpm_Period(2000));
    }
}

TEST(Chain_Dispatcher, MapWriteRunsThroughTheInjectorFactors)
{
    Chain_Bench bench(230);
    Connect(bench);
    bench.F.Calibration.Gas[2] = 4321;
    bench.F.Link.Pending_Request = 4;
    bench.Sent.clear();
    ASSERT_TRUE(bench.Run_Until_Polling());
    EXPECT_EQ(bench.Sent, "#abcdefghijklmnopqrst_###");
    EXPECT_EQ(bench.Controller.State().Map[2].Gas, 4321);
}

TEST(Chain_Dispatcher, PendingCodeWaitsWhileAWriteRuns)
{
    Chain_Bench bench(230);
    Connect(bench);
    bench.F.Link.Pending_Request = 2;
    bench.Run(3); // '#', 'A', 'B'
    bench.F.Link.Pending_Request = 14;
    bench.Sent.clear();
    ASSERT_TRUE(bench.Run_Until_Polling());
    EXPECT_EQ(bench.Sent.substr(0, 4), "CDEF");
    EXPECT_NE(bench.Sent.find("_#&#"), std::string::npos) << bench.Sent;
}

TEST(Chain_Dispatcher, CodeWithoutChainEntryIsDroppedAndTheChainGoesOn)
{
    Chain_Bench bench(230);
    Connect(bench);
    for (uint8_t code : { 19, 22, 25, 74, 95, 200 }) {
        SCOPED_TRACE(int(code));
        bench.F.Link.Pending_Request = code;
        bench.Sent.clear();
        bench.Run(2);
        EXPECT_EQ(bench.Sent, "##");
        EXPECT_EQ(bench.F.Link.Pending_Request, 0);
        EXPECT_EQ(bench.Host.Dropped.back(), code);
    }
}

TEST(Chain_Dispatcher, LockedControllerIsNeverWrittenTo)
{
    Chain_Bench bench(230);
    Password_Lock lock(nullptr, nullptr);
    bench.Chain.Set_Password_Lock(&lock);
    Connect(bench);
    lock.PSW_Access = false;
    for (uint8_t code : { 2, 4, 15, 17, 67, 94 }) {
        SCOPED_TRACE(int(code));
        bench.Transfer.Name_Leads_Kind = code == 17 ? 4 : 0; // a name ahead of the map
        bench.F.Link.Pending_Request = code;
        bench.Sent.clear();
        bench.Run(2);
        EXPECT_EQ(bench.Sent, "##");
    }
    bench.F.Link.Pending_Request = 3;
    bench.Sent.clear();
    bench.Run(2);
    EXPECT_EQ(bench.Sent, "#$");
    // Unlocked, a name written later goes alone: the dropped one left nothing to lead it into the map.
    lock.PSW_Access = true;
    bench.Run_Until_Polling();
    EXPECT_EQ(Name_Write(bench), "#---------$,");
}

TEST(Chain_Dispatcher, CarNameGoesOneCharacterPerFrame)
{
    Chain_Bench bench(230);
    Connect(bench);
    bench.F.Config.Car_Name = QStringLiteral("AB12");
    bench.F.Link.Pending_Request = 17;
    bench.Sent.clear();
    bench.Run(12);
    EXPECT_EQ(bench.Sent, "#---------$,");
    EXPECT_EQ(bench.Controller.State().Car_Name, QByteArray("AB12") + QByteArray(4, char(0xFF)));
}

// The map transmission with the car name first: the name's nine frames, then the map and the factors, all on
// one gauge of 24 + 8 steps; a link that went down forgets the transmission the name was to lead into.
TEST(Chain_Dispatcher, CarNameAheadOfTheMapGoesOnWithTheMap)
{
    Chain_Bench bench(230);
    Connect(bench);
    bench.F.Config.Car_Name = QStringLiteral("NEW1");
    bench.F.Calibration.Gas[3] = 6150;
    bench.Transfer.Name_Leads_Kind = 4;
    bench.F.Link.Pending_Request = 17;
    bench.Sent.clear();
    bench.Host.Progress.clear();
    ASSERT_TRUE(bench.Run_Until_Polling());
    EXPECT_EQ(bench.Sent, "#---------abcdefghijklmnopqrst_###");
    EXPECT_EQ(bench.Controller.State().Car_Name, QByteArray("NEW1") + QByteArray(4, char(0xFF)));
    EXPECT_EQ(bench.Controller.State().Map[3].Gas, 6150);
    ASSERT_FALSE(bench.Host.Progress.empty());
    EXPECT_EQ(bench.Host.Progress.front(), 1);
    EXPECT_EQ(bench.Host.Progress.back(), 32);
    EXPECT_EQ(bench.Host.Progress_Maximum, 32);
    EXPECT_FALSE(bench.Transfer.Transmitting);
    EXPECT_EQ(bench.Transfer.Transmission_Kind, 0);

    bench.Transfer.Name_Leads_Kind = 4;
    bench.Chain.Link_Down();
    EXPECT_EQ(Name_Write(bench), "#---------$,");
}

// The Configuration page's transmission with a new car name: the name, then the whole configuration, on one gauge.
TEST(Chain_Dispatcher, CarNameAheadOfTheConfigurationGoesOnWithTheConfiguration)
{
    Chain_Bench bench(230);
    Connect(bench);
    bench.F.Config.Car_Name = QStringLiteral("NEW2");
    bench.F.Config.Level2 = 612;
    bench.Transfer.Name_Leads_Kind = 2;
    bench.F.Link.Pending_Request = 17;
    bench.Sent.clear();
    bench.Host.Progress.clear();
    ASSERT_TRUE(bench.Run_Until_Polling());
    EXPECT_EQ(bench.Sent, "#---------ABCDEFGHIJKLMONPQRSTUVWXYZ[\\]^_###");
    EXPECT_EQ(bench.Controller.State().Car_Name, QByteArray("NEW2") + QByteArray(4, char(0xFF)));
    EXPECT_EQ(bench.Controller.State().Param_Word('U'), 612);
    EXPECT_EQ(bench.Host.Progress_Maximum, 32 + 8);
    ASSERT_FALSE(bench.Host.Progress.empty());
    EXPECT_EQ(bench.Host.Progress.back(), 32 + 8);
    EXPECT_FALSE(bench.Transfer.Transmitting);
    EXPECT_EQ(bench.Transfer.Transmission_Kind, 0);
}

// Queued while a configuration write runs, the name and the map wait for its end, and its end does not take the
// map away from the name.
TEST(Chain_Dispatcher, CarNameAheadOfTheMapWaitsForARunningWrite)
{
    Chain_Bench bench(230);
    Connect(bench);
    bench.F.Link.Pending_Request = 2;
    bench.Run(3); // '#', 'A', 'B'
    bench.F.Config.Car_Name = QStringLiteral("NEW1");
    bench.F.Calibration.Gas[5] = 12950;
    bench.Transfer.Name_Leads_Kind = 4;
    bench.F.Link.Pending_Request = 17;
    bench.Sent.clear();
    ASSERT_TRUE(bench.Run_Until_Polling());
    const std::size_t name = bench.Sent.find("---------abcdefghijklmnopqrst_");
    ASSERT_NE(name, std::string::npos) << bench.Sent;
    EXPECT_LT(bench.Sent.find('_'), name) << "the configuration write ends first";
    EXPECT_EQ(bench.Controller.State().Car_Name, QByteArray("NEW1") + QByteArray(4, char(0xFF)));
    EXPECT_EQ(bench.Controller.State().Map[5].Gas, 12950);
}

TEST(Chain_Dispatcher, CorrectedConfigurationIsWrittenAtTheNextCurrentData)
{
    struct Correcting_Host : Recording_Script_Host {
        bool Configuration_Received(const Config_Block_Outcome& outcome) override
        {
            Recording_Script_Host::Configuration_Received(outcome);
            return Corrected++ == 0;
        }
        int Corrected = 0;
    };
    Chain_Bench bench(200);
    Correcting_Host host;
    Chain_Dispatcher chain(bench.F.Codec, bench.Loop, bench.Transfer, host);
    bench.Loop.Set_Chained_Protocol(&chain);
    bench.F.Link.Request_Ready = true;
    bench.Sent.clear();
    std::string sent;
    for (int i = 0; i < 8; ++i) {
        const QByteArray frame(reinterpret_cast<const char*>(bench.F.Link.Tx_Buffer.data()), bench.F.Link.Tx_Length);
        sent += char(bench.F.Link.Tx_Buffer[1]);
        bench.F.Link.Tx_Sent_Buffer = bench.F.Link.Tx_Buffer;
        bench.F.Link.Request_Ready = false;
        const auto reply = bench.Controller.Handle_Frame(frame, 100 * i);
        ASSERT_TRUE(reply);
        bench.F.Link.Set_Reply(reinterpret_cast<const uint8_t*>(reply->constData()), int(reply->size()));
        chain.Dispatch_Chain_Reply();
    }
    EXPECT_EQ(sent, "!#$%\x27(+#");
    EXPECT_EQ(bench.F.Link.Tx_Buffer[1], 'A');
    EXPECT_TRUE(bench.Transfer.Transmitting);
}

TEST(Chain_Dispatcher, SorvikKnowsOnlyIdentificationAndCurrentData)
{
    Chain_Bench bench(230, Program_Variant::Sorvik);
    EXPECT_EQ(bench.Run(4), "!###");
    bench.F.Link.Pending_Request = 3;
    EXPECT_EQ(bench.Run(2), "##");
}

TEST(Chain_Dispatcher, PendingCodesPutTheirFramesOnTheWire)
{
    struct Case {
        uint8_t Code;
        std::string From_220; // firmware 2.30
        std::string Below_220; // firmware 2.00: '#' in place of '_', no car name read
    };
    const Case cases[] = {
        { 1, "\"", "\"" },
        { 3, "$,", "$" },
        { 4, "abcdefghijklmnopqrst_", "abcdefghijklmnopqrst" },
        { 5, "%,", "%" },
        { 6, "\"", "\"" },
        { 7, "\"", "\"" },
        { 8, "\"", "\"" },
        { 9, "", "" },
        { 10, "", "" },
        { 11, "\x27", "\x27" },
        { 12, ")", ")" },
        { 13, "*", "*" },
        { 14, "&", "&" },
        { 15, "st_", "st" },
        { 16, "+", "+" },
        // After the map write above: a car name alone is followed by the configuration read.
        { 17, "---------$,", "---------$" },
        { 18, ",", "," },
        { 65, "A_", "A" },
        { 69, "E_", "E" },
        { 70, "FGHIJ_", "FGHIJ" },
        { 73, "IJ_", "IJ" },
        { 75, "KLM]^_", "KLM" },
        { 77, "M]^_", "M" },
        { 78, "N_", "N" },
        { 79, "ON_", "ON" },
        { 80, "PQ_", "PQ" },
        { 83, "STUVWX_", "STUVWX" },
        { 88, "X_", "X" },
        { 91, "[", "[" },
        { 92, "\\_", "\\" },
        { 93, "]^_", "]^" },
        { 94, "^_", "^" },
    };
    for (int version : { 230, 200 }) {
        Chain_Bench bench(version);
        Connect(bench);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << version << " code " << int(c.Code));
            bench.F.Link.Pending_Request = c.Code;
            bench.Sent.clear();
            ASSERT_TRUE(bench.Run_Until_Polling()) << bench.Sent;
            std::string sent = bench.Sent.substr(1); // the current data asked for before the code
            while (!sent.empty() && sent.back() == '#')
                sent.pop_back();
            EXPECT_EQ(sent, version >= 220 ? c.From_220 : c.Below_220);
        }
        EXPECT_FALSE(bench.Transfer.Transmitting);
    }
}

// After a write the next current-data request saves the car file, or, when that could overwrite the file of another
// car, polls on and leaves the question to the windows: nothing is written before the fitter answers.
TEST(Chain_Dispatcher, SaveAfterAWriteAsksFirstWhenItCouldOverwriteAnotherCarsFile)
{
    for (const bool question : { false, true }) {
        SCOPED_TRACE(question);
        Chain_Bench bench(230);
        Connect(bench);
        bench.Host.File_Set = true;
        bench.Host.Needs_Question = question;
        bench.F.Link.CFG_Sent_Mark = true;
        bench.Chain.Request_Current_Data();
        EXPECT_EQ(bench.Built(), '#');
        EXPECT_EQ(bench.Host.Car_File_Saves, question ? 0 : 1);
        EXPECT_EQ(bench.Host.Save_Questions, question ? 1 : 0);
        EXPECT_EQ(bench.Host.Names_Taken, 0);
        EXPECT_FALSE(bench.F.Link.CFG_Sent_Mark);
    }
}

// The fitter's answer to that question (Yes, or another file chosen) lets the next current-data request go on as the
// save would have without it: the car name first where the firmware keeps it (from 2.20 when the controller's name
// differs from the file's, always for 1.55 .. 1.99), then the file; no second question.
TEST(Chain_Dispatcher, AnsweredSaveWritesTheCarNameThenSavesTheFile)
{
    struct Case {
        int Version;
        bool Name_Differs;
        bool Name_Written;
    };
    const Case cases[] = {
        { 280, true, true }, { 280, false, false }, { 230, true, true }, { 180, false, true },
        { 210, true, false }, // 2.00 .. 2.19 keep no car name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Version << (c.Name_Differs ? " name differs" : " same name"));
        Chain_Bench bench(c.Version);
        Connect(bench);
        const QByteArray before = bench.Controller.State().Car_Name;
        bench.Host.File_Set = true;
        bench.Host.Needs_Question = true; // the number still differs from the file's: only the answer lets it save
        bench.Host.Name_Differs = c.Name_Differs;
        bench.F.Config.Car_Name = QStringLiteral("CD456"); // the file's name, as the host takes it
        bench.Transfer.Car_File_Save_Answered = true;
        bench.Chain.Request_Current_Data();
        EXPECT_EQ(bench.Built(), c.Name_Written ? '-' : '#');
        EXPECT_EQ(bench.Host.Save_Questions, 0);
        EXPECT_EQ(bench.Host.Car_File_Saves, 1);
        EXPECT_EQ(bench.Host.Names_Taken, c.Name_Written ? 1 : 0);
        EXPECT_FALSE(bench.Transfer.Car_File_Save_Answered);
        bench.Sent.clear();
        ASSERT_TRUE(bench.Run_Until_Polling()) << bench.Sent;
        EXPECT_EQ(bench.Controller.State().Car_Name,
            c.Name_Written ? QByteArray("CD456") + QByteArray(3, char(0xFF)) : before);
        // Answered once, saved once.
        EXPECT_EQ(bench.Host.Car_File_Saves, 1);
    }
}

// An answer the link could not act on before it went down still saves the file; no name goes to the next controller.
TEST(Chain_Dispatcher, AnsweredSaveOfALinkThatWentDownSavesTheFileAlone)
{
    Chain_Bench bench(280);
    Connect(bench);
    bench.Host.File_Set = true;
    bench.Host.Name_Differs = true;
    bench.Transfer.Car_File_Save_Answered = true;
    bench.Chain.Link_Down();
    EXPECT_EQ(bench.Host.Car_File_Saves, 1);
    EXPECT_FALSE(bench.Transfer.Car_File_Save_Answered);
    bench.Chain.Link_Down();
    EXPECT_EQ(bench.Host.Car_File_Saves, 1);
}
