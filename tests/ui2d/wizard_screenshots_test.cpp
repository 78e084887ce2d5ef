#include "config/forms/configuration_page.h"
#include "grab_checks.h"
#include "program/forms/form_minicfg.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/form_qg_input.h"
#include "ui2d/forms/form_viretogas.h"
#include <QApplication>
#include <QDir>
#include <QStackedWidget>
#include <gtest/gtest.h>

namespace
{

class Wizard_Screenshots : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    void SetUp() override
    {
        Start_Program_Plain("Full_Screen                  False {}\r\n");
        // The look the start applies half a second after the first show comes first: the pictures show the
        // panels in it, not a switch half done.
        TForm_ViretoGAS& window = *Program->Windows.Form_ViretoGAS;
        ASSERT_TRUE(test_support::Wait_Until([&] { return window.Events().Event_Count() == 0; }, 10000));
    }
    void Keep(const QImage& image, const QString& name)
    {
        const QString keep = qEnvironmentVariable("VIRETO_SCREENSHOT_DIR");
        if (!keep.isEmpty())
            image.save(QDir(keep).filePath(name + QStringLiteral(".png")));
    }
};

} // namespace

// The start panel, every step panel and the mini window drawn offscreen; each fits the smallest screen the
// workshop PCs have. With VIRETO_SCREENSHOT_DIR set the pictures are kept for a person to look at.
TEST_F(Wizard_Screenshots, EveryPanelFitsTheSmallScreenAndDrawsItsControls)
{
    TForm_ViretoGAS& window = *Program->Windows.Form_ViretoGAS;
    for (const QSize screen : { QSize(1366, 768), QSize(1920, 1080) }) {
        const QString suffix = QStringLiteral("_%1").arg(screen.width());
        window.showNormal();
        window.resize(screen - QSize(0, 40));
        window.Show_New_Car_Panel();
        QApplication::processEvents();
        const QImage start = window.grab().toImage();
        EXPECT_GT(Differing_Pixels(start), 50);
        Keep(start, QStringLiteral("start_panel") + suffix);

        TForm_QG_Input& wizard = *Program->Windows.Form_QG_Input;
        window.Button_IN_New->click();
        for (int step = Input_Step_First; step <= Input_Step_Last; ++step) {
            wizard.Logic.Input_Step = step;
            wizard.Show_Input_Step();
            QApplication::processEvents();
            const QImage image = wizard.grab().toImage();
            EXPECT_LE(image.width(), 1366) << step;
            EXPECT_LE(image.height(), 728) << step;
            EXPECT_GT(Differing_Pixels(image), 50) << step;
            Keep(image, wizard.Steps->currentWidget()->objectName() + suffix);
        }
        wizard.close();

        TForm_MiniCFG& mini = *Program->Windows.Form_MiniCFG;
        for (int group : { 1, 2, 5, 7, 9, 10, 13, 19, 20, 21, 22, 23, 25, 26, 27, 28 }) {
            mini.Show_MiniCFG(group);
            QApplication::processEvents();
            const QImage image = mini.grab().toImage();
            EXPECT_LE(image.width(), 1366) << group;
            EXPECT_LE(image.height(), 728) << group;
            EXPECT_GT(Differing_Pixels(image), 20) << group;
            Keep(image, QStringLiteral("mini_%1").arg(group) + suffix);
            mini.close();
        }
    }
}
