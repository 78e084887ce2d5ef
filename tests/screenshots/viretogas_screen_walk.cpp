// Every window of ViretoGAS as the screen shows it: run on an X server with a window manager (Xvfb with openbox, at
// 1366 x 768 and at 1920 x 1080) the pictures are of the whole screen, title bars and all; offscreen they are of
// the window alone. VIRETO_SHOT_FONT_SIZE sets the configured font size (10 when unset). Beside the pictures,
// geometry.txt lists each window whose frame leaves the screen and each control cut by its window or too small
// for its text.
#include "../ui2d/program_window_list.h"
#include "calibration/forms/general_page.h"
#include "calibration/forms/indicator_windows.h"
#include "calibration/indicator_kinds.h"
#include "config/forms/configuration_page.h"
#include "screenshots.h"
#include "started_viretogas.h"
#include "ui2d/forms/settings_page.h"
#include "ui2d/forms/viretogas_general.h"
#include "window_fit.h"
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <QTextStream>
#include <gtest/gtest.h>

namespace
{
class ViretoGAS_Screen_Walk : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    QString Size_Tag() const
    {
        const QSize size = QGuiApplication::primaryScreen()->size();
        QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        const QString font = qEnvironmentVariable("VIRETO_SHOT_FONT_SIZE");
        return font.isEmpty() ? tag : tag + QStringLiteral("_font") + font;
    }
    void Settle(QWidget* window)
    {
        if (window)
            (void)QTest::qWaitForWindowExposed(window, 3000);
        QTest::qWait(400);
    }
    // The screen (or the window alone offscreen) under "viretogas_<name>_<size>.png", and its findings.
    void Shoot(QWidget& window, const QString& name)
    {
        Settle(&window);
        const QString file = QStringLiteral("viretogas_%1_%2.png").arg(name, Size_Tag());
        const bool on_x = QGuiApplication::platformName() == QLatin1String("xcb");
        const QImage image = on_x ? window.screen()->grabWindow(0).toImage() : window.grab().toImage();
        EXPECT_TRUE(test_support::Keep_Picture(image, file));
        for (const QString& finding : Window_Fit_Findings(window))
            Log << file << ": " << finding << "\n";
        Log.flush();
    }

    void SetUp() override
    {
        Log_File.setFileName(
            QDir(test_support::Screenshot_Folder()).filePath(QStringLiteral("geometry_%1.txt").arg(Size_Tag())));
        ASSERT_TRUE(Log_File.open(QIODevice::WriteOnly | QIODevice::Text));
        Log.setDevice(&Log_File);
        QByteArray extra = "Full_Screen                  True {}\r\n";
        const QByteArray font = qgetenv("VIRETO_SHOT_FONT_SIZE");
        if (!font.isEmpty())
            extra += "Font_Size                    " + font + " {}\r\n";
        Start_Program_Plain(extra);
        ASSERT_TRUE(Program);
    }

    QFile Log_File;
    QTextStream Log;
};
} // namespace

TEST_F(ViretoGAS_Screen_Walk, EveryWindow)
{
    ViretoGAS_Windows& w = Program->Windows;
    TForm_ViretoGAS& main = *w.Form_ViretoGAS;
    main.showMaximized();
    const char* pages[] = { "general", "configuration", "calibration", "oscilloscope", "autocalibration", "errors",
        "settings", "about" };
    for (int page = 0; page < 8; ++page) {
        main.PageControl_ViretoGAS->setCurrentIndex(page);
        Shoot(main, QStringLiteral("main_%1").arg(QLatin1String(pages[page])));
    }
    // Every group of the Configuration page (the influence entry of the basic list as the 13th).
    main.PageControl_ViretoGAS->setCurrentIndex(1);
    Configuration_Page& configuration = *main.TabSheet_Configuration;
    for (int n = 1; n <= 18; ++n) {
        n == 13 ? configuration.CFG_Options_List_Basic() : configuration.CFG_Options_List_Extended();
        configuration.CFG_Select_Option(n);
        Shoot(main, QStringLiteral("main_configuration_group_%1").arg(n, 2, 10, QLatin1Char('0')));
    }
    main.PageControl_ViretoGAS->setCurrentIndex(0);

    // The indicator windows, all kinds at once in their columns.
    ICO_Windows_Manager& indicators = main.General->Indicators();
    for (int n = 1; n <= ICO_Kind_Count; ++n)
        indicators.ICO_Show(n);
    for (int n = 1; n <= ICO_Kind_Count; ++n)
        if (TForm_ICO* ico = indicators.Window(n))
            for (const QString& finding : Window_Fit_Findings(*ico))
                Log << "indicator " << n << ": " << finding << "\n";
    Shoot(*indicators.Window(1), QStringLiteral("indicators"));
    for (int n = 1; n <= ICO_Kind_Count; ++n)
        if (TForm_ICO* ico = indicators.Window(n))
            ico->close();

    // The font dialog over the maximised main window, and the main window after it.
    main.PageControl_ViretoGAS->setCurrentWidget(main.TabSheet_Settings);
    main.TabSheet_Settings->Button_Setup_Font->click();
    Shoot(*w.Form_Font, QStringLiteral("font"));
    w.Form_Font->close();
    Shoot(main, QStringLiteral("main_after_font"));
    Log << "main window maximised after the font dialog: " << (main.isMaximized() ? "yes" : "NO") << "\n";

    const std::pair<QWidget*, const char*> dialogs[] = { { w.Form_Sim, "sim" }, { w.Form_QG_Input, "wizard" },
        { w.Form_DTB, "dtb" }, { w.Form_Loader, "loader" }, { w.Form_RPM, "rpm" }, { w.Form_QG_Error, "qg_error" },
        { w.Form_QG_Drive, "qg_drive" }, { w.Form_RPM_Scaler, "rpm_scaler" }, { w.Form_Inject_Detect, "inject_detect" },
        { w.Form_History, "history" }, { w.Form_Port, "port" }, { w.Form_PSW, "psw" }, { w.Form_Lambda, "lambda" },
        { w.Form_Min_Max, "min_max" }, { w.Form_Sound, "sound" }, { w.Form_MiniCFG, "minicfg" }, { w.Form_NY, "ny" },
        { w.Form_Color, "color" } };
    QCheckBox* simulator = main.TabSheet_Settings->CheckBox_Sim;
    for (const auto& [dialog, name] : dialogs) {
        if (!dialog)
            continue;
        // The simulator opens from its tick box, which fills its values.
        if (dialog == static_cast<QWidget*>(w.Form_Sim) && simulator->isEnabled())
            simulator->click();
        dialog->show();
        dialog->raise();
        Shoot(*dialog, QLatin1String(name));
        if (dialog == static_cast<QWidget*>(w.Form_QG_Input))
            for (int step = 1; step < w.Form_QG_Input->Steps->count(); ++step) {
                w.Form_QG_Input->Steps->setCurrentIndex(step);
                Shoot(*dialog, QStringLiteral("wizard_step_%1").arg(step + 1, 2, 10, QLatin1Char('0')));
            }
        if (simulator->isChecked())
            simulator->click();
        dialog->hide();
        QApplication::processEvents();
    }
    if (w.Form_MSG) {
        w.Show_Message(4, QStringLiteral("A message of some length, to see how the window holds its text."), 0);
        Shoot(*w.Form_MSG, QStringLiteral("message"));
        w.Form_MSG->hide();
    }
}
