// Zendar's windows and dialogs.
#include "calibration/calibration_map.h"
#include "screenshots.h"
#include "zendar/forms/form_clb.h"
#include "zendar/forms/form_osc.h"
#include "zendar/forms/zendar_check_dialogs.h"
#include "zendar/forms/zendar_check_host.h"
#include "zendar_tool_windows.h"
#include <QApplication>
#include <gtest/gtest.h>

using test_support::Keep_Picture;

// The resizable diagnostic windows at both screen sizes.
TEST(Zendar_Diagnostic_Windows, MapAndOscilloscope)
{
    // The map is declared before the form built on it, so it is destroyed after that form. Its
    // point layout and default contents are set before the form is constructed.
    Calibration_Map_Class map;
    map.CLB_Set_Point_Layout(true);
    map.CLB_Set_Default_Map({});
    TForm_CLB clb(map);
    TForm_OSC osc;
    osc.Attach(nullptr, {}, {});
    for (const QSize size : { QSize(1366, 768), QSize(1920, 1080) }) {
        for (QWidget* window : std::initializer_list<QWidget*> { &clb, &osc }) {
            // Only the height gives up 40 pixels, so the windows become 1366 x 728 and 1920 x
            // 1040. The file name still carries the full screen width.
            window->resize(size - QSize(0, 40));
            window->show();
            QCoreApplication::processEvents();
            EXPECT_TRUE(
                Keep_Picture(*window, QStringLiteral("zendar_%1_%2.png").arg(window->objectName()).arg(size.width())));
        }
    }
}

// The installation check's injection and R.P.M. dialogs on their own.
TEST(Zendar_Check_Dialogs, InjectionAndRPM)
{
    TForm_Injection_Set injection;
    injection.Activate(false);
    injection.show();
    EXPECT_TRUE(Keep_Picture(injection, QStringLiteral("injection_set.png")));
    TForm_RPM_set rpm;
    rpm.Activate(QStringLiteral("1:5"), 250, true, true);
    rpm.show();
    EXPECT_TRUE(Keep_Picture(rpm, QStringLiteral("rpm_set.png")));
}

// The main and configuration windows over a controller at both screen sizes, and the check's dialogs opened from
// the main window.
TEST_F(Zendar_Tool_Windows, MainConfigurationAndDialogs)
{
    for (const QSize size : { QSize(1366, 768), QSize(1920, 1080) }) {
        const QString tag = QStringLiteral("_%1.png").arg(size.width());
        Window->resize(size);
        // Multiplying before dividing keeps the integer result right: 1366 * 3 / 4 is 1024 and 768
        // * 3 / 4 is 576, while 3 / 4 on its own would be 0.
        CFG->resize(size.width() * 3 / 4, size.height() * 3 / 4);
        QApplication::processEvents();
        EXPECT_TRUE(Keep_Picture(*Window, QStringLiteral("main") + tag));
        EXPECT_TRUE(Keep_Picture(*CFG, QStringLiteral("cfg") + tag));
    }
    Window->Check->Open_Injection_Dialog();
    QApplication::processEvents();
    EXPECT_TRUE(Keep_Picture(*Window->Check->Injection_Dialog, QStringLiteral("injection_dialog.png")));
    // The injection dialog is dismissed before the R.P.M. dialog is opened, so the two are not up
    // together.
    Window->Check->Injection_Dialog->reject();
    Window->Check->Open_RPM_Dialog();
    QApplication::processEvents();
    EXPECT_TRUE(Keep_Picture(*Window->Check->RPM_Dialog, QStringLiteral("rpm_dialog.png")));
    Window->Check->RPM_Dialog->reject();
    // With both dialogs rejected the main window must accept input again; a dialog that left it
    // disabled would fail here.
    EXPECT_TRUE(Window->isEnabled());
}
