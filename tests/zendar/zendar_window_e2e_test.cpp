#include "calibration/forms/form_ico.h"
#include "calibration/forms/indicator_windows.h"
#include "controller_emulator/controller_emulator.h"
#include "link/request_loop.h"
#include "link_fault_table.h"
#include "platform/text_scale.h"
#include "program/forms/message_window.h"
#include "screenshots.h"
#include "started_zendar.h"
#include "test_support.h"
#include "window_fit.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_check_host.h"
#include "zendar/forms/zendar_check_panel.h"
#include "zendar/forms/zendar_diagram_panel.h"
#include "zendar/forms/zendar_gauges_panel.h"
#include "zendar/forms/zendar_injector_panel.h"
#include "zendar/forms/zendar_program.h"
#include "zendar/forms/zendar_quick_setup_panel.h"
#include "zendar/forms/zendar_status_bar.h"
#include "zendar/forms/zendar_switch_panel.h"
#include "zendar/forms/zendar_widgets.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Fault;
using emulator::Fault_Rule;
using emulator::Protocol_Class;

namespace
{

// Zendar started in a fresh base folder whose settings name the emulator's device as the port.
class Zendar_On_Emulator : public ::testing::Test, protected Started_Zendar
{
protected:
    void Plug(int version, Protocol_Class protocol)
    {
        ASSERT_TRUE(Started_Zendar::Plug(QStringLiteral("Dunmar"), version, protocol)) << Plug_Error.toStdString();
    }
    void TearDown() override { Program.reset(); }
    void Start()
    {
        ASSERT_TRUE(Name_Port("Full_Screen False {}\n"));
        Start_Program();
        Window = Program->Windows.Form_Zendar;
    }
    bool Connected(int timeout_ms = 10000)
    {
        return test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, timeout_ms);
    }

    TForm_Zendar* Window = nullptr;
};

} // namespace

TEST_F(Zendar_On_Emulator, StartsDisconnectedWithItsControlsDisabled)
{
    Plug(448, Protocol_Class::Chained);
    Controller->Add_Fault({ Fault::No_Reply });
    Start();
    ASSERT_NE(Window, nullptr);
    EXPECT_EQ(Window->minimumSize(), QSize(780, 520));
    EXPECT_FALSE(Window->Panel_Start->Label_Btn_Start->isEnabled());
    EXPECT_FALSE(Window->Panel_Injectors->Button_Gas_Inject_All->isEnabled());
    EXPECT_FALSE(Window->Panel_Control->Label_Btn_Pult_Gas->isEnabled());
    EXPECT_EQ(Window->Panel_Start->Label_MSG->text(), Context.Lang_Text(QStringLiteral("MSG_Start")));
    EXPECT_EQ(Window->Panel_Status_Bar->Panel_ConnectStatus->text(), "Not connect");
    EXPECT_EQ(Window->Panel_Status_Bar->Panel_ConnectStatus_PerCent->text(), "0%");
    EXPECT_TRUE(Window->Panel_Status_Bar->Panel_ModeStatus->text().isEmpty());
    EXPECT_EQ(Window->Panel_Start->Label_Btn_Start->text(), "START");
    EXPECT_EQ(Window->findChild<QLabel*>("Label_Gas")->text(), "Gas (ms)");
    // The quick-setup lists leave out "ANOTHER" and "SOFTWARE".
    EXPECT_EQ(Window->Panel_Config->ComboBox_Inject_Type->count(), 23);
    EXPECT_EQ(Window->Panel_Config->ComboBox_Inject_Type->findText("ANOTHER"), -1);
    EXPECT_EQ(Window->Panel_Config->ComboBox_Level_Type->findText("SOFTWARE"), -1);
    // The lambda trend keeps 300 samples and then scrolls.
    Lambda_Trend& trend = Window->Panel_Display->Image_Lambda->Trend;
    EXPECT_EQ(trend.Capacity(), 300);
    for (int i = 0; i < 301; ++i)
        trend.Add(i % 100);
    EXPECT_EQ(trend.Count(), 299);
    EXPECT_EQ(trend.X(1), int(2.0 * trend.Width() / 300));
    // The port opens and probes every 500 ms.
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('!') >= 3; }, 4000));
    EXPECT_TRUE(Context.Link.Port_Open);
    EXPECT_EQ(Window->Panel_Status_Bar->Panel_PortStatus->text(), Port_Name);
    const auto& records = Controller->Records();
    std::vector<qint64> probes;
    for (const auto& record : records)
        if (record.Received && record.Bytes.size() > 1 && record.Bytes[1] == '!')
            probes.push_back(record.Time_Us);
    ASSERT_GE(probes.size(), 3u);
    EXPECT_NEAR(double(probes[2] - probes[1]) / 1000, 500, 150);
}

class Zendar_Both_Classes : public Zendar_On_Emulator, public ::testing::WithParamInterface<Protocol_Class>
{
};

TEST_P(Zendar_Both_Classes, IdentifiesPollsAndShowsTheLiveData)
{
    Plug(448, GetParam());
    Controller->State().Live.Rpm = 4000;
    Start();
    ASSERT_TRUE(Connected());
    ASSERT_TRUE(test_support::Wait_Until([&] { return Window->Panel_Display->Label_RPM_Dig->text() == "4000"; }, 8000))
        << Window->Panel_Display->Label_RPM_Dig->text().toStdString();
    EXPECT_TRUE(Window->Panel_Start->Label_Btn_Start->isEnabled());
    EXPECT_TRUE(Window->Panel_Control->Label_Btn_Pult_Gas->isEnabled());
    EXPECT_FALSE(Window->Panel_Status_Bar->Button_Select_ComPort->isVisible() && Window->isVisible());
    EXPECT_EQ(Window->Panel_Status_Bar->Panel_ConnectStatus->text(), Context.Configuration->Program_Name);
    EXPECT_TRUE(Window->Panel_Status_Bar->Panel_ProgramVersion->text().startsWith("Version : "));
    EXPECT_TRUE(Window->Panel_Status_Bar->Panel_WorkGasStatus->text().startsWith("Gas : "));
    // Petrol mode in the emulator: the yellow LED alone, the mode panel in its text.
    ASSERT_TRUE(
        test_support::Wait_Until([&] { return !Window->Panel_Status_Bar->Panel_ModeStatus->text().isEmpty(); }, 4000));
    EXPECT_EQ(Window->Panel_Status_Bar->Panel_ModeStatus->text(), "PETROL");
    EXPECT_EQ(Window->Panel_Control->Panel_Pult->Panel.Lit(),
        (std::array<bool, 7> { false, false, false, false, false, false, true }));
    // The quick setup shows what was read.
    EXPECT_EQ(Window->Panel_Config->UpDown_Inject_Num->value(), Context.Configuration->Inject_Num);
    EXPECT_EQ(Window->Panel_Config->ComboBox_Inject_Type->currentText(), Context.Configuration->Inject_Type);

    // P queues petrol; G queues automatic and the controller follows.
    QTest::keyClick(Window, Qt::Key_G);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Live.Work_State == 2; }, 6000));
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Window->Panel_Status_Bar->Panel_ModeStatus->text() == "AUTOMAT"; }, 3000));
    EXPECT_TRUE(Window->Panel_Control->Timer_Pult.isActive());
}

INSTANTIATE_TEST_SUITE_P(Classes, Zendar_Both_Classes,
    ::testing::Values(Protocol_Class::Chained, Protocol_Class::Scripted),
    [](const auto& info) { return info.param == Protocol_Class::Chained ? "Chained" : "Scripted"; });

TEST_F(Zendar_On_Emulator, UnservedFirmwareLeavesTheControlsDisabled)
{
    Plug(200, Protocol_Class::Scripted);
    Start();
    ASSERT_TRUE(Connected());
    EXPECT_TRUE(Window->Variable.Unsupported_Firmware_Zendar);
    EXPECT_FALSE(Window->Panel_Start->Label_Btn_Start->isEnabled());
    EXPECT_FALSE(Window->Panel_Config->ComboBox_Inject_Type->isEnabled());
    EXPECT_FALSE(Window->Panel_Injectors->Button_Gas_Inject_All->isEnabled());
}

TEST_F(Zendar_On_Emulator, VanishedControllerDropsTheLinkAndItReturns)
{
    Plug(448, Protocol_Class::Chained);
    Start();
    ASSERT_TRUE(Connected());
    Controller->Vanish();
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Link.Link_Connected; }, 10000));
    EXPECT_EQ(Window->Panel_Status_Bar->Panel_ConnectStatus->text(), "Not connect");
    EXPECT_FALSE(Window->Panel_Start->Label_Btn_Start->isEnabled());
    // Without a controller the cylinder count goes up to 6 only; the configuration keeps its own.
    EXPECT_EQ(Window->Panel_Config->UpDown_Inject_Num->maximum(), 6);
    // The port does not come back within its ten tries: it is reported blocked, once.
    TForm_MSG& message = *Program->Windows.Form_MSG;
    ASSERT_TRUE(
        test_support::Wait_Until([&] { return Window->Panel_Status_Bar->Panel_PortStatus->text() == "Block"; }, 20000));
    EXPECT_EQ(message.MSG_Type(), 13);
    QString error;
    ASSERT_TRUE(Controller->Open(&error)) << error.toStdString();
    QFile::remove(Port_Name);
    ASSERT_TRUE(QFile::link(Controller->Device_Path(), Port_Name));
    ASSERT_TRUE(Connected(15000));
    EXPECT_TRUE(Window->Panel_Start->Label_Btn_Start->isEnabled());
    // And free again when it opens.
    EXPECT_EQ(message.MSG_Type(), 14);
    EXPECT_EQ(Window->Panel_Status_Bar->Panel_PortStatus->text(), Port_Name);
    // Firmware 4.48 takes up to eight cylinders.
    ASSERT_TRUE(
        test_support::Wait_Until([&] { return Window->Panel_Config->UpDown_Inject_Num->maximum() == 8; }, 8000));
}

TEST_F(Zendar_On_Emulator, BadSumsAreNotTakenAndTheLinkHolds)
{
    Plug(448, Protocol_Class::Chained);
    Controller->State().Live_Frozen = true;
    Controller->State().Live.Rpm = 2500;
    Start();
    ASSERT_TRUE(Connected());
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Live.Engine_Speed == 2500; }, 8000));
    // Every second current-data reply, three times, has a bad sum and carries another speed; the replies between
    // them are good and carry the speed as it was. The good ones keep the link's watchdog fed, so the machine's
    // speed does not decide whether the link holds.
    Controller->Add_Fault({ Fault::Bad_Sum, 3, '#', 700, 1, 2 });
    int replies = 0;
    QObject::connect(Controller.get(), &Controller_Emulator::Bytes_Sent, Controller.get(), [&](const QByteArray& b) {
        if (b.size() > 2 && b[1] == '#') {
            ++replies;
            Controller->State().Live.Rpm = replies + 1 <= 6 && (replies + 1) % 2 == 0 ? 4000 : 2500;
        }
    });
    // What the program holds each time it asks again, that is after it dealt with the reply before.
    QList<int> speeds;
    QObject::connect(
        Controller.get(), &Controller_Emulator::Frame_Received, Controller.get(), [&](const QByteArray& frame) {
            if (frame.size() > 1 && frame[1] == '#')
                speeds << Context.Live.Engine_Speed;
        });
    ASSERT_TRUE(test_support::Wait_Until([&] { return replies >= 8; }, 20000));
    int spoiled = 0;
    for (const emulator::Frame_Record& record : Controller->Records())
        spoiled += !record.Received && !record.Valid;
    EXPECT_EQ(spoiled, 3);
    EXPECT_FALSE(speeds.contains(4000)) << speeds.size();
    EXPECT_EQ(Context.Live.Engine_Speed, 2500);
    EXPECT_TRUE(Context.Link.Link_Connected);
}

namespace
{
// The window at a screen size: every panel on screen, none over another; a picture when asked for one
// (ZENDAR_SCREENSHOT_DIR).
void Check_Placed(TForm_Zendar& window, const QString& name);

void Check_Layout(TForm_Zendar& window, QSize size, const QString& name)
{
    window.setWindowState(Qt::WindowNoState);
    window.resize(size);
    QCoreApplication::processEvents();
    ASSERT_EQ(window.size(), size);
    Check_Placed(window, name);
}

// The panels of the window at its present size: each inside the client and apart from the others, every control
// whole inside its panel.
void Check_Placed(TForm_Zendar& window, const QString& name)
{
    const QRect client = window.centralWidget()->rect();
    std::vector<QRect> placed;
    for (QWidget* panel : std::initializer_list<QWidget*> { window.Panel_Display, window.Panel_Start,
             window.Panel_Diagram, window.Panel_Config, window.Panel_Button, window.Panel_Control,
             window.Panel_Injectors->Panel_Petrol, window.Panel_Injectors->Panel_Gas })
        placed.push_back(QRect(panel->mapTo(window.centralWidget(), QPoint()), panel->size()));
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_TRUE(client.contains(placed[i])) << name.toStdString() << " panel " << i;
        for (size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE(placed[i].intersects(placed[j])) << name.toStdString() << " panels " << i << " " << j;
    }
    // The switch panel's name stays below its LEDs (the lower two end 38 pixels down at most).
    EXPECT_GE(window.Panel_Control->Label_Pult_Vireto->y(), 38) << name.toStdString();
    // Every control shows whole inside its panel: no button or value pushed out of its frame.
    for (QWidget* panel : std::initializer_list<QWidget*> { window.Panel_Start, window.Panel_Diagram,
             window.Panel_Config, window.Panel_Button, window.Panel_Control, window.Panel_Injectors->Panel_Petrol,
             window.Panel_Injectors->Panel_Gas, window.Panel_Injectors->Panel_GEN_Jets })
        for (QWidget* control :
            panel->findChildren<QWidget*>(QRegularExpression("^(Button|Label|Panel|ComboBox|Image)_"))) {
            if (control->isVisibleTo(&window) && control->parentWidget() == panel) {
                EXPECT_TRUE(panel->rect().contains(control->geometry()))
                    << name.toStdString() << " " << control->objectName().toStdString() << " "
                    << control->geometry().x() << "," << control->geometry().y() << " " << control->width() << "x"
                    << control->height() << " in " << panel->width() << "x" << panel->height();
            }
        }
    for (QWidget* dial : window.Panel_Display->findChildren<QWidget*>(QRegularExpression("^Image_")))
        EXPECT_GE(std::min(dial->width(), dial->height()), 50) << dial->objectName().toStdString();
    test_support::Keep_Picture(window, name + QStringLiteral(".png"));
}
} // namespace

TEST_F(Zendar_On_Emulator, LaysOutFromTheSmallToTheLargeScreen)
{
    Plug(448, Protocol_Class::Chained);
    Controller->Add_Fault({ Fault::No_Reply });
    Start();
    Check_Layout(*Window, { 1366, 768 }, QStringLiteral("zendar_disconnected_1366"));
    Check_Layout(*Window, { 1920, 1080 }, QStringLiteral("zendar_disconnected_1920"));
    Check_Layout(*Window, { 780, 520 }, QStringLiteral("zendar_disconnected_780"));
    Controller->Clear_Faults();
    Controller->State().Live.Rpm = 2500;
    ASSERT_TRUE(Connected());
    ASSERT_TRUE(test_support::Wait_Until([&] { return Window->Panel_Display->Label_RPM_Dig->text() == "2500"; }, 8000));
    test_support::Wait_Until([] { return false; }, 1500); // a few lambda samples
    Check_Layout(*Window, { 1366, 768 }, QStringLiteral("zendar_connected_1366"));
    Check_Layout(*Window, { 1920, 1080 }, QStringLiteral("zendar_connected_1920"));
    Check_Layout(*Window, { 780, 520 }, QStringLiteral("zendar_connected_780"));
    // In the smallest window every status text shows whole; only the port's path gives way, keeping the device.
    for (Zendar_Status_Panel* panel : { Window->Panel_Status_Bar->Panel_ProtokolStatus,
             Window->Panel_Status_Bar->Panel_ConnectStatus, Window->Panel_Status_Bar->Panel_ConnectStatus_PerCent,
             Window->Panel_Status_Bar->Panel_ProgramVersion, Window->Panel_Status_Bar->Panel_ProgramDate,
             Window->Panel_Status_Bar->Panel_WorkGasStatus, Window->Panel_Status_Bar->Panel_WorkPetrolStatus,
             Window->Panel_Status_Bar->Panel_ErrorStatus, Window->Panel_Status_Bar->Panel_ModeStatus }) {
        if (!panel->isVisible())
            continue;
        EXPECT_FALSE(panel->text().isEmpty() && panel != Window->Panel_Status_Bar->Panel_ProtokolStatus)
            << panel->objectName().toStdString();
        EXPECT_EQ(panel->Shown_Text(), panel->text()) << panel->objectName().toStdString();
    }
    const QString port = Window->Panel_Status_Bar->Panel_PortStatus->Shown_Text();
    EXPECT_TRUE(port.endsWith(QStringLiteral("ttyUSB0"))) << port.toStdString();
}

namespace
{
// Where every panel, dial, caption and value of the window is, in the window's client area.
std::vector<std::string> Places(TForm_Zendar& window)
{
    QCoreApplication::processEvents();
    std::vector<std::string> places;
    auto place = [&](QWidget* part) {
        const QRect r(part->mapTo(window.centralWidget(), QPoint()), part->size());
        places.push_back(QStringLiteral("%1 %2,%3 %4x%5")
                             .arg(part->objectName())
                             .arg(r.x())
                             .arg(r.y())
                             .arg(r.width())
                             .arg(r.height())
                             .toStdString());
    };
    QList<QWidget*> parts = window.centralWidget()->findChildren<QWidget*>(QRegularExpression("^(Panel|Image|Label)_"));
    for (QWidget* part : parts)
        // The status bar's panels are as wide as their texts; the bar itself keeps its place. A part hidden keeps
        // its place too (the cells of the cylinders beyond the count among them).
        if (!window.Panel_Status_Bar->isAncestorOf(part))
            place(part);
    place(window.Panel_Status_Bar);
    return places;
}

// The places that differ, as "was -> is" lines; empty when nothing moved.
std::string Moved(const std::vector<std::string>& was, const std::vector<std::string>& is)
{
    std::string moved;
    for (size_t i = 0; i < std::max(was.size(), is.size()); ++i) {
        const std::string a = i < was.size() ? was[i] : std::string();
        const std::string b = i < is.size() ? is[i] : std::string();
        if (a != b)
            moved += a + " -> " + b + "\n";
    }
    return moved;
}
} // namespace

TEST_F(Zendar_On_Emulator, NothingMovesWhenTheControllerComesOrItsValuesChange)
{
    Plug(450, Protocol_Class::Scripted);
    Controller->Add_Fault({ Fault::No_Reply });
    Start();
    for (const QSize size : { QSize(1366, 768), QSize(780, 520) }) {
        Window->setWindowState(Qt::WindowNoState);
        Window->resize(size);
        ASSERT_TRUE(Window->Panel_Start->Label_Btn_Start->isVisible());
        const auto waiting = Places(*Window);
        Controller->Clear_Faults();
        ASSERT_TRUE(Connected(20000));
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return !Window->Panel_Injectors->Panel_Petrol_Time[0]->text().isEmpty(); }, 8000));
        EXPECT_EQ(Moved(waiting, Places(*Window)), "") << size.width();
        // New values, the injector times among them: still nothing moves.
        const QString petrol = Window->Panel_Injectors->Panel_Petrol_Time[0]->text();
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return Window->Panel_Injectors->Panel_Petrol_Time[0]->text() != petrol; }, 8000));
        EXPECT_EQ(Moved(waiting, Places(*Window)), "") << size.width();
        Controller->Add_Fault({ Fault::No_Reply });
        ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Link.Link_Connected; }, 10000));
        EXPECT_EQ(Moved(waiting, Places(*Window)), "") << size.width();
    }
}

// A check's result belongs to the car it ran on: when a controller connects again (it may be another car's) the
// message area is back at its start text.
TEST_F(Zendar_On_Emulator, ANewConnectionClearsTheLastChecksResult)
{
    Plug(450, Protocol_Class::Scripted);
    Start();
    ASSERT_TRUE(Connected());
    const QString start = Context.Lang_Text(QStringLiteral("MSG_Start"));
    const QString failed = Context.Lang_Text(QStringLiteral("MSG_Failed")) + QStringLiteral(" <<0.20 bar>>");
    Window->Panel_Start->Label_MSG->setText(failed);
    Controller->Add_Fault({ Fault::No_Reply });
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Link.Link_Connected; }, 10000));
    EXPECT_EQ(Window->Panel_Start->Label_MSG->text(), failed); // still the same car until another connects
    Controller->Clear_Faults();
    ASSERT_TRUE(Connected(20000));
    EXPECT_EQ(Window->Panel_Start->Label_MSG->text(), start);
}

TEST_F(Zendar_On_Emulator, TheTextsGrowWithTheWindow)
{
    Plug(450, Protocol_Class::Scripted);
    Start();
    ASSERT_TRUE(Connected());
    Window->setWindowState(Qt::WindowNoState);
    Window->resize(780, 520);
    QCoreApplication::processEvents();
    const double design = Window->Panel_Zendar->font().pointSizeF();
    const double start = Window->Panel_Start->Label_Btn_Start->font().pointSizeF();
    EXPECT_EQ(Window->Text_Scale(), 10);
    QWidget* texts[] = { Window->Panel_Display->Label_RPM, Window->Panel_Display->Label_RPM_Dig,
        Window->Panel_Start->Label_MSG, Window->Panel_Config->ComboBox_Inject_Type, Window->Panel_Button,
        Window->Panel_Injectors->Label_Petrol, Window->Panel_Injectors->Label_Gas,
        Window->Panel_Injectors->Panel_Gas_Time[0], Window->Panel_Injectors->Button_Gas_Inject[0],
        Window->Panel_Injectors->Button_Gas_Inject_All, Window->Panel_Status_Bar->Panel_ConnectStatus };
    for (QWidget* text : texts)
        EXPECT_DOUBLE_EQ(text->font().pointSizeF(), design) << text->objectName().toStdString();
    Check_Layout(*Window, { 1920, 1080 }, QStringLiteral("zendar_texts_1920"));
    EXPECT_EQ(Window->Text_Scale(), 14);
    for (QWidget* text : texts)
        EXPECT_DOUBLE_EQ(text->font().pointSizeF(), design * 1.4) << text->objectName().toStdString();
    EXPECT_DOUBLE_EQ(Window->Panel_Start->Label_Btn_Start->font().pointSizeF(), start * 1.4);
    Check_Layout(*Window, { 1366, 768 }, QStringLiteral("zendar_texts_1366"));
    for (QWidget* text : texts)
        EXPECT_DOUBLE_EQ(text->font().pointSizeF(), design) << text->objectName().toStdString();
    EXPECT_DOUBLE_EQ(Window->Panel_Start->Label_Btn_Start->font().pointSizeF(), start);
}

// Maximised by the desktop's window manager (run on Xvfb with openbox at 1366 x 768 and at 1920 x 1080 by
// tests/scripts/under_window_manager.sh), the client is the screen's free area below a title bar: the texts are as
// large as the rule gives for it (1.4 times on the large screen, the design sizes on the small one), and every
// panel and control still shows whole.
TEST_F(Zendar_On_Emulator, TheTextsOfTheMaximisedWindowFollowItsClient)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server with a window manager";
    Plug(450, Protocol_Class::Scripted);
    Controller->State().Live.Rpm = 2500;
    Controller->State().Live.Petrol_Time_Us = { 3000, 3100, 3200, 3300, 3400, 3500, 0, 0 };
    Controller->State().Live.Gas_Time_Us = { 3600, 3700, 3800, 3900, 4000, 4100, 0, 0 };
    ASSERT_TRUE(Name_Port("Full_Screen True {}\n"));
    Start_Program();
    Window = Program->Windows.Form_Zendar;
    ASSERT_TRUE(Connected());
    ASSERT_TRUE(test_support::Wait_Until(
        [this] { return !Window->Panel_Injectors->Panel_Gas_Time[5]->text().isEmpty(); }, 8000));
    const QRect free = Window->screen()->availableGeometry();
    ASSERT_TRUE(test_support::Wait_Until([this, free] {
        return Window->isMaximized() && Window->frameGeometry() != Window->geometry()
            && Window->frameGeometry().size() == free.size();
    })) << Window->frameGeometry().width()
        << "x" << Window->frameGeometry().height();
    // The passes of the layouts the values and the texts asked for, from the values up to the window.
    for (int pass = 0; pass < 8; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    EXPECT_EQ(Window->Text_Scale(), Text_Scale_Tenths(Window->width(), Window->height()));
    EXPECT_EQ(Window->Text_Scale(), free.width() >= 1920 ? 14 : 10);
    EXPECT_EQ(Window_Fit_Findings(*Window).join(u'\n').toStdString(), "");
    Check_Placed(*Window, QStringLiteral("zendar_maximised_%1").arg(free.width()));
}

TEST_F(Zendar_On_Emulator, TheReducedModelsDialsLeaveNoEmptyRows)
{
    ASSERT_TRUE(Started_Zendar::Plug(QStringLiteral("DunmarKR"), 170, Protocol_Class::Scripted))
        << Plug_Error.toStdString();
    Start();
    ASSERT_TRUE(Connected());
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Window->Panel_Display->Image_TempGas->isVisible(); }, 8000));
    for (const QSize size : { QSize(1366, 768), QSize(1920, 1080), QSize(780, 520) }) {
        Check_Layout(*Window, size, QStringLiteral("zendar_kr_%1").arg(size.width()));
        Zendar_Gauges_Panel& gauges = *Window->Panel_Display;
        for (QWidget* hidden : std::initializer_list<QWidget*> {
                 gauges.Image_TempGas, gauges.Image_PressDiff, gauges.Image_PressVap, gauges.Image_PressColl })
            EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
        // The power dial in the gas temperature's place, beside engine speed.
        EXPECT_EQ(gauges.Image_Power->y(), gauges.Image_RPM->y()) << size.width();
        EXPECT_GT(gauges.Image_Power->x(), gauges.Image_RPM->x() + gauges.Image_RPM->width() / 2);
        EXPECT_EQ(gauges.Label_Power->y(), gauges.Label_RPM->y());
        // The lambda trend fills the rest: the width of the panel, from below the dials to its bottom.
        const QRect trend(gauges.Image_Lambda->mapTo(&gauges, QPoint()), gauges.Image_Lambda->size());
        EXPECT_GT(trend.width(), gauges.width() * 9 / 10) << size.width();
        EXPECT_GT(trend.top(), gauges.Label_Power_Dig->mapTo(&gauges, QPoint()).y());
        EXPECT_GT(trend.bottom(), gauges.height() - 16) << size.width();
    }
}

TEST_F(Zendar_On_Emulator, LostPollingDropsTheLinkWithoutAMessage)
{
    Plug(448, Protocol_Class::Chained);
    Start();
    ASSERT_TRUE(Connected());
    Controller->Add_Fault({ Fault::No_Reply });
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Link.Link_Connected; }, 8000));
    test_support::Wait_Until([] { return false; }, 300);
    EXPECT_FALSE(Program->Windows.Form_MSG->isVisible());
    EXPECT_FALSE(Window->Panel_Start->Label_Btn_Start->isEnabled());
    Controller->Clear_Faults();
    ASSERT_TRUE(Connected(10000));
}

TEST_F(Zendar_On_Emulator, QuickSetupSendsOneChangeAfterThePause)
{
    Plug(448, Protocol_Class::Chained);
    Start();
    ASSERT_TRUE(Connected());
    ASSERT_TRUE(test_support::Wait_Until([&] { return Window->Variable.Controls_Settled_Zendar; }, 8000));
    ASSERT_TRUE(Window->Panel_Config->UpDown_Inject_Num->isEnabled());
    const int before = Controller->Count_Received(70);
    Window->Panel_Config->UpDown_Inject_Num->setValue(6);
    Window->Panel_Config->UpDown_Inject_Num->setValue(7); // passed over: 8
    EXPECT_EQ(Window->Panel_Config->UpDown_Inject_Num->value(), 8);
    EXPECT_EQ(Context.Configuration->Inject_Num, 8);
    Window->Panel_Config->UpDown_Inject_Num->setValue(7); // and back: 6
    EXPECT_EQ(Window->Panel_Config->UpDown_Inject_Num->value(), 6);
    EXPECT_EQ(Context.Configuration->Inject_Num, 6);
    // While the change waits the other editors are held.
    EXPECT_FALSE(Window->Panel_Config->ComboBox_Level_Type->isEnabled());
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received(70) > before; }, 4000));
    test_support::Wait_Until([] { return false; }, 1500);
    EXPECT_EQ(Controller->Count_Received(70), before + 1);
    EXPECT_TRUE(Window->Panel_Config->ComboBox_Level_Type->isEnabled());
}

TEST_F(Zendar_On_Emulator, GasModeHoldsTheGreensThenShowsTheLevel)
{
    Plug(448, Protocol_Class::Chained);
    Controller->State().Work_Mode = 4;
    Controller->State().Live.Level_Code = 0; // below every threshold
    Start();
    ASSERT_TRUE(Connected());
    ASSERT_TRUE(
        test_support::Wait_Until([&] { return Window->Panel_Status_Bar->Panel_ModeStatus->text() == "GAS"; }, 6000));
    EXPECT_EQ(Window->Panel_Control->Panel_Pult->Panel.Lit(),
        (std::array<bool, 7> { false, true, true, true, true, true, false }));
    // After the two seconds the LEDs follow the level: below all five lights the red one alone.
    ASSERT_TRUE(
        test_support::Wait_Until([&] { return Window->Panel_Control->Panel_Pult->Panel.Follows_Level(); }, 3500));
    ASSERT_TRUE(test_support::Wait_Until(
        [&] {
            return Window->Panel_Control->Panel_Pult->Panel.Lit()
                == std::array<bool, 7> { true, false, false, false, false, false, false };
        },
        3000));
    // The map arrived: offset and angle are shown.
    EXPECT_FALSE(Window->Panel_Diagram->Panel_D_Offset->text().isEmpty());
}

TEST_F(Zendar_On_Emulator, ExitWritesTheSettingsAndReplacesTheLoaderOnce)
{
    Plug(448, Protocol_Class::Chained);
    ASSERT_TRUE(Write(QStringLiteral("QLoader"), "old loader"));
    ASSERT_TRUE(Write(QStringLiteral("QLoader_tmp"), "new loader"));
    Start();
    ASSERT_TRUE(Connected());
    // F10 runs the exit steps; the destroy handler after it finds them done.
    QTest::keyClick(Window, Qt::Key_F10);
    EXPECT_FALSE(Context.Link.Port_Open);
    QFile loader(Base.filePath(QStringLiteral("QLoader")));
    ASSERT_TRUE(loader.open(QIODevice::ReadOnly));
    EXPECT_EQ(loader.readAll(), "new loader");
    EXPECT_FALSE(QFile::exists(Base.filePath(QStringLiteral("QLoader_tmp"))));
    QFile settings(Base.filePath(QStringLiteral("Zendar.ini")));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray written = settings.readAll();
    EXPECT_TRUE(written.contains("PORT_NAME")) << written.left(200).toStdString();
    EXPECT_TRUE(written.contains(Port_Name.toLocal8Bit()));
    settings.close();
    // A second exit (the destroy handler) writes nothing again.
    ASSERT_TRUE(QFile::remove(Base.filePath(QStringLiteral("Zendar.ini"))));
    Program->Finish();
    EXPECT_FALSE(QFile::exists(Base.filePath(QStringLiteral("Zendar.ini"))));
}

TEST_F(Zendar_On_Emulator, InjectorHotKeysFollowTheCylinderCount)
{
    Plug(448, Protocol_Class::Chained);
    Start();
    ASSERT_TRUE(Connected());
    ASSERT_TRUE(test_support::Wait_Until([&] { return Window->Variable.Controls_Settled_Zendar; }, 8000));
    ASSERT_TRUE(Window->Panel_Injectors->Button_Gas_Inject_All->isEnabled());
    Context.Configuration->Inject_Num = 4;
    QTest::keyClick(Window, Qt::Key_Z);
    EXPECT_TRUE(Window->Panel_Injectors->Button_Gas_Inject[0]->isChecked());
    EXPECT_TRUE(
        Window->Panel_Injectors->Button_Gas_Inject_All->isChecked()); // one forced injector shows on the all-button
    QTest::keyClick(Window, Qt::Key_B); // no fifth button with four cylinders
    EXPECT_FALSE(Window->Panel_Injectors->Button_Gas_Inject[4]->isChecked());
    QTest::keyClick(Window, Qt::Key_Z);
    EXPECT_FALSE(Window->Panel_Injectors->Button_Gas_Inject[0]->isChecked());
    EXPECT_FALSE(Window->Panel_Injectors->Button_Gas_Inject_All->isChecked());
    // A puts every existing button down, never those beyond the count.
    QTest::keyClick(Window, Qt::Key_A);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Window->Panel_Injectors->Button_Gas_Inject[size_t(i)]->isChecked(), i < 4) << i;
    // Hints name the hot keys.
    EXPECT_TRUE(Window->Panel_Injectors->Button_Gas_Inject[1]->toolTip().startsWith("\"X\" - 2"))
        << Window->Panel_Injectors->Button_Gas_Inject[1]->toolTip().toStdString();
    EXPECT_TRUE(Window->Panel_Injectors->Button_Gas_Inject_All->toolTip().startsWith("\"A\" or \"*\" - "));
}

// The hot keys wait while a spin box takes typing or a modal dialog is open (a key may reach the window before the
// dialog has the focus); with the focus back on the window the same key forces the injector.
TEST_F(Zendar_On_Emulator, InjectorHotKeysWaitForFieldsAndDialogs)
{
    Plug(448, Protocol_Class::Chained);
    Start();
    ASSERT_TRUE(Connected());
    ASSERT_TRUE(test_support::Wait_Until([&] { return Window->Variable.Controls_Settled_Zendar; }, 8000));
    Context.Configuration->Inject_Num = 4;
    auto* spin = new QSpinBox(Window->centralWidget());
    spin->show();
    Window->activateWindow();
    spin->setFocus();
    ASSERT_TRUE(test_support::Wait_Until([&] { return QApplication::focusWidget() == spin; }));
    QTest::keyClick(spin, Qt::Key_C);
    EXPECT_FALSE(Window->Panel_Injectors->Button_Gas_Inject[2]->isChecked());
    EXPECT_TRUE(Window->isVisible());
    delete spin;
    {
        QDialog dialog(Window);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        QTest::keyClick(Window, Qt::Key_C);
        EXPECT_FALSE(Window->Panel_Injectors->Button_Gas_Inject[2]->isChecked());
    }
    Window->activateWindow();
    ASSERT_TRUE(test_support::Wait_Until([&] { return Window->isActiveWindow(); }));
    QTest::keyClick(Window, Qt::Key_C);
    EXPECT_TRUE(Window->Panel_Injectors->Button_Gas_Inject[2]->isChecked());
}

// Editing shortcuts force no injector (Ctrl+A once sent 22 00 F4), and while the lock holds the main panels or the
// check owns the injectors, the injector buttons look disabled and their keys force nothing: the controller hears
// no mode request.
TEST_F(Zendar_On_Emulator, InjectorKeysWaitForModifiersTheLockAndTheCheck)
{
    Plug(448, Protocol_Class::Chained);
    Start();
    ASSERT_TRUE(Connected());
    ASSERT_TRUE(test_support::Wait_Until([&] { return Window->Variable.Controls_Settled_Zendar; }, 8000));
    Context.Configuration->Inject_Num = 4;
    Zendar_Injector_Panel& panel = *Window->Panel_Injectors;
    const auto none_down = [&] {
        for (QPushButton* button : panel.Button_Gas_Inject)
            if (button->isChecked())
                return false;
        return !panel.Button_Gas_Inject_All->isChecked();
    };
    Window->activateWindow();
    Controller->Clear_Records();
    for (Qt::KeyboardModifier m : { Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier })
        for (Qt::Key key : { Qt::Key_A, Qt::Key_Z, Qt::Key_C, Qt::Key_X, Qt::Key_V, Qt::Key_S, Qt::Key_G })
            QTest::keyClick(Window, key, m);
    EXPECT_TRUE(none_down());

    Window->Apply_PSW_Lock(false);
    EXPECT_FALSE(panel.Button_Gas_Inject_All->isEnabled());
    EXPECT_FALSE(panel.Button_Gas_Inject[0]->isEnabled());
    for (Qt::Key key : { Qt::Key_Z, Qt::Key_A, Qt::Key_Asterisk })
        QTest::keyClick(Window, key);
    EXPECT_TRUE(none_down());
    Window->Apply_PSW_Lock(true);
    EXPECT_TRUE(panel.Button_Gas_Inject_All->isEnabled());

    Window->Check->Script.Check_Script_Running = true;
    panel.Apply_Injector_Buttons();
    EXPECT_FALSE(panel.Button_Gas_Inject[2]->isEnabled());
    QTest::keyClick(Window, Qt::Key_C);
    EXPECT_TRUE(none_down());
    Window->Check->Script.Check_Script_Running = false;
    panel.Apply_Injector_Buttons();

    const int polls = Controller->Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 3; }, 10000));
    EXPECT_EQ(Controller->Count_Received('"'), 0) << Controller->Received_Commands().toHex(' ').toStdString();

    // Free again: the key forces its injector.
    QTest::keyClick(Window, Qt::Key_C);
    EXPECT_TRUE(panel.Button_Gas_Inject[2]->isChecked());
}

TEST_F(Zendar_On_Emulator, AnOffsetArrowHoldSendsTheMapOnceAfterItsRelease)
{
    Plug(448, Protocol_Class::Chained);
    Start();
    ASSERT_TRUE(Connected());
    ASSERT_TRUE(test_support::Wait_Until([&] { return Window->Variable.Controls_Settled_Zendar; }, 8000));
    // The map as read.
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Context.Calibration.Map.CLB_Gas_Points[0] == Controller->State().Map[0].Gas; }, 6000));
    const int gas_0 = Context.Calibration.Map.CLB_Gas_Points[0];
    const QString offset = Window->Panel_Diagram->Panel_D_Offset->text();
    auto* right = Window->findChild<QToolButton*>(QStringLiteral("UpDown_D_Offset_Right"));
    ASSERT_NE(right, nullptr);
    ASSERT_TRUE(right->isEnabled());
    const int before = Controller->Count_Received('a');
    QTest::mouseClick(right, Qt::LeftButton);
    QTest::mouseClick(right, Qt::LeftButton);
    EXPECT_EQ(Context.Calibration.Map.CLB_Gas_Points[0], gas_0 + 100);
    EXPECT_NE(Window->Panel_Diagram->Panel_D_Offset->text(), offset);
    // Sent once the pause is over, point by point: the controller ends with the map as shown.
    const Calibration_Map_Class& map = Context.Calibration.Map;
    auto controller_holds_the_map = [&] {
        for (int i = 0; i <= map.CLB_Last_Point; ++i) {
            const emulator::Map_Point& point = Controller->State().Map[size_t(i)];
            if (point.Gas != map.CLB_Gas_Points[size_t(i)]
                || (point.Petrol & 0x7FFF) != map.CLB_Petrol_Points[size_t(i)])
                return false;
        }
        return true;
    };
    ASSERT_TRUE(test_support::Wait_Until(controller_holds_the_map, 8000));
    EXPECT_EQ(Controller->State().Map[0].Gas, gas_0 + 100);
    test_support::Wait_Until([] { return false; }, 1500);
    EXPECT_EQ(Controller->Count_Received('a'), before + 1);
    EXPECT_TRUE(Window->Variable.Map_Edit_Pending_Zendar);
}

TEST_F(Zendar_On_Emulator, IndicatorWindowsFollowEveryReply)
{
    Plug(448, Protocol_Class::Chained);
    // The values stay where the test puts them.
    Controller->State().Live_Frozen = true;
    Controller->State().Live.Rpm = 4000;
    Start();
    ASSERT_TRUE(Connected());
    QTest::mouseClick(Window->Panel_Display->Label_RPM_Dig, Qt::LeftButton);
    ICO_Windows_Manager* indicators = Program->Windows.Indicators;
    ASSERT_NE(indicators->Window(1), nullptr);
    TForm_ICO* rpm = indicators->Window(1);
    ASSERT_TRUE(test_support::Wait_Until([&] { return rpm->Label_ICO_Dig->text() == "4000"; }, 8000))
        << rpm->Label_ICO_Dig->text().toStdString();
    // The controller's next value reaches the open window without another press.
    Controller->State().Live.Rpm = 2500;
    ASSERT_TRUE(test_support::Wait_Until([&] { return rpm->Label_ICO_Dig->text() == "2500"; }, 8000))
        << rpm->Label_ICO_Dig->text().toStdString();
    EXPECT_EQ(Window->Panel_Display->Label_RPM_Dig->text(), "2500");
    test_support::Keep_Picture(*rpm, QStringLiteral("zendar_ico_rpm.png"));
    // Closed, it is forgotten and the replies go on.
    rpm->close();
    ASSERT_TRUE(test_support::Wait_Until([&] { return indicators->Window(1) == nullptr; }, 2000));
    Controller->State().Live.Rpm = 900;
    ASSERT_TRUE(test_support::Wait_Until([&] { return Window->Panel_Display->Label_RPM_Dig->text() == "900"; }, 8000));
}

// Long runs over the emulator: they get the room of the e2e tests.
class Zendar_Link_Faults_E2E : public Zendar_On_Emulator
{
};

TEST_F(Zendar_Link_Faults_E2E, EveryLinkFaultIsComeThroughWithoutWritingToTheController)
{
    Plug(448, Protocol_Class::Chained);
    Start();
    ASSERT_TRUE(Connected());
    Run_Link_Fault_Table(*Controller, [&] { return Context.Link.Link_Connected; });
    EXPECT_TRUE(Window->Panel_Start->Label_Btn_Start->isEnabled());
}

TEST_F(Zendar_Link_Faults_E2E, TenReconnectsLeaveNoDescriptorOpen)
{
    Plug(448, Protocol_Class::Chained);
    Start();
    Reconnect_Without_Leaks(*Controller, Port_Name, [&] { return Context.Link.Link_Connected; });
}

// Forcing names exactly the injectors whose buttons are down (six cylinders: cylinders 1..4 in bits 4..7 of the
// second byte, 5 and 6 in bits 4 and 5 of the first, each byte with 0x04): key Z injector 1 alone, C adds
// injector 3, N injector 6, A all of them; the check's "gas on injector 1" step presses injector 1 only.
TEST_F(Zendar_On_Emulator, ForcingSendsOnlyTheInjectorsWhoseButtonsAreDown)
{
    for (Protocol_Class protocol : { Protocol_Class::Chained, Protocol_Class::Scripted }) {
        SCOPED_TRACE(int(protocol));
        Program.reset();
        Plug(448, protocol);
        Start();
        ASSERT_TRUE(Connected());
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return Window->Panel_Injectors->Button_Gas_Inject[0]->isEnabled(); }, 10000));
        ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Configuration->Inject_Num == 6; }, 10000));
        // The last mode frame the controller took, as its two parameter bytes.
        const auto last_mode = [&] {
            QByteArray last;
            for (const QByteArray& frame : Controller->Received_Frames())
                if (frame.size() >= 5 && frame[1] == '"')
                    last = frame.mid(2, 2);
            return last;
        };
        const auto forced = [&](uint8_t injectors) {
            return test_support::Wait_Until(
                [&] { return Controller->State().Work_Mode == 4 && Controller->State().Forced_Injectors == injectors; },
                8000);
        };
        struct Step {
            int Key;
            uint8_t Injectors;
            uint8_t P1;
            uint8_t P2;
        };
        // The all-injectors button names the injectors on gas while only some are, stays raised (not "down") then,
        // and neither it nor the panel moves with its text.
        QPushButton* all = Window->Panel_Injectors->Button_Gas_Inject_All;
        const QRect all_place = all->geometry();
        const auto partial = [&] { return all->property("partial").toBool(); };
        EXPECT_EQ(all->text(), "A");
        const char* const named[] = { "A\n1", "A\n1 3", "A\n1 3 6" };
        int named_step = 0;
        for (const Step step : { Step { Qt::Key_Z, 0x01, 0x04, 0x14 }, Step { Qt::Key_C, 0x05, 0x04, 0x54 },
                 Step { Qt::Key_N, 0x25, 0x24, 0x54 } }) {
            Window->FormKeyDown(step.Key, {});
            ASSERT_TRUE(forced(step.Injectors)) << int(Controller->State().Forced_Injectors);
            EXPECT_EQ(last_mode(), QByteArray(1, char(step.P1)) + char(step.P2));
            EXPECT_EQ(all->text(), named[named_step++]);
            EXPECT_TRUE(partial());
            QCoreApplication::processEvents();
            EXPECT_EQ(all->geometry(), all_place);
            EXPECT_TRUE(Window->Panel_Injectors->Panel_Gas->rect().contains(all->geometry()));
        }
        // All released: petrol.
        for (const int key : { Qt::Key_Z, Qt::Key_C, Qt::Key_N })
            Window->FormKeyDown(key, {});
        ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->State().Work_Mode == 1; }, 8000));
        EXPECT_EQ(all->text(), "A");
        EXPECT_FALSE(partial());
        EXPECT_FALSE(all->isChecked());
        Window->FormKeyDown(Qt::Key_A, {});
        ASSERT_TRUE(forced(0x3F));
        EXPECT_EQ(last_mode(), QByteArray("\x34\xF4", 2));
        // Every injector on gas: the button is down and says only "A".
        EXPECT_EQ(all->text(), "A");
        EXPECT_FALSE(partial());
        EXPECT_TRUE(all->isChecked());
        Window->FormKeyDown(Qt::Key_A, {});
        ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->State().Work_Mode == 1; }, 8000));

        // The check's step: gas on injector 1.
        Zendar_Check_Script& script = Window->Check->Script;
        script.Check_Script_Running = true;
        Window->Check->Sync_Running();
        script.Run_Fixed({ 23, 0 });
        ASSERT_TRUE(forced(0x01));
        EXPECT_EQ(last_mode(), QByteArray("\x04\x14", 2));
        script.Check_Script_Running = false;
        Window->Check->Sync_Running();
    }
}

TEST_F(Zendar_Link_Faults_E2E, EachRestartOfTheControllerIsReconnectedSoon)
{
    Plug(448, Protocol_Class::Chained);
    Start();
    Restart_Controller_Each_Time(*Controller, Port_Name, [&] { return Context.Link.Link_Connected; });
}
