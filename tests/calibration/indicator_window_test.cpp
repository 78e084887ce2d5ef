// One indicator window on its own: the labels, or, in Zendar's form, the panels show value and unit.
#include "calibration/forms/form_ico.h"
#include "calibration/forms/indicator_windows.h"
#include <gtest/gtest.h>

namespace
{

int Pixels_Of(const QImage& image, const QRect& area, QRgb colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return count;
}

} // namespace

TEST(Indicator_Window, LabelsOrInZendarsFormThePanelsShowValueAndUnit)
{
    for (bool on_panels : { false, true }) {
        SCOPED_TRACE(on_panels);
        TForm_ICO window;
        window.Set_Kind(3);
        window.Set_Colour(QColor(255, 0, 0));
        window.Set_Unit_Line(QStringLiteral("ms"));
        window.Set_Value(QStringLiteral("4.56"), false);
        window.Set_Draw_On_Panels(on_panels);
        window.resize(240, 160);
        window.ICO_Layout(4);
        EXPECT_EQ(window.Kind(), 3);
        EXPECT_EQ(window.Label_ICO_Dig->isHidden(), on_panels);
        EXPECT_EQ(window.Label_ICO_Dim->isHidden(), on_panels);
        EXPECT_TRUE(window.Label_ICO_OSC->isHidden());
        const QImage image = window.grab().toImage();
        const QRect digits(
            window.Panel_ICO->mapTo(&window, window.Panel_ICO_Dig->geometry().topLeft()), window.Panel_ICO_Dig->size());
        const QRect unit(
            window.Panel_ICO->mapTo(&window, window.Panel_ICO_Dim->geometry().topLeft()), window.Panel_ICO_Dim->size());
        // The digits fill much of their panel in the kind's colour; the unit line shows below them.
        EXPECT_GT(Pixels_Of(image, digits, qRgb(255, 0, 0)), digits.width() * digits.height() / 20);
        EXPECT_GT(Pixels_Of(image, unit, qRgb(255, 0, 0)), 10);
    }
}

TEST(Indicator_Windows, NewWindowsTakeTheNextPlaceDownTheRightEdge)
{
    // A 1366 x 768 screen area: rows of 112 + 30 (title) + 4 pixels, five to a column.
    const QRect area(0, 0, 1366, 740);
    const QSize size(152, 112);
    const struct {
        int Open;
        QPoint Place;
    } cases[] = {
        { 0, { 1366 - 156, 34 } },
        { 1, { 1366 - 156, 34 + 146 } },
        { 4, { 1366 - 156, 34 + 4 * 146 } },
        { 5, { 1366 - 2 * 156, 34 } }, // the next column
        { 10, { 1366 - 3 * 156, 34 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ICO_New_Window_Place(c.Open, size, 4, area), c.Place) << c.Open;
    // Two windows never share a place.
    EXPECT_NE(ICO_New_Window_Place(0, size, 4, area), ICO_New_Window_Place(1, size, 4, area));
}
