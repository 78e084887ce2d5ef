// Every dialog, question box and message kind ViretoGAS opens is readable from the windows that open it, at both
// screen sizes: an opaque face, every text and button caption drawn.
#include "dialog_look_2d.h"
#include "link/forms/form_loader.h"
#include "started_viretogas.h"
#include "ui2d/forms/form_viretogas.h"
#include <gtest/gtest.h>

namespace
{

class Dialog_Look_2D_E2E : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    void TearDown() override { Program.reset(); }
};

} // namespace

TEST_F(Dialog_Look_2D_E2E, EveryDialogOfViretoGASIsOpaqueWithItsTextsAndCaptions)
{
    Start_Program_Plain("Port_Name  /dev/ttyNOSUCH9 {}\r\nSearch_Port False {}\r\n");
    ASSERT_TRUE(Program);
    const QList<Dialog_Look_Opener> openers = {
        { "main window", [&]() -> QWidget* { return Program->Windows.Form_ViretoGAS; } },
        { "loader window", [&]() -> QWidget* { return Program->Windows.Form_Loader; } },
    };
    Run_Dialog_Look_Table(openers, Dialog_Look_2D_Cases(Context, *Program->Windows.Form_MSG, { 2, 3, 4, 6, 7, 9, 11 }));
}
