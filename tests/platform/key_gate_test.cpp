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
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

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
    gate.Add_Own_Window(&own.Window);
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

// A button's underlined letter with Alt presses it in Qt; with a program's gate made it only puts the focus on the
// button, and Space then presses it. A button that writes ("&Mode", "&Transmit") is never pressed by a key with Alt.
TEST(Key_Gate, AButtonsAltLetterMovesTheFocusAndPressesNothing)
{
    Own_Window own;
    auto* mode = new QPushButton(QStringLiteral("&Mode"));
    own.Window.layout()->addWidget(mode);
    int pressed = 0;
    QObject::connect(mode, &QPushButton::clicked, [&] { ++pressed; });
    ASSERT_TRUE(test_support::Wait_Until([&] { return QApplication::activeWindow() == &own.Window; }));
    ASSERT_TRUE(own.Focus(own.Button));
    auto alt_m = [&] {
        QTest::keyClick(own.Button, Qt::Key_M, Qt::AltModifier);
        // The accelerator presses by an animated click.
        QTest::qWait(250);
    };
    {
        // Without the gate Qt presses the button: the case the gate is for.
        alt_m();
        EXPECT_EQ(pressed, 1);
    }
    ASSERT_TRUE(own.Focus(own.Button));
    Key_Gate gate;
    alt_m();
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(QApplication::focusWidget(), mode);
    QTest::keyClick(mode, Qt::Key_Space);
    EXPECT_EQ(pressed, 2);
}
