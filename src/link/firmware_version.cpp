/*
 * Answers from a firmware version number, in places with the program variant, what a controller
 * can do and how its replies are to be read. Has_Capability holds the range tables. Firmware_Has
 * is the way in for callers without a variant and refuses the capabilities that need one, and
 * Set_Up_Has_Capability adds whether the full set-up is applied. The smaller tests build on these
 * or compare with fixed limits. No state is kept between calls, so a version must be parsed and
 * normalized before it is passed in.
 */
#include "link/firmware_version.h"
#include "config/program_profile.h"

namespace
{

// Ranges shared by several capabilities.
constexpr Version_Ranges Petrol_Filter_Ranges { { 155, 199 }, { 240, 399 }, { 407, 409 }, { 420, 499 }, { 507, 509 },
    { 520, 599 }, { 607, 609 }, { 620, 799 }, { 820, 899 } };

// A failed conversion still overwrites value, with 0, so the caller has to look at the result.
bool Parse_Int(const QString& text, int& value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

} // namespace

// Both ends count as inside. The ranges need no order, and an empty list gives false. Version 0
// lies below every range used here, so an unknown firmware has no capability.
bool Version_In(Version_Ranges ranges, int version)
{
    for (const auto& [low, high] : ranges)
        if (version >= low && version <= high)
            return true;
    return false;
}

int Parse_Version_Text(const QString& text)
{
    if (text.isEmpty())
        return 0;
    // The text is split at the first point only: "4.4.8" leaves "4.8" as the second part, which is
    // no integer, so the result is 0. "4." fails likewise on its empty second part.
    const auto point = text.indexOf(QLatin1Char('.'));
    int x = 0;
    if (point < 0)
        return Parse_Int(text, x) ? x : 0;
    int y = 0;
    if (!Parse_Int(text.left(point), x) || !Parse_Int(text.mid(point + 1), y))
        return 0;
    // The second part counts as a whole number, not as a decimal fraction, so "2.30" gives 230 but
    // "2.3" gives 203.
    return x * 100 + y;
}

bool Normalize_Chained_Version(int& version, QString& version_text)
{
    // This has to run before the capability tests: 300 lies in the 240-399 range of RPM_Filter,
    // while 230 lies in none of its ranges. A second call finds 230 and changes nothing.
    if (version != 300)
        return false;
    version = 230;
    version_text = QStringLiteral("2.30");
    return true;
}

bool Is_KR_Version(int version)
{
    return version >= 155 && version <= 199;
}

bool Reply_Little_Endian(int version)
{
    return version >= 400;
}

int Join_Bytes(int high, int low)
{
    // The masks keep a sign-extended byte from spoiling the sum: -1 counts as 255. The result
    // stays within 0 to 65535.
    return (high & 0xFF) * 256 + (low & 0xFF);
}

int Reply_Word(const uint8_t* bytes, int version)
{
    // The bytes 0x01, 0x2C read as 300 for version 399 and, swapped, as 11265 for version 400. Two
    // readable bytes are required.
    return Reply_Little_Endian(version) ? Join_Bytes(bytes[1], bytes[0]) : Join_Bytes(bytes[0], bytes[1]);
}

// The gaps in the tables matter, because a higher number does not mean more abilities: Preheating
// is present at 409, absent from 410 to 419 and present again at 420. The 700s share the range of
// the 600s, and no table goes beyond 899, so 900 and above have nothing. Keep the hundreds apart
// when changing a limit.
bool Has_Capability(Capability capability, int v, Program_Variant variant)
{
    switch (capability) {
    case Capability::RPM_Filter:
        return Version_In({ { 155, 199 }, { 240, 399 }, { 406, 499 }, { 506, 599 }, { 606, 799 }, { 810, 899 } }, v);
    case Capability::RPM_Sensitivity:
        return Version_In({ { 301, 349 }, { 410, 499 }, { 510, 599 }, { 610, 799 }, { 810, 899 } }, v);
    case Capability::Software_Level_Sensor:
        return Version_In({ { 155, 199 }, { 240, 399 }, { 407, 499 }, { 507, 599 }, { 607, 799 }, { 810, 899 } }, v);
    case Capability::Petrol_Filter:
    case Capability::Power_Input:
        return Version_In(Petrol_Filter_Ranges, v);
    case Capability::Preheating:
        return Version_In({ { 155, 199 }, { 241, 399 }, { 407, 409 }, { 420, 499 }, { 507, 509 }, { 520, 599 },
                              { 607, 609 }, { 620, 799 }, { 820, 899 } },
            v);
    case Capability::Vaporizer_Switch_Back:
        return Version_In({ { 155, 199 }, { 243, 399 }, { 407, 409 }, { 423, 499 }, { 507, 509 }, { 523, 599 },
                              { 607, 609 }, { 623, 799 }, { 823, 899 } },
            v);
    case Capability::Injector_Set:
        if (variant == Program_Variant::Sorvik)
            return false;
        return Version_In({ { 155, 199 }, { 245, 399 }, { 407, 409 }, { 425, 499 }, { 507, 509 }, { 525, 599 },
                              { 607, 609 }, { 625, 799 }, { 825, 899 } },
            v);
    case Capability::Automatic_Injection:
        return Version_In({ { 155, 199 }, { 246, 399 }, { 407, 409 }, { 426, 499 }, { 507, 509 }, { 526, 599 },
                              { 607, 609 }, { 626, 799 }, { 826, 899 } },
            v);
    case Capability::Automatic_Injection_Value:
        return Version_In({ { 155, 199 }, { 247, 399 }, { 407, 409 }, { 427, 499 }, { 507, 509 }, { 527, 599 },
                              { 607, 609 }, { 627, 799 }, { 827, 899 } },
            v);
    case Capability::Automatic_Calibration_Flag:
        return Version_In({ { 155, 199 }, { 248, 399 }, { 407, 409 }, { 428, 499 }, { 507, 509 }, { 528, 599 },
                              { 607, 609 }, { 628, 799 }, { 828, 899 } },
            v);
    // Unlike its neighbours this table has no range below 407, so the KR versions 155-199 and the
    // 300s lack the capability.
    case Capability::Automatic_Map_Correction:
        return Version_In(
            { { 407, 409 }, { 429, 499 }, { 507, 509 }, { 529, 599 }, { 607, 609 }, { 629, 799 }, { 829, 899 } }, v);
    case Capability::Idle_Point_Marking:
        return Version_In({ { 155, 199 }, { 253, 399 }, { 407, 409 }, { 430, 499 }, { 507, 509 }, { 530, 599 },
                              { 607, 609 }, { 630, 799 }, { 830, 899 } },
            v);
    case Capability::Injection_Detection:
        return Version_In({ { 155, 199 }, { 253, 399 }, { 407, 409 }, { 435, 499 }, { 507, 509 }, { 535, 599 },
                              { 607, 609 }, { 635, 799 }, { 835, 899 } },
            v);
    case Capability::Gas_Injector_Link:
        return Version_In({ { 155, 199 }, { 253, 399 }, { 407, 409 }, { 438, 499 }, { 507, 509 }, { 538, 599 },
                              { 607, 609 }, { 638, 799 }, { 838, 899 } },
            v);
    case Capability::RPM_Grid:
        return Version_In({ { 155, 199 }, { 254, 399 }, { 407, 409 }, { 444, 499 }, { 507, 509 }, { 544, 599 },
                              { 607, 609 }, { 644, 799 }, { 844, 899 } },
            v);
    case Capability::Injector_Short_Circuit:
        return Version_In({ { 155, 199 }, { 255, 399 }, { 408, 409 }, { 445, 499 }, { 508, 509 }, { 545, 599 },
                              { 608, 609 }, { 645, 799 }, { 845, 899 } },
            v);
    case Capability::Injection_Correction:
        return Version_In({ { 155, 199 }, { 350, 399 }, { 446, 499 }, { 546, 599 }, { 646, 799 }, { 846, 899 } }, v);
    // 301 and 302 lack this although 300 and 303 have it; the gap of MAZDA_Injection below takes
    // in 303 as well.
    case Capability::Gas_Accident:
        return Version_In(
            { { 155, 199 }, { 257, 300 }, { 303, 399 }, { 447, 499 }, { 547, 599 }, { 647, 799 }, { 847, 899 } }, v);
    case Capability::MAZDA_Injection:
        return Version_In(
            { { 155, 199 }, { 258, 300 }, { 304, 399 }, { 448, 499 }, { 548, 599 }, { 648, 799 }, { 848, 899 } }, v);
    case Capability::High_Pressure_Switch_Back:
        return Version_In({ { 155, 199 }, { 350, 399 }, { 450, 499 }, { 550, 599 }, { 650, 799 }, { 850, 899 } }, v);
    case Capability::Service_Time:
        return Version_In({ { 155, 199 }, { 352, 399 }, { 452, 499 }, { 552, 599 }, { 652, 799 }, { 852, 899 } }, v);
    case Capability::ST_Mileage:
        return Version_In({ { 155, 199 }, { 353, 399 }, { 453, 499 }, { 553, 599 }, { 653, 799 }, { 853, 899 } }, v);
    case Capability::Blow_Off:
        return Version_In({ { 356, 399 }, { 456, 499 }, { 556, 599 }, { 656, 799 }, { 856, 899 } }, v);
    case Capability::LANOS_Inject:
        return Version_In({ { 157, 199 }, { 357, 399 }, { 457, 499 }, { 557, 599 }, { 657, 799 }, { 857, 899 } }, v);
    case Capability::Preheating_Temp:
        // Version 460 has the capability in the other programs but not in this one, whose table
        // ends at 399.
        if (variant == Program_Variant::ViretoGAS)
            return Version_In({ { 159, 199 }, { 359, 399 } }, v);
        return Version_In({ { 159, 199 }, { 359, 399 }, { 459, 499 }, { 559, 599 }, { 659, 799 }, { 859, 899 } }, v);
    }
    // Every enumerator has a case above, so only a value outside the enum gets here. Leaving out a
    // default label lets the compiler warn about a new enumerator without a case.
    return false;
}

bool Same_In_Every_Program(Capability capability)
{
    // This must name exactly the capabilities for which Has_Capability looks at the variant. One
    // missing here would be answered by Firmware_Has from Sorvik's table for every program.
    return capability != Capability::Injector_Set && capability != Capability::Preheating_Temp;
}

bool Firmware_Has(Capability capability, int v)
{
    // The assertion stops a debug build; where assertions are compiled out, the test below still
    // answers false.
    Q_ASSERT(Same_In_Every_Program(capability));
    if (!Same_In_Every_Program(capability))
        return false;
    // Any program gives the same answer here.
    return Has_Capability(capability, v, Program_Variant::Sorvik);
}

bool RPM_Filter_Group_Enabled(int v)
{
    return Firmware_Has(Capability::RPM_Filter, v)
        || Version_In({ { 301, 349 }, { 406, 410 }, { 506, 510 }, { 606, 610 } }, v);
}

bool Lambda_Corrector_Capable(int v)
{
    // Of the Injection_Correction ranges this takes away 846-899, while 646-799 stay.
    return Firmware_Has(Capability::Injection_Correction, v) && !(v >= 800 && v <= 900);
}

bool RPM_Grid_Small(int v, Program_Variant variant)
{
    if (variant == Program_Variant::Sorvik)
        return v >= 254 && v <= 399;
    return Version_In({ { 155, 199 }, { 254, 399 } }, v);
}

bool Automatic_Injection_Enabled(int v, bool kr_model)
{
    return !kr_model && Firmware_Has(Capability::Automatic_Injection, v);
}

bool Yellow_Wire_Restricted(int v, bool kr_model)
{
    return kr_model || (v >= 350 && v <= 399);
}

std::vector<int> Yellow_Wire_Modes_Of(int v)
{
    // Both arguments are plain truth values, so swapping them would compile unnoticed.
    return Supported_Yellow_Wire_Modes(
        Firmware_Has(Capability::Gas_Accident, v), Firmware_Has(Capability::Service_Time, v));
}

double Pressure_Scale(int v)
{
    return Firmware_Has(Capability::Gas_Accident, v) ? 0.8479 : 1.0;
}

bool Set_Up_Has_Capability(Capability capability, int v, bool full_set_up, Program_Variant variant)
{
    // The listed capabilities ignore full_set_up. In the reduced set-up version 460 still has
    // Service_Time but not Petrol_Filter, though its number is in both tables. A new capability
    // falls under default and is thus off in the reduced set-up until it is listed here.
    switch (capability) {
    case Capability::Service_Time:
    case Capability::ST_Mileage:
    case Capability::Blow_Off:
    case Capability::LANOS_Inject:
    case Capability::Preheating_Temp:
        return Has_Capability(capability, v, variant);
    default:
        return full_set_up && Has_Capability(capability, v, variant);
    }
}

double Set_Up_Pressure_Scale(int v, bool full_set_up)
{
    return full_set_up ? Pressure_Scale(v) : 1.0;
}

bool Version_Keeps_Car_ID(int v)
{
    return Is_KR_Version(v) || v >= 220;
}

bool Range_Check_Needed(int v, Program_Variant variant)
{
    // An unknown version, 0, is below 210 too, so it is checked wherever the profile asks for the
    // check.
    return Program_Profile::Of(variant).Range_Check_On_Receive && v < 210;
}

int Max_Cylinders(int v)
{
    // The limits must be tested from the highest down, as the count does not grow with the
    // version: 450 gives 8, 550 gives 4, 750 gives 6, and 0 falls through to 4.
    if (v >= 800)
        return 8;
    if (v >= 600)
        return 6;
    if (v >= 500)
        return 4;
    if (v >= 400)
        return 8;
    return 4;
}

int Injector_Factor_Block_Length(int v)
{
    return v >= 400 ? 6 : 4;
}

Default_Conditions Default_Conditions_For(int version, bool connected, Program_Variant variant)
{
    Default_Conditions conditions(variant);
    conditions.Connected = connected;
    conditions.Power_Input = Has_Capability(Capability::Power_Input, version, variant);
    // The packed period follows the calibration flag's table: 427 is unpacked, 428 packed.
    conditions.Period_Packed = Has_Capability(Capability::Automatic_Calibration_Flag, version, variant);
    conditions.Firmware_Version = version;
    return conditions;
}

Error_Capabilities Error_Capabilities_For(int version)
{
    // The two answers go by position, so their order must be kept. They do differ: version 440
    // gives true, then false.
    return { Firmware_Has(Capability::Gas_Injector_Link, version),
        Firmware_Has(Capability::Injection_Correction, version) };
}
