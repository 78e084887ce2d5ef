/*
 * Pins how Settings_Class reads, limits and writes the program's settings file, and how
 * Access_Code turns a code into an access level. A typical test puts raw lines into a temporary
 * folder, lets Settings_Create read them, and compares the fields or the file written afterwards.
 * Two objects made one after the other on the same folder stand for two runs of the program. Fakes
 * replace the language files and the process priority, and the language fake must be linked to the
 * settings object before Settings_Create. The golden file test at the end also fixes the exact
 * bytes of the output.
 */
#include "config/settings.h"

#include "platform/colour_number.h"
#include "test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

const QByteArray Salt = "c4f1";
// Holds letters of both cases, so its lower-case and its upper-case form are both wrong codes in
// AccessCodeTable.
const QByteArray Code = "Wrench-7Q2x";

// A file that cannot be opened reads as empty, so a test that must tell the two apart needs a
// check of its own.
QByteArray Read_All(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening with WriteOnly truncates, so each call replaces the whole file. A short write counts as
// failure.
bool Write_All(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The lines of a settings file, keyed by their upper-cased key.
QMap<QByteArray, QByteArray> Lines_Of(const QString& path)
{
    // The map sorts by key and a later line replaces an earlier one with the same key, so file
    // order is lost here. Keys_Of is the helper that keeps it.
    QMap<QByteArray, QByteArray> lines;
    for (const QByteArray& line : Read_All(path).split('\n')) {
        // Trimming also removes the carriage return, so line ends play no part in comparisons made
        // with this map.
        const QByteArray trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines[Key_Upper(trimmed.left(trimmed.indexOf(' ')))] = trimmed;
    }
    return lines;
}

// Lists the keys in file order. The loader gives them in upper case, which is why the expected
// lists spell Port_Name as PORT_NAME.
QList<QByteArray> Keys_Of(const QString& path)
{
    Key_File file;
    file.Key_File_Load(path);
    return file.Key_File_Keys;
}

// Language texts "<language>:<key>", so a test sees which language a comment came from.
class Fake_Language : public Settings_Language_Seam
{
public:
    void Set_Font_Defaults(Settings_Class& settings) override
    {
        // Counted so that a test can prove the defaults asked the language for a font.
        ++Font_Defaults;
        settings.Language_Font_Name = "Tahoma";
        settings.Font_Size = 10;
    }
    void List_Languages(Settings_Class& settings) override
    {
        settings.Language_Names = {};
        settings.Language_Names[0] = "English";
        settings.Language_Names[1] = "Russian";
    }
    // Copies the language name at the moment of loading. Texts therefore follow the last load and
    // not a later change of the field, which shows when comments are written in English while the
    // chosen language is Russian. Settings must not be null here.
    void Load_Language_File() override { Loaded = Settings->Language; }
    void Release_Language() override { Loaded.clear(); }
    QString Get_Lang_Text(const QString& key) override
    {
        // For example "English:Reply_Delay_Rem". After Release_Language the prefix is "none", so a
        // text asked for too late stands out.
        return QString::fromLatin1(Loaded.isEmpty() ? QByteArray("none") : Loaded) + ':' + key;
    }

    // Not owned. It must be set before Settings_Create and follow the object in use when a test
    // makes several.
    Settings_Class* Settings = nullptr;
    QByteArray Loaded;
    int Font_Defaults = 0;
};

// Stands in for the system's nice value, where a lower number means a higher priority, so tests do
// not change the priority of the test process.
class Fake_Priority : public Priority_System
{
public:
    bool Set_Nice(int nice) override
    {
        // With Refuse_Raise on, just a step to a lower nice value fails. Going up or staying equal
        // works, as it does for a process without special rights.
        if (nice < Value && Refuse_Raise)
            return false;
        Value = nice;
        return true;
    }
    std::optional<int> Nice() const override { return Value; }
    int Value = 0;
    bool Refuse_Raise = false;
};

class Settings_Test : public ::testing::Test
{
protected:
    // Describes an installation in the temporary folder. Tests vary the program name, which also
    // names the settings file, and the first command line argument.
    Settings_Environment Environment(const QString& program = "ViretoGAS", const QByteArray& argument = {})
    {
        Settings_Environment env;
        env.Program_Folder = Dir.path();
        env.Program_Name = program;
        env.First_Argument = argument;
        // The derivation is slow on purpose: one for the whole run.
        static const QByteArray hash = Access_Code::Make_Hash(Salt, Code);
        env.Access_Code_Hash = hash;
        // Index 0 holds "Model 1" and index 7 "Model 8"; the Program_Name_1 key of the file is
        // likewise index 0.
        for (int i = 0; i < 8; ++i)
            env.Model_Display_Names[i] = "Model " + QByteArray::number(i + 1);
        return env;
    }

    std::unique_ptr<Settings_Class> Create(const QString& program = "ViretoGAS", const QByteArray& argument = {})
    {
        auto settings
            = std::make_unique<Settings_Class>(Environment(program, argument), &Language, Settings_Hooks {}, &Priority);
        // Has to stand between construction and Settings_Create, which already uses the language.
        // A second Create moves the link to the newer object, so an older one should no longer be
        // used for work that needs texts.
        Language.Settings = settings.get();
        settings->Settings_Create();
        return settings;
    }

    QString Ini(const QString& program = "ViretoGAS") const { return Dir.filePath(program + ".ini"); }

    // The fixture members outlive the objects that Create returns to a test body, so the pointers
    // those objects hold to Language and Priority stay valid.
    QTemporaryDir Dir;
    Fake_Language Language;
    Fake_Priority Priority;
};

} // namespace

TEST_F(Settings_Test, NoFileGivesTheDefaults)
{
    auto s = Create();
    EXPECT_FALSE(s->Settings_File_Found);
    EXPECT_EQ(s->Settings_File_Path(), Ini());
    EXPECT_EQ(s->Port_Name, "COM1");
    EXPECT_EQ(s->Reply_Delay, 60);
    EXPECT_EQ(s->Delay_Compensation, 100);
    // Paths are kept as bytes in the file system's encoding, hence encodeName in the comparison.
    EXPECT_EQ(s->CFG_File_Path, QFile::encodeName(Dir.filePath("Config")));
    // The default file names come from the program name, as does the name of the settings file.
    EXPECT_EQ(s->CFG_File_Name, "ViretoGAS.cfg");
    EXPECT_EQ(s->OSC_File_Path, QFile::encodeName(Dir.filePath("Oscilloscope")));
    EXPECT_EQ(s->OSC_File_Name, "ViretoGAS.osc");
    EXPECT_FALSE(s->Show_New_Car) << "a new installation opens the start panel";
    EXPECT_TRUE(s->Save_by_Closed);
    EXPECT_TRUE(s->Select_Page);
    EXPECT_EQ(s->Hint_Length, 30);
    EXPECT_EQ(s->Language, "English");
    EXPECT_EQ(s->Language_Names[1], "Russian");
    EXPECT_EQ(s->Language_Font_Name, "Tahoma");
    EXPECT_EQ(s->Language_Font_Char, 1);
    EXPECT_EQ(s->Priority, "High");
    EXPECT_EQ(s->Skin_Data, " Air ");
    EXPECT_EQ(s->ACB_SCR_Type, "Default");
    EXPECT_EQ(s->ACB_Script, "1+2+3+4");
    // Held in milliseconds, while the file gives seconds: a line "ADJ_Pause 12" becomes 12000.
    EXPECT_EQ(s->ADJ_Pause, 10000);
    EXPECT_EQ(s->Program_Name[0], "Model 1");
    EXPECT_FALSE(s->Service_Mode);
    EXPECT_FALSE(s->Errors_Mode);
    // At least one call is asked for, so that asking again while creating does not break the test.
    EXPECT_GE(Language.Font_Defaults, 1);
    // Under the product's own name the maker's About boxes are shown.
    EXPECT_TRUE(s->Tech_Box_Show);
    EXPECT_TRUE(s->Firm_Box_Show);
    EXPECT_FALSE(s->Firm_Box_Name.isEmpty());
}

// Values away from the defaults make a lost key visible: a Reply_Delay that was not written would
// come back as 60 instead of 75.
TEST_F(Settings_Test, EveryOwnedKeyRoundTripsThroughTheFile)
{
    auto a = Create();
    a->Port_Name = "/dev/ttyUSB0";
    a->Search_Port = true;
    a->Reply_Delay = 75;
    a->Delay_Compensation = 120;
    a->Save_Dir = false;
    a->Show_Dialogs = false;
    a->Save_Load_Data = false;
    a->Position_Top = 12;
    // Negative on purpose: the sign has to survive the trip through text.
    a->Position_Left = -40;
    a->Full_Screen = false;
    a->Transmit_Now = true;
    a->Form_Style = true;
    a->Show_Hint = false;
    a->UpDate = false;
    a->Show_New_Car = true;
    a->Hint_Length = 45;
    a->Language = "Russian";
    // The last two bytes can never occur in UTF-8, so this passes just when the value is treated
    // as raw bytes from writing to reading.
    a->Language_Font_Name = "Arial \xc0\xff";
    a->Language_Font_Char = 204;
    a->Page_Number = 3;
    a->CheckPassword = true;
    a->Skin_On = false;
    a->Skin_Data = "Dark";
    a->GEN_Averaging = false;
    a->GEN_Averaging_Num = 55;
    a->RPM_Change_Time = 1500;
    a->CLB_View_Grid = false;
    a->CLB_Diagram = true;
    a->Colors_ON = false;
    a->Code_Page = "1251";
    // Save_by_Closed is still at its default of true. With false, an edit such as Reply_Delay
    // would not reach an existing file.
    ASSERT_TRUE(a->Settings_Exit_Write()) << a->Settings_Error.toStdString();

    auto b = Create();
    ASSERT_TRUE(b->Settings_File_Found);
    EXPECT_EQ(b->Port_Name, a->Port_Name);
    EXPECT_EQ(b->Search_Port, true);
    EXPECT_EQ(b->Reply_Delay, 75);
    EXPECT_EQ(b->Delay_Compensation, 120);
    EXPECT_EQ(b->Save_Dir, false);
    EXPECT_EQ(b->Show_Dialogs, false);
    EXPECT_EQ(b->Save_Load_Data, false);
    EXPECT_EQ(b->Position_Top, 12);
    EXPECT_EQ(b->Position_Left, -40);
    EXPECT_EQ(b->Full_Screen, false);
    EXPECT_EQ(b->Transmit_Now, true);
    EXPECT_EQ(b->Form_Style, true);
    EXPECT_EQ(b->Show_Hint, false);
    EXPECT_EQ(b->UpDate, false);
    EXPECT_EQ(b->Show_New_Car, true);
    EXPECT_EQ(b->Hint_Length, 45);
    EXPECT_EQ(b->Language, "Russian");
    EXPECT_EQ(b->Language_Font_Name, "Arial \xc0\xff");
    EXPECT_EQ(b->Language_Font_Char, 204);
    EXPECT_EQ(b->Page_Number, 3);
    EXPECT_EQ(b->CheckPassword, true);
    EXPECT_EQ(b->Skin_On, false);
    EXPECT_EQ(b->Skin_Data, "Dark");
    EXPECT_EQ(b->GEN_Averaging, false);
    EXPECT_EQ(b->GEN_Averaging_Num, 55);
    EXPECT_EQ(b->RPM_Change_Time, 1500);
    EXPECT_EQ(b->CLB_View_Grid, false);
    EXPECT_EQ(b->CLB_Diagram, true);
    EXPECT_EQ(b->Colors_ON, false);
    EXPECT_EQ(b->Code_Page, "1251");
    // The setting is stored as text; Program_Code_Page turns it into the number.
    EXPECT_EQ(b->Program_Code_Page().Number(), 1251);
}

TEST_F(Settings_Test, WriteOrderAndCommentsFollowTheWriteSet)
{
    auto s = Create();
    s->Language = "Russian";
    s->English_Menu = true;
    // Each hook writes one marker key, so the place of that key in the file shows when the hook
    // ran.
    s->Hooks.Save_Sound_Keys = [](Key_File& f) { f.Key_File_Write("Sound_ON", "True", ""); };
    s->Hooks.Save_Indicator_Keys = [](Key_File& f) { f.Key_File_Write("Form_ICO_Flag_1", "True", ""); };
    s->Hooks.Save_Font_Keys = [](Key_File& f) { f.Key_File_Write("Font_Size", "10", ""); };
    s->Hooks.Save_Color_Keys = [](Key_File& f) { f.Key_File_Write("Color_0_ON", "clRed", ""); };
    s->Hooks.OSC_Save_Settings = [](Key_File& f) { f.Key_File_Write("OSC_Max_mls", "32", ""); };
    s->Hooks.ACB_Save_Settings = [](Key_File& f) { f.Key_File_Write("ACB_Lambda", "True", ""); };
    ASSERT_TRUE(s->Settings_Exit_Write());

    // The font keys carry the chosen language in their names, hence RUSSIAN_N and RUSSIAN_C. The
    // colour hook comes after Colors_ON, while the sound, indicator and font hooks come before it,
    // and Secret_Key ends the file. Code_Page, left alone here, has no line.
    const QList<QByteArray> expected = { "PORT_NAME", "SEARCH_PORT", "REPLY_DELAY", "DELAY_COMPENSATION", "SAVE_DIR",
        "SHOW_DIALOGS", "SAVE_LOAD_DATA", "POSITION_TOP", "POSITION_LEFT", "FULL_SCREEN", "TRANSMIT_NOW", "SELECT_PAGE",
        "FORM_STYLE", "SAVE_BY_CLOSED", "SHOW_HINT", "UPDATE", "SHOW_NEW_CAR", "HINT_LENGTH", "LANGUAGE",
        "ENGLISH_MENU", "RUSSIAN_N", "RUSSIAN_C", "PAGE_NUMBER", "CHECKPASSWORD", "SKIN_ON", "SKIN_DATA",
        "GEN_AVERAGING", "GEN_AVERAGING_NUM", "RPM_CHANGE_TIME", "CLB_VIEW_GRID", "CLB_DIAGRAM", "SOUND_ON",
        "FORM_ICO_FLAG_1", "FONT_SIZE", "COLORS_ON", "COLOR_0_ON", "OSC_MAX_MLS", "ACB_LAMBDA", "SECRET_KEY" };
    EXPECT_EQ(Keys_Of(Ini()), expected);

    Key_File file;
    ASSERT_TRUE(file.Key_File_Load(Ini()));
    // Find leaves the comment of the hit in Key_File_Comment. Its result is not checked, which is
    // fine for keys that the order check above has shown to exist.
    auto comment = [&](const char* key) {
        file.Key_File_Find(key);
        return file.Key_File_Comment;
    };
    // Comments in English while English_Menu is on; the file still names the chosen language.
    EXPECT_EQ(comment("Reply_Delay"), "English:Reply_Delay_Rem");
    EXPECT_EQ(comment("Delay_Compensation"), "English:Delay_Compens_Rem");
    EXPECT_EQ(comment("Russian_N"), "English:Language_FontName_Rem");
    EXPECT_EQ(comment("Russian_C"), "English:Language_FontChar_Rem");
    // From here on, keys that are written with an empty comment.
    EXPECT_EQ(comment("Skin_On"), "");
    EXPECT_EQ(comment("Skin_Data"), "");
    EXPECT_EQ(comment("Colors_ON"), "");
    EXPECT_EQ(comment("Secret_Key"), "");
    file.Key_File_Find("Language");
    EXPECT_EQ(file.Key_File_Value, "Russian");
    // English texts were loaded for the comments, but the choice of the user must come out of the
    // write unchanged.
    EXPECT_EQ(s->Language, "Russian");
}

TEST_F(Settings_Test, ExitWriteMatrixOfSaveByClosedAndSelectPage)
{
    struct Case {
        bool save_by_closed;
        bool select_page;
        // Keys whose line must differ after the exit write; a key not listed must keep its line.
        QList<QByteArray> changed;
    };
    // Language and Secret_Key change in each row because the prepared file holds odd contents for
    // both. Reply_Delay follows Save_by_Closed. Page_Number is written when either switch is on.
    // With both off, neither the new page nor the changed switches reach the file, so a
    // Select_Page turned off shows up just in the second row.
    const Case cases[] = {
        { true, true, { "REPLY_DELAY", "PAGE_NUMBER", "LANGUAGE", "SECRET_KEY" } },
        { true, false, { "REPLY_DELAY", "PAGE_NUMBER", "SELECT_PAGE", "LANGUAGE", "SECRET_KEY" } },
        { false, true, { "PAGE_NUMBER", "LANGUAGE", "SECRET_KEY" } },
        { false, false, { "LANGUAGE", "SECRET_KEY" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Save_by_Closed " << c.save_by_closed << " Select_Page " << c.select_page);
        QFile::remove(Ini());
        {
            // A file as written by an earlier run, with a code in Secret_Key and an odd Language comment.
            auto first = Create();
            ASSERT_TRUE(first->Settings_Exit_Write());
            Key_File file;
            file.Key_File_Open(Ini());
            // Together with the "old" comment in the next line, this gives the exit write
            // something to replace in both lines.
            file.Key_File_Write("Secret_Key", "something", "x");
            file.Key_File_Write("Language", "English", "old");
            ASSERT_TRUE(file.Key_File_Save(Ini()));
        }
        // Taken before Create, because reading the settings can already remove the Secret_Key
        // line.
        const auto before = Lines_Of(Ini());
        auto s = Create();
        s->Save_by_Closed = c.save_by_closed;
        s->Select_Page = c.select_page;
        s->Reply_Delay = 85;
        // Runs during the exit write, so page 5 is in the file just where the switches let the
        // page be saved.
        s->Hooks.Capture_Window_State = [](Settings_Class& settings) { settings.Page_Number = 5; };
        ASSERT_TRUE(s->Settings_Exit_Write());
        const auto after = Lines_Of(Ini());
        QList<QByteArray> changed;
        // Walks the new lines, so it finds changed and added keys. A key that vanished is caught
        // by the size comparison below.
        for (auto it = after.begin(); it != after.end(); ++it)
            if (before.value(it.key()) != it.value())
                changed.append(it.key());
        std::sort(changed.begin(), changed.end());
        QList<QByteArray> expected = c.changed;
        // Both lists are sorted, so the order of keys in the table does not matter.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(changed, expected);
        // The 10 characters of the key and 19 blanks make the 29-column key field; then come an
        // empty value and an empty comment.
        EXPECT_EQ(after.value("SECRET_KEY"), "Secret_Key" + QByteArray(19, ' ') + " {}");
        // 22 is the length of the expected text including its braces. Cutting from the right
        // leaves out the key and value.
        EXPECT_EQ(after.value("LANGUAGE").right(22), "{English:Language_Rem}");
        EXPECT_EQ(after.size(), before.size()) << "no line is lost";
    }
}

TEST_F(Settings_Test, IntegerSettingsAreClampedToTheirEditorRanges)
{
    struct Case {
        const char* key;
        const char* value;
        // A pointer to member lets one loop check whichever int setting the row names.
        int Settings_Class::*field;
        int expected;
    };
    // Two rules meet here. Some settings move to the nearest limit: Reply_Delay 5000 becomes 999.
    // Others fall back to the default: Hint_Length 0 becomes 30 and OSC_Max_Deg 1541 becomes 1000,
    // while 1540 is kept. Text that is no number gives the default too. ADJ_Pause is multiplied by
    // 1000, and 3000000 would give 3000000000, more than a 32-bit int holds, so it ends at the
    // default of 10000.
    const Case cases[] = {
        { "Reply_Delay", "0", &Settings_Class::Reply_Delay, 1 },
        { "Reply_Delay", "5000", &Settings_Class::Reply_Delay, 999 },
        { "Reply_Delay", "80", &Settings_Class::Reply_Delay, 80 },
        { "Reply_Delay", "x", &Settings_Class::Reply_Delay, 60 },
        { "Delay_Compensation", "-3", &Settings_Class::Delay_Compensation, 1 },
        { "Delay_Compensation", "1000", &Settings_Class::Delay_Compensation, 999 },
        { "Hint_Length", "0", &Settings_Class::Hint_Length, 30 },
        { "Hint_Length", "-7", &Settings_Class::Hint_Length, 30 },
        { "Hint_Length", "1", &Settings_Class::Hint_Length, 1 },
        { "Page_Number", "9", &Settings_Class::Page_Number, 7 },
        { "Page_Number", "-1", &Settings_Class::Page_Number, 0 },
        { "GEN_Averaging_Num", "0", &Settings_Class::GEN_Averaging_Num, 1 },
        { "GEN_Averaging_Num", "500", &Settings_Class::GEN_Averaging_Num, 100 },
        { "OSC_Max_Bar", "150", &Settings_Class::OSC_Max_Bar, 150 },
        { "OSC_Max_Bar", "300", &Settings_Class::OSC_Max_Bar, 200 },
        { "OSC_Max_mls", "0", &Settings_Class::OSC_Max_mls, 32 },
        { "OSC_Max_RPM", "499", &Settings_Class::OSC_Max_RPM, 8000 },
        { "OSC_Max_Deg", "1540", &Settings_Class::OSC_Max_Deg, 1540 },
        { "OSC_Max_Deg", "1541", &Settings_Class::OSC_Max_Deg, 1000 },
        { "ADJ_Pause", "12", &Settings_Class::ADJ_Pause, 12000 },
        { "ADJ_Pause", "3000000", &Settings_Class::ADJ_Pause, 10000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.value);
        // Single blanks are enough here: the reader does not depend on the padded columns that the
        // writer produces.
        ASSERT_TRUE(Write_All(Ini(), QByteArray(c.key) + " " + c.value + " {}\r\n"));
        auto s = Create();
        EXPECT_EQ((*s).*c.field, c.expected);
    }
}

TEST_F(Settings_Test, AccessCodeTable)
{
    struct Case {
        const char* name;
        QByteArray secret_key; // empty: no Secret_Key line
        QByteArray argument;
        bool file_exists;
        bool configured;
        bool service;
        bool errors;
    };
    // The bare code opens both modes, while the code with an accepted suffix opens Errors_Mode
    // without Service_Mode. The comparison is exact, so other letter case, another suffix or a
    // missing last character gives nothing. An argument counts just when a settings file exists,
    // and without a configured hash even the right code is refused.
    const Case cases[] = {
        { "code in the file", Code, {}, true, true, true, true },
        { "code + _Errors in the file", Code + "_Errors", {}, true, true, false, true },
        { "code + _Errors_Show in the file", Code + "_Errors_Show", {}, true, true, false, true },
        { "code as argument", {}, Code, true, true, true, true },
        { "code + _Errors as argument", {}, Code + "_Errors", true, true, false, true },
        { "argument without a settings file", {}, Code, false, true, false, false },
        { "letter case counts", Code.toLower(), Code.toUpper(), true, true, false, false },
        { "other suffix", Code + "_errors", Code + "_Service", true, true, false, false },
        { "code cut short", Code.chopped(1), {}, true, true, false, false },
        { "nothing configured", Code, Code, true, false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Ini());
        if (c.file_exists) {
            // The Secret_Key line has neither a comment nor a line end, so this also covers a last
            // line that stops at the end of the file.
            ASSERT_TRUE(Write_All(Ini(),
                "Reply_Delay 60 {}\r\n" + (c.secret_key.isEmpty() ? QByteArray() : "Secret_Key " + c.secret_key)));
        }
        Settings_Environment env = Environment("ViretoGAS", c.argument);
        if (!c.configured)
            env.Access_Code_Hash.clear();
        // Built by hand because Create has no way to pass the changed hash. The language link
        // therefore has to be set here as well.
        Settings_Class s(env, &Language);
        Language.Settings = &s;
        s.Settings_Create();
        EXPECT_EQ(s.Service_Mode, c.service);
        EXPECT_EQ(s.Errors_Mode, c.errors);
    }
}

TEST_F(Settings_Test, CodeInTheFileLastsOneRun)
{
    ASSERT_TRUE(Write_All(Ini(), "Secret_Key " + Code + " {}\r\nPort_Name COM3 {port}\r\n"));
    auto first = Create();
    EXPECT_TRUE(first->Service_Mode);
    // Gone as soon as it was read, so that neither the session nor a crash leaves it in the file.
    const QByteArray during = Read_All(Ini());
    EXPECT_FALSE(during.contains(Code));
    // The whole line is gone and not just its value.
    EXPECT_FALSE(during.toUpper().contains("SECRET_KEY"));
    EXPECT_TRUE(during.contains("COM3")) << "the other keys stay";
    ASSERT_TRUE(first->Settings_Exit_Write());
    // The exit write also ends both modes in the running object.
    EXPECT_FALSE(first->Service_Mode);
    EXPECT_FALSE(first->Errors_Mode);
    EXPECT_FALSE(Read_All(Ini()).contains(Code)) << "the code never stays in the file";
    auto second = Create();
    EXPECT_FALSE(second->Service_Mode);
    EXPECT_FALSE(second->Errors_Mode);
}

TEST(Access_Code, HashFormAndLevels)
{
    // Make_Hash returns the text form that the constructor takes: method, rounds, salt and digest,
    // joined with colons.
    const Access_Code code(Access_Code::Make_Hash("s@lt", "Abc1234567"));
    ASSERT_TRUE(code.Configured());
    EXPECT_EQ(code.Check("Abc1234567"), Access_Level::Service);
    EXPECT_EQ(code.Check("Abc1234567_Errors"), Access_Level::Errors);
    EXPECT_EQ(code.Check("Abc1234567_Errors_Show"), Access_Level::Errors_Show);
    // A suffix with nothing before it must not count as an empty code with extra rights.
    EXPECT_EQ(code.Check("_Errors"), Access_Level::None);
    EXPECT_EQ(code.Check(""), Access_Level::None);
    EXPECT_EQ(code.Check("abc1234567"), Access_Level::None);
    // The form the installation recipe of the README makes (PBKDF2-HMAC-SHA256, 100 000 rounds).
    EXPECT_EQ(Access_Code("pbkdf2-sha256:100000:ab12:"
                          "5d005643d81c61b6b06bfad0ca943f8eacc05bcb8c4b475538bfd9d03123d05a")
                  .Check("the-code"),
        Access_Level::Service);
    // The hash is salted: the same code under another salt is another hash.
    EXPECT_NE(Access_Code::Make_Hash("a", "x"), Access_Code::Make_Hash("b", "x"));
    EXPECT_FALSE(Access_Code::Make_Hash("s@lt", "Abc1234567").contains("Abc1234567"));
    // Upper-case hex, a salt with ":" and surrounding blanks are accepted.
    const QByteArray made = Access_Code::Make_Hash("s:1", "K");
    // The salt contains a colon itself, so the digest has to be looked for from the right.
    const qsizetype hex = made.lastIndexOf(':') + 1;
    // Just the digest is put in upper case. Changing the salt "s:1" as well would make a different
    // hash.
    EXPECT_EQ(Access_Code(" " + made.left(hex) + made.mid(hex).toUpper() + " ").Check("K"), Access_Level::Service);
    // A fast hash is refused: one SHA-256 (the old form) and fewer than 100 000 rounds configure nothing.
    const QByteArray digest = made.mid(hex);
    // Most rows reuse a good digest, so the changed part alone is to blame: 99999 is one round
    // under the limit, "x" is no number, one row lacks the salt and one names another method.
    // Replacing the last digit with "g" keeps the length but is not hexadecimal.
    for (const QByteArray& bad : { QByteArray(), QByteArray("nohash"), QByteArray("s:abc"), made.chopped(1) + "g",
             QByteArray("ab12:d03d3c096cfc0791955f03e121e75d5bf663e98ad3443de8538fb7fb7b785bd7"),
             "pbkdf2-sha256:99999:s:" + digest, "pbkdf2-sha256:x:s:" + digest, "pbkdf2-sha256:100000:" + digest,
             "pbkdf2-sha1:100000:s:" + digest })
        EXPECT_FALSE(Access_Code(bad).Configured()) << bad.constData();
}

TEST_F(Settings_Test, FirstArgumentAsksForTheErrorWindow)
{
    // No language and no Settings_Create: the answer comes from the environment alone, so it can
    // be had before the settings are read.
    Settings_Class s(Environment("ViretoGAS", Code + "_Errors_Show"));
    EXPECT_EQ(s.First_Argument_Access(), Access_Level::Errors_Show);
    // An ordinary argument, such as a file to open, asks for nothing.
    Settings_Class t(Environment("ViretoGAS", "plain.cfg"));
    EXPECT_EQ(t.First_Argument_Access(), Access_Level::None);
}

TEST_F(Settings_Test, EditionOfAnotherNameReadsModelNamesAndAboutBoxes)
{
    // All three programs get the same lines, so any difference in the result comes from the
    // program name.
    const QByteArray file = "Program_Name_1 My Model {}\r\nTech_Box_Show False {}\r\nFirm_Box_Show True {}\r\n"
                            "Firm_Box_Name Dealer Ltd {}\r\nFirm_Phone +1 555 {}\r\n";
    struct Case {
        QString program;
        bool other_edition;
    };
    // The name is compared without regard to case: "viretogas" still counts as the product itself.
    for (const Case& c : { Case { "ViretoGAS", false }, Case { "viretogas", false }, Case { "MyGas", true } }) {
        SCOPED_TRACE(c.program.toStdString());
        ASSERT_TRUE(Write_All(Ini(c.program), file));
        auto s = Create(c.program);
        EXPECT_EQ(s->Is_Edition_Of_Another_Name(), c.other_edition);
        EXPECT_EQ(s->Program_Name[0], c.other_edition ? "My Model" : "Model 1");
        // There is no Program_Name_2 in the file, so the built-in name stays for another edition
        // too.
        EXPECT_EQ(s->Program_Name[1], "Model 2");
        // The file says False, which counts for the other edition; under the product's own name
        // the box stays on.
        EXPECT_EQ(s->Tech_Box_Show, !c.other_edition);
        EXPECT_TRUE(s->Firm_Box_Show);
        if (c.other_edition) {
            EXPECT_EQ(s->Firm_Box_Name, "Dealer Ltd");
            EXPECT_EQ(s->Firm_Phone, "+1 555");
            // With no Firm_Address line, another edition shows an empty address.
            EXPECT_EQ(s->Firm_Address, "");
        } else {
            EXPECT_NE(s->Firm_Box_Name, "Dealer Ltd");
        }
        // Settings files are found whatever their letter case, so a leftover ViretoGAS.ini could
        // be picked up in the "viretogas" round.
        QFile::remove(Ini(c.program));
    }
}

TEST_F(Settings_Test, SettingsFileIsFoundWithoutRegardToCase)
{
    // Both the name and the extension differ in case from the path that Ini gives.
    ASSERT_TRUE(Write_All(Dir.filePath("viretogas.INI"), "Reply_Delay 70 {}\r\n"));
    auto s = Create();
    EXPECT_TRUE(s->Settings_File_Found);
    EXPECT_EQ(s->Reply_Delay, 70);
}

TEST_F(Settings_Test, PriorityStoresWhatTheSystemGranted)
{
    auto s = Create();
    EXPECT_EQ(s->Settings_Set_Priority("Idle"), "Idle");
    // 19 is the highest nice value on Linux, which is the lowest priority.
    EXPECT_EQ(Priority.Value, 19);
    Priority.Refuse_Raise = true; // an ordinary user cannot lower the nice value again
    // The return value is the priority that is in force after the attempt, not the one asked for.
    EXPECT_EQ(s->Settings_Set_Priority("RealTime"), "Idle");
    EXPECT_EQ(s->Priority, "Idle");
    EXPECT_EQ(s->Settings_Set_Priority("Turbo"), "Idle") << "another name changes nothing";
    Key_File file;
    // There was no settings file before, and no exit write has run: setting the priority stores it
    // at once.
    ASSERT_TRUE(file.Key_File_Load(Ini()));
    ASSERT_TRUE(file.Key_File_Find("Priority"));
    EXPECT_EQ(file.Key_File_Value, "Idle");
    EXPECT_EQ(file.Key_File_Comment, "English:Priority_Rem");
    Priority.Refuse_Raise = false;
    // The step that was refused above now works, since the fake lets the nice value go down again.
    EXPECT_EQ(s->Settings_Set_Priority("RealTime"), "RealTime");
    EXPECT_EQ(s->Settings_Get_Priority(), "RealTime");
}

TEST_F(Settings_Test, FontKeysAreReadAsWordsAndColours)
{
    struct Case {
        const char* style;
        const char* colour;
        int expected_style;
        uint32_t expected_colour;
    };
    // The style words add up as bits: fsBold is 1 and fsItalic adds 2, which gives 3; underline
    // and strikeout together give 12. A colour may be a name, a decimal number or hexadecimal
    // after "$", and anything else becomes 0.
    const Case cases[] = {
        { "fsBold fsItalic ", "clRed", 3, clRed },
        { "", "255", 0, 255 },
        { "fsUnderline fsStrikeOut ", "$00FF0000", 12, 0xFF0000 },
        { "fsBold", "not a colour", 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        ASSERT_TRUE(Write_All(
            Ini(), QByteArray("Font_Style ") + c.style + " {}\r\nFont_Color " + c.colour + " {}\r\nFont_Size 12\r\n"));
        auto s = Create();
        EXPECT_EQ(s->Font_Style, c.expected_style);
        EXPECT_EQ(s->Font_Color, c.expected_colour);
        // The line has no comment braces and follows values that are empty or contain blanks, and
        // is still read.
        EXPECT_EQ(s->Font_Size, 12);
    }
}

TEST_F(Settings_Test, AutomaticCalibrationOrderAndSteps)
{
    ASSERT_TRUE(Write_All(Ini(),
        "ACB_Script_4 4+3+2+1 {}\r\nACB_Script_6 123+456 {}\r\nACB_Pause_Step_1 7 {}\r\nACB_Stabil_Step_6 2 {}\r\n"
        "ACB_Compar_Step_3 150 {}\r\nACB_SCR_Type ANOTHER {}\r\n"));
    auto s = Create();
    EXPECT_EQ(s->ACB_Script, "4+3+2+1") << "the key of the current cylinder count overrides the default";
    // Step keys count from 1 and the arrays from 0. Pause and stabilising times are seconds in the
    // file and milliseconds in memory, so 7 becomes 7000; the comparison value 150 is taken as it
    // is.
    EXPECT_EQ(s->ACB_Pause_Step[0], 7000);
    EXPECT_EQ(s->ACB_Stabil_Step[5], 2000);
    EXPECT_EQ(s->ACB_Compar_Step[2], 150);
    EXPECT_EQ(s->ACB_SCR_Type, "ANOTHER");

    Key_File file;
    ASSERT_TRUE(file.Key_File_Load(Ini()));
    // Sets the cylinder count along with its default order. Settings_ACB_Order then uses that
    // count to pick the key, here ACB_Script_6, so the two calls belong in this order.
    s->Settings_Default_ACB_Order(6);
    EXPECT_EQ(s->ACB_Script, "14+25+36");
    s->Settings_ACB_Order(file, false);
    EXPECT_EQ(s->ACB_Script, "123+456");
    s->Settings_Default_ACB_Order(8);
    EXPECT_EQ(s->ACB_Script, "15+26+37+48");
    s->Settings_ACB_Order(file, false);
    EXPECT_EQ(s->ACB_Script, "15+26+37+48") << "no key for 8 keeps the default";
    s->Settings_ACB_Order(file, true);
    // With true, all eight cylinders form one group, without a plus sign between them.
    EXPECT_EQ(s->ACB_Script, "12345678");
    s->Settings_Default_ACB_Order(3);
    EXPECT_EQ(s->ACB_Cylinders, 8) << "other counts change nothing";
}

TEST_F(Settings_Test, HooksJoinReadingAndDefaults)
{
    ASSERT_TRUE(Write_All(Ini(), "Sound_ON True {}\r\nColors_ON False {}\r\n"));
    QStringList calls;
    Settings_Hooks hooks;
    // Besides noting the call, this proves that the hook is handed a file that is already loaded.
    hooks.Load_Sound_Keys = [&](Key_File& f) { calls << (f.Key_File_Find("Sound_ON") ? "sound" : "sound?"); };
    hooks.Load_Indicator_Keys = [&](Key_File&) { calls << "indicator"; };
    hooks.Load_Color_Keys = [&](Key_File&) { calls << "colours"; };
    hooks.ACB_Set_Defaults = [&](Settings_Class& s) {
        calls << "acb";
        s.ACB_Pause_Step.fill(3000);
    };
    hooks.Set_Color_Defaults = [&] { calls << "colour defaults"; };
    Settings_Class s(Environment(), &Language, hooks);
    Language.Settings = &s;
    s.Settings_Create();
    // The defaults come first and the loading hooks after them, so that values from the file win
    // over defaults.
    EXPECT_EQ(calls, (QStringList { "acb", "colour defaults", "sound", "indicator", "colours" }));
    EXPECT_FALSE(s.Colors_ON);
    // The file has no ACB_Pause_Step key, so what the defaults hook filled in must survive the
    // reading.
    EXPECT_EQ(s.ACB_Pause_Step[5], 3000);
}

TEST_F(Settings_Test, FailedWriteIsReported)
{
    // The program folder is a file: no write can succeed, for root too.
    const QString blocker = Dir.filePath("blocker");
    ASSERT_TRUE(Write_All(blocker, "x"));
    Settings_Environment env = Environment();
    // The settings path now runs through a plain file, so it can be neither read nor created.
    env.Program_Folder = blocker;
    Settings_Class s(env, &Language);
    Language.Settings = &s;
    s.Settings_Create();
    EXPECT_FALSE(s.Settings_Exit_Write());
    EXPECT_FALSE(s.Settings_Error.isEmpty());
    // The other way to write, in the order of begin, keys and end, has to report the failure as
    // well.
    s.Settings_Begin_Write();
    s.Settings_Write_Keys();
    EXPECT_FALSE(s.Settings_End_Write());
    EXPECT_EQ(Read_All(blocker), "x");
}

TEST_F(Settings_Test, SingleKeysAreWrittenAtOnceAndLanguageFontsReadOnChange)
{
    auto s = Create();
    s->Language = "Russian";
    s->English_Menu = true;
    s->Show_New_Car = true;
    // Takes the value as text, and the field is set separately above. The call creates the file,
    // since none existed.
    ASSERT_TRUE(s->Settings_Set_Key("Show_New_Car", "True"));
    Key_File file;
    ASSERT_TRUE(file.Key_File_Load(Ini()));
    ASSERT_TRUE(file.Key_File_Find("Show_New_Car"));
    EXPECT_EQ(file.Key_File_Value, "True");
    EXPECT_EQ(file.Key_File_Comment, "English:Show_New_Car_Rem");
    // The English comment needed another language for a moment; the field must be back afterwards.
    EXPECT_EQ(s->Language, "Russian");
    EXPECT_TRUE(s->Settings_File_Found);

    ASSERT_TRUE(Write_All(Ini(), "Russian_N Arial {}\r\nRussian_C 204 {}\r\nGerman_N Verdana {}\r\n"));
    // The language name is the prefix of the keys, so Russian_N and Russian_C are taken and
    // German_N is passed over.
    EXPECT_TRUE(s->Settings_Read_Language_Font());
    EXPECT_EQ(s->Language_Font_Name, "Arial");
    EXPECT_EQ(s->Language_Font_Char, 204);
    s->Language = "Polish";
    // True although there is no Polish key: the result tells whether the file could be read, as
    // the last check shows by removing it.
    EXPECT_TRUE(s->Settings_Read_Language_Font());
    EXPECT_EQ(s->Language_Font_Name, "Arial") << "a missing key keeps the font";
    QFile::remove(Ini());
    EXPECT_FALSE(s->Settings_Read_Language_Font());
}

namespace
{

// Every key the settings write themselves, each away from its default.
void Set_Non_Default_Values(Settings_Class& s)
{
    // Fills both the object that is written and the one it is compared with, so the two cannot
    // drift apart. Save_by_Closed is left alone, because turning it off would keep edits out of an
    // existing file.
    s.Port_Name = "/dev/ttyUSB1";
    s.Search_Port = true;
    s.Reply_Delay = 75;
    s.Delay_Compensation = 120;
    s.Save_Dir = false;
    s.Show_Dialogs = false;
    s.Save_Load_Data = false;
    s.Position_Top = 12;
    s.Position_Left = -40;
    s.Full_Screen = false;
    s.Transmit_Now = true;
    s.Select_Page = false;
    s.Form_Style = true;
    s.Show_Hint = false;
    s.UpDate = false;
    s.Show_New_Car = true;
    s.Hint_Length = 45;
    s.Language = "Russian";
    s.English_Menu = true;
    s.Language_Font_Name = "Arial \xc0\xff";
    s.Language_Font_Char = 204;
    s.Page_Number = 3;
    s.CheckPassword = true;
    s.Skin_On = false;
    s.Skin_Data = "Dark";
    s.GEN_Averaging = false;
    s.GEN_Averaging_Num = 55;
    s.RPM_Change_Time = 1500;
    s.CLB_View_Grid = false;
    s.CLB_Diagram = true;
    s.Colors_ON = false;
    s.Code_Page = "1251";
}

} // namespace

TEST_F(Settings_Test, WrittenFileMatchesTheGoldenFileLineByLineAndReadsBack)
{
    auto a = Create();
    Set_Non_Default_Values(*a);
    ASSERT_TRUE(a->Settings_Exit_Write()) << a->Settings_Error.toStdString();

    // Splitting at the line feed leaves a carriage return at the end of each piece, so line ends
    // are compared too.
    const QList<QByteArray> written = Read_All(Ini()).split('\n');
    const QList<QByteArray> golden
        = Read_All(test_support::Fixture_Path(QStringLiteral("settings_golden.ini"))).split('\n');
    // A missing fixture reads as empty and splits into a single piece; this check turns that into
    // a clear failure.
    ASSERT_GT(golden.size(), 30);
    // Stops at the shorter list so that the index stays valid; the size check below catches
    // missing or extra lines.
    for (int i = 0; i < std::min(written.size(), golden.size()); ++i)
        EXPECT_EQ(written[i], golden[i]) << "line " << i + 1;
    EXPECT_EQ(written.size(), golden.size());

    auto b = Create();
    ASSERT_TRUE(b->Settings_File_Found);
    // Settings_Create is not called on this one, so its values cannot come from the file under
    // test.
    Settings_Class expected(Environment(), &Language, Settings_Hooks {}, &Priority);
    Set_Non_Default_Values(expected);
    EXPECT_EQ(b->Port_Name, expected.Port_Name);
    EXPECT_EQ(b->Search_Port, expected.Search_Port);
    EXPECT_EQ(b->Reply_Delay, expected.Reply_Delay);
    EXPECT_EQ(b->Delay_Compensation, expected.Delay_Compensation);
    EXPECT_EQ(b->Save_Dir, expected.Save_Dir);
    EXPECT_EQ(b->Show_Dialogs, expected.Show_Dialogs);
    EXPECT_EQ(b->Save_Load_Data, expected.Save_Load_Data);
    EXPECT_EQ(b->Position_Top, expected.Position_Top);
    EXPECT_EQ(b->Position_Left, expected.Position_Left);
    EXPECT_EQ(b->Full_Screen, expected.Full_Screen);
    EXPECT_EQ(b->Transmit_Now, expected.Transmit_Now);
    EXPECT_EQ(b->Select_Page, expected.Select_Page);
    EXPECT_EQ(b->Form_Style, expected.Form_Style);
    EXPECT_EQ(b->Show_Hint, expected.Show_Hint);
    EXPECT_EQ(b->UpDate, expected.UpDate);
    EXPECT_EQ(b->Show_New_Car, expected.Show_New_Car);
    EXPECT_EQ(b->Hint_Length, expected.Hint_Length);
    EXPECT_EQ(b->Language, expected.Language);
    EXPECT_EQ(b->English_Menu, expected.English_Menu);
    EXPECT_EQ(b->Language_Font_Name, expected.Language_Font_Name);
    EXPECT_EQ(b->Language_Font_Char, expected.Language_Font_Char);
    EXPECT_EQ(b->Page_Number, expected.Page_Number);
    EXPECT_EQ(b->CheckPassword, expected.CheckPassword);
    EXPECT_EQ(b->Skin_On, expected.Skin_On);
    EXPECT_EQ(b->Skin_Data, expected.Skin_Data);
    EXPECT_EQ(b->GEN_Averaging, expected.GEN_Averaging);
    EXPECT_EQ(b->GEN_Averaging_Num, expected.GEN_Averaging_Num);
    EXPECT_EQ(b->RPM_Change_Time, expected.RPM_Change_Time);
    EXPECT_EQ(b->CLB_View_Grid, expected.CLB_View_Grid);
    EXPECT_EQ(b->CLB_Diagram, expected.CLB_Diagram);
    EXPECT_EQ(b->Colors_ON, expected.Colors_ON);
    EXPECT_EQ(b->Code_Page, expected.Code_Page);

    // Written again unchanged, the file stays the same byte for byte.
    const QByteArray first = Read_All(Ini());
    ASSERT_TRUE(b->Settings_Exit_Write());
    EXPECT_EQ(Read_All(Ini()), first);
}

TEST_F(Settings_Test, KeysKeptByOtherModulesAreReadFromTheFile)
{
    // Keys that the settings read but that other modules (oscilloscope, calibration, fonts) write.
    ASSERT_TRUE(Write_All(Ini(),
        "CFG_File_Path /cars {}\r\nCFG_File_Name Golf.cfg {}\r\nOSC_File_Path /osc {}\r\n"
        "OSC_File_Name Run.osc {}\r\nPriority Idle {}\r\nTools_Bar True {}\r\nGraph_Text_Size 9 {}\r\n"
        "Graph_Data_Size 11 {}\r\nICO_Disp_OffSet 6 {}\r\nOSC_Max_mls 16 {}\r\nOSC_Max_RPM 6000 {}\r\n"
        "OSC_Max_Deg 800 {}\r\nOSC_Max_Bar 120 {}\r\nOSC_View_RPM True {}\r\nOSC_View_Gas False {}\r\n"
        "OSC_View_Petrol False {}\r\nOSC_View_DegVap True {}\r\nOSC_View_DegGas True {}\r\n"
        "OSC_View_PressDiff False {}\r\nOSC_View_PressColl False {}\r\nOSC_View_Liamb False {}\r\n"
        "OSC_View_Grid False {}\r\nOSC_Step_Grid 8 {}\r\nACB_Lambda False {}\r\nACB_Animate False {}\r\n"
        "ACB_Default_CLB False {}\r\nACB_Stabil_Step_2 4 {}\r\nACB_Compar_Step_6 90 {}\r\n"
        "ADJ_Stabil_Time 5 {}\r\n"));
    auto s = Create();
    // A path from the file is used as it stands, without the program folder that the default path
    // starts with.
    EXPECT_EQ(s->CFG_File_Path, "/cars");
    EXPECT_EQ(s->CFG_File_Name, "Golf.cfg");
    EXPECT_EQ(s->OSC_File_Path, "/osc");
    EXPECT_EQ(s->OSC_File_Name, "Run.osc");
    EXPECT_EQ(s->Priority, "Idle");
    EXPECT_TRUE(s->Tools_Bar);
    EXPECT_EQ(s->Graph_Text_Size, 9);
    EXPECT_EQ(s->Graph_Data_Size, 11);
    EXPECT_EQ(s->ICO_Disp_OffSet, 6);
    EXPECT_EQ(s->OSC_Max_mls, 16);
    EXPECT_EQ(s->OSC_Max_RPM, 6000);
    EXPECT_EQ(s->OSC_Max_Deg, 800);
    EXPECT_EQ(s->OSC_Max_Bar, 120);
    EXPECT_TRUE(s->OSC_View_RPM);
    EXPECT_FALSE(s->OSC_View_Gas);
    EXPECT_FALSE(s->OSC_View_Petrol);
    EXPECT_TRUE(s->OSC_View_DegVap);
    EXPECT_TRUE(s->OSC_View_DegGas);
    EXPECT_FALSE(s->OSC_View_PressDiff);
    EXPECT_FALSE(s->OSC_View_PressColl);
    EXPECT_FALSE(s->OSC_View_Liamb);
    EXPECT_FALSE(s->OSC_View_Grid);
    EXPECT_EQ(s->OSC_Step_Grid, 8);
    EXPECT_FALSE(s->ACB_Lambda);
    EXPECT_FALSE(s->ACB_Animate);
    EXPECT_FALSE(s->ACB_Default_CLB);
    // Again seconds to milliseconds, with key number 2 at index 1; ACB_Compar_Step_6 keeps its 90.
    EXPECT_EQ(s->ACB_Stabil_Step[1], 4000);
    EXPECT_EQ(s->ACB_Compar_Step[5], 90);
    EXPECT_EQ(s->ADJ_Stabil_Time, 5000);

    // The defaults button restores them; the file is not read again.
    s->Settings_Set_Defaults();
    // The file still says Golf.cfg, so reading it again would show here.
    EXPECT_EQ(s->CFG_File_Name, "ViretoGAS.cfg");
    EXPECT_EQ(s->Priority, "High");
    EXPECT_FALSE(s->Tools_Bar);
    EXPECT_EQ(s->OSC_Max_mls, 32);
    EXPECT_EQ(s->OSC_Step_Grid, 4);
    EXPECT_TRUE(s->OSC_View_Gas);
    EXPECT_FALSE(s->OSC_View_RPM);
    EXPECT_TRUE(s->ACB_Lambda);
    EXPECT_EQ(s->ADJ_Stabil_Time, 10000);
    EXPECT_EQ(s->Skin_Data, " Air ");
}

TEST_F(Settings_Test, OversizedFilesAndValuesAreNotTakenAndTheFileIsNotWrittenOver)
{
    // A port name of megabytes (a damaged file) would go into every port search and title: it is ignored, the
    // other keys are read.
    ASSERT_TRUE(test_support::Write_File(
        Ini(), "Port_Name " + QByteArray(5 * 1024 * 1024, 'x') + " {}\r\nReply_Delay 75 {}\r\n"));
    // Runs to the end of the test, so that slow handling of megabytes fails it as well.
    QElapsedTimer timer;
    timer.start();
    auto s = Create();
    // The overlong value is dropped rather than cut short, and the field keeps its default.
    EXPECT_EQ(s->Port_Name, "COM1");
    EXPECT_EQ(s->Reply_Delay, 75);
    // A path of a real length is taken.
    ASSERT_TRUE(test_support::Write_File(
        Ini(), "OSC_File_Path /" + QByteArray(Key_File::Key_File_Text_Limit - 1, 'p') + " {}\r\n"));
    // The slash and the limit less one make exactly Key_File_Text_Limit characters, so a value
    // right at the limit is still accepted.
    EXPECT_EQ(Create()->OSC_File_Path.size(), Key_File::Key_File_Text_Limit);

    // A file larger than any settings file is not read at all, and not written over at exit.
    const QByteArray huge = "Reply_Delay 75 {}\r\n" + QByteArray(Key_File::Key_File_Size_Limit, 'k');
    // The text is one valid line longer than Key_File_Size_Limit. That line would set 75, so the
    // 60 below proves that nothing was read.
    ASSERT_TRUE(test_support::Write_File(Ini(), huge));
    auto big = Create();
    EXPECT_FALSE(big->Settings_File_Found);
    EXPECT_EQ(big->Reply_Delay, 60);
    // Asks for a full write, so that the refusal below is due to the file and not to this switch.
    big->Save_by_Closed = true;
    EXPECT_FALSE(big->Settings_Exit_Write());
    EXPECT_TRUE(big->Settings_Error.contains(Ini())) << big->Settings_Error.toStdString();
    // An unchanged size shows that the refused write neither truncated nor replaced the file.
    EXPECT_EQ(QFileInfo(Ini()).size(), huge.size());
    EXPECT_LT(timer.elapsed(), test_support::Test_Time(10000));
}
