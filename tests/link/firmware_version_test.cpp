/*
 * Pins how a firmware version is read from text and what the program allows for it. Versions are
 * plain integers, major times 100 plus minor, and the tests compare the capability functions with
 * a table of ranges written out by hand, so a changed limit shows up at the exact version. The
 * remaining tests cover what the table cannot: differences between program variants, helper
 * functions that must agree with a capability, and values derived from the version such as
 * cylinder counts and block lengths.
 */
#include "link/firmware_version.h"
#include <QStringList>
#include <gtest/gtest.h>

TEST(Firmware_Version, Parse)
{
    // The part after the point is a whole number, not a decimal fraction: "2.3" is 2 x 100 + 3 =
    // 203, not 230. Text without a point is taken as the finished number. A missing or non-numeric
    // part on either side gives 0, the value for no usable version.
    for (auto [text, number] : { std::pair { "4.48", 448 }, { "2.3", 203 }, { "448", 448 }, { "4.x8", 0 },
             { "x.48", 0 }, { "", 0 }, { "3.00", 300 }, { "4.", 0 }, { ".48", 0 } })
        EXPECT_EQ(Parse_Version_Text(QString::fromLatin1(text)), number) << text;
}

TEST(Firmware_Version, ChainedIdentificationOf300Is230)
{
    int version = 300;
    QString text = QStringLiteral("3.00");
    EXPECT_TRUE(Normalize_Chained_Version(version, text));
    EXPECT_EQ(version, 230);
    EXPECT_EQ(text, QStringLiteral("2.30"));
    // Only 300 itself is renamed; its neighbour 301 returns false and keeps its number.
    version = 301;
    EXPECT_FALSE(Normalize_Chained_Version(version, text));
    EXPECT_EQ(version, 301);
}

TEST(Firmware_Version, KRModelAndByteOrder)
{
    // The KR range is 155 to 199 with both ends included.
    EXPECT_TRUE(Is_KR_Version(155));
    EXPECT_TRUE(Is_KR_Version(199));
    EXPECT_FALSE(Is_KR_Version(200));
    EXPECT_FALSE(Is_KR_Version(154));
    const uint8_t bytes[] = { 0x12, 0x34 };
    // The byte order of a reply word turns at version 400: below it the high byte comes first,
    // from it on the low byte, so the same two bytes read 0x1234 or 0x3412.
    EXPECT_EQ(Reply_Word(bytes, 399), 0x1234);
    EXPECT_EQ(Reply_Word(bytes, 400), 0x3412);
    // High byte first: 0x75 x 256 + 0x30 = 29952 + 48 = 30000.
    EXPECT_EQ(Join_Bytes(0x75, 0x30), 30000);
}

namespace
{

// The published ranges of each capability, as the controller maker lists them.
struct Capability_Ranges {
    Capability Test;
    // Inclusive ranges, separated by a comma and one blank. In_Published reads both ends, so a
    // single version would have to be written as "407-407".
    const char* Ranges;
};

// The values hold for the ViretoGAS variant. The gaps are part of the rule: 407-409 is often
// listed apart from a later start such as 420 or 444, and Gas_Accident leaves out 301 and 302. A
// limit changed in the capability code has to be changed here as well, or the sweep over all
// versions stops at the first difference.
const Capability_Ranges Published[] = {
    { Capability::RPM_Filter, "155-199, 240-399, 406-499, 506-599, 606-799, 810-899" },
    { Capability::RPM_Sensitivity, "301-349, 410-499, 510-599, 610-799, 810-899" },
    { Capability::Software_Level_Sensor, "155-199, 240-399, 407-499, 507-599, 607-799, 810-899" },
    { Capability::Petrol_Filter, "155-199, 240-399, 407-409, 420-499, 507-509, 520-599, 607-609, 620-799, 820-899" },
    { Capability::Power_Input, "155-199, 240-399, 407-409, 420-499, 507-509, 520-599, 607-609, 620-799, 820-899" },
    { Capability::Preheating, "155-199, 241-399, 407-409, 420-499, 507-509, 520-599, 607-609, 620-799, 820-899" },
    { Capability::Vaporizer_Switch_Back,
        "155-199, 243-399, 407-409, 423-499, 507-509, 523-599, 607-609, 623-799, 823-899" },
    { Capability::Injector_Set, "155-199, 245-399, 407-409, 425-499, 507-509, 525-599, 607-609, 625-799, 825-899" },
    { Capability::Automatic_Injection,
        "155-199, 246-399, 407-409, 426-499, 507-509, 526-599, 607-609, 626-799, 826-899" },
    { Capability::Automatic_Injection_Value,
        "155-199, 247-399, 407-409, 427-499, 507-509, 527-599, 607-609, 627-799, 827-899" },
    { Capability::Automatic_Calibration_Flag,
        "155-199, 248-399, 407-409, 428-499, 507-509, 528-599, 607-609, 628-799, 828-899" },
    { Capability::Automatic_Map_Correction, "407-409, 429-499, 507-509, 529-599, 607-609, 629-799, 829-899" },
    { Capability::Idle_Point_Marking,
        "155-199, 253-399, 407-409, 430-499, 507-509, 530-599, 607-609, 630-799, 830-899" },
    { Capability::Injection_Detection,
        "155-199, 253-399, 407-409, 435-499, 507-509, 535-599, 607-609, 635-799, 835-899" },
    { Capability::Gas_Injector_Link,
        "155-199, 253-399, 407-409, 438-499, 507-509, 538-599, 607-609, 638-799, 838-899" },
    { Capability::RPM_Grid, "155-199, 254-399, 407-409, 444-499, 507-509, 544-599, 607-609, 644-799, 844-899" },
    { Capability::Injector_Short_Circuit,
        "155-199, 255-399, 408-409, 445-499, 508-509, 545-599, 608-609, 645-799, 845-899" },
    { Capability::Injection_Correction, "155-199, 350-399, 446-499, 546-599, 646-799, 846-899" },
    { Capability::Gas_Accident, "155-199, 257-300, 303-399, 447-499, 547-599, 647-799, 847-899" },
    { Capability::MAZDA_Injection, "155-199, 258-300, 304-399, 448-499, 548-599, 648-799, 848-899" },
    { Capability::High_Pressure_Switch_Back, "155-199, 350-399, 450-499, 550-599, 650-799, 850-899" },
    { Capability::Service_Time, "155-199, 352-399, 452-499, 552-599, 652-799, 852-899" },
    { Capability::ST_Mileage, "155-199, 353-399, 453-499, 553-599, 653-799, 853-899" },
    { Capability::Blow_Off, "356-399, 456-499, 556-599, 656-799, 856-899" },
    { Capability::LANOS_Inject, "157-199, 357-399, 457-499, 557-599, 657-799, 857-899" },
    { Capability::Preheating_Temp, "159-199, 359-399" },
};

// Splits the text into ranges and each range into its two ends. With "257-300, 303-399" the
// version 300 matches the first range, 301 and 302 match none, and 303 matches the second.
bool In_Published(const char* ranges, int v)
{
    for (const QString& range : QString::fromLatin1(ranges).split(QStringLiteral(", "))) {
        const QStringList ends = range.split(QLatin1Char('-'));
        if (v >= ends[0].toInt() && v <= ends[1].toInt())
            return true;
    }
    return false;
}

} // namespace

TEST(Firmware_Capabilities, EveryVersionAgainstThePublishedRanges)
{
    // The sweep starts below the first range and ends above the last, so a capability left open at
    // the top is found too. The message names the capability by its enum number and the version.
    for (const auto& c : Published)
        for (int v = 0; v <= 1000; ++v)
            ASSERT_EQ(Has_Capability(c.Test, v, Program_Variant::ViretoGAS), In_Published(c.Ranges, v))
                << int(c.Test) << " at " << v;
}

TEST(Firmware_Capabilities, ProgramVariantsAndAliases)
{
    // The first and last versions of several ranges. They lack the capability in ViretoGAS but
    // have it in the other two variants; 458 below shows that the start is exactly 459.
    for (int v : { 459, 499, 559, 659, 799, 859, 899 }) {
        EXPECT_FALSE(Version_Has_Preheating_Temp(v, Program_Variant::ViretoGAS)) << v;
        EXPECT_TRUE(Version_Has_Preheating_Temp(v, Program_Variant::Zendar)) << v;
        EXPECT_TRUE(Version_Has_Preheating_Temp(v, Program_Variant::Sorvik)) << v;
    }
    EXPECT_FALSE(Version_Has_Preheating_Temp(458, Program_Variant::Zendar));
    // The same version can differ by variant: 300 lies in the table's 245-399 for ViretoGAS, yet
    // Sorvik refuses it.
    EXPECT_TRUE(Has_Capability(Capability::Injector_Set, 300, Program_Variant::ViretoGAS));
    EXPECT_FALSE(Has_Capability(Capability::Injector_Set, 300, Program_Variant::Sorvik));
    // The small grid is a narrower question than Capability::RPM_Grid: 444 has that capability but
    // not the small grid.
    EXPECT_TRUE(RPM_Grid_Small(160, Program_Variant::ViretoGAS));
    EXPECT_FALSE(RPM_Grid_Small(160, Program_Variant::Sorvik));
    EXPECT_TRUE(RPM_Grid_Small(300, Program_Variant::Sorvik));
    EXPECT_FALSE(RPM_Grid_Small(444, Program_Variant::ViretoGAS));
    // These helpers must give the same answer as the capability, or as the other helper, for every
    // version; otherwise two places in the program could disagree about one controller.
    for (int v = 0; v <= 1000; ++v) {
        ASSERT_EQ(Check_MAP_By_Version(v),
            Has_Capability(Capability::Automatic_Calibration_Flag, v, Program_Variant::ViretoGAS));
        ASSERT_EQ(Check_RPM_Grid_By_Version(v), Has_Capability(Capability::RPM_Grid, v, Program_Variant::ViretoGAS));
        ASSERT_EQ(RPM_Settings_Capable(v), RPM_Sensitiv_Supported(v));
        ASSERT_EQ(CNG_Capable(v), Has_Capability(Capability::Power_Input, v, Program_Variant::ViretoGAS));
    }
}

TEST(Firmware_Capabilities, EdgeCases)
{
    // 406 is the one version in the 400s with the RPM filter but without the petrol filter, which
    // starts at 407; the group has to be enabled for the first alone.
    EXPECT_TRUE(RPM_Filter_Group_Enabled(406));
    EXPECT_FALSE(Has_Capability(Capability::Petrol_Filter, 406, Program_Variant::ViretoGAS));
    EXPECT_TRUE(RPM_Filter_Group_Enabled(310));
    EXPECT_TRUE(RPM_Filter_Group_Enabled(510));
    EXPECT_FALSE(RPM_Filter_Group_Enabled(400));
    EXPECT_TRUE(Has_Capability(Capability::Injector_Short_Circuit, 409, Program_Variant::ViretoGAS));
    EXPECT_TRUE(Has_Capability(Capability::Injector_Short_Circuit, 408, Program_Variant::ViretoGAS));
    EXPECT_FALSE(Has_Capability(Capability::Injector_Short_Circuit, 407, Program_Variant::ViretoGAS));
    EXPECT_TRUE(Lambda_Corrector_Capable(646));
    EXPECT_FALSE(Lambda_Corrector_Capable(846));
    // In the KR range the flag decides: true switches automatic injection off for 160.
    EXPECT_FALSE(Automatic_Injection_Enabled(160, true));
    EXPECT_TRUE(Automatic_Injection_Enabled(160, false));
    // 360 is restricted even with the flag false, while 460 is restricted only with it true.
    EXPECT_TRUE(Yellow_Wire_Restricted(360, false));
    EXPECT_TRUE(Yellow_Wire_Restricted(460, true));
    EXPECT_FALSE(Yellow_Wire_Restricted(460, false));
    // Modes add up with the version, and the step from 2 goes to 4: the list holds mode numbers,
    // not a count.
    EXPECT_EQ(Yellow_Wire_Modes_Of(0), std::vector<int>({ 1 }));
    EXPECT_EQ(Yellow_Wire_Modes_Of(447), std::vector<int>({ 1, 2 }));
    EXPECT_EQ(Yellow_Wire_Modes_Of(452), std::vector<int>({ 1, 2, 4 }));
    // The scale changes between 446 and 447, so pressure codes from the two versions are not
    // interchangeable.
    EXPECT_DOUBLE_EQ(Pressure_Scale(447), 0.8479);
    EXPECT_DOUBLE_EQ(Pressure_Scale(446), 1.0);
    EXPECT_TRUE(Version_Keeps_Car_ID(230));
    EXPECT_FALSE(Version_Keeps_Car_ID(210));
    EXPECT_TRUE(Version_Keeps_Car_ID(160));
    // The check depends on both version and variant: 210 does not need it, nor does 205 under
    // Zendar.
    EXPECT_TRUE(Range_Check_Needed(205, Program_Variant::ViretoGAS));
    EXPECT_FALSE(Range_Check_Needed(210, Program_Variant::ViretoGAS));
    EXPECT_FALSE(Range_Check_Needed(205, Program_Variant::Zendar));
    // From 400 on the limit follows the hundreds and does not simply grow: 8, then 4 for 500, 6
    // for 600 and 8 again for 800.
    for (auto [v, cylinders] : { std::pair { 399, 4 }, { 400, 8 }, { 500, 4 }, { 600, 6 }, { 800, 8 } })
        EXPECT_EQ(Max_Cylinders(v), cylinders) << v;
    // The block grows from 4 to 6 at 400.
    EXPECT_EQ(Injector_Factor_Block_Length(399), 4);
    EXPECT_EQ(Injector_Factor_Block_Length(400), 6);
}

TEST(Firmware_Capabilities, ConditionsOfTheConfigurationModel)
{
    // Version 0 stands for no known firmware and grants neither condition.
    const Default_Conditions none = Default_Conditions_For(0, false, Program_Variant::ViretoGAS);
    EXPECT_FALSE(none.Power_Input);
    EXPECT_FALSE(none.Period_Packed);
    const Default_Conditions kr = Default_Conditions_For(160, true, Program_Variant::Zendar);
    EXPECT_TRUE(kr.Power_Input);
    EXPECT_TRUE(kr.Period_Packed);
    EXPECT_TRUE(kr.Connected);
    EXPECT_EQ(kr.Variant, Program_Variant::Zendar);
    EXPECT_EQ(kr.Firmware_Version, 160);
    // 438 is the first version with the injector link in the 400s, while injection correction
    // starts at 446.
    const Error_Capabilities errors = Error_Capabilities_For(438);
    EXPECT_TRUE(errors.Gas_Injector_Link);
    EXPECT_FALSE(errors.Injection_Correction);
}
