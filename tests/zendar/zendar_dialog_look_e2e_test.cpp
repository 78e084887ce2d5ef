// Every dialog, question box and message kind Zendar opens, its installation-check question among them, is
// readable from the windows that open it, at both screen sizes: an opaque face, every text and button caption drawn.
#include "config/forms/form_dtb.h"
#include "dialog_look_2d.h"
#include "link/forms/form_loader.h"
#include "program/forms/form_psw.h"
#include "started_zendar.h"
#include "test_support.h"
#include "zendar/forms/form_about.h"
#include "zendar/forms/form_err.h"
#include "zendar/forms/form_set.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_program.h"
#include "zendar/forms/zendar_windows.h"
#include <QPushButton>
#include <gtest/gtest.h>

namespace
{

class Zendar_Dialog_Look_E2E : public ::testing::Test, protected Started_Zendar
{
protected:
    void TearDown() override { Program.reset(); }
};

} // namespace

TEST_F(Zendar_Dialog_Look_E2E, EveryDialogOfZendarIsOpaqueWithItsTextsAndCaptions)
{
    ASSERT_TRUE(Write(QStringLiteral("Zendar.ini"),
        "Port_Name  /dev/ttyNOSUCH9 {}\nSearch_Port False {}\nFull_Screen    False {}\n"));
    Start_Program();
    const QList<Dialog_Look_Opener> openers = {
        { "main window", [&]() -> QWidget* { return Program->Windows.Form_Zendar; } },
        { "settings window", [&]() -> QWidget* { return Program->Windows.Form_SET; } },
        { "loader window", [&]() -> QWidget* { return Program->Windows.Form_Loader; } },
    };
    // Kind 10 is the installation check's question.
    QList<Dialog_Look_Case> cases
        = Dialog_Look_2D_Cases(Context, *Program->Windows.Form_MSG, { 2, 3, 4, 6, 7, 9, 10, 11, 13, 14 });
    // The windows of the main window's buttons (the settings window opens the others above), pressed as the fitter
    // presses them, and the clients database.
    const Zendar_Windows& w = Program->Windows;
    const auto pressed = [&w](const char* button, QWidget* window) -> QWidget* {
        auto* b = w.Form_Zendar->findChild<QPushButton*>(QLatin1String(button));
        if (!b)
            return nullptr;
        b->click();
        return test_support::Wait_Until([window] { return window->isVisible(); }, 3000) ? window : nullptr;
    };
    cases.append({ { "About", [&](QWidget*) { return pressed("Label_Btn_About", w.Form_About); } },
        { "errors window", [&](QWidget*) { return pressed("Label_Btn_Errors", w.Form_ERR); } },
        { "password window", [&](QWidget*) { return pressed("Label_Btn_Password", w.Form_PSW); } },
        { "clients database", [&](QWidget*) -> QWidget* {
             w.Form_DTB->show();
             return test_support::Wait_Until([&w] { return w.Form_DTB->isVisible(); }, 3000) ? w.Form_DTB : nullptr;
         } } });
    Run_Dialog_Look_Table(openers, cases);
}
