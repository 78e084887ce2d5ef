/*
 * Pins down the rules around the extended configuration parameters: which keys are read and
 * written for a program variant, which member and comment belong to a key, and how dependent
 * values are limited or reset. The tests call free functions directly, mostly on a local
 * Configuration_Class. In the influence tests a table pairs factors with their support value, a
 * group collects pointers to its factors, and the limiter steps such factors in place. Several
 * tests reuse one cfg across calls, so the order of their statements matters.
 */
#include "config/extended_parameters.h"
#include <gtest/gtest.h>

// Checks positions as well as presence, because the written order depends on the variant:
// ViretoGAS puts Blow_Off_Valve_ON before Blow_Off_Mode_ON, while Sorvik and Zendar put it after.
TEST(Extended_Keys, FileOrderPerProgram)
{
    const QStringList vireto = Extended_Write_Keys(Program_Variant::ViretoGAS, false);
    EXPECT_EQ(vireto.size(), 74);
    EXPECT_EQ(vireto.first(), QStringLiteral("RPM_Sensitiv"));
    EXPECT_EQ(vireto.last(), QStringLiteral("PG_Preheating_Temp"));
    EXPECT_LT(vireto.indexOf(QStringLiteral("Blow_Off_Valve_ON")), vireto.indexOf(QStringLiteral("Blow_Off_Mode_ON")));
    EXPECT_EQ(vireto.indexOf(QStringLiteral("Supp_Lambda")) + 1, vireto.indexOf(QStringLiteral("Infl_Lambda")));

    // With true as second argument the list holds Supp_Power in place of Supp_Lambda, not in
    // addition to it.
    const QStringList power = Extended_Write_Keys(Program_Variant::ViretoGAS, true);
    EXPECT_TRUE(power.contains(QStringLiteral("Supp_Power")));
    EXPECT_FALSE(power.contains(QStringLiteral("Supp_Lambda")));

    const QStringList sorvik = Extended_Write_Keys(Program_Variant::Sorvik, false);
    EXPECT_FALSE(sorvik.contains(QStringLiteral("PG_Petrol_Valve")));
    EXPECT_GT(sorvik.indexOf(QStringLiteral("Blow_Off_Valve_ON")), sorvik.indexOf(QStringLiteral("Blow_Off_Mode_ON")));

    const QStringList zendar = Extended_Write_Keys(Program_Variant::Zendar, false);
    EXPECT_TRUE(zendar.contains(QStringLiteral("PG_Petrol_Valve")));
    EXPECT_GT(zendar.indexOf(QStringLiteral("Blow_Off_Valve_ON")), zendar.indexOf(QStringLiteral("Blow_Off_Mode_ON")));

    const QStringList read = Extended_Read_Keys(Program_Variant::ViretoGAS, false);
    const auto auto_filter = read.indexOf(QStringLiteral("RPM_AutoFilter"));
    EXPECT_EQ(read.mid(auto_filter + 1, 4),
        QStringList({ "GP_RPM_Temp", "GP_RPM_Petrol", "GP_RPM_Gas", "SaveMap_RPM_From" }));

    // Every key names a member.
    for (const QString& key : read)
        EXPECT_NE(Extended_Member_For_Key(key, false), nullptr) << key.toStdString();
}

TEST(Extended_Keys, PowerKeysStandForTheLambdaPair)
{
    // Int_Field is a pointer to member, so this shows that Supp_Power is stored in Supp_Lambda:
    // the flag changes the key in the file, not the storage behind it.
    EXPECT_EQ(
        Extended_Member_For_Key(QStringLiteral("Supp_Power"), true)->Int_Field, &Configuration_Class::Supp_Lambda);
    // A file written with the power input, read without it: the keys are ignored.
    EXPECT_EQ(Extended_Member_For_Key(QStringLiteral("Infl_Power"), false), nullptr);
    // The exclusion works in both directions: with the power input on, a lambda key finds no
    // member and cannot overwrite what a power key has set.
    EXPECT_EQ(Extended_Member_For_Key(QStringLiteral("Infl_Lambda"), true), nullptr);
}

TEST(Extended_Keys, Comments)
{
    const auto V = Program_Variant::ViretoGAS;
    // The checks cover three outcomes: the key with _Rem added, the key itself as its own comment
    // key, and an empty string for an entry without a comment.
    EXPECT_EQ(Extended_Comment_Key(QStringLiteral("RPM_Sensitiv"), V), QStringLiteral("RPM_Sensitiv_Rem"));
    EXPECT_EQ(Extended_Comment_Key(QStringLiteral("Supp_Power"), V), QStringLiteral("Supp_Power_Rem"));
    EXPECT_EQ(Extended_Comment_Key(QStringLiteral("Enrichment_Petrol_ON"), V), QStringLiteral("Enrichment_Petrol_ON"));
    EXPECT_EQ(
        Extended_Comment_Key(QStringLiteral("Enrichment_Petrol_mls"), V), QStringLiteral("Enrichment_Petrol_mls"));
    for (const char* key : { "GP_Pressure_High_ON", "Blow_Off_Valve_ON", "Blow_Off_Mode_ON", "Blow_Off_Full_Group_ON",
             "Blow_Off_Press_High", "Blow_Off_Press_Low", "Blow_Off_Gas_Pulse", "Blow_Off_Gas_Period" })
        EXPECT_TRUE(Extended_Comment_Key(QString::fromLatin1(key), V).isEmpty()) << key;
    EXPECT_EQ(Extended_Comment_Key(QStringLiteral("LANOS_ON_Inject"), V), QStringLiteral("LANOS_ON_Inject_Rem"));
    // The same key can have a comment in one variant and none in another, so the caller has to
    // pass the variant of the file being written.
    EXPECT_TRUE(Extended_Comment_Key(QStringLiteral("LANOS_ON_Inject"), Program_Variant::Sorvik).isEmpty());
    EXPECT_TRUE(Extended_Comment_Key(QStringLiteral("PG_Preheating_Temp"), Program_Variant::Sorvik).isEmpty());
}

// One run of the limiter: Factors are stepped in place to Expected, while Min and Max are the
// returned editor range. The limit is 25500 x Code shifted right by Shift and capped at 95; with
// Signed false, Min is 0 instead of mirroring Max.
struct Limit_Case {
    std::vector<int> Factors;
    int Code;
    int Shift;
    bool Signed;
    std::vector<int> Expected;
    int Min, Max;
};

TEST(Influence_Limiter, StepsTowardZeroAndStopsThere)
{
    // Factors move in steps of 5 and are not clamped to the limit, so they keep their remainder:
    // -93 passes -88, -83 and -78 and stops at -73. At 78 the product 78 x 32768 = 2555904 still
    // exceeds 2550000; at 73 it is 2392064.
    const Limit_Case cases[] = {
        // c = 100: limit 100 x 25500 / 32768 = 77; 80 is lowered to 75 (245.76 <= 255)
        { { 80, -80, 20, 75 }, 100, 15, true, { 75, -75, 20, 75 }, -77, 77 },
        // a factor that is no multiple of 5 ends at zero, never beyond it
        { { 7, -7, -400 }, 1, 15, true, { 0, 0, 0 }, 0, 0 },
        // a large negative factor from a file steps up to the limit
        { { -400 }, 100, 15, true, { -75 }, -77, 77 },
        { { -93 }, 100, 15, true, { -73 }, -77, 77 },
        // wide limits are capped at 95
        { { 90, -90 }, 1000, 15, true, { 90, -90 }, -95, 95 },
        // support code 0: no stepping, editor range 0..0
        { { 80, -400 }, 0, 15, true, { 80, -400 }, 0, 0 },
        // gas temperature: support 10 gives 62, 0.65 becomes 0.60
        { { 65 }, 10, 12, true, { 60 }, -62, 62 },
        // lambda/power: minimum stays 0
        { { 50 }, 700, 15, false, { 50 }, 0, 95 },
    };
    for (const auto& c : cases) {
        std::vector<int> factors = c.Factors;
        std::vector<int*> pointers;
        // The limiter writes through these pointers, so factors must not grow after this point; a
        // reallocation would leave them dangling.
        for (int& f : factors)
            pointers.push_back(&f);
        const Influence_Limit limit = Limit_Influence_Factors(pointers, c.Code, c.Shift, c.Signed);
        EXPECT_EQ(factors, c.Expected) << c.Code;
        EXPECT_EQ(limit.Min, c.Min) << c.Code;
        EXPECT_EQ(limit.Max, c.Max) << c.Code;
        // Checks the bound by itself, without the expected list. Code 0 is left out because the
        // bound would then be 0, while the limiter leaves 80 and -400 as they are.
        if (c.Code > 0) {
            for (int f : factors) {
                EXPECT_LE(static_cast<long long>(std::abs(f)) << c.Shift, 25500LL * c.Code);
            }
        }
    }
}

TEST(Influence_Limiter, Groups)
{
    Configuration_Class cfg;
    cfg.Supp_TempGas = 40;
    cfg.Supp_Lambda = 1400;
    EXPECT_EQ(Influence_Group_Factors(cfg, Influence_Group::CollPress_B).size(), 4u);
    // The pointers lead into cfg itself, so limiting a group changes the configuration directly.
    EXPECT_EQ(Influence_Group_Factors(cfg, Influence_Group::CollPress_S)[3], &cfg.Infl_CollPress_S3);
    EXPECT_EQ(Influence_Group_Support(cfg, Influence_Group::TempGas_B), 40);
    // The smaller shift lets the same support code allow a factor eight times as large: code 10
    // gives 62 with shift 12 but only 7 with shift 15.
    EXPECT_EQ(Influence_Group_Shift(Influence_Group::TempGas_S), 12);
    EXPECT_EQ(Influence_Group_Shift(Influence_Group::Lambda), 15);
}

TEST(Percent_To_Factor128, Examples)
{
    // The conversion rounds up: 1 percent is 1.28 and becomes 2, 2 percent is 2.56 and becomes 3,
    // and 199 percent is 254.72 and becomes 255, the largest value a byte holds.
    for (auto [p, v] : { std::pair { 0, 0 }, { 1, 2 }, { 50, 64 }, { 100, 128 }, { 199, 255 }, { 2, 3 } })
        EXPECT_EQ(Percent_To_Factor128(p), v) << p;
}

TEST(Error_Entries, WhichErrorsAreWritten)
{
    const Error_Capabilities none;
    const Error_Capabilities link { true, false };
    const Error_Capabilities correction { false, true };
    EXPECT_TRUE(CFG_Error_Entries(0, 0, none).empty());
    EXPECT_TRUE(CFG_Error_Entries(0x80, 0, correction).empty());
    EXPECT_TRUE(CFG_Error_Entries(0x80, 0, none).empty());

    const auto entries = CFG_Error_Entries(0, 0x0A, link);
    // Two set bits give three entries, so a bit may stand for more than one message, and the
    // number in the key counts entries, not bits. ASSERT stops the test here, before a shorter
    // vector is indexed.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Key, QStringLiteral("Total error 1"));
    EXPECT_EQ(entries[0].Message_Key, QStringLiteral("Memo_ERR_Link_Inject_1"));
    EXPECT_EQ(entries[1].Message_Key, QStringLiteral("Memo_ERR_Link_Inject_2"));
    EXPECT_EQ(entries[1].Comment, QStringLiteral("ErrPress 02"));
    EXPECT_EQ(entries[2].Key, QStringLiteral("Total error 3"));
    EXPECT_EQ(entries[2].Message_Key, QStringLiteral("Memo_ERR_Short_Circuit"));

    // Without the link capability those bits write nothing.
    EXPECT_TRUE(CFG_Error_Entries(0, 0x0E, none).empty());

    const auto all = CFG_Error_Entries(0x11, 0xFF, { true, true });
    // The order does not follow the bit values throughout: the first byte's entries come first,
    // and in the second byte 0x10 directly follows 0x01.
    ASSERT_EQ(all.size(), 11u);
    EXPECT_EQ(all[0].Comment, QStringLiteral("ErrTemp 01"));
    EXPECT_EQ(all[1].Comment, QStringLiteral("ErrTemp 10"));
    EXPECT_EQ(all[2].Comment, QStringLiteral("ErrPress 01"));
    EXPECT_EQ(all[3].Comment, QStringLiteral("ErrPress 10"));
    EXPECT_EQ(all[10].Message_Key, QStringLiteral("Memo_ERR_KS_Calibr"));
    EXPECT_EQ(all[10].Key, QStringLiteral("Total error 11"));
}

TEST(Error_Entries, StoredEntriesAreRecognised)
{
    // Two shapes count as stored: the whole key "Total error 2", or the key TOTAL with the rest of
    // the name at the start of its value. Neither half is enough alone, as the two negative checks
    // show.
    EXPECT_TRUE(Is_Stored_Error_Entry(QStringLiteral("TOTAL"), QStringLiteral("error 3 Short circuit")));
    EXPECT_TRUE(Is_Stored_Error_Entry(QStringLiteral("Total error 2"), QStringLiteral("x")));
    EXPECT_FALSE(Is_Stored_Error_Entry(QStringLiteral("TOTAL"), QStringLiteral("42")));
    EXPECT_FALSE(Is_Stored_Error_Entry(QStringLiteral("PG_TEMPER"), QStringLiteral("error 1")));
}

TEST(Yellow_Wire, ModesAndSelection)
{
    EXPECT_EQ(Supported_Yellow_Wire_Modes(false, false), std::vector<int>({ 1 }));
    // Mode 1 is offered whatever the flags are; the first flag adds 2 and the second adds 4.
    EXPECT_EQ(Supported_Yellow_Wire_Modes(true, true), std::vector<int>({ 1, 2, 4 }));
    EXPECT_EQ(Supported_Yellow_Wire_Modes(false, true), std::vector<int>({ 1, 4 }));
    Configuration_Class cfg;
    const std::vector<int> modes { 1, 2, 4 };
    // The last argument is an index into modes, not a mode number: 1 picks mode 2 and 2 picks mode
    // 4. The choice also sets PG_Petrol_Valve, on for mode 2 and off for mode 4.
    EXPECT_TRUE(CFG_Yellow_Wire_Select(cfg, modes, 1));
    EXPECT_EQ(cfg.PG_Yellow_Wire, 2);
    EXPECT_TRUE(cfg.PG_Petrol_Valve);
    EXPECT_TRUE(CFG_Yellow_Wire_Select(cfg, modes, 2));
    EXPECT_EQ(cfg.PG_Yellow_Wire, 4);
    EXPECT_FALSE(cfg.PG_Petrol_Valve);
    // An index outside 0 to 2 is refused, and mode 4 from the last accepted call remains.
    EXPECT_FALSE(CFG_Yellow_Wire_Select(cfg, modes, -1));
    EXPECT_FALSE(CFG_Yellow_Wire_Select(cfg, modes, 3));
    EXPECT_EQ(cfg.PG_Yellow_Wire, 4);
}

TEST(Service_Timer_And_Blow_Off, Rules)
{
    Configuration_Class cfg;
    cfg.Service_Time = 200;
    cfg.Service_Time_Speed = 20;
    cfg.Service_Time_Cnt = 90;
    // The mileage is 200 x 20 = 4000; the counter is divided by 60, so 90 gives 1.5 hours.
    EXPECT_EQ(Service_Mileage(cfg), 4000);
    EXPECT_DOUBLE_EQ(Service_Remaining_Hours(cfg), 1.5);

    const auto rule = Blow_Off_Period_Rule(100, 4);
    ASSERT_TRUE(rule);
    // Min is a multiple of Step: 20 for four injectors and 24 for six, the first multiple of 6
    // from 20 upward. Zero injectors give no rule, so a caller has to test the result before using
    // it.
    EXPECT_EQ(rule->Min, 20);
    EXPECT_EQ(rule->Step, 4);
    EXPECT_EQ(Blow_Off_Period_Rule(100, 6)->Min, 24);
    EXPECT_FALSE(Blow_Off_Period_Rule(100, 0));

    cfg.Blow_Off_Gas_Pulse = 100;
    cfg.Inject_Num = 4;
    // 12 lies below the minimum of 20 and is raised to it; 120 is a multiple of 4 above the
    // minimum and must stay.
    cfg.Blow_Off_Gas_Period = 12;
    CFG_BO_Gas_Period_Update(cfg);
    EXPECT_EQ(cfg.Blow_Off_Gas_Period, 20);
    cfg.Blow_Off_Gas_Period = 120;
    CFG_BO_Gas_Period_Update(cfg);
    EXPECT_EQ(cfg.Blow_Off_Gas_Period, 120);
}

TEST(Extended_Defaults, ZendarLeavesThePetrolFilterWithMonoInjection)
{
    Default_Conditions Zendar(Program_Variant::Zendar);
    Zendar.Variant = Program_Variant::Zendar;
    Configuration_Class cfg;
    // Only Zendar together with mono injection leaves the filter alone; either condition by itself
    // still switches it on. The second call relies on the false kept by the first.
    cfg.MonoInject = true;
    cfg.Petrol_Filter_ON = false;
    CFG_Set_Extended_Defaults(cfg, Zendar);
    EXPECT_FALSE(cfg.Petrol_Filter_ON);
    CFG_Set_Extended_Defaults(cfg, Default_Conditions(Program_Variant::ViretoGAS));
    EXPECT_TRUE(cfg.Petrol_Filter_ON);
    cfg.MonoInject = false;
    cfg.Petrol_Filter_ON = false;
    CFG_Set_Extended_Defaults(cfg, Zendar);
    EXPECT_TRUE(cfg.Petrol_Filter_ON);
}

TEST(Service_Timer, ReminderAndCapabilities)
{
    Configuration_Class cfg;
    cfg.Service_Time = 200;
    cfg.Service_Time_Cnt = 0;
    cfg.Service_Time_Block = true;
    // With the counter at zero, Service_Time_Block decides between Add and Remove. Without the
    // capability, or with a counter of 5, no action is due.
    EXPECT_EQ(CFG_Service_Timer_Message(cfg, true), Service_Message_Action::Add);
    EXPECT_EQ(CFG_Service_Timer_Message(cfg, false), Service_Message_Action::None);
    cfg.Service_Time_Block = false;
    EXPECT_EQ(CFG_Service_Timer_Message(cfg, true), Service_Message_Action::Remove);
    cfg.Service_Time_Cnt = 5;
    EXPECT_EQ(CFG_Service_Timer_Message(cfg, true), Service_Message_Action::None);

    cfg.PG_Yellow_Wire = 4;
    EXPECT_EQ(CFG_Apply_Capabilities(cfg, true, true), std::vector<int>({ 1, 2, 4 }));
    // The wire goes back to mode 1 even though 4 is in the returned list. Service_Time survives
    // this call and is cleared, with its counter, only by the next one.
    EXPECT_EQ(cfg.PG_Yellow_Wire, 1);
    EXPECT_EQ(cfg.Service_Time, 200);
    EXPECT_EQ(CFG_Apply_Capabilities(cfg, false, false), std::vector<int>({ 1 }));
    EXPECT_EQ(cfg.Service_Time, 0);
    EXPECT_EQ(cfg.Service_Time_Cnt, 0);
}

// The influence table and the member table name the same member and code for each key.
TEST(Influence_Table, AgreesWithTheMemberTable)
{
    ASSERT_EQ(Influence_Table().size(), 17u);
    // Counts up by one per entry from the first extended code, so an entry inserted or moved
    // without renumbering fails.
    int code = Code_Supp_CollPress;
    for (const Influence_Entry& entry : Influence_Table()) {
        SCOPED_TRACE(entry.Key);
        EXPECT_EQ(entry.Code, code++) << "the extended codes follow each other";
        const Member_Descriptor* member = Find_Member(QString::fromLatin1(entry.Key));
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->Int_Field, entry.Member);
        EXPECT_EQ(member->Code, entry.Code);
        // Compares addresses, so the lookup has to return the entry inside the table itself and
        // not a copy.
        EXPECT_EQ(Find_Influence_Entry(entry.Code), &entry);
        EXPECT_EQ(entry.Is_Factor, entry.Support != nullptr);
    }
    // Between 0x88 and 0x9A lie 17 codes, as many as the table has entries; a lookup with either
    // of the two must give null, not a neighbour.
    EXPECT_EQ(Find_Influence_Entry(0x88), nullptr);
    EXPECT_EQ(Find_Influence_Entry(0x9A), nullptr);
    Configuration_Class cfg;
    cfg.Supp_TempGas = 33;
    EXPECT_EQ(Influence_Group_Support(cfg, Influence_Group::TempGas_B), 33);
    EXPECT_EQ(Influence_Group_Factors(cfg, Influence_Group::CollPress_B),
        (std::vector<int*> {
            &cfg.Infl_CollPress_B0, &cfg.Infl_CollPress_B1, &cfg.Infl_CollPress_B2, &cfg.Infl_CollPress_B3 }));
}
