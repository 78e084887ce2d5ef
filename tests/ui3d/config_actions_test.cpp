/*
 * Checks what the configuration window's buttons, combo texts and follow-up rules do to a
 * configuration, to the list of changed codes and to the services they call. The fixture wraps the
 * three entry points as Run, Combo and Depend, and each call builds a fresh context around the
 * same Cfg, Changed and Services. Effects therefore add up within a test, and a test that repeats
 * a step clears Changed or Services in between. Requests to the program go to a recorder that only
 * notes them, so the tests compare exact codes, counts and message keys. Firmware numbers are
 * passed in per call because several actions and rules branch on them.
 */
#include "config/configuration.h"
#include "config/option_lists.h"
#include "ui3d/config_window/config_actions.h"
#include "ui3d/config_window/config_dependencies.h"
#include "ui3d/config_window/config_values.h"
#include <gtest/gtest.h>

namespace
{

// Records what the buttons and rules ask of the program.
struct Recorded_Services : Config_3D_Action_Services {
    // Kept in the order asked, with repeats, so a test can tell one request from two. The cause
    // passed along with the code is not recorded.
    std::vector<int> Requests;
    // Collects every bit set so far as a mask: bit 1 alone gives 1 << 1 = 2. Bits are never taken
    // back, so the value covers all calls since the recorder was last reset.
    int Command_Bits = 0;
    // Starts at -1 because 0 is a real argument here; a count of 0 then proves that the call was
    // made.
    int Accident = -1;
    // Added holds "colour:key" and Removed the key alone, so the expected strings of the two lists
    // differ in form.
    QStringList Added, Removed;
    QString File_Name;
    int Name_Position_Resets = 0;
    int File_Saves = 0;
    int Stamps = 0;
    int Injector_Views = 0;
    int Lambda_Resets = 0;
    int Cylinder_Counts = 0;
    int Client_Views = 0;
    void Set_Pending_Request(Request_Code code, Request_Cause) override { Requests.push_back(int(code)); }
    void Set_Special_Command_Bit(int bit) override { Command_Bits |= 1 << bit; }
    void Set_Accident_Current(int count) override { Accident = count; }
    void Add_Status_Message(const QString& colour, const QString& key) override { Added << colour + ':' + key; }
    void Remove_Status_Message(const QString& key) override { Removed << key; }
    void Set_CFG_File_Name(const QString& name) override { File_Name = name; }
    void Reset_Car_Name_Write_Position() override { ++Name_Position_Resets; }
    void Save_Car_File() override { ++File_Saves; }
    void Stamp_Save_Date_And_ID() override { ++Stamps; }
    void Injector_Type_Applied() override { ++Injector_Views; }
    void Reset_Lambda_Trace() override { ++Lambda_Resets; }
    void Apply_Cylinder_Count() override { ++Cylinder_Counts; }
    void Show_Client_Database() override { ++Client_Views; }
};

// Gives each test a configuration filled with the Sorvik defaults for firmware 450. GoogleTest
// builds a new fixture object for every test, so nothing carries over from one test to the next.
struct Config_Actions : testing::Test {
    Config_Actions()
    {
        CFG_Set_Sensor_Defaults(Cfg, Program_Variant::Sorvik);
        CFG_Set_Defaults(Cfg, { Program_Variant::Sorvik, true, false, false, 450 });
    }
    // Presses the button with this id. The memo text matters only to the save button on the
    // comments page, so the other tests leave it empty.
    Config_Action_Result Run(uint8_t id, int firmware = 450, int page = 14, const QString& memo = {})
    {
        Config_Action_Context context { Cfg, Changed, firmware, page, memo, {}, Services };
        return Run_3D_CFG_Config_Action(context, id);
    }
    Config_Edit_Result Combo(uint8_t id, const QString& text)
    {
        Config_Edit_Context context { Cfg, Changed, 450, Limits, Blow_Off };
        return Set_3D_CFG_Config_Combo_Text(context, id, text);
    }
    // Runs the rule that follows a change of element id. The predicate answers, by element id,
    // whether an element is available, and by default all are; a test that passes its own can see
    // which marks then stay away.
    void Depend(
        uint8_t id, int firmware = 450, std::function<bool(int)> available = [](int) { return true; })
    {
        Config_Dependency_Context context { Cfg, Changed, firmware, Limits, Blow_Off, std::move(available), false,
            &Services, 0 };
        Apply_3D_CFG_Dependencies(context, id);
    }
    Configuration_Class Cfg;
    // Codes in the order they were marked. A code already in the list is not added again: buttons
    // 97 and 96 both concern 0x9A, yet it stands here once after both.
    std::vector<uint8_t> Changed;
    Influence_Limits_3D Limits;
    Blow_Off_Period_Limits Blow_Off;
    Recorded_Services Services;
};

using Codes = std::vector<uint8_t>;

} // namespace

TEST_F(Config_Actions, AccidentClearSetsCommandBitOneAndAsksForRequest28)
{
    const Config_Action_Result result = Run(19);
    EXPECT_EQ(Services.Accident, 0);
    EXPECT_EQ(Services.Command_Bits, 2); // bit 1, value 2
    EXPECT_EQ(Services.Requests, std::vector<int> { 28 });
    EXPECT_TRUE(result.Restart_Timer);
    EXPECT_TRUE(Changed.empty());
}

// The three buttons run one after another on the same configuration, so the recorded requests and
// removed messages grow from step to step.
TEST_F(Config_Actions, ServiceTimerButtons)
{
    Cfg.Service_Time = 25;
    Cfg.Service_Time_Cnt = 100;
    Cfg.Service_Time_Block = true;
    Run(142);
    // The counter restarts from the interval times 60: 25 gives 1500, in place of the 100 left
    // over.
    EXPECT_EQ(Cfg.Service_Time_Cnt, 25 * 60);
    EXPECT_EQ(Services.Requests, std::vector<int> { 30 });
    EXPECT_EQ(Services.Removed, (QStringList { "ST_Message_Din_Indic", "ST_Message_Block_Indic" }));

    Run(141);
    EXPECT_EQ(Cfg.Service_Time, 0);
    EXPECT_EQ(Cfg.Service_Time_Cnt, 0);
    EXPECT_FALSE(Cfg.Service_Time_Block);
    EXPECT_EQ(Services.Requests, (std::vector<int> { 30, 30 }));
    // Two keys were removed by button 142 and two more by 141, which makes 4 because the recorder
    // is not reset between them.
    EXPECT_EQ(Services.Removed.size(), 4);

    // The refresh only reads the controller's timer: nothing else changes.
    const Config_Action_Result refresh = Run(143);
    EXPECT_EQ(Services.Requests, (std::vector<int> { 30, 30, 31 }));
    EXPECT_FALSE(refresh.Restart_Timer);
    EXPECT_TRUE(Changed.empty());
}

TEST_F(Config_Actions, LevelSensorButtonsMarkTheFullCylinderValue)
{
    Cfg.Level_Reference = 1288;
    Run(97);
    EXPECT_EQ(Cfg.Level_Reference, 1288);
    EXPECT_EQ(Changed, Codes { 0x9A });
    // Button 96 sets the value to 0, where 97 left the 1288 alone. The code was already marked by
    // 97, so the list stays at one entry.
    Run(96);
    EXPECT_EQ(Cfg.Level_Reference, 0);
    EXPECT_EQ(Changed, Codes { 0x9A });
}

TEST_F(Config_Actions, ClearCommentsAndClientViewTouchNothingElse)
{
    Cfg.Car_Comments = QStringLiteral("old");
    EXPECT_FALSE(Run(130).Restart_Timer);
    EXPECT_TRUE(Cfg.Car_Comments.isEmpty());
    Run(134);
    EXPECT_EQ(Services.Client_Views, 1);
    EXPECT_TRUE(Services.Requests.empty());
    // An id with no action behind it is reported through Known instead of being silently accepted.
    EXPECT_FALSE(Run(200).Known);
}

// Save of the car data: the car file under a number that names a file, on every firmware (the hint names that
// file); the car name goes to the controller only on firmware that keeps it.
TEST_F(Config_Actions, SaveCarDataByFirmwareAndNumber)
{
    struct Case {
        int Firmware;
        const char* Number;
        bool File_Saved;
        bool Name_Sent;
        const char* Help;
    };
    // The firmware numbers stand on both sides of each border: the name is sent for 155 and 199
    // and again from 220, but not for 154, 200 or 219. The last three rows use 450, which would
    // send the name, so only the empty number or the slash in it can hold the save back.
    const Case cases[] = {
        { 219, "AB123", true, false, "" },
        { 154, "AB123", true, false, "" },
        { 200, "AB123", true, false, "" },
        { 220, "AB123", true, true, "" },
        { 155, "AB123", true, true, "" },
        { 199, "AB123", true, true, "" },
        { 450, "", false, false, "Label_Car_Num" },
        { 450, "../a", false, false, "Label_Car_Num" },
        { 450, "a/b", false, false, "Label_Car_Num" },
    };
    for (const Case& c : cases) {
        // Assigning in place empties the recorder but keeps the same object, so the next context
        // refers to it as before. Without this the save counts would add up over the rows.
        Services = {};
        Cfg.Car_Name = QString::fromLatin1(c.Number);
        const Config_Action_Result result = Run(133, c.Firmware);
        EXPECT_EQ(Services.Requests, c.Name_Sent ? std::vector<int> { 17 } : std::vector<int> {})
            << c.Firmware << c.Number;
        EXPECT_EQ(Services.File_Name, c.File_Saved ? QStringLiteral("AB123.cfg") : QString()) << c.Firmware << c.Number;
        EXPECT_EQ(Services.File_Saves, c.File_Saved ? 1 : 0) << c.Firmware << c.Number;
        EXPECT_EQ(Services.Name_Position_Resets, c.Name_Sent ? 1 : 0) << c.Firmware << c.Number;
        EXPECT_EQ(result.Restart_Timer, c.Name_Sent) << c.Firmware << c.Number;
        EXPECT_EQ(result.Help_Key, QString::fromLatin1(c.Help)) << c.Firmware << c.Number;
    }
}

// On the comments page the memo's text is stored first, each line break as characters 29 and 26.
TEST_F(Config_Actions, SaveOnTheCommentsPageStoresTheMemo)
{
    Cfg.Car_Name = QStringLiteral("AB123");
    Cfg.Car_Comments = QStringLiteral("old");
    // Page 14 is not the comments page, so the memo is ignored and the old comment survives; the
    // same call with page 16 stores it.
    Run(133, 450, 14, QStringLiteral("first\nsecond"));
    EXPECT_EQ(Cfg.Car_Comments, QStringLiteral("old"));
    Run(133, 450, 16, QStringLiteral("first\nsecond"));
    EXPECT_EQ(Cfg.Car_Comments, QStringLiteral("first") + QChar(29) + QChar(26) + QStringLiteral("second"));
    EXPECT_EQ(Comments_To_Memo(Cfg.Car_Comments), QStringLiteral("first\nsecond"));
}

TEST(Config_Comments, LineBreaksOfEveryKindAreStoredAsOnePair)
{
    const QString pair = QString(QChar(29)) + QChar(26);
    // A carriage return followed by a line feed counts as one break, not two, so this text yields
    // three pairs for its three breaks.
    EXPECT_EQ(Comments_From_Memo(QStringLiteral("a\r\nb\rc\nd")), "a" + pair + "b" + pair + "c" + pair + "d");
    // Reading back is more lenient than storing: character 26 without its 29 is also taken as a
    // line break.
    EXPECT_EQ(Comments_To_Memo("a" + pair + "b" + QChar(26) + "c"), QStringLiteral("a\nb\nc"));
    EXPECT_EQ(Comments_From_Memo(QString()), QString());
}

TEST_F(Config_Actions, ComboTextsMarkOnlyWhatDiffers)
{
    Cfg.RPM_Source = QStringLiteral("1:5");
    // Choosing the text already held is a known edit that writes nothing, so no code is marked for
    // it.
    Config_Edit_Result same = Combo(6, QStringLiteral("1:5"));
    EXPECT_TRUE(same.Known);
    EXPECT_FALSE(same.Written);
    EXPECT_TRUE(Changed.empty());
    Config_Edit_Result other = Combo(6, QStringLiteral("1:2"));
    EXPECT_TRUE(other.Changed);
    EXPECT_EQ(Cfg.RPM_Source, QStringLiteral("1:2"));
    EXPECT_EQ(Changed, Codes { 0x45 });

    struct Case {
        uint8_t Id;
        const char* Text;
        uint8_t Code;
    };
    for (const Case& c :
        { Case { 35, "ANOTHER", 0x46 }, Case { 67, "SOFTWARE", 0x53 }, Case { 103, "0 - 5 V +", 0x50 } }) {
        // Marks of the previous row would otherwise stay in front and the comparison with a single
        // code would fail.
        Changed.clear();
        EXPECT_TRUE(Combo(c.Id, QString::fromLatin1(c.Text)).Changed) << int(c.Id);
        EXPECT_EQ(Changed, Codes { c.Code }) << int(c.Id);
    }
    EXPECT_EQ(Cfg.Inject_Type, QStringLiteral("ANOTHER"));
    EXPECT_EQ(Cfg.Level_Type, QStringLiteral("SOFTWARE"));
    EXPECT_EQ(Cfg.Liambda_Type, QStringLiteral("0 - 5 V +"));
}

TEST_F(Config_Actions, MapSensorChoiceMarksOnlyANewOneBarValue)
{
    // 2000 differs from the 1315 that the 4 bar sensor brings, so a write is visible. The free
    // choice "ANOTHER" brings no value of its own and must leave the 2000 unmarked.
    Cfg.Pressure_1_Bar = 2000;
    EXPECT_FALSE(Combo(98, QStringLiteral("ANOTHER")).Changed);
    EXPECT_TRUE(Changed.empty());
    EXPECT_TRUE(Combo(98, QStringLiteral("MAP 4 Bar")).Changed);
    EXPECT_EQ(Cfg.Pressure_1_Bar, 1315);
    EXPECT_EQ(Changed, Codes { 0x5A });
    // A text of no sensor never writes 0 into the field, even with marks waiting.
    Combo(98, QStringLiteral("nonsense"));
    EXPECT_EQ(Cfg.Pressure_1_Bar, 1315);
}

TEST_F(Config_Actions, ClientTextsAreWrittenAtOnceAndTheCarNumberKeepsEight)
{
    EXPECT_TRUE(Set_3D_CFG_Client_Text(Cfg, 120, QStringLiteral("ABCDEFGHIJ")));
    EXPECT_EQ(Cfg.Car_Name, QStringLiteral("ABCDEFGH"));
    EXPECT_TRUE(Set_3D_CFG_Client_Text(Cfg, 126, QStringLiteral("Kowalski")));
    EXPECT_EQ(Cfg.User_Name, QStringLiteral("Kowalski"));
    EXPECT_TRUE(Set_3D_CFG_Client_Text(Cfg, 129, QStringLiteral("a\nb")));
    EXPECT_EQ(Cfg.Car_Comments, QStringLiteral("a") + QChar(29) + QChar(26) + QStringLiteral("b"));
    // Id 9 is not a client field, so the function refuses it and returns false.
    EXPECT_FALSE(Set_3D_CFG_Client_Text(Cfg, 9, QStringLiteral("50")));
}

TEST_F(Config_Actions, YellowWireByPositionAlwaysMarks9F)
{
    Config_Edit_Context context { Cfg, Changed, 450, Limits, Blow_Off };
    Cfg.PG_Yellow_Wire = 1;
    // Position -1 means that nothing is selected: the value stays at 1 and the result says
    // unchanged, yet 0x9F is still marked.
    Config_Edit_Result none = Set_3D_CFG_Config_List_Index(context, 136, -1, { 1, 2, 4 });
    EXPECT_FALSE(none.Changed);
    EXPECT_EQ(Cfg.PG_Yellow_Wire, 1);
    EXPECT_EQ(Changed, Codes { 0x9F });
    // The position is looked up in the list given, so position 1 of 1, 2, 4 stores the value 2.
    // The petrol valve flag is on afterwards.
    Config_Edit_Result two = Set_3D_CFG_Config_List_Index(context, 136, 1, { 1, 2, 4 });
    EXPECT_TRUE(two.Changed);
    EXPECT_EQ(Cfg.PG_Yellow_Wire, 2);
    EXPECT_TRUE(Cfg.PG_Petrol_Valve);
    EXPECT_EQ(Changed, Codes { 0x9F });
}

// Injector type 9: 2500, 3500, 80, 66 and 10 below firmware 400; duty x 2 and period x 8 from 400.
TEST_F(Config_Actions, InjectorTypeWritesItsTimingAndMarks)
{
    // The list counts from 0, so index 8 is type 9.
    const QString type_9 = Injector_Type_List().at(8);
    struct Case {
        int Firmware;
        int Duty, Period;
    };
    // From firmware 400 the same type is stored in other units: duty 80 x 2 = 160 and period 66 x
    // 8 = 528. The other three values do not depend on the firmware.
    for (const Case& c : { Case { 350, 80, 66 }, Case { 400, 160, 528 } }) {
        Changed.clear();
        Cfg.Inject_Type = type_9;
        // Switched off before each round so that finding it on afterwards shows the rule's own
        // work.
        Cfg.Inject_Auto = false;
        Depend(35, c.Firmware);
        EXPECT_EQ(Cfg.Inject_Start, 2500) << c.Firmware;
        EXPECT_EQ(Cfg.Inject_Start_2, 3500) << c.Firmware;
        EXPECT_EQ(Cfg.Inject_Duty, c.Duty) << c.Firmware;
        EXPECT_EQ(Cfg.Inject_Period, c.Period) << c.Firmware;
        EXPECT_EQ(Cfg.Inject_Accelerator, 10) << c.Firmware;
        EXPECT_TRUE(Cfg.Inject_Auto);
        EXPECT_EQ(Changed, (Codes { 0x48, 0x9D, 0x49, 0x4A, 0x4B, 0x5C })) << c.Firmware;
    }
    EXPECT_EQ(Services.Injector_Views, 2);

    // The free type: no automatic timing; a name of no type leaves the five fields cleared.
    Changed.clear();
    Cfg.Inject_Type = QStringLiteral("ANOTHER");
    // With elements 43 and 41 unavailable, 0x9D and 0x4B are missing from the six codes marked
    // above; the rest keep their order.
    Depend(35, 350, [](int id) { return id != 43 && id != 41; });
    EXPECT_FALSE(Cfg.Inject_Auto);
    EXPECT_EQ(Changed, (Codes { 0x48, 0x49, 0x4A, 0x5C }));
    Cfg.Inject_Type = QStringLiteral("no such type");
    Depend(35, 350);
    EXPECT_EQ(Cfg.Inject_Start + Cfg.Inject_Start_2 + Cfg.Inject_Duty + Cfg.Inject_Period + Cfg.Inject_Accelerator, 0);
}

TEST_F(Config_Actions, LevelTypeSoftwareClearsTheFullCylinderAndMarksTheThresholds)
{
    Cfg.Level_Reference = 1288;
    Cfg.Level_Type = QStringLiteral("SOFTWARE");
    Depend(67);
    EXPECT_EQ(Cfg.Level_Reference, 0);
    EXPECT_EQ(Changed, (Codes { 0x9A, 0x54, 0x55, 0x56, 0x57, 0x58 }));

    Changed.clear();
    Cfg.Level_Reference = 1288;
    Cfg.Level_Type = QStringLiteral("HANA");
    // A type other than SOFTWARE keeps the full cylinder value, so 0x9A is not marked and only the
    // five threshold codes remain.
    Depend(67);
    EXPECT_EQ(Cfg.Level_Reference, 1288);
    EXPECT_EQ(Changed, (Codes { 0x54, 0x55, 0x56, 0x57, 0x58 }));
}

TEST_F(Config_Actions, LambdaTypeSetsItsScale)
{
    struct Case {
        const char* Type;
        int Start, Scale, Resets;
    };
    // An unknown type leaves the scale as it was. The last two rows show that the trace reset
    // depends on the resulting scale, not on the type being known: with 0 there is no reset, with
    // 3 there is one.
    for (const Case& c : { Case { "0 - 1 V", 0, 5, 1 }, Case { "0 - 5 V +", 0, 1, 1 }, Case { "0,8 - 1,6 V", 0, 3, 1 },
             Case { "other", 0, 0, 0 }, Case { "other", 3, 3, 1 } }) {
        Services.Lambda_Resets = 0;
        Cfg.Lambda_Scale = c.Start;
        Cfg.Liambda_Type = QString::fromLatin1(c.Type);
        Depend(103);
        EXPECT_EQ(Cfg.Lambda_Scale, c.Scale) << c.Type;
        EXPECT_EQ(Services.Lambda_Resets, c.Resets) << c.Type;
    }
}

TEST_F(Config_Actions, EveryRuleStampsFirst)
{
    Depend(200);
    Depend(9);
    EXPECT_EQ(Services.Stamps, 2);
    Depend(36);
    EXPECT_EQ(Services.Cylinder_Counts, 1);
}

TEST_F(Config_Actions, YellowWireModeMarksTheServiceWordsOnlyWithServiceTime)
{
    Depend(136, 100);
    EXPECT_TRUE(Changed.empty());
    Depend(136, 460);
    EXPECT_EQ(Changed, (Codes { 0x86, 0x87 }));
}

// The block message: only with an interval set, no time left and firmware with the service mileage.
TEST_F(Config_Actions, ServiceBlockMessageComesAndGoes)
{
    Cfg.Service_Time = 10;
    Cfg.Service_Time_Cnt = 0;
    Cfg.Service_Time_Block = true;
    Depend(147, 460);
    EXPECT_EQ(Services.Added, QStringList { "Color_3D_Txt_Recomm:ST_Message_Block_Indic" });
    Cfg.Service_Time_Block = false;
    Depend(147, 460);
    EXPECT_EQ(Services.Removed, QStringList { "ST_Message_Block_Indic" });

    // Here the block flag is on, but either 5 is left on the counter or the firmware is 100. In
    // both cases the message is neither added nor removed.
    Services = {};
    Cfg.Service_Time_Block = true;
    Cfg.Service_Time_Cnt = 5;
    Show_ST_Block_Message(Cfg, 460, Services);
    Cfg.Service_Time_Cnt = 0;
    Show_ST_Block_Message(Cfg, 100, Services);
    EXPECT_TRUE(Services.Added.isEmpty());
    EXPECT_TRUE(Services.Removed.isEmpty());
}

TEST_F(Config_Actions, MileageIsSpeedTimesTimeWhereTheFirmwareHasIt)
{
    Cfg.Service_Time = 100;
    Cfg.Service_Time_Speed = 26;
    // 100 x 26 = 2600. On firmware without the mileage the result is an empty text, not a zero.
    EXPECT_EQ(Calc_ST_Mileage(Cfg, 460), QStringLiteral("2600"));
    EXPECT_EQ(Calc_ST_Mileage(Cfg, 100), QString());
}

// The passwords keep 8 characters; name, phone and comments share 46 (the prompt counts what is left).
TEST(Config_PSW_Texts, PasswordsKeepEightAndTheOtherThreeShareFortySix)
{
    Tools_Values t;
    EXPECT_TRUE(Set_3D_PSW_Text(t, 12, QStringLiteral("1234567890")));
    EXPECT_EQ(t.PSW_Password, QStringLiteral("12345678"));
    EXPECT_TRUE(Set_3D_PSW_Text(t, 13, QStringLiteral("123")));
    EXPECT_EQ(t.PSW_Repeated, QStringLiteral("123"));

    t.PSW_Name = QString(20, QLatin1Char('n'));
    t.PSW_Phone = QString(10, QLatin1Char('p'));
    t.PSW_Comments = QString(10, QLatin1Char('c'));
    // Phone and comments take 10 each, so 46 - 10 - 10 = 26 characters are left for the name and
    // the 30 given are cut to that. The name's own old length does not count against it.
    EXPECT_TRUE(Set_3D_PSW_Text(t, 14, QString(30, QLatin1Char('N'))));
    EXPECT_EQ(t.PSW_Name, QString(26, QLatin1Char('N')));
    EXPECT_EQ(
        PSW_Prompt_For(14, QStringLiteral("Name"), QStringLiteral("Left"), t), QStringLiteral("Name\n\rLeft = 0"));
    // The name now takes 26 and the phone 10, so 46 - 36 = 10 of the 12 characters fit.
    EXPECT_TRUE(Set_3D_PSW_Text(t, 18, QString(12, QLatin1Char('C'))));
    EXPECT_EQ(t.PSW_Comments, QString(10, QLatin1Char('C')));
    EXPECT_FALSE(Set_3D_PSW_Text(t, 15, t.PSW_Phone));
    EXPECT_FALSE(Set_3D_PSW_Text(t, 16, QStringLiteral("x")));
}
