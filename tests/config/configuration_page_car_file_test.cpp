#include "car_file_fakes.h"
#include "config/forms/car_file_class_operations.h"
#include "config/forms/configuration_page.h"
#include "page_services_fake.h"
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace
{
class Link_Services : public Page_Services_Fake
{
public:
    void Set_Pending_Request(Request_Code code, Request_Cause) override { Pending.push_back(int(code)); }
    bool Show_Dialogs() const override { return Dialogs; }
    QString Save_File_Dialog(const QString&, const QString&) override { return Chosen; }
    QString Open_File_Dialog(const QString&, const QString&) override { return Chosen; }
    // The fitter lets a save replace the file it names.
    bool Ask_Yes_No(const QString&) override { return true; }

    bool Dialogs = false;
    QString Chosen;
    std::vector<int> Pending;
};

// The page over the program's car-file module in a temporary folder.
struct Page_Car_File : ::testing::Test, Car_File_Fixture {
    Page_Car_File()
    {
        Page.Attach(Config, Services);
        Page.Attach_Car_Files(&Operations);
        Page.Editor().CFG_Show();
    }
    Link_Services Services;
    Car_File_Class_Operations Operations { Car_File, Hooks };
    Configuration_Page Page { Program_Variant::ViretoGAS };
};
} // namespace

TEST_F(Page_Car_File, SaveWithoutALinkWritesAtOnce)
{
    Config.PG_Temper = 45;
    Page.Client().Button_CFG_SaveClick();
    EXPECT_TRUE(QFileInfo::exists(Path("AB123.cfg")));
    EXPECT_TRUE(Read(Path("AB123.cfg")).contains("PG_Temper"));
    EXPECT_TRUE(Services.Pending.empty());
    // The save says once which file it wrote.
    ASSERT_EQ(Services.Saved_Files.size(), 1U);
    EXPECT_EQ(QFileInfo(Services.Saved_Files[0]), QFileInfo(Path("AB123.cfg")));
}

// A save the disk refused names no file as written (its failure is told instead).
TEST_F(Page_Car_File, ASaveThatFailsSaysNoFileWasWritten)
{
    ASSERT_TRUE(QDir().mkpath(Path("AB123.cfg") + QStringLiteral("/in_the_way")));
    Page.Client().Button_CFG_SaveClick();
    EXPECT_TRUE(Services.Saved_Files.empty());
}

TEST_F(Page_Car_File, SaveWhileConnectedWritesAfterTheLinkRunsTheRequest)
{
    Services.Is_Connected = true;
    Hooks.Connected = true;
    Page.Client().Button_CFG_SaveClick();
    EXPECT_EQ(Services.Pending, std::vector<int> { 10 });
    EXPECT_FALSE(QFileInfo::exists(Path("AB123.cfg")));
    EXPECT_TRUE(Services.Saved_Files.empty());
    // The reply handling runs pending code 10.
    Page.Client().CFG_Save_File();
    EXPECT_TRUE(QFileInfo::exists(Path("AB123.cfg")));
    EXPECT_EQ(Services.Saved_Files.size(), 1U);
}

TEST_F(Page_Car_File, LoadShowsTheFileAndTheLabelFollowsTheFile)
{
    Config.PG_Temper = 55;
    Page.Client().Button_CFG_SaveClick();
    Config.PG_Temper = 30;
    Page.Client().Button_CFG_LoadClick();
    EXPECT_EQ(Config.PG_Temper, 55);
    EXPECT_EQ(Page.Control_As<QLineEdit>("Edit_CFG_PG_Temper")->text(), "55");
    auto* number = Page.Control_As<QLineEdit>("Edit_Car_Num");
    EXPECT_EQ(number->text(), "AB123");
    Page.Client().CFG_Show_Car_File_State();
    EXPECT_EQ(Page.Label_Car_File->text(), "Error_ExistWrite");
    number->setText("NEW1");
    emit number->textEdited("NEW1");
    EXPECT_EQ(Page.Label_Car_File->text(), "Error_NewWrite");
    EXPECT_EQ(Settings.CFG_File_Name, "NEW1.cfg");
}

TEST_F(Page_Car_File, WithSaveDirAFileChosenInEitherDialogOpensAtTheNextStart)
{
    Write(Path("KR555.cfg"), "PG_Temper                    41 {}\r\n");
    Settings.Save_Dir = true;
    Services.Dialogs = true;
    for (const char* name : { "KR555.cfg", "ZZ900.cfg" }) {
        Services.Chosen = Path(name);
        if (QFileInfo::exists(Services.Chosen))
            Page.Client().Button_CFG_LoadClick();
        else
            Page.Client().Button_CFG_SaveClick();
        // What the next start reads.
        Settings_Class next(Environment(Dir.path()));
        next.Settings_Load_File();
        EXPECT_EQ(next.CFG_File_Name, name);
        EXPECT_EQ(QFile::decodeName(next.CFG_File_Path), Cars());
    }
    EXPECT_EQ(Config.PG_Temper, 41);
}
