#include "platform/forms/control_font.h"
#include "platform/text_scale.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace
{

TEST(Text_Scale, TheDesignTextsUpToTheSmallestScreenThenTheSmallerRatioInTenths)
{
    struct Case {
        int Width, Height, Tenths;
    };
    const Case cases[] = {
        { 780, 520, 10 }, // a design window
        { 1366, 768, 10 }, // a window as large as the smallest screen
        { 1366, 747, 10 }, // maximized on the smallest screen
        { 1366, 740, 10 },
        { 1920, 1059, 14 }, // maximized on 1920 x 1080
        { 1920, 1080, 14 },
        { 1920, 740, 10 }, // wide and low: the height decides
        { 1450, 1200, 10 }, // narrow and tall: the width decides (1450 / 1366 = 1.06)
        { 1600, 900, 11 },
        { 2732, 1480, 20 },
        { 3840, 2160, 20 }, // no more than twice
        { 0, 0, 10 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text_Scale_Tenths(c.Width, c.Height), c.Tenths) << c.Width << " x " << c.Height;
    EXPECT_DOUBLE_EQ(Text_Scaled_Points(10, 10), 10);
    EXPECT_DOUBLE_EQ(Text_Scaled_Points(10, 14), 14);
    EXPECT_DOUBLE_EQ(Text_Scaled_Points(8, 15), 12);
}

// The configured size lands on a control at its window's scale: a small window keeps it, a large one grows it; the
// children that inherit follow, one with a design size of its own keeps it.
TEST(Text_Scale, TheConfiguredSizeFollowsTheWindowOfTheControl)
{
    struct Case {
        QSize Window;
        double Points;
    };
    const Case cases[] = { { { 640, 480 }, 10 }, { { 1366, 768 }, 10 }, { { 1920, 1080 }, 14 }, { { 1920, 1050 }, 14 },
        { { 2732, 1536 }, 20 } };
    Control_Font font;
    font.Size = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Window.width());
        QWidget window;
        window.resize(c.Window);
        auto* panel = new QWidget(&window);
        auto* label = new QLabel(QStringLiteral("Reply delay"), panel);
        auto* digits = new QLabel(QStringLiteral("2500"), panel);
        QFont big = digits->font();
        big.setPointSize(30);
        digits->setFont(big);
        Apply_Font_To_Control(panel, font, Font_Part_All);
        EXPECT_DOUBLE_EQ(panel->font().pointSizeF(), c.Points);
        EXPECT_DOUBLE_EQ(label->font().pointSizeF(), c.Points);
        EXPECT_DOUBLE_EQ(digits->font().pointSizeF(), 30);
    }
}

// A window that follows the scale takes its fonts again when a resize crosses a tenth, and only then.
TEST(Text_Scale, AFollowingWindowTakesItsFontsAgainWhenTheScaleChanges)
{
    QWidget window;
    window.resize(1366, 768);
    auto* label = new QLabel(QStringLiteral("Full screen"), &window);
    Control_Font font;
    font.Size = 9;
    int applied = 0;
    Follow_Text_Scale(&window, [&] {
        ++applied;
        Apply_Font_To_Control(&window, font, Font_Part_All);
    });
    Apply_Font_To_Control(&window, font, Font_Part_All);
    window.show();
    QApplication::processEvents();
    struct Step {
        QSize Size;
        int Applied;
        double Points;
    };
    const Step steps[] = {
        { { 1366, 740 }, 0, 9 }, // still the design scale
        { { 1920, 1080 }, 1, 12.6 },
        { { 1920, 1059 }, 1, 12.6 }, // the same tenth
        { { 1366, 768 }, 2, 9 }, // back on the small screen: the design size again
        { { 1600, 900 }, 3, 9.9 },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Size.width());
        window.resize(s.Size);
        QApplication::processEvents();
        EXPECT_EQ(applied, s.Applied);
        EXPECT_NEAR(label->font().pointSizeF(), s.Points, 0.01);
    }
}

} // namespace
