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
#include <QLineEdit>
#include <QListWidget>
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
