/*
 * End-to-end tests that work Zendar's windows by clicks, keys and mouse events while an emulated
 * controller answers at the other end of the link. A test calls Plug first and Start second; Start
 * brings the program up and returns once the link and the controls are ready. From then on Context
 * shows the program's side and Controller->State() the controller's, and comparing the two tells
 * whether something was read, sent or held back. Replies arrive over time, so results are polled
 * with Wait_Until, and counts of received requests show what went out.
 */
#include "car_file_round_trip.h"
#include "config/car_file.h"
#include "config/cfg_page_editor.h"
#include "config/forms/configuration_page.h"
#include "controller_emulator/controller_emulator.h"
#include "key_table.h"
#include "link/request_loop.h"
#include "question_answerer.h"
#include "screenshots.h"
#include "started_zendar.h"
#include "test_support.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_clb.h"
#include "zendar/forms/form_inject.h"
#include "zendar/forms/form_osc.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_button_panel.h"
#include "zendar/forms/zendar_diagram_panel.h"
#include "zendar/forms/zendar_injector_panel.h"
#include "zendar/forms/zendar_program.h"
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

// Zendar over the emulator with a short reply delay, so that a few hundred replies take seconds.
class Zendar_Diag_E2E : public ::testing::Test, protected Started_Zendar
{
protected:
    void Plug(
        int version, const QString& model = QStringLiteral("Dunmar"), Protocol_Class protocol = Protocol_Class::Chained)
    {
        // The qualified name is needed because this Plug hides the base class's one, which takes
        // the model before the version.
        ASSERT_TRUE(Started_Zendar::Plug(model, version, protocol)) << Plug_Error.toStdString();
    }
    void Start()
    {
        // The port and the settings have to be written before Start_Program, so that the program
        // finds them as it starts.
        ASSERT_TRUE(Name_Port("Full_Screen False {}\nReply_Delay 5 {}\n"));
        Start_Program();
        Window = Program->Windows.Form_Zendar;
        // The link comes first, then the settling of the controls; a test may press buttons as
        // soon as both waits are over.
        ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 10000));
        ASSERT_TRUE(test_support::Wait_Until([&] { return Window->Variable.Controls_Settled_Zendar; }, 8000));
    }
    // Runs before the fixture's own members are destroyed. A test that has already reset the
    // program loses nothing by the second reset.
    void TearDown() override { Program.reset(); }
    // Every point of the program's map as the controller holds it.
    bool Controller_Holds_The_Map() const
    {
        const Calibration_Map_Class& map = Context.Calibration.Map;
        // CLB_Last_Point is an index, not a count, so the loop includes it: a last point of 8
        // means nine points, 0 to 8.
        for (int i = 0; i <= map.CLB_Last_Point; ++i) {
            // The gas value is compared whole, but the controller's petrol value without its top
            // bit: 0x8000 + 3000 in the controller matches 3000 in the program.
            const emulator::Map_Point& point = Controller->State().Map[size_t(i)];
            if (point.Gas != map.CLB_Gas_Points[size_t(i)]
                || (point.Petrol & 0x7FFF) != map.CLB_Petrol_Points[size_t(i)])
                return false;
        }
        return true;
    }
    // Sends one mouse event straight to the widget. sendEvent returns after the handler has run,
    // so its effect can be checked on the next line.
    static void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        // Qt wants the button that caused the event, which is none for a move, apart from the
        // buttons held after it. A drag therefore passes LeftButton in its moves, and a release
        // passes NoButton.
        QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &event);
    }

    // Set by Start and owned by the program, so it is valid only between Start and the reset of
    // Program.
    TForm_Zendar* Window = nullptr;
};

} // namespace

// Zendar's rows of the programs' key table: the main window's injector keys and the map window's keys act without
// Ctrl, Alt or Meta only, never in a field; Alt with the underlined letter of "&Transmit" presses it as its click
// does; a check box with the focus keeps no letter of the window's.
TEST_F(Zendar_Diag_E2E, TheWindowsKeysByWindowFocusAndModifiers)
{
    Plug(448);
    Start();
    Context.Configuration->Inject_Num = 4;
    const Qt::KeyboardModifiers none;
    using D = Key_Did;
    // Arrange reads the first two columns: "map" picks the map window and any other word the main
    // one; "spin box" and "grid box" pick those widgets and any other word the window itself.
    const std::vector<Key_Row> rows = {
        { "main", "window", none, Qt::Key_Z, D::Injector_Forced },
        { "main", "window", Qt::ControlModifier, Qt::Key_Z, D::Nothing },
        { "main", "window", Qt::MetaModifier, Qt::Key_A, D::Nothing },
        { "main", "window", Qt::AltModifier, Qt::Key_X, D::Nothing },
        { "main", "spin box", none, Qt::Key_Z, D::Nothing },
        { "map", "window", none, Qt::Key_T, D::Transmitted },
        { "map", "window", Qt::ControlModifier, Qt::Key_T, D::Nothing },
        { "map", "window", Qt::MetaModifier, Qt::Key_T, D::Nothing },
        { "map", "window", Qt::ControlModifier, Qt::Key_D, D::Nothing },
        { "map", "window", none, Qt::Key_Z, D::Nothing },
        { "map", "grid box", none, Qt::Key_T, D::Transmitted },
        { "map", "window", Qt::AltModifier, Qt::Key_T, D::Transmitted },
    };
    TForm_CLB* clb = Program->Windows.Form_CLB;
    // A field for the key to be typed into. The central widget owns it, and it stays hidden until
    // a row asks for it.
    auto* spin = new QSpinBox(Window->centralWidget());
    const auto& buttons = Window->Panel_Injectors->Button_Gas_Inject;
    Key_Table_Program program;
    program.Controller = Controller.get();
    // Forced counts a single injector's button as well as the one for all of them.
    program.Forced = [&] {
        return std::any_of(buttons.begin(), buttons.end(), [](const QAbstractButton* b) { return b->isChecked(); })
            || Window->Panel_Injectors->Button_Gas_Inject_All->isChecked();
    };
    // Zendar reads on its own between the fitter's actions: the writes count.
    program.Heard = [&] { return Key_Table_Writes(*Controller); };
    // Brings the row's window to the front, gives the focus to the row's widget and returns that
    // widget. The checks are EXPECT because an ASSERT returns without a value and cannot stand in
    // a lambda that returns one.
    program.Arrange = [&](const Key_Row& row) -> QWidget* {
        const std::string focus = row.Focus;
        QWidget* window = Window;
        if (std::string(row.Window) == "map") {
            // Only a closed map window is opened; one left open by an earlier row is used as it
            // is.
            if (!clb->isVisible())
                QTest::mouseDClick(Window->Panel_Diagram->Label_Diagram, Qt::LeftButton);
            EXPECT_TRUE(clb->isVisible());
            // The map is read first.
            EXPECT_TRUE(test_support::Wait_Until([&] { return Context.Link.Pending_Request == 0; }, 8000));
            window = clb;
        } else {
            clb->close();
        }
        // Activation is up to the window system and takes time. It has to be complete before the
        // focus is set, since the application's focus widget is always in the active window.
        window->activateWindow();
        EXPECT_TRUE(test_support::Wait_Until([&] { return QApplication::activeWindow() == window; }, 5000));
        QWidget* target = window;
        if (focus == "spin box") {
            // A hidden widget cannot take the focus, so the box is shown first.
            spin->show();
            target = spin;
        } else if (focus == "grid box") {
            target = clb->CheckBox_CLB_Grid;
        }
        target->setFocus();
        EXPECT_TRUE(test_support::Wait_Until([&] { return QApplication::focusWidget() == target; }, 5000))
            << target->metaObject()->className();
        return target;
    };
    // Clicks each checked injector button once more to release it, then waits until no request is
    // pending, so that one row's writes are not counted in the next.
    program.Tidy = [&] {
        for (QAbstractButton* b : buttons)
            if (b->isChecked())
                b->click();
        ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Pending_Request == 0; }, 8000));
    };
    // No key of the table may raise a question. One that does is answered No, so the run goes on,
    // and its text appears in the failure message.
    Question_Answerer no(QMessageBox::No);
    Run_Key_Table(program, rows);
    EXPECT_TRUE(no.Asked.isEmpty()) << no.Asked.join(QLatin1Char('|')).toStdString();
}

TEST_F(Zendar_Diag_E2E, TheMapWindowReadsTheMapAPointIsDraggedAndTSendsIt)
{
    Plug(448);
    Start();
    // The controller's map differs from the program's until it is read.
    Controller->State().Map[4].Gas = 7300;
    QTest::mouseDClick(Window->Panel_Diagram->Label_Diagram, Qt::LeftButton);
    TForm_CLB* clb = Program->Windows.Form_CLB;
    ASSERT_TRUE(clb->isVisible());
    EXPECT_TRUE(Window->Variable.CLB_Window_Open);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller_Holds_The_Map(); }, 8000));
    const Calibration_Map_Class& map = Context.Calibration.Map;
    ASSERT_EQ(map.CLB_Gas_Points[4], 7300);
    test_support::Keep_Picture(*clb, QStringLiteral("zendar_clb.png"));

    // Drag point 4 upwards by 30 pixels.
    Zendar_CLB_Chart* chart = clb->Image_CLB;
    // Pixel_Of takes petrol first and gas second; gas is the vertical axis.
    const QPoint from = chart->Pixel_Of(map.CLB_Petrol_Points[4], map.CLB_Gas_Points[4]);
    // Widget coordinates grow downwards, so taking 30 from y moves the point up, towards more gas.
    const QPoint to = from - QPoint(0, 30);
    // A move with no button held selects the point under the pointer. The drag relies on this, so
    // the selection is checked before the press.
    Mouse(chart, QEvent::MouseMove, from, Qt::NoButton);
    ASSERT_EQ(map.Selected_Point, 4);
    Mouse(chart, QEvent::MouseButtonPress, from, Qt::LeftButton);
    Mouse(chart, QEvent::MouseMove, to, Qt::LeftButton);
    Mouse(chart, QEvent::MouseButtonRelease, to, Qt::NoButton);
    const int dragged = map.CLB_Gas_Points[4];
    // The exact value depends on the chart's scale, so the test asks only for a clear rise: above
    // 7800 from 7300.
    EXPECT_GT(dragged, 7300 + 500);
    // Dragging changes the program's map alone; the controller keeps its own until T is pressed.
    EXPECT_FALSE(Controller_Holds_The_Map());

    // T sends the map: the controller ends with it, point by point.
    QTest::keyClick(clb, Qt::Key_T);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller_Holds_The_Map(); }, 8000));
    EXPECT_EQ(Controller->State().Map[4].Gas, dragged);
    // Read back: the map reads as it was written and nothing moves.
    const auto gas = map.CLB_Gas_Points;
    QTest::keyClick(clb, Qt::Key_R);
    // R raises the request while the key is being handled, so it can be seen here before any
    // reply. It returns to 0 when the read is done.
    EXPECT_EQ(Context.Link.Pending_Request, 5);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Pending_Request == 0; }, 8000));
    // The condition is never true, so this is a plain pause of 800 ms in which a late change to
    // the map would show.
    test_support::Wait_Until([] { return false; }, 800);
    EXPECT_EQ(map.CLB_Gas_Points, gas);
    EXPECT_TRUE(Controller_Holds_The_Map());
    clb->close();
    EXPECT_FALSE(Window->Variable.CLB_Window_Open);
}

TEST_F(Zendar_Diag_E2E, TheDefaultButtonSendsTheDefaultMapOnceAfterThePause)
{
    Plug(448);
    Start();
    Controller->State().Map[3].Gas = 9100;
    // Waits until the program has a map of its own; a point still at 0 counts as not read yet.
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Calibration.Map.CLB_Gas_Points[3] != 0; }, 8000));
    // Taken before the first click, so that the sum at the end covers the refused click as well as
    // the accepted ones.
    const int before = Controller->Count_Received('a');
    // The whole map would go on one click: the button asks first, and No keeps the map and sends nothing.
    const auto gas = Context.Calibration.Map.CLB_Gas_Points;
    {
        // The inner block ends this answerer before the one that says Yes begins.
        Question_Answerer no(QMessageBox::No);
        Window->Panel_Diagram->Label_Btn_CLB_Default->click();
        ASSERT_EQ(no.Asked.size(), 1);
        EXPECT_EQ(no.Asked[0], Context.Lang_Text(QStringLiteral("MSG_Zendar_Default_Map")));
    }
    EXPECT_EQ(Context.Calibration.Map.CLB_Gas_Points, gas);
    Question_Answerer yes(QMessageBox::Yes);
    Window->Panel_Diagram->Label_Btn_CLB_Default->click();
    // The second click comes before the pause after the first has run out, and both together must
    // lead to a single send.
    Window->Panel_Diagram->Label_Btn_CLB_Default->click();
    // Only asks for at least one question; how many the two clicks raise is left open.
    EXPECT_FALSE(yes.Asked.isEmpty());
    // The expected map is worked out on a fresh object, with the same point layout and the same
    // configuration as the program's, so it does not depend on what the button did.
    Calibration_Map_Class expected;
    expected.CLB_Set_Point_Layout(Context.Calibration.Map.CLB_Last_Point == 8);
    expected.CLB_Set_Default_Map(Default_Map_Conditions_Of(*Context.Configuration, Program_Variant::Zendar));
    EXPECT_EQ(Context.Calibration.Map.CLB_Gas_Points, expected.CLB_Gas_Points);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller_Holds_The_Map(); }, 8000));
    // Keeps listening for 1200 ms after the map has arrived, so that a second send would still be
    // counted below.
    test_support::Wait_Until([] { return false; }, 1200);
    EXPECT_EQ(Controller->Count_Received('a'), before + 1);
}

TEST_F(Zendar_Diag_E2E, RecordedSamplesAreAllInTheFileAfterStopAndExit)
{
    Plug(448);
    Start();
    Window->Panel_Button->Label_Btn_OSC->click();
    TForm_OSC* osc = Program->Windows.Form_OSC;
    ASSERT_TRUE(osc->isVisible());
    test_support::Keep_Picture(*osc, QStringLiteral("zendar_osc.png"));
    const QString path = Base.filePath(QStringLiteral("drive.osc"));
    // Stands in for the file dialog, which would otherwise wait for a user.
    osc->Choose_Record_File = [path](const QString&, const QString&) { return path; };
    // Recording is switched on before the oscilloscope is started, so the first samples belong to
    // the file too.
    osc->Page->Button_OSC_Record->click();
    ASSERT_TRUE(osc->Page->Button_OSC_Record->isChecked());
    osc->Page->Button_OSC_StartStop->click();
    // Counts the samples on disk, 16 bytes each, plus those still in the writer's buffer: 3200
    // bytes and 12 buffered make 212. A new QFileInfo each time gives the current size, and 0
    // while there is no file.
    const auto samples = [&] { return int(QFileInfo(path).size() / 16) + osc->Page->Writer().Buffered(); };
    ASSERT_TRUE(test_support::Wait_Until([&] { return samples() >= 30; }, 20000));
    test_support::Keep_Picture(*osc, QStringLiteral("zendar_osc_live.png"));
    // Hidden, the window still records.
    osc->hide();
    ASSERT_TRUE(test_support::Wait_Until([&] { return samples() >= 250; }, 60000)) << samples();
    osc->Page->Button_OSC_StartStop->click();
    const int recorded = samples();

    // Stopping must have emptied the buffer into the file: 251 samples make 4016 bytes.
    EXPECT_EQ(QFileInfo(path).size(), recorded * 16);
    // The windows are gone after this, osc among them, so the checks below use only the path and
    // the count.
    Program.reset();
    EXPECT_EQ(QFileInfo(path).size(), recorded * 16);
    EXPECT_GE(recorded, 250);
    // Up to two samples may come in between the wait's last look and the stop.
    EXPECT_LE(recorded, 252);
}

TEST_F(Zendar_Diag_E2E, TheInjectionViewShowsTheControllersPulses)
{
    Plug(448);
    Controller_State& state = Controller->State();
    // Set before Start, so the first values the program reads are already the fixed ones compared
    // below.
    state.Live_Frozen = true;
    state.Live.Petrol_Time_Us = { 3000, 3100, 3200, 3300, 0, 0, 0, 0 };
    state.Live.Gas_Time_Us = { 2000, 2100, 2200, 2300, 0, 0, 0, 0 };
    state.Live.Injection_Start = { 40000, 5000, 10000, 15000, 0, 0, 0, 0 }; // the period, then starts 2..4
    Start();
    Window->Panel_Button->Label_Btn_Injection->click();
    TForm_Inject* inject = Program->Windows.Form_Inject;
    ASSERT_TRUE(inject->isVisible());
    EXPECT_TRUE(Window->Panel_Button->Label_Btn_Injection->isChecked());
    ASSERT_TRUE(test_support::Wait_Until([&] { return inject->Edit_Inject_Period->text() == "40000"; }, 8000))
        << inject->Edit_Inject_Period->text().toStdString();
    // Entry 0 of the controller's starts carries the period, so the first injector's start reads 0
    // and 40000 goes to the period; entries 1 to 3 are taken as they are.
    EXPECT_EQ(inject->Values.Start, (std::array<int32_t, 8> { 0, 5000, 10000, 15000, 0, 0, 0, 0 }));
    EXPECT_EQ(inject->Edit_Inject_Petrol_ON[3]->text(), "3300");
    EXPECT_EQ(inject->Last_Frame().Time_Span, 40000);
    inject->CheckBox_Inject_Petrol_Line->click();
    EXPECT_TRUE(Window->Variable.Settings_Own.Inject_Petrol_Line);
    test_support::Keep_Picture(*inject, QStringLiteral("zendar_inject_live.png"));
    // The button again closes it; the values then stay as they were.
    Window->Panel_Button->Label_Btn_Injection->click();
    EXPECT_FALSE(inject->isVisible());
    EXPECT_FALSE(Window->Variable.Inject_Window_Open);
    EXPECT_FALSE(Window->Panel_Button->Label_Btn_Injection->isChecked());
    // A new period in the controller, with 600 ms for it to arrive, would turn 40000 into 50000 if
    // the closed window still took values.
    state.Live.Injection_Start[0] = 50000;
    test_support::Wait_Until([] { return false; }, 600);
    EXPECT_EQ(inject->Values.Period, 40000);
}

TEST_F(Zendar_Diag_E2E, TheReducedModelSwitchReachesTheMapAndOscilloscopeWindows)
{
    // Version 155 runs as the reduced model and 250 as the full one, so the same two controls are
    // seen both disabled and enabled.
    for (const int version : { 155, 250 }) {
        SCOPED_TRACE(version);
        // Each pass needs a new pair. The program goes first, while the controller it is linked to
        // still exists.
        Program.reset();
        Controller.reset();
        const bool kr = version == 155;
        Plug(version, kr ? QStringLiteral("DunmarKR") : QStringLiteral("Dunmar"), Protocol_Class::Scripted);
        Start();
        QWidget* map_button = Program->Windows.Form_CLB->Button_CLB_Mapa;
        EXPECT_EQ(map_button->isEnabled(), !kr);
        // findChild gives null when no child has that name and type, hence the check before use.
        QCheckBox* difference = Program->Windows.Form_OSC->findChild<QCheckBox*>("CheckBox_OSC_Differential");
        ASSERT_NE(difference, nullptr);
        EXPECT_EQ(difference->isEnabled(), !kr);
        // On the reduced model the box must also be unchecked, as the user can no longer clear it
        // once it is disabled.
        if (kr) {
            EXPECT_FALSE(difference->isChecked());
        }
    }
}

TEST_F(Zendar_Diag_E2E, TheMapViewKeepsReadingTheMapPoints)
{
    Plug(448);
    Start();
    QTest::mouseDClick(Window->Panel_Diagram->Label_Diagram, Qt::LeftButton);
    TForm_CLB* clb = Program->Windows.Form_CLB;
    ASSERT_TRUE(clb->isVisible());
    const Calibration_Map_Class& map = Context.Calibration.Map;
    Controller->State().Map_Petrol[2] = 120;
    clb->Button_CLB_Mapa->click();
    // Waits for any value other than 0, not for 120, so the test does not depend on how the
    // program scales the point.
    ASSERT_TRUE(test_support::Wait_Until([&] { return map.CLB_MAP_Petrol[2] != 0; }, 8000));
    const int first = map.CLB_MAP_Petrol[2];
    // A point the controller measures later reaches the open view without another press.
    Controller->State().Map_Petrol[4] = 140;
    ASSERT_TRUE(test_support::Wait_Until([&] { return map.CLB_MAP_Petrol[4] != 0; }, 8000));
    // Reading the later point must leave the earlier one as it was.
    EXPECT_EQ(map.CLB_MAP_Petrol[2], first);
    EXPECT_TRUE(clb->Panel_Map->isVisible());
    test_support::Keep_Picture(*clb, QStringLiteral("zendar_clb_map.png"));
    clb->Button_CLB_Mapa->click();
    EXPECT_FALSE(clb->Panel_Map->isVisible());
}

// A car file loaded into the connected program is not in the controller: opening the map window asks before the
// controller's configuration and map are read over it. Cancel keeps it and opens nothing; Discard reads; once the
// controller's configuration is in memory the window opens without a question.
TEST_F(Zendar_Diag_E2E, TheMapWindowAsksBeforeReadingOverALoadedCarFile)
{
    Plug(448);
    Start();
    const QString file = Base.filePath(QStringLiteral("Config/car1.cfg"));
    QDir().mkpath(Base.filePath(QStringLiteral("Config")));
    // Save and Load get the same path, so the file loaded below is one the program has just
    // written itself.
    Program->CFG_Services->Save_Dialog = [&](const QString&, const QString&) { return file; };
    Program->CFG_Services->Open_Dialog = [&](const QString&, const QString&) { return file; };
    TForm_CFG* cfg = Program->Windows.Form_CFG;
    cfg->show();
    cfg->Page->Button_CFG_Save->click();
    ASSERT_TRUE(test_support::Wait_Until([&] { return QFile::exists(file); }, 8000));
    cfg->Page->Button_CFG_Load->click();
    // Loading sets Untransmitted, the state in which the map window has to ask.
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Car_File->Untransmitted; }, 8000));
    cfg->close();
    // Changed in the controller only, so 7300 in the program's map proves that a read took place,
    // and its absence that none did.
    Controller->State().Map[4].Gas = 7300;
    TForm_CLB* clb = Program->Windows.Form_CLB;
    {
        Question_Answerer cancel(QMessageBox::Cancel);
        QTest::mouseDClick(Window->Panel_Diagram->Label_Diagram, Qt::LeftButton);
        ASSERT_EQ(cancel.Asked.size(), 1);
        EXPECT_TRUE(cancel.Asked[0].contains(QStringLiteral("car1.cfg"))) << cancel.Asked[0].toStdString();
    }
    EXPECT_FALSE(clb->isVisible());
    // 5 is the request that R raises in the map window; after Cancel it must not be pending.
    EXPECT_NE(Context.Link.Pending_Request, 5);
    EXPECT_NE(Context.Calibration.Map.CLB_Gas_Points[4], 7300);
    {
        Question_Answerer discard(QMessageBox::Discard);
        QTest::mouseDClick(Window->Panel_Diagram->Label_Diagram, Qt::LeftButton);
        EXPECT_EQ(discard.Asked.size(), 1);
    }
    ASSERT_TRUE(clb->isVisible());
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Calibration.Map.CLB_Gas_Points[4] == 7300; }, 8000));
    // The map point and the configuration are waited for separately; the flag must have cleared
    // before the window is opened again without a question.
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Car_File->Untransmitted; }, 8000));
    clb->close();
    // Should a question come up after all, Cancel would keep the window closed and both checks
    // below would fail.
    Question_Answerer none(QMessageBox::Cancel);
    QTest::mouseDClick(Window->Panel_Diagram->Label_Diagram, Qt::LeftButton);
    EXPECT_TRUE(clb->isVisible());
    EXPECT_TRUE(none.Asked.isEmpty());
    clb->close();
}

// Each car file of the table over a connected controller: Load, Transmit, Receive and Save under another name in the
// configuration window give the file back but for the keys the controller decides (each listed with its reason) and
// the values the window showed as outside their editor's range.
TEST_F(Zendar_Diag_E2E, EveryCarFileOfTheTableComesBackFromLoadTransmitReceiveAndSave)
{
    using namespace car_file_round_trip;
    Plug(448, QStringLiteral("Dunmar"), Protocol_Class::Scripted);
    // The temperatures go through the sensor's table, as in a workshop's installation.
    ASSERT_TRUE(Write(QStringLiteral("Zendar.dat"), emulator::Temperature_Table()));
    Start();
    const QString in = Base.filePath(QStringLiteral("IN.cfg"));
    const QString out = Base.filePath(QStringLiteral("OUT.cfg"));
    // Every case uses the same two names: IN.cfg is rewritten for each, and OUT.cfg is removed
    // before each save.
    Program->CFG_Services->Open_Dialog = [in](const QString&, const QString&) { return in; };
    Program->CFG_Services->Save_Dialog = [out](const QString&, const QString&) { return out; };
    // Keys that may differ after the round trip, each with its reason; Lost_Keys is given them
    // together with the keys found out of range.
    const QList<Derived_Key> derived = Connected_Derived()
        + QList<Derived_Key> { { "INJECT_ACCELERATOR",
            "not a key of Zendar's files: a received configuration is the controller's, not the file's" } };
    TForm_CFG* cfg = Program->Windows.Form_CFG;
    cfg->show();
    for (const Car_File_Case& c : Car_Files()) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(Write(QStringLiteral("IN.cfg"), c.Text));
        // The flag has to be down before Load, or the wait after it would be met by the previous
        // file's state.
        ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Car_File->Untransmitted; }, 20000));
        cfg->Page->Button_CFG_Load->click();
        ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Car_File->Untransmitted; }, 20000));
        QList<QByteArray> outside;
        // Read after Load and before Transmit, while the editor still shows the file's own values.
        // Only marks that are outside now count.
        for (const CFG_Range_Mark& mark : cfg->Page->Editor().CFG_Out_Of_Range_Marks())
            if (mark.Outside)
                outside << mark.Key.toUpper().toLatin1();
        const QList<Derived_Key> kept_apart = derived + Shown_Outside(outside);
        // The keys of each file shown as outside, for the test's report.
        RecordProperty(std::string("outside: ") + c.Name, QByteArrayList(outside).join(' ').toStdString());
        cfg->Page->Button_CFG_Transmitt->click();
        ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Car_File->Untransmitted; }, 30000));
        // Counted before the click, so that only a request made by this Receive ends the wait.
        const int reads = Controller->Count_Received('$');
        cfg->Page->Button_CFG_Receiv->click();
        ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('$') > reads; }, 20000));
        // The count of '$' rises when the controller gets the request, which is before the program
        // has dealt with the answer. Three more '#' requests give it time to do so before the file
        // is saved.
        const int polls = Controller->Count_Received('#');
        ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 3; }, 20000));
        // Without this the file saved for the previous case would satisfy the wait at once and be
        // compared with the wrong input.
        QFile::remove(out);
        cfg->Page->Button_CFG_Save->click();
        ASSERT_TRUE(test_support::Wait_Until([&] { return QFile::exists(out); }, 20000));
        // Comparing the joined list with an empty text makes a failure print the lost keys, one to
        // a line.
        EXPECT_EQ(Lost_Keys(c.Text, test_support::Read_File(out), kept_apart).join(u'\n').toStdString(), "")
            << "outside: " << QByteArrayList(outside).join(' ').toStdString();
    }
}
