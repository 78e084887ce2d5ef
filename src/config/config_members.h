#pragma once
#include "config/configuration.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// One table describes every stored member of Configuration_Class: its car-file
// key, where it lives, its default, the range and step of its editor, the
// divisor of its display and the parameter code its change sends. Defaults,
// the range check, the car-file clamp and the change handlers all read it.

enum class Member_Kind { Integer, Flag, Option, Text };

enum class Member_Group {
    Identity, // Program_Name .. Work_Petrol
    Base, // switch-over, influence, sensors, injection, lambda, level
    Extended, // the extended parameter set
    Client, // identity stamp, car and owner data
    Internal, // held by the program, never in car files
};

// Which default routine sets the member.
enum class Default_Source {
    None, // no default routine sets it
    Base, // CFG_Set_Defaults
    Timing, // CFG_Default_Inject_Timing (through CFG_Set_Defaults)
    Extended, // CFG_Set_Extended_Defaults (through CFG_Set_Defaults)
    Sensor, // CFG_Set_Sensor_Defaults, once at creation
};

// Defaults that depend on a capability, the program or other members.
enum class Default_Rule {
    Fixed,
    Period_Save_Map, // 242 packed, else 100
    Power_Support, // 1400 with the power input, else the table value
    Power_Influence, // 50 with the power input, else the table value
    Zendar_CollPress, // Zendar: the table value with LPG, else 0
    Zendar_TempGas, // Zendar: the table value with LPG, else 20
    Zendar_Petrol_Filter, // Zendar: set on only without mono and non-sequential injection, else left
    Sorvik_Idle_RPM, // Sorvik: 900
    Sorvik_Service_Speed, // Sorvik: 25
    Not_In_Zendar, // Zendar's defaults leave it
    Zendar_Only, // only Zendar's defaults set it
};

// Conditions of the range check of received configurations.
enum class Check_Rule {
    Never,
    Always,
    Firmware_Above_204_Or_KR, // firmware above 204 or 155..199
};

enum class Comment_Rule {
    Key_Rem, // language text of key + "_Rem"
    Key_Text, // language text of the key itself
    Empty,
};

struct Member_Descriptor {
    const char* Key = "";
    Member_Kind Kind = Member_Kind::Integer;
    Member_Group Group = Member_Group::Base;
    int Configuration_Class::*Int_Field = nullptr;
    bool Configuration_Class::*Flag_Field = nullptr;
    QString Configuration_Class::*Text_Field = nullptr;
    Default_Source Source = Default_Source::None;
    int Default = 0; // integers and flags (0/1); options: 1-based position in their list
    Default_Rule Rule = Default_Rule::Fixed;
    int Min = 0; // editor range; Min == Max == 0 when there is no numeric editor
    int Max = 0;
    int Step = 1;
    int Divisor = 1; // the editor shows value / Divisor
    int Code = 0; // parameter code sent after a change (decimal), 0 none
    Check_Rule Check = Check_Rule::Never;
    Comment_Rule Comment = Comment_Rule::Key_Rem;

    bool Has_Range() const { return Min != 0 || Max != 0; }
    QString Key_Text() const { return QString::fromLatin1(Key); }
};

// Every member, in declaration order of the class.
const std::vector<Member_Descriptor>& Member_Table();
// Looks a member up by its key (exact); nullptr when there is none.
const Member_Descriptor* Find_Member(const QString& key);
// The language key of the text that describes a member in a car file's comment ("" for none).
QString Member_Comment_Key(const Member_Descriptor& d);

// Value access through a descriptor (flags as 0/1; options and texts are not integers).
int Member_Int(const Configuration_Class& cfg, const Member_Descriptor& d);
void Set_Member_Int(Configuration_Class& cfg, const Member_Descriptor& d, int value);
QString Member_Text(const Configuration_Class& cfg, const Member_Descriptor& d);
void Set_Member_Text(Configuration_Class& cfg, const Member_Descriptor& d, const QString& text);

// The option list an option member takes its text from.
QStringList Member_Options(const Member_Descriptor& d, Program_Variant variant);

// Whether the default routine of the program sets this member.
bool Sets_Default(const Member_Descriptor& d, Program_Variant variant);
// The default of an integer or flag member under the given conditions
// (some defaults depend on members of cfg, such as LPG_on).
int Member_Default(const Member_Descriptor& d, const Default_Conditions& conditions, const Configuration_Class& cfg);
// The default text of an option member.
QString Member_Default_Text(const Member_Descriptor& d, Program_Variant variant);
// Sets every member of the given default source (other members stay).
void Apply_Defaults(Configuration_Class& cfg, Default_Source source, const Default_Conditions& conditions);

// Clamp of a value read from a car file into its editor's range; the value
// stays when the member has no numeric editor.
int Clamp_To_Range(const Member_Descriptor& d, int value);

// Range check of a configuration received from firmware below 210.
struct Editor_Range {
    int Min = 0;
    int Max = 0;
};
struct Range_Check_Conditions {
    explicit Range_Check_Conditions(Program_Variant variant)
        : Variant(variant)
    {
    }
    int Firmware_Version = 0;
    bool Period_Packed = false;
    Program_Variant Variant;
    // The range an editor has at the moment, where it differs from the table
    // (the influence limits follow the supports); nullopt keeps the table's range.
    std::function<std::optional<Editor_Range>(const Member_Descriptor&)> Current_Range;
};
// Replaces each value outside its editor's range by its default, "Error" options
// by their default entry and the enforced timing of fixed injector types; sets
// and returns cfg.CFG_Corrected.
bool CFG_Check_Ranges(Configuration_Class& cfg, const Range_Check_Conditions& conditions);
// Whether a save-map period is valid: packed, both nibbles 1..15; plain, 1..255.
bool Period_Save_Map_Valid(int value, bool packed);

// Car-file keys of the configuration part in the order a new file receives
// them: identity, petrol to gas, gas to petrol, influence and support, RPM and
// sensors, petrol injection, gas injection, lambda, level sensor (Zendar has no
// Inject_Accelerator in its files).
QStringList Car_File_Base_Keys(Program_Variant variant);
// Car and owner keys in file order (Car_ID, the car, the owner, Date_Save).
QStringList Car_File_Client_Keys();
// Text appended to the comment of a base key (" < 5" for PG_Preheating).
QString Car_File_Comment_Suffix(const QString& key);
