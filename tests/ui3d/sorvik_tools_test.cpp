/*
 * Runs the program's tool functions with no controller plugged in and checks what they leave
 * behind: car files on disk, settings, and the texts, places and visibility of windows. The
 * fixture starts a program for each test and answers its file dialogs from preset fields, so
 * saving and loading need nobody at the screen. A test calls the tools or the program directly,
 * then reads the shared context or the windows. Messages appear and close with a delay, so the
 * message tests wait for that change before they read on, while results of direct calls are read
 * at once.
 */
#include "answered_file_dialogs.h"
#include "config/car_file.h"
#include "config/configuration.h"
#include "config/injector_types.h"
#include "config/option_lists.h"
#include "config/settings.h"
#include "link/request_loop.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "program/program_link.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/config_window/menu_icons.h"
#include "ui3d/forms/form_3d_msg.h"
#include "ui3d/forms/form_3d_port.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include <QTest>
#include <gtest/gtest.h>

namespace
{

class Sorvik_Tools : public ::testing::Test, protected Started_Sorvik
{
protected:
    void SetUp() override
    {
        // The program has to be started first: Tools() reaches through Program, and the preset
        // answers must be in place before a test opens a dialog.
        Start_Program();
        Tools().Dialog_Answers = &Dialogs;
    }
    Sorvik_Tools_3D& Tools() { return *Program->Tools_3D; }
    QByteArray Read(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened reads as empty, so a check for expected content fails
        // instead of passing unnoticed.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    Answered_File_Dialogs Dialogs;
};

} // namespace

TEST_F(Sorvik_Tools, SaveOfflineWritesTheChosenFileAndNamesIt)
{
    QDir(Base.path()).mkdir(QStringLiteral("cars"));
    const QString path = Base.filePath(QStringLiteral("cars/AB123.cfg"));
    Dialogs.Save_Path = path;
    // Saving under a new name must leave this flag as it was, whichever value the start gave it,
    // so the test compares with the earlier value and not with a fixed one.
    const bool named_before = Context.Car_File->Car_File_Named;
    Tools().Save_Car_File_As();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(Context.Settings->CFG_File_Name, "AB123.cfg");
    // Compared as folders and not as strings, so a trailing slash in the stored path makes no
    // difference.
    EXPECT_EQ(QDir(QString::fromLocal8Bit(Context.Settings->CFG_File_Path)), QDir(Base.filePath("cars")));
    EXPECT_EQ(Context.Car_File->Car_File_Named, named_before);
    // A car file of the key/value form with its configuration keys.
    EXPECT_TRUE(Read(path).contains("Inject_Num"));
    // With no link the file is written directly, so no request may be left for the request loop.
    EXPECT_EQ(Context.Link.Pending_Request, 0);
}

TEST_F(Sorvik_Tools, SaveWhileConnectedLeavesItToTheNextReply)
{
    const QString path = Base.filePath(QStringLiteral("CD456.cfg"));
    Dialogs.Save_Path = path;
    // Set by hand: the save then takes its connected path, although no reply will arrive during
    // the test to complete it.
    Context.Link.Link_Connected = true;
    Tools().Save_Car_File_As();
    // The chosen name is taken over at once, but the file itself waits for request 10, which is
    // why the path must not exist yet.
    EXPECT_TRUE(Context.Link_Owner->Loop().Pending().Waiting(10));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(Context.Settings->CFG_File_Name, "CD456.cfg");
    Context.Link.Link_Connected = false;
}

TEST_F(Sorvik_Tools, CancelledDialogsChangeNothing)
{
    // No path is preset in Dialogs here, which stands for a cancelled dialog in both calls.
    const QByteArray name = Context.Settings->CFG_File_Name;
    Tools().Save_Car_File_As();
    Tools().Open_Car_File();
    EXPECT_EQ(Context.Settings->CFG_File_Name, name);
}

TEST_F(Sorvik_Tools, LoadProposesTheCurrentFileOrTempCfgOnlyWhenItExists)
{
    // A reference to the field the open dialog fills in, so each later check sees the proposal of
    // the latest Open_Car_File. The "unset" text shows that the dialog was really asked: without
    // it, an empty proposal could just be the starting value.
    QString& proposal = Dialogs.Open_Proposal;
    proposal = QStringLiteral("unset");
    // A named file that does not exist: nothing proposed.
    Context.Car_File->CFG_Set_Current_File(Base.path(), QStringLiteral("XY999.cfg"));
    Tools().Open_Car_File();
    EXPECT_EQ(proposal, QString());
    // Saved once, it is proposed.
    Dialogs.Save_Path = Base.filePath("XY999.cfg");
    Tools().Save_Car_File_As();
    // Open_Path is still not set, so this load ends as cancelled and serves to record the proposal
    // alone.
    Tools().Open_Car_File();
    EXPECT_EQ(proposal, QStringLiteral("XY999.cfg"));

    // Loading a file makes it the current one.
    ASSERT_TRUE(QFile::copy(Base.filePath("XY999.cfg"), Base.filePath("ZZ111.cfg")));
    Dialogs.Open_Path = Base.filePath("ZZ111.cfg");
    Tools().Open_Car_File();
    EXPECT_EQ(Context.Settings->CFG_File_Name, "ZZ111.cfg");
}

TEST_F(Sorvik_Tools, AMessageShowsOnTheNextTickWithItsText)
{
    Context.Show_Message(13, QStringLiteral("Error_CFG_Transmitt"));
    TForm_3D_MSG& msg = *Program->Form_3D_MSG;
    // Show_Message returns before the window is up, so the message must not be visible until
    // events have been processed.
    EXPECT_FALSE(msg.isVisible());
    ASSERT_TRUE(test_support::Wait_Until([&] { return msg.isVisible(); }, 2000));
    ASSERT_NE(msg.Message_Label(), nullptr);
    EXPECT_EQ(msg.Message_Label()->Text(), Context.Lang_Text(QStringLiteral("Error_CFG_Transmitt")));
    ASSERT_EQ(msg.Buttons().size(), 1u);
    EXPECT_EQ(msg.Buttons()[0]->Text(), "OK");
    // OK closes it 200 ms later.
    emit msg.Buttons()[0]->Clicked();
    ASSERT_TRUE(test_support::Wait_Until([&] { return !msg.isVisible(); }, 2000));
    // Kind 0 means no message is open; a closed window must not keep the kind it last showed.
    EXPECT_EQ(msg.MSG_3D_Kind(), 0);
    EXPECT_TRUE(Program->Skip_Next_Activate_3D);
}

TEST_F(Sorvik_Tools, ClosingKind21EndsTheProgramAtTheNextReply)
{
    Context.Show_Message(21, {});
    TForm_3D_MSG& msg = *Program->Form_3D_MSG;
    ASSERT_TRUE(test_support::Wait_Until([&] { return msg.isVisible(); }, 2000));
    EXPECT_FALSE(Program->Exit_On_Next_Reply_3D);
    // The second message is recorded as the last one asked for, yet the open window has to keep
    // kind 21, because closing that kind is what ends the program.
    Context.Show_Message(13, QStringLiteral("Error_ID"));
    // Refused at once: nothing is queued that could replace the message later.
    EXPECT_EQ(Program->Last_Message_Kind, 13);
    EXPECT_FALSE(msg.State().Start_Pending);
    EXPECT_EQ(msg.MSG_3D_Kind(), 21);
    // Closed without its button: closing the window in itself must set the exit flag, which was
    // still false while the message was showing.
    msg.close();
    EXPECT_TRUE(Program->Exit_On_Next_Reply_3D);
}

TEST_F(Sorvik_Tools, LinkLabelsAtStartShowThePortClosedAndNoController)
{
    Context.Settings->Port_Name = "/dev/ttyS9";
    Program->Tools_3D_Show_Link_Status();
    const TForm_3D_Tools& tools = *Program->Form_3D_Tools;
    // The label drops the folder of the port's path: "/dev/ttyS9" is shown as "ttyS9".
    EXPECT_EQ(tools.Port_Label()->Text(), "ttyS9 " + Context.Lang_Text(QStringLiteral("Close")));
    EXPECT_EQ(tools.Device_Label()->Text(), Context.Lang_Text(QStringLiteral("Not_Connect")));
    // No status message: the work hours.
    EXPECT_TRUE(tools.Status_Label()->Text().contains(Context.Lang_Text(QStringLiteral("Label_CLB_3D_Gas"))));
}

TEST_F(Sorvik_Tools, ACountdownMessageShowsItsIndicatorAndCountsDown)
{
    Context.Show_Message(22, {});
    TForm_3D_MSG& msg = *Program->Form_3D_MSG;
    ASSERT_TRUE(test_support::Wait_Until([&] { return msg.isVisible(); }, 2000));
    EXPECT_EQ(msg.Message_Label()->Text(),
        Context.Lang_Text(QStringLiteral("Loader_Save_CFG")) + QStringLiteral(" \"Temp.cfg\""));
    ASSERT_NE(msg.Countdown_Label(), nullptr);
    const QString prefix = Context.Lang_Text(QStringLiteral("URL_Msg_Loader_Close"));
    // Waits until a number follows the prefix. The count starts from three seconds, so the first
    // value seen must begin with 2, such as 2.9; a wait that noticed it more than a second late
    // would fail the next check.
    ASSERT_TRUE(test_support::Wait_Until([&] { return msg.Countdown_Label()->Text() != prefix; }, 2000));
    EXPECT_TRUE(msg.Countdown_Label()->Text().startsWith(prefix + QStringLiteral(" 2.")));
    EXPECT_TRUE(msg.Countdown_Label()->Text().endsWith(Context.Lang_Text(QStringLiteral("Dim_Sec_Long"))));
    // The window closes by itself when the three seconds are over.
    ASSERT_TRUE(test_support::Wait_Until([&] { return !msg.isVisible(); }, 5000));
    EXPECT_EQ(msg.MSG_3D_Kind(), 0);
}

TEST_F(Sorvik_Tools, PortWindowListAndSearchViews)
{
    TForm_3D_Port& port = *Program->Form_3D_Port;
    port.Show_Waiting_For_Ports();
    EXPECT_TRUE(port.Search_View());
    EXPECT_TRUE(port.Search_Label()->isVisible());
    // The search view and the list view exclude each other: the memo and the progress bar stay
    // hidden while the search text shows, and the search text goes once ports are listed.
    EXPECT_FALSE(port.Memo()->isVisible());
    EXPECT_FALSE(port.Progress()->isVisible());
    EXPECT_EQ(port.Search_Label()->Text(), Context.Lang_Text(QStringLiteral("Search_Port")));
    // The value is ordered alpha, red, green, blue: opaque blue while waiting, opaque green once
    // ports are found.
    EXPECT_EQ(port.Search_Label()->Colour().rgba(), 0xFF0000FFu);
    port.Show_Ports_Found();
    EXPECT_EQ(port.Search_Label()->Text(), Context.Lang_Text(QStringLiteral("Finds_Port")));
    EXPECT_EQ(port.Search_Label()->Colour().rgba(), 0xFF00FF00u);

    port.Show_Listed_Ports({ QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyUSB1") });
    port.Show_Trying_Ports(2);
    port.Show_Current_Port(2, QStringLiteral("/dev/ttyUSB1"));
    EXPECT_FALSE(port.Search_View());
    EXPECT_FALSE(port.Search_Label()->isVisible());
    EXPECT_TRUE(port.Memo()->isVisible());
    EXPECT_EQ(port.Count_Label()->Text(), "2");
    EXPECT_EQ(port.Name_Label()->Text(), "/dev/ttyUSB1");
    EXPECT_EQ(port.Number_Label()->Text(), "2");
    // The second of two ports is being tried, so the bar is full: 2 / 2 = 1.0.
    EXPECT_DOUBLE_EQ(port.Progress()->Fraction(), 1.0);
}

// The Control window's Config and Tools buttons open the configuration window in its two modes; its right-button
// shortcuts open a page by id.
TEST_F(Sorvik_Tools, ConfigAndToolsOpenTheConfigurationWindowInTheirModes)
{
    TForm_3D_CFG& cfg = *Program->Form_3D_CFG;
    Tools().Open_CFG_Window(false);
    EXPECT_EQ(cfg.Model().Mode(), Window_Mode_3D::Configuration);
    Tools().Open_CFG_Window(true);
    EXPECT_EQ(cfg.Model().Mode(), Window_Mode_3D::Tools);
    // The window is still in Tools mode here, so the check shows that opening page 8 by id
    // switches the mode back by itself.
    Tools().Open_CFG_Page_Now(8);
    EXPECT_EQ(cfg.Model().Mode(), Window_Mode_3D::Configuration);
    EXPECT_EQ(cfg.Model().Current_Page_Id, 8);
}

// Without installed icon files every category still shows a picture: a drawn tile with its initials, each
// category in a colour of its own.
TEST_F(Sorvik_Tools, EveryMenuCategoryHasAnIcon)
{
    // The cases fix the rule for the initials: the part before the first underscore is dropped, a
    // leading word in capitals stands whole and ends the text (LPG_CNG gives LPG), and otherwise
    // the first letters are joined (Petrol_Gas gives PG).
    const struct {
        const char* Name;
        const char* Initials;
    } cases[] = { { "CFG_RPM", "RPM" }, { "CFG_Petrol_Gas", "PG" }, { "CFG_Gas_Petrol_Gas", "GPG" },
        { "CFG_LPG_CNG", "LPG" }, { "TLS_ACB_Script", "ACB" }, { "CFG_Lamda", "L" } };
    for (const auto& c : cases)
        EXPECT_EQ(Menu_Icon_Initials(QString::fromLatin1(c.Name)), QString::fromLatin1(c.Initials)) << c.Name;
    EXPECT_NE(Drawn_Menu_Icon(QStringLiteral("CFG_RPM")).pixel(72, 6),
        Drawn_Menu_Icon(QStringLiteral("CFG_Map")).pixel(72, 6));

    Tools().Open_CFG_Window(false);
    int icons = 0;
    for (int k = 1; k <= 16; ++k) {
        // The icons are numbered from 1. One that is not found or has no picture is not counted,
        // so 16 means that none is lacking.
        auto* icon = Program->Form_3D_CFG->Find_As<Vector_Image>(QStringLiteral("CFG_Menu_Icon_%1").arg(k));
        if (icon && !icon->Image().isNull())
            ++icons;
    }
    EXPECT_EQ(icons, 16);
}

// The Control window's zone bar follows the configured injector type's idle range and the live gas time; it is
// hidden from 1200 rpm on and its marker while no gas is injected.
TEST_F(Sorvik_Tools, ZoneBarFollowsTheInjectorTypeAndTheLiveGasTime)
{
    QString type;
    int low = 0;
    int high = 0;
    // Takes the first injector type with a usable idle range. Types count from 1 for the range but
    // from 0 in the list, hence i - 1. The loop ends as soon as type is set, before another range
    // is read, so low and high still belong to the chosen type.
    for (int i = 1; i <= Injector_Type_List().size() && type.isEmpty(); ++i) {
        Injector_Idle_Time_Range(i, low, high);
        if (low > 0 && high > low)
            type = Injector_Type_List()[i - 1];
    }
    ASSERT_FALSE(type.isEmpty());
    Context.Configuration->Inject_Type = type;
    TForm_3D_Tools& tools = *Program->Form_3D_Tools;
    // The expected places come from the same range and width the window uses; the bar's items lie
    // 1 to the right of these offsets.
    const Zone_Bar_3D bar = GEN_Jets_3D_Prepare(low, high, TForm_3D_Tools::Zone_Bar_Width);
    Program->Control_Zone_Bar(800, (low + high) / 2);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(tools.Zone_Rectangle(i)->isVisible()) << i;
    EXPECT_EQ(tools.Zone_Rectangle(2)->x(), 1 + bar.Green.Left);
    EXPECT_EQ(tools.Zone_Rectangle(2)->Width(), bar.Green.Width);
    ASSERT_TRUE(tools.Zone_Marker()->isVisible());
    EXPECT_EQ(tools.Zone_Marker()->x(), 1 + *bar.Marker_Left((low + high) / 2));
    // A gas time of 0 takes away the marker alone; the zones stay, since the speed is still below
    // the limit.
    Program->Control_Zone_Bar(800, 0);
    EXPECT_FALSE(tools.Zone_Marker()->isVisible());
    EXPECT_TRUE(tools.Zone_Rectangle(0)->isVisible());
    // The gas time is back at the middle of the range, so the speed alone hides the bar; 1200
    // itself already counts as too fast.
    Program->Control_Zone_Bar(1200, (low + high) / 2);
    EXPECT_FALSE(tools.Zone_Rectangle(2)->isVisible());
    EXPECT_FALSE(tools.Zone_Marker()->isVisible());
}
