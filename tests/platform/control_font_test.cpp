/*
 * Tests which parts of a Control_Font reach a widget: Parts selects them, and while Full is false
 * only the family is taken. A child widget gets the new family too but keeps a size set on it.
 */
#include "platform/forms/control_font.h"

#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

namespace
{

struct Font_Case {
    const char* Name;
    unsigned Parts;
    bool Full;
    // What has to change on the widget; the fields above are the input.
    bool Family, Size, Bold, Colour;
};

TEST(Control_Font, SetsOnlyTheChosenPartsAndOnlyTheFamilyWhileNotFull)
{
    const Font_Case cases[] = {
        { "all", Font_Part_All, true, true, true, true, true },
        { "name and charset", Font_Part_Name_Charset, true, true, false, false, false },
        { "size and style", Font_Part_Size | Font_Part_Style, true, false, true, true, false },
        { "all, not full", Font_Part_All, false, true, false, false, false },
    };
    Control_Font font;
    font.Name = QStringLiteral("DejaVu Serif");
    font.Size = 17;
    // Both style bits together have to give bold and italic.
    font.Style = 1 | 2;
    font.Colour = 0x0000FF; // red as a colour number
    for (const Font_Case& c : cases) {
        SCOPED_TRACE(c.Name);
        font.Full = c.Full;
        QWidget window;
        // The starting font differs from the new one in family, size and style, so an untouched
        // part can be told from a set one.
        QFont design = window.font();
        design.setFamilies({ QStringLiteral("Designed") });
        design.setPointSize(8);
        design.setBold(false);
        window.setFont(design);
        const QColor design_colour = window.palette().color(QPalette::WindowText);
        Apply_Font_To_Control(&window, font, c.Parts);
        EXPECT_EQ(window.font().families().value(0) == "DejaVu Serif", c.Family);
        EXPECT_EQ(window.font().pointSize() == 17, c.Size);
        EXPECT_EQ(window.font().bold() && window.font().italic(), c.Bold);
        EXPECT_EQ(window.palette().color(QPalette::WindowText), c.Colour ? QColor(255, 0, 0) : design_colour);
    }
}

TEST(Control_Font, AChildKeepsTheSizeItWasDesignedWithAndTakesTheFamily)
{
    QWidget window;
    auto* digits = new QLabel(&window);
    QFont big = digits->font();
    // A size set on the label itself; the window's 9 points must not replace these 32 pixels.
    big.setPixelSize(32);
    digits->setFont(big);
    Control_Font font;
    font.Name = QStringLiteral("DejaVu Sans Mono");
    font.Size = 9;
    Apply_Font_To_Control(&window, font, Font_Part_All);
    EXPECT_EQ(digits->font().pixelSize(), 32);
    EXPECT_EQ(digits->font().families().value(0), "DejaVu Sans Mono");
    // No control at all is allowed: the call has to return without a crash.
    Apply_Font_To_Control(nullptr, font, Font_Part_All);
}

} // namespace
