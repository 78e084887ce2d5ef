#include "car_file_fakes.h"
#include "config/client_search.h"
#include "ui3d/config_window/client_search_3d.h"
#include <QFile>
#include <gtest/gtest.h>

namespace
{

// A workshop folder: names in mixed case, two Opels, one owner written in the Cyrillic code page.
struct Client_Search_3D_Test : ::testing::Test {
    Client_Search_3D_Test()
        : Fixture(Program_Variant::Sorvik)
    {
        Fixture.Settings.Code_Page = "1251";
        Fixture.Write(Fixture.Path("AB123.cfg"),
            "Car_Model      Opel Astra {}\nCar_Engine     1.6 {}\nUser_Name      Kowalski {}\n"
            "User_eMail     zz@example.org {}\n");
        // User_Name in cp1251: the owner's name in Cyrillic letters.
        Fixture.Write(Fixture.Path("kr555.CFG"),
            "Car_Model      Skoda Fabia {}\nUser_Name      \xC8\xE2\xE0\xED\xEE\xE2 {}\nUser_Phone     0601 {}\n");
        Fixture.Write(Fixture.Path("Zz900.cfg"),
            "Car_Model      opel Corsa {}\nDate_Mounting  2020.01.02 {}\nUser_Address   Opole {}\n");
    }
    QString File_Name() const { return QString::fromLatin1(Fixture.Settings.CFG_File_Name); }

    Car_File_Fixture Fixture;
    Client_Search_3D Search { Fixture.Car_File, Fixture.Config, Fixture.Settings };
};

struct Find_Case {
    const char* Text;
    int Page;
    const char* Number; // empty: no hit
};

} // namespace

// What each page's keys find: the car page by car keys, the owner page by owner keys (any letter case, the code
// page's letters too), either page by the exact file name.
TEST_F(Client_Search_3D_Test, EachPageFindsByItsOwnKeysOrTheExactFileName)
{
    const Find_Case cases[] = {
        { "\xd0\xb8\xd0\x92", 15, "kr555" }, // two letters of the Cyrillic owner name, mixed case (UTF-8 here)
        { "\xd0\xb8\xd0\x92", 14, "" }, // the car page does not look at owner names
        { "SKODA", 14, "kr555" }, { "skoda", 15, "" }, { "2020", 14, "Zz900" }, // mounting date
        { "opol", 15, "Zz900" }, // address
        { "kr555", 15, "kr555" }, // file name, exactly
        { "KR555", 14, "" }, // the file name only in its own case
        { "zz", 15, "" }, // the e-mail is not a search key
    };
    for (const Find_Case& c : cases) {
        const QString text = QString::fromUtf8(c.Text);
        Search.Search_Mode = false;
        const bool hit = Search.Find(text, c.Page);
        EXPECT_EQ(hit, *c.Number != 0) << c.Text << " page " << c.Page;
        EXPECT_EQ(Search.Car_Number, QString::fromLatin1(c.Number)) << c.Text;
        // A hit or not, the file is not named until a save under the number.
        EXPECT_TRUE(File_Name().isEmpty()) << c.Text;
        EXPECT_EQ(Search.Search_Mode, !hit) << c.Text;
    }
}

// A hit takes the file's client data, decoded by the code page, and frames the fields that begin with the text.
TEST_F(Client_Search_3D_Test, AHitTakesTheClientAndFramesTheMatchingFields)
{
    ASSERT_TRUE(Search.Find(QString::fromUtf8("\xd0\xb8\xd0\xb2"), 15));
    EXPECT_EQ(Fixture.Config.User_Name, QString::fromUtf8("\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd\xd0\xbe\xd0\xb2"));
    EXPECT_EQ(Fixture.Config.Car_Model, QStringLiteral("Skoda Fabia"));
    EXPECT_EQ(Fixture.Config.User_Phone, QStringLiteral("0601"));
    EXPECT_EQ(Search.Matching_Elements(QString::fromUtf8("\xd0\xb8\xd0\xb2")), std::vector<uint8_t> { 126 });
    EXPECT_EQ(Search.Matching_Elements(QStringLiteral("kr")), std::vector<uint8_t> { 120 });
    EXPECT_TRUE(Search.Matching_Elements(QString()).empty());
}

// Two Opels: Again moves to the next one and wraps to the first; the e-mail field is framed when it matches too.
TEST_F(Client_Search_3D_Test, AgainGoesOnAndWraps)
{
    ASSERT_TRUE(Search.Find(QStringLiteral("oPeL"), 14));
    EXPECT_EQ(Search.Car_Number, QStringLiteral("AB123"));
    EXPECT_EQ(Search.Matching_Elements(QStringLiteral("oPeL")), std::vector<uint8_t> { 121 });
    ASSERT_TRUE(Search.Again(QStringLiteral("oPeL"), 14));
    EXPECT_EQ(Search.Car_Number, QStringLiteral("Zz900"));
    EXPECT_EQ(Fixture.Config.Car_Model, QStringLiteral("opel Corsa"));
    ASSERT_TRUE(Search.Again(QStringLiteral("oPeL"), 14));
    EXPECT_EQ(Search.Car_Number, QStringLiteral("AB123"));
    EXPECT_EQ(Search.Matching_Elements(QStringLiteral("zz")), std::vector<uint8_t> { 160 });
}

// No hit clears the car and owner data and the number, and keeps the search mode on for another text.
TEST_F(Client_Search_3D_Test, NoHitClearsTheClientAndKeepsTheSearchMode)
{
    ASSERT_TRUE(Search.Find(QStringLiteral("opel"), 14));
    ASSERT_FALSE(Fixture.Config.Car_Model.isEmpty());
    EXPECT_FALSE(Search.Find(QStringLiteral("Volvo"), 14));
    EXPECT_TRUE(Search.Search_Mode);
    EXPECT_TRUE(Search.Car_Number.isEmpty());
    EXPECT_TRUE(Fixture.Config.Car_Model.isEmpty());
    EXPECT_TRUE(Fixture.Config.User_Name.isEmpty());
    EXPECT_TRUE(File_Name().isEmpty());
    EXPECT_FALSE(Search.Again(QStringLiteral("Volvo"), 14));
    EXPECT_TRUE(Search.Search_Mode);
}

// A car file saved between two keystrokes is read again: the search never answers from a stale copy.
TEST_F(Client_Search_3D_Test, AFileChangedBetweenKeystrokesIsReadAgain)
{
    ASSERT_TRUE(Search.Find(QStringLiteral("opel"), 14));
    EXPECT_EQ(Search.Car_Number, QStringLiteral("AB123"));
    Fixture.Write(Fixture.Path("AB123.cfg"), "Car_Model      Volvo V70 {}\nUser_Name      Kowalski {}\n");
    ASSERT_TRUE(Search.Find(QStringLiteral("opel"), 14));
    EXPECT_EQ(Search.Car_Number, QStringLiteral("Zz900"));
    ASSERT_TRUE(Search.Find(QStringLiteral("volvo"), 14));
    EXPECT_EQ(Search.Car_Number, QStringLiteral("AB123"));
    EXPECT_EQ(Fixture.Config.Car_Model, QStringLiteral("Volvo V70"));
}

// A primed search answers from the kept keys: no keystroke reads a file until one is saved again, and then only
// that one; a file gone from the folder is no longer found.
TEST_F(Client_Search_3D_Test, APrimedSearchReadsOnlyFilesSavedSince)
{
    Search.Prime();
    EXPECT_EQ(Search.Files_Read(), 3);
    ASSERT_TRUE(Search.Find(QStringLiteral("opel"), 14));
    ASSERT_TRUE(Search.Again(QStringLiteral("opel"), 14));
    EXPECT_EQ(Search.Car_Number, QStringLiteral("Zz900"));
    EXPECT_EQ(Search.Files_Read(), 3);

    Fixture.Write(Fixture.Path("Zz900.cfg"), "Car_Model      Volvo V70 {}\n");
    ASSERT_TRUE(Search.Find(QStringLiteral("volvo"), 14));
    EXPECT_EQ(Search.Car_Number, QStringLiteral("Zz900"));
    EXPECT_EQ(Search.Files_Read(), 4);

    ASSERT_TRUE(QFile::remove(Fixture.Path("AB123.cfg")));
    Search.Prime();
    EXPECT_EQ(Search.Files_Read(), 4);
    EXPECT_FALSE(Search.Find(QStringLiteral("opel"), 14));
}
