#include "config/configuration.h"
#include "config/key_file.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_label.h"
#include "refused_settings.h"
#include "screenshots.h"
#include "small_tmpfs.h"
#include "started_ny_greeting.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/forms/diagram_view_3d.h"
#include "ui3d/forms/floating_indicator_3d.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/sorvik_diagram_3d.h"
#include "ui3d/forms/sorvik_link_host.h"
#include "ui3d/forms/sorvik_look_3d.h"
#include "ui3d/forms/sorvik_placement_3d.h"
#include "ui3d/forms/sorvik_scope_3d.h"
#include "ui3d/indic_docking.h"
#include "ui3d/indication_values.h"
#include "ui3d/sorvik_positions.h"
#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace
{

class Sorvik_Windows : public ::testing::Test, protected Started_Sorvik
{
protected:
    // Started as on a screen of this work area (the test platform's own screen is small).
    void Start_On_Screen(const QRect& screen)
    {
        Context.Install_Folder = Base.path();
        Program = std::make_unique<Sorvik_Program>(Context, QStringList { Base.filePath(Name) });
        Program->Placement->Screen_Work_Area = [screen] { return screen; };
        Program->Start();
    }
};

} // namespace

TEST_F(Sorvik_Windows, StartShowsTheMainWindowWithTheIndicationWindowBelow)
{
    Start_Program();
    TForm_CLB_3D& main_window = *Program->Form_CLB_3D;
    TForm_3D_Indic& indic = *Program->Form_3D_Indic;
    EXPECT_TRUE(main_window.isVisible());
    EXPECT_TRUE(indic.isVisible());
    EXPECT_EQ(Context.Variant, Program_Variant::Sorvik);
    EXPECT_EQ(Context.Paths.Program_Name, QStringLiteral("Sorvik"));
    EXPECT_EQ(main_window.HUD().Title(), Context.Lang_Text(QStringLiteral("Form_CLB_3D")));
    EXPECT_TRUE(indic.HUD().Title().contains(QStringLiteral("Sorvik  ")));
    EXPECT_TRUE(indic.HUD().Title().endsWith(
        QStringLiteral(" 1.11  ") + Context.Lang_Text(QStringLiteral("Date")) + QStringLiteral(" 2014.04.28")));
    // The Control window right of the main window at its height (position 8), overlapping its transparent
    // margin; the Indication window under both (position 7).
    EXPECT_EQ(Program->Placement->Tools_Dock, 8);
    EXPECT_EQ(Program->Placement->Indic_Dock, 7);
    const QRect m = main_window.Placement().Geometry();
    const QRect i = indic.Placement().Geometry();
    const QRect t = Program->Form_3D_Tools->Placement().Geometry();
    EXPECT_TRUE(Program->Form_3D_Tools->isVisible());
    EXPECT_EQ(t, QRect(m.left() + m.width() - 26, m.top(), 205, m.height()));
    EXPECT_EQ(i.left(), m.left());
    EXPECT_EQ(i.top(), m.bottom() + 1 - 26);
    EXPECT_EQ(i.width(), m.width() + 205 - 26);
    // The texts are the language's names with their units; no value is shown before the first current data.
    EXPECT_EQ(indic.Text_Label(1)->Text(),
        Context.Lang_Text(QStringLiteral("Dim_Volt_Short")) + QStringLiteral(", ")
            + Context.Lang_Text(QStringLiteral("Label_CLB_3D_Power")));
    EXPECT_EQ(indic.Data_Label(1)->Text(), QString());
    // Every named control is found by its name.
    for (const Indication_Value& v : Indication_Values()) {
        EXPECT_NE(indic.Find(QString::fromLatin1(v.Data_Label)), nullptr) << v.Data_Label;
        EXPECT_NE(indic.Find(QString::fromLatin1(v.Text_Label)), nullptr) << v.Text_Label;
    }
    for (const char* name : { "HudPanel_CLB_3D_Diagram", "HudPanel_CLB_3D_Error", "HudLabel_3D_Errors",
             "HudButton_Flip", "HudPanel_CLB_3D_OSC_Lambda", "HudPanel_CLB_3D_OSC" })
        EXPECT_NE(main_window.Find(QString::fromLatin1(name)), nullptr) << name;

    // Screenshots for a look by eye.
    test_support::Keep_Rendering(main_window, QStringLiteral("sorvik_main.png"));
    test_support::Keep_Rendering(indic, QStringLiteral("sorvik_indic.png"));
}

TEST_F(Sorvik_Windows, TheIndicationWindowShowsTheLiveValuesOfEachCurrentDataReply)
{
    Start_Program();
    Context.Live.Valid = true;
    Context.Live.Engine_Speed = 3120;
    Context.Live.Average_Gas_Time = 5250;
    Context.Live.Controller_Temperature = 312;
    Program->Host()->Refresh_Page();
    const TForm_3D_Indic& indic = *Program->Form_3D_Indic;
    EXPECT_EQ(indic.Data_Label(0)->Text(), QStringLiteral("3120"));
    EXPECT_EQ(indic.Data_Label(2)->Text(), QStringLiteral("31.2"));
    EXPECT_EQ(indic.Data_Label(7)->Text(), QStringLiteral("5.25"));
    // A receive without current data (another reply, a wrong sum) shows nothing new.
    Context.Live.Engine_Speed = 999;
    Program->Form_CLB_3D->Refresh_Live_Displays();
    EXPECT_EQ(indic.Data_Label(0)->Text(), QStringLiteral("3120"));
    // Cleared values show no figure at all.
    Program->Host()->Clear_Live_Data();
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(indic.Data_Label(i)->Text().isEmpty()) << i;
}

TEST_F(Sorvik_Windows, ClosingTheMainWindowClosesThePortOnce)
{
    Start_Program();
    Program->Form_CLB_3D->HUD().Close_Clicked();
    EXPECT_FALSE(Program->Form_CLB_3D->isVisible());
    EXPECT_FALSE(Program->Form_3D_Indic->isVisible());
    EXPECT_FALSE(Program->Main_Window_Ready_3D);
    EXPECT_FALSE(Context.Link.Port_Open);
}

TEST_F(Sorvik_Windows, TheNextStartRestoresPlaceSizeLookAndDockAndAnotherNameUsesItsOwnFile)
{
    ASSERT_TRUE(Write(QStringLiteral("Sorvik.ini"),
        "Form_3D_Gen_Pos_X 100 {}\r\nForm_3D_Gen_Pos_Y 50 {}\r\nForm_3D_Gen_Width 700 {}\r\n"
        "Form_3D_Gen_Height 600 {}\r\nForm_3D_Indic_Pos 4 {}\r\nCLB_3D_Color #E0112233 {}\r\n"
        "CLB_3D_Style vgBrushGradient {}\r\nCLB_3D_GradColor_0 #FF445566 {}\r\n"));
    Start_On_Screen(QRect(0, 0, 1366, 768));
    EXPECT_EQ(Program->Form_CLB_3D->Placement().Geometry(), QRect(100, 50, 700, 600));
    EXPECT_EQ(Program->Placement->Indic_Dock, 4);
    EXPECT_EQ(Program->Form_3D_Indic->Placement().Geometry().top(), 50 - 128 + 26);
    const Vector_Fill& fill = Program->Form_CLB_3D->HUD().Fill();
    EXPECT_EQ(fill.Colour.rgba(), 0xE0112233u);
    EXPECT_EQ(fill.Style, Vector_Brush_Style::Gradient);
    EXPECT_EQ(fill.Gradient[0].rgba(), 0xFF445566u);
    // The Indication window copies the main window's look.
    EXPECT_EQ(Program->Form_3D_Indic->HUD().Fill(), fill);

    // Moved, then closed: the file keeps the new place and the rest of its keys.
    Program->Form_CLB_3D->Placement().Set_Geometry(QRect(200, 80, 640, 570));
    Program->Finish();
    Key_File file(Key_File_Variant::Sorvik);
    ASSERT_TRUE(file.Key_File_Load(Base.filePath(QStringLiteral("Sorvik.ini"))));
    const Sorvik_Positions saved = CLB_3D_Read_Positions(file, 2);
    EXPECT_EQ(saved.Gen_X, 200);
    EXPECT_EQ(saved.Gen_Y, 80);
    EXPECT_EQ(saved.Gen_Width, 640);
    EXPECT_EQ(saved.Indic_Pos, 4);
    EXPECT_EQ(saved.Fill_Colour, 0xE0112233u);
    EXPECT_TRUE(saved.Gradient);

    // An executable of another name reads and writes its own file.
    Program.reset();
    Program = std::make_unique<Sorvik_Program>(Context, QStringList { Base.filePath(QStringLiteral("Sorvik2")) });
    Program->Placement->Screen_Work_Area = [] { return QRect(0, 0, 1366, 768); };
    Program->Start();
    EXPECT_EQ(Context.Paths.Program_Name, QStringLiteral("Sorvik2"));
    EXPECT_EQ(Program->Form_CLB_3D->Placement().Geometry().size(), QSize(638, 569));
    Program->Finish();
    EXPECT_TRUE(QFile::exists(Base.filePath(QStringLiteral("Sorvik2.ini"))));
}

TEST_F(Sorvik_Windows, TheMaximiseButtonFillsTheWorkAreaAboveTheIndicationWindowAndRestoresTheDesignSize)
{
    Start_Program();
    TForm_CLB_3D& main_window = *Program->Form_CLB_3D;
    EXPECT_FALSE(Program->Placement->Full_Screen);
    EXPECT_FALSE(main_window.Maximise_Button().Shows_Restore());
    const QRect work = main_window.screen()->availableGeometry();
    // The circle of the maximise button is 53 from the window's right edge, 15 from its top.
    const QPoint press(main_window.width() - 53 + 8, 15 + 8);
    QTest::mouseClick(main_window.viewport(), Qt::LeftButton, {}, press);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Program->Placement->Full_Screen; }, 2000));
    const QRect m = main_window.Placement().Geometry();
    // The windows' transparent margins stay inside the work area; the Control window (8) keeps its width.
    EXPECT_EQ(m, QRect(work.left(), work.top(), work.width() - 26 - 205 + 52, work.height() - 26 - 128 + 52));
    EXPECT_TRUE(main_window.Maximise_Button().Shows_Restore());
    // The Indication window below it ends at the work area's edge.
    const QRect i = Program->Form_3D_Indic->Placement().Geometry();
    EXPECT_EQ(i.top(), m.bottom() + 1 - 26);
    EXPECT_EQ(i.bottom(), work.bottom());

    QTest::mouseClick(main_window.viewport(), Qt::LeftButton, {}, QPoint(main_window.width() - 53 + 8, 15 + 8));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Program->Placement->Full_Screen; }, 2000));
    EXPECT_EQ(main_window.Placement().Geometry().size(), QSize(638, 569));
    EXPECT_FALSE(main_window.Maximise_Button().Shows_Restore());

    // Made smaller by hand while in full screen: full screen ends and the button shows it.
    Program->Placement->Toggle_Full_Screen();
    ASSERT_TRUE(Program->Placement->Full_Screen);
    QRect smaller = main_window.Placement().Geometry();
    smaller.setHeight(smaller.height() - 50);
    main_window.Placement().Set_Geometry(smaller);
    EXPECT_FALSE(Program->Placement->Full_Screen);
    EXPECT_FALSE(main_window.Maximise_Button().Shows_Restore());
}

TEST_F(Sorvik_Windows, AnActivationAfterAnotherWindowShowedOnlyClearsTheSkipFlag)
{
    Start_Program();
    TForm_CLB_3D& main_window = *Program->Form_CLB_3D;
    const QString title = Context.Lang_Text(QStringLiteral("Form_CLB_3D"));
    EXPECT_EQ(main_window.HUD().Title(), title);
    // The Indication window's show set the flag.
    EXPECT_TRUE(Program->Skip_Next_Activate_3D);
    main_window.HUD().Set_Title(QStringLiteral("stale"));
    main_window.Services()->Activated();
    EXPECT_FALSE(Program->Skip_Next_Activate_3D);
    EXPECT_EQ(main_window.HUD().Title(), QStringLiteral("stale"));
    main_window.Services()->Activated();
    EXPECT_EQ(main_window.HUD().Title(), title);
    // The colours' display names come with the texts, in the language (built-in English here).
    EXPECT_EQ(Program->Look->Colors_3D_Names[0], QStringLiteral("Remote control: petrol"));
    EXPECT_EQ(Program->Look->Colors_3D_Names[48], QStringLiteral("Frame color"));
}

TEST_F(Sorvik_Windows, TheIndicationValuesTakeTheOscilloscopeColoursWhenTheSettingsSaySo)
{
    ASSERT_TRUE(Write(QStringLiteral("Sorvik.ini"),
        "Colors_3D_Date_OSC_S True {}\r\nColor_3D_OSC_RPM #FF112233 {}\r\nFull_Screen False {}\r\n"
        "Reply_Delay 75 {}\r\n"));
    Start_Program();
    TForm_3D_Indic& indic = *Program->Form_3D_Indic;
    EXPECT_EQ(indic.Data_Label(0)->Colour().rgba(), 0xFF112233u);
    EXPECT_EQ(indic.Text_Label(0)->Colour().rgba(), 0xFF112233u);
    EXPECT_EQ(indic.Data_Label(8)->Colour().rgba(), 0xFFFFFF00u); // petrol: the oscilloscope's petrol colour
    EXPECT_EQ(Context.Settings->Reply_Delay, 75);

    // At exit the file gets Sorvik's key set and all colours; what was read comes back unchanged.
    Program->Finish();
    Key_File file(Key_File_Variant::Sorvik);
    ASSERT_TRUE(file.Key_File_Load(Base.filePath(QStringLiteral("Sorvik.ini"))));
    ASSERT_TRUE(file.Key_File_Find("Color_3D_OSC_RPM"));
    EXPECT_EQ(Key_Trim(file.Key_File_Value), QByteArray("#FF112233"));
    ASSERT_TRUE(file.Key_File_Find("Colors_3D_Date_OSC_S"));
    EXPECT_EQ(Key_Trim(file.Key_File_Value), QByteArray("True"));
    ASSERT_TRUE(file.Key_File_Read_Int("Reply_Delay"));
    EXPECT_EQ(file.Key_File_Int, 75);
    EXPECT_TRUE(file.Key_File_Find("OSC_View_Liamb"));
    EXPECT_TRUE(file.Key_File_Find("Color_Frame"));

    // Without the switch every value is in the font colour.
    Program.reset();
    ASSERT_TRUE(Write(QStringLiteral("Sorvik.ini"), "Color_3D_OSC_RPM #FF112233 {}\r\n"));
    Start_Program();
    for (int n = 0; n < 9; ++n)
        EXPECT_EQ(Program->Form_3D_Indic->Data_Label(n)->Colour().rgba(), 0xFFDFE560u) << n;
}

TEST_F(Sorvik_Windows, TheWindowsAreCreatedInTheirOrderAndOnlyTheMainIndicationAndControlWindowsShow)
{
    Start_Program();
    QStringList classes;
    for (const QWidget* window : Program->Windows_3D) {
        classes << QString::fromLatin1(window->metaObject()->className());
        EXPECT_TRUE(window->isWindow());
        EXPECT_EQ(window->isVisible(),
            window == Program->Form_CLB_3D || window == Program->Form_3D_Indic
                || window == static_cast<QWidget*>(Program->Form_3D_Tools))
            << window->metaObject()->className();
    }
    EXPECT_EQ(classes,
        QStringList({ "TForm_CLB_3D", "TForm_3D_CFG", "TForm_3D_Indic", "TForm_3D_Tools", "TForm_3D_MSG",
            "TForm_3D_MapRPM", "TForm_3D_PSW", "TForm_3D_Port", "TForm_3D_OSC", "TForm_3D_Def", "TForm_3D_IND_Option",
            "TForm_LDR", "TForm_3D_DTB", "TForm_Wait" }));
    // Closing a window that is not the main one leaves the program running.
    EXPECT_FALSE(Program->Windows_3D[1]->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_TRUE(Program->Form_CLB_3D->testAttribute(Qt::WA_QuitOnClose));
}

TEST_F(Sorvik_Windows, ALostTransferIsReportedAsMessageKindThirteen)
{
    Start_Program();
    Program->Form_CLB_3D->Show_Link_Message(QStringLiteral("Error_CFG_Transmitt"));
    EXPECT_EQ(Program->Last_Message_Kind, 13);
    EXPECT_EQ(Program->Last_Message_Text, Context.Lang_Text(QStringLiteral("Error_CFG_Transmitt")));
}

TEST_F(Sorvik_Windows, TheIndicationWindowFollowsTheActiveMainWindowWhenItIsMoved)
{
    Start_Program();
    TForm_CLB_3D& main_window = *Program->Form_CLB_3D;
    QApplication::setActiveWindow(&main_window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return main_window.isActiveWindow(); }, 2000));
    main_window.Placement().Set_Geometry(QRect(150, 40, 700, 560));
    // Docked below, 200 ms later, with the Control window beside the main window.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Program->Form_3D_Indic->Placement().Geometry().top() == 40 + 560 - 26; }, 2000));
    const QRect i = Program->Form_3D_Indic->Placement().Geometry();
    EXPECT_EQ(i.left(), 150);
    EXPECT_EQ(i.width(), 700 + 205 - 26);
    EXPECT_EQ(Program->Form_3D_Tools->Placement().Geometry(), QRect(150 + 700 - 26, 40, 205, 560));
}

TEST_F(Sorvik_Windows, ClosingTheIndicationWindowClosesTheProgram)
{
    Start_Program();
    ASSERT_TRUE(Program->Form_CLB_3D->isVisible());
    Program->Form_3D_Indic->close();
    EXPECT_FALSE(Program->Form_CLB_3D->isVisible());
    // The main window's close ran the exit steps: the places were written.
    EXPECT_TRUE(QFile::exists(Base.filePath(QStringLiteral("Sorvik.ini"))));
}

TEST_F(Sorvik_Windows, TheMainWindowIsNeverSizedBelowFourHundredByThreeHundred)
{
    Start_Program();
    Vector_HUD_Window& hud = Program->Form_CLB_3D->HUD();
    const QRect before = Program->Form_CLB_3D->Placement().Geometry();
    emit hud.Grip_Drag_Started(QPoint(600, 550));
    emit hud.Grip_Dragged(QPoint(600 - 200, 550 - 100));
    EXPECT_EQ(Program->Form_CLB_3D->Placement().Geometry().size(), QSize(before.width() - 200, before.height() - 100));
    emit hud.Grip_Dragged(QPoint(0, 0));
    EXPECT_EQ(Program->Form_CLB_3D->Placement().Geometry().size(), QSize(400, 300));
    EXPECT_EQ(Program->Form_CLB_3D->Placement().Geometry().topLeft(), before.topLeft());
}

TEST_F(Sorvik_Windows, EveryThreeDWindowShowsInTheMainWindowsLook)
{
    Start_Program();
    Vector_Fill fill;
    fill.Colour = QColor::fromRgba(0xE0112233);
    fill.Style = Vector_Brush_Style::Gradient;
    fill.Gradient = { QColor::fromRgba(0xFF445566), QColor::fromRgba(0xFF778899), QColor::fromRgba(0xFF000001) };
    Program->Form_CLB_3D->HUD().Set_Fill(fill);
    Program->Skip_Next_Activate_3D = false;
    auto* message_window = static_cast<Vector_Window*>(Program->Windows_3D[4]);
    ASSERT_STREQ(message_window->metaObject()->className(), "TForm_3D_MSG");
    message_window->show();
    EXPECT_EQ(message_window->HUD().Fill(), fill);
    EXPECT_TRUE(Program->Skip_Next_Activate_3D);
}

TEST_F(Sorvik_Windows, KeyFSwitchesFullScreenFromTheMainAndTheIndicationWindow)
{
    Start_Program();
    QTest::keyClick(Program->Form_CLB_3D, Qt::Key_F);
    EXPECT_TRUE(Program->Placement->Full_Screen);
    EXPECT_TRUE(Program->Form_CLB_3D->Maximise_Button().Shows_Restore());
    QTest::keyClick(Program->Form_3D_Indic, Qt::Key_F);
    EXPECT_FALSE(Program->Placement->Full_Screen);
    EXPECT_EQ(Program->Form_CLB_3D->Placement().Geometry().size(), QSize(638, 569));
    // Other keys pass on.
    QTest::keyClick(Program->Form_CLB_3D, Qt::Key_G);
    EXPECT_FALSE(Program->Placement->Full_Screen);
}

TEST_F(Sorvik_Windows, SettingsThatCouldNotBeWrittenAtExitAreToldAtTheNextStart)
{
    Small_Tmpfs disk(Base.path(), 64);
    if (!disk.Is_Mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    const QByteArray old = "Form_3D_Gen_Pos_X 100 {}\r\nForm_3D_Gen_Pos_Y 50 {}\r\n";
    ASSERT_TRUE(Write(QStringLiteral("Sorvik.ini"), old));
    Start_Program();
    ASSERT_TRUE(disk.Fill());
    Program->Form_CLB_3D->Placement().Set_Geometry(QRect(200, 80, 640, 570));
    Program->Finish();
    EXPECT_EQ(test_support::Read_File(Base.filePath(QStringLiteral("Sorvik.ini"))), old) << "the old file stays whole";

    QFile::remove(Base.filePath(QStringLiteral("filler"))); // the fitter frees some space
    Program.reset();
    Start_Program();
    EXPECT_EQ(Program->Last_Message_Kind, 13);
    EXPECT_TRUE(Program->Last_Message_Text.contains(QStringLiteral("settings were not saved")))
        << Program->Last_Message_Text.toStdString();
    EXPECT_TRUE(Program->Last_Message_Text.contains(Base.filePath(QStringLiteral("Sorvik.ini"))));
    // Told once.
    Program->Finish();
    Program.reset();
    Start_Program();
    EXPECT_FALSE(Program->Last_Message_Text.contains(QStringLiteral("settings were not saved")));
}

// A settings file in UTF-16 is said at the start, naming it, and stays as it was through the exit.
TEST_F(Sorvik_Windows, AUTF16SettingsFileIsToldAtStartAndNeverWrittenOver)
{
    QByteArray utf16("\xFF\xFE", 2);
    for (const char c : QByteArray("Form_3D_Gen_Pos_X 100 {}\r\n"))
        utf16 += QByteArray(1, c) + QByteArray(1, '\0');
    ASSERT_TRUE(Write(QStringLiteral("Sorvik.ini"), utf16));
    Start_Program();
    EXPECT_TRUE(Program->Last_Message_Text.contains(QStringLiteral("UTF-16")))
        << Program->Last_Message_Text.toStdString();
    EXPECT_TRUE(Program->Last_Message_Text.contains(Base.filePath(QStringLiteral("Sorvik.ini"))));
    Program->Finish();
    EXPECT_EQ(test_support::Read_File(Base.filePath(QStringLiteral("Sorvik.ini"))), utf16);
}

// So are a settings file of random bytes and a car file put in its place, through the exit and a second run.
TEST_F(Sorvik_Windows, ASettingsFileOfOtherContentsIsToldAtStartAndNeverWrittenOver)
{
    for (const Refused_Settings_File& refused : Refused_Settings_Files()) {
        SCOPED_TRACE(refused.Name);
        ASSERT_TRUE(Write(QStringLiteral("Sorvik.ini"), refused.Bytes));
        for (int run = 0; run < 2; ++run) {
            Program.reset();
            Start_Program();
            EXPECT_TRUE(Program->Last_Message_Text.contains(QLatin1String(refused.Says)))
                << Program->Last_Message_Text.toStdString();
            EXPECT_TRUE(Program->Last_Message_Text.contains(Base.filePath(QStringLiteral("Sorvik.ini"))));
            Program->Finish();
            EXPECT_EQ(test_support::Read_File(Base.filePath(QStringLiteral("Sorvik.ini"))), refused.Bytes);
        }
    }
}

// Every dock of the Control window, in full screen and not, at the two screen sizes the program is made for: the
// three windows' HUDs do not cover each other, every window (its transparent margin too) and the maximised
// oscilloscope's place lie inside the work area, and a main window size saved for a larger screen is cut to it.
TEST_F(Sorvik_Windows, EveryControlDockKeepsTheWindowsApartAndInsideTheScreen)
{
    struct Dock_Case {
        int Tools, Indic;
    };
    // The Indication window where each Control position needs it (2 and 6 beside it at the screen's bottom, 3 and 7
    // over its height below the main window).
    const Dock_Case docks[] = { { 1, 7 }, { 2, 5 }, { 3, 8 }, { 4, 7 }, { 5, 7 }, { 6, 5 }, { 7, 8 }, { 8, 7 } };
    const auto hud = [](const QRect& r) { return r.marginsRemoved(HUD_Margins_3D); };
    for (const QRect screen : { QRect(0, 0, 1366, 768), QRect(0, 0, 1920, 1080) }) {
        for (const Dock_Case& d : docks) {
            for (const bool full : { false, true }) {
                const std::string what = std::to_string(screen.width()) + " dock " + std::to_string(d.Tools)
                    + (full ? " full screen" : " normal");
                SCOPED_TRACE(what);
                // The program before writes its file at exit.
                Program.reset();
                ASSERT_TRUE(Write(QStringLiteral("Sorvik.ini"),
                    "Full_Screen " + QByteArray(full ? "True" : "False") + " {}\r\nForm_3D_Tools_Pos "
                        + QByteArray::number(d.Tools) + " {}\r\nForm_3D_Indic_Pos " + QByteArray::number(d.Indic)
                        + " {}\r\nForm_3D_Gen_Width 8192 {}\r\nForm_3D_Gen_Height 8192 {}\r\n"));
                Start_On_Screen(screen);
                ASSERT_EQ(Program->Placement->Full_Screen, full);
                EXPECT_EQ(Program->Placement->Tools_Dock, d.Tools);
                const QRect m = Program->Form_CLB_3D->Placement().Geometry();
                const QRect t = Program->Form_3D_Tools->Placement().Geometry();
                const QRect i = Program->Form_3D_Indic->Placement().Geometry();
                for (const QRect& r : { m, t, i })
                    EXPECT_TRUE(screen.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
                EXPECT_FALSE(hud(m).intersects(hud(t)));
                EXPECT_FALSE(hud(m).intersects(hud(i)));
                EXPECT_FALSE(hud(t).intersects(hud(i)));
                EXPECT_TRUE(screen.contains(Program->Placement->Full_Screen_Place()));
                // In full screen the main window takes the width the Control window leaves (less the margins
                // at the two screen edges).
                if (full) {
                    EXPECT_EQ(hud(m).width() + hud(t).width(), screen.width() - 26);
                }
            }
        }
    }
}

// Indicators open at exit open again at the next start, at their places; the exit writes the settings file once
// and the windows closing with the program take nothing from it.
TEST_F(Sorvik_Windows, FloatingIndicatorsOpenAtExitReopenAtTheNextStart)
{
    Start_Program();
    Program->Scope->Open_Indicator(1);
    Program->Scope->Open_Indicator(10);
    Floating_Indicator_3D* rpm = Program->Scope->Indicators().Window(1);
    ASSERT_TRUE(rpm);
    rpm->Placement().Set_Geometry(QRect(300, 200, 180, 140));
    rpm->activateWindow();
    Program->Finish();
    // The teardown takes every window of the program, the indicators too: none is left to be activated, to close
    // or to ask the main window for its place.
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    QCoreApplication::processEvents();
    Program.reset();
    Key_File file(Key_File_Variant::Sorvik);
    ASSERT_TRUE(file.Key_File_Load(Base.filePath(QStringLiteral("Sorvik.ini"))));
    EXPECT_TRUE(file.Key_File_Find("Form_3D_IND_Flag_1"));
    EXPECT_TRUE(file.Key_File_Find("Form_3D_IND_Flag_10"));

    Start_Program();
    Floating_Indicators_3D& again = Program->Scope->Indicators();
    ASSERT_TRUE(again.Window(1));
    ASSERT_TRUE(again.Window(10));
    EXPECT_TRUE(again.Window(1)->isVisible());
    EXPECT_EQ(again.Window(1)->Placement().Geometry(), QRect(300, 200, 180, 140));
    EXPECT_FALSE(again.Window(2));
}

namespace
{

// The font and text colour of a text-bearing element, read from the scene.
struct Element_Look {
    QString Name;
    const char* Kind = nullptr;
    QFont Font;
    QRgb Colour = 0;
};

// Every object below the window's HUD.
std::vector<QGraphicsObject*> Objects_Below(Vector_Window& window)
{
    std::vector<QGraphicsObject*> objects;
    QList<QGraphicsItem*> items = window.HUD().childItems();
    while (!items.isEmpty()) {
        QGraphicsItem* item = items.takeFirst();
        items += item->childItems();
        if (QGraphicsObject* object = item->toGraphicsObject())
            objects.push_back(object);
    }
    return objects;
}

std::vector<Element_Look> Element_Looks(Vector_Window& window)
{
    std::vector<Element_Look> looks;
    for (QGraphicsObject* object : Objects_Below(window)) {
        if (!object->isVisible())
            continue;
        if (auto* label = qobject_cast<Vector_Label*>(object); label && !label->Text().isEmpty())
            looks.push_back({ object->objectName(), "label", label->Font(), label->Colour().rgba() });
        else if (auto* box = qobject_cast<Vector_Check_Box*>(object))
            looks.push_back({ object->objectName(), "check box", box->Font(), box->Text_Colour_Of().rgba() });
        else if (auto* combo = qobject_cast<Vector_Combo_Box*>(object))
            looks.push_back({ object->objectName(), "combo box", combo->Font(), combo->Text_Colour_Of().rgba() });
        else if (auto* button = qobject_cast<Vector_Button*>(object))
            looks.push_back({ object->objectName(), "button", button->Font(), button->Text_Colour_Of().rgba() });
    }
    return looks;
}

} // namespace

// The font of the settings (a family no other setting gives, its size and colour) on the elements of the main,
// Control, Indication and configuration windows: every label, check box, combo box and button takes the family, and
// of each kind a window has, its elements show the colour (those of a fixed colour, such as the error line's, aside).
TEST_F(Sorvik_Windows, TheSettingsFontAndColourReachEveryWindow)
{
    ASSERT_TRUE(Write(QStringLiteral("Sorvik.ini"),
        "English_N Z003 {}\r\nEnglish_S 14 {}\r\nEnglish_Cl #FFFF4040 {}\r\nSearch_Port False {}\r\n"));
    Start_Program();
    ASSERT_EQ(Program->Look->Font_3D.Family, QStringLiteral("Z003"));
    TForm_3D_CFG& cfg = *Program->Form_3D_CFG;
    cfg.Open_3D_CFG_Window(true, false, 1);
    ASSERT_TRUE(cfg.isVisible());
    // The P and G buttons take only the colour.
    const QStringList colour_only { QStringLiteral("HudButton_3D_Tools_Pult_P"),
        QStringLiteral("HudButton_3D_Tools_Pult_G") };
    const std::vector<std::pair<const char*, Vector_Window*>> windows { { "main", Program->Form_CLB_3D },
        { "Control", Program->Form_3D_Tools }, { "Indication", Program->Form_3D_Indic }, { "configuration", &cfg } };
    const auto other_family = [&] {
        QStringList wrong;
        for (const auto& [name, window] : windows)
            for (const Element_Look& e : Element_Looks(*window))
                if (e.Font.family() != QLatin1String("Z003") && !colour_only.contains(e.Name))
                    wrong << QStringLiteral("%1: %2 %3 (%4)").arg(name, e.Kind, e.Name, e.Font.family());
        return wrong;
    };
    // The fonts are applied a window per timer tick once the windows are shown.
    EXPECT_TRUE(QTest::qWaitFor([&] { return other_family().isEmpty(); }, 10000))
        << other_family().join(QLatin1Char('\n')).toStdString();
    std::set<QString> kinds_seen;
    for (const auto& [name, window] : windows) {
        std::map<QString, bool> coloured;
        for (const Element_Look& e : Element_Looks(*window)) {
            coloured[QString::fromLatin1(e.Kind)] |= e.Colour == 0xFFFF4040u;
            kinds_seen.insert(QString::fromLatin1(e.Kind));
        }
        for (const auto& [kind, in_colour] : coloured)
            EXPECT_TRUE(in_colour) << name << ": no " << kind.toStdString() << " in the font colour";
    }
    EXPECT_EQ(kinds_seen.size(), 4u);
}

// A digit typed on the Control or the Indication window selects that node of the diagram and Esc releases it, as
// on the main window; an arrow there moves nothing.
TEST_F(Sorvik_Windows, DigitsAndEscapeSelectAndReleaseNodesFromTheControlAndIndicationWindows)
{
    Start_Program();
    ASSERT_TRUE(Program->Diagram && Program->Diagram->View);
    Diagram_View_3D& diagram = *Program->Diagram->View;
    for (Vector_Window* window :
        std::initializer_list<Vector_Window*> { Program->Form_3D_Tools, Program->Form_3D_Indic }) {
        SCOPED_TRACE(window->objectName().toStdString());
        QTest::keyClick(window, Qt::Key_3);
        EXPECT_EQ(diagram.Selection.Selected, 3);
        const auto points = Context.Calibration.Map.CLB_Gas_Points;
        QTest::keyClick(window, Qt::Key_Up);
        EXPECT_EQ(Context.Calibration.Map.CLB_Gas_Points, points);
        EXPECT_EQ(diagram.Selection.Selected, 3);
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_EQ(diagram.Selection.Selected, -1);
    }
}

// A language chosen whose file is binary is said at once, naming the file.
TEST_F(Sorvik_Windows, ALanguageChosenWhoseFileIsRefusedSaysSo)
{
    Start_Program();
    ASSERT_TRUE(QDir(Base.path()).mkpath(QStringLiteral("Language")));
    ASSERT_TRUE(Write(QStringLiteral("Language/Deutsch.lng"), QByteArray("Deutsch\r\n\0\x01\r\n", 13)));
    Program->Last_Message_Text.clear();
    Program->Config_Services_3D()->Choose_Language(QStringLiteral("Deutsch"));
    EXPECT_EQ(Program->Last_Message_Kind, 13);
    EXPECT_TRUE(Program->Last_Message_Text.contains(Base.filePath(QStringLiteral("Language/Deutsch.lng"))))
        << Program->Last_Message_Text.toStdString();
}

// A language chosen while the program runs shows on the Control and the Indication window at their next
// activation, as on the main window; a configuration page opened by id stays open over that activation.
TEST_F(Sorvik_Windows, ALanguageChosenWhileRunningShowsOnEveryWindowAtItsActivation)
{
    Start_Program();
    QByteArray text = "Deutsch\r\n";
    for (const char* key : { "Window_3D_Tools", "TabSheet_Configuration", "Label_GEN_Jets", "Window_3D_Indic",
             "Form_CLB_3D", "Label_CLB_3D_Power" })
        text += QByteArray(key) + " de:" + key + "\r\n";
    ASSERT_TRUE(QDir(Base.path()).mkpath(QStringLiteral("Language")));
    ASSERT_TRUE(Write(QStringLiteral("Language/Deutsch.lng"), text));
    Program->Config_Services_3D()->Choose_Language(QStringLiteral("Deutsch"));
    ASSERT_EQ(Context.Lang_Text(QStringLiteral("Window_3D_Tools")), QStringLiteral("de:Window_3D_Tools"));

    const auto activate = [](QWidget* window) {
        QEvent event(QEvent::WindowActivate);
        QCoreApplication::sendEvent(window, &event);
    };
    TForm_3D_Tools& tools = *Program->Form_3D_Tools;
    TForm_3D_Indic& indic = *Program->Form_3D_Indic;
    Program->Skip_Next_Activate_3D = false;
    Program->Form_CLB_3D->Services()->Activated();
    activate(&tools);
    activate(&indic);
    EXPECT_EQ(Program->Form_CLB_3D->HUD().Title(), QStringLiteral("de:Form_CLB_3D"));
    EXPECT_EQ(tools.HUD().Title(), QStringLiteral("de:Window_3D_Tools"));
    EXPECT_EQ(tools.Find_As<Vector_Button>(QStringLiteral("Button_3D_Tools_CFG"))->Text(),
        QStringLiteral("de:TabSheet_Configuration"));
    EXPECT_EQ(tools.Find_As<Vector_Label>(QStringLiteral("HudLabel_JET"))->Text(), QStringLiteral("de:Label_GEN_Jets"));
    EXPECT_TRUE(indic.HUD().Title().startsWith(QStringLiteral("de:Window_3D_Indic")))
        << indic.HUD().Title().toStdString();
    EXPECT_TRUE(indic.Text_Label(1)->Text().contains(QStringLiteral("de:Label_CLB_3D_Power")))
        << indic.Text_Label(1)->Text().toStdString();

    Program->Form_3D_CFG->Open_3D_CFG_Page_Now(6);
    ASSERT_TRUE(Program->Form_3D_CFG->isVisible());
    activate(&tools);
    activate(&indic);
    EXPECT_TRUE(Program->Form_3D_CFG->isVisible());
}

// A right press on the lambda trace, the MAP-point controls, the error line, the auto-calibration script box and
// the Flip button opens the configuration window at the page of their settings.
TEST_F(Sorvik_Windows, RightPressesOnTheMainWindowOpenTheirConfigurationPages)
{
    Start_Program();
    const std::pair<const char*, int> cases[] = { { "HudPanel_CLB_3D_OSC_Lambda", 10 },
        { "HudLabel_CLB_3D_Clear_MAP", 7 }, { "Button_CLB_3D_Clear_MAP_Gas", 7 }, { "HudLabel_3D_Errors", 38 },
        { "HudComboTextBox_3D_ACB_Script", 46 }, { "HudButton_Flip", 51 } };
    TForm_3D_CFG& cfg = *Program->Form_3D_CFG;
    for (const auto& [name, page] : cases) {
        SCOPED_TRACE(name);
        Vector_Item* item = Program->Form_CLB_3D->Find(QString::fromLatin1(name));
        ASSERT_TRUE(item);
        cfg.close();
        emit item->Mouse_Down(Qt::LeftButton, {});
        EXPECT_FALSE(cfg.isVisible());
        emit item->Mouse_Down(Qt::RightButton, {});
        EXPECT_TRUE(cfg.isVisible());
        EXPECT_EQ(cfg.Model().Current_Page_Id, page);
    }
}

// The KR model has no manifold pressure: its diagram loses the right-hand pressure scale (0.30 .. 1.80) when it is
// identified, and the scale comes back when another controller is.
TEST_F(Sorvik_Windows, ThePressureScaleGoesForTheKRModelAndComesBackForAnother)
{
    Start_Program();
    ASSERT_TRUE(Program->Diagram);
    const auto pressure_labels = [&] {
        QStringList texts;
        for (QGraphicsObject* object : Objects_Below(*Program->Form_CLB_3D)) {
            auto* label = qobject_cast<Vector_Label*>(object);
            if (label && label->objectName() == QLatin1String("Label_CLB_3D_Scale")
                && (label->Text().contains(QLatin1Char('.')) || label->Text().contains(QLatin1Char(','))))
                texts << label->Text();
        }
        return texts;
    };
    ASSERT_EQ(pressure_labels().size(), 6) << pressure_labels().join(QLatin1Char(' ')).toStdString();
    Context.Link.KR_Model = true;
    Program->KR_3D_Apply_Model();
    EXPECT_TRUE(pressure_labels().isEmpty()) << pressure_labels().join(QLatin1Char(' ')).toStdString();
    Context.Link.KR_Model = false;
    Program->KR_3D_Apply_Model();
    EXPECT_EQ(pressure_labels().size(), 6);
}

// A row's name in the Indication window answers presses as its number does: left opens the row's floating
// indicator, right the page of its settings.
TEST_F(Sorvik_Windows, TheIndicationNamesAnswerPressesAsTheNumbersDo)
{
    Start_Program();
    Vector_Label* rpm_name = Program->Form_3D_Indic->Text_Label(0);
    emit rpm_name->Mouse_Down(Qt::LeftButton, {});
    ASSERT_TRUE(Program->Scope->Indicators().Window(1));
    EXPECT_TRUE(Program->Scope->Indicators().Window(1)->isVisible());
    emit rpm_name->Mouse_Down(Qt::RightButton, {});
    EXPECT_TRUE(Program->Form_3D_CFG->isVisible());
    EXPECT_EQ(Program->Form_3D_CFG->Model().Current_Page_Id, 17);
}

// Dragging the Indication window to a screen edge where the Control window stands at the whole height shortens the
// Control window beside it; dragged away, the Control window takes the whole height again. Their HUDs never meet.
TEST_F(Sorvik_Windows, DraggingTheIndicationWindowMovesTheControlWindowOutOfItsWay)
{
    ASSERT_TRUE(Write(
        QStringLiteral("Sorvik.ini"), "Full_Screen False {}\r\nForm_3D_Tools_Pos 5 {}\r\nForm_3D_Indic_Pos 8 {}\r\n"));
    Start_On_Screen(QRect(0, 0, 1366, 768));
    Sorvik_Placement_3D& placement = *Program->Placement;
    ASSERT_EQ(placement.Tools_Dock, 5);
    const auto huds_apart = [&](const QRect& indic) {
        const QRect tools = Program->Form_3D_Tools->Placement().Geometry();
        return !indic.marginsRemoved(HUD_Margins_3D).intersects(tools.marginsRemoved(HUD_Margins_3D));
    };
    for (const int top : { 5, 768 - 128 - 5 }) {
        SCOPED_TRACE(top);
        const QRect at_edge = placement.Snap_Indic(QRect(100, top, 638, 128));
        EXPECT_EQ(placement.Indic_Dock, top == 5 ? 1 : 5);
        EXPECT_EQ(placement.Tools_Dock, 6);
        EXPECT_TRUE(huds_apart(at_edge));
        const QRect away = placement.Snap_Indic(QRect(300, 300, 638, 128));
        EXPECT_EQ(placement.Indic_Dock, 0);
        EXPECT_EQ(placement.Tools_Dock, 5);
        EXPECT_EQ(Program->Form_3D_Tools->Placement().Geometry().height(), 768);
        Q_UNUSED(away);
    }
}

// A yellow-wire mode the list does not know shows "Error" in its box instead of an empty box; a known mode shows
// its entry.
TEST_F(Sorvik_Windows, AnUnknownYellowWireModeShowsErrorInItsBox)
{
    // The page is laid out on a screen where all its rows fit.
    Start_On_Screen(QRect(0, 0, 1366, 768));
    TForm_3D_CFG& cfg = *Program->Form_3D_CFG;
    const auto box = [&] {
        return dynamic_cast<Vector_Combo_Box*>(
            cfg.Item_Of(Pool_Of(Object_Kind::Combo), cfg.Model().Table.Find_Object(136, Object_Kind::Combo)));
    };
    // A controller whose firmware has the yellow wire.
    Context.Link.Firmware_Version = 450;
    Context.Link.Full_Set_Up = true;
    Program->Apply_3D_CFG_Element_Availability();
    Context.Configuration->PG_Yellow_Wire = 3;
    cfg.Open_3D_CFG_Window(true, false, 1);
    cfg.Select_Menu_Item(2);
    ASSERT_EQ(cfg.Model().Current_Page_Id, 2);
    ASSERT_TRUE(box());
    EXPECT_EQ(box()->Item_Index(), -1);
    EXPECT_EQ(box()->Unlisted_Text, QStringLiteral("Error"));
    Context.Configuration->PG_Yellow_Wire = 1;
    cfg.Refresh_3D_CFG_Page();
    EXPECT_GE(box()->Item_Index(), 0);
    EXPECT_TRUE(box()->Unlisted_Text.isEmpty());
}

// The diagram's position line ("Point = 4 -> Gas, ms = ...") stands between the axis names above the diagram,
// whole and over neither, and each name is whole in its box, at the design font and at a 14 px font, in the normal
// and in the full-screen window.
TEST_F(Sorvik_Windows, ThePositionLineStaysBetweenTheAxisNames)
{
    for (const int px : { 10, 14 }) {
        SCOPED_TRACE(px);
        Program.reset();
        ASSERT_TRUE(Write(QStringLiteral("Sorvik.ini"),
            QByteArray("English_S                         ") + QByteArray::number(px) + " {}\r\n"));
        Start_On_Screen(QRect(0, 0, 1366, 768));
        TForm_CLB_3D& main_window = *Program->Form_CLB_3D;
        auto* position = main_window.Find_As<Vector_Label>(QStringLiteral("HudLabel_CLB_3D_Position"));
        auto* gas = main_window.Find_As<Vector_Label>(QStringLiteral("Label_CLB_3D_Gas"));
        auto* pressure = main_window.Find_As<Vector_Label>(QStringLiteral("Label_CLB_3D_PressColl"));
        ASSERT_TRUE(position && gas && pressure);
        ASSERT_TRUE(test_support::Wait_Until([&] { return gas->Font().pixelSize() == px; }, 10000));
        for (const bool full : { false, true }) {
            SCOPED_TRACE(full ? "full screen" : "normal");
            if (full)
                Program->Placement->Toggle_Full_Screen();
            ASSERT_TRUE(Program->Diagram->View->Key(Qt::Key_4));
            QApplication::processEvents();
            ASSERT_TRUE(position->Text().contains(QStringLiteral("Gas"))) << position->Text().toStdString();
            const auto advance
                = [](const Vector_Label* l) { return QFontMetricsF(l->Font()).horizontalAdvance(l->Text()); };
            EXPECT_LE(advance(gas), gas->Width());
            EXPECT_LE(advance(pressure), pressure->Width());
            EXPECT_LE(advance(position), position->Width());
            const qreal gas_end = gas->x() + advance(gas);
            const qreal pressure_start = pressure->x() + pressure->Width() - advance(pressure);
            const qreal line_start = position->x() + (position->Width() - advance(position)) / 2;
            EXPECT_GT(line_start, gas_end);
            EXPECT_LT(line_start + advance(position), pressure_start);
        }
    }
}

// The Control window docked beside the diagram window covers none of its panel (nor its close button) on either
// screen, in the normal and in the full-screen window: the two overlap by their transparent margins alone.
TEST_F(Sorvik_Windows, TheControlWindowCoversNoneOfTheDiagramWindow)
{
    for (const QRect screen : { QRect(0, 0, 1366, 768), QRect(0, 0, 1920, 1080) }) {
        SCOPED_TRACE(screen.width());
        Program.reset();
        Start_On_Screen(screen);
        for (const bool full : { false, true }) {
            SCOPED_TRACE(full ? "full screen" : "normal");
            if (full)
                Program->Placement->Toggle_Full_Screen();
            QApplication::processEvents();
            const QRect diagram = Program->Form_CLB_3D->Placement().Geometry().marginsRemoved(HUD_Margins_3D);
            const QRect tools = Program->Form_3D_Tools->Placement().Geometry().marginsRemoved(HUD_Margins_3D);
            EXPECT_FALSE(diagram.intersects(tools)) << diagram.right() << " " << tools.left();
            EXPECT_TRUE(screen.contains(diagram));
            EXPECT_TRUE(screen.contains(tools));
        }
    }
}

TEST(Sorvik_Greeting, TheNewYearGreetingShowsInItsPeriodAfterTheWindowsAppearAndClosesItself)
{
    Check_Started_NY_Greeting<Started_Sorvik>(
        NY_Sorvik, [](Sorvik_Program& p) { return p.Form_NY; }, [](Sorvik_Program& p) { return p.Form_CLB_3D; });
}
