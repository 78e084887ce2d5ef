#include "config/car_file.h"
#include "config/client_search.h"
#include "config/settings.h"
#include "ui3d/client_database_3d.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// A car folder: two cars of the same model, a value holding "|", keys missing, and a file too large to read.
struct Client_Database_3D_Test : ::testing::Test {
    static Settings_Environment Environment(const QString& folder)
    {
        Settings_Environment environment;
        environment.Program_Folder = folder;
        return environment;
    }
    Client_Database_3D_Test()
    {
        Write("B200.cfg",
            "Car_Model      Opel {}\nCar_Engine     1.6 {}\nUser_Name      Kowalski {}\nUser_eMail     k@example.org "
            "{}\n"
            "Car_Comments   new pump {}\n");
        Write("A100.cfg", "Car_Model      skoda {}\nUser_Name      Nowak|senior {}\nUser_Phone     12 {}\n");
        Write("C300.cfg", "Car_Model      OPEL {}\nDate_Save      05.01.2026 {}\n");
        QFile big(Dir.filePath("D400.cfg"));
        EXPECT_TRUE(big.open(QIODevice::WriteOnly));
        EXPECT_TRUE(big.resize(Car_File_Size_Limit + 1));
        big.close();
        Settings.Code_Page = "1252";
        Database.Scan(Dir.path(), Settings);
    }
    void Write(const char* name, const QByteArray& text)
    {
        QFile file(Dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QStringList Column(int column) const
    {
        QStringList cells;
        for (int row = 0; row < Database.Row_Count(); ++row)
            cells << Database.Cell(row, column);
        return cells;
    }

    QTemporaryDir Dir;
    Settings_Class Settings { Environment(Dir.path()) };
    Client_Database_3D Database;
};

} // namespace

TEST_F(Client_Database_3D_Test, EveryFileIsARowAndAnUnreadableOneShowsEmptyCells)
{
    ASSERT_EQ(Database.Row_Count(), 4);
    // Folder order as listed, numbers without their extension.
    EXPECT_EQ(Column(1), (QStringList { "A100", "B200", "C300", "D400" }));
    EXPECT_EQ(Column(2), (QStringList { "skoda", "Opel", "OPEL", "" }));
    // Missing keys are empty cells; a value holding "|" is shown whole.
    EXPECT_EQ(Column(7), (QStringList { "Nowak|senior", "Kowalski", "", "" }));
    EXPECT_EQ(Column(10), (QStringList { "", "k@example.org", "", "" }));
    EXPECT_EQ(Database.Comments(1), "new pump");
    ASSERT_EQ(Database.Unreadable().size(), 1);
    EXPECT_TRUE(Database.Unreadable()[0].startsWith("D400.cfg"));
}

TEST_F(Client_Database_3D_Test, SortingIgnoresLetterCaseKeepsFileOrderForEqualCellsAndRepeatsItself)
{
    Database.Sort_By_Column(2);
    // "" < "Opel" = "OPEL" < "skoda": the two Opels stay in file order.
    EXPECT_EQ(Column(1), (QStringList { "D400", "B200", "C300", "A100" }));
    Database.Sort_By_Column(2);
    EXPECT_EQ(Column(1), (QStringList { "D400", "B200", "C300", "A100" }));
    // Another column starts from the files' order again, not from the order shown.
    Database.Sort_By_Column(7);
    EXPECT_EQ(Column(1), (QStringList { "C300", "D400", "B200", "A100" }));
    // The comments travel with their row.
    EXPECT_EQ(Database.Comments(2), "new pump");
    Database.Fill();
    EXPECT_EQ(Column(1), (QStringList { "A100", "B200", "C300", "D400" }));
}

TEST_F(Client_Database_3D_Test, AClickSelectsTheRowAndUpAndDownKeepTheColumnOfTheDetails)
{
    const std::array<QString, 10> captions { "Number", "Model", "Engine", "Jets", "Save", "Mounting", "Name", "Phone",
        "Address", "e-Mail" };
    EXPECT_EQ(Database.Details(captions), QString());
    // Row 1, column 7 (item 1 x 10 + 6).
    Database.Select_Item(16);
    EXPECT_EQ(Database.Selected_Row(), 1);
    EXPECT_EQ(Database.Current_Column(), 7);
    EXPECT_EQ(Database.Details(captions), "Name : Kowalski");
    Database.Move_Row(-1);
    EXPECT_EQ(Database.Details(captions), "Name : Nowak|senior");
    // The first and last rows hold the selection.
    Database.Move_Row(-1);
    EXPECT_EQ(Database.Selected_Row(), 0);
    Database.Move_Row(5);
    EXPECT_EQ(Database.Selected_Row(), 3);
    EXPECT_EQ(Database.Details(captions), "Name : ");
    // Outside the table nothing changes.
    Database.Select_Item(40);
    EXPECT_EQ(Database.Selected_Row(), 3);
}
