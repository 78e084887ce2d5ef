/*
 * Tests how a typed number reaches an up-down or a spin box. Typed_Row joins an edit and an
 * up-down in a window that is not shown; the tests send keys and focus events to the edit, then
 * compare the position, the text and the recorded signals. Typing alone applies nothing: Enter or
 * leaving the field commits, Esc puts the old text back. The spin box tests hold plain QSpinBox
 * objects to the same rule, after Typed_Spin_Entry has been called on them.
 */
#include "platform/forms/cfg_up_down.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace
{
// An up-down of 2..16 in steps of 1 whose edit shows tenths ("1.5" for 15), as a pressure row does; every Clicked
// is recorded with the position it left.
struct Typed_Row {
    // The start position is min + 3, so the default row begins at 5, shown as 0.5, and the tests
    // compare against that.
    Typed_Row(int min = 2, int max = 16, int step = 1, int divisor = 10)
    {
        auto* layout = new QVBoxLayout(&Window);
        Edit = new QLineEdit(&Window);
        Up_Down = new CFG_Up_Down(&Window);
        layout->addWidget(Edit);
        layout->addWidget(Up_Down);
        Up_Down->setRange(min, max);
        Up_Down->Set_Increment(step);
        Up_Down->Set_Position(min + 3);
        // The up-down learns only the way from position to text, 12 to 1.2, so a typed number has
        // to be matched back through this function.
        Up_Down->Associate(Edit, [divisor](int p) {
            return divisor == 1 ? QString::number(p) : QString::number(double(p) / divisor, 'g', 10);
        });
        QObject::connect(Up_Down, &CFG_Up_Down::Clicked, Up_Down, [this](bool up) {
            Changes.push_back({ Up_Down->Position(), up });
            // The page shows the value as its handler does.
            Edit->setText(QString::number(double(Up_Down->Position()) / 10, 'g', 10));
        });
        Edit->setText(QStringLiteral("0.5"));
    }
    void Type(const QString& text)
    {
        // With the old text selected the first key replaces it; otherwise 1.2 would be added to
        // 0.5.
        Edit->selectAll();
        QTest::keyClicks(Edit, text);
    }
    void Leave(Qt::FocusReason reason = Qt::TabFocusReason)
    {
        // The edit has no real focus to lose in a window that is not shown, so the event is sent
        // straight to it, with the reason the test wants.
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(Edit, &out);
    }

    // Parent of the edit and the up-down, which it deletes; the pointers below own nothing.
    QWidget Window;
    QLineEdit* Edit;
    CFG_Up_Down* Up_Down;
    std::vector<std::pair<int, bool>> Changes;
};
} // namespace

TEST(CFG_Up_Down, TypedValueAppliedOnEnterAndOnLeaving)
{
    struct Case {
        const char* Typed;
        bool Enter; // else the fitter leaves the field
        int Position;
        const char* Shown;
    };
    const Case cases[] = {
        { "1.2", true, 12, "1.2" }, { "1,2", true, 12, "1.2" }, // either decimal separator
        { "0.9", false, 9, "0.9" }, { "1.26", true, 13, "1.3" }, // to the nearest shown value
        { "99", true, 16, "1.6" }, // beyond the range: held at Max, as the arrows are
        { "0", false, 2, "0.2" }, // below: held at Min
    };
    // A new row per case starts at 5, so exactly one change is due, and its direction is up when
    // the new position is above 5. 1.26 lies nearest to 1.3 and gives 13.
    for (const Case& c : cases) {
        Typed_Row row;
        row.Type(QLatin1String(c.Typed));
        EXPECT_TRUE(row.Changes.empty()) << c.Typed << ": nothing is applied while typing";
        if (c.Enter)
            QTest::keyClick(row.Edit, Qt::Key_Return);
        else
            row.Leave();
        EXPECT_EQ(row.Up_Down->Position(), c.Position) << c.Typed;
        EXPECT_EQ(row.Edit->text(), QLatin1String(c.Shown)) << c.Typed;
        ASSERT_EQ(row.Changes.size(), 1u) << c.Typed;
        EXPECT_EQ(row.Changes[0].second, c.Position > 5) << c.Typed << ": the direction of the change";
    }
}

TEST(CFG_Up_Down, EscapeShowsThePositionAgain)
{
    Typed_Row row;
    row.Edit->setText(QStringLiteral("0.5"));
    row.Type(QStringLiteral("1.4"));
    QTest::keyClick(row.Edit, Qt::Key_Escape);
    EXPECT_EQ(row.Edit->text(), QStringLiteral("0.5"));
    EXPECT_EQ(row.Up_Down->Position(), 5);
    // Esc has to drop the pending 1.4 as well as hide it, or this would commit 14.
    row.Leave();
    EXPECT_TRUE(row.Changes.empty()) << "leaving after Esc applies nothing";
}

TEST(CFG_Up_Down, NothingChangesWithoutANewValue)
{
    Typed_Row row;
    // The same value, a text that is no number, and a window popping up over the field change nothing.
    row.Type(QStringLiteral("0.5"));
    QTest::keyClick(row.Edit, Qt::Key_Return);
    row.Type(QStringLiteral("-"));
    QTest::keyClick(row.Edit, Qt::Key_Return);
    EXPECT_EQ(row.Edit->text(), QStringLiteral("0.5"));
    row.Type(QStringLiteral("1.1"));
    row.Leave(Qt::ActiveWindowFocusReason);
    row.Leave(Qt::PopupFocusReason);
    EXPECT_TRUE(row.Changes.empty());
    EXPECT_EQ(row.Edit->text(), QStringLiteral("1.1")) << "still being typed";
    // Letters never reach the field.
    row.Type(QStringLiteral("x"));
    // The whole text was selected when the x arrived, so refusing the key must not delete the
    // selection either.
    EXPECT_EQ(row.Edit->text(), QStringLiteral("1.1"));
}

TEST(CFG_Up_Down, ArrowsStepFromATypedValueByTheIncrement)
{
    Typed_Row row(600, 8000, 100, 1);
    row.Type(QStringLiteral("1234"));
    QTest::keyClick(row.Edit, Qt::Key_Return);
    EXPECT_EQ(row.Up_Down->Position(), 1234);
    // Steps add to the typed value and are not rounded to whole hundreds: 1234, 1334, then twice
    // down to 1134.
    row.Up_Down->Step(true);
    EXPECT_EQ(row.Up_Down->Position(), 1334);
    row.Up_Down->Step(false);
    row.Up_Down->Step(false);
    EXPECT_EQ(row.Up_Down->Position(), 1134);
    // An arrow key in a field being typed applies the typed value first.
    row.Type(QStringLiteral("2000"));
    // The result is 2000 and not 2100: this key press commits and does not step as well.
    QTest::keyClick(row.Edit, Qt::Key_Up);
    EXPECT_EQ(row.Up_Down->Position(), 2000);
}

TEST(CFG_Up_Down, EnterDoesNotPressTheDefaultButton)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new QLineEdit(&dialog);
    auto* up_down = new CFG_Up_Down(&dialog);
    auto* button = new QPushButton(QStringLiteral("Transmit"), &dialog);
    button->setDefault(true);
    layout->addWidget(edit);
    layout->addWidget(up_down);
    layout->addWidget(button);
    up_down->Associate(edit, [](int p) { return QString::number(p); });
    QSignalSpy pressed(button, &QPushButton::clicked);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("42"));
    QTest::keyClick(edit, Qt::Key_Return);
    // The second Enter has nothing new to apply, yet it too has to be kept from the dialog, which
    // answers Enter with its default button.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(up_down->Position(), 42);
    EXPECT_EQ(pressed.count(), 0);
}

TEST(CFG_Up_Down, FallingDisplayFindsTheNearestPosition)
{
    // A frequency shown from a period: 2000 / period with two decimals.
    CFG_Up_Down up_down;
    QLineEdit edit;
    up_down.setRange(1, 32000);
    // The text falls as the position rises, so the search cannot assume a rising display.
    up_down.Associate(&edit, [](int p) { return QString::number(2000.0 / p, 'f', 2); });
    EXPECT_EQ(up_down.Position_Of(50), 40);
    EXPECT_EQ(up_down.Position_Of(2000), 1);
    // Many positions show 0.10 and the first is wanted: 2000 / 19047 is 0.105003 and shows 0.11,
    // 2000 / 19048 is 0.104998 and shows 0.10.
    EXPECT_EQ(up_down.Position_Of(0.1), 19048); // 0.10 is shown from 19048 on
    EXPECT_EQ(up_down.Position_Of(99999), 1);
}

// Spin boxes that show their own number.
TEST(Typed_Spin_Entry, AppliesOnEnterOrLeavingAndEscRestores)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* box = new QSpinBox(&dialog);
    auto* button = new QPushButton(QStringLiteral("Set"), &dialog);
    button->setDefault(true);
    layout->addWidget(box);
    layout->addWidget(button);
    box->setRange(800, 8000);
    box->setSingleStep(100);
    box->setValue(2000);
    Typed_Spin_Entry(box);
    QSignalSpy changed(box, &QSpinBox::valueChanged);
    QSignalSpy pressed(button, &QPushButton::clicked);
    QSignalSpy closed(&dialog, &QDialog::rejected);

    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("3500"));
    EXPECT_EQ(changed.count(), 0) << "nothing is applied while typing";
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->value(), 3500);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(pressed.count(), 0) << "Enter stays in the box";

    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("41"));
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(box->text(), QStringLiteral("3500"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(closed.count(), 0) << "Esc undid the typing and did not close the window";

    // Above the range the digit is refused; below, the value is held at Min.
    box->selectAll();
    // 9, 90 and 900 can still lead to a value up to 8000, but 9000 cannot, so the last 0 is
    // dropped.
    QTest::keyClicks(box, QStringLiteral("9000"));
    EXPECT_EQ(box->text(), QStringLiteral("900"));
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("5"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->value(), 800);

    // The arrows keep the box's step.
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(box->value(), 900);
}

TEST(Typed_Spin_Entry, ARefreshOfTheSameValueKeepsWhatIsTyped)
{
    QSpinBox box;
    box.setRange(20, 200);
    box.setValue(60);
    Typed_Spin_Entry(&box);
    box.selectAll();
    QTest::keyClicks(&box, QStringLiteral("15"));
    // The box still holds 60, because 15 is below 20 and may only be the start of a number such as
    // 150; showing 60 again must not wipe it.
    Show_Spin_Value(&box, 60);
    EXPECT_EQ(box.text(), QStringLiteral("15"));
    Show_Spin_Value(&box, 70);
    EXPECT_EQ(box.text(), QStringLiteral("70")) << "a new value in memory is shown";
}
