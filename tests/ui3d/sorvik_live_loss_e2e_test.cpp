#include "controller_emulator/controller_emulator.h"
#include "link/request_loop.h"
#include "live_loss_table.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_window.h"
#include "quiet_osc_services.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/injector_panels_3d.h"
#include "ui3d/forms/osc_3d_view.h"
#include "ui3d/forms/sorvik_injectors_3d.h"
#include "ui3d/forms/sorvik_scope_3d.h"
#include <QFile>
#include <gtest/gtest.h>

namespace
{

// Sorvik on the emulator's terminal, its port a link the test points at a controller.
class Sorvik_Live_Loss_E2E : public ::testing::Test, protected Started_Sorvik
{
protected:
    void Plug(emulator::Protocol_Class protocol)
    {
        ASSERT_TRUE(Started_Sorvik::Plug(QStringLiteral("Dunmar"), 448, protocol)) << Plug_Error.toStdString();
        ASSERT_TRUE(Name_Port());
        Start_Program();
    }
    void TearDown() override { Program.reset(); }
    bool Connected() const { return Context.Link.Link_Connected; }
    Live_Data_State Live_Data() { return Context.Link_Owner->Loop().Live_Data(); }
    // The current-data replies the controller has sent.
    int Current_Data_Sent() const
    {
        int sent = 0;
        for (const auto& record : Controller->Records())
            sent += !record.Received && record.Bytes.size() > 1 && record.Bytes[1] == '#';
        return sent;
    }
};

void Toggle(Vector_Button* button)
{
    button->Set_Pressed(!button->Is_Pressed());
    emit button->Clicked();
}

} // namespace

// The Indication window, the injector rows and the error line keep nothing of the replies before once the link has
// noticed their loss ("Errors are not present" is not said of a controller that tells nothing).
TEST_F(Sorvik_Live_Loss_E2E, NoLiveFieldOutlivesTheReplies)
{
    Plug(emulator::Protocol_Class::Scripted);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Connected(); }, 30000));
    Live_Loss_Program p = Live_Loss_Of(Context, *Controller, Port_Name);
    p.Live_Texts = [&] {
        QStringList texts;
        for (int i = 0; i < 9; ++i)
            texts << Program->Form_3D_Indic->Data_Label(i)->Text();
        if (Program->Injectors->Rows)
            for (int i = 0; i < Program->Injectors->Rows->Rows_Built(); ++i) {
                const Injector_Panels_3D::Row& row = Program->Injectors->Rows->Row_At(i);
                texts << row.Gas_Label->Text() << row.Petrol_Label_1->Text() << row.Petrol_Label_2->Text();
            }
        // The line is shared with the status messages: only the controller's own verdict counts here.
        const QString errors = Program->Form_CLB_3D->HudLabel_3D_Errors->Text();
        const QString ok = Context.Lang_Text(QStringLiteral("Memo_ERR_OK"));
        texts << (errors.contains(ok) ? errors : QString());
        return texts;
    };
    Run_Live_Loss_Table(p);
}

// In the scripted protocol the current data '#' alternates with the map block and MAP-point replies: a recording
// takes one sample per current-data reply, not one per reply.
TEST_F(Sorvik_Live_Loss_E2E, ARecordingHoldsOneSamplePerCurrentDataReply)
{
    Plug(emulator::Protocol_Class::Scripted);
    Controller->State().Live_Frozen = true;
    ASSERT_TRUE(test_support::Wait_Until([&] { return Connected() && Live_Data() == Live_Data_State::Live; }, 30000));
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('(') >= 2; }, 20000))
        << "the monitoring reads the MAP points too";
    Program->Show_Later_Window(QStringLiteral("TForm_3D_OSC"));
    OSC_3D_View& osc = Program->Scope->OSC();
    ASSERT_TRUE(osc.Window.isVisible());
    const QString path = Base.filePath(QStringLiteral("Oscilloscope/run.osc"));
    const OSC_Recording_Answer answer(osc, path);
    Toggle(osc.Record);
    const int first = Current_Data_Sent();
    Toggle(osc.Start);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Current_Data_Sent() >= first + 30; }, 60000));
    Toggle(osc.Start);
    const int replies = Current_Data_Sent() - first;
    Toggle(osc.Record);
    const QByteArray bytes = test_support::Read_File(path);
    ASSERT_EQ(bytes.size() % 16, 0);
    // A reply on its way when Start went down or up may count on either side.
    EXPECT_NEAR(int(bytes.size() / 16), replies, 2) << "samples for " << replies << " current-data replies";
}
