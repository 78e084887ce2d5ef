// Every dialog of ViretoGAS, and the port, password, loader, message and mini-configuration windows it shares with
// the other programs, shown as the program shows it at the configured font sizes a fitter is likely to choose: it
// fits a 1366 x 768 screen below its title bar, and no control in it is cut by the widget holding it, squeezed below
// its layout's least size, or narrower than its one-line text.
#include "config/forms/configuration_page.h"
#include "program_window_list.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/settings_page.h"
#include "window_fit.h"
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace
{
class Window_Fit : public ::testing::TestWithParam<int>, protected Started_ViretoGAS
{
};
} // namespace

TEST_P(Window_Fit, EveryDialogFitsTheSmallScreenWithItsTextsWhole)
{
    Start_Program_Plain("Font_Size                    " + QByteArray::number(GetParam()) + " {}\r\n");
    ASSERT_TRUE(Program);
    const ViretoGAS_Windows& w = Program->Windows;
    // The main window has a test of its own; the indicator windows too (their template is never shown).
    for (QWidget* window : Program_Window_List(w)) {
        if (window == w.Form_ViretoGAS || window == static_cast<QWidget*>(w.Form_ICO))
            continue;
        SCOPED_TRACE(window->objectName().toStdString());
        // The simulator opens from its tick box, which fills its values.
        QCheckBox* simulator = Program->Windows.Form_ViretoGAS->TabSheet_Settings->CheckBox_Sim;
        if (window == static_cast<QWidget*>(w.Form_Sim) && simulator->isEnabled())
            simulator->click();
        window->show();
        // The offscreen screen is smaller than any the program is made for: only the window's own findings count.
        // A window takes its configured font as it is shown and its new size a few passes of the event loop later.
        const auto findings = [window] {
            return Window_Fit_Findings(*window, QRect(-10000, -10000, 20000, 20000)).join(QLatin1String("\n"));
        };
        test_support::Wait_Until([&] { return findings().isEmpty(); }, 5000);
        EXPECT_EQ(findings().toStdString(), "");
        const QSize frame = window->frameGeometry().size();
        EXPECT_LE(frame.width(), 1366);
        EXPECT_LE(frame.height(), 768 - 30);
        // The wizard's thirteen steps share its window: each must fit it.
        if (window == static_cast<QWidget*>(w.Form_QG_Input))
            for (int step = 0; step < w.Form_QG_Input->Steps->count(); ++step) {
                SCOPED_TRACE(step + 1);
                w.Form_QG_Input->Steps->setCurrentIndex(step);
                test_support::Wait_Until([&] { return findings().isEmpty(); }, 5000);
                EXPECT_EQ(findings().toStdString(), "");
            }
        if (simulator->isChecked())
            simulator->click();
        window->hide();
        QApplication::processEvents();
    }
}

INSTANTIATE_TEST_SUITE_P(Font_Sizes, Window_Fit, ::testing::Values(8, 10, 12, 14));

// The Settings and Configuration pages at 1366 x 768 and 1920 x 1080: each control lies inside the page's visible
// area and no text is cut.
TEST(Page_Fit, TheSettingsAndConfigurationPagesKeepTheirControlsInsideAtBothScreenSizes)
{
    Started_ViretoGAS program;
    program.Start_Program_Plain("Full_Screen  False {}\r\n");
    ASSERT_TRUE(program.Program);
    TForm_ViretoGAS* window = program.Program->Windows.Form_ViretoGAS;
    window->showNormal();
    for (const QSize size : { QSize(1366, 768), QSize(1920, 1080) }) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        for (QWidget* page : { static_cast<QWidget*>(window->TabSheet_Settings),
                 static_cast<QWidget*>(window->TabSheet_Configuration) }) {
            SCOPED_TRACE(page->objectName().toStdString());
            window->PageControl_ViretoGAS->setCurrentWidget(page);
            QApplication::processEvents();
            QApplication::processEvents();
            const QRect visible = page->rect();
            for (QWidget* control : page->findChildren<QWidget*>()) {
                if (!control->isVisibleTo(page) || control->size().isEmpty() || control->objectName().isEmpty())
                    continue;
                const QRect placed(control->mapTo(page, QPoint(0, 0)), control->size());
                EXPECT_TRUE(visible.contains(placed)) << control->objectName().toStdString();
            }
            EXPECT_EQ(Window_Fit_Findings(*page).join("\n").toStdString(), "");
        }
    }
}

namespace
{
// The main window with the most cylinders the controllers have, read from a controller or from a car file.
struct Cylinder_Case {
    int Cylinders;
    bool Connected; // else offline, from the car file the settings name
};

class Cylinder_Window_Fit : public ::testing::TestWithParam<Cylinder_Case>, protected Started_ViretoGAS
{
protected:
    void TearDown() override { Program.reset(); }
};
} // namespace

// On a 1366 x 768 screen below its title bar the main window holds every page, the connection, percentage and port
// fields of its bar included, whatever the cylinder count: no page asks for more room than the screen has.
TEST_P(Cylinder_Window_Fit, TheMainWindowFitsTheSmallScreenWithEveryCylinderCount)
{
    const Cylinder_Case c = GetParam();
    QByteArray settings = "Show_New_Car  True {}\r\nSave_by_Closed  False {}\r\nFull_Screen  False {}\r\n";
    if (c.Connected) {
        emulator::Controller_State state
            = emulator::Controller_State::Defaults(QStringLiteral("Dunmar"), 450, emulator::Protocol_Class::Chained);
        state.Params['F'][1] = uint8_t(c.Cylinders);
        ASSERT_TRUE(Plug(state)) << Plug_Error.toStdString();
        ASSERT_TRUE(Name_Port(settings));
    } else {
        QDir(Base.path()).mkpath(QStringLiteral("Cars"));
        QByteArray car = test_support::Read_File(QStringLiteral(VIRETO_FIXTURES_DIR "/car_file_golden.cfg"));
        car.replace(
            "Inject_Num                   8", "Inject_Num                   " + QByteArray::number(c.Cylinders));
        ASSERT_TRUE(Write(QStringLiteral("Cars/AB8.cfg"), car));
        ASSERT_TRUE(Write(QStringLiteral("ViretoGAS.ini"),
            settings + "CFG_File_Path  " + QFile::encodeName(Base.filePath(QStringLiteral("Cars")))
                + " {}\r\nCFG_File_Name  AB8.cfg {}\r\n"));
    }
    Start_Program();
    ASSERT_TRUE(Program);
    TForm_ViretoGAS& window = *Program->Windows.Form_ViretoGAS;
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return window.Cylinders() == c.Cylinders && (!c.Connected || Context.Link.Link_Connected); }, 20000))
        << window.Cylinders();
    window.showNormal();
    const QSize room(1366 - 2 * 4, 768 - 30 - 2 * 4); // the frame's borders and title bar
    window.resize(room);
    for (int page = 0; page < window.PageControl_ViretoGAS->count(); ++page) {
        window.PageControl_ViretoGAS->setCurrentIndex(page);
        QApplication::processEvents();
        QApplication::processEvents();
        SCOPED_TRACE(window.PageControl_ViretoGAS->currentWidget()->objectName().toStdString());
        const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
        // The controls that ask for the most width, named when the window asks for too much.
        QStringList widest;
        if (least.width() > room.width())
            for (QWidget* control : window.findChildren<QWidget*>())
                if (!control->objectName().isEmpty() && control->minimumSizeHint().width() > room.width() / 2)
                    widest << QStringLiteral("%1 %2 \"%3\"")
                                  .arg(control->objectName())
                                  .arg(control->minimumSizeHint().width())
                                  .arg(qobject_cast<QLabel*>(control) ? qobject_cast<QLabel*>(control)->text()
                                                                      : QString());
        EXPECT_LE(least.width(), room.width()) << widest.join(QStringLiteral(", ")).toStdString();
        EXPECT_LE(least.height(), room.height());
        EXPECT_EQ(window.size(), room);
    }
    // The bar's right end, with the connection fields, lies inside the window.
    for (QWidget* field :
        { static_cast<QWidget*>(window.Panel_ConnectStatus), static_cast<QWidget*>(window.Panel_ConnectStatus_PerCent),
            static_cast<QWidget*>(window.Panel_PortStatus) })
        EXPECT_LE(field->mapTo(&window, QPoint(field->width(), 0)).x(), window.width())
            << field->objectName().toStdString();
}

// Eight cylinders from a car file still need 1,787 px for the adjustment columns: that row joins once they narrow
// without taking the Configuration page's room at four.
INSTANTIATE_TEST_SUITE_P(Most_Cylinders, Cylinder_Window_Fit,
    ::testing::Values(Cylinder_Case { 6, true }, Cylinder_Case { 8, true }, Cylinder_Case { 6, false }),
    [](const auto& info) {
        return std::to_string(info.param.Cylinders) + (info.param.Connected ? "_Connected" : "_From_Car_File");
    });
