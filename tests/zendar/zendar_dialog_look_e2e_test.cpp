// Every dialog, question box and message kind Zendar opens, its installation-check question among them, is
// readable from the windows that open it, at both screen sizes: an opaque face, every text and button caption drawn.
#include "dialog_look_2d.h"
#include "link/forms/form_loader.h"
#include "started_zendar.h"
#include "zendar/forms/form_set.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_program.h"
#include "zendar/forms/zendar_windows.h"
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
    Run_Dialog_Look_Table(
        openers, Dialog_Look_2D_Cases(Context, *Program->Windows.Form_MSG, { 2, 3, 4, 6, 7, 9, 10, 11, 13, 14 }));
}
