/*
 * Checks how the injector rows of the general page are sized, filled, rebuilt and repainted. The
 * layout function turns a cylinder count and a panel size into font, row height and offsets; the
 * page builds one row per cylinder and later writes the reply values into those rows.
 */
#include "calibration/forms/general_page.h"
#include "calibration/injector_panels.h"
#include <QApplication>
#include <QEvent>
#include <gtest/gtest.h>

TEST(Injector_Panels, FontAndRowsByCylinderCount)
{
    struct Case {
        int Cylinders, Font, Row_Height, First_Top;
    };
    // A panel 220 high: f = (220 - (3n + 7)) div n, t0 = (remainder + 10) div 2.
    const Case cases[] = { { 4, 20, 50, 5 }, { 5, 18, 39, 6 }, { 6, 16, 32, 6 }, { 8, 14, 23, 7 }, { 7, 20, 27, 6 } };
    for (const Case& c : cases) {
        const Injector_Panel_Layout layout = GEN_Injector_Panel_Layout(c.Cylinders, 400, 220);
        EXPECT_EQ(layout.Font_Size, c.Font) << c.Cylinders;
        EXPECT_EQ(layout.Row_Height, c.Row_Height) << c.Cylinders;
        EXPECT_EQ(layout.First_Top, c.First_Top) << c.Cylinders;
        EXPECT_EQ(layout.Side_Width, 100);
        // Rows count from 1 and lie 3 pixels apart, so the second one starts a row height plus 3
        // below the first.
        EXPECT_EQ(layout.Row_Top(2), c.First_Top + c.Row_Height + 3);
    }
    EXPECT_EQ(GEN_Injector_Panel_Layout(4, 400, 220, 853).Font_Size, 40);
    // A count of zero has to give an empty layout instead of a division by zero.
    EXPECT_EQ(GEN_Injector_Panel_Layout(0, 400, 5).Row_Height, 0);
}

TEST(Injector_Panels, EightCylindersGiveEightRowsAndShowTheirTimes)
{
    General_Page page;
    page.resize(900, 700);
    page.Panel_GEN_Gas_Injectors->resize(400, 220);
    page.Panel_GEN_Petrol_Injectors->resize(400, 220);
    page.GEN_Create_Injector_Panels(8, "pre-heating");
    ASSERT_EQ(page.Injector_Rows().size(), 8u);
    EXPECT_EQ(page.Injector_Rows()[0].Gas_Time->font().pointSize(), 14);
    EXPECT_EQ(page.Injector_Panels_Built(), 8);
    std::vector<General_Page::Injector_Values> values(8);
    values[2] = { true, true, 4500, 3200 };
    page.GEN_Show_Injector_Values(values, true);
    EXPECT_EQ(page.Injector_Rows()[2].Gas_Time->text(), "4.50");
    EXPECT_EQ(page.Injector_Rows()[2].Petrol_Time_Gas->text(), "3.20");
    EXPECT_TRUE(page.Injector_Rows()[2].Petrol_Time->text().isEmpty());
    // The page is not shown in this test, so isVisible would be false for every child; isHidden
    // tells whether the label itself was hidden.
    EXPECT_FALSE(page.Injector_Rows()[2].Preheating->isHidden());
    // A rebuild for four cylinders replaces the rows; in inject-set mode nothing is rebuilt.
    page.GEN_Create_Injector_Panels(4);
    EXPECT_EQ(page.Injector_Rows().size(), 4u);
    page.Inject_Set_Down = true;
    page.GEN_Create_Injector_Panels(6);
    EXPECT_EQ(page.Injector_Rows().size(), 4u);
}

// A live injector time is drawn on its gauge at every reply, however little it moved since the last one.
TEST(Injector_Panels, GaugesDrawEveryNewTime)
{
    struct Paint_Counter : QObject {
        int Count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            Count += event->type() == QEvent::Paint;
            // Returning false passes the event on, so the gauge still paints while it is being
            // counted.
            return false;
        }
    };
    General_Page page;
    page.resize(900, 700);
    page.Panel_GEN_Gas_Injectors->resize(400, 220);
    page.Panel_GEN_Petrol_Injectors->resize(400, 220);
    page.GEN_Create_Injector_Panels(4);
    page.show();
    std::vector<General_Page::Injector_Values> values(4, { true, false, 10000, 9000 });
    page.GEN_Show_Injector_Values(values, true);
    // The first paint has to be over before the filters go in, otherwise it would be counted along
    // with the one under test.
    QApplication::processEvents();
    Paint_Counter gas, petrol;
    page.Injector_Rows()[1].Gas_Gauge->installEventFilter(&gas);
    page.Injector_Rows()[1].Petrol_Gauge->installEventFilter(&petrol);
    // 0.2 ms on a 25 ms gauge: less than a chunk's width.
    values[1].Gas_Time = 10200;
    values[1].Petrol_Time = 9200;
    page.GEN_Show_Injector_Values(values, true);
    QApplication::processEvents();
    EXPECT_EQ(page.Injector_Rows()[1].Gas_Gauge->value(), 10200);
    EXPECT_EQ(gas.Count, 1);
    EXPECT_EQ(petrol.Count, 1);
}
