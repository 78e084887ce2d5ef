/*
 * Draws a Cached_Look container and the plain Qt container it derives from with the same content
 * and compares the pictures pixel by pixel. Each test gives a list of named changes, which are
 * applied to both containers in turn. After every change the whole windows are compared, then a
 * new value is set and its rectangle is compared alone, then the windows again. The changes add
 * up, so the order of a list matters: a later entry is drawn with whatever the earlier ones left
 * set. A QApplication has to exist before a panel is built.
 */
#include "platform/forms/cached_look.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QTabWidget>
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
        QWidget* inside_of = nullptr;
        // is_base_of_v also holds for a class and itself, so the plain container and its cached
        // form take the same branch and get the same content.
        if constexpr (std::is_base_of_v<QGroupBox, Container>) {
            Box = new Container(QStringLiteral("Pressure (bar)"), &Window);
            inside_of = Box;
        } else if constexpr (std::is_base_of_v<QTabWidget, Container>) {
            Box = new Container(&Window);
            // Made without a parent because addTab takes the page over. The second page stays
            // empty and is there to be switched to.
            inside_of = new QWidget;
            Box->addTab(inside_of, QStringLiteral("General"));
            Box->addTab(new QWidget, QStringLiteral("Calibration"));
        } else {
            Box = new Container(&Window);
            // A QFrame draws no frame by default, so without a shape there would be little to
            // compare.
            Box->setFrameShape(QFrame::StyledPanel);
            inside_of = Box;
        }
        auto* inside = new QVBoxLayout(inside_of);
        Value = new QLabel(QStringLiteral("1.23"), inside_of);
        inside->addWidget(Value);
        layout->addWidget(Box);
        Window.resize(220, 140);
        Window.show();
    }
    // The whole window, and the value's rectangle alone as a new value repaints it.
    QImage Picture() { return Window.grab().toImage().convertToFormat(QImage::Format_ARGB32); }
    QImage Value_Picture()
    {
        QImage image(Window.size(), QImage::Format_ARGB32);
        // A new QImage holds undefined pixels and only the value's rectangle is drawn below, so
        // the rest needs one known colour for the two pictures to be comparable.
        image.fill(Qt::black);
        Window.render(&image, QPoint(), QRegion(QRect(Value->mapTo(&Window, QPoint(0, 0)), Value->size())));
        return image;
    }

    // Owns the container and the value through Qt's parent chain; the two pointers below are only
    // for access and must not be deleted.
    QWidget Window;
    Container* Box;
    QLabel* Value;
};

// The largest difference of a colour channel between two pictures of one size: a fill of the colour the style
// drew rounds a translucent pixel by one step at most.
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
        // Names the change in each failure message, as all the changes share the same checks.
        SCOPED_TRACE(what);
        change(*cached.Box);
        change(*plain.Box);
        // Lets pending layout, style and paint events run in both windows before the pictures are
        // taken.
        QApplication::processEvents();
        EXPECT_LE(Largest_Difference(cached.Picture(), plain.Picture()), 1);
        // A new value: only its rectangle is painted, the container beneath it from what it knows of its inside.
        cached.Value->setText(cached.Value->text() + QLatin1Char('0'));
        // Both labels get the same longer text, so the value's rectangle can grow with each change
        // but stays alike in the two windows.
        plain.Value->setText(plain.Value->text() + QLatin1Char('0'));
        QApplication::processEvents();
        // Checked before the next whole picture, so the small repaint is the first drawing
        // requested here after the text changed.
        EXPECT_LE(Largest_Difference(cached.Value_Picture(), plain.Value_Picture()), 1);
        EXPECT_LE(Largest_Difference(cached.Picture(), plain.Picture()), 1);
    }
}

// Set on the window and not on the container, so it tests a style that comes down from a parent.
// The title margin is given in em and therefore follows the font.
const QString Skin = QStringLiteral("QMainWindow, QTabWidget::pane { background-color: #e4ebf2; } "
                                    "QGroupBox { border: 1px solid #8ea5bf; border-radius: 4px; margin-top: 1.1em; }");

} // namespace

// The container looks as a plain one after every change its drawing depends on, all over and where a value is.
TEST(Cached_Look, AGroupBoxLooksAsAPlainOneAfterEveryChange)
{
    // The container type has to be named, as it cannot be deduced from a braced list.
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
                p.setColor(QPalette::Window, Qt::darkCyan);
                p.setColor(QPalette::WindowText, Qt::darkRed);
                b.setPalette(p);
            } },
        { "the skin's sheet", [](QGroupBox& b) { b.window()->setStyleSheet(Skin); } },
        { "a filled sheet",
            [](QGroupBox& b) {
                // The container's own sheet, on top of the window's. The gradient gives each
                // height its own colour, so filling the inside with one colour would show.
                b.setStyleSheet(QStringLiteral("QGroupBox { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
                                               "stop: 0 white, stop: 1 navy); border: 2px solid red }"));
            } },
        { "checkable and unchecked",
            [](QGroupBox& b) {
                // Clears only the container's own sheet; the skin on the window stays in force for
                // the entries that follow.
                b.setStyleSheet({});
                b.setCheckable(true);
                // Unchecking a group box also disables its children, so the value is drawn greyed
                // as well.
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
                // Replaces the styled panel set when the container was built. A sunken frame has
                // dark and light sides, so its edges are not interchangeable.
                f.setFrameShape(QFrame::Panel);
                f.setFrameShadow(QFrame::Sunken);
            } },
        { "a thicker line", [](QFrame& f) { f.setLineWidth(4); } },
        { "a filled sheet", [](QFrame& f) { f.setStyleSheet(QStringLiteral("QFrame { border: 3px solid red }")); } },
        { "another size", [](QFrame& f) { f.window()->resize(300, 180); } },
    });
}

TEST(Cached_Look, APageControlLooksAsAPlainOneAfterEveryChange)
{
    Expect_Drawn_As_Plain<QTabWidget>({
        { "as built", [](QTabWidget&) {} },
        { "the other page", [](QTabWidget& t) { t.setCurrentIndex(1); } },
        { "the first page again", [](QTabWidget& t) { t.setCurrentIndex(0); } },
        { "the skin's sheet", [](QTabWidget& t) { t.window()->setStyleSheet(Skin); } },
        { "a picture in the pane",
            [](QTabWidget& t) {
                // A radial gradient changes both across and down, so neither one colour nor one
                // repeated row or column could pass for it.
                t.setStyleSheet(QStringLiteral("QTabWidget::pane { background: qradialgradient(cx: 0.5, cy: 0.5, "
                                               "radius: 0.5, stop: 0 yellow, stop: 1 green) }"));
            } },
        { "tabs below",
            [](QTabWidget& t) {
                t.setStyleSheet({});
                // Moves the pane as well as the tabs, so the inside lies elsewhere although the
                // window keeps its size.
                t.setTabPosition(QTabWidget::South);
            } },
        { "document mode", [](QTabWidget& t) { t.setDocumentMode(true); } },
        { "another size", [](QTabWidget& t) { t.window()->resize(300, 180); } },
    });
}
