#include "platform/forms/hot_keys.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_text_box.h"
#include "platform/forms/vector_window.h"
#include "test_support.h"
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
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
    bool Takes_Typing;
};

QWidget* Read_Only_Line()
{
    auto* edit = new QLineEdit;
    edit->setReadOnly(true);
    return edit;
}

QWidget* Read_Only_Spin()
{
    auto* spin = new QSpinBox;
    spin->setReadOnly(true);
    return spin;
}

QWidget* Combo(bool editable)
{
    auto* combo = new QComboBox;
    combo->addItems({ QStringLiteral("LPG"), QStringLiteral("CNG") });
    combo->setEditable(editable);
    return combo;
}

} // namespace

// Which focused widget takes typed keys: the fields a fitter types letters or numbers into do, read-only fields,
// buttons and picking-only combo boxes do not.
TEST(Hot_Keys, FieldsThatTakeTypingKeepTheKeys)
{
    const Field_Case cases[] = {
        { "line edit", [] { return new QLineEdit; }, true },
        { "read-only line edit", Read_Only_Line, false },
        { "spin box", [] { return new QSpinBox; }, true },
        { "double spin box", [] { return new QDoubleSpinBox; }, true },
        { "read-only spin box", Read_Only_Spin, false },
        { "editable combo box", [] { return Combo(true); }, true },
        { "combo box", [] { return Combo(false); }, false },
        { "text memo", [] { return new QTextEdit; }, true },
        { "plain memo", [] { return new QPlainTextEdit; }, true },
        { "button", [] { return new QPushButton; }, false },
    };
    for (const Field_Case& c : cases) {
        std::unique_ptr<QWidget> widget(c.Make());
        EXPECT_EQ(Takes_Typing(widget.get()), c.Takes_Typing) << c.Name;
    }
    EXPECT_FALSE(Takes_Typing(nullptr));
}

// A vector window's text box with the focus takes the keys; the same window with a plain item focused does not.
TEST(Hot_Keys, AVectorTextBoxWithTheFocusTakesTheKeys)
{
    Vector_Window window(QStringLiteral("Keys"), QSize(300, 200), QRectF(10, 30, 280, 160));
    auto* box = new Vector_Text_Box(&window.Layout(), QStringLiteral("HudTextBox_Keys"));
    box->Set_Bounds(4, 4, 120, 20);
    window.show();
    EXPECT_FALSE(Takes_Typing(&window));
    auto* editor = box->childItems().isEmpty() ? nullptr : box->childItems().constFirst();
    ASSERT_NE(editor, nullptr);
    window.scene()->setFocusItem(editor);
    ASSERT_EQ(window.scene()->focusItem(), editor);
    EXPECT_TRUE(Takes_Typing(&window));
    box->Set_Read_Only(true);
    EXPECT_FALSE(Takes_Typing(&window));
}

// The rule as the key handlers ask it: a modal dialog that is open (before it has the focus, too) or a focused
// text field stops the keys; a focused button does not.
TEST(Hot_Keys, AnOpenModalDialogOrAFocusedFieldStopsTheKeys)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit;
    auto* button = new QPushButton(QStringLiteral("OK"));
    layout->addWidget(edit);
    layout->addWidget(button);
    window.show();
    window.activateWindow();
    button->setFocus();
    ASSERT_TRUE(test_support::Wait_Until([&] { return QApplication::focusWidget() == button; }));
    EXPECT_TRUE(Hot_Keys_Allowed());

    edit->setFocus();
    ASSERT_TRUE(test_support::Wait_Until([&] { return QApplication::focusWidget() == edit; }));
    EXPECT_FALSE(Hot_Keys_Allowed());

    button->setFocus();
    ASSERT_TRUE(test_support::Wait_Until([&] { return QApplication::focusWidget() == button; }));
    QDialog dialog(&window);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    EXPECT_FALSE(Hot_Keys_Allowed());
    dialog.hide();
    EXPECT_TRUE(Hot_Keys_Allowed());
}
