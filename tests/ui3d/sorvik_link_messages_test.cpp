// The link's messages in Sorvik's message window: its kinds by number are other messages there (4 the password
// warning, 7 a password question), so a text or a language key from the link shows as the text it is.
#include "started_sorvik.h"
#include "ui3d/forms/osc_3d_view.h"
#include "ui3d/forms/sorvik_link_host.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_scope_3d.h"
#include <gtest/gtest.h>

namespace
{

class Sorvik_Link_Messages : public ::testing::Test, protected Started_Sorvik
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Write(QStringLiteral("Sorvik.ini"), "Port_Name  /dev/ttyNOSUCH9 {}\nSearch_Port False {}\n"));
        Context.Serial_Port_List = [] { return QStringList {}; };
        Start_Program();
    }
    void TearDown() override { Program.reset(); }
};

} // namespace

TEST_F(Sorvik_Link_Messages, AScriptErrorAndALinkKeyShowTheirOwnText)
{
    Sorvik_Link_Host& host = *Program->Host();
    const QString request = host.Request_Action_Name(13);
    EXPECT_EQ(request,
        Context.Lang_Text(QStringLiteral("Label_MAP_3D_Clear")) + QStringLiteral(" -> ")
            + Context.Lang_Text(QStringLiteral("Petrol")));
    const QString error = QStringLiteral("Error In Script\n\rScript number : 3\n\rScript : 85\n\rRequest : ") + request;
    host.Show_Message(4, error);
    EXPECT_EQ(Program->Last_Message_Kind, 13);
    EXPECT_EQ(Program->Last_Message_Text, error);
    EXPECT_NE(Program->Last_Message_Text, Context.Lang_Text(QStringLiteral("Label_PSW_Warning")));

    host.Show_Message(7, QStringLiteral("Error_Grid_Receiv"));
    EXPECT_EQ(Program->Last_Message_Kind, 13);
    EXPECT_EQ(Program->Last_Message_Text, Context.Lang_Text(QStringLiteral("Error_Grid_Receiv")));
    EXPECT_FALSE(Program->Last_Message_Text.isEmpty());
    EXPECT_NE(Program->Last_Message_Text, QStringLiteral("Error_Grid_Receiv"));
}

// A recording that fails (a full disk, a FIFO chosen as the file) is told whole in the message window, not only as
// the fragment its status field holds.
TEST_F(Sorvik_Link_Messages, AFailedRecordingIsToldWholeInTheMessageWindow)
{
    Program->Show_Later_Window(QStringLiteral("TForm_3D_OSC"));
    OSC_3D_View& osc = Program->Scope->OSC();
    const QString reason = Base.filePath(QStringLiteral("Oscilloscope/run.osc"))
        + QStringLiteral(" is not a regular file and was not written");
    osc.Services().Report_Error(reason);
    EXPECT_EQ(Program->Last_Message_Kind, 13);
    EXPECT_EQ(Program->Last_Message_Text, reason);
}
