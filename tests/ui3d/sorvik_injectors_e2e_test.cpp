#include "answered_file_dialogs.h"
#include "config/configuration.h"
#include "config/key_file.h"
#include "controller_emulator/controller_emulator.h"
#include "emulator_frames.h"
#include "key_table.h"
#include "link/link_session.h"
#include "monkey_run.h"
#include "platform/forms/key_gate.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "program/program_link.h"
#include "question_answerer.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/forms/diagram_view_3d.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_3d_map.h"
#include "ui3d/forms/form_3d_msg.h"
#include "ui3d/forms/form_3d_psw.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/injector_panels_3d.h"
#include "ui3d/forms/sorvik_diagram_3d.h"
#include "ui3d/forms/sorvik_injectors_3d.h"
#include "ui3d/forms/sorvik_look_3d.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include "ui3d/tools_averaging.h"
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

class Sorvik_Injectors_E2E : public ::testing::Test, protected Started_Sorvik
{
protected:
    void TearDown() override { Program.reset(); }
    void Start_Connected(Protocol_Class protocol, const QByteArray& more_settings = {})
    {
        ASSERT_TRUE(Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, protocol)))
            << Plug_Error.toStdString();
        ASSERT_TRUE(Name_Port(more_settings));
        Start_Program();
        ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 20000));
        // The rows follow the controller's cylinder count once its configuration is read.
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return Program->Injectors->Rows->Rows_Built() == Controller->State().Cylinders(); }, 10000));
    }
    // Saves the car file through the Control window (the controller connected) and gives it another cylinder count.
    void Save_With_Cylinders(Answered_File_Dialogs& dialogs, const QString& path, const QByteArray& count)
    {
        dialogs.Save_Path = path;
        Program->Tools_3D->Dialog_Answers = &dialogs;
        Program->Tools_3D->Save_Car_File_As();
        ASSERT_TRUE(test_support::Wait_Until([&] { return QFile::exists(path); }, 10000));
        Key_File file(Key_File_Variant::Sorvik);
        ASSERT_TRUE(file.Key_File_Open(path));
        file.Key_File_Write("Inject_Num", count, {});
        ASSERT_TRUE(file.Key_File_Save(path));
    }
    // The mode requests as they reached the controller: p1 and p2 of every '"' frame.
    std::vector<std::pair<int, int>> Mode_Requests() const { return ::Mode_Requests(*Controller); }
    // Offline, four cylinders, a nine-point map with petrol points every 2 ms and the engine at point 3; every
    // averaging buffer holds `samples` values.
    Injection_Averaging& Start_Equalise_Case(int samples)
    {
        Context.Serial_Port_List = [] { return QStringList {}; };
        Start_Program();
        // The rows follow the configuration at the next reply.
        Context.Configuration->Inject_Num = 4;
        Program->Injectors->Live();
        EXPECT_EQ(Program->Injectors->Rows->Rows_Built(), 4);
        auto& map = Context.Calibration.Map;
        map.CLB_Last_Point = 8;
        for (int i = 0; i <= 8; ++i)
            map.CLB_Petrol_Points[size_t(i)] = 2000 * i;
        Context.Live.Average_Petrol_Time = 6000;
        EXPECT_EQ(Program->Injectors->Current_Point(), 3);
        auto& averaging = Context.Link_Owner->Session()->Reactions().Averaging;
        Fill_Buffers(averaging, samples);
        Program->Injectors->Row_Averages.On_Petrol = { 390, 390, 390, 390 };
        return averaging;
    }
    static void Fill_Buffers(Injection_Averaging& averaging, int samples)
    {
        for (int i = 0; i < 4; ++i) {
            averaging.Petrol[size_t(i)].Count = samples;
            averaging.Gas[size_t(i)].Count = samples;
        }
    }
    static void Press(Vector_Button* button)
    {
        button->Set_Pressed(!button->Is_Pressed());
        emit button->Clicked();
    }
};

} // namespace

TEST_F(Sorvik_Injectors_E2E, CylinderThreeForcesInjectorThreeAndReleasingFreesIt)
{
    Start_Connected(Protocol_Class::Scripted);
    ASSERT_EQ(Controller->State().Cylinders(), 4);
    Controller->Clear_Records();
    Press(Program->Injectors->Rows->Row_At(2).Cylinder);
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Controller->State().Forced_Injectors == 0x04 && Controller->State().Work_Mode == 4; }, 10000));
    // Gas mode (p2 bits 0-2 = 4) with the bit of cylinder 3 (bit 6); no group of cylinders 5 to 8.
    ASSERT_FALSE(Mode_Requests().empty());
    EXPECT_EQ(Mode_Requests().front(), std::make_pair(0x00, 0x44));
    EXPECT_TRUE(Program->Injectors->Rows->All_Button()->Is_Pressed());

    Controller->Clear_Records();
    Press(Program->Injectors->Rows->Row_At(2).Cylinder);
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Controller->State().Forced_Injectors == 0 && Controller->State().Work_Mode == 1; }, 10000));
    EXPECT_EQ(Mode_Requests().front(), std::make_pair(0x00, 0x01));
    EXPECT_FALSE(Program->Injectors->Rows->All_Button()->Is_Pressed());
}

TEST_F(Sorvik_Injectors_E2E, HotKeysToggleInjectorsFromTheMainWindow)
{
    Start_Connected(Protocol_Class::Scripted);
    Controller->Clear_Records();
    // A key on the main window as the fitter types it: X is cylinder 2.
    QTest::keyClick(Program->Form_CLB_3D, Qt::Key_X);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->State().Forced_Injectors == 0x02; }, 10000));
    EXPECT_TRUE(Program->Injectors->Rows->Row_At(1).Cylinder->Is_Pressed());
    // B would be cylinder 5: not on this controller, and the key goes on to the next handler.
    EXPECT_FALSE(Program->Window_3D_Hotkey(Qt::Key_B));
    // A releases everything ("*" was down with cylinder 2).
    QTest::keyClick(Program->Form_3D_Tools, Qt::Key_A);
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Controller->State().Forced_Injectors == 0 && Controller->State().Work_Mode == 1; }, 10000));
}

// A key that reaches a window while a modal dialog is open (before the dialog has the focus, as a fitter typing a
// file name does) forces no injector: C sends no 22 00 44. The same key with the dialog gone forces cylinder 3.
TEST_F(Sorvik_Injectors_E2E, HotKeysWaitWhileAModalDialogIsOpen)
{
    Start_Connected(Protocol_Class::Scripted);
    const auto forced_three = [&] {
        const auto modes = Mode_Requests();
        return std::find(modes.begin(), modes.end(), std::make_pair(0x00, 0x44)) != modes.end();
    };
    Controller->Clear_Records();
    for (Vector_Window* window : std::initializer_list<Vector_Window*> {
             Program->Form_CLB_3D, Program->Form_3D_Tools, Program->Form_3D_Indic }) {
        QDialog dialog;
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        QTest::keyClick(window, Qt::Key_C);
        QTest::keyClick(window, Qt::Key_A);
        EXPECT_FALSE(Program->Keys.Command_Key(window, Qt::NoModifier)) << window->objectName().toStdString();
        EXPECT_FALSE(Program->Injectors->Rows->Row_At(2).Cylinder->Is_Pressed()) << window->objectName().toStdString();
        EXPECT_FALSE(Program->Injectors->Rows->All_Button()->Is_Pressed());
    }
    // Two polls later nothing but polls reached the controller.
    const int polls = Controller->Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 2; }, 10000));
    EXPECT_TRUE(Mode_Requests().empty());

    QTest::keyClick(Program->Form_CLB_3D, Qt::Key_C);
    EXPECT_TRUE(Program->Injectors->Rows->Row_At(2).Cylinder->Is_Pressed());
    ASSERT_TRUE(test_support::Wait_Until(forced_three, 10000));
    EXPECT_EQ(Mode_Requests().front(), std::make_pair(0x00, 0x44));
}

// Editing shortcuts and keys with Alt or Meta force no injector in any 3D window (Ctrl+A, Ctrl+Z and Ctrl+C once
// sent 22 00 F4, 22 00 E4 and 22 00 A4); letters typed on a text page of the configuration window are text. The
// controller hears nothing but polls.
TEST_F(Sorvik_Injectors_E2E, EditingShortcutsAndTypedTextForceNoInjector)
{
    Start_Connected(Protocol_Class::Scripted);
    Controller->Clear_Records();
    const auto none_pressed = [&] {
        const Injector_Panels_3D& rows = *Program->Injectors->Rows;
        for (int i = 0; i < rows.Rows_Built(); ++i)
            if (rows.Row_At(i).Cylinder->Is_Pressed())
                return false;
        return !rows.All_Button()->Is_Pressed();
    };
    struct Key_Case {
        Qt::KeyboardModifiers Modifiers;
        Qt::Key Key;
    };
    std::vector<Key_Case> cases;
    for (Qt::KeyboardModifiers m : { Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::AltModifier),
             Qt::KeyboardModifiers(Qt::MetaModifier), Qt::ControlModifier | Qt::ShiftModifier })
        for (Qt::Key key : { Qt::Key_A, Qt::Key_Z, Qt::Key_X, Qt::Key_C, Qt::Key_V, Qt::Key_F10, Qt::Key_F9 })
            cases.push_back({ m, key });
    for (Vector_Window* window : std::initializer_list<Vector_Window*> {
             Program->Form_CLB_3D, Program->Form_3D_Tools, Program->Form_3D_Indic }) {
        for (const Key_Case& c : cases) {
            QTest::keyClick(window, c.Key, c.Modifiers);
            EXPECT_TRUE(none_pressed()) << window->objectName().toStdString() << " " << int(c.Modifiers) << " "
                                        << c.Key;
            EXPECT_TRUE(window->isVisible()) << window->objectName().toStdString();
        }
    }
    // The car-data page takes letters as text, with or without Shift.
    Program->Form_3D_CFG->Open_3D_CFG_Page_Now(14);
    ASSERT_TRUE(Program->CLB_3D_Is_CFG_Text_Page());
    for (Qt::Key key : { Qt::Key_A, Qt::Key_Z, Qt::Key_C })
        for (Qt::KeyboardModifiers m : { Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier) })
            QTest::keyClick(Program->Form_3D_CFG, key, m);
    EXPECT_TRUE(none_pressed());
    Program->Form_3D_CFG->close();

    const int polls = Controller->Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 3; }, 10000));
    EXPECT_TRUE(Mode_Requests().empty());
    EXPECT_EQ(Controller->State().Forced_Injectors, 0);
}

// Sorvik's rows of the programs' key table: the shared hot keys act from the main, Control, Indication and map
// windows, never with Ctrl, Alt or Meta (no vector window underlines a letter), never on the configuration window's
// car-data page where letters are typed (F10 neither), and never while the password window stands beside the
// windows.
TEST_F(Sorvik_Injectors_E2E, TheWindowsKeysByWindowFocusAndModifiers)
{
    Start_Connected(Protocol_Class::Scripted);
    const Qt::KeyboardModifiers none;
    using D = Key_Did;
    const std::vector<Key_Row> rows = {
        { "main", "window", none, Qt::Key_C, D::Injector_Forced },
        { "main", "window", Qt::ControlModifier, Qt::Key_C, D::Nothing },
        { "main", "window", Qt::ControlModifier, Qt::Key_A, D::Nothing },
        { "main", "window", Qt::MetaModifier, Qt::Key_Z, D::Nothing },
        { "main", "window", Qt::AltModifier, Qt::Key_V, D::Nothing },
        { "main", "window", Qt::ControlModifier, Qt::Key_F10, D::Nothing },
        { "Control", "window", none, Qt::Key_X, D::Injector_Forced },
        { "Control", "window", Qt::ControlModifier, Qt::Key_X, D::Nothing },
        { "Control", "window", Qt::AltModifier, Qt::Key_A, D::Nothing },
        { "Indication", "window", none, Qt::Key_A, D::Injector_Forced },
        { "Indication", "window", Qt::MetaModifier, Qt::Key_C, D::Nothing },
        { "map", "window", none, Qt::Key_Z, D::Injector_Forced },
        { "map", "window", Qt::ControlModifier, Qt::Key_Z, D::Nothing },
        { "configuration, car data", "window", none, Qt::Key_C, D::Nothing },
        { "configuration, car data", "window", Qt::ShiftModifier, Qt::Key_V, D::Nothing },
        { "configuration, car data", "window", none, Qt::Key_F10, D::Nothing },
        { "main", "password window open", none, Qt::Key_V, D::Nothing },
        { "Control", "password window open", none, Qt::Key_C, D::Nothing },
    };
    Injector_Panels_3D& injectors = *Program->Injectors->Rows;
    Key_Table_Program program;
    program.Controller = Controller.get();
    program.Forced = [&] {
        for (int i = 0; i < injectors.Rows_Built(); ++i)
            if (injectors.Row_At(i).Cylinder->Is_Pressed())
                return true;
        return injectors.All_Button()->Is_Pressed();
    };
    // Sorvik reads on its own between the fitter's actions: the writes count.
    program.Heard = [&] { return Key_Table_Writes(*Controller); };
    program.Arrange = [&](const Key_Row& row) -> QWidget* {
        const std::string name = row.Window;
        const std::string focus = row.Focus;
        Vector_Window* window = name == "Control" ? static_cast<Vector_Window*>(Program->Form_3D_Tools)
            : name == "Indication"                ? static_cast<Vector_Window*>(Program->Form_3D_Indic)
            : name == "map"                       ? static_cast<Vector_Window*>(Program->Form_3D_MapRPM)
            : name == "main"                      ? static_cast<Vector_Window*>(Program->Form_CLB_3D)
                                                  : static_cast<Vector_Window*>(Program->Form_3D_CFG);
        if (window == Program->Form_3D_MapRPM)
            Program->Tools_3D->Open_Map_Window();
        if (window == Program->Form_3D_CFG) {
            Program->Form_3D_CFG->Open_3D_CFG_Page_Now(14);
            EXPECT_TRUE(Program->CLB_3D_Is_CFG_Text_Page());
        }
        window->show();
        window->activateWindow();
        window->setFocus();
        if (focus == "password window open") {
            Program->Form_3D_PSW->show();
            window->activateWindow();
            window->setFocus();
        }
        return window;
    };
    program.Tidy = [&] {
        Program->Form_3D_PSW->hide();
        Program->Form_3D_CFG->close();
        Program->Form_3D_MapRPM->close();
        for (int i = 0; i < injectors.Rows_Built(); ++i)
            if (injectors.Row_At(i).Cylinder->Is_Pressed())
                Press(injectors.Row_At(i).Cylinder);
        if (injectors.All_Button()->Is_Pressed())
            Press(injectors.All_Button());
    };
    // F10 would ask to close the program first.
    Question_Answerer no(QMessageBox::No);
    Run_Key_Table(program, rows);
    EXPECT_TRUE(no.Asked.isEmpty()) << no.Asked.join(QLatin1Char('|')).toStdString();
}

TEST_F(Sorvik_Injectors_E2E, ErrorLineListsTheControllersErrors)
{
    Start_Connected(Protocol_Class::Scripted);
    Vector_Label* line = Program->Form_CLB_3D->HudLabel_3D_Errors;
    // The texts as the built-in English has them: "... The ECU works normally." ends its own sentence and gets no
    // second dot; the sensor texts get ". ".
    const QString ok = QStringLiteral("Errors are not present. The ECU works normally. ");
    ASSERT_EQ(Context.Lang_Text(QStringLiteral("Memo_ERR_OK")), ok.trimmed());
    ASSERT_TRUE(test_support::Wait_Until([&] { return line->Text() == ok; }, 10000)) << line->Text().toStdString();
    EXPECT_EQ(line->Colour().rgba(), Program->Look->Font_3D.Colour);
    // The vaporizer-temperature and manifold-pressure sensors fail.
    Controller->State().Live.Error_Byte_1 = 0x01;
    Controller->State().Live.Error_Byte_2 = 0x10;
    const QString errors
        = QStringLiteral("Vaporizer temperature sensor - fatal error. Manifold pressure sensor - fatal error. ");
    ASSERT_TRUE(test_support::Wait_Until([&] { return line->Text() == errors; }, 10000)) << line->Text().toStdString();
    EXPECT_EQ(line->Colour().rgba(), Program->Look->Colours.Value("Color_3D_Txt_Error"));
}

// A font request restyles the main window: its labels, boxes and the diagram's scales take all four parts, the
// auto-calibration and full-size buttons only family and colour; the diagram's own request (7) reaches its scales.
TEST_F(Sorvik_Injectors_E2E, FontRequestsRestyleTheMainWindowAndTheDiagram)
{
    Context.Serial_Port_List = [] { return QStringList {}; };
    Start_Program();
    TForm_CLB_3D& main = *Program->Form_CLB_3D;
    const auto applied = [&](const QString& family) {
        return test_support::Wait_Until(
            [&] {
                return main.Find_As<Vector_Label>(QStringLiteral("HudLabel_CLB_3D_Position"))->Font().family()
                    == family;
            },
            2000);
    };
    Program->Look->Font_3D.Family = QStringLiteral("Courier");
    Program->Look->Font_3D.Size = 13;
    Program->Look->Font_3D.Colour = 0xFF204060;
    Program->Look->Font_3D_Queue_Update(1);
    ASSERT_TRUE(applied(QStringLiteral("Courier")));
    auto* idle = main.Find_As<Vector_Check_Box>(QStringLiteral("CheckBox_CLB_3D_Idle"));
    EXPECT_EQ(idle->Font().family(), "Courier");
    EXPECT_EQ(idle->Font().pixelSize(), 13);
    EXPECT_EQ(idle->Text_Colour_Of().rgba(), 0xFF204060u);
    auto* acb = main.Find_As<Vector_Button>(QStringLiteral("HudButton_3D_ACB"));
    EXPECT_EQ(acb->Font().family(), "Courier");
    EXPECT_NE(acb->Font().pixelSize(), 13);
    EXPECT_EQ(acb->Text_Colour_Of().rgba(), 0xFF204060u);

    Program->Look->Font_3D.Family = QStringLiteral("Monospace");
    Program->Look->Font_3D_Queue_Update(7);
    ASSERT_TRUE(applied(QStringLiteral("Monospace")));
    int scales = 0;
    QList<QGraphicsItem*> items = main.HUD().childItems();
    while (!items.isEmpty()) {
        QGraphicsItem* item = items.takeFirst();
        items += item->childItems();
        auto* label = qobject_cast<Vector_Label*>(item->toGraphicsObject());
        if (label && label->objectName() == QLatin1String("Label_CLB_3D_Scale")) {
            ++scales;
            EXPECT_EQ(label->Font().family(), "Monospace");
        }
    }
    EXPECT_GE(scales, 6);
}

TEST_F(Sorvik_Injectors_E2E, TextPagesKeepTheirLettersAndF10AsksThenClosesEveryWindow)
{
    Context.Serial_Port_List = [] { return QStringList {}; };
    Start_Program();
    Injector_Panels_3D& rows = *Program->Injectors->Rows;
    ASSERT_GT(rows.Rows_Built(), 0);
    // The car-data page takes typed text: Z is a letter there, not cylinder 1.
    Program->Form_3D_CFG->Open_3D_CFG_Page_Now(14);
    ASSERT_TRUE(Program->Form_3D_CFG->isVisible());
    ASSERT_TRUE(Program->CLB_3D_Is_CFG_Text_Page());
    {
        // F10 there would ask to close the program.
        Question_Answerer no(QMessageBox::No);
        QTest::keyClick(Program->Form_3D_CFG, Qt::Key_Z);
        QTest::keyClick(Program->Form_3D_CFG, Qt::Key_F10);
        EXPECT_TRUE(no.Asked.isEmpty());
    }
    EXPECT_FALSE(rows.Row_At(0).Cylinder->Is_Pressed());
    // Closed again: Z flips cylinder 1.
    Program->Form_3D_CFG->close();
    QTest::keyClick(Program->Form_CLB_3D, Qt::Key_Z);
    EXPECT_TRUE(rows.Row_At(0).Cylinder->Is_Pressed());

    ASSERT_TRUE(Program->Form_3D_Tools->isVisible());
    ASSERT_TRUE(Program->Form_3D_Indic->isVisible());
    // F10 asks first; No leaves every window as it was.
    {
        Question_Answerer no(QMessageBox::No);
        QTest::keyClick(Program->Form_3D_Indic, Qt::Key_F10);
        EXPECT_EQ(no.Asked, QStringList { "Close the program?" });
    }
    EXPECT_TRUE(Program->Form_CLB_3D->isVisible());
    EXPECT_TRUE(Program->Form_3D_Tools->isVisible());
    EXPECT_TRUE(Program->Form_3D_Indic->isVisible());
    Question_Answerer yes(QMessageBox::Yes);
    QTest::keyClick(Program->Form_3D_Indic, Qt::Key_F10);
    EXPECT_EQ(yes.Asked.size(), 1);
    EXPECT_FALSE(Program->Form_CLB_3D->isVisible());
    EXPECT_FALSE(Program->Form_3D_Tools->isVisible());
    EXPECT_FALSE(Program->Form_3D_Indic->isVisible());
    EXPECT_FALSE(Program->Form_3D_CFG->isVisible());
}

// The equalise hint over the running program (offline, so nothing is sent): both fuels' averages complete, a
// difference of 40 (0.4 ms in the map's unit) at point 3 of a nine-point map.
TEST_F(Sorvik_Injectors_E2E, CompleteAveragesOfferEqualiseAndItShiftsTwoPoints)
{
    // Nineteen samples of twenty: not complete.
    Injection_Averaging& averaging = Start_Equalise_Case(19);
    Injector_Panels_3D& rows = *Program->Injectors->Rows;
    auto& map = Context.Calibration.Map;
    Program->Injectors->Row_Averages.On_Gas = { 400, 400, 400, 400 };

    for (int mode : { Work_State_Petrol, Work_State_Gas }) {
        Context.Live.Work_State = mode;
        Program->Injectors->Check_Averages_Ready();
    }
    EXPECT_FALSE(rows.Equalise_Button()->isEnabled());
    Fill_Buffers(averaging, 20);
    Context.Live.Work_State = Work_State_Petrol;
    Program->Injectors->Check_Averages_Ready();
    EXPECT_FALSE(rows.Equalise_Button()->isEnabled());
    Context.Live.Work_State = Work_State_Gas;
    Program->Injectors->Check_Averages_Ready();
    ASSERT_TRUE(rows.Equalise_Button()->isEnabled());
    EXPECT_TRUE(rows.Equalise_Frame()->isVisible());
    EXPECT_TRUE(Program->Injectors->Timer_AC.isActive());
    EXPECT_EQ(Program->Injectors->Timer_AC.interval(), 60000);

    emit rows.Equalise_Button()->Clicked();
    // Points 2 and 3 move by 0.4 ms; the others stay.
    EXPECT_EQ(map.CLB_Petrol_Points[1], 2000);
    EXPECT_EQ(map.CLB_Petrol_Points[2], 4400);
    EXPECT_EQ(map.CLB_Petrol_Points[3], 6400);
    EXPECT_EQ(map.CLB_Petrol_Points[4], 8000);
    EXPECT_FALSE(rows.Equalise_Button()->isEnabled());
    EXPECT_FALSE(Program->Injectors->Timer_AC.isActive());
    // The petrol side is measured again, and the averaging starts over with its blink.
    EXPECT_EQ(Program->Injectors->Row_Averages.On_Petrol[0], 0);
    EXPECT_EQ(rows.Row_At(0).Petrol_Label_1->Text(), "0.00");
    EXPECT_EQ(rows.Row_At(0).Petrol_Label_2->Text(), "0.00");
    EXPECT_EQ(averaging.Petrol[0].Count, 0);
    EXPECT_TRUE(Program->Injectors->Timer_AVR_Blink.isActive());
}

// An equalise that would move the current point past the next one (the curve would fold back) is never offered; a
// map that changed after the offer so that the shift would fold it is refused when "=" is pressed: the map stays,
// nothing is asked of the link, the hint goes and the message says why.
TEST_F(Sorvik_Injectors_E2E, EqualiseThatWouldFoldTheCurveIsRefused)
{
    Start_Equalise_Case(20);
    Injector_Panels_3D& rows = *Program->Injectors->Rows;
    auto& map = Context.Calibration.Map;
    const auto measure = [&] {
        for (int mode : { Work_State_Petrol, Work_State_Gas }) {
            Context.Live.Work_State = mode;
            Program->Injectors->Check_Averages_Ready();
        }
    };
    // 2.8 ms more petrol on gas: point 3 (6 ms) would land at 8.8 ms, past point 4 (8 ms), though inside the axis.
    Program->Injectors->Row_Averages.On_Gas = { 460, 460, 460, 460 };
    measure();
    EXPECT_FALSE(rows.Equalise_Button()->isEnabled());
    // 0.4 ms is offered; then point 4 comes down to 6.2 ms, below where point 3 would go.
    Program->Injectors->Row_Averages.On_Gas = { 400, 400, 400, 400 };
    measure();
    ASSERT_TRUE(rows.Equalise_Button()->isEnabled());
    map.CLB_Petrol_Points[4] = 6200;
    const auto petrol = map.CLB_Petrol_Points;
    const int history = Program->Diagram->View->History.Count();
    Context.Link.Pending_Request = 0;

    emit rows.Equalise_Button()->Clicked();
    EXPECT_EQ(map.CLB_Petrol_Points, petrol);
    EXPECT_EQ(Context.Link.Pending_Request, 0);
    EXPECT_EQ(Program->Diagram->View->History.Count(), history);
    EXPECT_FALSE(rows.Equalise_Button()->isEnabled());
    EXPECT_EQ(Program->Last_Message_Kind, 13);
    EXPECT_TRUE(Program->Last_Message_Text.startsWith(QStringLiteral("Equalise not applied: it would put the map's "
                                                                     "petrol times out of order")))
        << Program->Last_Message_Text.toStdString();
    EXPECT_EQ(Program->Form_3D_MSG->MSG_3D_Kind(), 13);
}

TEST_F(Sorvik_Injectors_E2E, SmallDifferencesOfferNothingAndTheHintExpires)
{
    Injection_Averaging& averaging = Start_Equalise_Case(20);
    Injector_Panels_3D& rows = *Program->Injectors->Rows;
    const auto check = [&](int on_gas_first) {
        Program->Injectors->Row_Averages.On_Gas = { on_gas_first, 390, 390, 390 };
        for (int mode : { Work_State_Petrol, Work_State_Gas }) {
            Context.Live.Work_State = mode;
            Program->Injectors->Check_Averages_Ready();
        }
        return rows.Equalise_Button()->isEnabled();
    };
    EXPECT_FALSE(check(395));
    EXPECT_FALSE(check(385));
    EXPECT_TRUE(check(396));
    // 60 s later the hint goes and the other fuel's side is measured again.
    QMetaObject::invokeMethod(&Program->Injectors->Timer_AC, "timeout");
    EXPECT_FALSE(rows.Equalise_Button()->isEnabled());
    EXPECT_EQ(Program->Injectors->Row_Averages.On_Petrol[0], 0);
    EXPECT_EQ(averaging.Petrol[0].Count, 0);
    EXPECT_EQ(averaging.Gas[0].Count, 20);
    // The blink of a fresh averaging holds the hint back.
    Program->Injectors->Row_Averages.On_Petrol = { 390, 390, 390, 390 };
    averaging.Petrol[0].Count = 20;
    Program->Injectors->Restart_Averaging();
    EXPECT_FALSE(check(396));
}

TEST_F(Sorvik_Injectors_E2E, LightsBlinkUntilTheFirstAverageIsComplete)
{
    Context.Serial_Port_List = [] { return QStringList {}; };
    Start_Program();
    Injector_Panels_3D& rows = *Program->Injectors->Rows;
    auto& averaging = Context.Link_Owner->Session()->Reactions().Averaging;
    // A decoded reply in petrol mode.
    Context.Live.Valid = true;
    Context.Live.Work_State = Work_State_Petrol;
    Program->Injectors->Live();
    ASSERT_TRUE(rows.Row_At(0).Petrol_Light_1->isVisible());
    averaging.Petrol[0].Count = 3;
    Program->Injectors->Restart_Averaging();
    ASSERT_TRUE(Program->Injectors->Timer_AVR_Blink.isActive());
    QMetaObject::invokeMethod(&Program->Injectors->Timer_AVR_Blink, "timeout");
    EXPECT_FALSE(rows.Row_At(0).Petrol_Light_1->isVisible());
    EXPECT_FALSE(rows.Row_At(3).Petrol_Light_1->isVisible());
    // A reply while blinking leaves the lights to the blink.
    Program->Injectors->Live();
    EXPECT_FALSE(rows.Row_At(0).Petrol_Light_1->isVisible());
    QMetaObject::invokeMethod(&Program->Injectors->Timer_AVR_Blink, "timeout");
    EXPECT_TRUE(rows.Row_At(0).Petrol_Light_1->isVisible());
    QMetaObject::invokeMethod(&Program->Injectors->Timer_AVR_Blink, "timeout");
    averaging.Petrol[0].Count = averaging.Samples();
    QMetaObject::invokeMethod(&Program->Injectors->Timer_AVR_Blink, "timeout");
    EXPECT_FALSE(Program->Injectors->Timer_AVR_Blink.isActive());
    EXPECT_TRUE(rows.Row_At(0).Petrol_Light_1->isVisible());
}

TEST_F(Sorvik_Injectors_E2E, TheSwitchPageShowsTheSameLamps)
{
    Context.Serial_Port_List = [] { return QStringList {}; };
    Start_Program();
    Program->Form_3D_CFG->Open_3D_CFG_Page_Now(8);
    ASSERT_TRUE(Program->Form_3D_CFG->isVisible());
    const auto copy = [&](uint8_t id) {
        const uint8_t index = Program->Form_3D_CFG->Model().Table.Find_Object(id, Object_Kind::Circle);
        return dynamic_cast<Vector_Filled_Shape*>(Program->Form_3D_CFG->Item_Of(Pool_Kind::Circles, index));
    };
    for (uint8_t id = 72; id <= 78; ++id)
        ASSERT_NE(copy(id), nullptr) << int(id);
    const QColor petrol = QColor::fromRgba(Program->Look->Colours.Value("Color_3D_LED_Petrol"));
    const QColor gas = QColor::fromRgba(Program->Look->Colours.Value("Color_3D_LED_Gas"));
    Context.Live.Work_State = Work_State_Petrol;
    Program->Injectors->Show_Mode_Lamps();
    EXPECT_EQ(copy(77)->Fill(), petrol);
    EXPECT_NE(copy(72)->Fill(), gas);
    // Automatic: green 5 (element 72) lit with the yellow lamp.
    Context.Live.Work_State = Work_State_Automatic;
    Program->Injectors->Show_Mode_Lamps();
    EXPECT_EQ(copy(72)->Fill(), gas);
    EXPECT_NE(copy(76)->Fill(), gas);
    EXPECT_EQ(copy(77)->Fill(), petrol);
}

// A dealer's copy runs under its own name: the switch shows the dealer's "Name_Pult", or nothing without it.
TEST_F(Sorvik_Injectors_E2E, ADealersCopyShowsItsOwnFirmName)
{
    Context.Serial_Port_List = [] { return QStringList {}; };
    Context.Install_Folder = Base.path();
    for (const bool with_key : { true, false }) {
        SCOPED_TRACE(with_key);
        Program.reset();
        ASSERT_TRUE(Write(QStringLiteral("GasDealer.ini"),
            with_key ? QByteArray("Name_Pult                         Dealer Gas {}\r\n") : QByteArray("\r\n")));
        Program = std::make_unique<Sorvik_Program>(Context, QStringList { Base.filePath(QStringLiteral("GasDealer")) });
        Program->Start();
        auto* firm = Program->Form_3D_Tools->Find_As<Vector_Label>(QStringLiteral("HudLabel_3D_Tools_FirmName"));
        ASSERT_NE(firm, nullptr);
        EXPECT_EQ(firm->Text(), with_key ? QStringLiteral("Dealer Gas") : QString());
    }
    // Our own name shows the maker, whatever the file says.
    Program.reset();
    ASSERT_TRUE(Write(QStringLiteral("Sorvik.ini"), "Name_Pult                         Dealer Gas {}\r\n"));
    Start_Program();
    EXPECT_EQ(
        Program->Form_3D_Tools->Find_As<Vector_Label>(QStringLiteral("HudLabel_3D_Tools_FirmName"))->Text(), "Vireto");
}

// The rows show averages: with averaging on, every petrol buffer fills over the replies, and the petrol-mode
// labels show the average of the last samples, cut to 10 us.
TEST_F(Sorvik_Injectors_E2E, RowsShowTheAveragesOfTheReplies)
{
    Start_Connected(Protocol_Class::Scripted, "GEN_Averaging                     True {}\nGEN_Averaging_Num 5 {}\n");
    const auto& averaging = Context.Link_Owner->Session()->Reactions().Averaging;
    EXPECT_EQ(averaging.Samples(), 5);
    const int n = Program->Injectors->Rows->Rows_Built();
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Tools_3D_Buffers_Ready(averaging.Petrol, n, 5) && Context.Live.Shown_Petrol_Time[0] > 0; },
        15000));
    // The label is the shown (averaged) time of the last reply, never the raw one when they differ.
    ASSERT_TRUE(test_support::Wait_Until(
        [&] {
            return Program->Injectors->Rows->Row_At(0).Petrol_Label_1->Text()
                == Inject_3D_Time_Text(Context.Live.Shown_Petrol_Time[0]);
        },
        5000));
    EXPECT_EQ(Program->Injectors->Row_Averages.On_Petrol[0], Context.Live.Shown_Petrol_Time[0] / 10);
}

TEST_F(Sorvik_Injectors_E2E, AnInjectionStopResetsTheOtherFuelsAverage)
{
    Context.Serial_Port_List = [] { return QStringList {}; };
    Start_Program();
    Context.Configuration->Inject_Num = 4;
    auto& averaging = Context.Link_Owner->Session()->Reactions().Averaging;
    Context.Live.Work_State = Work_State_Gas;
    Context.Live.Petrol_Time = { 3000, 3000, 3000, 3000 };
    Program->Injectors->Row_Averages.On_Petrol = { 300, 300, 300, 300 };
    averaging.Petrol[0].Count = 20;
    averaging.Gas[0].Count = 20;
    Program->Injectors->Live();
    EXPECT_EQ(Program->Injectors->Row_Averages.On_Petrol[0], 300);
    // The engine stops injecting: the petrol side (measured in petrol mode) must be measured again.
    Context.Live.Petrol_Time = {};
    Program->Injectors->Live();
    EXPECT_EQ(Program->Injectors->Row_Averages.On_Petrol[0], 0);
    EXPECT_EQ(averaging.Petrol[0].Count, 0);
    EXPECT_EQ(averaging.Gas[0].Count, 20);
    EXPECT_EQ(Program->Injectors->Rows->Row_At(0).Petrol_Label_1->Text(), "0.00");
    // Still stopped: nothing more to reset.
    averaging.Petrol[0].Count = 7;
    Program->Injectors->Live();
    EXPECT_EQ(averaging.Petrol[0].Count, 7);
}

// A car file of another cylinder count: the rows follow the file at once, and the Control window says that the
// controller keeps its own count. Without a link nothing is said.
TEST_F(Sorvik_Injectors_E2E, RowsFollowALoadedFileAndTheControlWindowNamesBothCounts)
{
    Start_Connected(Protocol_Class::Scripted);
    Vector_Label* note = Program->Form_3D_Tools->Cylinder_Note_Label();
    ASSERT_TRUE(note);
    EXPECT_FALSE(note->isVisible());
    const QString path = Base.filePath(QStringLiteral("EIGHT.cfg"));
    Answered_File_Dialogs dialogs;
    Save_With_Cylinders(dialogs, path, "8");

    dialogs.Open_Path = path;
    {
        // The load says that the controller keeps its own configuration until the loaded one is written; No.
        Question_Answerer no(QMessageBox::No);
        Program->Tools_3D->Open_Car_File();
        ASSERT_EQ(no.Asked.size(), 1);
        EXPECT_TRUE(no.Asked[0].contains(QStringLiteral("loaded into the program only"))) << no.Asked[0].toStdString();
    }
    ASSERT_EQ(Context.Configuration->Inject_Num, 8);
    EXPECT_EQ(Program->Injectors->Rows->Rows_Built(), 8);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->Text(), QStringLiteral("file: 8 cylinders, controller: 4"));
    // Replies keep both: the controller was not asked to take the file's count.
    const int polls = Controller->Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 3; }, 10000));
    EXPECT_EQ(Program->Injectors->Rows->Rows_Built(), 8);
    EXPECT_EQ(Controller->State().Cylinders(), 4);
    EXPECT_EQ(note->Text(), QStringLiteral("file: 8 cylinders, controller: 4"));

    Controller->Vanish();
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Link.Link_Connected; }, 20000));
    EXPECT_FALSE(note->isVisible());
}

// Yes to the question after a load while connected sends the loaded configuration, map and factors at once: the
// controller takes the file's cylinder count, and the Control window's note on differing counts goes.
TEST_F(Sorvik_Injectors_E2E, YesAfterALoadWhileConnectedTransmitsTheLoadedConfiguration)
{
    Start_Connected(Protocol_Class::Scripted);
    const QString path = Base.filePath(QStringLiteral("SIX.cfg"));
    Answered_File_Dialogs dialogs;
    Save_With_Cylinders(dialogs, path, "6");
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Pending_Request == 0; }, 10000));
    ASSERT_EQ(Controller->State().Cylinders(), 4);

    dialogs.Open_Path = path;
    {
        Question_Answerer yes(QMessageBox::Yes);
        Program->Tools_3D->Open_Car_File();
        ASSERT_EQ(yes.Asked.size(), 1);
    }
    Vector_Label* note = Program->Form_3D_Tools->Cylinder_Note_Label();
    ASSERT_TRUE(note);
    EXPECT_EQ(note->Text(), QStringLiteral("file: 6 cylinders, controller: 4"));
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->State().Cylinders() == 6; }, 20000));
    EXPECT_TRUE(test_support::Wait_Until([&] { return !note->isVisible(); }, 10000)) << note->Text().toStdString();
}

// Sorvik reads no configuration from a class-0x35 controller: its rows stay at the factory count and the Control
// window says the controller's count is unknown.
TEST_F(Sorvik_Injectors_E2E, AClass35ControllerSaysItsCylinderCountIsNotRead)
{
    ASSERT_TRUE(Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained)))
        << Plug_Error.toStdString();
    ASSERT_TRUE(Name_Port());
    Start_Program();
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 2; }, 20000));
    EXPECT_EQ(Controller->State().Cylinders(), 4);
    EXPECT_EQ(Program->Injectors->Rows->Rows_Built(), Context.Configuration->Inject_Num);
    Vector_Label* note = Program->Form_3D_Tools->Cylinder_Note_Label();
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->Text(), QStringLiteral("cylinder count not read from this controller"));
}

// An 8-cylinder file loaded over a 4-cylinder controller, No: the question named every step that writes the loaded
// data and what differs. The first node step asks again before it writes; No leaves the controller as it was (no
// frame wrote anything) and puts the node back. Yes to the next step writes it all, and it reads back equal.
TEST_F(Sorvik_Injectors_E2E, NoAfterAConnectedLoadHoldsUntilAStepAsksAgain)
{
    Start_Connected(Protocol_Class::Scripted);
    const QString path = Base.filePath(QStringLiteral("EIGHT.cfg"));
    Answered_File_Dialogs dialogs;
    Save_With_Cylinders(dialogs, path, "8");
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Pending_Request == 0; }, 10000));
    ASSERT_EQ(Controller->State().Cylinders(), 4);
    const auto params = Controller->State().Params;
    const QByteArray car_name = Controller->State().Car_Name;
    const auto map_words = [&] {
        std::vector<int> words;
        for (const auto& p : Controller->State().Map)
            words.insert(words.end(), { p.Slope_x128, p.Gas, p.Petrol });
        return words;
    };
    const std::vector<int> map = map_words();
    const auto names_everything = [](const QString& asked) {
        for (const char* part : { "a step of a diagram node", "a change of the correction map",
                 "a save of the car data", "file: 8 cylinders, controller: 4" })
            if (!asked.contains(QLatin1String(part)))
                return false;
        return true;
    };

    dialogs.Open_Path = path;
    {
        Question_Answerer no(QMessageBox::No);
        Program->Tools_3D->Open_Car_File();
        ASSERT_EQ(no.Asked.size(), 1);
        EXPECT_TRUE(names_everything(no.Asked[0])) << no.Asked[0].toStdString();
    }
    ASSERT_EQ(Context.Configuration->Inject_Num, 8);
    Controller->Clear_Records();

    Diagram_View_3D& diagram = *Program->Diagram->View;
    const auto step_node = [&] {
        Vector_Circle* c = diagram.Node_Circles[3];
        emit c->Mouse_Down(Qt::LeftButton, { 7, 7 });
        emit c->Mouse_Move(Qt::LeftButton, QPointF(7, -13));
        emit c->Mouse_Up(Qt::LeftButton, QPointF(7, -13));
    };
    const auto& program_map = Context.Calibration.Map;
    const auto gas_before = program_map.CLB_Gas_Points;
    const auto petrol_before = program_map.CLB_Petrol_Points;
    const auto node_places = [&] {
        std::vector<QPointF> places;
        for (const Vector_Circle* c : diagram.Node_Circles)
            places.push_back(c->scenePos());
        return places;
    };
    // The curve on the screen as the replies since the load left it.
    const int polls_after_load = Controller->Count_Received('#');
    ASSERT_TRUE(
        test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls_after_load + 2; }, 10000));
    const std::vector<QPointF> places_before = node_places();
    {
        Question_Answerer no(QMessageBox::No);
        step_node();
        ASSERT_NE(program_map.CLB_Gas_Points, gas_before) << "the drag moved the node";
        ASSERT_NE(node_places(), places_before) << "the drag moved the node on the screen";
        ASSERT_TRUE(test_support::Wait_Until([&] { return !no.Asked.isEmpty(); }, 10000)) << "the step asks first";
        EXPECT_EQ(no.Asked.size(), 1);
        EXPECT_TRUE(names_everything(no.Asked[0])) << no.Asked[0].toStdString();
    }
    // The refused node is back where it was, in the map and on the screen.
    EXPECT_EQ(program_map.CLB_Gas_Points, gas_before);
    EXPECT_EQ(program_map.CLB_Petrol_Points, petrol_before);
    EXPECT_EQ(node_places(), places_before);
    const int polls = Controller->Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 5; }, 20000));
    EXPECT_EQ(Controller->State().Cylinders(), 4);
    EXPECT_TRUE(Controller->State().Params == params) << "no parameter was written";
    EXPECT_EQ(Controller->State().Car_Name, car_name);
    EXPECT_EQ(map_words(), map);
    // The emulator's log of the frames it took since the load: not one of them writes.
    for (const QByteArray& f : Controller->Received_Frames())
        EXPECT_FALSE(Monkey_Is_Write_Frame(f)) << "a write reached the controller: " << f.toHex(' ').data();
    // Nothing moved since: the curve stays where the refusal put it.
    EXPECT_EQ(program_map.CLB_Gas_Points, gas_before);
    EXPECT_EQ(node_places(), places_before);

    // The diagram takes no step for 2 s after one was sent or refused.
    ASSERT_TRUE(test_support::Wait_Until([&] { return !diagram.Phases.Input_Locked(); }, 5000));
    {
        Question_Answerer yes(QMessageBox::Yes);
        step_node();
        ASSERT_TRUE(test_support::Wait_Until([&] { return !yes.Asked.isEmpty(); }, 10000));
    }
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->State().Cylinders() == 8; }, 20000));
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Pending_Request == 0; }, 20000));
    // Read back: the controller's map is the one the program holds.
    ASSERT_TRUE(test_support::Wait_Until(
        [&] {
            for (int i = 0; i <= Context.Calibration.Map.CLB_Last_Point; ++i)
                if (Controller->State().Map[size_t(i)].Gas != Context.Calibration.Map.CLB_Gas_Points[size_t(i)])
                    return false;
            return true;
        },
        20000));
}
