/*
 * Keeps the program's settings in step with its key/value file through one table, Setting_Rows,
 * which ties each key to a field, a default and rules for reading and writing. Settings_Create
 * sets the defaults and then loads the file over them. A group of keys is written by
 * Settings_Begin_Write, one or more key writes and Settings_End_Write, which share Settings_File
 * and may switch Language for a while; single keys go through Set_Key with a Key_File of its own.
 * The hooks and seams may be absent, so they are tested before use.
 */
#include "config/settings.h"

#include "config/text_utilities.h"
#include "platform/colour_number.h"
#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>

namespace
{

const QByteArray English = "English";

// Shown on the About page under the product's own name.
const QByteArray Maker_Tech_Box_Name = "service@vireto.example";
const QByteArray Maker_Firm_Box_Name = "Vireto";
const QByteArray Maker_Firm_Address = "Vireto workshop systems";
const QByteArray Maker_Firm_Phone = "";
const QByteArray Maker_Firm_eMail = "info@vireto.example";
const QByteArray Maker_Firm_Site = "www.vireto.example";

// An empty result means there is no default order for that cylinder count. Both callers take it as
// a reason to leave the present order alone.
QByteArray Default_ACB_Order(int cylinders)
{
    switch (cylinders) {
    case 4:
        return "1+2+3+4";
    case 5:
        return "1+2+3+4+5";
    case 6:
        return "14+25+36";
    case 8:
        return "15+26+37+48";
    default:
        return {};
    }
}

using S = Settings_Class;
using Row = Setting_Row<Settings_Class>;
// Marks the rows that Settings_Write_Keys writes in its first pass, in table order.
constexpr auto W = Setting_Write::Written;

// Text, Flag and Number fix the member pointer to this class, so a table row needs only the key,
// the field and the default. A row given no write mode gets the value-initialised one.
constexpr Row Text(const char* key, QByteArray S::*field, const char* value, Setting_Write write = {})
{
    return Text_Setting(key, field, value, write);
}

constexpr Row Flag(const char* key, bool S::*field, bool value, Setting_Write write = {})
{
    return Flag_Setting(key, field, value, write);
}

constexpr Row Number(const char* key, int S::*field, int value, Setting_Write write = {})
{
    return Number_Setting(key, field, value, write);
}

// The keys every program shares.  The rows that are written stand in the order of the file; the keys that other
// modules write (oscilloscope, calibration, fonts) are read here and written by the modules through the table.
const Row Setting_Rows[] = {
    No_Default(Text("Port_Name", &S::Port_Name, "", W)),
    Flag("Search_Port", &S::Search_Port, false, W),
    Read_As(Number("Reply_Delay", &S::Reply_Delay, 60, W), Setting_Read::Clamp, 1, 999),
    Commented(Read_As(Number("Delay_Compensation", &S::Delay_Compensation, 100, W), Setting_Read::Clamp, 1, 999),
        "Delay_Compens_Rem"),
    Flag("Save_Dir", &S::Save_Dir, true, W),
    Flag("Show_Dialogs", &S::Show_Dialogs, true, W),
    Flag("Save_Load_Data", &S::Save_Load_Data, true, W),
    Number("Position_Top", &S::Position_Top, 0, W),
    Number("Position_Left", &S::Position_Left, 0, W),
    Flag("Full_Screen", &S::Full_Screen, true, W),
    Flag("Transmit_Now", &S::Transmit_Now, false, W),
    Flag("Select_Page", &S::Select_Page, true, W),
    Flag("Form_Style", &S::Form_Style, false, W),
    Flag("Save_by_Closed", &S::Save_by_Closed, true, W),
    Flag("Show_Hint", &S::Show_Hint, true, W),
    Flag("UpDate", &S::UpDate, true, W),
    Flag("Show_New_Car", &S::Show_New_Car, false, W),
    Read_As(Number("Hint_Length", &S::Hint_Length, 30, W), Setting_Read::At_Least_One),
    No_Default(Text("Language", &S::Language, "", W)),
    Flag("English_Menu", &S::English_Menu, false, W),
    Commented(Per_Language(Text("_N", &S::Language_Font_Name, "Tahoma", W)), "Language_FontName_Rem"),
    Commented(Per_Language(No_Default(Number("_C", &S::Language_Font_Char, 1, W))), "Language_FontChar_Rem"),
    Read_As(Number("Page_Number", &S::Page_Number, 0, W), Setting_Read::Clamp, 0, 7),
    No_Default(Flag("CheckPassword", &S::CheckPassword, false, W)),
    Commented(Flag("Skin_On", &S::Skin_On, true, W), ""),
    Commented(Text("Skin_Data", &S::Skin_Data, " Air ", W), ""),
    Flag("GEN_Averaging", &S::GEN_Averaging, true, W),
    Read_As(Number("GEN_Averaging_Num", &S::GEN_Averaging_Num, 20, W), Setting_Read::Clamp, 1, 100),
    Number("RPM_Change_Time", &S::RPM_Change_Time, 1000, W),
    Flag("CLB_View_Grid", &S::CLB_View_Grid, true, W),
    Flag("CLB_Diagram", &S::CLB_Diagram, false, W),
    No_Default(Text("Code_Page", &S::Code_Page, "", Setting_Write::Unless_Empty)),
    Commented(Flag("Colors_ON", &S::Colors_ON, true, Setting_Write::After_Module_Keys), ""),

    // The paths have defaults of the program folder (Settings_Set_Defaults).
    No_Default(Text("CFG_File_Path", &S::CFG_File_Path, "")),
    No_Default(Text("CFG_File_Name", &S::CFG_File_Name, "")),
    No_Default(Text("OSC_File_Path", &S::OSC_File_Path, "")),
    No_Default(Text("OSC_File_Name", &S::OSC_File_Name, "")),
    Text("Priority", &S::Priority, "High"),
    Flag("Tools_Bar", &S::Tools_Bar, false),
    Number("Font_Size", &S::Font_Size, 10),
    Read_As(Number("Font_Style", &S::Font_Style, 1), Setting_Read::Font_Style),
    Colour_Setting("Font_Color", &S::Font_Color, 0),
    Number("Graph_Text_Size", &S::Graph_Text_Size, 0),
    Number("Graph_Data_Size", &S::Graph_Data_Size, 0),
    Number("ICO_Disp_OffSet", &S::ICO_Disp_OffSet, 4),
    Read_As(Number("OSC_Max_mls", &S::OSC_Max_mls, 32), Setting_Read::Reset_Outside, 1, 32),
    Read_As(Number("OSC_Max_RPM", &S::OSC_Max_RPM, 8000), Setting_Read::Reset_Outside, 500, 8000),
    Read_As(Number("OSC_Max_Deg", &S::OSC_Max_Deg, 1000), Setting_Read::Reset_Outside, 1, 1540),
    Read_As(Number("OSC_Max_Bar", &S::OSC_Max_Bar, 200), Setting_Read::Reset_Outside, 1, 255),
    Flag("OSC_View_RPM", &S::OSC_View_RPM, false),
    Flag("OSC_View_Gas", &S::OSC_View_Gas, true),
    Flag("OSC_View_Petrol", &S::OSC_View_Petrol, true),
    Flag("OSC_View_DegVap", &S::OSC_View_DegVap, false),
    Flag("OSC_View_DegGas", &S::OSC_View_DegGas, false),
    Flag("OSC_View_PressDiff", &S::OSC_View_PressDiff, true),
    Flag("OSC_View_PressColl", &S::OSC_View_PressColl, true),
    Flag("OSC_View_Liamb", &S::OSC_View_Liamb, true),
    Flag("OSC_View_Grid", &S::OSC_View_Grid, true),
    Number("OSC_Step_Grid", &S::OSC_Step_Grid, 4),
    Flag("ACB_Lambda", &S::ACB_Lambda, true),
    Flag("ACB_Animate", &S::ACB_Animate, true),
    Flag("ACB_Default_CLB", &S::ACB_Default_CLB, true),
    Text("ACB_SCR_Type", &S::ACB_SCR_Type, "Default"),
    In_Seconds(Number("ADJ_Pause", &S::ADJ_Pause, 10000)),
    In_Seconds(Number("ADJ_Stabil_Time", &S::ADJ_Stabil_Time, 10000)),

    // The About boxes of an edition of another name.
    Edition_Only(Flag("Tech_Box_Show", &S::Tech_Box_Show, false)),
    Edition_Only(Text("Tech_Box_Name", &S::Tech_Box_Name, "")),
    Edition_Only(Flag("Firm_Box_Show", &S::Firm_Box_Show, false)),
    Edition_Only(Text("Firm_Box_Name", &S::Firm_Box_Name, "")),
    Edition_Only(Text("Firm_Address", &S::Firm_Address, "")),
    Edition_Only(Text("Firm_Phone", &S::Firm_Phone, "")),
    Edition_Only(Text("Firm_eMail", &S::Firm_eMail, "")),
    Edition_Only(Text("Firm_Site", &S::Firm_Site, "")),
};

// The path fields are byte arrays, so the joined path is stored in the encoding the system uses
// for file names.
QByteArray Path_Setting(const QString& folder, const QString& name)
{
    return QFile::encodeName(Path_Join(folder, name));
}

// The settings file of the program, also when an older copy named it in another letter case.
QString Find_Settings_File(const QString& folder, const QString& name)
{
    // The exact name is tried first, so it wins where the folder holds two files that differ only
    // in letter case.
    const QString exact = Path_Join(folder, name);
    if (QFileInfo::exists(exact))
        return exact;
    // An empty folder is searched as the current one. If nothing matches, the exact path comes
    // back, so a later write uses the program's own spelling.
    return Find_File_No_Case(folder.isEmpty() ? QStringLiteral(".") : folder, name).value_or(exact);
}

} // namespace

// Only prepares the fields and the file path; reading starts with Settings_Create. Access is built
// from the member Env because the parameter has been moved from by then, so Env must stay declared
// ahead of Access in the class.
Settings_Class::Settings_Class(
    Settings_Environment environment, Settings_Language_Seam* language, Settings_Hooks hooks, Priority_System* priority)
    : Hooks(std::move(hooks))
    , Env(std::move(environment))
    , Language_Seam(language)
    , Priority_Seam(priority)
    , Access(Env.Access_Code_Hash)
{
    File_Path = Find_Settings_File(Env.Program_Folder, Env.Program_Name + QStringLiteral(".ini"));
    // Starting values are needed here for keys whose rows are marked No_Default, such as
    // Port_Name, Language and CheckPassword.
    Port_Name = "COM1";
    CheckPassword = false;
    Language = English;
    Language_Font_Name = "Tahoma";
    Language_Font_Char = 1;
    Font_Color = 0;
    Program_Name = Env.Model_Display_Names;
}

// Replaces all eight names, then lets the file of an edition of another name override them. It
// reads through a local Key_File, so whatever Settings_File holds at the time is not disturbed.
void Settings_Class::Settings_Model_Names(const std::array<QByteArray, 8>& names)
{
    Program_Name = names;
    Key_File file;
    if (!Is_Edition_Of_Another_Name() || !file.Key_File_Load(File_Path))
        return;
    // The keys count from 1 and the array from 0: Program_Name_1 fills element 0 and
    // Program_Name_8 element 7.
    for (int i = 0; i < int(Program_Name.size()); ++i)
        Setting_Read_Text(
            file, "Program_Name_" + QByteArray::number(i + 1), Program_Name[i], Setting_Text_Rule::As_Found);
}

// Decides whether the About texts and model names come from the file or are fixed by the program.
// Letter case does not make another name.
bool Settings_Class::Is_Edition_Of_Another_Name() const
{
    return Env.Program_Name.compare(Env.Product_Name, Qt::CaseInsensitive) != 0;
}

Code_Page Settings_Class::Program_Code_Page() const
{
    // The leading :: is needed because the member Code_Page hides the type of the same name inside
    // the class.
    return ::Code_Page::From_Setting(QString::fromLatin1(Code_Page));
}

void Settings_Class::Settings_Create()
{
    // Defaults come first so that the load only has to replace what the file holds, and a refused
    // or absent file still leaves usable settings.
    Settings_Set_Defaults();
    // A successful load has already listed the languages between its two passes; both of its
    // failure exits come before that step. Listing here only after a failure therefore does it
    // exactly once.
    if (!Settings_Load_File() && Language_Seam)
        Language_Seam->List_Languages(*this);
    // Set after the load, so under the product's own name these fixed texts hold whatever the file
    // says.
    if (!Is_Edition_Of_Another_Name()) {
        Tech_Box_Show = true;
        Tech_Box_Name = Maker_Tech_Box_Name;
        Firm_Box_Show = true;
        Firm_Box_Name = Maker_Firm_Box_Name;
        Firm_Address = Maker_Firm_Address;
        Firm_Phone = Maker_Firm_Phone;
        Firm_eMail = Maker_Firm_eMail;
        Firm_Site = Maker_Firm_Site;
    }
}

void Settings_Class::Settings_Set_Defaults()
{
    // The table comes first; the paths, which depend on the program folder, the language fonts and
    // the modules' own defaults follow.
    Settings_Table_Defaults(*this, Shared_Table());
    CFG_File_Path = Path_Setting(Env.Program_Folder, QStringLiteral("Config"));
    CFG_File_Name = QFile::encodeName(Env.Program_Name + QStringLiteral(".cfg"));
    OSC_File_Path = Path_Setting(Env.Program_Folder, QStringLiteral("Oscilloscope"));
    OSC_File_Name = QFile::encodeName(Env.Program_Name + QStringLiteral(".osc"));
    if (Language_Seam)
        Language_Seam->Set_Font_Defaults(*this);
    // Uses the cylinder count already held. A count without a default order changes neither the
    // count nor the script.
    Settings_Default_ACB_Order(ACB_Cylinders);
    if (Hooks.ACB_Set_Defaults)
        Hooks.ACB_Set_Defaults(*this);
    if (Hooks.Set_Color_Defaults)
        Hooks.Set_Color_Defaults();
    if (Hooks.Sound_Set_Defaults)
        Hooks.Sound_Set_Defaults();
    // Must stay last: a program's own defaults override the table's values and those set by the
    // hooks above.
    Apply_Program_Defaults();
}

// Each override is turned into a line of a settings file and read by the row's own reader, so a
// default is understood just as the same text in the file would be. The key Reply_Delay with the
// value 80 becomes the line "Reply_Delay 80".
void Settings_Class::Apply_Program_Defaults()
{
    for (const auto& [key, value] : Env.Program_Defaults) {
        const Row* row = Setting_Find(Shared_Table(), key);
        // A key missing from the table stops a debug build; a release build skips it and goes on
        // with the next.
        Q_ASSERT(row);
        if (!row)
            continue;
        Key_File line;
        line.Key_File_Parse(key + ' ' + value);
        Setting_Read_Row(line, *this, *row, key, Setting_Text_Rule::As_Found);
    }
}

Settings_Table<Settings_Class> Settings_Class::Shared_Table()
{
    return Setting_Rows;
}

// Only ever switches modes on. Settings_Load_File can therefore apply the file's code and then the
// first argument, and the wider access of the two remains. Settings_Exit_Write switches both modes
// off.
void Settings_Class::Apply_Access_Code(const QByteArray& text)
{
    switch (Access.Check(text)) {
    case Access_Level::Service:
        Service_Mode = true;
        Errors_Mode = true;
        break;
    case Access_Level::Errors:
    case Access_Level::Errors_Show:
        Errors_Mode = true;
        break;
    case Access_Level::None:
        break;
    }
}

void Settings_Class::Read_Text(const QByteArray& key, QByteArray& field)
{
    Setting_Read_Text(Settings_File, key, field, Setting_Text_Rule::As_Found);
}

void Settings_Class::Read_Int(const QByteArray& key, int& field)
{
    Setting_Read_Number(Settings_File, key, field, {});
}

// For step times kept in milliseconds; the rule's Seconds flag is what sets this apart from
// Read_Int.
void Settings_Class::Read_Seconds(const QByteArray& key, int& field_ms)
{
    Setting_Number_Rule seconds;
    seconds.Seconds = true;
    Setting_Read_Number(Settings_File, key, field_ms, seconds);
}

// The key is built from the row and the current Language, so Language must hold its final value
// before a per-language row is read.
void Settings_Class::Read_Row(const Row& row)
{
    Setting_Read_Row(Settings_File, *this, row, Setting_Row_Key(row, Language), Env.Text_Rule);
}

// Tells a settings file from other key/value text: one accepted key is enough for
// Settings_Content_Refusal. A key that some module starts to write must be matched here as well,
// or a file holding nothing else would be refused.
bool Settings_Class::Is_Settings_Key(const QByteArray& key) const
{
    // Both sides are compared in upper case, so letter case in the file does not matter.
    const QByteArray upper = Key_Upper(key);
    // A per-language key is the language's name followed by the row's key.
    const auto language_then = [&upper](const QByteArray& row_key) {
        // The part before the row's key must be one or more letters A to Z. With the row key "_N",
        // "ENGLISH_N" passes on the prefix "ENGLISH"; "_N" alone is too short, and "MY_OWN_N"
        // fails on the underscore inside its prefix.
        return upper.size() > row_key.size() && upper.endsWith(row_key)
            && std::all_of(upper.begin(), upper.end() - row_key.size(), [](char c) { return c >= 'A' && c <= 'Z'; });
    };
    for (const Row& row : Setting_Rows) {
        const QByteArray row_key = Key_Upper(QByteArray(row.Key));
        if (row.Per_Language ? language_then(row_key) : upper == row_key)
            return true;
    }
    for (const QByteArray& own : Env.Program_Keys)
        if (upper == Key_Upper(own))
            return true;
    // The font keys of a language that the windows write beside the table (2D: name and character set; 3D: name,
    // size, style and colour).
    for (const char* font_key : { "_N", "_C", "_S", "_ST", "_CL" })
        if (language_then(QByteArray(font_key)))
            return true;
    // The families the modules write beside the table (model names, access code, calibration, adjustment,
    // oscilloscope, indicators, sounds, colours, the 3D windows and fonts).
    static const char* const Families[]
        = { "PROGRAM_NAME_", "SECRET_KEY", "ACB_SCRIPT_", "ACB_PAUSE_STEP_", "ACB_STABIL_STEP_", "ACB_COMPAR_STEP_",
              "ADJ_", "OSC_", "ICO_", "CLB_", "SOUND", "COLOR", "FORM_", "FONT_", "GEN_" };
    // Only the beginning is compared, so numbered keys such as ACB_PAUSE_STEP_3 need no entry of
    // their own.
    for (const char* family : Families)
        if (upper.startsWith(family))
            return true;
    return false;
}

namespace
{
// Why a settings file that could be read is still no settings file: NUL bytes, or entries of which none is a
// settings key (a car file, or random text). A file without any entry is an empty settings file.
QString Settings_Content_Refusal(const Key_File& file, const QString& path, const Settings_Class& settings)
{
    // Tested before the entries, so a file with NUL bytes is refused even when it also holds a
    // known key.
    if (file.Key_File_Holds_NUL)
        return QStringLiteral("The settings file %1 holds NUL bytes, so it is no settings text").arg(path);
    if (file.Key_File_Keys.isEmpty())
        return {};
    for (const QByteArray& key : file.Key_File_Keys)
        if (settings.Is_Settings_Key(key))
            return {};
    // The quoted key is cut to 40 characters because a file of random text can yield a very long
    // first key.
    return QStringLiteral("The settings file %1 holds no settings key (its first key is \"%2\"), so it is no "
                          "settings file")
        .arg(path, QString::fromLatin1(file.Key_File_Keys.first().left(40)));
}
} // namespace

// Returns false with the settings fields untouched when the file cannot be loaded or is refused.
// Otherwise it applies access codes, reads the common rows, the per-language rows, the calibration
// keys and the modules' keys, and checks ranges at the end.
bool Settings_Class::Settings_Load_File()
{
    Key_File& file = Settings_File;
    // The file is judged afresh at each load: it may have been replaced since.
    Key_File::Key_File_Accept(File_Path);
    Settings_File_Found = file.Key_File_Load(File_Path);
    if (!Settings_File_Found)
        return false;
    if (const QString refusal = Settings_Content_Refusal(file, File_Path, *this); !refusal.isEmpty()) {
        // Refused as a UTF-16 one is: the defaults stay, and no reader or writer of the program touches it.
        file.Key_File_Release();
        Key_File::Key_File_Refuse(File_Path, refusal);
        Settings_File_Found = false;
        return false;
    }

    // A value of blanks counts as no code, which is also how the emptied key left by
    // Settings_Exit_Write is read.
    if (file.Key_File_Find("Secret_Key") && !Key_Trim(file.Key_File_Value).isEmpty()) {
        Apply_Access_Code(file.Key_File_Value);
        // The code must not wait in clear in the file for the exit, which a crash never reaches.
        Key_File without_code(file.Variant());
        // A second Key_File removes the key, so the entries still to be read from Settings_File
        // stay as loaded. The save runs only if the file opened and the key was deleted; a failed
        // save is recorded in Settings_Error and does not stop the load.
        if (without_code.Key_File_Open(File_Path) && without_code.Key_File_Delete("Secret_Key")
            && !without_code.Key_File_Save(File_Path))
            Settings_Error = without_code.Key_File_Error;
    }
    // The first command-line argument may carry a code too, and is tried even when the file holds
    // none.
    Apply_Access_Code(Env.First_Argument);

    if (Is_Edition_Of_Another_Name()) {
        for (int i = 0; i < int(Program_Name.size()); ++i)
            Read_Text("Program_Name_" + QByteArray::number(i + 1), Program_Name[i]);
    }
    // First pass: it includes the Language row, whose value the keys of the second pass are built
    // from.
    for (const Row& row : Setting_Rows)
        if (!row.Per_Language && (!row.Edition_Only || Is_Edition_Of_Another_Name()))
            Read_Row(row);
    if (Language_Seam)
        Language_Seam->List_Languages(*this);
    // Second pass: with Language "English", the row "_N" is looked up under the language's name
    // followed by "_N".
    for (const Row& row : Setting_Rows)
        if (row.Per_Language)
            Read_Row(row);

    // The cylinder count selects the key: six cylinders read ACB_Script_6.
    Read_Text("ACB_Script_" + QByteArray::number(ACB_Cylinders), ACB_Script);
    // Steps are numbered from 1 in the file and from 0 in the arrays, so ACB_Pause_Step_1 fills
    // element 0.
    for (int step = 0; step < ACB_Step_Count; ++step) {
        const QByteArray n = QByteArray::number(step + 1);
        Read_Seconds("ACB_Pause_Step_" + n, ACB_Pause_Step[step]);
        Read_Seconds("ACB_Stabil_Step_" + n, ACB_Stabil_Step[step]);
        Read_Int("ACB_Compar_Step_" + n, ACB_Compar_Step[step]);
    }

    if (Hooks.Load_Sound_Keys)
        Hooks.Load_Sound_Keys(file);
    if (Hooks.Load_Indicator_Keys)
        Hooks.Load_Indicator_Keys(file);
    if (Hooks.Load_Color_Keys)
        Hooks.Load_Color_Keys(file);

    // Released only now because the hooks above still read from this file.
    file.Key_File_Release();
    // The limits are applied once everything has been read, including what the hooks may have set.
    // This works on the fields and no longer needs the file.
    for (const Row& row : Setting_Rows)
        Setting_Check_Range(*this, row);
    return true;
}

// --- Writing ---

void Settings_Class::Settings_Begin_Write()
{
    // Starts a group of writes that must be closed by Settings_End_Write or by the closing steps
    // in Settings_Exit_Write. Until then Language may be English instead of the chosen one.
    Settings_File.Key_File_Open(File_Path);
    Settings_File_Found = true;
    // Remembers the chosen language before the switch. A second call ahead of the closing step
    // would remember English instead if English_Menu is on, so groups of writes must not be
    // nested.
    Kept_Language = Language;
    if (English_Menu)
        Language = English;
    Writing = true;
    if (Language_Seam) {
        // Loaded after the switch of Language; Texts_Loaded records that a release is owed.
        Language_Seam->Load_Language_File();
        Texts_Loaded = true;
    }
}

QByteArray Settings_Class::Settings_Comment(const QByteArray& comment_key) const
{
    // Without a language seam or a comment key the entry gets an empty comment; the setting itself
    // is still written.
    if (!Language_Seam || comment_key.isEmpty())
        return {};
    return Program_Code_Page().Encode(Language_Seam->Get_Lang_Text(QString::fromLatin1(comment_key)));
}

void Settings_Class::Write_Row(
    Key_File& file, const Row& row, const QByteArray& language, const Setting_Comment& comment) const
{
    // The Language row is recognised by its field pointer. Its value comes from the argument
    // because the field itself may hold English during a group of writes.
    if (row.Text != &Settings_Class::Language) {
        Setting_Write_Row(file, *this, row, comment, language);
        return;
    }
    // The chosen language, also while the comments are in English.
    file.Key_File_Write(row.Key, language, comment ? comment(Setting_Comment_Key(row.Comment, row.Key)) : QByteArray());
}

// Writes into the shared Settings_File, so it belongs between Settings_Begin_Write and the save.
void Settings_Class::Settings_Write_Key(const QByteArray& key)
{
    Settings_Write_Key(
        Settings_File, key, [this](const QByteArray& comment_key) { return Settings_Comment(comment_key); });
}

// Works on the caller's file and comments and changes no setting. An unknown key asserts in a
// debug build and writes nothing in a release build.
void Settings_Class::Settings_Write_Key(Key_File& file, const QByteArray& key, const Setting_Comment& comment) const
{
    const Row* row = Setting_Find(Shared_Table(), key);
    Q_ASSERT(row);
    if (row)
        Write_Row(file, *row, Key_Language(), comment);
}

void Settings_Class::Settings_Write_Keys()
{
    // Asked first, so that window values the hook updates are in the fields before their rows are
    // written.
    if (Hooks.Capture_Window_State)
        Hooks.Capture_Window_State(*this);
    // While English_Menu switches the comments to English, the keys still name the chosen language.
    const QByteArray language = Key_Language();
    const Setting_Comment comment = [this](const QByteArray& comment_key) { return Settings_Comment(comment_key); };
    // Unless_Empty suits text rows only, because the test reads the row's Text field. Code_Page is
    // such a row: while empty, it is not written.
    for (const Row& row : Setting_Rows)
        if (row.Write == Setting_Write::Written
            || (row.Write == Setting_Write::Unless_Empty && !(this->*row.Text).isEmpty()))
            Write_Row(Settings_File, row, language, comment);
    if (Hooks.Save_Sound_Keys)
        Hooks.Save_Sound_Keys(Settings_File);
    if (Hooks.Save_Indicator_Keys)
        Hooks.Save_Indicator_Keys(Settings_File);
    if (Hooks.Save_Font_Keys)
        Hooks.Save_Font_Keys(Settings_File);
    // These rows wait until the sound, indicator and font keys are written; Colors_ON thus comes
    // directly before the colour keys.
    for (const Row& row : Setting_Rows)
        if (row.Write == Setting_Write::After_Module_Keys)
            Write_Row(Settings_File, row, language, comment);
    if (Hooks.Save_Color_Keys)
        Hooks.Save_Color_Keys(Settings_File);
}

// Changes one key in the file through a Key_File of its own, so entries held in Settings_File are
// not mixed in. The matching field in memory is not touched.
bool Settings_Class::Set_Key(const QByteArray& key, const QByteArray& value, const QByteArray& comment)
{
    Key_File file(Settings_File.Variant());
    if (file.Key_File_Set(File_Path, key, value, comment)) {
        Settings_File_Found = true;
        return true;
    }
    // The first error is kept: when the save in Settings_End_Write has failed, its message is not
    // replaced by a later one from here. Callers clear Settings_Error before they start.
    if (Settings_Error.isEmpty())
        Settings_Error = file.Key_File_Error;
    return false;
}

// Loads the language texts, takes one comment and releases them again, leaving Language as it was.
// Since it ends in a release, it is called only before a group of writes begins or after that
// group has released its own texts.
QByteArray Settings_Class::Comment_Once(const QByteArray& comment_key, bool english_menu_rule)
{
    if (!Language_Seam)
        return {};
    const QByteArray kept = Language;
    if (english_menu_rule && English_Menu)
        Language = English;
    Language_Seam->Load_Language_File();
    const QByteArray comment = Settings_Comment(comment_key);
    Language_Seam->Release_Language();
    Language = kept;
    return comment;
}

QString Settings_Class::Port() const
{
    return QString::fromLocal8Bit(Port_Name);
}

void Settings_Class::Set_Port(const QString& port)
{
    // Sets the field only; the file is not written here.
    Port_Name = port.toLocal8Bit();
}

bool Settings_Class::Settings_Set_Key(const QByteArray& key, const QByteArray& value)
{
    Settings_Error.clear();
    // The comment's key is the setting's key with "_Rem" added, as in Reply_Delay_Rem for
    // Reply_Delay.
    return Set_Key(key, value, Comment_Once(key + "_Rem", true));
}

// Reads the per-language rows again under the present Language, for use after the language has
// changed. Other settings keep their values in memory, and a failed load changes nothing.
bool Settings_Class::Settings_Read_Language_Font()
{
    if (!Settings_File.Key_File_Load(File_Path))
        return false;
    for (const Row& row : Setting_Rows)
        if (row.Per_Language)
            Read_Row(row);
    Settings_File.Key_File_Release();
    return true;
}

// Saves the group of writes, releases the texts and gives Language back its chosen value. The
// result is false if either the save or the separate write of the Language key fails.
bool Settings_Class::Settings_End_Write()
{
    Settings_Error.clear();
    bool saved = Settings_File.Key_File_Save(File_Path);
    if (!saved)
        Settings_Error = Settings_File.Key_File_Error;
    if (Texts_Loaded && Language_Seam)
        Language_Seam->Release_Language();
    Texts_Loaded = false;
    // Without a preceding Settings_Begin_Write, Kept_Language would be out of date and must not
    // replace Language.
    if (Writing)
        Language = Kept_Language;
    Writing = false;
    // Comes after Language is restored, so the chosen language is stored and not the English of
    // the comments. It runs even when the save above failed.
    if (!Set_Key("Language", Language, Comment_Once("Language_Rem")))
        saved = false;
    return saved;
}

// Writes everything when Save_by_Closed is on, otherwise only the page number if Select_Page is
// on. The language and the emptied access code are written in either case.
bool Settings_Class::Settings_Exit_Write()
{
    Settings_Error.clear();
    bool ok = true;
    if (Save_by_Closed) {
        Settings_Begin_Write();
        Settings_Write_Keys();
        // The oscilloscope and calibration modules add their keys while the texts are still loaded
        // and before the one save that covers them all.
        if (Hooks.OSC_Save_Settings)
            Hooks.OSC_Save_Settings(Settings_File);
        if (Hooks.ACB_Save_Settings)
            Hooks.ACB_Save_Settings(Settings_File);
        if (Texts_Loaded && Language_Seam)
            Language_Seam->Release_Language();
        Texts_Loaded = false;
        // Restored before the Language key is written below, which would otherwise store English
        // whenever English_Menu is on.
        Language = Kept_Language;
        Writing = false;
        if (!Settings_File.Key_File_Save(File_Path)) {
            Settings_Error = Settings_File.Key_File_Error;
            ok = false;
        }
    } else if (Select_Page) {
        if (Hooks.Capture_Window_State)
            Hooks.Capture_Window_State(*this);
        // Set_Key stands to the left of && so that it runs whatever ok holds; with the operands
        // swapped, an earlier failure would skip the write. The two writes below rely on the same
        // order.
        ok = Set_Key("Page_Number", QByteArray::number(Page_Number), Comment_Once("Page_Number_Rem", true)) && ok;
    }
    ok = Set_Key("Language", Language, Comment_Once("Language_Rem")) && ok;
    Service_Mode = false;
    Errors_Mode = false;
    // Leaves the key empty, so the next load finds no code in the file and grants no mode from it.
    ok = Set_Key("Secret_Key", {}, {}) && ok;
    return ok;
}

// --- Priority ---

QByteArray Settings_Class::Settings_Get_Priority() const
{
    // Without a priority seam the stored name is all there is to report.
    if (!Priority_Seam)
        return Priority;
    return Process_Priority(*Priority_Seam).Get_Priority(QString::fromLatin1(Priority)).toLatin1();
}

// Returns the name now held, which need not be the one asked for. A failed write shows in
// Settings_Error, not in the result.
QByteArray Settings_Class::Settings_Set_Priority(const QByteArray& name)
{
    // The present name goes along with the wanted one, and whatever comes back is what gets
    // stored. Without a seam the stored name stays and is written again.
    if (Priority_Seam)
        Priority = Process_Priority(*Priority_Seam)
                       .Set_Priority(QString::fromLatin1(name), QString::fromLatin1(Priority))
                       .toLatin1();
    Settings_Begin_Write();
    Settings_Write_Key("Priority");
    Settings_End_Write();
    return Priority;
}

// --- Automatic calibration order ---

void Settings_Class::Settings_Default_ACB_Order(int cylinders)
{
    // Count and script change together or not at all: 6 sets "14+25+36", while 3 has no default
    // and leaves both as they were.
    const QByteArray order = Default_ACB_Order(cylinders);
    if (order.isEmpty())
        return;
    ACB_Cylinders = cylinders;
    ACB_Script = order;
}

void Settings_Class::Settings_ACB_Order(Key_File& file, bool cng_variator)
{
    // A cylinder count without a default order keeps its script, even with cng_variator set.
    if (Default_ACB_Order(ACB_Cylinders).isEmpty())
        return;
    if (cng_variator) {
        // Builds the numbers in sequence without plus signs: four cylinders give "1234", where the
        // default order is "1+2+3+4".
        ACB_Script.clear();
        for (int cylinder = 1; cylinder <= ACB_Cylinders; ++cylinder)
            ACB_Script += QByteArray::number(cylinder);
    } else if (file.Key_File_Find("ACB_Script_" + QByteArray::number(ACB_Cylinders))) {
        // Taken only when the caller's file has the key for this cylinder count; otherwise the
        // present script stays.
        ACB_Script = file.Key_File_Value;
    }
}
