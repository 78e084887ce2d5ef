// The General page in the running program: the indicator windows it opens, their settings keys, the presses of
// its values and neighbours, the "D" and "=" buttons. Windows on the offscreen platform.
#include "calibration/forms/autocalibration_page.h"
#include "calibration/forms/calibration_page.h"
#include "calibration/forms/general_page.h"
#include "calibration/forms/oscilloscope_page.h"
#include "calibration/indicator_kinds.h"
#include "link/firmware_loader.h"
#include "link/firmware_session.h"
#include "link/forms/form_loader.h"
#include "manual_event_timer.h"
#include "program/program_link.h"
#include "started_viretogas.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/viretogas_general.h"
#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

class General_Page_Program : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    void Start(const QByteArray& settings = {})
    {
        ASSERT_TRUE(Write(QStringLiteral("ViretoGAS.ini"),
            "Show_New_Car                 True {}\r\nSave_by_Closed               False {}\r\n" + settings));
        Start_Program();
        QApplication::processEvents();
    }
    TForm_ViretoGAS& Window() { return *Program->Windows.Form_ViretoGAS; }
    General_Page& Page() { return *Window().TabSheet_General; }
    ViretoGAS_General& General() { return *Window().General; }
    ICO_Windows_Manager& Indicators() { return General().Indicators(); }
    QByteArray Settings_Text()
    {
        QFile file(Base.filePath(QStringLiteral("ViretoGAS.ini")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    int ICO_Windows_Of_Kind(int n)
    {
        int count = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            count += w->objectName() == QStringLiteral("Form_ICO_%1").arg(n) && w->isVisible();
        return count;
    }
    void Press(QWidget* widget, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(widget, button, {}, QPoint(2, 2));
    }
};

} // namespace

// Before any controller has sent current data the values are blank, as after a loss: no field reads "0".
TEST_F(General_Page_Program, BeforeAnyConnectionTheValuesAreBlank)
{
    Start();
    General_Page& page = Page();
    for (QLabel* value : { page.Panel_GEN_RPM, page.Panel_GEN_PressVap, page.Panel_GEN_PressColl,
             page.Panel_GEN_PressDiff, page.Panel_GEN_TempVap, page.Panel_GEN_TempVap_KR, page.Panel_GEN_TempGas,
             page.Panel_GEN_TempInside, page.Panel_GEN_Power, page.Panel_GEN_Lambda })
        EXPECT_EQ(value->text(), QString()) << value->objectName().toStdString();
    for (QLabel* value : page.findChildren<QLabel*>()) {
        if (value->objectName().startsWith(QLatin1String("Label_GEN_")) && value->objectName().contains(u"Time")) {
            EXPECT_EQ(value->text(), QString()) << value->objectName().toStdString();
        }
    }
}

TEST_F(General_Page_Program, ALeftPressOpensOneWindowPerKind)
{
    Start();
    Press(Page().Panel_GEN_RPM);
    TForm_ICO* rpm = Indicators().Window(1);
    ASSERT_NE(rpm, nullptr);
    EXPECT_TRUE(rpm->isVisible());
    EXPECT_TRUE(rpm->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(rpm->Kind(), 1);
    EXPECT_EQ(rpm->windowTitle(), Context.Lang_Text("Label_GEN_RPM"));
    EXPECT_EQ(rpm->Label_ICO_Dim->text(), Context.Lang_Text("Dim_RPM_Short"));
    // The caption opens the same window, and a second press no second one.
    Press(Page().Label_GEN_RPM);
    Press(Page().Panel_GEN_RPM);
    EXPECT_EQ(Indicators().Window(1), rpm);
    EXPECT_EQ(ICO_Windows_Of_Kind(1), 1);
    Press(Page().Label_GEN_TempInside);
    EXPECT_EQ(Indicators().Open_Count(), 2);
    EXPECT_EQ(Indicators().ICO_Last_Kind, 6);
    EXPECT_EQ(Indicators().Window(6)->Label_ICO_Dim->text(), Context.Lang_Text("Label_GEN_TempInside") + ",  \u00B0C");
}

TEST_F(General_Page_Program, AWindowIsNeverSmallerThan150By100AndItsDigitsFollowItsSize)
{
    Start();
    Indicators().ICO_Show(1);
    TForm_ICO* window = Indicators().Window(1);
    Context.Live.Valid = true;
    Context.Live.Engine_Speed = 2350;
    Indicators().ICO_Update_Values();
    window->resize(40, 20);
    EXPECT_GE(window->width(), ICO_Min_Width);
    EXPECT_GE(window->height(), ICO_Min_Height);
    window->Timer_ICOTimer();
    const int small = window->Digit_Size();
    EXPECT_GE(small, ICO_Min_Font);
    // A larger window, once its 200 ms re-layout has run, shows larger digits that still fit.
    window->resize(600, 400);
    EXPECT_TRUE(window->Timer_ICO.isActive());
    EXPECT_EQ(window->Timer_ICO.interval(), 200);
    window->Timer_ICOTimer();
    EXPECT_GT(window->Digit_Size(), small);
    const QFontMetrics metrics(window->Label_ICO_Dig->font());
    EXPECT_LE(metrics.horizontalAdvance(QStringLiteral("2350")), window->Panel_ICO_Dig->width());
    EXPECT_LE(metrics.height(), window->Panel_ICO_Dig->height());
    EXPECT_EQ(window->Label_ICO_Dig->text(), "2350");
    // The digits take 70 % of the panel inside the indicator offset.
    const int offset = Context.Settings->ICO_Disp_OffSet;
    EXPECT_EQ(window->Panel_ICO->geometry(), QRect(offset, offset, 600 - 2 * offset, 400 - 2 * offset));
    EXPECT_EQ(window->Panel_ICO_Dig->height(), (400 - 2 * offset) * 70 / 100);
}

TEST_F(General_Page_Program, ATinyPanelFitsWithoutHangingAndAnEmptyValueKeepsTheFonts)
{
    Start();
    Indicators().ICO_Show(3);
    TForm_ICO* window = Indicators().Window(3);
    window->resize(ICO_Min_Width, ICO_Min_Height);
    // An offset that leaves almost nothing of the panel.
    window->ICO_Layout(40);
    EXPECT_GE(window->Digit_Size(), ICO_Min_Font);
    EXPECT_GE(window->Unit_Size(), ICO_Min_Font);
    window->Set_Font_Sizes(33, 11);
    window->Set_Value(QString(), false);
    window->ICO_Layout(4);
    EXPECT_EQ(window->Digit_Size(), 33);
    EXPECT_EQ(window->Unit_Size(), 11);
}

TEST_F(General_Page_Program, AReplayedRecordingShowsInTheWindowsThatHoldItWithTheMark)
{
    Start();
    for (int n : { 1, 6, 7, 10, 11 })
        Indicators().ICO_Show(n);
    Context.Live.Valid = true;
    Context.Live.Engine_Speed = 900;
    Context.Live.Controller_Temperature = 415;
    Context.Live.Vaporizer_Pressure = 120;
    Context.Live.Power_Input = 1380;
    Context.Live.Lambda_Input = 45;
    Oscilloscope_Page& osc = *Window().TabSheet_Oscilloscope;
    osc.Value_Boxes[OSC_RPM]->setText("3100");
    osc.Value_Boxes[OSC_Lambda]->setText("0.77");
    Indicators().ICO_Update_Values();
    EXPECT_EQ(Indicators().Window(1)->Label_ICO_Dig->text(), "900");
    EXPECT_TRUE(Indicators().Window(1)->Label_ICO_OSC->isHidden());
    const QString caption = Indicators().Window(1)->windowTitle();
    const QColor field = Indicators().Window(1)->Panel_ICO_Dig->palette().color(QPalette::Window);
    ASSERT_FALSE(caption.isEmpty());

    // A recording is loaded: its Start button is disabled.
    osc.File_Name_Boxes[0]->setText("rec1.osc");
    osc.Button_OSC_StartStop->setEnabled(false);
    Indicators().ICO_Update_Values();
    // Beside the live values of the General page the window says whose value it shows, in its title and its field.
    EXPECT_EQ(Indicators().Window(1)->windowTitle(), caption + " - recording rec1.osc");
    EXPECT_EQ(Indicators().Window(1)->Panel_ICO_Dig->palette().color(QPalette::Window), QColor(ICO_Recording_Tint));
    EXPECT_TRUE(Indicators().Window(1)->Panel_ICO_Dig->autoFillBackground());
    EXPECT_FALSE(Indicators().Window(6)->windowTitle().contains("recording")) << "a kind the recording lacks";
    EXPECT_FALSE(Indicators().Window(6)->Panel_ICO_Dig->autoFillBackground());
    EXPECT_EQ(Indicators().Window(1)->Label_ICO_Dig->text(), "3100");
    EXPECT_FALSE(Indicators().Window(1)->Label_ICO_OSC->isHidden());
    EXPECT_EQ(Indicators().Window(11)->Label_ICO_Dig->text(), "0.77");
    const std::pair<int, const char*> live[] = { { 6, "41.5" }, { 7, "1.20" }, { 10, "13.80" } };
    for (const auto& [kind, text] : live) {
        EXPECT_EQ(Indicators().Window(kind)->Label_ICO_Dig->text(), text) << kind;
        EXPECT_TRUE(Indicators().Window(kind)->Label_ICO_OSC->isHidden()) << kind;
    }

    // The recording let go: live values again, under the window's own caption, in its own field.
    osc.Button_OSC_StartStop->setEnabled(true);
    Indicators().ICO_Update_Values();
    EXPECT_EQ(Indicators().Window(1)->windowTitle(), caption);
    EXPECT_EQ(Indicators().Window(1)->Panel_ICO_Dig->palette().color(QPalette::Window), field);
    EXPECT_FALSE(Indicators().Window(1)->Panel_ICO_Dig->autoFillBackground());
}

TEST_F(General_Page_Program, ClosingAWindowRemovesItsSevenKeysAtOnce)
{
    Start("Form_ICO_Flag_1              True {}\r\nForm_ICO_Top_1               50 {}\r\n"
          "Form_ICO_Left_1              60 {}\r\nForm_ICO_Width_1             200 {}\r\n"
          "Form_ICO_Height_1            150 {}\r\nForm_ICO_Size_Dig_1          30 {}\r\n"
          "Form_ICO_Size_Dim_1          9 {}\r\nForm_ICO_Flag_11             True {}\r\n"
          "Form_ICO_Top_11              70 {}\r\nReply_Delay                  80 {}\r\n");
    ASSERT_NE(Indicators().Window(1), nullptr);
    ASSERT_NE(Indicators().Window(11), nullptr);
    Indicators().Window(1)->close();
    QApplication::processEvents();
    EXPECT_EQ(Indicators().Window(1), nullptr);
    EXPECT_EQ(Indicators().Open_Count(), 1);
    // The settings are not saved (Save_by_Closed off), yet the file has lost the window's keys and no other line.
    EXPECT_EQ(Settings_Text(),
        "SHOW_NEW_CAR                 True {}\r\nSAVE_BY_CLOSED               False {}\r\n"
        "FORM_ICO_FLAG_11             True {}\r\nFORM_ICO_TOP_11              70 {}\r\n"
        "REPLY_DELAY                  80 {}\r\n");
    // Escape closes a window as its close box does.
    QTest::keyClick(Indicators().Window(11), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(Indicators().Open_Count(), 0);
    EXPECT_FALSE(Settings_Text().contains("FORM_ICO_"));
}

TEST_F(General_Page_Program, WindowsReopenWhereTheyWereAndOffScreenOnesComeBackOntoTheScreen)
{
    Start("Form_ICO_Flag_2              True {}\r\nForm_ICO_Top_2               -5000 {}\r\n"
          "Form_ICO_Left_2              90000 {}\r\nForm_ICO_Width_2             300 {}\r\n"
          "Form_ICO_Height_2            200 {}\r\nForm_ICO_Size_Dig_2          5000 {}\r\n"
          "Form_ICO_Size_Dim_2          12 {}\r\nForm_ICO_Flag_4              True {}\r\n"
          "Form_ICO_Top_4               40 {}\r\nForm_ICO_Left_4              30 {}\r\n"
          "Form_ICO_Width_4             20 {}\r\nForm_ICO_Height_4            x {}\r\n"
          "Form_ICO_Flag_5              False {}\r\n");
    EXPECT_EQ(Indicators().Open_Count(), 2);
    TForm_ICO* petrol = Indicators().Window(2);
    ASSERT_NE(petrol, nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(petrol->size(), QSize(300, 200));
    EXPECT_TRUE(screen.contains(QRect(petrol->pos(), petrol->size()))) << petrol->x() << "," << petrol->y();
    EXPECT_LE(petrol->Digit_Size(), ICO_Max_Font);
    EXPECT_EQ(petrol->Accepted_Size(), QSize(300, 200));
    // Too narrow a width is raised to the smallest window that shows its caption; a height that is not a number
    // leaves the design size.
    TForm_ICO* vaporizer = Indicators().Window(4);
    ASSERT_NE(vaporizer, nullptr);
    EXPECT_EQ(vaporizer->pos(), QPoint(30, 40));
    EXPECT_EQ(vaporizer->width(), std::max(ICO_Min_Width, vaporizer->minimumWidth()));
    EXPECT_EQ(Indicators().Window(5), nullptr);

    // Writing the settings writes the open windows back as they stand.
    Key_File file;
    Indicators().ICO_Save_Settings(file);
    const ICO_Saved_Window saved = ICO_Read_Keys(file, 2);
    EXPECT_TRUE(saved.Open);
    EXPECT_EQ(saved.Left, petrol->x());
    EXPECT_EQ(saved.Top, petrol->y());
    EXPECT_EQ(saved.Width, 300);
    EXPECT_EQ(saved.Height, 200);
    EXPECT_EQ(saved.Digit_Size, petrol->Digit_Size());
    EXPECT_FALSE(ICO_Read_Keys(file, 1).Open);
}

TEST_F(General_Page_Program, RightPressesAskForTheirMiniConfigurationGroups)
{
    Start();
    Context.Calibration.Grid.RPM_Grid_In_Use = true;
    QList<int> asked;
    General().Show_MiniCFG = [&](int group) {
        asked << group;
        General().Requested_Group = group;
    };
    for (int i = 0; i < 4; ++i)
        Press(Page().Label_GEN_RPM, Qt::RightButton);
    EXPECT_EQ(asked, QList<int>({ 19, 20, 28, 19 }));

    // The speed window alternates 19 and 20; the inside temperature's window asks for nothing.
    asked.clear();
    Indicators().ICO_Show(1);
    Indicators().ICO_Show(6);
    for (int i = 0; i < 3; ++i)
        Press(Indicators().Window(1)->Label_ICO_Dig, Qt::RightButton);
    Press(Indicators().Window(6)->Label_ICO_Dig, Qt::RightButton);
    EXPECT_EQ(asked, QList<int>({ 20, 19, 20 }));

    // The work-mode panel by the work state; before the first reply nothing.
    asked.clear();
    Press(Window().Panel_WorkMode, Qt::RightButton);
    Context.Live.Work_State = 4;
    Press(Window().Label_WorkMode, Qt::RightButton);
    Press(Window().Panel_PortStatus, Qt::RightButton);
    // A disabled button takes no press; an enabled one asks for its group.
    Press(Window().Button_Gas_Fors_All, Qt::RightButton);
    Window().Button_Gas_Fors_All->setEnabled(true);
    Press(Window().Button_Gas_Fors_All, Qt::RightButton);
    EXPECT_EQ(asked, QList<int>({ 27, 25, 7 }));

    // The oscilloscope's vaporizer channel; a double press on its value opens its window.
    Oscilloscope_Page& osc = *Window().TabSheet_Oscilloscope;
    asked.clear();
    Press(osc.Value_Boxes[OSC_Temp_Vap], Qt::RightButton);
    EXPECT_EQ(asked, QList<int>({ 23 }));
    QTest::mouseDClick(osc.Value_Boxes[OSC_Temp_Gas], Qt::LeftButton);
    EXPECT_NE(Indicators().Window(5), nullptr);
}

TEST_F(General_Page_Program, APressOnTheConnectionPanelOpensTheLoader)
{
    Start();
    Firmware_Loader& loader = Context.Link_Owner->Firmware()->Loader();
    ASSERT_FALSE(loader.Owns_Link());
    Press(Window().Label_ConnectStatus, Qt::RightButton);
    EXPECT_TRUE(loader.Owns_Link());
}

namespace
{
// Timer_Event on a clock the test moves.
struct Fake_Event_Timer : Manual_Event_Timer {
    explicit Fake_Event_Timer(TForm_ViretoGAS& window)
        : Manual_Event_Timer([&window] { window.Events().Run_Queued_Event(); })
    {
    }
};
} // namespace

TEST_F(General_Page_Program, TheIdleRunCorrectionShowsTheCalibrationPageAndReturnsThreeSecondsLater)
{
    Start();
    auto timer = std::make_unique<Fake_Event_Timer>(Window());
    Fake_Event_Timer& clock = *timer;
    Window().Use_Event_Timer(std::move(timer));
    Context.Calibration.Map.CLB_Idle_Point = 2;
    QPushButton* button = Page().Button_GEN_Idle_Run_Correction;
    EXPECT_FALSE(button->isEnabled());
    button->setEnabled(true);
    button->click();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(Window().PageControl_ViretoGAS->currentIndex(), 2);
    EXPECT_EQ(clock.Interval, 3000);
    clock.Advance(2999);
    EXPECT_EQ(Window().PageControl_ViretoGAS->currentIndex(), 2);
    clock.Advance(1);
    EXPECT_EQ(Window().PageControl_ViretoGAS->currentIndex(), 0);
    EXPECT_EQ(Window().Events().Event_Count(), 0);
}

TEST_F(General_Page_Program, TheDiagramButtonRebuildsTheInjectorPanels)
{
    Start();
    // The firmware's capabilities enable the button.
    Page().Button_GEN_Injection_Diagram->setEnabled(true);
    Window().Set_Cylinders(5);
    Page().Button_GEN_Injection_Diagram->click();
    EXPECT_EQ(Page().Injector_Panels_Built(), 5);
    ASSERT_EQ(Page().Injector_Rows().size(), 5u);
    // The rebuilt labels are pressed like the ones before them.
    Press(Page().Injector_Rows()[4].Petrol_Time);
    EXPECT_NE(Indicators().Window(2), nullptr);
}

// The injector-size bar shows below the jet speed and hides above it, at every reply while the engine runs about
// that speed: the rest of the page stays where it is (no value, trend or panel moves, nothing is laid out again).
TEST_F(General_Page_Program, TheInjectorSizeBarComesAndGoesWithoutMovingThePage)
{
    Start();
    Window().PageControl_ViretoGAS->setCurrentWidget(&Page());
    Window().show();
    QApplication::processEvents();
    Page().GEN_Jets_Prepare(300, 600);
    const auto places = [this] {
        std::vector<QRect> rects;
        for (QWidget* w : std::initializer_list<QWidget*> { Page().Image_GEN_Lambda, Page().Panel_GEN_Petrol_Injectors,
                 Page().Panel_GEN_Gas_Injectors, Page().Panel_GEN_RPM, Page().Panel_GEN_Jets })
            rects.push_back(QRect(w->mapTo(&Page(), QPoint()), w->size()));
        return rects;
    };
    const std::vector<QRect> hidden = places();
    for (const int rpm : { 800, 1500, 900, 1200, 1199 }) {
        SCOPED_TRACE(rpm);
        Page().GEN_Jets_Draw(rpm, 450);
        QApplication::processEvents();
        EXPECT_EQ(Page().Panel_GEN_Jets->isVisible(), rpm < 1200);
        EXPECT_EQ(places(), hidden);
        if (rpm < 1200) {
            // Its picture fills it: nothing beneath is painted again for a new one.
            EXPECT_EQ(Page().Image_GEN_Jets->pixmap().size(), Page().Image_GEN_Jets->size());
            EXPECT_TRUE(Page().Image_GEN_Jets->testAttribute(Qt::WA_OpaquePaintEvent));
        }
    }
}

TEST_F(General_Page_Program, ScreenshotsOfThePageAndAWindow)
{
    Start();
    const QString keep = qEnvironmentVariable("VIRETO_SCREENSHOT_DIR");
    Window().PageControl_ViretoGAS->setCurrentIndex(0);
    Window().Set_Cylinders(4);
    Page().Button_GEN_Injection_Diagram->click();
    Indicators().ICO_Show(1);
    Context.Live.Valid = true;
    Context.Live.Engine_Speed = 2350;
    Indicators().ICO_Update_Values();
    for (const QSize size : { QSize(1366, 768), QSize(1920, 1080) }) {
        Window().showNormal();
        Window().resize(size);
        QApplication::processEvents();
        const QImage page = Window().grab().toImage();
        EXPECT_EQ(page.size(), size);
        if (!keep.isEmpty())
            page.save(QDir(keep).filePath(QStringLiteral("general_%1.png").arg(size.width())));
    }
    TForm_ICO* window = Indicators().Window(1);
    window->resize(260, 160);
    window->Timer_ICOTimer();
    if (!keep.isEmpty())
        window->grab().save(QDir(keep).filePath(QStringLiteral("indicator.png")));
    EXPECT_EQ(window->grab().size(), QSize(260, 160));
}

TEST_F(General_Page_Program, AfterARestartTheOpenWindowsComeBackWhereTheyWere)
{
    ASSERT_TRUE(Write(QStringLiteral("ViretoGAS.ini"),
        "Show_New_Car                 True {}\r\nSave_by_Closed               True {}\r\n"));
    Start_Program();
    QApplication::processEvents();
    Indicators().ICO_Show(8);
    Indicators().ICO_Show(10);
    TForm_ICO* manifold = Indicators().Window(8);
    manifold->move(70, 90);
    manifold->resize(310, 170);
    manifold->Timer_ICOTimer();
    const int digits = manifold->Digit_Size();
    Indicators().Window(10)->close();
    // The program ends as the fitter ends it: the settings are written at exit.
    Program.reset();
    EXPECT_TRUE(Settings_Text().toUpper().contains("FORM_ICO_FLAG_8 "));
    EXPECT_FALSE(Settings_Text().toUpper().contains("FORM_ICO_FLAG_10"));

    Start_Program();
    QApplication::processEvents();
    EXPECT_EQ(Indicators().Open_Count(), 1);
    TForm_ICO* again = Indicators().Window(8);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->pos(), QPoint(70, 90));
    EXPECT_EQ(again->size(), QSize(310, 170));
    EXPECT_EQ(again->Digit_Size(), digits);
}

// The two injector panels wear their colour items (grey and silver with the colours off) also after their rows are
// built again for a new cylinder count or size, not the green and yellow they start with.
TEST_F(General_Page_Program, TheInjectorPanelsKeepTheirColourItemsAcrossARebuild)
{
    Start("Colors_ON                    False {}\r\n");
    General_Page& page = Page();
    Window().Apply_Colors_Main_Window();
    const QColor gas = page.Panel_GEN_Gas_Injectors->palette().color(QPalette::Window);
    const QColor petrol = page.Panel_GEN_Petrol_Injectors->palette().color(QPalette::Window);
    EXPECT_NE(gas, QColor(Qt::green));
    EXPECT_NE(petrol, QColor(Qt::yellow));
    for (const int cylinders : { 6, 4 }) {
        page.GEN_Create_Injector_Panels(cylinders);
        EXPECT_EQ(page.Panel_GEN_Gas_Injectors->palette().color(QPalette::Window), gas) << cylinders;
        EXPECT_EQ(page.Panel_GEN_Petrol_Injectors->palette().color(QPalette::Window), petrol) << cylinders;
    }
}

// Each kind's window is wide enough for a title bar to show its whole caption ("Temperature (°C)", not
// "Te...°C)") beside the window menu and three buttons, at the program font sizes a fitter may have; the windows
// still open side by side inside the screen.
TEST_F(General_Page_Program, EveryIndicatorWindowShowsItsWholeCaption)
{
    Start();
    const QFont original = QApplication::font();
    // A title bar's icon and three buttons, about 20 pixels each, and its margins.
    constexpr int buttons_and_margins = 4 * 20 + 16;
    for (const int points : { 8, 10, 12, 14 }) {
        QFont font = original;
        font.setPointSize(points);
        QApplication::setFont(font);
        for (int n = 1; n <= ICO_Kind_Count; ++n)
            Indicators().ICO_Show(n);
        QApplication::processEvents();
        font.setBold(true);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        for (int n = 1; n <= ICO_Kind_Count; ++n) {
            TForm_ICO* window = Indicators().Window(n);
            ASSERT_NE(window, nullptr) << n;
            const int caption = QFontMetrics(font).horizontalAdvance(window->windowTitle());
            EXPECT_GE(window->width() - buttons_and_margins, caption) << "kind " << n << " at " << points << " pt";
            EXPECT_GE(window->minimumWidth() - buttons_and_margins, caption) << "kind " << n << " at " << points;
            EXPECT_TRUE(screen.contains(window->geometry())) << "kind " << n << " at " << points;
            // The test screen is 800 pixels wide: three columns of the widest windows may not fit beside each other.
            if (3 * window->width() > screen.width())
                continue;
            for (int m = n + 1; m <= ICO_Kind_Count; ++m)
                EXPECT_FALSE(window->geometry().intersects(Indicators().Window(m)->geometry()))
                    << "kinds " << n << " and " << m << " at " << points;
        }
        for (int n = 1; n <= ICO_Kind_Count; ++n)
            Indicators().Window(n)->close();
        QApplication::processEvents();
    }
    QApplication::setFont(original);
}

// An injector time stands in its raised bevel as a label over the whole bevel shows it, and a new time repaints the
// bevel's inside alone: a repaint of that inside (over what lies beneath, as the panel's fill) leaves the same picture.
TEST(General_Page_Injector_Rows, ATimeLooksAsALabelOverItsWholeBevelAlsoWhenOnlyItsInsideIsRepainted)
{
    General_Page page;
    page.resize(1366, 700);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    page.GEN_Create_Injector_Panels(4);
    std::vector<General_Page::Injector_Values> values;
    for (int i = 0; i < 4; ++i)
        values.push_back({ true, false, 1234 + 1111 * i, 5678 + 37 * i });
    page.GEN_Show_Injector_Values(values, false);
    QApplication::processEvents();
    const QColor beneath(200, 180, 40);
    const auto picture = [&](QWidget& widget) {
        QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(beneath);
        widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    int compared = 0;
    for (const General_Page::Injector_Row& row : page.Injector_Rows())
        for (QLabel* time : { row.Gas_Time, row.Petrol_Time, row.Petrol_Time_Gas }) {
            auto* bevel = qobject_cast<QFrame*>(time->parentWidget());
            ASSERT_NE(bevel, nullptr);
            // Beside the bevel, so that it wears the same style, sheets and colours.
            QFrame plain(bevel->parentWidget());
            plain.hide();
            plain.setStyleSheet(bevel->styleSheet());
            plain.setFrameShape(QFrame::Panel);
            plain.setFrameShadow(QFrame::Raised);
            plain.resize(bevel->size());
            plain.setPalette(bevel->palette());
            auto* whole = new QLabel(time->text(), &plain);
            whole->setAlignment(time->alignment());
            whole->setFont(time->font());
            whole->setPalette(time->palette());
            whole->setStyleSheet(time->styleSheet());
            whole->setGeometry(plain.rect());
            const QImage expected = picture(plain);
            QImage shown = picture(*bevel);
            EXPECT_EQ(shown, expected) << qPrintable(time->objectName()) << " " << qPrintable(time->text());
            const QRect inside = time->contentsRect().translated(time->pos());
            ASSERT_TRUE(bevel->rect().adjusted(1, 1, -1, -1).contains(inside)) << qPrintable(time->objectName());
            {
                QPainter fill(&shown);
                fill.fillRect(inside, beneath);
            }
            bevel->render(&shown, inside.topLeft(), QRegion(inside), QWidget::DrawChildren);
            EXPECT_EQ(shown, expected) << qPrintable(time->objectName()) << " repainted inside";
            ++compared;
        }
    EXPECT_EQ(compared, 12);
}
