/*
 * Exercises saving, loading and New on the Configuration page over the real car-file module in a
 * temporary folder. A click goes from the page through the class operations to the module and the
 * disk, while a fake of the page services answers the dialogs and records questions, written files
 * and pending requests. With a link connected, a save only leaves a request and writes when that
 * request is run. The page must be attached to its configuration, services and car files before it
 * is shown and used.
 */
#include "car_file_fakes.h"
#include "config/forms/car_file_class_operations.h"
#include "config/forms/configuration_page.h"
#include "page_services_fake.h"
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

namespace
{
class Link_Services : public Page_Services_Fake
{
public:
    // Only the code is kept, as a plain number, so a test can compare the whole list; the cause is
    // dropped.
    void Set_Pending_Request(Request_Code code, Request_Cause) override { Pending.push_back(int(code)); }
    bool Show_Dialogs() const override { return Dialogs; }
    // Both dialogs return the same path, so a test sets Chosen once and then presses either Save
    // or Load.
    QString Save_File_Dialog(const QString&, const QString&) override { return Chosen; }
    QString Open_File_Dialog(const QString&, const QString&) override { return Chosen; }
    // The fitter lets a save replace the file it names (and answers other questions as Answer says).
    bool Ask_Yes_No(const QString& question) override
    {
        Questions << question;
        return Answer;
    }

    bool Dialogs = false;
    bool Answer = true;
    QStringList Questions;
    QString Chosen;
    std::vector<int> Pending;
};

// The page over the program's car-file module in a temporary folder.
struct Page_Car_File : ::testing::Test, Car_File_Fixture {
    Page_Car_File()
    {
        Page.Attach(Config, Services);
        Page.Attach_Car_Files(&Operations);
        // Fills the controls from the configuration, so a test starts with a page that agrees with
        // its data.
        Page.Editor().CFG_Show();
    }
    // Page comes last among these members, so it is destroyed before the services and operations
    // it is attached to.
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
    // Compared as files rather than strings, so two spellings of one path count as equal.
    EXPECT_EQ(QFileInfo(Services.Saved_Files[0]), QFileInfo(Path("AB123.cfg")));
}

// A save the disk refused names no file as written (its failure is told instead).
TEST_F(Page_Car_File, ASaveThatFailsSaysNoFileWasWritten)
{
    // A folder with something in it takes the place of the car file, so the save can neither open
    // nor replace it.
    ASSERT_TRUE(QDir().mkpath(Path("AB123.cfg") + QStringLiteral("/in_the_way")));
    Page.Client().Button_CFG_SaveClick();
    EXPECT_TRUE(Services.Saved_Files.empty());
}

TEST_F(Page_Car_File, SaveWhileConnectedWritesAfterTheLinkRunsTheRequest)
{
    // The page asks its services about the link and the module asks its hooks, so both are set to
    // the same state.
    Services.Is_Connected = true;
    Hooks.Connected = true;
    Page.Client().Button_CFG_SaveClick();
    EXPECT_EQ(Services.Pending, std::vector<int> { 10 });
    // The click has only queued the request; until it runs, neither the file nor the saved message
    // may appear.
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
    // Changed in memory only, so the 55 found after the load must have come from the file.
    Config.PG_Temper = 30;
    Page.Client().Button_CFG_LoadClick();
    EXPECT_EQ(Config.PG_Temper, 55);
    EXPECT_EQ(Page.Control_As<QLineEdit>("Edit_CFG_PG_Temper")->text(), "55");
    auto* number = Page.Control_As<QLineEdit>("Edit_Car_Num");
    EXPECT_EQ(number->text(), "AB123");
    Page.Client().CFG_Show_Car_File_State();
    // AB123.cfg is on disk after the save, so the label takes the text for an existing file; NEW1
    // has none and changes it.
    EXPECT_EQ(Page.Label_Car_File->text(), "Error_ExistWrite");
    number->setText("NEW1");
    // Setting text from code does not raise textEdited, which Qt keeps for typing, so the signal
    // is sent by hand.
    emit number->textEdited("NEW1");
    EXPECT_EQ(Page.Label_Car_File->text(), "Error_NewWrite");
    EXPECT_EQ(Settings.CFG_File_Name, "NEW1.cfg");
}

TEST_F(Page_Car_File, WithSaveDirAFileChosenInEitherDialogOpensAtTheNextStart)
{
    Write(Path("KR555.cfg"), "PG_Temper                    41 {}\r\n");
    Settings.Save_Dir = true;
    Services.Dialogs = true;
    // The first file exists and is loaded, the second does not and is saved, so one loop covers
    // both dialogs.
    for (const char* name : { "KR555.cfg", "ZZ900.cfg" }) {
        Services.Chosen = Path(name);
        if (QFileInfo::exists(Services.Chosen))
            Page.Client().Button_CFG_LoadClick();
        else
            Page.Client().Button_CFG_SaveClick();
        // What the next start reads.
        Settings_Class next(Environment(Dir.path()));
        // A fresh settings object over the same folder sees only what was written to disk, as a
        // new run of the program would.
        next.Settings_Load_File();
        EXPECT_EQ(next.CFG_File_Name, name);
        EXPECT_EQ(QFile::decodeName(next.CFG_File_Path), Cars());
    }
    // The 41 was loaded from KR555.cfg, and saving as ZZ900.cfg left it alone.
    EXPECT_EQ(Config.PG_Temper, 41);
}

namespace
{
// The car and owner data of the page: the number and every text the fitter types.
struct Client_Shown {
    // Holds 18 texts: nine edits, then nine configuration members. The car number must stay first,
    // because the No check builds the expected file name from Fields[0].
    QStringList Fields;
    bool operator==(const Client_Shown&) const = default;
};
// GoogleTest finds this by argument type and uses it to print readable fields when a comparison
// fails.
void PrintTo(const Client_Shown& shown, std::ostream* os)
{
    *os << shown.Fields.join(QStringLiteral(" | ")).toStdString();
}
// Takes the controls and the configuration together, so a change that reaches only one of them is
// noticed.
Client_Shown Client_Of(Configuration_Page& page, const Configuration_Class& config)
{
    Client_Shown shown;
    for (const char* edit : { "Edit_Car_Num", "Edit_Car_Model", "Edit_Car_Engine", "Edit_Car_Jet",
             "Edit_Date_Mounting_set", "Edit_User_Name", "Edit_User_Phone", "Edit_User_Address", "Edit_User_eMail" })
        shown.Fields << page.Control_As<QLineEdit>(QLatin1String(edit))->text();
    // The comments are read from the configuration alone; the memo on the page is not part of the
    // snapshot.
    shown.Fields << config.Car_Model << config.Car_Engine << config.Car_Jet << config.Date_Mounting << config.User_Name
                 << config.User_Phone << config.User_Address << config.User_eMail << config.Car_Comments;
    return shown;
}
void Type_Into(Configuration_Page& page, const char* edit, const QString& text)
{
    auto* field = page.Control_As<QLineEdit>(QLatin1String(edit));
    field->setText(text);
    emit field->textEdited(text);
}
} // namespace

namespace
{
// The Configuration page of a program over its car-file module in a temporary folder.
struct Client_Page : Car_File_Fixture {
    // Takes the variant as an argument and is not a test fixture, so one test can build a page for
    // each program in turn.
    explicit Client_Page(Program_Variant variant)
        : Car_File_Fixture(variant)
        , Page(variant)
    {
        Page.Attach(Config, Services);
        Page.Attach_Car_Files(&Operations);
        Page.Editor().CFG_Show();
    }
    Link_Services Services;
    Car_File_Class_Operations Operations { Car_File, Hooks };
    Configuration_Page Page;
};

// Runs every case twice, answering No and then Yes, on one page. Since the page is reused, each
// round has to set the file, the flags and the controls back first.
void New_Client_Cases(Program_Variant variant)
{
    SCOPED_TRACE(variant == Program_Variant::Zendar ? "Zendar" : "ViretoGAS");
    Client_Page f(variant);
    auto& Page = f.Page;
    auto& Services = f.Services;
    auto& Settings = f.Settings;
    auto& Car_File = f.Car_File;
    auto& Config = f.Config;
    struct Case {
        const char* Name;
        std::function<void(Client_Page&)> Typing;
        // True when the typing leaves something that is not in the car file, so New has to ask
        // before it empties the data.
        bool Asked;
    };
    const Case cases[] = {
        { "the car file as loaded", [](Client_Page&) {}, false },
        { "a model typed", [](Client_Page& f) { Type_Into(f.Page, "Edit_Car_Model", "Opel Astra"); }, true },
        { "an owner emptied", [](Client_Page& f) { Type_Into(f.Page, "Edit_User_Phone", ""); }, true },
        { "a comment typed",
            [](Client_Page& f) { f.Page.Control_As<QPlainTextEdit>("Memo_Car_Comments")->setPlainText("checked\nok"); },
            true },
        { "a number for a car without a file", [](Client_Page& f) { Type_Into(f.Page, "Edit_Car_Num", "XY9"); }, true },
        { "a number of another car and its texts typed",
            [](Client_Page& f) {
                Type_Into(f.Page, "Edit_Car_Num", "ZZ1");
                Type_Into(f.Page, "Edit_Car_Model", "Fiat");
            },
            true },
        { "typed, then saved",
            [](Client_Page& f) {
                Type_Into(f.Page, "Edit_Car_Model", "Opel Astra");
                f.Page.Client().Button_CFG_SaveClick();
                f.Services.Questions.clear();
            },
            false },
    };
    for (const Case& c : cases) {
        for (const bool yes : { false, true }) {
            SCOPED_TRACE(std::string(c.Name) + (yes ? ", Yes" : ", No"));
            // Written again each round, because the case that saves puts Opel Astra into this file
            // and would change the start of the next round.
            f.Write(f.Path("AB123.cfg"), "Car_Model  Opel {}\r\nUser_Name  Kowalski {}\r\nUser_Phone  555 {}\r\n");
            Settings.CFG_File_Name = "AB123.cfg";
            Car_File.CFG_Load_Path = f.Path("AB123.cfg");
            ASSERT_TRUE(Car_File.CFG_Load_File().Ok());
            Car_File.Car_Number_Flag = true;
            Car_File.Car_Name_Changed = false;
            // The load fills the configuration; this brings the edits into line before the typing
            // begins.
            Page.Client().CFG_Show_Client_Data();
            c.Typing(f);
            // Drops anything asked while typing, so the count below belongs to New alone.
            Services.Questions.clear();
            Services.Answer = yes;
            const Client_Shown before = Client_Of(Page, Config);
            Page.Control_As<QPushButton>("Button_CFG_User_New")->click();
            EXPECT_EQ(Services.Questions.size(), c.Asked ? 1 : 0);
            if (c.Asked) {
                ASSERT_FALSE(Services.Questions.isEmpty());
                // The question names what would go.
                EXPECT_TRUE(Services.Questions[0].contains(Page.Control_As<QLineEdit>("Edit_Car_Num")->text()))
                    << Services.Questions[0].toStdString();
            }
            if (c.Asked && !yes) {
                EXPECT_EQ(Client_Of(Page, Config), before);
                // After No the file name must still follow the number shown: with XY9 typed it
                // stays XY9.cfg.
                EXPECT_EQ(Settings.CFG_File_Name, QFile::encodeName(before.Fields[0] + ".cfg"));
                continue;
            }
            // Emptied, as New empties them.
            EXPECT_EQ(Client_Of(Page, Config), Client_Shown { QStringList(18, QString()) });
            // An empty number leaves just the extension, which is how the settings express that no
            // car file is chosen.
            EXPECT_EQ(Settings.CFG_File_Name, ".cfg");
        }
    }
}
} // namespace

// New empties the car and owner data at once only when they are in the car file; typed data not saved is asked about
// first: No keeps every field, Yes empties them as New does.
TEST(Page_Car_File_New, NewAsksBeforeItEmptiesCarAndOwnerDataNotSaved)
{
    for (const Program_Variant variant : { Program_Variant::ViretoGAS, Program_Variant::Zendar })
        New_Client_Cases(variant);
}
