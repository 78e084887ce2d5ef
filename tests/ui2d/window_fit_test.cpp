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
