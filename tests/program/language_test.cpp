/*
 * Pins down how a language layer finds a language file, decodes its bytes, looks a text up by key
 * and falls back when something is missing. The tests write files byte for byte into a temporary
 * folder, put the language name, charset and code page into a fake settings object, and ask the
 * layer for texts. Settings are often changed after the layer is built, and the next lookup must
 * follow them. The lookups ending in Once need no load beforehand, while Get_Lang_Text is used
 * between Load_Language_File and Release_Language.
 */
#include "fake_ui_settings.h"
#include "program/language.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

// A language folder in a temporary place, with files written byte for byte.
struct Language_Folder {
    QTemporaryDir Root;
    // Built from Root, so Root has to stay declared above it.
    QString Path = Root.filePath(QStringLiteral("Language"));
    Language_Folder() { QDir().mkpath(Path); }
    // WriteOnly truncates, so writing the same name again replaces the old content;
    // OnceLookupsReadTheFileAsItIsNow relies on that. A failed ASSERT leaves this helper but not
    // the test that called it.
    void Write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Path + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

const QByteArray Russian_1251 = "\xCF\xF0\xE8\xE2\xE5\xF2"; // "Привет" in code page 1251
const QByteArray Polish_1250 = "Za\xBF\xF3\xB3\xE6"; // "Zażółć" in code page 1250
// The literal is split before the last letter because a hex escape takes in as many hex digits as
// follow: "\xDFe" would be read as the one number DFE.
const QByteArray German_1252 = "Gr\xF6\xDF"
                               "e"; // "Größe" in code page 1252

// One row of the decoding table: the bytes of a text, three places that may name their code page,
// and the text expected. The rows show the order of preference: a usable code page in the file
// wins, then the charset of the language, then the code page of the program.
struct Decoding_Case {
    // Used as the suffix of the test's name, so it has to be unique among the rows and may hold
    // only letters, digits and underscores.
    const char* Name;
    QByteArray Text;
    const char* Single_Byte_Character; // nullptr: the file names no code page
    int Charset; // the language's "_C" setting, -1 when absent
    // Decides when the file names no code page and the charset is absent or 1, the default
    // charset.
    int Program_Code_Page;
    QString Expected;
};

class Language_Decoding : public testing::TestWithParam<Decoding_Case>
{
};

TEST_P(Language_Decoding, TextsComeOutInUnicode)
{
    const Decoding_Case& c = GetParam();
    Language_Folder folder;
    // The first line of a language file is skipped, so a header has to stand before the keys under
    // test.
    QByteArray file = "header line\r\n";
    if (c.Single_Byte_Character)
        file += QByteArray("Single_Byte_Character ") + c.Single_Byte_Character + "\r\n";
    file += "Label_GEN_RPM " + c.Text + "\r\n";
    folder.Write(QStringLiteral("Test.lng"), file);

    Fake_Ui_Settings settings;
    settings.Language_Value = QStringLiteral("Test");
    settings.Charset = c.Charset;
    settings.Code_Page = c.Program_Code_Page;
    Language_Layer layer(Program_Variant::ViretoGAS, folder.Path, settings);
    EXPECT_EQ(layer.Get_Lang_Text_Once(QStringLiteral("Label_GEN_RPM")), c.Expected);
}

// The rows set the losing sources to a different code page where they can, so that a wrong order
// shows. FileCodePage1250, for example, has charset 204 and program code page 1252: read by the
// charset, the Polish bytes would come out as Cyrillic. Charset 204 leads to 1251, 238 to 1250 and
// 0 to 1252. A code page of "9999" or "abc" counts as none and the charset decides.
INSTANTIATE_TEST_SUITE_P(CodePages, Language_Decoding,
    testing::Values(
        Decoding_Case { "FileCodePageWinsOverCharset", Russian_1251, "1251", 0, 1252, QStringLiteral("Привет") },
        Decoding_Case { "FileCodePage1250", Polish_1250, "1250", 204, 1252, QStringLiteral("Zażółć") },
        Decoding_Case { "FileCodePage1252", German_1252, "1252", 238, 1251, QStringLiteral("Größe") },
        Decoding_Case { "CharsetRussian", Russian_1251, nullptr, 204, 1252, QStringLiteral("Привет") },
        Decoding_Case { "CharsetEastEurope", Polish_1250, nullptr, 238, 1252, QStringLiteral("Zażółć") },
        Decoding_Case { "CharsetAnsi", German_1252, nullptr, 0, 1251, QStringLiteral("Größe") },
        Decoding_Case {
            "UnknownFileCodePageFallsToCharset", Russian_1251, "9999", 204, 1252, QStringLiteral("Привет") },
        Decoding_Case { "NonNumericFileCodePage", Polish_1250, "abc", 238, 1252, QStringLiteral("Zażółć") },
        Decoding_Case { "DefaultCharsetUsesProgramCodePage", Russian_1251, nullptr, 1, 1251, QStringLiteral("Привет") },
        Decoding_Case { "NoCharsetUsesProgramCodePage", German_1252, nullptr, -1, 1252, QStringLiteral("Größe") },
        Decoding_Case { "NoCharsetProgram1250", Polish_1250, nullptr, -1, 1250, QStringLiteral("Zażółć") }),
    [](const testing::TestParamInfo<Decoding_Case>& info) { return info.param.Name; });

// Folder and Settings stand before Layer because its initializer uses both, and they also outlive
// it on destruction.
struct Layer_Fixture : testing::Test {
    Language_Folder Folder;
    Fake_Ui_Settings Settings;
    Language_Layer Layer { Program_Variant::ViretoGAS, Folder.Path, Settings };
};

TEST_F(Layer_Fixture, LinesKeysAndTextsFollowTheFileFormat)
{
    // Blanks before a key are skipped, the key ends at the first blank or tab, and the text loses
    // its outer blanks but keeps the inner ones. A brace makes a comment only where the key would
    // begin, so the text of Curly keeps its brace. For a key defined twice the first definition
    // counts. LF, CR and CRLF all end a line, and the last line needs no ending.
    Folder.Write(QStringLiteral("Test.lng"),
        "Label_GEN_RPM first line is never read\n"
        "   label_gen_rpm\tRevs  per   minute   \n"
        "\n"
        "{ a comment\n"
        "   {Label_CLB_RPM indented comment\n"
        "Key_Only\n"
        "Key_Blank \n"
        "Curly {text that begins with a brace\n"
        "Label_GEN_RPM second definition loses\r"
        "Mac_Line cr only\r\n"
        "Last_Line no line end");
    Settings.Language_Value = QStringLiteral("Test");
    // One load serves the lookups below, unlike the Once calls, which read the file for a single
    // text.
    Layer.Load_Language_File();
    EXPECT_EQ(Layer.Get_Lang_Text(QStringLiteral("Label_GEN_RPM")), QStringLiteral("Revs  per   minute"));
    // Keys are matched without regard to case, both in how the file spells them and in how the
    // caller asks.
    EXPECT_EQ(Layer.Get_Lang_Text(QStringLiteral("LABEL_GEN_RPM")), QStringLiteral("Revs  per   minute"));
    EXPECT_EQ(Layer.Get_Lang_Text(QStringLiteral("Key_Only")), QString());
    EXPECT_EQ(Layer.Get_Lang_Text(QStringLiteral("Key_Blank")), QString());
    EXPECT_EQ(Layer.Get_Lang_Text(QStringLiteral("Curly")), QStringLiteral("{text that begins with a brace"));
    EXPECT_EQ(Layer.Get_Lang_Text(QStringLiteral("Mac_Line")), QStringLiteral("cr only"));
    EXPECT_EQ(Layer.Get_Lang_Text(QStringLiteral("Last_Line")), QStringLiteral("no line end"));
    // The comment line defines nothing: the built-in text answers.
    EXPECT_EQ(Layer.Get_Lang_Text(QStringLiteral("Label_CLB_RPM")), QStringLiteral("R.P.M."));
    // Ends the span opened by Load_Language_File.
    Layer.Release_Language();
}

TEST_F(Layer_Fixture, TheFirstLineIsSkippedEvenWhenItHoldsAKey)
{
    // The first definition of a key wins, so if line one were read the answer would be "Wersja"
    // and not "Wersja druga".
    Folder.Write(QStringLiteral("Test.lng"), "Version Wersja\nVersion Wersja druga\n");
    Settings.Language_Value = QStringLiteral("Test");
    EXPECT_EQ(Layer.Get_Lang_Text_Once(QStringLiteral("Version")), QStringLiteral("Wersja druga"));
    // With its only line skipped, this file defines nothing and the built-in English text answers.
    Folder.Write(QStringLiteral("Short.lng"), "Version Wersja\n");
    Settings.Language_Value = QStringLiteral("Short");
    EXPECT_EQ(Layer.Get_Lang_Text_Once(QStringLiteral("Version")), QStringLiteral("Version"));
}

TEST_F(Layer_Fixture, EnglishTextsAreTheProgramsOwnEvenBesideAnEnglishLanguageFile)
{
    Folder.Write(QStringLiteral("English.lng"), "header\nVersion Not this one\nLabel_CLB_RPM Nor this\n");
    Settings.Language_Value = QStringLiteral("English");
    EXPECT_EQ(Layer.Get_Lang_Text_Once(QStringLiteral("Label_CLB_RPM")), QStringLiteral("R.P.M."));
    Folder.Write(QStringLiteral("Test.lng"), "header\nLabel_CLB_RPM Obroty\n");
    Settings.Language_Value = QStringLiteral("Test");
    EXPECT_EQ(Layer.Get_Lang_Text_Once(QStringLiteral("Label_CLB_RPM")), QStringLiteral("Obroty"));
    // Going back to English after a real file was read shows that no text of the other language
    // lingers.
    Settings.Language_Value = QStringLiteral("English");
    EXPECT_EQ(Layer.Get_Lang_Text_Once(QStringLiteral("Label_CLB_RPM")), QStringLiteral("R.P.M."));
}

// One row of the fallback table: program variant, selected language and menu option, then the key
// to ask for and the text that must come back.
struct Lookup_Case {
    const char* Name;
    Program_Variant Variant;
    const char* Language;
    // The option that turns menu texts to English. It acts on menu lookups alone: with it on,
    // "Version" gives "Version" as a menu text but still "Fassung" as a plain one.
    bool English_Menu;
    const char* Key;
    // True asks through Get_Menu_Text_Once, false through Get_Lang_Text_Once.
    bool Menu_Lookup;
    QString Expected;
};

class Language_Lookup : public testing::TestWithParam<Lookup_Case>
{
};

TEST_P(Language_Lookup, FallsBackAsTheProgramDoes)
{
    const Lookup_Case& c = GetParam();
    Language_Folder folder;
    // Two kinds of gap are built in here: Label_GEN_RPM and Label_CFG_PG_Temper stand without a
    // text, while Error_No is not there at all. The first kind counts as a blank translation, the
    // second as a missing key.
    folder.Write(
        QStringLiteral("Deutsch.lng"), "Deutsch\nVersion Fassung\nError_Yes Ja\nLabel_GEN_RPM\nLabel_CFG_PG_Temper\n");
    // File names are matched without regard to case, so the name "English" would find this file
    // too. That the built-in text still answers shows that the exact name "English" never leads to
    // a file, while "english" does.
    folder.Write(QStringLiteral("english.lng"), "x\nVersion Lowercase file\n");
    Fake_Ui_Settings settings;
    settings.Language_Value = QString::fromUtf8(c.Language);
    settings.English_Menu_Value = c.English_Menu;
    Language_Layer layer(c.Variant, folder.Path, settings);
    const QString key = QString::fromUtf8(c.Key);
    const QString text = c.Menu_Lookup ? layer.Get_Menu_Text_Once(key) : layer.Get_Lang_Text_Once(key);
    EXPECT_EQ(text, c.Expected);
    EXPECT_EQ(settings.Language_Value, QString::fromUtf8(c.Language)); // never left switched
}

// Keys in a file ignore case but the built-in English keys do not: "ERROR_YES" finds "Ja" in the
// file, while "error_no" is in neither place and gives an empty text. The variants differ in the
// last step. Sorvik shows the English text for a blank one and the key itself for an unknown key,
// where ViretoGAS returns an empty text in both cases. Zendar also leaves a blank text blank.
INSTANTIATE_TEST_SUITE_P(Fallbacks, Language_Lookup,
    testing::Values(
        Lookup_Case { "FileText", Program_Variant::ViretoGAS, "Deutsch", false, "Version", false, "Fassung" },
        Lookup_Case { "KeyIgnoresCase", Program_Variant::ViretoGAS, "Deutsch", false, "ERROR_YES", false, "Ja" },
        Lookup_Case { "MissingKeyGivesEnglish", Program_Variant::ViretoGAS, "Deutsch", false, "Error_No", false, "No" },
        Lookup_Case { "BlankTextStaysBlank", Program_Variant::ViretoGAS, "Deutsch", false, "Label_GEN_RPM", false, "" },
        Lookup_Case { "UnknownKeyIsEmpty", Program_Variant::ViretoGAS, "Deutsch", false, "No_Such_Key", false, "" },
        Lookup_Case {
            "EnglishNeverReadsAFile", Program_Variant::ViretoGAS, "English", false, "Version", false, "Version" },
        Lookup_Case { "LowercaseEnglishIsAFile", Program_Variant::ViretoGAS, "english", false, "Version", false,
            "Lowercase file" },
        Lookup_Case {
            "MissingFileGivesEnglish", Program_Variant::ViretoGAS, "Klingon", false, "Error_Yes", false, "Yes" },
        Lookup_Case {
            "EnglishFallbackIsCaseSensitive", Program_Variant::ViretoGAS, "Deutsch", false, "error_no", false, "" },
        Lookup_Case {
            "MenuTextInEnglishWithMenuOn", Program_Variant::ViretoGAS, "Deutsch", true, "Version", true, "Version" },
        Lookup_Case {
            "MenuTextInLanguageWithMenuOff", Program_Variant::ViretoGAS, "Deutsch", false, "Version", true, "Fassung" },
        Lookup_Case {
            "PlainTextIgnoresMenuOption", Program_Variant::ViretoGAS, "Deutsch", true, "Version", false, "Fassung" },
        Lookup_Case { "SorvikBlankTextShowsEnglish", Program_Variant::Sorvik, "Deutsch", false, "Label_CFG_PG_Temper",
            false, "Vaporizer temperature (°C)" },
        Lookup_Case { "SorvikUnknownKeyShowsKey", Program_Variant::Sorvik, "Deutsch", false, "No_Such_Key", false,
            "No_Such_Key" },
        Lookup_Case {
            "ZendarBlankTextStaysBlank", Program_Variant::Zendar, "Deutsch", false, "Label_GEN_RPM", false, "" }),
    [](const testing::TestParamInfo<Lookup_Case>& info) { return info.param.Name; });

TEST_F(Layer_Fixture, OnceLookupsReadTheFileAsItIsNow)
{
    Settings.Language_Value = QStringLiteral("Test");
    Folder.Write(QStringLiteral("Test.lng"), "x\nVersion Eins\n");
    EXPECT_EQ(Layer.Get_Lang_Text_Once(QStringLiteral("Version")), QStringLiteral("Eins"));
    // The same file gets a new text between two lookups; a layer that kept the first reading would
    // answer "Eins" again.
    Folder.Write(QStringLiteral("Test.lng"), "x\nVersion Zwei\n");
    EXPECT_EQ(Layer.Get_Lang_Text_Once(QStringLiteral("Version")), QStringLiteral("Zwei"));
    // A Once lookup must leave nothing loaded behind it.
    EXPECT_FALSE(Layer.Language_Loaded());
}

TEST_F(Layer_Fixture, LanguageFileIsFoundWithoutRegardToCase)
{
    // Neither the name nor the extension has the case of the setting, so on a case-sensitive file
    // system opening "Polski.lng" directly would find nothing.
    Folder.Write(QStringLiteral("POLSKI.LNG"), "x\nVersion Wersja\n");
    Settings.Language_Value = QStringLiteral("Polski");
    EXPECT_EQ(Layer.Get_Lang_Text_Once(QStringLiteral("Version")), QStringLiteral("Wersja"));
}

TEST_F(Layer_Fixture, LanguageNameThatIsNoPlainFileNameReadsNothing)
{
    // A file beside the language folder that a crafted settings value would reach.
    QFile outside(Folder.Root.filePath(QStringLiteral("Evil.lng")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("x\nVersion Hacked\n");
    // Closing flushes the buffered bytes to disk. Otherwise the file could still be empty when the
    // layer is asked, and the test would prove nothing.
    outside.close();
    // The names cover both kinds of slash, an absolute path, a drive prefix and the parent folder.
    // The backslash and drive forms must be refused even on a platform where they are ordinary
    // characters in a file name. A refused name has an empty path, and its lookups give the
    // built-in texts.
    for (const QString& name : { QStringLiteral("../Evil"), QStringLiteral("..\\Evil"), QStringLiteral("/tmp/Evil"),
             QStringLiteral("C:Evil"), QStringLiteral("..") }) {
        Settings.Language_Value = name;
        EXPECT_EQ(Layer.Language_File_Path(name), QString()) << name.toStdString();
        EXPECT_EQ(Layer.Get_Lang_Text_Once(QStringLiteral("Version")), QStringLiteral("Version")) << name.toStdString();
    }
}

TEST_F(Layer_Fixture, ListLanguagesNamesFilesUpToTheirFirstDot)
{
    Folder.Write(QStringLiteral("Polski.lng"), "x\n");
    Folder.Write(QStringLiteral("Cesky.v2.lng"), "x\n");
    Folder.Write(QStringLiteral("English.lng"), "x\n");
    Folder.Write(QStringLiteral("Notes.txt"), "x\n");
    const QStringList names = Layer.List_Languages();
    // The built-in English comes first, then the files in order of name. A file English.lng is
    // listed as well, so the name appears twice. Notes.txt has the wrong extension and is left
    // out.
    EXPECT_EQ(names, (QStringList { "English", "Cesky", "English", "Polski" }));
    // The list also goes into the settings, padded with empty names up to the fixed number of
    // slots.
    ASSERT_EQ(Settings.Names.size(), Language_Layer::Language_Name_Slots);
    EXPECT_EQ(Settings.Names[3], QStringLiteral("Polski"));
    EXPECT_EQ(Settings.Names[4], QString());
    // "Cesky" names no file: English texts.
    Settings.Language_Value = QStringLiteral("Cesky");
    EXPECT_EQ(Layer.Get_Lang_Text_Once(QStringLiteral("Error_Yes")), QStringLiteral("Yes"));
}

// English and 25 files would make 26 names; the list stops at 20, with the built-in English
// counted among them.
TEST_F(Layer_Fixture, ListLanguagesHoldsTwentySlots)
{
    for (int i = 0; i < 25; ++i)
        Folder.Write(QStringLiteral("Lang%1.lng").arg(i, 2, 10, QLatin1Char('0')), "x\n");
    EXPECT_EQ(Layer.List_Languages().size(), 20);
}

// A folder that does not exist is no error: the list still holds the built-in language.
TEST(Language_Layer_Folder, MissingFolderListsEnglishOnly)
{
    Fake_Ui_Settings settings;
    Language_Layer layer(Program_Variant::ViretoGAS, QStringLiteral("/nonexistent/Language"), settings);
    EXPECT_EQ(layer.List_Languages(), QStringList { QStringLiteral("English") });
}

TEST_F(Layer_Fixture, EnglishMenuCaptionOnlyWhileTheOptionIsOn)
{
    Settings.Language_Value = QStringLiteral("Test");
    EXPECT_FALSE(Layer.English_Menu_Caption(QStringLiteral("Form_PSW")).has_value());
    Settings.English_Menu_Value = true;
    // value_or turns a missing caption into an empty string, so a failure shows as a text mismatch
    // and not as access to an empty optional.
    EXPECT_EQ(Layer.English_Menu_Caption(QStringLiteral("Form_PSW")).value_or(QString()),
        QStringLiteral("Setting password and control"));
}

TEST(Language_Code_Page, SorvikReadsTheFilesCodePage)
{
    Language_Folder folder;
    folder.Write(QStringLiteral("Russkij.lng"), "x\nSingle_Byte_Character 1251\n");
    folder.Write(QStringLiteral("Bad.lng"), "x\nSingle_Byte_Character many\n");
    folder.Write(QStringLiteral("None.lng"), "x\nVersion v\n");
    Fake_Ui_Settings settings;
    Language_Layer layer(Program_Variant::Sorvik, folder.Path, settings);
    // The code page is 0 until it is read for the first time.
    EXPECT_EQ(layer.Language_Code_Page(), 0);
    settings.Language_Value = QStringLiteral("Russkij");
    layer.Read_Language_Code_Page();
    EXPECT_EQ(layer.Language_Code_Page(), 1251);
    // Bad comes after Russkij on purpose: a value that is no number must set 1250, not leave the
    // 1251 of the language before. The same holds for None, which has no such line.
    settings.Language_Value = QStringLiteral("Bad");
    layer.Read_Language_Code_Page();
    EXPECT_EQ(layer.Language_Code_Page(), 1250);
    settings.Language_Value = QStringLiteral("None");
    layer.Read_Language_Code_Page();
    EXPECT_EQ(layer.Language_Code_Page(), 1250);
}

} // namespace

// The wanted key stands in the second line of both files, so reading just the beginning of the big
// one would find "Obroty". The English text shows that a file over the limit is refused as a
// whole. Its filler alone is as long as the limit, and the two lines before it take it past.
TEST_F(Layer_Fixture, AFileLargerThanAnyLanguageFileOrNotAFileGivesTheEnglishTexts)
{
    // Every message reads the selected file again: one of tens of megabytes would cost seconds each time.
    Folder.Write(QStringLiteral("Big.lng"), "Big\nLabel_CLB_RPM Obroty\n" + QByteArray(Language_File_Size_Limit, 'k'));
    Settings.Language_Value = QStringLiteral("Big");
    EXPECT_EQ(Layer.Get_Lang_Text_Once(QStringLiteral("Label_CLB_RPM")), QStringLiteral("R.P.M."));
    // One mebibyte and two short lines are still accepted, so the limit leaves room for a large
    // file.
    Folder.Write(QStringLiteral("Fits.lng"), "Fits\nLabel_CLB_RPM Obroty\n" + QByteArray(1024 * 1024, 'k'));
    Settings.Language_Value = QStringLiteral("Fits");
    EXPECT_EQ(Layer.Get_Lang_Text_Once(QStringLiteral("Label_CLB_RPM")), QStringLiteral("Obroty"));
    // A FIFO would hold the open for good.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Folder.Path + QStringLiteral("/Pipe.lng")).constData(), 0600), 0);
    // An open for reading waits until a writer comes, and none does here, so a layer that tried it
    // would hang the test and not just fail it.
    Settings.Language_Value = QStringLiteral("Pipe");
    EXPECT_EQ(Layer.Get_Lang_Text_Once(QStringLiteral("Label_CLB_RPM")), QStringLiteral("R.P.M."));
}
