// ViretoGAS's pages and main window.
#include "autocalibration_page_fixture.h"
#include "calibration/forms/autocalibration_page.h"
#include "calibration/forms/calibration_page.h"
#include "calibration/forms/oscilloscope_page.h"
#include "calibration_page_fixture.h"
#include "config/forms/configuration_page.h"
#include "configuration_page_fixture.h"
#include "oscilloscope_page_fixture.h"
#include "oscilloscope_wiring.h"
#include "screenshots.h"
#include "started_viretogas.h"
#include "ui2d/forms/form_viretogas.h"
#include "viretogas_window.h"
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using test_support::Keep_Picture;

namespace
{
// The main window on its own, on the Configuration page.
struct Configuration_Window : ::testing::Test, ViretoGAS_Window {
    // The base class holding Window is built before this member, so the reference can be bound
    // here. It must not be used after the window is gone.
    Configuration_Page& Page = *Window.TabSheet_Configuration;
};

// The main window on its own, on the auto-calibration page.
struct AutoCalibration_Window : ::testing::Test, ViretoGAS_Window {
    AutoCalibration_Page& Page = *Window.TabSheet_AutoCalibration;
};

// ViretoGAS started without a controller.
class ViretoGAS_Offline : public ::testing::Test, protected Started_ViretoGAS
{
};

// The group of every options entry (the influence entry of the basic list as the 13th).
void Show_Group(Configuration_Page& page, int n)
{
    // The list holding the entry is opened before the entry is selected, and the events run last
    // so that the group is laid out when the caller takes its picture.
    n == 13 ? page.CFG_Options_List_Basic() : page.CFG_Options_List_Extended();
    page.CFG_Select_Option(n);
    QApplication::processEvents();
}

// Pads to two digits, 7 giving 07, so that the picture files sort in the order of the groups.
QString Two_Digits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}
} // namespace

TEST_F(Configuration_Page_Fixture, EveryGroup)
{
    Page.show();
    for (int n = 1; n <= 18; ++n) {
        Show_Group(Page, n);
        EXPECT_TRUE(Keep_Picture(Page, QStringLiteral("group_%1.png").arg(Two_Digits(n))));
    }
}

// Every group in the main window, the general page, and the groups four to a sheet.
TEST_F(Configuration_Window, EveryGroup)
{
    Window.resize(1024, 700);
    Window.show();
    // The panel is hidden before the first picture so that it does not appear in the window.
    Window.Hide_New_Car_Panel();
    Window.PageControl_ViretoGAS->setCurrentIndex(1);
    std::vector<QPixmap> groups;
    for (int n = 1; n <= 18; ++n) {
        Show_Group(Page, n);
        EXPECT_TRUE(Keep_Picture(Window, QStringLiteral("window_%1.png").arg(Two_Digits(n))));
        // Just the options panel is kept for the sheets, not the whole window. The pixmap is a
        // copy, so selecting the next group does not change it.
        groups.push_back(Page.Panel_CFG_Options->grab());
    }
    Window.PageControl_ViretoGAS->setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_TRUE(Keep_Picture(Window, QStringLiteral("window_general.png")));
    // Eighteen groups make five sheets: four full ones, and a fifth with groups 17 and 18 in its
    // upper row and white below.
    for (size_t sheet = 0; sheet * 4 < groups.size(); ++sheet) {
        // The first panel's size serves as the cell size for the whole sheet, so the panels are
        // expected to be equally large.
        const QSize size = groups.front().size();
        QPixmap page(size.width() * 2, size.height() * 2);
        page.fill(Qt::white);
        QPainter painter(&page);
        // The remainder gives the column and the quotient the row: i = 3 lands at column 1, row 1,
        // the lower right cell. The second condition stops at the last group on a part-filled
        // sheet.
        for (size_t i = 0; i < 4 && sheet * 4 + i < groups.size(); ++i)
            painter.drawPixmap(int(i % 2) * size.width(), int(i / 2) * size.height(), groups[sheet * 4 + i]);
        // Painting must be finished before the pixmap is read for saving.
        painter.end();
        EXPECT_TRUE(Keep_Picture(page, QStringLiteral("sheet_%1.png").arg(sheet + 1)));
    }
}

// Both tabs of the auto-calibration page in the main window at both screen sizes.
TEST_F(AutoCalibration_Window, BothTabs)
{
    Window.show();
    Window.Hide_New_Car_Panel();
    Window.PageControl_ViretoGAS->setCurrentWidget(&Page);
    for (const QSize size : { QSize(1366, 768), QSize(1920, 1080) }) {
        Window.resize(size);
        for (const int tab : { 0, 1 }) {
            Page.PageControl_ACB->setCurrentIndex(tab);
            QApplication::processEvents();
            EXPECT_TRUE(Keep_Picture(Window, QStringLiteral("window_%1_%2.png").arg(size.width()).arg(tab)));
        }
    }
}

// The Calibration page alone at both screen sizes: the map with a live point, the factor diagram, the MAP points
// and the trace.
TEST(Calibration_Page, EveryView)
{
    // The page alone gets less than the screen, 1326 by 568 and 1880 by 880, leaving room for what
    // surrounds it in the main window.
    for (const QSize size : { QSize(1366 - 40, 768 - 200), QSize(1920 - 40, 1080 - 200) }) {
        // A new fixture for each size keeps the map points, trace and button states of one pass
        // out of the next.
        Calibration_Page_Fixture f;
        f.Page.resize(size);
        QApplication::processEvents();
        // The live values are written straight into the view, so the map has to be drawn again for
        // them to show.
        f.Page.Image_CLB->View.Live_Petrol = 7000;
        f.Page.Image_CLB->View.Live_Gas = 9000;
        f.Page.CLB_Draw_Map();
        EXPECT_TRUE(Keep_Picture(f.Page, QStringLiteral("clb_page_%1.png").arg(size.width())));
        f.Page.CheckBox_CLB_Diagram->click();
        EXPECT_TRUE(Keep_Picture(f.Page, QStringLiteral("clb_factor_%1.png").arg(size.width())));
        // A second click on the same box leaves the factor diagram before the MAP points are
        // pictured.
        f.Page.CheckBox_CLB_Diagram->click();
        // Sixteen rising points: gas runs from 200 to 1550 and petrol from 150 to 1350, so the two
        // curves draw apart as the bins go up.
        for (int bin = 0; bin < 16; ++bin) {
            f.Map.CLB_MAP_Gas[std::size_t(bin)] = 200 + bin * 90;
            f.Map.CLB_MAP_Petrol[std::size_t(bin)] = 150 + bin * 80;
        }
        f.Page.Button_CLB_Mapa->click();
        EXPECT_TRUE(Keep_Picture(f.Page, QStringLiteral("clb_map_%1.png").arg(size.width())));
        f.Page.Button_CLB_Mapa->click();
        f.Page.Button_CLB_Trace->click();
        // Fills indexes 500 to 1999 with a straight ramp from 7000 to 20491; the entries outside
        // that range are left as they were.
        for (std::size_t i = 500; i < 2000; ++i)
            f.Map.CLB_Trace[i] = int(2500 + i * 9);
        // The points are given after the trace is filled, and the second one is the latest when
        // the picture is taken.
        f.Page.Show_Live_Point(15000, 17000, 60);
        f.Page.Show_Live_Point(4000, 6000, 60);
        EXPECT_TRUE(Keep_Picture(f.Page, QStringLiteral("clb_trace_%1.png").arg(size.width())));
    }
}

// Both tabs of the auto-calibration page alone, six cylinders, the order editor open.
TEST_F(AutoCalibration_Page_Fixture, BothTabs)
{
    // The count is changed in the services first; the page is then told that it has been applied.
    Services->Cylinder_Count = 6;
    Page.Cylinder_Count_Applied(false);
    for (const QSize size : { QSize(1366, 680), QSize(1920, 990) }) {
        Page.resize(size);
        Page.show();
        Open_Editor();
        // The tab is chosen in every pass, because the previous one ended on the other tab.
        Page.PageControl_ACB->setCurrentIndex(0);
        QApplication::processEvents();
        EXPECT_TRUE(Keep_Picture(Page, QStringLiteral("acb_%1.png").arg(size.width())));
        Page.PageControl_ACB->setCurrentIndex(1);
        QApplication::processEvents();
        EXPECT_TRUE(Keep_Picture(Page, QStringLiteral("adj_%1.png").arg(size.width())));
    }
}

// The Oscilloscope page alone at the smallest and largest screen, live and with two recordings overlaid.
TEST_F(Oscilloscope_Page_Fixture, LiveAndOverlaid)
{
    QByteArray a, b;
    for (int k = 0; k < 300; ++k) {
        // One wave takes about 94 samples (2π times 15), so 300 samples hold a little over three.
        const double s = std::sin(k / 15.0);
        // The fourth value uses integer division and climbs in steps, from 650 at k = 0 to 679 at
        // k = 299.
        a += OSC_Encode_Sample({ int(2500 + 1500 * s), int(800 + 300 * s), int(1000 + 200 * s), 650 + k / 10, 250,
            int(90 + 40 * s), int(45 + 20 * s), int(50 + 45 * std::sin(k / 4.0)) });
        // The second recording has other middle values and smaller swings, so that its curves can
        // be told from the first when both are overlaid.
        b += OSC_Encode_Sample({ int(2400 + 1200 * s), int(700 + 250 * s), int(950 + 150 * s), 600 + k / 12, 240,
            int(80 + 30 * s), int(40 + 15 * s), int(50 + 40 * std::sin(k / 5.0)) });
    }
    // Both recordings go to files because Load, further down, takes them by file name.
    Write("a.osc", a);
    Write("b.osc", b);
    Settings->Skin_On = false;
    for (const QSize size : { QSize(1350, 640), QSize(1900, 960) }) {
        Page.resize(size);
        QCoreApplication::processEvents();
        Page.Button_OSC_StartStop->click();
        Feed(0, 60);
        EXPECT_TRUE(Keep_Picture(Page, QStringLiteral("osc_live_%1.png").arg(size.width())));
        // The live run is stopped by the same button before the recordings are loaded, so the
        // overlay is not mixed with incoming samples.
        Page.Button_OSC_StartStop->click();
        Load(1, "a.osc");
        Load(2, "b.osc");
        EXPECT_TRUE(Keep_Picture(Page, QStringLiteral("osc_overlay_%1.png").arg(size.width())));
        // Clearing removes both recordings, so the live picture at the next size starts empty.
        Page.Button_OSC_Clear->click();
    }
}

// The main window on the Oscilloscope page at the smallest and largest screen, live.
TEST_F(Oscilloscope_Wiring, MainWindowLive)
{
    Window().PageControl_ViretoGAS->setCurrentWidget(&Page());
    for (const QSize size : { QSize(1366, 768), QSize(1920, 1080) }) {
        // A maximised window would not keep the size asked for, so it is put back to normal first.
        Window().showNormal();
        Window().resize(size);
        QCoreApplication::processEvents();
        Page().Button_OSC_StartStop->click();
        // Each pass changes the speed and then delivers one reply, so the trace climbs from 1500
        // to 3060 in forty steps.
        for (int k = 0; k < 40; ++k) {
            Controller.State().Live.Rpm = 1500 + 40 * k;
            Reply();
        }
        EXPECT_TRUE(Keep_Picture(Window(), QStringLiteral("main_osc_%1.png").arg(size.width())));
        // A larger minimum width would push the window past the edge of the smallest screen,
        // whatever size was asked for.
        EXPECT_LE(Window().minimumSizeHint().width(), 1366);
        // The button both starts and stops, so a run left going would make the next pass's first
        // click stop it.
        Page().Button_OSC_StartStop->click();
    }
}

// The main window on the Calibration page, trace on, at both screen sizes.
TEST_F(ViretoGAS_Offline, CalibrationWindowWithTrace)
{
    // The settings file has to exist before Start_Program; the port it names does not exist, which
    // keeps the program without a controller.
    ASSERT_TRUE(
        Write(QStringLiteral("ViretoGAS.ini"), "Port_Name  /dev/no_such_vireto_port {}\nShow_New_Car  True {}\n"));
    Context.Serial_Port_List = [] { return QStringList {}; };
    Start_Program();
    TForm_ViretoGAS* window = Program->Windows.Form_ViretoGAS;
    window->PageControl_ViretoGAS->setCurrentWidget(window->TabSheet_Calibration);
    Calibration_Page* page = window->TabSheet_Calibration;
    page->Button_CLB_Trace->click();
    // The ramp is written into the program's own map after the trace is switched on; the live
    // points below then bring the page up to date.
    for (std::size_t i = 500; i < 2000; ++i)
        Context.Calibration.Map.CLB_Trace[i] = int(2500 + i * 9);
    for (const QSize size : { QSize(1366, 768), QSize(1920, 1080) }) {
        window->showNormal();
        window->setGeometry(QRect(QPoint(0, 0), size));
        QApplication::processEvents();
        // The points are given again at each size, after the resize events, so that the drawing
        // fits the new window.
        page->Show_Live_Point(15000, 17000, 60);
        page->Show_Live_Point(4000, 6000, 60);
        EXPECT_TRUE(Keep_Picture(*window, QStringLiteral("clb_window_%1.png").arg(size.width())));
    }
}
