#include "platform/forms/key_gate.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_text_box.h"
#include "platform/forms/vector_window.h"
#include "test_support.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{

struct Field_Case {
    const char* Name;
    std::function<QWidget*()> Make;
    bool Keeps_Keys;
};

template <typename Widget> QWidget* Read_Only()
{
    auto* widget = new Widget;
    widget->setReadOnly(true);
    return widget;
}

QWidget* Combo(bool editable)
{
    auto* combo = new QComboBox;
    combo->addItems({ QStringLiteral("LPG"), QStringLiteral("CNG") });
    combo->setEditable(editable);
    return combo;
}

// A window with a button and a field; the button has the focus.
struct Own_Window {
    QWidget Window;
    QLineEdit* Edit = new QLineEdit;
    QPushButton* Button = new QPushButton(QStringLiteral("OK"));
    Own_Window()
    {
        auto* layout = new QVBoxLayout(&Window);
        layout->addWidget(Edit);
        layout->addWidget(Button);
        Window.show();
        Window.activateWindow();
    }
    bool Focus(QWidget* widget)
    {
        widget->setFocus();
        return test_support::Wait_Until([&] { return QApplication::focusWidget() == widget; });
    }
};

} // namespace

// Every field keeps its keys, editable or not (a read-only field looks like one and the fitter types into it), and
// so do lists and combo boxes; buttons and check boxes do not.
TEST(Key_Gate, FieldsListsAndComboBoxesKeepTheirKeys)
{
    const Field_Case cases[] = {
        { "line edit", [] { return new QLineEdit; }, true },
        { "read-only line edit", Read_Only<QLineEdit>, true },
        { "spin box", [] { return new QSpinBox; }, true },
        { "double spin box", [] { return new QDoubleSpinBox; }, true },
        { "read-only spin box", Read_Only<QSpinBox>, true },
        { "editable combo box", [] { return Combo(true); }, true },
        { "combo box", [] { return Combo(false); }, true },
        { "text memo", [] { return new QTextEdit; }, true },
        { "read-only memo", Read_Only<QPlainTextEdit>, true },
        { "list", [] { return new QListWidget; }, true },
        { "table", [] { return new QTableWidget(2, 2); }, true },
        { "button", [] { return new QPushButton; }, false },
        { "check box", [] { return new QCheckBox; }, false },
        { "plain widget", [] { return new QWidget; }, false },
    };
    for (const Field_Case& c : cases) {
        std::unique_ptr<QWidget> widget(c.Make());
        EXPECT_EQ(Key_Gate::Keeps_Its_Keys(widget.get()), c.Keeps_Keys) << c.Name;
    }
    EXPECT_FALSE(Key_Gate::Keeps_Its_Keys(nullptr));
}

TEST(Key_Gate, CtrlAltAndMetaKeepTheirEditingMeaning)
{
    EXPECT_FALSE(Key_Gate::Editing_Modifiers(Qt::NoModifier));
    EXPECT_FALSE(Key_Gate::Editing_Modifiers(Qt::ShiftModifier));
    EXPECT_FALSE(Key_Gate::Editing_Modifiers(Qt::KeypadModifier));
    for (Qt::KeyboardModifiers m : { Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::AltModifier),
             Qt::KeyboardModifiers(Qt::MetaModifier), Qt::ShiftModifier | Qt::ControlModifier })
        EXPECT_TRUE(Key_Gate::Editing_Modifiers(m)) << int(m);
}

// A vector window's text box with the focus keeps the keys, read-only or not; the window without it does not.
TEST(Key_Gate, AVectorTextBoxOrListWithTheFocusKeepsTheKeys)
{
    Vector_Window window(QStringLiteral("Keys"), QSize(300, 200), QRectF(10, 30, 280, 160));
    auto* box = new Vector_Text_Box(&window.Layout(), QStringLiteral("HudTextBox_Keys"));
    box->Set_Bounds(4, 4, 120, 20);
    window.show();
    EXPECT_FALSE(Key_Gate::Keeps_Its_Keys(&window));
    auto* editor = box->childItems().isEmpty() ? nullptr : box->childItems().constFirst();
    ASSERT_NE(editor, nullptr);
    window.scene()->setFocusItem(editor);
    ASSERT_EQ(window.scene()->focusItem(), editor);
    EXPECT_TRUE(Key_Gate::Keeps_Its_Keys(&window));
    box->Set_Read_Only(true);
    EXPECT_TRUE(Key_Gate::Keeps_Its_Keys(&window));
}

// The rule as the windows ask it: the focus on the program's own window and not on a field, no modal dialog, no
// editing modifier; an injector key also waits while a run owns the injectors.
TEST(Key_Gate, ACommandKeyActsOnlyOnTheProgramsOwnWindowWithoutModifiers)
{
    Own_Window own;
    Key_Gate gate;
    ASSERT_TRUE(own.Focus(own.Button));
    // Not one of the program's windows.
    EXPECT_FALSE(gate.Command_Key(own.Button, Qt::NoModifier));
    gate.Add_Window(&own.Window, [](const QKeyEvent&) { return false; });
    EXPECT_TRUE(gate.Command_Key(own.Button, Qt::NoModifier));
    EXPECT_TRUE(gate.Command_Key(own.Button, Qt::ShiftModifier));
    for (Qt::KeyboardModifier m : { Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier })
        EXPECT_FALSE(gate.Command_Key(own.Button, m)) << int(m);

    // The focus decides, not where the key was delivered: a key the field ignores reaches the window too.
    ASSERT_TRUE(own.Focus(own.Edit));
    EXPECT_FALSE(gate.Command_Key(&own.Window, Qt::NoModifier));
    own.Edit->setReadOnly(true);
    EXPECT_FALSE(gate.Command_Key(&own.Window, Qt::NoModifier));

    ASSERT_TRUE(own.Focus(own.Button));
    {
        QDialog dialog(&own.Window);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        EXPECT_FALSE(gate.Command_Key(own.Button, Qt::NoModifier));
    }
    EXPECT_TRUE(gate.Command_Key(own.Button, Qt::NoModifier));

    bool typing_page = true;
    gate.Typing_Page = [&] { return typing_page; };
    EXPECT_FALSE(gate.Command_Key(own.Button, Qt::NoModifier));
    typing_page = false;

    bool run = true;
    gate.Injectors_Owned = [&] { return run; };
    EXPECT_TRUE(gate.Command_Key(own.Button, Qt::NoModifier));
    EXPECT_FALSE(gate.Injector_Key(own.Button, Qt::NoModifier));
    run = false;
    EXPECT_TRUE(gate.Injector_Key(own.Button, Qt::NoModifier));
}

// A button's underlined letter with Alt presses the button, as its click does, and Enter or Space presses the button
// with the focus, without Ctrl, Alt or Meta (in a dialog too); a disabled or hidden button is not pressed by its
// letter.
TEST(Key_Gate, AButtonsAltLetterPressesItAndEnterPressesTheFocusedButton)
{
    Own_Window own;
    Key_Gate gate;
    gate.Add_Window(&own.Window, [](const QKeyEvent&) { return false; });
    auto* mode = new QPushButton(QStringLiteral("&Mode"));
    own.Window.layout()->addWidget(mode);
    int pressed = 0;
    QObject::connect(mode, &QPushButton::clicked, [&] { ++pressed; });
    ASSERT_TRUE(test_support::Wait_Until([&] { return QApplication::activeWindow() == &own.Window; }));
    ASSERT_TRUE(own.Focus(own.Button));
    QTest::keyClick(own.Button, Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(QApplication::focusWidget(), mode);
    QTest::keyClick(mode, Qt::Key_Return);
    EXPECT_EQ(pressed, 2);
    QTest::keyClick(mode, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(pressed, 3);
    QTest::keyClick(mode, Qt::Key_Space);
    EXPECT_EQ(pressed, 4);
    // Ctrl+Enter, Meta+Space and Ctrl+Space are no press.
    QTest::keyClick(mode, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(mode, Qt::Key_Space, Qt::MetaModifier);
    QTest::keyClick(mode, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(pressed, 4);
    mode->setEnabled(false);
    ASSERT_TRUE(own.Focus(own.Button));
    QTest::keyClick(own.Button, Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(pressed, 4);
    {
        // A dialog's button takes Enter as its press on its own; with Ctrl, Alt or Meta it is no press there either.
        QDialog dialog;
        auto* clear = new QPushButton(QStringLiteral("Clear"), &dialog);
        int cleared = 0;
        QObject::connect(clear, &QPushButton::clicked, [&] { ++cleared; });
        dialog.show();
        dialog.activateWindow();
        clear->setFocus();
        ASSERT_TRUE(test_support::Wait_Until([&] { return QApplication::focusWidget() == clear; }));
        for (const Qt::KeyboardModifiers modifiers : { Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier),
                 Qt::KeyboardModifiers(Qt::ControlModifier), Qt::KeyboardModifiers(Qt::MetaModifier) }) {
            QTest::keyClick(clear, Qt::Key_Return, modifiers);
            QTest::keyClick(clear, Qt::Key_Enter, modifiers | Qt::KeypadModifier);
        }
        EXPECT_EQ(cleared, 0);
        QTest::keyClick(clear, Qt::Key_Return);
        EXPECT_EQ(cleared, 1);
    }
}

namespace
{

// A window of the program with a table of keys: which keys the gate handed to it.
struct Table_Window : Own_Window {
    Key_Gate Gate;
    QLineEdit* Greyed = new QLineEdit;
    std::vector<int> Handed;
    Table_Window()
    {
        Window.layout()->addWidget(Greyed);
        Greyed->setEnabled(false);
        Gate.Add_Window(&Window, [this](const QKeyEvent& key) {
            Handed.push_back(key.key());
            return true;
        });
    }
    // The key typed at the focus: whether the table got it.
    bool Handed_On(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        Handed.clear();
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &Window;
        QTest::keyClick(focus, key, modifiers);
        return std::find(Handed.begin(), Handed.end(), int(key)) != Handed.end();
    }
};

} // namespace

// The gate asks once for a key and hands it to the window's table: letters only from the window's buttons and
// panels, function keys from any focus, nothing with Ctrl, Alt or Meta, nothing while a dialog is open (modal or
// one that holds the keys), and no letter after a click on a control that takes no input until Tab moves on.
TEST(Key_Gate, TheFilterHandsAWindowsTableOnlyTheKeysTheGateLets)
{
    Table_Window own;
    ASSERT_TRUE(test_support::Wait_Until([&] { return QApplication::activeWindow() == &own.Window; }));
    ASSERT_TRUE(own.Focus(own.Button));
    EXPECT_TRUE(own.Handed_On(Qt::Key_C));
    EXPECT_TRUE(own.Handed_On(Qt::Key_F2));
    for (Qt::KeyboardModifier m : { Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier }) {
        EXPECT_FALSE(own.Handed_On(Qt::Key_C, m)) << int(m);
        EXPECT_FALSE(own.Handed_On(Qt::Key_F2, m)) << int(m);
    }
    ASSERT_TRUE(own.Focus(own.Edit));
    EXPECT_FALSE(own.Handed_On(Qt::Key_C));
    EXPECT_TRUE(own.Handed_On(Qt::Key_F2));

    // A click on the greyed field leaves the focus where it was, but the letters are the field's.
    ASSERT_TRUE(own.Focus(own.Button));
    QTest::mouseClick(own.Greyed, Qt::LeftButton);
    EXPECT_FALSE(own.Handed_On(Qt::Key_C));
    EXPECT_TRUE(own.Handed_On(Qt::Key_F2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(own.Focus(own.Button));
    EXPECT_TRUE(own.Handed_On(Qt::Key_C));
    QTest::mouseClick(own.Greyed, Qt::LeftButton);
    EXPECT_FALSE(own.Handed_On(Qt::Key_C));
    QTest::mouseClick(own.Button, Qt::LeftButton);
    ASSERT_TRUE(own.Focus(own.Button));
    EXPECT_TRUE(own.Handed_On(Qt::Key_C));

    // A window that asks, not modal, beside the program's window with the focus.
    {
        QWidget asking;
        Key_Gate::Hold_Keys_While_Shown(&asking);
        asking.show();
        ASSERT_TRUE(own.Focus(own.Button));
        EXPECT_FALSE(own.Handed_On(Qt::Key_C));
        EXPECT_FALSE(own.Handed_On(Qt::Key_F2));
        EXPECT_FALSE(own.Gate.Command_Key(own.Button, Qt::NoModifier));
        asking.hide();
        EXPECT_TRUE(own.Handed_On(Qt::Key_C));
    }
    {
        QDialog dialog(&own.Window);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        EXPECT_FALSE(own.Handed_On(Qt::Key_C));
    }

    // A page where letters are typed (the 3D configuration window's car data) takes no command key at all: F10
    // there would close the program from the middle of a name.
    bool typing = true;
    own.Gate.Typing_Page = [&] { return typing; };
    ASSERT_TRUE(own.Focus(own.Button));
    EXPECT_FALSE(own.Handed_On(Qt::Key_C));
    EXPECT_FALSE(own.Handed_On(Qt::Key_F10));
    typing = false;
    EXPECT_TRUE(own.Handed_On(Qt::Key_F10));
}

namespace
{

// A vector window of the program beside the table window, with a greyed element, one that only shows a value, a
// read-only box and an element that takes input.
struct Vector_Elements {
    Vector_Window Window { QStringLiteral("Elements"), QSize(400, 200), QRectF(0, 0, 400, 200) };
    Vector_Item* Greyed = Add(10, "Greyed");
    Vector_Item* Live_Value = Add(60, "Live_Value");
    Vector_Text_Box* Read_Only_Box = new Vector_Text_Box(&Window.Layout(), QStringLiteral("Read_Only_Box"));
    Vector_Item* Input = Add(160, "Input");
    Vector_Elements()
    {
        Greyed->setEnabled(false);
        Live_Value->Set_Shows_Only(true);
        Read_Only_Box->Set_Bounds(110, 10, 40, 20);
        Read_Only_Box->Set_Read_Only(true);
        Window.show();
    }
    Vector_Item* Add(qreal x, const char* name)
    {
        auto* item = new Vector_Item(&Window.Layout(), QLatin1String(name));
        item->Set_Bounds(x, 10, 40, 20);
        return item;
    }
    void Click(const Vector_Item* item)
    {
        const QPointF centre = item->mapToScene(QPointF(item->Width() / 2, item->Height() / 2));
        QTest::mouseClick(Window.viewport(), Qt::LeftButton, {}, Window.mapFromScene(centre));
    }
};

} // namespace

// A click on a control that takes no input holds the letters until a click elsewhere or Tab moves on: a greyed
// widget, a read-only field that takes no focus, a sunken box that shows a value, and in a vector window a greyed
// element, one that only shows a value (a live reading) and a read-only box. Sorvik's configuration window once forced
// injectors 1 and 2 after a click on a greyed element and "zx", Zendar injector 4 after a click on its read-only
// idle-run box and "v". A click on a caption, a button or an element that takes input leaves the letters to the
// commands.
TEST(Key_Gate, AClickOnAControlThatTakesNoInputHoldsTheLetters)
{
    Table_Window own;
    auto* shown_value = new QLabel(QStringLiteral("1.20"));
    shown_value->setFrameShape(QFrame::Panel);
    shown_value->setFrameShadow(QFrame::Sunken);
    auto* caption = new QLabel(QStringLiteral("Idle run, ms"));
    auto* no_focus_value = new QLineEdit(QStringLiteral("0"));
    no_focus_value->setReadOnly(true);
    no_focus_value->setFocusPolicy(Qt::NoFocus);
    auto* greyed_button = new QPushButton(QStringLiteral("Off"));
    greyed_button->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*> { shown_value, caption, no_focus_value, greyed_button })
        own.Window.layout()->addWidget(w);
    Vector_Elements elements;
    own.Gate.Add_Window(&elements.Window, [&own](const QKeyEvent& key) {
        own.Handed.push_back(key.key());
        return true;
    });
    struct Click_Case {
        const char* Name;
        std::function<void()> Click;
        bool Holds;
    };
    const Click_Case cases[] = {
        { "greyed field", [&] { QTest::mouseClick(own.Greyed, Qt::LeftButton); }, true },
        { "greyed button", [&] { QTest::mouseClick(greyed_button, Qt::LeftButton); }, true },
        { "sunken value box", [&] { QTest::mouseClick(shown_value, Qt::LeftButton); }, true },
        { "read-only field without focus", [&] { QTest::mouseClick(no_focus_value, Qt::LeftButton); }, true },
        { "caption", [&] { QTest::mouseClick(caption, Qt::LeftButton); }, false },
        { "greyed element", [&] { elements.Click(elements.Greyed); }, true },
        { "live value element", [&] { elements.Click(elements.Live_Value); }, true },
        { "read-only text box", [&] { elements.Click(elements.Read_Only_Box); }, true },
        { "element that takes input", [&] { elements.Click(elements.Input); }, false },
    };
    for (const Click_Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each click starts from the window's button with the letters free.
        own.Window.activateWindow();
        QTest::mouseClick(own.Button, Qt::LeftButton);
        ASSERT_TRUE(own.Focus(own.Button));
        ASSERT_TRUE(own.Handed_On(Qt::Key_Z));
        c.Click();
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !Key_Gate::Keeps_Its_Keys(focus)) {
            EXPECT_EQ(own.Handed_On(Qt::Key_Z), !c.Holds);
            EXPECT_EQ(own.Handed_On(Qt::Key_X), !c.Holds);
        }
        // The function keys act all the same.
        EXPECT_TRUE(own.Handed_On(Qt::Key_F2));
    }
    // Tab moves on: the letters are the commands' again.
    elements.Click(elements.Live_Value);
    EXPECT_FALSE(own.Handed_On(Qt::Key_C));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &elements.Window, Qt::Key_Tab);
    ASSERT_TRUE(own.Focus(own.Button));
    EXPECT_TRUE(own.Handed_On(Qt::Key_C));
}

// While a dialog, a question or a message of the program is open, modal or not, Enter, Space and a button's Alt
// letter press no button of another window of the program (with the password window open they once pressed the main
// window's Mode button and switched the car between gas and petrol); inside the open window they press its buttons.
TEST(Key_Gate, WhileADialogIsOpenEnterSpaceAndAltLettersPressOnlyItsOwnButtons)
{
    Own_Window own;
    Key_Gate gate;
    gate.Add_Window(&own.Window, [](const QKeyEvent&) { return false; });
    auto* mode = new QPushButton(QStringLiteral("&Mode"));
    own.Window.layout()->addWidget(mode);
    int pressed = 0;
    QObject::connect(mode, &QPushButton::clicked, [&] { ++pressed; });

    struct Open_Case {
        const char* Name;
        std::function<std::unique_ptr<QDialog>()> Open;
    };
    const Open_Case cases[] = {
        { "window that holds the keys",
            [] {
                auto dialog = std::make_unique<QDialog>();
                Key_Gate::Hold_Keys_While_Shown(dialog.get());
                return dialog;
            } },
        { "message box shown beside",
            [] {
                auto box = std::make_unique<QMessageBox>();
                box->setWindowModality(Qt::NonModal);
                return std::unique_ptr<QDialog>(std::move(box));
            } },
    };
    for (const Open_Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<QDialog> open = c.Open();
        auto* yes = new QPushButton(QStringLiteral("&Yes"), open.get());
        int answered = 0;
        QObject::connect(yes, &QPushButton::clicked, [&] { ++answered; });
        open->show();
        // The fitter clicks the main window: the dialog stays open beside it.
        own.Window.activateWindow();
        ASSERT_TRUE(test_support::Wait_Until([&] { return QApplication::activeWindow() == &own.Window; }));
        ASSERT_TRUE(own.Focus(mode));
        pressed = 0;
        QTest::keyClick(mode, Qt::Key_Return);
        QTest::keyClick(mode, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(mode, Qt::Key_Space);
        QTest::keyClick(mode, Qt::Key_M, Qt::AltModifier);
        EXPECT_EQ(pressed, 0);
        // Inside the open window its buttons answer.
        open->activateWindow();
        ASSERT_TRUE(test_support::Wait_Until([&] { return QApplication::activeWindow() == open.get(); }));
        yes->setFocus();
        ASSERT_TRUE(test_support::Wait_Until([&] { return QApplication::focusWidget() == yes; }));
        QTest::keyClick(yes, Qt::Key_Return);
        QTest::keyClick(yes, Qt::Key_Space);
        QTest::keyClick(yes, Qt::Key_Y, Qt::AltModifier);
        EXPECT_EQ(answered, 3);
        open->hide();
        // Closed, it holds nothing.
        own.Window.activateWindow();
        ASSERT_TRUE(test_support::Wait_Until([&] { return QApplication::activeWindow() == &own.Window; }));
        ASSERT_TRUE(own.Focus(mode));
        QTest::keyClick(mode, Qt::Key_Return);
        QTest::keyClick(mode, Qt::Key_Space);
        EXPECT_EQ(pressed, 2);
    }
}
