// ViretoGAS's texts at the two screen sizes the program is made for: on 1366 x 768 the configured size, on
// 1920 x 1080 1.4 times it (the window's text scale), on every page and in the Configuration page's groups; the
// value displays keep their own design sizes; and every text still fits.
#include "config/forms/configuration_page.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/settings_page.h"
#include "window_fit.h"
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

struct Scaled_Text {
    const char* Page;
    const char* Control;
    bool Follows; // takes the configured size at the window's scale; else keeps its design size
};

// The label's point size on its page, with the page shown.
double Points_Of(TForm_ViretoGAS& window, const Scaled_Text& text)
{
    QWidget* page = window.PageControl_ViretoGAS->findChild<QWidget*>(QLatin1String(text.Page));
    if (!page)
        return -1;
    window.PageControl_ViretoGAS->setCurrentWidget(page);
    if (page == window.TabSheet_Configuration)
        window.TabSheet_Configuration->CFG_Select_Option(4);
    QApplication::processEvents();
    QWidget* control = window.findChild<QWidget*>(QLatin1String(text.Control));
    if (!control)
        return -1;
    // The drawn size is the asked one (within a pixel) in the program's family.
    EXPECT_NEAR(control->fontInfo().pixelSize(), control->font().pointSizeF() * control->logicalDpiY() / 72, 1);
    EXPECT_EQ(control->fontInfo().family(), window.PageControl_ViretoGAS->fontInfo().family());
    return control->font().pointSizeF();
}

class Text_Scale_Window : public ::testing::TestWithParam<int>, protected Started_ViretoGAS
{
};

// The same window maximised by the desktop's window manager (run on Xvfb with openbox at 1366 x 768 and at
// 1920 x 1080 by tests/scripts/under_window_manager.sh): the client is the screen's free area below a title bar.
class Text_Scale_Maximised_Window : public ::testing::TestWithParam<int>, protected Started_ViretoGAS
{
};

} // namespace

// The texts of the window at its present size: those that follow the configured size at `scale`, the others at
// their design sizes (taken on the first look at scale 1), every text fitting the Settings and Configuration pages
// and each entry of the options list inside its row's frame.
static void Check_Scaled_Texts(
    TForm_ViretoGAS& window, int configured, double scale, std::map<std::string, double>& design)
{
    const Scaled_Text texts[] = {
        { "TabSheet_Settings", "Label_Full_Screen", true },
        { "TabSheet_Settings", "Edit_Port_Name", true },
        { "TabSheet_Configuration", "Label_CFG_RPM_Source", true },
        { "TabSheet_Configuration", "GroupBox_CFG_RPM_Source", true },
        { "TabSheet_General", "PageControl_ViretoGAS", true },
        { "TabSheet_General", "Panel_GEN_RPM", false },
        { "TabSheet_General", "Label_GEN_RPM", false },
    };
    for (const Scaled_Text& text : texts) {
        SCOPED_TRACE(text.Control);
        const double points = Points_Of(window, text);
        ASSERT_GT(points, 0);
        if (text.Follows) {
            EXPECT_NEAR(points, configured * scale, 0.05);
        } else if (scale == 1.0 && !design.count(text.Control)) {
            design[text.Control] = points;
        } else if (design.count(text.Control)) {
            EXPECT_DOUBLE_EQ(points, design[text.Control]);
        }
    }
    // The grown texts still fit their pages.
    for (QWidget* page :
        { static_cast<QWidget*>(window.TabSheet_Settings), static_cast<QWidget*>(window.TabSheet_Configuration) }) {
        SCOPED_TRACE(page->objectName().toStdString());
        window.PageControl_ViretoGAS->setCurrentWidget(page);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(Window_Fit_Findings(*page).join("\n").toStdString(), "");
    }
    // Each entry of the options list ends inside its row's frame.
    window.PageControl_ViretoGAS->setCurrentWidget(window.TabSheet_Configuration);
    QApplication::processEvents();
    QApplication::processEvents();
    int rows = 0;
    for (const QLabel* label :
        window.TabSheet_Configuration->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^Label_CFG_\\d+$")))) {
        const QString number = label->objectName().mid(QStringLiteral("Label_CFG_").size());
        const auto* frame
            = window.TabSheet_Configuration->findChild<QWidget*>(QStringLiteral("Image_CFG_%1_off").arg(number));
        if (!label->isVisible() || !frame)
            continue;
        ++rows;
        EXPECT_LE(label->x() + QFontMetrics(label->font()).horizontalAdvance(label->text()), frame->geometry().right())
            << label->text().toStdString();
    }
    EXPECT_GT(rows, 10);
}

TEST_P(Text_Scale_Window, TheTextsGrowOnTheLargeScreenAndStillFit)
{
    const int configured = GetParam();
    Start_Program_Plain("Full_Screen  False {}\r\nFont_Size  " + QByteArray::number(configured) + " {}\r\n");
    ASSERT_TRUE(Program);
    TForm_ViretoGAS& window = *Program->Windows.Form_ViretoGAS;
    window.showNormal();
    struct Screen {
        QSize Size;
        double Scale;
    };
    // The second small size is a maximised window below a title bar on the small screen.
    const Screen screens[] = { { { 1366, 768 }, 1.0 }, { { 1920, 1080 }, 1.4 }, { { 1366, 740 }, 1.0 } };
    std::map<std::string, double> design;
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.Size.width());
        window.resize(screen.Size);
        QApplication::processEvents();
        Check_Scaled_Texts(window, configured, screen.Scale, design);
    }
}

INSTANTIATE_TEST_SUITE_P(Font_Sizes, Text_Scale_Window, ::testing::Values(8, 10, 12));

TEST_P(Text_Scale_Maximised_Window, EveryPageFitsTheMaximisedWindowAtItsTextScale)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server with a window manager";
    const int configured = GetParam();
    Start_Program_Plain("Full_Screen  True {}\r\nFont_Size  " + QByteArray::number(configured) + " {}\r\n");
    ASSERT_TRUE(Program);
    TForm_ViretoGAS& window = *Program->Windows.Form_ViretoGAS;
    const QRect free = window.screen()->availableGeometry();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(test_support::Wait_Until([&window, free] {
        return window.isMaximized() && window.frameGeometry() != window.geometry()
            && window.frameGeometry().size() == free.size();
    })) << window.frameGeometry().width()
        << "x" << window.frameGeometry().height();
    // The page the program opens on, as it first shows, once the layout passes its controls asked for are done.
    QCoreApplication::processEvents();
    for (int pass = 0; pass < 8; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(Window_Fit_Findings(window).join("\n").toStdString(), "") << "at the start";
    std::map<std::string, double> design;
    Check_Scaled_Texts(window, configured, free.width() >= 1920 ? 1.4 : 1.0, design);
    for (int index = 0; index < window.PageControl_ViretoGAS->count(); ++index) {
        QWidget* page = window.PageControl_ViretoGAS->widget(index);
        SCOPED_TRACE(page->objectName().toStdString());
        window.PageControl_ViretoGAS->setCurrentWidget(page);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(Window_Fit_Findings(window).join("\n").toStdString(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Font_Sizes, Text_Scale_Maximised_Window, ::testing::Values(8, 10, 12));
