/*
 * Moves a car's configuration, calibration and client data between memory and a car file, and
 * tracks whether the fitter's changes have reached the controller or a file. A load checks the
 * file first, then fills Config and lets the hooks read grid, factors and maps. A save composes a
 * Key_File, commits it and adds history copies. Held_Edits, Read_Over_Edits and Snapshot preserve
 * unsent changes around a controller read. Order matters there, because Unsent_Edits_Kept makes
 * the Config of that moment the state a discard returns to.
 */
#include "config/car_file.h"
#include "config/config_history.h"
#include "config/config_members.h"
#include "config/option_lists.h"
#include "config/program_profile.h"
#include "config/settings.h"
#include "platform/paths.h"
#include "platform/random_source.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{

constexpr int Wire_Word_Max = 0xFFFF;
constexpr int Operating_Time_Max = 0xFFFFFF; // three bytes in the identification

bool Is_Temp_File(const QString& name)
{
    return name.compare(QLatin1String(Temp_Car_File_Name), Qt::CaseInsensitive) == 0;
}

// The bound of a number without an editor: what the controller can hold.
int Clamp_Unranged(const Member_Descriptor& d, int value)
{
    // The two operating times span three bytes, the other numbers two: 70000 stays 70000 for
    // Work_Gas but becomes 65535 elsewhere. Negative values become 0.
    const int high = (d.Int_Field == &Configuration_Class::Work_Gas || d.Int_Field == &Configuration_Class::Work_Petrol)
        ? Operating_Time_Max
        : Wire_Word_Max;
    return std::clamp(value, 0, high);
}

QByteArray Number(int value)
{
    return QByteArray::number(value);
}

QByteArray Bool_Text(bool value)
{
    return value ? QByteArrayLiteral("True") : QByteArrayLiteral("False");
}

// A text value must stay on its line: a line break would start a key of its own.
QString One_Line(const QString& text)
{
    // Both break characters are replaced separately, so a "\r\n" pair turns into two spaces.
    QString line = text;
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

// QFileInfo gives size 0 for a missing file, so this answers false for one; callers that need the
// file test for it themselves.
bool File_Too_Large(const QString& path)
{
    return QFileInfo(path).size() > Car_File_Size_Limit;
}

// A file without one key of a car file (random bytes, another program's file) holds no car to load.
bool Holds_Car_File_Key(const Key_File& file)
{
    static const QByteArray prefixes[] = { "ACB_INJECT_FACTOR", "GAS_POINT_", "PETROL_POINT_", "LAMBDA_CORR_",
        "SUPP_POWER", "INFL_POWER", "COLS_", "ROWS_", "CELL_" };
    // One matching key is enough. The prefixes catch families of numbered keys, the member table
    // catches the single ones, and both sides are upper-cased so that the spelling in the file
    // does not matter. Internal members do not count as evidence of a car file.
    for (const QByteArray& key : file.Key_File_Keys) {
        const QByteArray upper = Key_Upper(key);
        for (const QByteArray& prefix : prefixes)
            if (upper.startsWith(prefix))
                return true;
        for (const Member_Descriptor& d : Member_Table())
            if (d.Group != Member_Group::Internal && upper == Key_Upper(QByteArray(d.Key)))
                return true;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------- helpers

QString Store_Comments_From_Memo(const QString& memo_text)
{
    QString stored = memo_text;
    stored.replace(QLatin1Char('\r'), QChar(0x1D));
    stored.replace(QLatin1Char('\n'), QChar(0x1A));
    return stored;
}

QString Load_Comments_To_Memo(const QString& stored)
{
    QString memo = stored;
    memo.replace(QChar(0x1D), QLatin1Char('\r'));
    memo.replace(QChar(0x1A), QLatin1Char('\n'));
    return memo;
}

QString Car_File_Date_Text(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString Car_File_Name_Of_Number(const QString& car_number)
{
    // An empty result means that the number cannot name a file; callers test for it instead of
    // building a path. A number "12" gives "12.cfg".
    if (!Is_Plain_File_Name(car_number))
        return {};
    return car_number + QStringLiteral(".cfg");
}

// The name ends at the first 0 or 0xFF byte or at Car_Number_Length, whichever comes first. The
// bytes 'A', 'B', 0xFF, 'C' give "AB", and a field starting with 0xFF gives an empty name.
QByteArray Controller_Car_Name_Bytes(const QByteArray& name_bytes)
{
    QByteArray name;
    for (qsizetype i = 0; i < name_bytes.size() && i < Car_Number_Length; ++i) {
        const auto byte = static_cast<unsigned char>(name_bytes[i]);
        if (byte == 0 || byte == 0xFF)
            break;
        name += char(byte);
    }
    return name;
}

// ---------------------------------------------------------------- Car_File_Class

Car_File_Class::Car_File_Class(Configuration_Class& config, Settings_Class& settings, Car_File_Hooks& hooks,
    Random_Source& random, Program_Variant variant)
    : Config(config)
    , Settings(settings)
    , Hooks(hooks)
    , Random(random)
    , Variant(variant)
{
}

QByteArray Car_File_Class::Encode(const QString& text) const
{
    return Settings.Program_Code_Page().Encode(text);
}

QString Car_File_Class::Decode(const QByteArray& bytes) const
{
    return Settings.Program_Code_Page().Decode(bytes);
}

Language_Text Car_File_Class::Comments()
{
    // The returned function captures this object and asks the hook at the time of each call, so it
    // must not outlive the object and is meant for use between loading and releasing the comment
    // texts in Write_Parts.
    return [this](const QString& key) { return Encode(Hooks.Comment_Text(key)); };
}

// ---------------------------------------------------------------- reading

void Car_File_Class::CFG_Read_Identity_Keys(Key_File& file)
{
    // With a controller connected, its own identity stands and the file's is ignored. Offline, a
    // key that the file lacks resets its field, so nothing of the previous file's identity
    // remains.
    if (Hooks.Controller_Connected())
        return;
    Config.Program_Name = file.Key_File_Find("Program_Name") ? Decode(file.Key_File_Value) : QString();
    Config.Program_Version = file.Key_File_Find("Program_Version") ? Decode(file.Key_File_Value) : QString();
    Config.Program_Date = file.Key_File_Find("Program_Date") ? Decode(file.Key_File_Value) : QString();
    const Member_Descriptor* gas = Find_Member(QStringLiteral("Work_Gas"));
    const Member_Descriptor* petrol = Find_Member(QStringLiteral("Work_Petrol"));
    Config.Work_Gas = file.Key_File_Read_Int("Work_Gas") ? Clamp_Unranged(*gas, file.Key_File_Int) : 0;
    Config.Work_Petrol = file.Key_File_Read_Int("Work_Petrol") ? Clamp_Unranged(*petrol, file.Key_File_Int) : 0;
    Hooks.Identity_Read(Config);
}

// Walks the variant's key list and copies what the file holds into Config. A key that is absent or
// has an unusable value leaves the member as it was, so a partial file changes just the members it
// names.
void Car_File_Class::Read_Base_Keys(Key_File& file)
{
    for (const QString& key : Car_File_Base_Keys(Variant)) {
        const Member_Descriptor* d = Find_Member(key);
        // Identity members have their own reader, which leaves them alone while a controller is
        // connected; reading them here too would bypass that rule.
        if (!d || d->Group == Member_Group::Identity)
            continue;
        const QByteArray file_key = key.toLatin1();
        switch (d->Kind) {
        case Member_Kind::Flag:
            if (file.Key_File_Read_Bool(file_key))
                Set_Member_Int(Config, *d, file.Key_File_Bool ? 1 : 0);
            break;
        case Member_Kind::Integer: {
            if (!file.Key_File_Read_Int(file_key))
                break;
            const int value = file.Key_File_Int;
            if (d->Int_Field == &Configuration_Class::Inject_Num) {
                // Only the counts the controllers know; the page's setter fixes a count the firmware lacks to 4.
                if (value != 4 && value != 5 && value != 6 && value != 8)
                    break;
                // The fitter loads another car's file into this controller: a different engine is said.
                if (Hooks.Controller_Connected() && value != Config.Inject_Num)
                    Load_Notices
                        << QStringLiteral("file: %1 cylinders, controller: %2").arg(value).arg(Config.Inject_Num);
                if (value > Hooks.Max_Cylinders())
                    Load_Notices << QStringLiteral("file: %1 cylinders; this firmware drives %2 at most, so 4 are "
                                                   "taken")
                                        .arg(value)
                                        .arg(Hooks.Max_Cylinders());
                // A file with 8 cylinders under a limit of 6 gives 4, not 6. The hook then gets
                // the count that was taken, not the one in the file.
                Config.Inject_Num = value > Hooks.Max_Cylinders() ? 4 : value;
                Hooks.Cylinders_Read(Config.Inject_Num);
                break;
            }
            // A member with editor limits goes through CFG_File_Number; one without them is held
            // to the width of its controller field.
            Set_Member_Int(Config, *d, d->Has_Range() ? CFG_File_Number(*d, value) : Clamp_Unranged(*d, value));
            break;
        }
        case Member_Kind::Option: {
            if (!file.Key_File_Find(file_key))
                break;
            const QString text = Decode(file.Key_File_Value);
            // Level_Type has its own lookup instead of an option list. In both lookups an index of
            // 0 or less leaves the current choice in place.
            if (d->Text_Field == &Configuration_Class::Level_Type) {
                if (Level_Type_Index(text) > 0)
                    Config.Level_Type = text;
            } else if (Option_Index(text, Member_Options(*d, Variant)) > 0) {
                Set_Member_Text(Config, *d, text);
                // The new type must already be in Config at this point, because the function
                // receives nothing but Config to work from.
                if (d->Text_Field == &Configuration_Class::Liambda_Type)
                    CFG_Apply_Lambda_Type(Config);
            }
            break;
        }
        // Plain texts among the base keys are not taken over here; the client texts have their own
        // reader, CFG_Read_Client_Keys.
        case Member_Kind::Text:
            break;
        }
    }
}

void Car_File_Class::Read_Lambda_Words(Key_File& file)
{
    const std::pair<const char*, int Configuration_Class::*> words[] = {
        { "Lambda_Corr_U", &Configuration_Class::Lambda_Corr_U },
        { "Lambda_Corr_H", &Configuration_Class::Lambda_Corr_H },
        { "Lambda_Corr_L", &Configuration_Class::Lambda_Corr_L },
    };
    // A value outside 0 to 65535 is skipped rather than clamped, and the three words are judged
    // separately, so one bad word does not keep the other two from being read.
    for (const auto& [key, field] : words)
        if (file.Key_File_Read_Int(key) && file.Key_File_Int >= 0 && file.Key_File_Int <= Wire_Word_Max)
            Config.*field = file.Key_File_Int;
}

bool Car_File_Class::Firmware_Unknown() const
{
    // Offline the firmware is only what a file says; the keys the file holds are what it has.
    return !Hooks.Controller_Connected();
}

bool Car_File_Class::Power_Input_Keys() const
{
    // The condition groups as (offline and known from a file) ? file : hook. A file that held
    // neither pair of keys therefore falls back to the hook's answer even offline. Reading and
    // writing both ask here, so they agree on the variant.
    return Firmware_Unknown() && File_Power_Input ? *File_Power_Input : Hooks.Power_Input();
}

// The order matters: File_Power_Input has to be settled before the extended keys are read, since
// Power_Input_Keys decides which support pair they use. The File_ members set here are remembered
// for CFG_Write_Keys, so that a later save writes back the same optional keys.
void Car_File_Class::CFG_Read_Keys(Key_File& file)
{
    CFG_Read_Identity_Keys(file);
    Read_Base_Keys(file);
    // The power or lambda variant of the support pair: offline the file's own keys tell which one it holds.
    File_Power_Input.reset();
    if (Firmware_Unknown()) {
        // When a file holds both pairs, the power keys win because they are tested first.
        if (file.Key_File_Find("Supp_Power") || file.Key_File_Find("Infl_Power"))
            File_Power_Input = true;
        else if (file.Key_File_Find("Supp_Lambda") || file.Key_File_Find("Infl_Lambda"))
            File_Power_Input = false;
    }
    CFG_Read_Extended_Keys(file, Config, Variant, Power_Input_Keys());
    // A program whose files do not carry the injector accelerator keeps a file's value as read: a copy of the file
    // under another name holds it too.
    File_Inject_Accelerator.reset();
    if (!Program_Profile::Of(Variant).Car_File_Inject_Accelerator && file.Key_File_Find("Inject_Accelerator"))
        File_Inject_Accelerator = file.Key_File_Value.trimmed();
    Hooks.Read_Grid(file);
    // Remembered as well as used: offline, a file that brought the lambda words gets them written
    // back even if the hook reports no corrector.
    File_Lambda_Words = Firmware_Unknown() && file.Key_File_Find("Lambda_Corr_U");
    if (Hooks.Lambda_Corrector_Available() || File_Lambda_Words)
        Read_Lambda_Words(file);
}

void Car_File_Class::CFG_Read_Client_Keys(Key_File& file)
{
    // An ID counts as present from 0 up to and including No_Car_ID. A missing, negative or larger
    // one stores No_Car_ID and clears File_Car_ID, so an offline save does not add a stamp that
    // the file did not have.
    File_Car_ID = file.Key_File_Read_Int("Car_ID") && file.Key_File_Int >= 0 && file.Key_File_Int <= No_Car_ID;
    Config.Car_ID = File_Car_ID ? file.Key_File_Int : No_Car_ID;
    for (const QString& key : Car_File_Client_Keys()) {
        const Member_Descriptor* d = Find_Member(key);
        if (!d || d->Kind != Member_Kind::Text)
            continue;
        // Keys missing from the file leave the text alone, so both callers clear the client data
        // first; otherwise a text of the previous car would stay under the new one.
        if (file.Key_File_Find(key.toLatin1()))
            Set_Member_Text(Config, *d, Decode(file.Key_File_Value).trimmed());
    }
}

// Covers the members of kind Text; the car ID is also in the key list but is a number and keeps
// its value.
void CFG_Clear_Client_Texts(Configuration_Class& config)
{
    for (const QString& key : Car_File_Client_Keys()) {
        const Member_Descriptor* d = Find_Member(key);
        if (d && d->Kind == Member_Kind::Text)
            Set_Member_Text(config, *d, QString());
    }
}

void Car_File_Class::CFG_Clear_Client_Data()
{
    CFG_Clear_Client_Texts(Config);
    // Offline, this flag is what lets Write_Client_Keys write the car ID, so clearing it keeps the
    // former car's stamp out of the next file.
    File_Car_ID = false;
}

void Car_File_Class::Number_From_Loaded_File()
{
    // Sorvik's car number is the configuration's car name: the loaded car is the one a save writes back, so the
    // number is the current file's (a history copy leads back to the car's own file).
    if (Variant == Program_Variant::Sorvik)
        Config.Car_Name = Car_Number();
}

// Reads the requested parts in a fixed order: factors, configuration, client data, calibration.
// The configuration comes before the calibration because it brings the identity that the
// calibration depends on. Returns the notices gathered on the way, one per line, or an empty text
// when there were none.
QString Car_File_Class::CFG_Read_File(Key_File& file, const Car_File_Parts& parts)
{
    // Read_Base_Keys appends to this list, so notices of an earlier load have to go first.
    Load_Notices.clear();
    if (parts.Factors)
        Hooks.Read_Injector_Factors(file);
    if (parts.Configuration) {
        CFG_Read_Keys(file);
        if (parts.Client) {
            // Cleared before reading, so a client key the file lacks ends up blank.
            CFG_Clear_Client_Data();
            CFG_Read_Client_Keys(file);
            Number_From_Loaded_File();
        }
        Hooks.Configuration_Read();
        if (parts.Client)
            Hooks.Show_Client_Data();
    } else if (parts.Calibration) {
        CFG_Read_Identity_Keys(file); // the firmware version selects the map layout
    }
    if (parts.Calibration) {
        Hooks.Read_Calibration_Part(file);
        Hooks.Calibration_Read();
        if (const QString map = Hooks.Map_Notice(); !map.isEmpty())
            Load_Notices << map;
    }
    return Load_Notices.join(QLatin1Char('\n'));
}

// ---------------------------------------------------------------- writing

void Car_File_Class::Write_Lambda_Words(Key_File& file, const Language_Text& text)
{
    // Runs before the three words are taken from Config, so that values the hook puts there are
    // the ones written.
    Hooks.Lambda_Corrector_To_Config();
    const QByteArray comment = text(QStringLiteral("Lambda_Corr_Rem"));
    // The mask keeps the low 16 bits: a stored -1 is written as 65535, which Read_Lambda_Words
    // accepts, whereas it would skip "-1".
    file.Key_File_Write("Lambda_Corr_U", Number(Config.Lambda_Corr_U & Wire_Word_Max), comment);
    file.Key_File_Write("Lambda_Corr_H", Number(Config.Lambda_Corr_H & Wire_Word_Max), comment);
    file.Key_File_Write("Lambda_Corr_L", Number(Config.Lambda_Corr_L & Wire_Word_Max), comment);
}

void Car_File_Class::Write_Client_Keys(Key_File& file, const Language_Text& text)
{
    for (const QString& key : Car_File_Client_Keys()) {
        const Member_Descriptor* d = Find_Member(key);
        if (!d)
            continue;
        const QByteArray comment = text(key + QStringLiteral("_Rem"));
        // The car ID is the one client key that may be left out. It is written when the firmware
        // keeps an ID and a car file is chosen, or offline when the file that was read had one.
        if (d->Int_Field == &Configuration_Class::Car_ID) {
            // Offline the stamp a file held goes back as read: the firmware that keeps it is not known here.
            if ((Hooks.Keeps_Car_ID() && Car_File_Chosen()) || (Firmware_Unknown() && File_Car_ID))
                file.Key_File_Write("Car_ID", Number(Config.Car_ID), comment);
            continue;
        }
        file.Key_File_Write_Text(key.toLatin1(), Encode(One_Line(Member_Text(Config, *d))), comment);
    }
}

void Car_File_Class::CFG_Write_Keys(Key_File& file, const Language_Text& text)
{
    // The hook may adjust values for the file, so it works on a copy and the configuration in
    // memory stays as it is. The base and extended keys come from the copy, the client texts from
    // Config.
    Configuration_Class for_file = Config;
    Hooks.Values_For_File(for_file);
    for (const QString& key : Car_File_Base_Keys(Variant)) {
        const Member_Descriptor* d = Find_Member(key);
        if (!d)
            continue;
        QByteArray value;
        bool text_field = false;
        switch (d->Kind) {
        case Member_Kind::Flag:
            value = Bool_Text(Member_Int(for_file, *d) != 0);
            break;
        case Member_Kind::Integer:
            value = Number(Member_Int(for_file, *d));
            break;
        // Options and plain texts both land here and are put on one line, since a break inside the
        // value would be read back as another key.
        default:
            value = Encode(One_Line(Member_Text(for_file, *d)));
            text_field = true;
            break;
        }
        const QString comment_key = Member_Comment_Key(*d);
        QByteArray comment = comment_key.isEmpty() ? QByteArray() : text(comment_key);
        comment += Car_File_Comment_Suffix(key).toLatin1();
        if (text_field)
            file.Key_File_Write_Text(key.toLatin1(), value, comment);
        else
            file.Key_File_Write(key.toLatin1(), value, comment);
    }
    // Set by CFG_Read_Keys for variants whose files do not carry this key. The bytes go back as
    // they were read, without passing through a number.
    if (File_Inject_Accelerator) {
        const Member_Descriptor* d = Find_Member(QStringLiteral("Inject_Accelerator"));
        file.Key_File_Write(
            "Inject_Accelerator", *File_Inject_Accelerator, d ? text(Member_Comment_Key(*d)) : QByteArray());
    }
    Write_Client_Keys(file, text);
    CFG_Write_Extended_Keys(file, for_file, Variant, Power_Input_Keys(), text);
    Hooks.Write_Grid(file);
    // Uses the same two conditions as the reading side, so a file that had the lambda words keeps
    // them through an offline load and save.
    if (Hooks.Lambda_Corrector_Available() || (Firmware_Unknown() && File_Lambda_Words))
        Write_Lambda_Words(file, text);
    Hooks.Write_Error_Keys(file, text);
}

// ---------------------------------------------------------------- current car file

QString Car_File_Class::Car_Folder() const
{
    return QFile::decodeName(Settings.CFG_File_Path);
}

QString Car_File_Class::Car_File_Name() const
{
    return QFile::decodeName(Settings.CFG_File_Name);
}

// The number is the current file name without its extension, so "12.cfg" gives "12". The
// placeholder for "no car file" gives an empty text, which callers take as no number.
QString Car_File_Class::Car_Number() const
{
    const QString name = Car_File_Name();
    if (name == QLatin1String(No_Car_File_Name))
        return {};
    return File_Name_Without_Ext(name);
}

bool Car_File_Class::Car_File_Chosen() const
{
    const QString name = Car_File_Name();
    // The stem is tested as well as the whole name, because it serves as the car number in its own
    // right.
    return name != QLatin1String(No_Car_File_Name) && Is_Plain_File_Name(name)
        && Is_Plain_File_Name(File_Name_Without_Ext(name));
}

QString Car_File_Class::Current_File_Path() const
{
    if (!Car_File_Chosen())
        return {};
    const QString folder = Car_Folder();
    // Looks for the file without regard to case first. With "12.CFG" on disk and "12.cfg" in the
    // settings, the existing file is used instead of a second one being created beside it.
    if (const auto found = Find_File_No_Case(folder, Car_File_Name()))
        return *found;
    return Path_Join(folder, Car_File_Name());
}

// The new folder and name apply in memory even if storing them fails. Returns false when saving to
// the settings is switched on and at least one of the two keys could not be written.
bool Car_File_Class::CFG_Set_Current_File(const QString& folder, const QString& file_name)
{
    Settings.CFG_File_Path = QFile::encodeName(folder);
    Settings.CFG_File_Name = QFile::encodeName(file_name);
    Car_Name_Changed = false;
    if (!Settings.Save_Dir)
        return true;
    // Both results are stored before they are combined, so a failure of the first key does not
    // skip the second.
    const bool path_written = Settings.Settings_Set_Key("CFG_File_Path", Settings.CFG_File_Path);
    const bool name_written = Settings.Settings_Set_Key("CFG_File_Name", Settings.CFG_File_Name);
    return path_written && name_written;
}

void Car_File_Class::CFG_Take_File_Path(const QString& folder, const QString& file_name)
{
    // The leading :: selects the free function, which the member of the same name hides. Its
    // result keeps two things apart: the file that saves go to, and CFG_Load_Path, which
    // CFG_Load_File reads.
    const Taken_File_Path taken = ::CFG_Take_File_Path(folder, file_name);
    Settings.CFG_File_Path = QFile::encodeName(taken.Folder);
    Settings.CFG_File_Name = QFile::encodeName(taken.File_Name);
    CFG_Load_Path = taken.Load_Path;
    Car_Name_Changed = false;
}

QString Car_File_Class::CFG_Load_Proposal() const
{
    const QString name = Car_File_Name();
    if (name == QLatin1String(No_Car_File_Name))
        return {};
    // Without a real name the scratch file is proposed. Either way a name is returned only if the
    // file exists, in the spelling it has on disk.
    const QString wanted = (name.isEmpty() || name == QLatin1String(".cfg")) ? QLatin1String(Temp_Car_File_Name) : name;
    if (const auto found = Find_File_No_Case(Car_Folder(), wanted))
        return Path_File_Name(*found);
    return {};
}

Car_File_State Car_File_Class::CFG_Car_File_State() const
{
    Car_File_State state;
    const QString number = Car_Number();
    if (number.isEmpty())
        return state;
    state.Shown = true;
    // The match with Config.Car_Name is tested before the disk, so the current car shows green
    // even if its file does not exist yet. For another number, red means that a file of that name
    // is already there and blue that a save would create one.
    if (number.compare(Config.Car_Name, Qt::CaseInsensitive) == 0) {
        state.Text_Key = QStringLiteral("Error_CurrentWrite");
        state.Colour = Car_File_State::Green;
    } else if (Car_File_Chosen() && QFileInfo::exists(Current_File_Path())) {
        state.Text_Key = QStringLiteral("Error_ExistWrite");
        state.Colour = Car_File_State::Red;
    } else {
        state.Text_Key = QStringLiteral("Error_NewWrite");
        state.Colour = Car_File_State::Blue;
    }
    return state;
}

void Car_File_Class::CFG_Stamp_Save_Date_And_ID()
{
    // Without firmware that keeps an ID, or without a chosen file, the ID is reset and Date_Save
    // keeps its old text.
    if (!Hooks.Keeps_Car_ID() || !Car_File_Chosen()) {
        Config.Car_ID = No_Car_ID;
        return;
    }
    Config.Date_Save = Car_File_Date_Text(Hooks.Now().date());
    // Neither 0 nor 0xFFFF: both mean "no stamp" to the identity check.
    Config.Car_ID = Random.Next(1, No_Car_ID - 1);
}

bool Car_File_Class::CFG_Identity_Differs(int controller_car_id) const
{
    auto stamped = [](int id) { return id != 0 && id != No_Car_ID; };
    // IDs are compared only when both are real stamps: 0 or No_Car_ID on either side means that
    // nothing is known, which does not count as a difference.
    if (!stamped(Config.Car_ID) || !stamped(controller_car_id) || Config.Car_ID == controller_car_id)
        return false;
    if (!Car_File_Chosen() || Is_Temp_File(Car_File_Name()))
        return false;
    // A difference matters only while the car's own file is there to compare with; for a name
    // without a file the answer is false.
    return QFileInfo::exists(Current_File_Path());
}

// Applies a typed car number to the current file name. Returns true when it had to shorten the
// text, which it does in place so that the caller can show the shortened number.
bool Car_File_Class::Car_Number_Changed(QString& text)
{
    Car_Number_Flag = !text.isEmpty();
    Car_Name_Changed = Car_Number_Flag;
    if (text.size() > Car_Number_Length) {
        text.truncate(Car_Number_Length);
        // Runs the method once more on the shortened text, which now passes the length test, so
        // the file name and flags match what the caller will show.
        Car_Number_Changed(text);
        return true;
    }
    if (text.isEmpty())
        Settings.CFG_File_Name = ".cfg"; // the extension alone: no car file, never saved as such
    else if (const QString name = Car_File_Name_Of_Number(text); !name.isEmpty())
        Settings.CFG_File_Name = QFile::encodeName(name);
    else
        Settings.CFG_File_Name = No_Car_File_Name;
    // Typing the number of the car already in memory is no change, in whatever case it is typed.
    if (text.compare(Config.Car_Name, Qt::CaseInsensitive) == 0)
        Car_Name_Changed = false;
    return false;
}

// Compares the client texts in memory with a fresh read of the current file. If there is no
// readable file, the stored texts count as empty, so a text that is not blank is reported as
// unsaved.
bool Car_File_Class::Client_Data_Unsaved() const
{
    Key_File file;
    bool read = false;
    if (Car_File_Chosen()) {
        const QString path = Current_File_Path();
        read = QFileInfo(path).isFile() && !File_Too_Large(path) && file.Key_File_Load(path);
    }
    // A newly typed number with no readable file behind it is itself unsaved data, even with all
    // client texts blank.
    if (Car_Number_Flag && Car_Name_Changed && !read)
        return true;
    for (const QString& key : Car_File_Client_Keys()) {
        const Member_Descriptor* d = Find_Member(key);
        // The stamp and the save date are the program's, not typed.
        if (!d || d->Kind != Member_Kind::Text || key == QLatin1String("Date_Save"))
            continue;
        // Read as a load reads them.
        const QString in_file
            = read && file.Key_File_Find(key.toLatin1()) ? Decode(file.Key_File_Value).trimmed() : QString();
        // Both sides are trimmed, because CFG_Read_Client_Keys trims too; blanks around a text
        // would otherwise look like a change after a load.
        if (Member_Text(Config, *d).trimmed() != in_file)
            return true;
    }
    return false;
}

void Car_File_Class::Car_File_From_Controller(const QByteArray& name_bytes)
{
    const QByteArray name = Controller_Car_Name_Bytes(name_bytes);
    // A controller without a name leaves no current file, so later saves find no car file chosen.
    if (name.isEmpty()) {
        Config.Car_Name.clear();
        Controller_Name_.clear();
        Settings.CFG_File_Name.clear();
        return;
    }
    Config.Car_Name = Decode(name);
    // Kept apart from Config.Car_Name because that member can later follow a loaded file, while
    // Car_Name_Due still needs to know what the controller holds.
    Controller_Name_ = Config.Car_Name;
    const QString file_name = Car_File_Name_Of_Number(Config.Car_Name);
    if (file_name.isEmpty()) {
        // A name that is no plain file name ("../x", "a/b") names no car file.
        Settings.CFG_File_Name.clear();
        CFG_Clear_Client_Data();
    } else {
        Settings.CFG_File_Name = QFile::encodeName(file_name);
        // Loading clears the client data first, so a car without a file shows blank texts instead
        // of those of the previous car.
        CFG_Load_Client_Data(file_name);
    }
    Car_Name_Changed = false;
    Hooks.Show_Client_Data();
}

// Detaches memory from its car file: file name, car name, client data and the flags about them go.
// The other configuration values stay, and so does Unsent, since leaving a file does not send
// anything to the controller.
void Car_File_Class::CFG_Leave_Current_File()
{
    Settings.CFG_File_Name.clear();
    Config.Car_Name.clear();
    CFG_Clear_Client_Data();
    Car_File_Named = false;
    Car_Name_Changed = false;
    Car_Number_Flag = false;
    Unsaved_Changes = false;
    Hooks.Show_Client_Data();
}

// Ends a controller read. Without held changes, the configuration just read becomes the kept
// state. With them, it is stored in Read_Over_Edits and the changes return to the screen;
// Take_Read_Configuration or Keep_Edits_Over_Read then settles which of the two remains.
void Car_File_Class::Configuration_Received()
{
    Car_File_Named = Car_File_Chosen();
    Loaded_Over_Controller.reset();
    // The controller's configuration: what a file held offline no longer decides the keys.
    File_Power_Input.reset();
    File_Lambda_Words = false;
    File_Car_ID = false;
    File_Inject_Accelerator.reset();
    Untransmitted = false;
    if (!Held_Edits) {
        // What the fitter changed was replaced by what the controller holds.
        Unsent_Edits_Kept();
        return;
    }
    // The controller's configuration is what a discard goes back to; the screen shows the changes again, with the
    // car file they belong to, until the fitter says what becomes of them.
    Read_Over_Edits = Configuration_And_File { Config, Settings.CFG_File_Name, Car_File_Named, false, false };
    // Must run while Config still holds what was read, because it copies Config as the discard
    // target. After the next line it would record the fitter's changes instead.
    Unsent_Edits_Kept();
    Config = Held_Edits->Config;
    Settings.CFG_File_Name = Held_Edits->File_Name;
    Car_File_Named = Held_Edits->Named;
    // Restored from the held copy, since Unsent_Edits_Kept has just cleared the flag.
    Unsent = Held_Edits->Unsent;
    Untransmitted = Held_Edits->Untransmitted;
    Held_Edits.reset();
    Hooks.Show_Client_Data();
}

void Car_File_Class::Hold_Unsent_Edits_Over_Read()
{
    // A second call before the read has finished changes nothing: the first copy is the one with
    // the changes, while Config may by then hold read values.
    if (!Not_In_Controller() || Held_Edits)
        return;
    // A read that is still waiting for an answer keeps the changes it put back.
    Read_Over_Edits.reset();
    Held_Edits = Configuration_And_File { Config, Settings.CFG_File_Name, Car_File_Named, Unsent, Untransmitted };
    Held_Car_Name_ = Config.Car_Name;
}

void Car_File_Class::Keep_Snapshot_Before_Identification()
{
    // Only changes the fitter made and no read holds yet: while a read is held, memory holds what it brought.
    if (!Unsent || Held_Edits || Read_Over_Edits)
        return;
    // An older snapshot is dropped before composing, so a failure below leaves none rather than an
    // outdated one.
    Snapshot.reset();
    const auto [configuration, calibration] = Parts_To_Save();
    File_Snapshot snapshot { Key_File(Variant == Program_Variant::Sorvik ? Key_File_Variant::Sorvik
                                                                         : Key_File_Variant::Standard),
        configuration };
    // Over the car file's own lines, as a save would write it; without one (or its folder) the parts alone.
    const QString folder = Car_Folder();
    // The folder must exist already. Save_Folder is not used here because it would create one and
    // change the settings, and a snapshot is meant to leave both alone.
    const bool over_file = Car_File_Chosen() && !folder.isEmpty() && QFileInfo(folder).isDir();
    if (Compose_File(folder, over_file ? Car_File_Name() : QString::fromLatin1(Temp_Car_File_Name), configuration,
            calibration, !over_file, {}, snapshot.File)
            .Ok())
        Snapshot = std::move(snapshot);
}

// While at least one of these objects exists, CFG_Save_File_From writes the snapshot, if there is
// one, instead of what is in memory. A counter instead of a flag lets such objects nest without
// the inner one ending the outer one's effect.
Car_File_Class::Snapshot_Save::Snapshot_Save(Car_File_Class& file)
    : File(file)
{
    ++File.Snapshot_Saves;
}

Car_File_Class::Snapshot_Save::~Snapshot_Save()
{
    --File.Snapshot_Saves;
}

// The fitter's changes are given up for the configuration that was read over them. Without a
// waiting read, just the held copy and the snapshot are dropped and Config stays as it is.
void Car_File_Class::Take_Read_Configuration()
{
    Snapshot.reset();
    Held_Edits.reset();
    if (!Read_Over_Edits)
        return;
    Config = Read_Over_Edits->Config;
    Settings.CFG_File_Name = Read_Over_Edits->File_Name;
    Car_File_Named = Read_Over_Edits->Named;
    Read_Over_Edits.reset();
    Untransmitted = false;
    // Called after Config has been replaced, so that the configuration read from the controller is
    // also what a later discard returns to.
    Unsent_Edits_Kept();
    Hooks.Show_Client_Data();
}

// The changes win: they are in Config already, so it is enough to drop the alternatives. Unsent
// stays set, as the controller still lacks them.
void Car_File_Class::Keep_Edits_Over_Read()
{
    Snapshot.reset();
    Held_Edits.reset();
    Read_Over_Edits.reset();
}

void Car_File_Class::Mark_Unsent_Edit()
{
    // While a Program_Change object lives, the program itself is setting values, and these do not
    // count as edits of the fitter.
    if (Program_Changes == 0)
        Unsent = true;
}

// A null pointer is allowed and makes the object do nothing, so callers need not test for it. The
// destructor mirrors this, which keeps the count balanced.
Car_File_Class::Program_Change::Program_Change(Car_File_Class* file)
    : File(file)
{
    if (File)
        ++File->Program_Changes;
}

Car_File_Class::Program_Change::~Program_Change()
{
    if (File)
        --File->Program_Changes;
}

void Car_File_Class::Configuration_Kept()
{
    // Configuration and grid are recorded together, because Discard_Unsent_Edits brings both back
    // and they have to match.
    Kept_Configuration = Config;
    Hooks.Keep_Grid();
}

void Car_File_Class::Unsent_Edits_Kept()
{
    Unsent = false;
    Configuration_Transmitting = false;
    Configuration_Kept();
}

void Car_File_Class::Configuration_Transmission_Started()
{
    // Lets Transmission_Ended tell a transmission that carried the configuration from one that did
    // not; the latter must not mark unsent edits as kept.
    Configuration_Transmitting = true;
}

void Car_File_Class::Transmission_Ended()
{
    Untransmitted = false;
    if (Configuration_Transmitting)
        Unsent_Edits_Kept();
}

void Car_File_Class::Write_Not_Confirmed()
{
    Unsent = true;
    // The transmission that ends now was not taken.
    Configuration_Transmitting = false;
}

void Car_File_Class::Discard_Unsent_Edits()
{
    if (!Unsent)
        return;
    // The flags are cleared even when no kept configuration exists to go back to; in that case the
    // values in memory stay as they are.
    Unsent = false;
    Configuration_Transmitting = false;
    if (!Kept_Configuration)
        return;
    Hooks.Restore_Grid();
    // Car name and client texts belong to the car file, not to the controller's configuration, so
    // they are saved here and put back over the kept state.
    Configuration_Class kept = Config;
    Config = *Kept_Configuration;
    Config.Car_Name = kept.Car_Name;
    for (const QString& key : Car_File_Client_Keys())
        if (const Member_Descriptor* d = Find_Member(key); d && d->Kind == Member_Kind::Text)
            Set_Member_Text(Config, *d, Member_Text(kept, *d));
}

// The name the controller should be given, or an empty text when none is due. The comparison
// respects case, so "ab12" is due on a controller that holds "AB12".
QString Car_File_Class::Car_Name_Due() const
{
    if (!Hooks.Keeps_Car_ID())
        return {};
    const QString number = Car_Number();
    // Without a car number there is no name to give: the controller keeps the one it has. The scratch file (the
    // copy kept before a check or a firmware load when no car file was chosen) names no car either.
    if (number.isEmpty() || number == Controller_Car_Name() || Is_Temp_File(Car_File_Name()))
        return {};
    return number;
}

QString Car_File_Class::Controller_Car_Name() const
{
    // For Sorvik, Config.Car_Name follows the loaded file, as Number_From_Loaded_File sets it, so
    // the controller's own name has to come from the separate copy.
    return Variant == Program_Variant::Sorvik ? Controller_Name_ : Config.Car_Name;
}

bool Car_File_Class::CFG_Car_Name_To_Write()
{
    const QString name = Car_Name_Due();
    if (name.isEmpty())
        return false;
    // Both copies take the name at once, so a second call finds nothing due and returns false.
    Config.Car_Name = name;
    Controller_Name_ = name;
    return true;
}

std::optional<Car_File_Result> Car_File_Class::CFG_Save_After_Transmission()
{
    // An empty optional means that nothing had to be saved, which a caller can tell apart from a
    // save that failed.
    if (!Car_File_Named || !Unsaved_Changes || !Car_File_Chosen())
        return std::nullopt;
    return CFG_Save_File();
}

// ---------------------------------------------------------------- loading

bool Car_File_Class::CFG_Load_Client_Data(const QString& file_name)
{
    // Cleared before the file is looked for, so each failure below leaves blank client data
    // instead of another car's.
    CFG_Clear_Client_Data();
    const auto path = Find_File_No_Case(Car_Folder(), file_name);
    if (!path || !QFileInfo(*path).isFile() || File_Too_Large(*path))
        return false;
    Key_File file;
    if (!file.Key_File_Load(*path))
        return false;
    CFG_Read_Client_Keys(file);
    return true;
}

bool Car_File_Class::CFG_Load_Current_File()
{
    if (!Car_File_Chosen())
        return false;
    const QString path = Current_File_Path();
    if (!QFileInfo(path).isFile() || File_Too_Large(path))
        return false;
    Key_File file;
    if (!file.Key_File_Load(path))
        return false;
    Start_Up_Notice = CFG_Read_File(file, Car_File_Parts {});
    if (!Start_Up_Notice.isEmpty())
        Hooks.Report_Status(QStringLiteral("%1: %2").arg(Path_File_Name(path), Start_Up_Notice));
    Current_File_Read = true;
    // The configuration read at this point becomes the discard target. Unlike CFG_Load_File, this
    // does not mark the configuration as untransmitted.
    Configuration_Kept();
    return true;
}

// Tests a file before anything in memory changes. On success the caller's Key_File holds the
// loaded content, so it need not be read a second time; on failure the result carries a reason.
Car_File_Result CFG_Check_Car_File(const QString& path, Key_File& file)
{
    Car_File_Result result;
    result.Path = path;
    const QFileInfo info(path);
    // A link to nothing does not "exist" for QFileInfo but is still a link, so it passes this test
    // and gets the more precise message below.
    if (path.isEmpty() || (!info.exists() && !info.isSymLink())) {
        result.Result = Car_File_Result::Not_Found;
        return result;
    }
    // A FIFO, a device, a folder or a link to nothing under a car file's name: the fitter chose it, so say why
    // nothing loads.
    if (!info.isFile()) {
        result.Result = Car_File_Result::Failed;
        result.Detail = QStringLiteral("%1 cannot be loaded: it is not a regular file").arg(path);
        return result;
    }
    // Tested before loading, so a huge file is not read into memory just to be refused.
    if (File_Too_Large(path)) {
        result.Result = Car_File_Result::Failed;
        result.Message_Key = QStringLiteral("Error_CFG_data_bad");
        result.Detail = QStringLiteral("%1 is too large for a car file; the file on disk is unchanged").arg(path);
        return result;
    }
    if (!file.Key_File_Load(path)) {
        result.Result = Car_File_Result::Failed;
        result.Detail = file.Key_File_Error;
        return result;
    }
    if (!Holds_Car_File_Key(file)) {
        // The content is let go, so the caller is not left holding another program's file.
        file.Key_File_Release();
        result.Result = Car_File_Result::Failed;
        result.Message_Key = QStringLiteral("Error_CFG_data_not_exist");
        result.Detail = QStringLiteral("%1 holds no key of a car file: nothing was loaded").arg(path);
    }
    return result;
}

// For callers that just want the verdict: the content goes away with the local Key_File.
Car_File_Result CFG_Check_Car_File(const QString& path)
{
    Key_File file;
    return CFG_Check_Car_File(path, file);
}

Car_File_Result Car_File_Class::CFG_Load_File()
{
    Key_File file;
    Car_File_Result result = CFG_Check_Car_File(CFG_Load_Path, file);
    // Returned before CFG_Busy is set, so a refused file leaves neither the flag nor the
    // configuration changed.
    if (!result.Ok())
        return result;
    CFG_Busy = true;
    Car_File_Parts parts;
    // Without the setting for loading everything, just the part that belongs to the open page is
    // read.
    if (!Settings.Save_Load_Data) {
        parts.Configuration = Hooks.Active_Page() == Car_File_Page::Configuration;
        parts.Calibration = Hooks.Active_Page() == Car_File_Page::Calibration;
    }
    result.Notice = CFG_Read_File(file, parts);
    if (parts.Configuration) {
        Untransmitted = true;
        // The configuration in memory is now the file's.
        Unsent_Edits_Kept();
    }
    Loaded_Over_Controller.reset();
    // Records two things for a later save: the file's lines as they are, and what the program
    // would write for them right after the load. If a number was clamped from 70000 to 65535, the
    // file's line says 70000 and As_Read 65535; a save that would again write 65535 shows no edit,
    // so 70000 goes back.
    if (parts.Configuration && parts.Calibration && Hooks.Controller_Connected()) {
        Loaded_File loaded;
        for (qsizetype i = 0; i < file.Key_File_Keys.size(); ++i)
            loaded.File.insert(file.Key_File_Keys[i].toUpper(),
                Loaded_Line { file.Key_File_Keys[i], file.Key_File_Values[i], file.Key_File_Comments[i] });
        Key_File as_read(Variant == Program_Variant::Sorvik ? Key_File_Variant::Sorvik : Key_File_Variant::Standard);
        as_read.Key_File_Parse(QByteArray());
        // Has to run before the fitter can edit anything, because later differences from this
        // output are taken for edits.
        Write_Parts(as_read, true, true);
        for (qsizetype i = 0; i < as_read.Key_File_Keys.size(); ++i)
            loaded.As_Read.insert(as_read.Key_File_Keys[i].toUpper(), as_read.Key_File_Values[i].trimmed());
        Loaded_Over_Controller = std::move(loaded);
    }
    Car_Name_Changed = false;
    CFG_Busy = false;
    return result;
}

// ---------------------------------------------------------------- saving

QString Car_File_Class::Save_Folder(Car_File_Result& result)
{
    QString folder = Car_Folder();
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    // Falls back to the Config folder under the program folder and creates it if needed. The
    // settings then point to it in memory, so the paths built afterwards use the same place.
    folder = Path_Join(Settings.Environment().Program_Folder, QStringLiteral("Config"));
    if (!QDir().mkpath(folder)) {
        result.Result = Car_File_Result::Failed;
        result.Message_Key = QStringLiteral("Error_Folder_not_exist");
        result.Detail = QStringLiteral("Cannot create the folder %1").arg(folder);
        return {};
    }
    Settings.CFG_File_Path = QFile::encodeName(folder);
    return folder;
}

// Composing and committing are separate steps so that Keep_Snapshot_Before_Identification can
// build the same content without touching the disk.
Car_File_Result Car_File_Class::Write_File(const QString& folder, const QString& name, bool configuration,
    bool calibration, bool fresh, const QString& base_path)
{
    Key_File file(Variant == Program_Variant::Sorvik ? Key_File_Variant::Sorvik : Key_File_Variant::Standard);
    const Car_File_Result composed = Compose_File(folder, name, configuration, calibration, fresh, base_path, file);
    if (!composed.Ok())
        return composed;
    return Commit_File(folder, name, file);
}

// Builds the content of a car file in memory. Unless fresh is set, it starts from the lines of an
// existing file and writes the program's keys over them, so lines the program does not write are
// carried along.
Car_File_Result Car_File_Class::Compose_File(const QString& folder, const QString& name, bool configuration,
    bool calibration, bool fresh, const QString& base_path, Key_File& file)
{
    Car_File_Result result;
    const auto existing = Find_File_No_Case(folder, name);
    result.Path = existing ? *existing : Path_Join(folder, name);
    if (!fresh && File_Too_Large(result.Path)) {
        result.Result = Car_File_Result::Failed;
        result.Detail = QStringLiteral("%1 is too large for a car file; it was left as it is").arg(result.Path);
        return result;
    }
    // The base file is used only if it is a regular file of acceptable size other than the target.
    // Comparing QFileInfo objects instead of strings recognises two spellings of the same path.
    const bool from_base = !fresh && !base_path.isEmpty() && QFileInfo(base_path) != QFileInfo(result.Path)
        && QFileInfo(base_path).isFile() && !File_Too_Large(base_path);
    // If there is no usable base, or opening it fails, the target itself is opened; the test below
    // then covers whichever attempt came last.
    if (fresh)
        file.Key_File_Parse(QByteArray());
    else if (!from_base || !file.Key_File_Open(base_path))
        file.Key_File_Open(result.Path);
    if (!file.Key_File_Held()) {
        result.Result = Car_File_Result::Failed;
        result.Detail = file.Key_File_Error;
        return result;
    }

    // What the program writes is noted while it writes: where the loaded file's lines go back, that is what the
    // program holds.
    const bool put_back = configuration && calibration && Loaded_Over_Controller && Untransmitted;
    QMap<QByteArray, Key_File::Written_Key> written;
    if (put_back)
        file.Key_File_Writes = &written;
    Write_Parts(file, configuration, calibration);
    // The map is local to this method while the Key_File belongs to the caller, so the pointer
    // must be gone before returning.
    file.Key_File_Writes = nullptr;
    if (put_back)
        Put_Back_Loaded_File(file, written);
    return result;
}

// Writes composed content to disk, then the history. A failed save returns before the history is
// touched; a failed history copy leaves the result good and is reported in Notice, as the car file
// itself is written.
Car_File_Result Car_File_Class::Commit_File(const QString& folder, const QString& name, Key_File& file)
{
    Car_File_Result result;
    // Looked up again because a snapshot arrives here without having gone through Compose_File in
    // this save.
    const auto existing = Find_File_No_Case(folder, name);
    result.Path = existing ? *existing : Path_Join(folder, name);
    const QString file_name = Path_File_Name(result.Path);
    // What the file held before this save goes into the history too, unless its newest copy holds it already.
    const History_Kept_File before = CFG_History_Read_Before_Save(folder, file_name);
    if (!before.Error.isEmpty())
        Hooks.Report_Status(before.Error);

    if (!file.Key_File_Save(result.Path)) {
        result.Result = Car_File_Result::Failed;
        result.Detail = file.Key_File_Error;
        if (file.Key_File_Disk_Full) {
            // The sentence says that the disk is full; the detail under it names the file and what is left.
            result.Message_Key = QStringLiteral("Error_Disk_is_full");
            result.Detail = QStringLiteral("%1 was not written and holds what it held before: free some space and "
                                           "save again.")
                                .arg(result.Path);
        }
        return result;
    }

    QStringList history_errors;
    if (!before.Error.isEmpty())
        history_errors << before.Error;
    // The earlier content had to be read before the save replaced it, but it is stored only now,
    // so a failed save adds no copy.
    if (const History_Copy_Result kept = CFG_History_Keep(folder, file_name, before, Hooks.Now());
        !kept.Error.isEmpty()) {
        Hooks.Report_Status(kept.Error);
        history_errors << kept.Error;
    }
    const History_Copy_Result copy = CFG_History_Copy(folder, file_name, Hooks.Now());
    result.History_Copied = copy.Copied;
    if (!copy.Copied) {
        Hooks.Report_Status(copy.Error);
        history_errors << copy.Error;
    }
    // The file itself is saved; the fitter still learns, whole and in a window, that the history lacks a copy.
    if (!history_errors.isEmpty())
        result.Notice = QStringLiteral("The car file was saved, but its copy in the history was not: %1. Check that "
                                       "the folder %2 can be written and that the disk has room, then save again.")
                            .arg(history_errors.join(QStringLiteral("; ")),
                                Path_Join(folder, QLatin1String(History_Folder_Name)));
    return result;
}

void Car_File_Class::Write_Parts(Key_File& file, bool configuration, bool calibration)
{
    // The comment texts are loaded here and released at the end, so text must not be used outside
    // this span.
    Hooks.Load_Comment_Texts(Settings.English_Menu);
    const Language_Text text = Comments();
    // Written whatever the two flags say, unlike the configuration and the calibration.
    Hooks.Write_Injector_Factors(file, text);
    if (configuration)
        CFG_Write_Keys(file, text);
    if (calibration)
        Hooks.Write_Calibration_Part(file, text);
    Hooks.Release_Comment_Texts();
}

// Three-way comparison per key: what the program writes now, what it would have written right
// after the load, and the line of the loaded file. If the first two agree, the fitter did not
// touch the key and the file's line returns with its comment; if they differ, the program's new
// value stays.
void Car_File_Class::Put_Back_Loaded_File(Key_File& file, const QMap<QByteArray, Key_File::Written_Key>& written)
{
    QMap<QByteArray, QByteArray> held;
    QMap<QByteArray, QByteArray> held_key; // the key as the program writes it
    for (auto w = written.cbegin(); w != written.cend(); ++w) {
        // An entry without a value counts as not held, which the comparison below treats
        // differently from an empty value.
        if (!w->Value)
            continue;
        held.insert(w.key(), w->Value->trimmed());
        held_key.insert(w.key(), w->Key);
    }
    // A key can be in this list up to three times. Repeats do no harm, as the three maps do not
    // change in the loop and lead to the same decision again.
    QList<QByteArray> keys = held.keys() + Loaded_Over_Controller->As_Read.keys();
    keys += Loaded_Over_Controller->File.keys();
    for (const QByteArray& key : std::as_const(keys)) {
        // The MAP tables are what the controller recorded, never an edit of the fitter's.
        const bool controller_own = key.startsWith("MAP_GAS_") || key.startsWith("MAP_PETROL_");
        const std::optional<QByteArray> value = held.contains(key) ? std::optional(held.value(key)) : std::nullopt;
        const std::optional<QByteArray> as_read = Loaded_Over_Controller->As_Read.contains(key)
            ? std::optional(Loaded_Over_Controller->As_Read.value(key))
            : std::nullopt;
        // Two missing values compare as equal, so a key that is only in the loaded file also
        // returns to its original line.
        if (!controller_own && value != as_read)
            continue; // the fitter's edit
        if (const auto line = Loaded_Over_Controller->File.constFind(key); line != Loaded_Over_Controller->File.cend())
            file.Key_File_Write_Text(held_key.value(key, line->Key), line->Value.trimmed(), line->Comment);
        else
            file.Key_File_Delete(key);
    }
}

QString Car_File_Class::History_Copy_File_Name() const
{
    return Car_File_Chosen() ? Car_File_Name() : QString::fromLatin1(Temp_Car_File_Name);
}

// Stores the present state as a history copy without touching the car file. It starts from an
// empty text and writes both parts whatever page is open, so the copy does not depend on what is
// on disk.
Car_File_Result Car_File_Class::CFG_Keep_History_Copy(const QString& tag)
{
    Car_File_Result result;
    const QString folder = Save_Folder(result);
    if (!result.Ok())
        return result;
    Key_File file(Variant == Program_Variant::Sorvik ? Key_File_Variant::Sorvik : Key_File_Variant::Standard);
    file.Key_File_Parse(QByteArray());
    Write_Parts(file, true, true);
    const History_Copy_Result copy
        = CFG_History_Write_Copy(folder, History_Copy_File_Name(), file.Key_File_Text(), Hooks.Now(), tag);
    result.Path = copy.Copy_Path;
    result.History_Copied = copy.Copied;
    if (!copy.Copied) {
        result.Result = Car_File_Result::Failed;
        result.Detail = copy.Error;
    }
    return result;
}

std::pair<bool, bool> Car_File_Class::Parts_To_Save() const
{
    // A named car file is saved whole even if the setting asks for single parts; otherwise the
    // open page decides.
    if (Car_File_Named || Settings.Save_Load_Data)
        return { true, true };
    return { Hooks.Active_Page() == Car_File_Page::Configuration, Hooks.Active_Page() == Car_File_Page::Calibration };
}

Car_File_Result Car_File_Class::CFG_Save_File()
{
    return CFG_Save_File_From({});
}

// Saves the current car file; a base path supplies the lines to start from in place of the
// target's own. An empty one, as CFG_Save_File passes, means the target itself.
Car_File_Result Car_File_Class::CFG_Save_File_From(const QString& base_path)
{
    Car_File_Result result;
    if (!Car_File_Chosen()) {
        result.Result = Car_File_Result::Not_Selected;
        result.Message_Key = QStringLiteral("Error_CFG_file_not_select");
        return result;
    }
    const QString folder = Save_Folder(result);
    if (!result.Ok())
        return result;

    auto [configuration, calibration] = Parts_To_Save();
    if (Snapshot_Saves > 0 && Snapshot) {
        // The file as the controller the changes were made on and the changes left it, whatever was read since.
        Key_File file = Snapshot->File;
        // Describes what the snapshot contains, which can differ from the page open now. It
        // decides below whether the save counts as one of the configuration.
        configuration = Snapshot->Configuration;
        result = Commit_File(folder, Car_File_Name(), file);
    } else {
        result = Write_File(folder, Car_File_Name(), configuration, calibration, false, base_path);
    }
    // A saved configuration counts as kept: Unsent is cleared and the present Config becomes the
    // discard target. A save of the calibration alone leaves the edits marked as unsent.
    if (result.Ok() && configuration)
        Unsent_Edits_Kept();
    if (result.Ok()) {
        if (Car_File_Named)
            Unsaved_Changes = false;
        Car_Name_Changed = false;
    }
    return result;
}

// Writes both parts to the scratch file as a backup. The flags about unsent and unsaved changes
// stay as they are, because the car's own file has not been updated.
Car_File_Result Car_File_Class::CFG_Save_Temp_File()
{
    Car_File_Result result;
    const QString folder = Save_Folder(result);
    if (!result.Ok())
        return result;
    // A new file, so that nothing of an older backup stays; it replaces the old one only once written.
    return Write_File(folder, QLatin1String(Temp_Car_File_Name), true, true, true);
}
