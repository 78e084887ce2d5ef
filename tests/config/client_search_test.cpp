#include "car_file_fakes.h"
#include "config/client_search.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace
{

// Three clients of a workshop, and what a folder of car files also holds.
struct Client_Search_Test : ::testing::Test {
    Client_Search_Test()
    {
        Fixture.Write(Fixture.Path("AB123.cfg"),
            "Car_Model      Opel Astra {}\nCar_Engine     1.6 {}\nUser_Name      Kowalski {}\n"
            "User_Phone     0601 {}\nUser_eMail     zz@example.org {}\n");
        Fixture.Write(Fixture.Path("KR555.cfg"),
            "Car_Model      Skoda Fabia {}\nUser_Name      Nowak {}\nUser_Address   Opole, Main street 1 {}\n"
            "User_Phone     12 {}\nCar_Comments   first\x1D\x1Asecond {}\n");
        Fixture.Write(Fixture.Path("zz900.cfg"),
            "Car_Model      Fiat Punto {}\nUser_Name      Zielinski {}\nUser_eMail     op@example.org {}\n"
            "User_Phone     9 {}\n");
        // Not car files to read: hidden, a folder, and a file far too large.
        Fixture.Write(Fixture.Path(".OP1.cfg"), "Car_Model      Opel hidden {}\n");
        QDir(Fixture.Cars()).mkpath("OPDIR.cfg");
        QFile big(Fixture.Path("huge.cfg"));
        EXPECT_TRUE(big.open(QIODevice::WriteOnly));
        EXPECT_TRUE(big.resize(Car_File_Size_Limit + 1));
        big.close();
        Fixture.Settings.CFG_File_Name = "LAST.cfg";
    }

    Car_File_Fixture Fixture;
    Client_Search Search { Fixture.Car_File, Fixture.Config, Fixture.Settings };

    QString Current() const { return QString::fromLatin1(Fixture.Settings.CFG_File_Name); }
};

} // namespace

TEST_F(Client_Search_Test, APrefixOfAnyClientValueFindsTheClientInAnyCase)
{
    Search.Begin();
    Search.Text_Changed("op");
    ASSERT_TRUE(Search.Found());
    EXPECT_EQ(Current(), "AB123.cfg");
    EXPECT_EQ(Fixture.Config.Car_Model, "Opel Astra");
    EXPECT_EQ(Fixture.Config.User_Name, "Kowalski");
    const Client_Highlight& h = Search.Highlight();
    EXPECT_TRUE(h[Label_Car_Model]);
    EXPECT_FALSE(h[Label_User_Name]);
    EXPECT_FALSE(h[Label_Car_Num]);

    // Again: the owner address of the second client, then round to the first again. The e-mail of the
    // third ("op@...") alone does not match.
    Search.Again();
    ASSERT_TRUE(Search.Found());
    EXPECT_EQ(Current(), "KR555.cfg");
    EXPECT_TRUE(Search.Highlight()[Label_User_Address]);
    EXPECT_FALSE(Search.Highlight()[Label_Car_Model]);
    Search.Again();
    EXPECT_EQ(Current(), "AB123.cfg");
}

TEST_F(Client_Search_Test, CarNumberMatchesByTheExactFileNameAndLightsOnlyWhenWrittenInCapitals)
{
    Search.Begin();
    Search.Text_Changed("zz900");
    ASSERT_TRUE(Search.Found());
    EXPECT_EQ(Current(), "zz900.cfg");
    EXPECT_FALSE(Search.Highlight()[Label_Car_Num]); // the file name is not in capitals

    Search.Text_Changed("ZZ900");
    EXPECT_FALSE(Search.Found()); // another case of the name is no match
    Search.Text_Changed("KR5");
    EXPECT_FALSE(Search.Found()); // the car number matches only whole

    Search.Text_Changed("KR555");
    ASSERT_TRUE(Search.Found());
    EXPECT_EQ(Current(), "KR555.cfg");
    EXPECT_TRUE(Search.Highlight()[Label_Car_Num]);
}

TEST_F(Client_Search_Test, ASingleMatchIsFoundAgainAndNoMatchClearsTheClient)
{
    Search.Begin();
    Search.Text_Changed("fiat");
    ASSERT_TRUE(Search.Found());
    Search.Again();
    ASSERT_TRUE(Search.Found());
    EXPECT_EQ(Current(), "zz900.cfg");

    Search.Text_Changed("nothing like it");
    EXPECT_FALSE(Search.Found());
    EXPECT_TRUE(Current().isEmpty());
    EXPECT_TRUE(Fixture.Config.Car_Model.isEmpty());
    // Hidden files, folders and oversized files are never taken.
    Search.Text_Changed("Opel h");
    EXPECT_FALSE(Search.Found());
    EXPECT_EQ(Search.Unreadable().size(), 1);
}

TEST_F(Client_Search_Test, LeavingWithoutAFindRestoresTheFileOfBefore)
{
    Fixture.Write(Fixture.Path("LAST.cfg"), "User_Name      Before {}\n");
    Search.Begin();
    Search.Text_Changed("qqq");
    EXPECT_TRUE(Search.End());
    EXPECT_EQ(Current(), "LAST.cfg");
    EXPECT_EQ(Fixture.Config.User_Name, "Before");

    Search.Begin();
    Search.Text_Changed("Sko");
    EXPECT_FALSE(Search.End()); // a find stays
    EXPECT_EQ(Current(), "KR555.cfg");
}

TEST_F(Client_Search_Test, FindPressedAndReleasedWithoutTypingKeepsUnsavedOwnerEdits)
{
    Fixture.Write(Fixture.Path("LAST.cfg"), "User_Name      Before {}\n");
    Fixture.Config.User_Name = "Typed, not saved";
    Search.Begin();
    EXPECT_FALSE(Search.End());
    EXPECT_EQ(Current(), "LAST.cfg");
    EXPECT_EQ(Fixture.Config.User_Name, "Typed, not saved");
}

TEST_F(Client_Search_Test, DatabaseListsReadableCarFilesAndSortsAsText)
{
    const Client_Table table = Read_Client_Table(Fixture.Cars(), Fixture.Settings);
    ASSERT_EQ(table.Rows.size(), 3u);
    EXPECT_EQ(table.Skipped.size(), 1);
    EXPECT_TRUE(table.Skipped[0].startsWith("huge.cfg"));
    std::vector<Client_Row> rows = table.Rows;
    // Phone numbers sort as text: "0601" < "12" < "9".
    Sort_Client_Table(rows, 7);
    EXPECT_EQ(rows[0].Number, "AB123");
    EXPECT_EQ(rows[1].Number, "KR555");
    EXPECT_EQ(rows[2].Number, "zz900");
    // Column 0, the car number, ignoring case; a missing key is an empty cell.
    Sort_Client_Table(rows, 0);
    EXPECT_EQ(rows[2].Number, "zz900");
    EXPECT_EQ(rows[1].Values[2], ""); // no Car_Jet
    EXPECT_EQ(rows[1].Values[9], QString::fromLatin1("first\x1D\x1Asecond"));
    Sort_Client_Table(rows, 6);
    EXPECT_EQ(rows[0].Values[5], "Kowalski");
}

// "Temp.cfg" is the program's own copy of a controller's configuration before a firmware update, not a client:
// the database lists no row for it, whatever its letter case, with or without the rows of unreadable files.
TEST_F(Client_Search_Test, DatabaseListsNoRowForTheProgramsOwnTempFile)
{
    for (const char* name : { "Temp.cfg", "TEMP.CFG", "temp.cfg" }) {
        SCOPED_TRACE(name);
        const QString path = Fixture.Path(QLatin1String(name));
        Fixture.Write(path, "User_Name      Loader copy {}\n");
        for (const bool keep_unreadable : { false, true }) {
            const Client_Table table = Read_Client_Table(Fixture.Cars(), Fixture.Settings, keep_unreadable);
            for (const Client_Row& row : table.Rows)
                EXPECT_NE(row.Number.toUpper(), "TEMP");
            EXPECT_EQ(table.Rows.size(), keep_unreadable ? 4u : 3u);
        }
        ASSERT_TRUE(QFile::remove(path));
    }
    // A car whose number only begins with "Temp" is a client.
    Fixture.Write(Fixture.Path("Temp1.cfg"), "User_Name      Someone {}\n");
    const Client_Table table = Read_Client_Table(Fixture.Cars(), Fixture.Settings);
    EXPECT_EQ(table.Rows.size(), 4u);
}
