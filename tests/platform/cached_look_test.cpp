#include "platform/forms/cached_look.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace
{

// A container as the live pages have it, with a value inside, on a window of its own.
template <class Container> struct Panel {
    Panel()
    {
        auto* layout = new QVBoxLayout(&Window);
        if constexpr (std::is_base_of_v<QGroupBox, Container>) {
            Box = new Container(QStringLiteral("Pressure (bar)"), &Window);
        } else {
            Box = new Container(&Window);
            Box->setFrameShape(QFrame::StyledPanel);
        }
        auto* inside = new QVBoxLayout(Box);
        Value = new QLabel(QStringLiteral("1.23"), Box);
        inside->addWidget(Value);
        layout->addWidget(Box);
        Window.resize(220, 120);
        Window.show();
    }
    QImage Picture() { return Window.grab().toImage().convertToFormat(QImage::Format_ARGB32); }

    QWidget Window;
    Container* Box;
    QLabel* Value;
};

// The largest difference of a colour channel between two pictures of one size: a picture drawn first into a clear
// picture and then over the background rounds a smoothed edge's pixel by one step at most.
int Largest_Difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 256;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({ largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q)) });
        }
    }
    return largest;
}

template <class Plain>
void Expect_Drawn_As_Plain(const std::vector<std::pair<const char*, std::function<void(Plain&)>>>& changes)
{
    Panel<Cached_Look<Plain>> cached;
    Panel<Plain> plain;
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change(*cached.Box);
        change(*plain.Box);
        QApplication::processEvents();
        // Twice: the second time from the kept picture.
        EXPECT_LE(Largest_Difference(cached.Picture(), plain.Picture()), 1);
        cached.Value->setText(cached.Value->text() + QLatin1Char('0'));
        plain.Value->setText(plain.Value->text() + QLatin1Char('0'));
        QApplication::processEvents();
        EXPECT_LE(Largest_Difference(cached.Picture(), plain.Picture()), 1);
    }
}

} // namespace

// The kept picture is what the container itself draws, after every change it depends on.
TEST(Cached_Look, AGroupBoxLooksAsAPlainOneAfterEveryChange)
{
    Expect_Drawn_As_Plain<QGroupBox>({
        { "as built", [](QGroupBox&) {} },
        { "a new title", [](QGroupBox& b) { b.setTitle(QStringLiteral("Temperature (\u00B0C)")); } },
        { "a bold font",
            [](QGroupBox& b) {
                QFont f = b.font();
                f.setBold(true);
                b.setFont(f);
            } },
        { "another palette",
            [](QGroupBox& b) {
                QPalette p = b.palette();
                p.setColor(QPalette::WindowText, Qt::darkRed);
                b.setPalette(p);
            } },
        { "a style sheet",
            [](QGroupBox& b) {
                b.setStyleSheet(QStringLiteral("QGroupBox { border: 2px solid red; margin-top: 1em }"));
            } },
        { "checkable and unchecked",
            [](QGroupBox& b) {
                b.setCheckable(true);
                b.setChecked(false);
            } },
        { "disabled", [](QGroupBox& b) { b.setEnabled(false); } },
        { "another size", [](QGroupBox& b) { b.window()->resize(300, 180); } },
    });
}

TEST(Cached_Look, AFrameLooksAsAPlainOneAfterEveryChange)
{
    Expect_Drawn_As_Plain<QFrame>({
        { "as built", [](QFrame&) {} },
        { "sunken panel",
            [](QFrame& f) {
                f.setFrameShape(QFrame::Panel);
                f.setFrameShadow(QFrame::Sunken);
            } },
        { "a thicker line", [](QFrame& f) { f.setLineWidth(4); } },
        { "another size", [](QFrame& f) { f.window()->resize(300, 180); } },
    });
}
