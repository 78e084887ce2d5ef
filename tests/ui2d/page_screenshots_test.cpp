/*
 * Starts the program in a temporary folder with a two-line settings file, turns its main window
 * through eight pages and grabs each one as an image. The program lives in an inner block, so it
 * is gone before the current directory is put back.
 */
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/viretogas_program.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every page drawn offscreen: the grab must be the window's size and not one flat colour. With
// VIRETO_SCREENSHOT_DIR set the pictures are kept there for a person to look at.
TEST(Page_Screenshots, EveryPageDrawsItsControls)
{
    QTemporaryDir base;
    const QString old_current = QDir::currentPath();
    QDir::setCurrent(base.path());
    {
        QFile ini(base.filePath("ViretoGAS.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("Show_New_Car                 True {}\nFull_Screen                  False {}\n");
    }
    Program_Context context { Program_Variant::ViretoGAS };
    context.Install_Folder = base.path();
    {
        ViretoGAS_Program program(context, { base.filePath("ViretoGAS") });
        program.Start();
        TForm_ViretoGAS* window = program.Windows.Form_ViretoGAS;
        window->showNormal();
        window->resize(1024, 700);
        const QString keep = qEnvironmentVariable("VIRETO_SCREENSHOT_DIR");
        const char* names[] = { "general", "configuration", "calibration", "oscilloscope", "autocalibration", "errors",
            "settings", "about" };
        for (int page = 0; page < 8; ++page) {
            window->PageControl_ViretoGAS->setCurrentIndex(page);
            // Pending events, such as layout and page changes, have to run first, or the grab
            // could still show the state before the switch.
            QApplication::processEvents();
            const QImage image = window->grab().toImage();
            EXPECT_EQ(image.size(), window->size());
            int differing = 0;
            const QRgb first = image.pixel(image.width() / 2, image.height() / 2);
            // Sampling every seventh pixel is enough: 1024 by 700 gives 147 by 100 samples, and
            // more than 50 must differ from the centre pixel.
            for (int y = 0; y < image.height(); y += 7)
                for (int x = 0; x < image.width(); x += 7)
                    differing += image.pixel(x, y) != first;
            EXPECT_GT(differing, 50) << names[page];
            if (!keep.isEmpty())
                image.save(QDir(keep).filePath(QStringLiteral("page_%1_%2.png").arg(page).arg(names[page])));
        }
    }
    // The current directory belongs to the whole process, so later tests must find it as it was.
    QDir::setCurrent(old_current);
}
