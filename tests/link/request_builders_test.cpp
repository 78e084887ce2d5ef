/*
 * Checks the request frames byte for byte, together with the reply length the link then waits for.
 * A table pairs a prepared fixture and one build call with the expected bytes, and a single loop
 * runs all its rows. The separate tests cover what one frame cannot show: refused codes, the sent
 * mark, values changed while building, bulk frames and the ratio lists. Builders write into the
 * link state behind the codec, so settings and earlier readings must be in place before the build
 * call, and the frame must be read before the next one overwrites it.
 */
#include "codec_fixture.h"
#include "link/request_builders.h"
#include <functional>
#include <gtest/gtest.h>

namespace
{

using Setup = std::function<void(Codec_Fixture&)>;
using Action = std::function<bool(Request_Builder&)>;

// One row of the golden table. Prepare runs on a new fixture, Build runs on a builder over that
// fixture's codec, and the last fields say what must be found afterwards. Rows use aggregate
// initialisation, so the order of the fields is the order of the values in each row.
struct Golden_Case {
    const char* Name;
    // Firmware version in hundredths: 280 stands for 2.80. Many rows come in pairs on both sides
    // of a version limit, such as 204 and 205, so moving one of these numbers can take the limit
    // out of the test.
    int Version;
    // Class the fixture starts with. It is normally the first byte of the frame too, but the
    // probes and the identification request put their own class there.
    uint8_t Class;
    Setup Prepare;
    Action Build;
    std::vector<uint8_t> Bytes; // without the sum
    // Length of the whole reply, which is 3 more than its data block: a current-data block of 92
    // gives 95. Rows that write a value expect 3, a reply with no data block.
    int Expected;
    // Stands last with a default so that rows for ViretoGAS can leave it out; the Sorvik rows name
    // it.
    Program_Variant Variant = Program_Variant::ViretoGAS;
};

// The code is captured by value because the returned action runs long after this call has ended; a
// reference to the parameter would dangle by then.
Action Code(uint8_t code)
{
    return [code](Request_Builder& b) { return b.Build(code); };
}
// Goes through the command table's entry point, where the same code can give another frame: 0x50
// builds the 0x4F frame here, while Build refuses 0x50 in the scripted class.
Action Scripted(uint8_t code)
{
    return [code](Request_Builder& b) { return b.Build_Scripted(code); };
}
// For rows that rely on the fixture's defaults, so a change to those defaults changes what these
// rows expect.
const Setup Nothing = [](Codec_Fixture&) {};

// Written by hand from the request catalogue, one row per form and edge case.
const std::vector<Golden_Case>& Golden_Table()
{
    // Built once, at the first call, and then kept for the whole run, which is why a reference to
    // it can be returned.
    static const std::vector<Golden_Case> table {
        // Read requests: the expected reply follows the block lengths of the identification.
        { "current data", 448, 0x17, [](Codec_Fixture& f) { f.Link.Current_Data_Length = 92; }, Code(0x23),
            { 0x17, 0x23, 0x23, 0x23 }, 95 },
        { "current data before identification", 0, 0x35, Nothing, Code(0x23), { 0x35, 0x23, 0x23, 0x23 }, 39 },
        { "configuration block", 0, 0x35, Nothing, Code(0x24), { 0x35, 0x24, 0x24, 0x24 }, 65 },
        { "calibration block", 448, 0x17, [](Codec_Fixture& f) { f.Link.CLB_Block_Length = 54; }, Code(0x25),
            { 0x17, 0x25, 0x25, 0x25 }, 57 },
        { "clear errors", 448, 0x17, Nothing, Code(0x26), { 0x17, 0x26, 0x26, 0x26 }, 3 },
        { "gas MAP table", 448, 0x17, Nothing, Code(0x27), { 0x17, 0x27, 0x27, 0x27 }, 35 },
        { "clear petrol MAP table", 448, 0x17, [](Codec_Fixture& f) { f.Link.MAP_Block_Length = 20; }, Code(0x2A),
            { 0x17, 0x2A, 0x2A, 0x2A }, 23 },
        { "injector factors", 448, 0x17, [](Codec_Fixture& f) { f.Link.Injector_Block_Length = 6; }, Code(0x2B),
            { 0x17, 0x2B, 0x2B, 0x2B }, 9 },
        { "car name read", 448, 0x17, Nothing, Code(0x2C), { 0x17, 0x2C, 0x08, 0x08 }, 11 },
        { "grid size read", 448, 0x17, Nothing, Code(0x2F), { 0x17, 0x2F, 0x2F, 0x2F }, 5 },
        { "identification", 0, 0x35, [](Codec_Fixture& f) { f.Link.Identification_Length = 44; }, Code(0x30),
            { 0x17, 0x30, 0x30, 0x30 }, 47 },
        { "password read", 448, 0x17, Nothing, Code(0x39), { 0x17, 0x39, 0x40, 0x40 }, 67 },
        { "special command", 448, 0x17, [](Codec_Fixture& f) { f.Link.Special_Command = 3; }, Code(0x35),
            { 0x17, 0x35, 0x00, 0x03 }, 3 },
        { "probe class 0x35", 0, 0x17, Nothing,
            [](Request_Builder& b) {
                // The loop asserts the result of the action, so builders called just for their
                // frame are followed by a plain true. The class byte comes from the argument: 0x35
                // goes out although the fixture runs class 0x17.
                b.Build_Probe(0x35);
                return true;
            },
            { 0x35, 0x21, 0x21, 0x21 }, 43 },
        { "probe class 0x17", 0, 0x35, Nothing,
            [](Request_Builder& b) {
                // The opposite probe. Its expected reply is 4 bytes against 43 for class 0x35, so
                // the length must follow the class probed and not the class the link had before.
                b.Build_Probe(0x17);
                return true;
            },
            { 0x17, 0x21, 0x21, 0x21 }, 4 },
        { "bulk announcement", 448, 0x17, Nothing,
            [](Request_Builder& b) {
                // The announced length travels in the last data byte: 183 = 0xB7.
                b.Build_Bulk_Announcement(183);
                return true;
            },
            { 0x17, 0x31, 0x31, 0xB7 }, 3 },

        // Mode request 0x22.
        { "mode step after petrol", 448, 0x17, [](Codec_Fixture& f) { f.Live.Work_State = 1; },
            [](Request_Builder& b) {
                // The step goes round petrol 1, automatic 2, gas 4 and back to petrol 1. This row
                // and the next two take one step each, and the last one proves the wrap from 4 to
                // 1 instead of a shift to 8.
                b.Build_Mode_Step();
                return true;
            },
            { 0x17, 0x22, 0x00, 0x02 }, 3 },
        { "mode step after automatic", 448, 0x17, [](Codec_Fixture& f) { f.Live.Work_State = 2; },
            [](Request_Builder& b) {
                b.Build_Mode_Step();
                return true;
            },
            { 0x17, 0x22, 0x00, 0x04 }, 3 },
        { "mode step after gas", 448, 0x17, [](Codec_Fixture& f) { f.Live.Work_State = 4; },
            [](Request_Builder& b) {
                b.Build_Mode_Step();
                return true;
            },
            { 0x17, 0x22, 0x00, 0x01 }, 3 },
        { "forcing with 4 cylinders", 448, 0x17,
            [](Codec_Fixture& f) {
                // The low half of the last byte is gas mode 4, the high half has one bit per
                // closed cylinder. Cylinders 1 and 3 give 0x10 + 0x40, together 0x54. Cylinders 5
                // to 8 are set as well but must not show, because the engine has four: the byte
                // before stays 0x00.
                f.Controls.Gas_Force_Down = { true, false, true, false, true, true, true, true };
            },
            [](Request_Builder& b) {
                b.Build_Gas_Forcing();
                return true;
            },
            { 0x17, 0x22, 0x00, 0x54 }, 3 },
        { "forcing with 8 cylinders all down", 848, 0x17,
            [](Codec_Fixture& f) {
                // Above four cylinders the first data byte carries the upper group in the same
                // layout, so both bytes read 0xF0 + 4.
                f.Config.Inject_Num = 8;
                f.Controls.Gas_Force_Down.fill(true);
            },
            [](Request_Builder& b) {
                b.Build_Gas_Forcing();
                return true;
            },
            { 0x17, 0x22, 0xF4, 0xF4 }, 3 },
        { "forcing with 6 cylinders none down", 648, 0x17, [](Codec_Fixture& f) { f.Config.Inject_Num = 6; },
            [](Request_Builder& b) {
                // With nothing forced down, the byte of the upper group still carries mode 4 once
                // the engine has more than four cylinders.
                b.Build_Gas_Forcing();
                return true;
            },
            { 0x17, 0x22, 0x04, 0x04 }, 3 },
        { "petrol with injector set and calibration flag", 248, 0x17,
            [](Codec_Fixture& f) {
                // 0xC1 is petrol mode 0x01 plus 0x80 for the injector set and 0x40 for the running
                // calibration. The next row has the same settings at version 247 and loses just
                // the 0x40, which fixes the limit for that flag at 248.
                f.Controls.Inject_Set_Down = true;
                f.Controls.ACB_Running = true;
            },
            [](Request_Builder& b) {
                b.Build_Petrol_Mode();
                return true;
            },
            { 0x17, 0x22, 0x00, 0xC1 }, 3 },
        { "petrol, calibration flag not supported", 247, 0x17,
            [](Codec_Fixture& f) {
                f.Controls.Inject_Set_Down = true;
                f.Controls.ACB_Running = true;
            },
            [](Request_Builder& b) {
                b.Build_Petrol_Mode();
                return true;
            },
            { 0x17, 0x22, 0x00, 0x81 }, 3 },
        { "automatic", 448, 0x35, Nothing,
            [](Request_Builder& b) {
                b.Build_Automatic_Mode();
                return true;
            },
            { 0x35, 0x22, 0x00, 0x02 }, 3 },

        // Car name.
        { "car name whole, 3 characters", 448, 0x17, [](Codec_Fixture& f) { f.Config.Car_Name = "ABC"; },
            [](Request_Builder& b) {
                // The name field is always eight bytes here; a shorter name is filled up with
                // 0xFF, so three letters bring five fill bytes.
                b.Build_Car_Name_Whole();
                return true;
            },
            { 0x17, 0x2D, 'A', 'B', 'C', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF }, 3 },
        // The plate in the program's code page (1251 here): the reply is decoded in it too.
        { "car name whole in code page 1251", 448, 0x17,
            [](Codec_Fixture& f) {
                // The code page must be set before the frame is built. Each Cyrillic letter then
                // takes one byte, so seven characters leave room for one 0xFF; in UTF-8 the four
                // letters alone would fill the field.
                f.Codec.Text_Code_Page = Code_Page(1251);
                f.Config.Car_Name = QString::fromUtf8("\u0410\u0412123\u0416\u042F");
            },
            [](Request_Builder& b) {
                b.Build_Car_Name_Whole();
                return true;
            },
            { 0x17, 0x2D, 0xC0, 0xC2, '1', '2', '3', 0xC6, 0xDF, 0xFF }, 3 },
        { "car name character 1 in code page 1251", 250, 0x35,
            [](Codec_Fixture& f) {
                // The index counts from 1: index 1 sends the first letter, 0xC0, and the index
                // itself goes out in front of it.
                f.Codec.Text_Code_Page = Code_Page(1251);
                f.Config.Car_Name = QString::fromUtf8("\u0410\u0412123");
                f.Link.Car_Name_Index = 1;
            },
            [](Request_Builder& b) {
                b.Build_Car_Name_Character();
                return true;
            },
            { 0x35, 0x2D, 0x01, 0xC0 }, 3 },
        { "car name character 2", 250, 0x35,
            [](Codec_Fixture& f) {
                f.Config.Car_Name = "ABC";
                f.Link.Car_Name_Index = 2;
            },
            [](Request_Builder& b) {
                b.Build_Car_Name_Character();
                return true;
            },
            { 0x35, 0x2D, 0x02, 'B' }, 3 },
        { "car name character beyond the name", 250, 0x35,
            [](Codec_Fixture& f) {
                // An index past the end sends the fill byte 0xFF instead of reading beyond the
                // string, and the index still goes out unchanged.
                f.Config.Car_Name = "ABC";
                f.Link.Car_Name_Index = 9;
            },
            [](Request_Builder& b) {
                b.Build_Car_Name_Character();
                return true;
            },
            { 0x35, 0x2D, 0x09, 0xFF }, 3 },

        // Service timer: 200 hours = 12000 minutes.
        { "service timer without gas block", 452, 0x17, [](Codec_Fixture& f) { f.Config.Service_Time = 200; },
            Code(0x3A), { 0x17, 0x3A, 0x00, 0xC8, 0x00, 0x00, 0x2E, 0xE0 }, 3 },
        { "service timer with gas block up to 400", 400, 0x17,
            [](Codec_Fixture& f) {
                // Up to version 400 the speed takes one byte, 0x14, ahead of the hours 0x00C8. The
                // block switch is the top bit of the four-byte minute count, which turns
                // 0x00002EE0 into 0x80002EE0.
                f.Controls.ST_Block_Gas_Enabled = true;
                f.Config.Service_Time = 200;
                f.Config.Service_Time_Speed = 20;
                f.Config.Service_Time_Block = true;
            },
            Code(0x3A), { 0x17, 0x3A, 0x14, 0x00, 0xC8, 0x80, 0x00, 0x2E, 0xE0 }, 3 },
        { "service timer with gas block above 400", 401, 0x17,
            [](Codec_Fixture& f) {
                // From 401 the speed takes two bytes, which shifts the hours and minutes by one.
                // The read rows below follow the same layouts: 6, 7 or 8 data bytes plus 3 give
                // the expected 9, 10 and 11.
                f.Controls.ST_Block_Gas_Enabled = true;
                f.Config.Service_Time = 200;
                f.Config.Service_Time_Speed = 20;
            },
            Code(0x3A), { 0x17, 0x3A, 0x00, 0x14, 0x00, 0xC8, 0x00, 0x00, 0x2E, 0xE0 }, 3 },
        { "service timer read without gas block", 452, 0x17, Nothing, Code(0x3B), { 0x17, 0x3B, 0x3B, 0x3B }, 9 },
        { "service timer read, gas block, 400", 400, 0x17,
            [](Codec_Fixture& f) { f.Controls.ST_Block_Gas_Enabled = true; }, Code(0x3B), { 0x17, 0x3B, 0x3B, 0x3B },
            10 },
        { "service timer read, gas block, 452", 452, 0x17,
            [](Codec_Fixture& f) { f.Controls.ST_Block_Gas_Enabled = true; }, Code(0x3B), { 0x17, 0x3B, 0x3B, 0x3B },
            11 },

        // Configuration parameters 0x41 .. 0x5F.
        { "vaporizer temperature 30 C", 448, 0x17, [](Codec_Fixture& f) { f.Config.PG_Temper = 30; }, Code(0x41),
            { 0x17, 0x41, 0x02, 0x58 }, 3 },
        { "switch pressure 0.6 bar", 240, 0x17, [](Codec_Fixture& f) { f.Config.PG_Pressure = 6; }, Code(0x42),
            { 0x17, 0x42, 0x00, 0xA1 }, 3 },
        { "switch RPM 600", 448, 0x17, [](Codec_Fixture& f) { f.Config.PG_RPM = 600; }, Code(0x43),
            { 0x17, 0x43, 0xC3, 0x50 }, 3 },
        { "switch-back time and RPM source", 448, 0x17, [](Codec_Fixture& f) { f.Config.GP_Time = 10; }, Code(0x45),
            { 0x17, 0x45, 0x0A, 0x05 }, 3 },
        { "injector type and cylinders", 648, 0x17, [](Codec_Fixture& f) { f.Config.Inject_Num = 6; }, Code(0x46),
            { 0x17, 0x46, 0x01, 0x06 }, 3 },
        { "injection range", 448, 0x17, [](Codec_Fixture& f) { f.Config.Inject_Range = 32; }, Code(0x47),
            { 0x17, 0x47, 0x7D, 0x00 }, 3 },
        { "accelerator, class 0x17", 448, 0x17,
            [](Codec_Fixture& f) {
                // In class 0x17 the accelerator is sent as a share of the injection period: 10 *
                // 150 / 100 = 15 = 0x000F. Changing the period alone therefore changes this frame
                // too.
                f.Config.Inject_Accelerator = 10;
                f.Config.Inject_Period = 150;
            },
            Code(0x4B), { 0x17, 0x4B, 0x00, 0x0F }, 3 },
        { "support bytes, class 0x35", 250, 0x35,
            [](Codec_Fixture& f) {
                // The same code 0x4B means something else in class 0x35: two support values, sent
                // as they are, one byte each.
                f.Config.Sup_Diff_Press = 10;
                f.Config.Sup_Coll_Press = 4;
            },
            Code(0x4B), { 0x35, 0x4B, 0x0A, 0x04 }, 3 },
        { "save-map period and lambda type, class 0x17", 448, 0x17,
            [](Codec_Fixture& f) {
                // The lambda type goes out as a number: this text gives 2, while the fixture's
                // default type gives 1, as the next row shows.
                f.Config.Period_Save_Map = 242;
                f.Config.Liambda_Type = "0 - 5 V +";
            },
            Code(0x4F), { 0x17, 0x4F, 0xF2, 0x02 }, 3 },
        { "0x50 builds the 0x4F frame in the command table", 448, 0x17,
            [](Codec_Fixture& f) { f.Config.Period_Save_Map = 100; }, Scripted(0x50), { 0x17, 0x4F, 0x64, 0x01 }, 3 },
        { "gas temperature support and period, class 0x35", 250, 0x35,
            [](Codec_Fixture& f) {
                // Class 0x35 moves the save-map period 242 = 0xF2 to the second byte, because the
                // gas temperature support takes the first. The lambda type has its own code 0x50
                // there, with the support halved and rounded down: 251 gives 125 = 0x7D.
                f.Config.Sup_Temp_Gas = 40;
                f.Config.Period_Save_Map = 242;
            },
            Code(0x4F), { 0x35, 0x4F, 0x28, 0xF2 }, 3 },
        { "lambda type and support, class 0x35", 250, 0x35, [](Codec_Fixture& f) { f.Config.Sup_Lambda = 251; },
            Code(0x50), { 0x35, 0x50, 0x01, 0x7D }, 3 },
        { "lambda influence 0 from 205", 205, 0x35, Nothing, Code(0x51), { 0x35, 0x51, 0x05, 0x00 }, 3 },
        { "lambda influence 0 below 205", 204, 0x35, Nothing, Code(0x51), { 0x35, 0x51, 0x00, 0x00 }, 3 },
        { "lambda influence 25", 250, 0x35,
            [](Codec_Fixture& f) {
                // An influence of 25 becomes 0x20, that is 25 * 1.28 = 32. The second byte is a
                // factor that depends on the support and on the lambda type.
                f.Config.Inf_Lambda = 25;
                f.Config.Sup_Lambda = 250;
            },
            Code(0x51), { 0x35, 0x51, 0x20, 0x50 }, 3 },
        { "lambda influence 25, type 0,8 - 1,6 V", 250, 0x35,
            [](Codec_Fixture& f) {
                f.Config.Inf_Lambda = 25;
                f.Config.Sup_Lambda = 250;
                // Same influence and support as in the row above: the first byte stays 0x20, and
                // the factor drops from 0x50 to 0x29 through the type alone.
                f.Config.Liambda_Type = "0,8 - 1,6 V";
            },
            Code(0x51), { 0x35, 0x51, 0x20, 0x29 }, 3 },
        { "lambda support below its scale divides nothing", 250, 0x35,
            [](Codec_Fixture& f) {
                // A support this small leaves no divisor for the factor. The factor must then be
                // 0, while the influence byte is sent as usual.
                f.Config.Inf_Lambda = 25;
                f.Config.Sup_Lambda = 4;
            },
            Code(0x51), { 0x35, 0x51, 0x20, 0x00 }, 3 },
        { "unknown lambda type divides nothing", 250, 0x35,
            [](Codec_Fixture& f) {
                f.Config.Inf_Lambda = 25;
                f.Config.Sup_Lambda = 250;
                // A type text that is not in the list gives no scale to divide by, so the factor
                // is 0 here as well, although the support is a normal one.
                f.Config.Liambda_Type = "Error";
            },
            Code(0x51), { 0x35, 0x51, 0x20, 0x00 }, 3 },
        { "switch time 0 below 205", 204, 0x35, [](Codec_Fixture& f) { f.Config.Save_Map = true; }, Code(0x52),
            { 0x35, 0x52, 0x00, 0x02 }, 3 },
        { "switch time 0 from 205", 205, 0x35, [](Codec_Fixture& f) { f.Config.Save_Map = true; }, Code(0x52),
            { 0x35, 0x52, 0x80, 0x02 }, 3 },
        { "switch flags", 448, 0x17,
            [](Codec_Fixture& f) {
                // The four switches give four bits: 0xC9 = 0x80 + 0x40 + 0x08 + 0x01. Bit 0x80 is
                // preheating, as the KR rows below show, and 0x02 is the save-map switch from the
                // rows above, clear here. The time 20 is the 0x14 before them.
                f.Config.PG_Time = 20;
                f.Config.Liambda_Sensor = true;
                f.Config.Check_Sensors = true;
                f.Config.Polarity_Pulse = true;
                f.Config.PG_Preheating = true;
            },
            Code(0x52), { 0x17, 0x52, 0x14, 0xC9 }, 3 },
        { "KR model 155 switches preheating on", 155, 0x17,
            [](Codec_Fixture& f) {
                // The row does not ask for preheating, yet bit 0x80 must go out: the KR model at
                // 155 forces it. The next row, at 160, has the same settings and keeps the bit
                // clear.
                f.Codec.Set_KR_Model(true);
                f.Config.PG_Time = 20;
            },
            Code(0x52), { 0x17, 0x52, 0x14, 0x80 }, 3 },
        { "KR model 160 leaves preheating", 160, 0x17,
            [](Codec_Fixture& f) {
                f.Codec.Set_KR_Model(true);
                f.Config.PG_Time = 20;
            },
            Code(0x52), { 0x17, 0x52, 0x14, 0x00 }, 3 },
        { "level type and sensitivity", 448, 0x17,
            [](Codec_Fixture& f) {
                f.Config.Level_Type = "HANA";
                f.Config.Level_Sensitiv = 64;
            },
            Code(0x53), { 0x17, 0x53, 0x03, 0x40 }, 3 },
        { "level 1 with its flags", 448, 0x17,
            [](Codec_Fixture& f) {
                // The level needs ten bits: 0xAB fills the low byte and the remaining 2 sits in
                // the lowest bits of the high byte. The three switches share that byte as 0x80 +
                // 0x10 + 0x08, so 0x98 + 0x02 = 0x9A.
                f.Config.Level1 = 0x2AB;
                f.Config.LANOS_ON_Inject = true;
                f.Config.Level_Invert = true;
                f.Config.GP_Buzzer = true;
            },
            Code(0x54), { 0x17, 0x54, 0x9A, 0xAB }, 3 },
        { "level 5", 448, 0x17, [](Codec_Fixture& f) { f.Config.Level5 = 47; }, Code(0x58), { 0x17, 0x58, 0x00, 0x2F },
            3 },
        { "sensor factor", 448, 0x17, Nothing, Code(0x5A), { 0x17, 0x5A, 0x05, 0x23 }, 3 },
        { "delay 0 from 205, CNG", 205, 0x35,
            [](Codec_Fixture& f) {
                // From 205 a delay of 0 is written as 0x80, below that as 0x00. The second byte
                // holds one bit for CNG and one for the automatic correction, 0x84 together; the
                // LPG row at 204 has neither.
                f.Config.LPG_on = false;
                f.Config.Auto_Corr_MAP = true;
            },
            Code(0x5C), { 0x35, 0x5C, 0x80, 0x84 }, 3 },
        { "delay 0 below 205, LPG", 204, 0x35, [](Codec_Fixture& f) { f.Config.LPG_on = true; }, Code(0x5C),
            { 0x35, 0x5C, 0x00, 0x00 }, 3 },
        { "save request from 220", 220, 0x35, [](Codec_Fixture& f) { f.Config.Car_ID = 0x1234; }, Code(0x5F),
            { 0x35, 0x5F, 0x12, 0x34 }, 3 },
        { "save request of a KR firmware", 160, 0x17, [](Codec_Fixture& f) { f.Config.Car_ID = 0x1234; }, Code(0x5F),
            { 0x17, 0x5F, 0x12, 0x34 }, 3 },
        { "no save request below 220: current data instead", 219, 0x35,
            [](Codec_Fixture& f) { f.Config.Car_ID = 0x1234; }, Code(0x5F), { 0x35, 0x23, 0x23, 0x23 }, 39 },
        { "no save request at 200: current data instead", 200, 0x17, [](Codec_Fixture& f) { f.Config.Car_ID = 0x1234; },
            Scripted(0x5F), { 0x17, 0x23, 0x23, 0x23 }, 39 },

        // Extended parameters.
        { "RPM sensitivity while a scan runs", 448, 0x17,
            [](Codec_Fixture& f) {
                // The running scan sets the top bit of the word, above the scaled sensitivity
                // 0x67, so the value itself must stay out of that bit.
                f.Config.RPM_Sensitiv = 250;
                f.Controls.RPM_Scan_Running = true;
            },
            Code(0x80), { 0x17, 0x80, 0x80, 0x67 }, 3 },
        { "RPM filter", 448, 0x17, [](Codec_Fixture& f) { f.Config.RPM_Filter = 10; }, Code(0x81),
            { 0x17, 0x81, 0x00, 0xFA }, 3 },
        { "yellow wire with the service time", 352, 0x17, [](Codec_Fixture& f) { f.Config.PG_Yellow_Wire = 4; },
            Code(0x86), { 0x17, 0x86, 0x04, 0x00 }, 3 },
        { "manifold RPM 1 without the service time", 351, 0x17,
            [](Codec_Fixture& f) { f.Config.RPM_CollPress_1 = 800; }, Code(0x86), { 0x17, 0x86, 0x92, 0x7C }, 3 },
        { "yellow-wire timing", 452, 0x17,
            [](Codec_Fixture& f) {
                f.Config.PG_YW_Delay = 100;
                f.Config.PG_YW_Impulse = 50;
            },
            Code(0x87), { 0x17, 0x87, 0x64, 0x32 }, 3 },
        { "manifold RPM 3", 448, 0x17, [](Codec_Fixture& f) { f.Config.RPM_CollPress_3 = 3000; }, Code(0x88),
            { 0x17, 0x88, 0x27, 0x10 }, 3 },
        { "Sorvik sends the manifold RPM 3 empty", 448, 0x17, [](Codec_Fixture& f) { f.Config.RPM_CollPress_3 = 3000; },
            Code(0x88), { 0x17, 0x88, 0x00, 0x00 }, 3, Program_Variant::Sorvik },
        { "Sorvik sends a manifold influence empty", 456, 0x17,
            [](Codec_Fixture& f) {
                // Sorvik has not read a pair for 0x91 in this row, so it sends zeros even though
                // an influence and a support are configured.
                f.Config.Infl_CollPress_B3 = 20;
                f.Config.Supp_CollPress = 40;
            },
            Code(0x91), { 0x17, 0x91, 0x00, 0x00 }, 3, Program_Variant::Sorvik },
        // What Sorvik read goes back as it came while the configuration still says it; a loaded car file's value
        // goes out as the table encodes it.
        { "Sorvik sends the manifold RPM 3 it read back", 448, 0x17,
            [](Codec_Fixture& f) {
                // RPM values are sent as 30000000 / RPM, so 3000 gives 10000 = 0x2710. The pair
                // holds the low byte first, the frame the high byte first. The third member marks
                // the pair as read.
                f.Config.RPM_CollPress_3 = 3000;
                f.Link.Read_Pairs[0x88] = { 0x10, 0x27, true };
            },
            Code(0x88), { 0x17, 0x88, 0x27, 0x10 }, 3, Program_Variant::Sorvik },
        { "Sorvik sends a loaded file's manifold RPM 3", 448, 0x17,
            [](Codec_Fixture& f) {
                // The pair still says 3000 but the configuration now says 4000, so the stored
                // bytes are passed over and 30000000 / 4000 = 7500 = 0x1D4C is sent.
                f.Config.RPM_CollPress_3 = 4000;
                f.Link.Read_Pairs[0x88] = { 0x10, 0x27, true };
            },
            Code(0x88), { 0x17, 0x88, 0x1D, 0x4C }, 3, Program_Variant::Sorvik },
        { "Sorvik sends the manifold influence it read back", 456, 0x17,
            [](Codec_Fixture& f) {
                // For an influence the pair is stored in frame order. Its first byte 0x1A still
                // matches the configured 20, so the factor 0x33 goes back as read, although
                // encoding it anew would give 0x49.
                f.Config.Infl_CollPress_S0 = 20;
                f.Config.Supp_CollPress = 40;
                f.Link.Read_Pairs[0x8A] = { 0x1A, 0x33, true };
            },
            Code(0x8A), { 0x17, 0x8A, 0x1A, 0x33 }, 3, Program_Variant::Sorvik },
        { "Sorvik sends a loaded file's manifold influence", 456, 0x17,
            [](Codec_Fixture& f) {
                f.Config.Infl_CollPress_S0 = 20;
                f.Config.Supp_CollPress = 40;
                // 0x0D stands for an influence of about 10, not the configured 20. The pair no
                // longer fits, and both bytes are encoded from the configuration.
                f.Link.Read_Pairs[0x8A] = { 0x0D, 0x33, true };
            },
            Code(0x8A), { 0x17, 0x8A, 0x1A, 0x49 }, 3, Program_Variant::Sorvik },
        { "Sorvik sends a read manifold influence against a loaded file's support", 456, 0x17,
            [](Codec_Fixture& f) {
                f.Config.Infl_CollPress_S0 = 20;
                f.Config.Supp_CollPress = 40;
                f.Link.Read_Pairs[0x8A] = { 0x1A, 0x33, true };
                // The influence still matches its pair, but the support read under 0x89 is 0 and
                // the configured one is 40. The factor depends on the support, so the old 0x33
                // would be wrong against the new one, and 0x49 is sent instead.
                f.Link.Read_Pairs[0x89] = { 0x00, 0x00, true };
            },
            Code(0x8A), { 0x17, 0x8A, 0x1A, 0x49 }, 3, Program_Variant::Sorvik },
        { "manifold influence S0", 456, 0x17,
            [](Codec_Fixture& f) {
                // 20 * 1.28 = 25.6 is rounded to 26 = 0x1A. The factor is that byte times 256 over
                // the pressure code of the support: 0.40 bar gives 91, and 26 * 256 / 91 = 73 =
                // 0x49.
                f.Config.Infl_CollPress_S0 = 20;
                f.Config.Supp_CollPress = 40;
            },
            Code(0x8A), { 0x17, 0x8A, 0x1A, 0x49 }, 3 },
        { "influence 0 is the neutral byte 5", 456, 0x17, [](Codec_Fixture& f) { f.Config.Supp_CollPress = 40; },
            Code(0x8E), { 0x17, 0x8E, 0x05, 0x00 }, 3 },
        { "power support", 456, 0x17, [](Codec_Fixture& f) { f.Config.Supp_Lambda = 1400; }, Code(0x98),
            { 0x17, 0x98, 0x02, 0xBC }, 3 },
        { "lambda support", 238, 0x17, [](Codec_Fixture& f) { f.Config.Supp_Lambda = 250; }, Code(0x98),
            { 0x17, 0x98, 0x01, 0xFF }, 3 },
        { "power influence", 456, 0x17,
            [](Codec_Fixture& f) {
                // The support 1400 counts as 700, the value the power support row sends. The
                // influence 50 becomes 64 = 0x40, and 64 * 256 / 700 = 23 = 0x17.
                f.Config.Supp_Lambda = 1400;
                f.Config.Infl_Lambda = 50;
            },
            Code(0x99), { 0x17, 0x99, 0x40, 0x17 }, 3 },
        { "lambda influence 0 in the extended set", 238, 0x17, [](Codec_Fixture& f) { f.Config.Sup_Lambda = 250; },
            Code(0x99), { 0x17, 0x99, 0x05, 0x00 }, 3 },
        { "preheating time", 448, 0x17, [](Codec_Fixture& f) { f.Config.PG_Preheating_ms = 10; }, Code(0x9B),
            { 0x17, 0x9B, 0x27, 0x10 }, 3 },
        { "on/off flags", 448, 0x17,
            [](Codec_Fixture& f) {
                // Five switches over two bytes give five bits: three in 0xC1 and two in 0x90. A
                // bit that moves or is lost shows up at once.
                f.Config.GP_Link = true;
                f.Config.PG_GAS_Accident = true;
                f.Config.MAZDA_ON_Inject = true;
                f.Config.Service_Time_Block = true;
                f.Config.GP_Pressure_High_ON = true;
            },
            Code(0x9F), { 0x17, 0x9F, 0xC1, 0x90 }, 3 },
        { "lambda corrector word high byte first", 448, 0x17, [](Codec_Fixture& f) { f.Config.Lambda_Corr_U = 0x1234; },
            Code(0xA0), { 0x17, 0xA0, 0x12, 0x34 }, 3 },
        { "enrichment count and factor", 448, 0x17,
            [](Codec_Fixture& f) {
                // The factor is a percentage on the 1.28 scale: 100 gives 128 = 0x80.
                f.Config.Inject_Corr_Count = 5;
                f.Config.Inject_Corr_Factor = 100;
            },
            Code(0xA3), { 0x17, 0xA3, 0x05, 0x80 }, 3 },
        { "blow-off high pressure with its switches", 456, 0x17,
            [](Codec_Fixture& f) {
                // The pressure is 35 * 22.8 = 798 = 0x031E, on the same scale as the switch
                // pressure at 4.48. The two switches add 0x80 + 0x20 to the high byte, which makes
                // it 0xA3.
                f.Config.Blow_Off_Press_High = 35;
                f.Config.Blow_Off_Valve_ON = true;
                f.Config.Blow_Off_Mode_ON = true;
            },
            Code(0xAA), { 0x17, 0xAA, 0xA3, 0x1E }, 3 },
        { "blow-off pulse and period per group", 456, 0x17,
            [](Codec_Fixture& f) {
                // The pulse is halved, 100 to 50 = 0x32. The period is divided among the
                // cylinders: 120 / 4 = 30 = 0x1E with the fixture's four.
                f.Config.Blow_Off_Gas_Pulse = 100;
                f.Config.Blow_Off_Gas_Period = 120;
            },
            Code(0xAC), { 0x17, 0xAC, 0x32, 0x1E }, 3 },
        { "blow-off period of the full group", 456, 0x17,
            [](Codec_Fixture& f) {
                f.Config.Blow_Off_Gas_Pulse = 100;
                f.Config.Blow_Off_Gas_Period = 120;
                // With the full group switched on, the period is not shared out and 120 = 0x78
                // goes out whole.
                f.Config.Blow_Off_Full_Group_ON = true;
            },
            Code(0xAC), { 0x17, 0xAC, 0x32, 0x78 }, 3 },
        { "blow-off period without cylinders divides nothing", 456, 0x17,
            [](Codec_Fixture& f) {
                // No cylinders means no divisor, so the period is sent undivided, as for the full
                // group.
                f.Config.Inject_Num = 0;
                f.Config.Blow_Off_Gas_Pulse = 100;
                f.Config.Blow_Off_Gas_Period = 120;
            },
            Code(0xAC), { 0x17, 0xAC, 0x32, 0x78 }, 3 },

        // Calibration map and injector factors.
        { "slope of point 0", 448, 0x17, Nothing, Code(0x61), { 0x17, 0x61, 0x00, 0x80 }, 3 },
        { "slope of point 8", 448, 0x17, Nothing, Code(0x7C), { 0x17, 0x7C, 0x01, 0xA0 }, 3 },
        { "gas of point 6", 448, 0x17, Nothing, Code(0x77), { 0x17, 0x77, 0x02, 0xBC }, 3 },
        { "petrol of the idle point 1 with marking", 253, 0x17, [](Codec_Fixture& f) { f.Calibration.Idle = 1; },
            Code(0x66), { 0x17, 0x66, 0x87, 0xD0 }, 3 },
        { "petrol of the idle point 1 without marking", 252, 0x17, [](Codec_Fixture& f) { f.Calibration.Idle = 1; },
            Code(0x66), { 0x17, 0x66, 0x07, 0xD0 }, 3 },
        { "point 0 is never marked", 253, 0x17, [](Codec_Fixture& f) { f.Calibration.Idle = 0; }, Code(0x63),
            { 0x17, 0x63, 0x03, 0xE8 }, 3 },
        // A class-0x35 controller runs the reduced set-up: none of the capability flags goes out, whatever
        // version it reports (2.80 would have the pressure scale, the idle marking and the calibration flag).
        { "switch pressure 1.0 bar, class 0x35 at 2.80: scale 1.0", 280, 0x35,
            [](Codec_Fixture& f) { f.Config.PG_Pressure = 10; }, Code(0x42), { 0x35, 0x42, 0x01, 0x0D }, 3 },
        { "the same at 4.48 in class 0x17: scale 0.8479", 448, 0x17,
            [](Codec_Fixture& f) { f.Config.PG_Pressure = 10; }, Code(0x42), { 0x17, 0x42, 0x00, 0xE4 }, 3 },
        { "petrol of the idle point 1, class 0x35 at 2.80: no marking", 280, 0x35,
            [](Codec_Fixture& f) { f.Calibration.Idle = 1; }, Code(0x66), { 0x35, 0x66, 0x07, 0xD0 }, 3 },
        { "petrol with calibration running, class 0x35 at 2.80: no calibration flag", 280, 0x35,
            [](Codec_Fixture& f) {
                // Version 2.80 is above the limit of 248, so in class 0x17 this would read 0xC1.
                // In class 0x35 the 0x40 has to stay away whatever the version.
                f.Controls.Inject_Set_Down = true;
                f.Controls.ACB_Running = true;
            },
            [](Request_Builder& b) {
                b.Build_Petrol_Mode();
                return true;
            },
            { 0x35, 0x22, 0x00, 0x81 }, 3 },
        { "factors of cylinders 1, 2", 448, 0x17, Nothing, Code(0x73), { 0x17, 0x73, 0x80, 0x81 }, 3 },
        { "factors of cylinders 7, 8", 848, 0x17, Nothing, Code(0x7F), { 0x17, 0x7F, 0x86, 0x87 }, 3 },
    };
    return table;
}

} // namespace

// Runs the rows one after another. The trace puts the row's name into the failure message, since
// the line number is the same for the whole table.
TEST(Request_Builders, GoldenTable)
{
    for (const Golden_Case& c : Golden_Table()) {
        SCOPED_TRACE(c.Name);
        // A new fixture for each row keeps settings, read pairs and the last frame of one row out
        // of the next.
        Codec_Fixture f(c.Version, c.Class, c.Variant);
        // Must come before the build call: the builder takes its values from the fixture at the
        // moment it builds.
        c.Prepare(f);
        Request_Builder builder(f.Codec);
        // A refused build leaves the old frame in place, so comparing bytes afterwards would mean
        // nothing. The assertion ends the test there, and the rows after it are not run.
        ASSERT_TRUE(c.Build(builder));
        EXPECT_EQ(f.Frame(), With_Sum(c.Bytes));
        EXPECT_EQ(f.Link.Rx_Expected_Length, c.Expected);
    }
}

// A refused code must leave the link as it was. If it changed the frame or the expected length,
// the next send would carry a half-built request or wait for the wrong number of bytes.
TEST(Request_Builders, CodesOfTheOtherClassBuildNothingAndKeepTheRequest)
{
    Codec_Fixture f(448, Class_Scripted);
    Request_Builder builder(f.Codec);
    // Puts a known frame with an expected reply of 39 bytes in place, so that a refused build has
    // something to spoil.
    ASSERT_TRUE(builder.Build(0x23));
    const std::vector<uint8_t> before = f.Frame();
    for (int code : { 0x4C, 0x4D, 0x4E, 0x50, 0x51, 0x5D, 0x5E, 0x40, 0x60, 0xAE, 0x20 }) {
        EXPECT_FALSE(builder.Build(uint8_t(code))) << std::hex << code;
        EXPECT_EQ(f.Frame(), before);
        EXPECT_EQ(f.Link.Rx_Expected_Length, 39);
    }
    Codec_Fixture sorvik(250, Class_Chained, Program_Variant::Sorvik);
    Request_Builder sorvik_builder(sorvik.Codec);
    // Sorvik refuses these in the chained class as well, so the class alone does not decide what
    // can be built; the program does too. 0x50 is left out of this list.
    for (int code : { 0x4C, 0x4D, 0x4E, 0x51, 0x5D, 0x5E })
        EXPECT_FALSE(sorvik_builder.Build(uint8_t(code))) << std::hex << code;
}

// The mark tells that a configuration value went out. Reads must not set it, nor must 0x62 and
// 0x73, although they carry map and injector values; the slope 0x61 does set it.
TEST(Request_Builders, ConfigurationSentMark)
{
    Codec_Fixture f(448);
    Request_Builder builder(f.Codec);
    // The mark is not cleared between these codes, so once one of them sets it, the later checks
    // fail too; the first code reported is the cause.
    for (int code : { 0x23, 0x62, 0x73, 0x2C }) {
        builder.Build(uint8_t(code));
        EXPECT_FALSE(f.Link.CFG_Sent_Mark) << std::hex << code;
    }
    for (int code : { 0x41, 0x5F, 0x61, 0x9F, 0x3A }) {
        // Cleared before each build, because a mark left by the code before would let this check
        // pass without any effect of its own.
        f.Link.CFG_Sent_Mark = false;
        builder.Build(uint8_t(code));
        EXPECT_TRUE(f.Link.CFG_Sent_Mark) << std::hex << code;
    }
}

// The temperature code normally comes from a table. Without one the builder can just repeat the
// raw code last read from the controller, and with none read it has to refuse.
TEST(Request_Builders, TemperatureWithoutTableSendsTheCodeLastReadOrNothing)
{
    Codec_Fixture f(448);
    f.Remove_Temperature_Table();
    Request_Builder builder(f.Codec);
    ASSERT_TRUE(builder.Build(0x23));
    EXPECT_FALSE(builder.Build(0x41));
    // Byte 1 is the request code: the refused build left the 0x23 frame standing.
    EXPECT_EQ(f.Link.Tx_Buffer[1], 0x23);
    // Stands in for a reply that brought the raw code 0x0123. It is stored without a conversion to
    // degrees, and the next build sends it back unchanged, high byte first.
    f.Codec.Unpack_Temperature_Parameter(0x41, 0x0123);
    ASSERT_TRUE(builder.Build(0x41));
    EXPECT_EQ(f.Frame(), With_Sum({ 0x17, 0x41, 0x01, 0x23 }));
}

// Building here also changes the configuration: an influence that does not fit is lowered in
// place, so what is stored agrees with what is sent.
TEST(Request_Builders, InfluenceIsLimitedBeforeItIsSent)
{
    // A support of 0.01 bar gives the pressure code 2: no factor above 1.55 % fits
    // a byte, so the factor steps by 5 to 0 and goes out neutral.
    Codec_Fixture f(456);
    f.Config.Supp_CollPress = 1;
    f.Config.Infl_CollPress_S0 = 20;
    // Negative and not a multiple of 5, so the steps towards 0 must stop there and not run past
    // it. Only 0x8A is built, and this second influence is limited along with the first.
    f.Config.Infl_CollPress_S1 = -17;
    Request_Builder builder(f.Codec);
    ASSERT_TRUE(builder.Build(0x8A));
    EXPECT_EQ(f.Frame(), With_Sum({ 0x17, 0x8A, 0x05, 0x00 }));
    EXPECT_EQ(f.Config.Infl_CollPress_S0, 0);
    EXPECT_EQ(f.Config.Infl_CollPress_S1, 0);
}

// A bulk frame is the class, the bulk code, then three bytes for each value (its code and two data
// bytes) and the sum at the end.
TEST(Request_Builders, BulkFrameOfALongListInTheCommandTable)
{
    Codec_Fixture f(446);
    f.Config.Car_ID = 0x0102;
    f.Config.PG_RPM = 600;
    Request_Builder builder(f.Codec);
    // 0x4C .. 0x5E of the per-command list of 0x4B cannot be built in class 0x17.
    const std::vector<uint8_t> codes { 0x4B, 0x4C, 0x4D, 0x5D, 0x5E, 0x43, 0x5F };
    // Four of the seven codes cannot be built and are left out without a gap or an error. The
    // count returned is the number of values really packed, and the caller needs it to announce
    // the length.
    const int count = builder.Build_Bulk_Frame(0x32, codes);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(f.Frame(), With_Sum({ 0x17, 0x32, 0x4B, 0x00, 0x00, 0x43, 0xC3, 0x50, 0x5F, 0x01, 0x02 }));
    EXPECT_EQ(f.Link.Rx_Expected_Length, 3);

    // The announcement gives the length of the whole frame: three values of 3 bytes plus class,
    // code and sum make 12. Using the size of the code list instead would give 24.
    builder.Build_Bulk_Announcement(3 * count + 3);
    EXPECT_EQ(f.Frame(), With_Sum({ 0x17, 0x31, 0x31, 12 }));

    std::vector<uint8_t> map_list;
    // Codes 0x61 to 0x7E are 30, less 0x73 to 0x75, which lie in the middle but are not map points
    // (0x73 carries injector factors). That leaves 27, three for each of nine points, and the save
    // request makes 28.
    for (int code = 0x61; code <= 0x7E; ++code)
        if (code < 0x73 || code > 0x75)
            map_list.push_back(uint8_t(code));
    map_list.push_back(0x5F);
    EXPECT_EQ(map_list.size(), 28u);
    EXPECT_EQ(builder.Build_Bulk_Frame(0x33, map_list), 28);
    // The list holds nine slope codes, yet the slopes are worked out once for the whole frame.
    EXPECT_EQ(f.Calibration.Slope_Recalcs, 1);
    EXPECT_EQ(f.Link.Tx_Length, 3 * 28 + 3);
    EXPECT_EQ(f.Link.Tx_Buffer[1], 0x33);
    // The values start at byte 2, so the 28th begins at 2 + 3 * 27 = 83. The save request has to
    // keep its place at the end of the list.
    EXPECT_EQ(f.Link.Tx_Buffer[2 + 3 * 27], 0x5F);
}

// The length is calculated in one method and the frame built in another, and the two must agree
// for each layout. Versions 400 and 401 lie on both sides of the change from a one-byte to a
// two-byte speed.
TEST(Request_Builders, ServiceTimerFrameLengthIsTheLengthBuilt)
{
    for (int version : { 352, 400, 401, 452 }) {
        for (bool gas_block : { false, true }) {
            Codec_Fixture f(version);
            f.Controls.ST_Block_Gas_Enabled = gas_block;
            Request_Builder builder(f.Codec);
            builder.Build_Service_Timer_Write();
            EXPECT_EQ(f.Link.Tx_Length, builder.Service_Timer_Frame_Length()) << version << gas_block;
        }
    }
}

// Covers the frames whose size depends on the caller's data. Each build replaces the one before,
// so the checks have to follow their own call directly.
TEST(Request_Builders, GridAndPasswordFrames)
{
    Codec_Fixture f(448);
    Request_Builder builder(f.Codec);
    builder.Build_Grid_Size(6, 4);
    EXPECT_EQ(f.Frame(), With_Sum({ 0x17, 0x2E, 6, 4 }));
    // With 100 bytes still to come, a request asks for no more than 64 and expects 64 + 3 = 67
    // back. With 10 left it expects 13.
    builder.Build_Grid_Chunk_Request(100);
    EXPECT_EQ(f.Frame(), With_Sum({ 0x17, 0x37, 64, 64 }));
    EXPECT_EQ(f.Link.Rx_Expected_Length, 67);
    builder.Build_Grid_Chunk_Request(10);
    EXPECT_EQ(f.Link.Rx_Expected_Length, 13);
    const std::vector<uint8_t> image { 1, 2, 3 };
    builder.Build_Grid_Image(image);
    EXPECT_EQ(f.Frame(), With_Sum({ 0x17, 0x36, 1, 2, 3 }));
    std::vector<uint8_t> block(64);
    // Counting values show a shift that equal bytes would hide: the block must lie at bytes 2 to
    // 65, with the sum after it, 67 bytes in total.
    for (int i = 0; i < 64; ++i)
        block[size_t(i)] = uint8_t(i);
    builder.Build_Password_Write(block);
    EXPECT_EQ(f.Link.Tx_Length, 67);
    EXPECT_EQ(f.Link.Tx_Buffer[2], 0);
    EXPECT_EQ(f.Link.Tx_Buffer[65], 63);
}

// Each program offers its own RPM ratios ("1:1" to "1:7" in ViretoGAS, to "1:6" in Sorvik and Zendar): every ratio
// offered goes out as its position, in both protocol classes; a ratio another program offers is not one of them.
TEST(Request_Builders, EveryProgramWritesEachRatioItOffersAsItsPosition)
{
    // A program and the number of ratios its list must hold. The count is written out here so that
    // a list that lost an entry fails instead of just being tested for less.
    struct Program_Case {
        Program_Variant Program;
        int Ratios;
    };
    // A version together with a class it is used with, so that both protocol classes are run for
    // each program.
    struct Firmware_Case {
        int Version;
        uint8_t Frame_Class;
    };
    for (const Program_Case& p : { Program_Case { Program_Variant::ViretoGAS, 7 },
             Program_Case { Program_Variant::Sorvik, 6 }, Program_Case { Program_Variant::Zendar, 6 } }) {
        const QStringList offered = RPM_Source_List(p.Program);
        // Checked before the loop: an empty list would skip the loop body and let the test pass
        // without building a single frame.
        ASSERT_EQ(offered.size(), p.Ratios) << int(p.Program);
        for (const Firmware_Case& fw : { Firmware_Case { 450, Class_Scripted }, Firmware_Case { 230, Class_Chained } })
            for (int position = 1; position <= offered.size(); ++position) {
                Codec_Fixture f(fw.Version, fw.Frame_Class, p.Program);
                f.Config.GP_Time = 10;
                // The list is indexed from 0 but positions on the wire count from 1, so position 1
                // takes the first entry. The builder gets the text and has to find the position
                // itself, in the list of the fixture's program.
                f.Config.RPM_Source = offered[position - 1];
                Request_Builder builder(f.Codec);
                ASSERT_TRUE(builder.Build(0x45));
                const std::vector<uint8_t> frame = f.Frame();
                // The checks below index the frame directly, so a shorter one must end the test
                // here.
                ASSERT_GE(frame.size(), 4u);
                EXPECT_EQ(frame[0], fw.Frame_Class);
                EXPECT_EQ(frame[1], 0x45);
                EXPECT_EQ(frame[2], 10);
                EXPECT_EQ(frame[3], position) << int(p.Program) << " " << offered[position - 1].toStdString();
            }
    }
    // A configuration set up for ViretoGAS can hold "1:7". The other two lists must not contain
    // it, or it would go out as a position those programs do not offer.
    EXPECT_FALSE(RPM_Source_List(Program_Variant::Zendar).contains(QStringLiteral("1:7")));
    EXPECT_FALSE(RPM_Source_List(Program_Variant::Sorvik).contains(QStringLiteral("1:7")));
}
