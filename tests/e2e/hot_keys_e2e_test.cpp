// ViretoGAS's single-key commands over the emulator: a key acts only with the focus on the page, never while a
// field takes typing or a modal dialog is open; Default (button or key D) asks first, naming what it replaces.
#include "calibration/calibration_map.h"
#include "calibration/forms/calibration_page.h"
#include "calibration/forms/general_page.h"
#include "config/forms/configuration_page.h"
#include "controller_emulator/controller_emulator.h"
#include "emulator_frames.h"
#include "key_table.h"
#include "link/link_session.h"
#include "platform/forms/cfg_up_down.h"
#include "program/forms/form_psw.h"
#include "program/program_link.h"
#include "question_answerer.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/errors_page.h"
#include "ui2d/forms/form_qg_input.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/viretogas_windows.h"
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

class Hot_Keys_E2E : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    void TearDown() override
    {
        Program.reset();
        Controller.reset();
    }
    void Plug_And_Start(bool save_load_data = false, bool start_panel = false)
    {
        ASSERT_TRUE(Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 450, Protocol_Class::Scripted)))
            << Plug_Error.toStdString();
        ASSERT_TRUE(Name_Port(QByteArray("Show_New_Car ") + (start_panel ? "False" : "True")
            + " {}\nTransmit_Now False {}\nSave_Load_Data " + (save_load_data ? "True" : "False") + " {}\n"));
        Start_Program();
        Window = Program->Windows.Form_ViretoGAS;
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 20000));
        ASSERT_TRUE(test_support::Wait_Until([&] { return Window->Button_Gas_Fors[2]->isEnabled(); }, 10000));
        Window->show();
        Window->activateWindow();
    }
    // The mode requests as they reached the controller: p1 and p2 of every '"' frame.
    std::vector<std::pair<int, int>> Mode_Requests() const { return ::Mode_Requests(*Controller); }
    // The commands the controller received since its records were cleared, polls ('#') left out.
    QByteArray Commands_But_Polls() const
    {
        QByteArray commands = Controller->Received_Commands();
        commands.removeIf([](char c) { return c == '#'; });
        return commands;
    }
    // Two more polls: whatever a key had asked for would have gone out by then.
    void Wait_For_Polls(int more = 2)
    {
        const int polls = Controller->Count_Received('#');
        ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + more; }, 20000));
    }
    void Focus(QWidget* widget)
    {
        widget->show();
        widget->setFocus();
        ASSERT_TRUE(test_support::Wait_Until([&] { return QApplication::focusWidget() == widget; }))
            << widget->metaObject()->className();
    }

    TForm_ViretoGAS* Window = nullptr;
};

struct Blocked_Case {
    const char* Name;
    // Sets the situation up on the page; returns the widget the key is typed into.
    std::function<QWidget*(QWidget* page)> Arrange;
};

} // namespace

// A key typed into a line edit, a spin box or an editable combo box, or one that reaches the page while a modal
// dialog is open (the dialog has not taken the focus yet), forces no injector: C would send 22 00 44 (cylinder 3 on
// gas). The same key with the focus on the page forces it.
TEST_F(Hot_Keys_E2E, InjectorKeysActOnlyWithTheFocusOnThePage)
{
    ASSERT_NO_FATAL_FAILURE(Plug_And_Start());
    QWidget* page = Window->TabSheet_General;
    Window->PageControl_ViretoGAS->setCurrentWidget(page);
    Controller->Clear_Records();
    std::unique_ptr<QDialog> dialog;
    const Blocked_Case cases[] = {
        { "line edit",
            [&](QWidget* p) {
                auto* edit = new QLineEdit(p);
                Focus(edit);
                return edit;
            } },
        { "spin box",
            [&](QWidget* p) {
                auto* spin = new QSpinBox(p);
                Focus(spin);
                return spin;
            } },
        { "editable combo box",
            [&](QWidget* p) {
                auto* combo = new QComboBox(p);
                combo->setEditable(true);
                Focus(combo);
                return combo;
            } },
        { "modal dialog open",
            [&](QWidget* p) {
                p->setFocus();
                dialog = std::make_unique<QDialog>(Window);
                dialog->setWindowModality(Qt::ApplicationModal);
                dialog->show();
                return p;
            } },
    };
    for (const Blocked_Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QWidget* target = c.Arrange(page);
        for (Qt::Key key : { Qt::Key_C, Qt::Key_A, Qt::Key_M })
            QTest::keyClick(target, key);
        EXPECT_FALSE(Window->Button_Gas_Fors[2]->isChecked());
        EXPECT_FALSE(Window->Button_Gas_Fors_All->isChecked());
        EXPECT_EQ(Window->PageControl_ViretoGAS->currentWidget(), page);
        if (target != page)
            delete target;
        dialog.reset();
    }
    Wait_For_Polls();
    EXPECT_TRUE(Mode_Requests().empty());
    EXPECT_EQ(Commands_But_Polls(), "");

    // The focus on the page: C presses injector 3, and the controller is asked to force it.
    page->setFocus();
    QTest::keyClick(page, Qt::Key_C);
    EXPECT_TRUE(Window->Button_Gas_Fors[2]->isChecked());
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Mode_Requests().empty(); }, 10000));
    EXPECT_EQ(Mode_Requests().front(), std::make_pair(0x00, 0x44));
}

namespace
{

// Where the focus is when the key comes.
enum class Focus_Target { Page, Field, Read_Only_Field, List, Combo_Box, Dialog };

struct Key_Case {
    const char* Name;
    int Page;
    Focus_Target Focus;
    Qt::KeyboardModifiers Modifiers;
    Qt::Key Key;
};

const char* Target_Name(Focus_Target t)
{
    switch (t) {
    case Focus_Target::Page:
        return "page";
    case Focus_Target::Field:
        return "field";
    case Focus_Target::Read_Only_Field:
        return "read-only field";
    case Focus_Target::List:
        return "list";
    case Focus_Target::Combo_Box:
        return "combo box";
    case Focus_Target::Dialog:
        return "dialog";
    }
    return "";
}

} // namespace

// No key with Ctrl, Alt or Meta, and no key while a field (editable or not), a list, a combo box or a dialog has the
// focus, forces an injector or writes anything: the controller hears nothing but polls. Ctrl+A on the
// Configuration page once put every injector on gas (22 00 F4), Ctrl+C on the Calibration page forced injector 3,
// Alt+V (the start panel's letter) injector 4, and Alt+M (the Mode button's underlined letter) stepped the work mode.
TEST_F(Hot_Keys_E2E, EditingShortcutsAndKeysOfFieldsListsAndDialogsWriteNothing)
{
    ASSERT_NO_FATAL_FAILURE(Plug_And_Start());
    using F = Focus_Target;
    std::vector<Key_Case> cases = {
        { "select all on the configuration page", Main_Page::Configuration, F::Page, Qt::ControlModifier, Qt::Key_A },
        { "copy on the calibration page", Main_Page::Calibration, F::Page, Qt::ControlModifier, Qt::Key_C },
        { "Alt with a letter no button shows", Main_Page::General, F::Page, Qt::AltModifier, Qt::Key_V },
        { "letters in a read-only car field", Main_Page::Configuration, F::Read_Only_Field, {}, Qt::Key_V },
        { "default in a read-only car field", Main_Page::Configuration, F::Read_Only_Field, {}, Qt::Key_D },
        { "letters in a field", Main_Page::Configuration, F::Field, {}, Qt::Key_Z },
        { "letters in a list", Main_Page::Configuration, F::List, {}, Qt::Key_C },
        { "letters in a combo box", Main_Page::General, F::Combo_Box, {}, Qt::Key_A },
        { "letters in a dialog", Main_Page::General, F::Dialog, {}, Qt::Key_C },
        { "transmit in a dialog", Main_Page::Configuration, F::Dialog, {}, Qt::Key_T },
    };
    // Every editing shortcut, and Meta, with every command letter on every page; Alt with the injector letters (no
    // button shows them underlined).
    for (int page : { Main_Page::General, Main_Page::Configuration, Main_Page::Calibration, Main_Page::Settings })
        for (Qt::Key key :
            { Qt::Key_A, Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Z, Qt::Key_T, Qt::Key_D, Qt::Key_M, Qt::Key_R })
            for (Qt::KeyboardModifiers m : { Qt::KeyboardModifiers(Qt::ControlModifier),
                     Qt::KeyboardModifiers(Qt::MetaModifier), Qt::ControlModifier | Qt::ShiftModifier })
                cases.push_back({ "modifier", page, F::Page, m, key });
    for (int page : { Main_Page::General, Main_Page::Configuration, Main_Page::Calibration, Main_Page::Settings })
        for (Qt::Key key : { Qt::Key_A, Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Z })
            cases.push_back({ "Alt", page, F::Page, Qt::AltModifier, key });

    Controller->Clear_Records();
    // A question that a key opened by mistake is answered No and shows up here.
    Question_Answerer no(QMessageBox::No);
    for (const Key_Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " page " + std::to_string(c.Page) + " " + Target_Name(c.Focus)
            + " modifiers " + std::to_string(int(c.Modifiers)) + " key "
            + QKeySequence(c.Key).toString().toStdString());
        Window->PageControl_ViretoGAS->setCurrentIndex(c.Page);
        QWidget* page = Window->PageControl_ViretoGAS->currentWidget();
        std::unique_ptr<QWidget> made;
        QWidget* target = page;
        switch (c.Focus) {
        case F::Page:
            page->setFocus();
            break;
        case F::Field:
            made = std::make_unique<QLineEdit>(page);
            break;
        case F::Read_Only_Field: {
            auto edit = std::make_unique<QLineEdit>(page);
            edit->setReadOnly(true);
            made = std::move(edit);
            break;
        }
        case F::List:
            made = std::make_unique<QListWidget>(page);
            static_cast<QListWidget*>(made.get())->addItems({ QStringLiteral("one"), QStringLiteral("two") });
            break;
        case F::Combo_Box:
            made = std::make_unique<QComboBox>(page);
            static_cast<QComboBox*>(made.get())->addItems({ QStringLiteral("LPG"), QStringLiteral("CNG") });
            break;
        case F::Dialog:
            made = std::make_unique<QDialog>(Window);
            break;
        }
        if (made) {
            target = made.get();
            Focus(target);
            if (c.Focus == F::Dialog)
                made->activateWindow();
        }
        QTest::keyClick(target, c.Key, c.Modifiers);
        EXPECT_EQ(Window->PageControl_ViretoGAS->currentIndex(), c.Page);
        for (QPushButton* button : Window->Button_Gas_Fors)
            EXPECT_FALSE(button->isChecked()) << button->objectName().toStdString();
        EXPECT_FALSE(Window->Button_Gas_Fors_All->isChecked());
        made.reset();
        Window->activateWindow();
    }
    EXPECT_TRUE(no.Asked.isEmpty()) << no.Asked.join(QLatin1Char('|')).toStdString();
    Wait_For_Polls();
    EXPECT_TRUE(Mode_Requests().empty());
    EXPECT_EQ(Commands_But_Polls(), "");
}

// Alt with a button's underlined letter, in the active window, presses the button as its click does: "&Mode" steps
// the work mode (the controller is asked for it); Enter on the focused button presses it again.
TEST_F(Hot_Keys_E2E, AButtonsUnderlinedLetterWithAltPressesItAsItsClickDoes)
{
    ASSERT_NO_FATAL_FAILURE(Plug_And_Start());
    ASSERT_TRUE(test_support::Wait_Until([&] { return QApplication::activeWindow() == Window; }, 5000));
    QWidget* page = Window->TabSheet_General;
    Window->PageControl_ViretoGAS->setCurrentWidget(page);
    Focus(page);
    ASSERT_TRUE(Window->Button_WorkMode->text().contains(QLatin1Char('&')));
    Controller->Clear_Records();
    QTest::keyClick(page, Qt::Key_M, Qt::AltModifier);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Mode_Requests().size() == 1; }, 10000));
    EXPECT_EQ(QApplication::focusWidget(), Window->Button_WorkMode);
    QTest::keyClick(Window->Button_WorkMode, Qt::Key_Return);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Mode_Requests().size() == 2; }, 10000));
}

namespace
{

struct Default_Case {
    const char* Name;
    int Page;
    bool Save_Load_Data;
    // What the question names.
    const char* Question;
};

} // namespace

class Default_Question_E2E : public Hot_Keys_E2E, public ::testing::WithParamInterface<Default_Case>
{
};

// Default by key D (the button asks the same): the question names what the defaults replace. No changes nothing in
// memory or on screen and sends nothing; Yes puts the defaults in.
TEST_P(Default_Question_E2E, DefaultAsksFirstAndNoChangesNothing)
{
    const Default_Case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Plug_And_Start(c.Save_Load_Data));
    Configuration_Class& cfg = *Context.Configuration;
    Calibration_Map_Class& map = Context.Calibration.Map;
    Configuration_Page& cfg_page = *Window->TabSheet_Configuration;
    // Values away from the defaults, shown.
    cfg.PG_Temper = 55;
    cfg_page.Editor().CFG_Show();
    map.CLB_Gas_Points[3] += 500;
    const auto gas = map.CLB_Gas_Points;
    auto* temper = cfg_page.Control_As<CFG_Up_Down>(QStringLiteral("UpDown_CFG_PG_Temper"));
    ASSERT_NE(temper, nullptr);
    ASSERT_EQ(temper->Position(), 55);

    Window->PageControl_ViretoGAS->setCurrentIndex(c.Page);
    QWidget* page = Window->PageControl_ViretoGAS->currentWidget();
    page->setFocus();
    Controller->Clear_Records();
    {
        Question_Answerer no(QMessageBox::No);
        QTest::keyClick(page, Qt::Key_D);
        ASSERT_EQ(no.Asked.size(), 1);
        EXPECT_EQ(no.Asked[0].toStdString(), c.Question);
    }
    EXPECT_EQ(cfg.PG_Temper, 55);
    EXPECT_EQ(temper->Position(), 55);
    EXPECT_EQ(map.CLB_Gas_Points, gas);
    Wait_For_Polls();
    EXPECT_EQ(Commands_But_Polls(), "");

    Question_Answerer yes(QMessageBox::Yes);
    QTest::keyClick(page, Qt::Key_D);
    ASSERT_EQ(yes.Asked.size(), 1);
    const bool configuration = c.Page == 1;
    EXPECT_EQ(cfg.PG_Temper != 55, configuration);
    EXPECT_EQ(temper->Position() != 55, configuration);
    EXPECT_EQ(map.CLB_Gas_Points != gas, !configuration || c.Save_Load_Data);
}

INSTANTIATE_TEST_SUITE_P(Pages, Default_Question_E2E,
    testing::Values(Default_Case { "configuration", 1, false,
                        "Replace with the factory defaults:\n  - the configuration\n  - the RPM-dependence grid" },
        Default_Case { "configuration_with_its_map", 1, true,
            "Replace with the factory defaults:\n  - the configuration\n  - the calibration map\n  - the "
            "RPM-dependence grid" },
        Default_Case { "calibration_map", 2, false, "Replace with the factory defaults:\n  - the calibration map" }),
    [](const testing::TestParamInfo<Default_Case>& info) { return std::string(info.param.Name); });

// The main window's keys by page, focus, modifiers and key: the page keys from any focus (the Errors page's list
// kept F1-F4 once), no letter after a click on a control that takes no input until Tab moves on, no letter while
// the password window stands beside the window, the accelerators as their buttons' clicks, nothing with Ctrl or Meta.
TEST_F(Hot_Keys_E2E, TheMainWindowsKeysByPageFocusAndModifiers)
{
    ASSERT_NO_FATAL_FAILURE(Plug_And_Start());
    ASSERT_TRUE(test_support::Wait_Until([&] { return QApplication::activeWindow() == Window; }, 5000));
    namespace P = Main_Page;
    const Qt::KeyboardModifiers none;
    using D = Key_Did;
    const std::vector<Key_Row> rows = {
        { "Errors", "list", none, Qt::Key_F1, D::Page_Shown, P::General },
        { "Errors", "list", none, Qt::Key_F4, D::Page_Shown, P::Oscilloscope },
        { "Errors", "list", none, Qt::Key_F2, D::Page_Shown, P::Configuration },
        { "Errors", "list", Qt::ControlModifier, Qt::Key_F1, D::Nothing },
        { "Errors", "list", none, Qt::Key_C, D::Nothing },
        { "General", "greyed field clicked", none, Qt::Key_C, D::Nothing },
        { "General", "greyed field clicked", none, Qt::Key_A, D::Nothing },
        { "General", "greyed field clicked", none, Qt::Key_F2, D::Page_Shown, P::Configuration },
        { "General", "greyed field, then Tab", none, Qt::Key_C, D::Injector_Forced },
        { "General", "page", none, Qt::Key_C, D::Injector_Forced },
        { "General", "page", Qt::AltModifier, Qt::Key_M, D::Mode_Stepped },
        { "General", "page", Qt::ControlModifier, Qt::Key_M, D::Nothing },
        { "General", "page", Qt::MetaModifier, Qt::Key_M, D::Nothing },
        { "General", "Mode button", none, Qt::Key_Space, D::Mode_Stepped },
        { "General", "Mode button", none, Qt::Key_Return, D::Mode_Stepped },
        { "General", "password window open", none, Qt::Key_V, D::Nothing },
        { "General", "password window open", none, Qt::Key_C, D::Nothing },
        { "General", "password window open", none, Qt::Key_F2, D::Nothing },
        { "Configuration", "page", Qt::ControlModifier, Qt::Key_T, D::Nothing },
        { "Configuration", "page", Qt::AltModifier, Qt::Key_T, D::Transmitted },
    };
    // A greyed field on the page, as the car data's are before a car is named.
    auto* greyed = new QLineEdit(Window->TabSheet_General);
    greyed->setEnabled(false);
    greyed->show();
    const auto forced = [&] {
        return std::any_of(Window->Button_Gas_Fors.begin(), Window->Button_Gas_Fors.end(),
            [](const QPushButton* b) { return b->isChecked(); });
    };
    Key_Table_Program program;
    program.Controller = Controller.get();
    program.Forced = forced;
    program.Page = [&] { return Window->PageControl_ViretoGAS->currentIndex(); };
    // Between the fitter's actions the link only polls.
    program.Heard = [&] { return Commands_But_Polls(); };
    program.Arrange = [&](const Key_Row& row) -> QWidget* {
        const std::string name = row.Window;
        const std::string focus = row.Focus;
        Window->PageControl_ViretoGAS->setCurrentIndex(name == "Errors" ? P::Errors
                : name == "Configuration"                               ? P::Configuration
                                                                        : P::General);
        QWidget* page = Window->PageControl_ViretoGAS->currentWidget();
        Window->activateWindow();
        Focus(page);
        if (focus == "list") {
            Window->TabSheet_Errors->Memo_ERR->addItem(QStringLiteral("no errors"));
            Focus(Window->TabSheet_Errors->Memo_ERR);
        } else if (focus.starts_with("greyed field")) {
            QTest::mouseClick(greyed, Qt::LeftButton);
            if (focus.ends_with("Tab"))
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            Focus(page);
        } else if (focus == "Mode button") {
            Focus(Window->Button_WorkMode);
        } else if (focus == "password window open") {
            Program->Windows.Form_PSW->show();
            // The fitter's click puts the focus back on the main window.
            Window->activateWindow();
            Focus(page);
        }
        return QApplication::focusWidget() ? QApplication::focusWidget() : page;
    };
    program.Tidy = [&] {
        Program->Windows.Form_PSW->hide();
        for (QPushButton* b : Window->Button_Gas_Fors)
            if (b->isChecked())
                b->click();
    };
    Question_Answerer yes(QMessageBox::Yes);
    Run_Key_Table(program, rows);
    EXPECT_TRUE(yes.Asked.isEmpty()) << yes.Asked.join(QLatin1Char('|')).toStdString();
}

// A question box answers by its buttons' letters with Alt: Alt+N keeps the configuration, Alt+Y puts the defaults in.
TEST_F(Hot_Keys_E2E, AQuestionAnswersByItsButtonsLettersWithAlt)
{
    ASSERT_NO_FATAL_FAILURE(Plug_And_Start());
    Configuration_Class& cfg = *Context.Configuration;
    cfg.PG_Temper = 55;
    Window->TabSheet_Configuration->Editor().CFG_Show();
    Window->PageControl_ViretoGAS->setCurrentIndex(Main_Page::Configuration);
    QWidget* page = Window->PageControl_ViretoGAS->currentWidget();
    for (const Qt::Key answer : { Qt::Key_N, Qt::Key_Y }) {
        Window->activateWindow();
        Focus(page);
        QStringList asked;
        int tries = 0;
        // The box runs its own loop: the letter is typed from inside it, a few times at most, then Escape.
        QTimer typist;
        QObject::connect(&typist, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            if (asked.isEmpty())
                asked << box->text();
            if (QApplication::activeWindow() != box) {
                box->activateWindow();
                return;
            }
            QWidget* focus = box->focusWidget() ? box->focusWidget() : box;
            if (++tries > 20)
                QTest::keyClick(focus, Qt::Key_Escape);
            else
                QTest::keyClick(focus, answer, Qt::AltModifier);
        });
        typist.start(20);
        QTest::keyClick(page, Qt::Key_D);
        typist.stop();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_LE(tries, 20) << "the letter did not answer";
        EXPECT_EQ(cfg.PG_Temper != 55, answer == Qt::Key_Y);
    }
}

// While the start panel is shown only its keys act: T "Continue" (C too while injector button 3 is disabled). Its
// letters once forced injectors the panel hides (V: 22 00 84) and S opened a Save dialog behind it.
TEST_F(Hot_Keys_E2E, TheStartPanelTakesOnlyItsOwnKeys)
{
    ASSERT_NO_FATAL_FAILURE(Plug_And_Start(false, true));
    ASSERT_TRUE(Window->New_Car_Panel_Shown());
    ASSERT_TRUE(test_support::Wait_Until([&] { return QApplication::activeWindow() == Window; }, 5000));
    Window->setFocus();
    Controller->Clear_Records();
    int dialogs = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ++dialogs;
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        }
    });
    closer.start(10);
    for (const Qt::Key key : { Qt::Key_V, Qt::Key_Z, Qt::Key_X, Qt::Key_C, Qt::Key_A, Qt::Key_M, Qt::Key_S, Qt::Key_L,
             Qt::Key_D, Qt::Key_R, Qt::Key_I, Qt::Key_F, Qt::Key_F2, Qt::Key_F3 }) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : Window;
        QTest::keyClick(focus, key);
        EXPECT_TRUE(Window->New_Car_Panel_Shown());
        EXPECT_EQ(Window->PageControl_ViretoGAS->currentIndex(), Main_Page::General);
    }
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Window, Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(Window->New_Car_Panel_Shown());
    ASSERT_NO_FATAL_FAILURE(Wait_For_Polls());
    EXPECT_EQ(Commands_But_Polls(), "");
    EXPECT_EQ(dialogs, 0);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Window, Qt::Key_T);
    EXPECT_FALSE(Window->New_Car_Panel_Shown());
}

class Start_Panel_Alt_E2E : public Hot_Keys_E2E, public ::testing::WithParamInterface<Qt::Key>
{
};

// The start panel's buttons answer to their underlined letters with Alt: Alt+V ("&ViretoGAS") goes on to the
// program, Alt+S ("&Step by step") opens the wizard. V and S were once an injector's and the Save dialog's keys
// behind the panel: the letters with Alt force nothing (V would send 22 00 84).
TEST_P(Start_Panel_Alt_E2E, AltWithItsButtonsLetterPressesIt)
{
    ASSERT_NO_FATAL_FAILURE(Plug_And_Start(false, true));
    ASSERT_TRUE(Window->New_Car_Panel_Shown());
    ASSERT_TRUE(test_support::Wait_Until([&] { return QApplication::activeWindow() == Window; }, 5000));
    ASSERT_EQ(Window->Button_IN_No_New->text(), "&ViretoGAS");
    ASSERT_TRUE(Window->Button_IN_New->text().startsWith(QStringLiteral("&S")));
    Controller->Clear_Records();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Window, GetParam(), Qt::AltModifier);
    EXPECT_FALSE(Window->New_Car_Panel_Shown());
    if (GetParam() == Qt::Key_S) {
        EXPECT_TRUE(test_support::Wait_Until([&] { return Program->Windows.Form_QG_Input->isVisible(); }, 5000));
        return;
    }
    EXPECT_FALSE(Program->Windows.Form_QG_Input->isVisible());
    ASSERT_NO_FATAL_FAILURE(Wait_For_Polls());
    EXPECT_EQ(Commands_But_Polls(), "");
    EXPECT_FALSE(Window->Button_Gas_Fors[3]->isChecked());
}

INSTANTIATE_TEST_SUITE_P(Buttons, Start_Panel_Alt_E2E, testing::Values(Qt::Key_V, Qt::Key_S),
    [](const testing::TestParamInfo<Qt::Key>& info) {
        return info.param == Qt::Key_V ? std::string("ViretoGAS") : std::string("Step_by_step");
    });

// Mono injection written to the controller: one injector serves every cylinder, so no button forces one of them.
TEST_F(Hot_Keys_E2E, AfterMonoInjectionIsWrittenNoInjectorButtonForcesAnInjector)
{
    ASSERT_NO_FATAL_FAILURE(Plug_And_Start());
    Window->PageControl_ViretoGAS->setCurrentIndex(Main_Page::Configuration);
    auto* mono
        = Window->TabSheet_Configuration->Control_As<QRadioButton>(QStringLiteral("RadioButton_CFG_MonoInjection"));
    ASSERT_NE(mono, nullptr);
    ASSERT_TRUE(mono->isEnabled());
    Question_Answerer yes(QMessageBox::Yes);
    mono->click();
    ASSERT_TRUE(Context.Configuration->MonoInject);
    Controller->Clear_Records();
    Window->TabSheet_Configuration->Button_CFG_Transmitt->click();
    ASSERT_TRUE(test_support::Wait_Until(
        [&] {
            return Commands_But_Polls().contains('2') && !Context.Link_Owner->Session()->Transfer().Transmitting
                && Context.Link.Pending_Request == 0;
        },
        20000));
    ASSERT_NO_FATAL_FAILURE(Wait_For_Polls());
    Controller->Clear_Records();
    for (QPushButton* button : Window->Button_Gas_Fors) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_FALSE(button->isEnabled());
        button->click();
    }
    ASSERT_NO_FATAL_FAILURE(Wait_For_Polls());
    EXPECT_TRUE(Mode_Requests().empty());
}
