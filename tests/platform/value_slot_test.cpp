#include "platform/forms/value_slot.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace
{

// A panel as the live pages build it: a caption over a row of a name and a framed value, beside a stretch.
struct Value_Panel {
    explicit Value_Panel(bool slotted)
    {
        auto* column = new QVBoxLayout(&Window);
        Caption = new QLabel(QStringLiteral("Pressure"), &Window);
        column->addWidget(Caption);
        auto* row = new QHBoxLayout;
        Name = new QLabel(QStringLiteral("Vaporizer"), &Window);
        Value = new QLabel(QStringLiteral("1.23"), &Window);
        Value->setFrameShape(QFrame::Panel);
        Value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Value->setMinimumWidth(60);
        // Digits all as wide, as in the programs' fonts: the slot then measures a value of the same shape no more.
        Value->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        row->addWidget(Name, 1);
        row->addWidget(slotted ? static_cast<QWidget*>(new Value_Slot(Value)) : Value);
        column->addLayout(row);
        Below = new QLabel(QStringLiteral("below"), &Window);
        column->addWidget(Below);
        column->addStretch();
        Window.installEventFilter(&Requests);
        Window.resize(320, 200);
    }

    struct Request_Counter : QObject {
        int Count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            Count += event->type() == QEvent::LayoutRequest;
            return false;
        }
    };

    QRect Place(QWidget* w) const { return QRect(w->mapTo(&Window, QPoint(0, 0)), w->size()); }

    QWidget Window;
    QLabel* Caption;
    QLabel* Name;
    QLabel* Value;
    QLabel* Below;
    Request_Counter Requests;
};

// Every layout pass a change asks for has run (a pass can ask for the next one up).
void Settle_Layouts()
{
    for (int i = 0; i < 6; ++i)
        QApplication::processEvents();
}

} // namespace

// After every kind of change the value, its neighbours and the panel stand where they stand with the label in the
// layout itself.
TEST(Value_Slot, PlacesEverythingAsThePlainLayoutDoes)
{
    Value_Panel slotted(true);
    Value_Panel plain(false);
    slotted.Window.show();
    plain.Window.show();
    const std::pair<const char*, std::function<void(Value_Panel&)>> changes[] = {
        { "as built", [](Value_Panel&) {} },
        { "a value of the same width", [](Value_Panel& p) { p.Value->setText(QStringLiteral("4.56")); } },
        { "a much wider value", [](Value_Panel& p) { p.Value->setText(QStringLiteral("123456789.123456")); } },
        { "a narrow value again", [](Value_Panel& p) { p.Value->setText(QStringLiteral("7")); } },
        { "a larger font",
            [](Value_Panel& p) {
                QFont f = p.Value->font();
                f.setPointSize(f.pointSize() + 10);
                p.Value->setFont(f);
            } },
        { "a wider minimum", [](Value_Panel& p) { p.Value->setMinimumWidth(150); } },
        { "a fixed height", [](Value_Panel& p) { p.Value->setFixedHeight(70); } },
        { "hidden", [](Value_Panel& p) { p.Value->hide(); } },
        { "a value while hidden", [](Value_Panel& p) { p.Value->setText(QStringLiteral("99999999999.99")); } },
        { "shown again", [](Value_Panel& p) { p.Value->show(); } },
        { "a new text while the panel is hidden",
            [](Value_Panel& p) {
                p.Window.hide();
                p.Value->setText(QStringLiteral("5"));
                p.Window.show();
            } },
        { "a margin", [](Value_Panel& p) { p.Value->setMargin(12); } },
        // The slot measures a text again only when its shape (digits alike) or the label's look changed.
        { "another value of that shape", [](Value_Panel& p) { p.Value->setText(QStringLiteral("6")); } },
        { "a sign", [](Value_Panel& p) { p.Value->setText(QStringLiteral("-6")); } },
        { "letters of the same count", [](Value_Panel& p) { p.Value->setText(QStringLiteral("WM")); } },
        { "an indent", [](Value_Panel& p) { p.Value->setIndent(30); } },
        { "a style sheet's padding", [](Value_Panel& p) { p.Value->setStyleSheet(QStringLiteral("padding: 9px")); } },
        { "a thicker frame", [](Value_Panel& p) { p.Value->setLineWidth(6); } },
        { "word wrap",
            [](Value_Panel& p) {
                p.Value->setWordWrap(true);
                p.Value->setText(QStringLiteral("12 34 56 78 90 12 34 56 78 90"));
            } },
        { "a longer caption", [](Value_Panel& p) { p.Name->setText(QStringLiteral("Vaporizer pressure, bar")); } },
        { "a smaller window", [](Value_Panel& p) { p.Window.resize(220, 160); } },
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change(slotted);
        change(plain);
        Settle_Layouts();
        EXPECT_EQ(slotted.Place(slotted.Value), plain.Place(plain.Value));
        EXPECT_EQ(slotted.Place(slotted.Below), plain.Place(plain.Below));
        EXPECT_EQ(slotted.Value->isVisible(), plain.Value->isVisible());
        EXPECT_EQ(slotted.Place(slotted.Name), plain.Place(plain.Name));
        EXPECT_EQ(slotted.Window.minimumSizeHint(), plain.Window.minimumSizeHint());
        EXPECT_EQ(slotted.Window.sizeHint(), plain.Window.sizeHint());
    }
}

// A value that still fits asks the window for no layout pass; one that needs more room does.
TEST(Value_Slot, OnlyAValueThatNeedsAnotherPlaceAsksForALayoutPass)
{
    Value_Panel panel(true);
    panel.Window.show();
    QApplication::processEvents();
    panel.Requests.Count = 0;
    for (const char* text : { "1.24", "1.25", "8.88", "0.00" }) {
        panel.Value->setText(QLatin1String(text));
        Settle_Layouts();
    }
    EXPECT_EQ(panel.Requests.Count, 0);
    EXPECT_EQ(panel.Value->text(), QStringLiteral("0.00"));
    panel.Value->setText(QStringLiteral("1234567890.5"));
    Settle_Layouts();
    EXPECT_GT(panel.Requests.Count, 0);
    EXPECT_GE(panel.Value->width(), panel.Value->sizeHint().width());
}

// The slot measures a value of the same shape (digits alike) no more, but a label whose look changed under the same
// text is measured again: its new size reaches the window.
TEST(Value_Slot, ALabelsNewLookUnderTheSameTextAsksForALayoutPass)
{
    const std::pair<const char*, std::function<void(QLabel&)>> changes[] = {
        { "a larger font",
            [](QLabel& l) {
                QFont f = l.font();
                f.setPixelSize(40);
                l.setFont(f);
            } },
        { "an indent", [](QLabel& l) { l.setIndent(40); } },
        { "a margin", [](QLabel& l) { l.setMargin(20); } },
        { "a thicker frame", [](QLabel& l) { l.setLineWidth(12); } },
        { "a style sheet's padding", [](QLabel& l) { l.setStyleSheet(QStringLiteral("padding: 20px")); } },
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        Value_Panel panel(true);
        panel.Window.show();
        const QFontMetricsF digits(panel.Value->font());
        ASSERT_EQ(digits.horizontalAdvance(QLatin1Char('4')), digits.horizontalAdvance(QLatin1Char('1')));
        // A value of the shape shown is taken from the last measure.
        panel.Value->setText(QStringLiteral("4.56"));
        Settle_Layouts();
        panel.Requests.Count = 0;
        change(*panel.Value);
        Settle_Layouts();
        EXPECT_GT(panel.Requests.Count, 0);
        EXPECT_GE(panel.Value->width(), panel.Value->sizeHint().width());
    }
}
