// Files a fitter's PC may hold in place of Zendar's own: each start and exit finishes at once, touches no other
// file and leaves the hostile file as it was.
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "controller_emulator/controller_emulator.h"
#include "hex_file_builder.h"
#include "hostile_files.h"
#include "link/firmware_loader.h"
#include "link/firmware_session.h"
#include "program/forms/message_window.h"
#include "program/program_link.h"
#include "started_zendar.h"
#include "test_support.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_program.h"
#include <QPushButton>
#include <gtest/gtest.h>

namespace
{

class Zendar_Hostile_Files : public ::testing::Test, protected Started_Zendar
{
};

} // namespace

TEST_F(Zendar_Hostile_Files, StartAndExitFinishAndTouchNoOtherFile)
{
    hostile_files::Check_Start_And_Exit(
        Base.path(),
        { QStringLiteral("Zendar.ini"), QStringLiteral("Zendar.dat"), "Language                     Polski {}\r\n",
            "Error_Message", "Position_Top 100 {}\r\n" },
        [&] {
            Context.Serial_Port_List = [] { return QStringList {}; };
            Start_Program();
            return Program->Windows.Form_Zendar->isVisible();
        },
        [&] {
            if (Program)
                Program->Finish();
            Program.reset();
        });
}
