#include "controller_emulator/controller_emulator.h"
#include "link/current_data_status.h"
#include "link/request_loop.h"
#include "link/status_ring.h"
#include "live_loss_table.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "platform/forms/vector_window.h"
#include "quiet_osc_services.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/floating_indicators.h"
#include "ui3d/forms/diagram_view_3d.h"
#include "ui3d/forms/floating_indicator_3d.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/injector_panels_3d.h"
#include "ui3d/forms/live_traces_view_3d.h"
#include "ui3d/forms/osc_3d_view.h"
#include "ui3d/forms/sorvik_diagram_3d.h"
#include "ui3d/forms/sorvik_injectors_3d.h"
#include "ui3d/forms/sorvik_scope_3d.h"
#include "ui3d/forms/switch_panel_view_3d.h"
#include "ui3d/indication_values.h"
#include <QFile>
#include <QRegularExpression>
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

// What every Sorvik window shows of the replies, one text per field (empty: nothing of them). The engine speed of the
// Indication window comes first. A mark, light or trace that stands for a reply is named by what it is.
QStringList Sorvik_Live_Texts(Sorvik_Program& program)
{
    Program_Context& context = program.Context;
    QStringList texts;
    // The Indication window, with the mark that its petrol and gas times are averages.
    TForm_3D_Indic& indic = *program.Form_3D_Indic;
    for (int i = 0; i < Indication_Value_Count; ++i)
        texts << indic.Data_Label(i)->Text();
    const QString average = context.Lang_Text(QStringLiteral("Label_3D_Indic_Average")).section(QLatin1Char('%'), 0, 0);
    for (int i = 0; i < Indication_Value_Count; ++i)
        texts << (indic.Text_Label(i)->Text().contains(average) ? indic.Text_Label(i)->Text() : QString());
    // The open floating indicators.
    for (int kind = 1; kind <= IND_3D_Kinds; ++kind)
        if (Floating_Indicator_3D* window = program.Scope->Indicators().Window(kind); window && window->isVisible())
            texts << window->Data->Text();
    // The Control window: the injector rows with their lights, the zone bar, the switch panel's lamps and the status
    // line (the controller's states there).
    Sorvik_Injectors_3D& injectors = *program.Injectors;
    for (int i = 0; i < injectors.Rows->Rows_Built(); ++i) {
        const Injector_Panels_3D::Row& row = injectors.Rows->Row_At(i);
        texts << row.Gas_Label->Text() << row.Petrol_Label_1->Text() << row.Petrol_Label_2->Text();
        for (Vector_Rectangle* light : { row.Gas_Light, row.Petrol_Light_1, row.Petrol_Light_2 })
            texts << (light->isVisible() ? QStringLiteral("light of row %1").arg(i + 1) : QString());
    }
    TForm_3D_Tools& tools = *program.Form_3D_Tools;
    texts << (tools.Zone_Marker()->isVisible() ? QStringLiteral("zone marker") : QString());
    for (int i = 0; i < 5; ++i)
        texts << (tools.Zone_Rectangle(i)->isVisible() ? QStringLiteral("zone %1").arg(i + 1) : QString());
    for (size_t i = 0; i < injectors.Pult->Lamps().size(); ++i)
        texts << (injectors.Pult->Lamps()[i] ? QStringLiteral("lamp %1").arg(i) : QString());
    QStringList states;
    for (const QString& key : Current_Data_Status_Keys()
            + QStringList { QStringLiteral("Error_Engine_on"), QStringLiteral("Error_Normal_pressure"),
                QStringLiteral("Error_Save_Data"), QStringLiteral("Error_Receiv_Data_Off") })
        states << context.Lang_Text(key);
    const QString status = tools.Status_Label()->Text();
    texts << (states.contains(status) ? status : QString());
    // The main window: the error line (only the controller's own verdict counts, the line is shared), the lambda
    // trace and the mini oscilloscope with their values, and the diagram's live marks.
    const QString errors = program.Form_CLB_3D->HudLabel_3D_Errors->Text();
    texts << (errors.contains(context.Lang_Text(QStringLiteral("Memo_ERR_OK"))) ? errors : QString());
    const Live_Traces_View_3D& traces = *program.Diagram->Traces;
    const QRegularExpression number(QStringLiteral("\\d"));
    for (const Vector_Label* label :
        { traces.Label_Lambda, traces.Label_Mini_1, traces.Label_Mini_2, traces.Label_Mini_Max })
        texts << (label->Text().contains(number) ? label->Text() : QString());
    texts << (traces.Lambda.Trace.Y.empty() ? QString() : QStringLiteral("lambda trace"));
    texts << (traces.Mini.Trace1.Y.empty() && traces.Mini.Trace2.Y.empty() ? QString()
                                                                           : QStringLiteral("mini oscilloscope trace"));
    const Diagram_View_3D& diagram = *program.Diagram->View;
    texts << (diagram.Gas_Mark->isVisible() ? QStringLiteral("gas mark") : QString());
    texts << (diagram.Vacuum_Mark->isVisible() ? QStringLiteral("vacuum mark") : QString());
    return texts;
}

// No window keeps anything of the replies before once the link has noticed their loss: the Indication window with
// its average marks and the floating indicators, the injector rows, their lights, the zone bar, the switch panel and
// the status line, the error line, the traces and the diagram's marks ("Errors are not present" is not said of a
// controller that tells nothing).
TEST_F(Sorvik_Live_Loss_E2E, NoLiveFieldOutlivesTheReplies)
{
    Plug(emulator::Protocol_Class::Scripted);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Connected(); }, 30000));
    Program->Scope->Open_Indicator(1);
    Program->Scope->Open_Indicator(9);
    Live_Loss_Program p = Live_Loss_Of(Context, *Controller, Port_Name);
    p.Live_Texts = [&] { return Sorvik_Live_Texts(*Program); };
    Run_Live_Loss_Table(p);
}

// While values come, each kind of field shows them: the table above would pass on windows that show nothing.
TEST_F(Sorvik_Live_Loss_E2E, EveryLiveFieldShowsTheReplies)
{
    Plug(emulator::Protocol_Class::Scripted);
    Controller->State().Live_Frozen = true;
    Controller->State().Live.Rpm = 800;
    Program->Scope->Open_Indicator(1);
    const auto shown = [&](const QString& text) { return Sorvik_Live_Texts(*Program).contains(text); };
    ASSERT_TRUE(test_support::Wait_Until(
        [&] {
            return Connected() && Live_Data() == Live_Data_State::Live
                && (shown(QStringLiteral("gas mark")) || shown(QStringLiteral("vacuum mark")))
                && shown(QStringLiteral("lambda trace")) && shown(QStringLiteral("mini oscilloscope trace"))
                && shown(QStringLiteral("zone 3")) && shown(QStringLiteral("light of row 1"));
        },
        30000))
        << Sorvik_Live_Texts(*Program).join(QStringLiteral(" | ")).toStdString();
    const QStringList texts = Sorvik_Live_Texts(*Program);
    EXPECT_EQ(texts.value(0), QStringLiteral("800"));
    // The petrol time is averaged (the setting's default) and its name says over how many replies.
    EXPECT_TRUE(texts.value(Indication_Value_Count + 8).endsWith(QStringLiteral("average of 20")))
        << texts.value(Indication_Value_Count + 8).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("800"))) << "the floating speed indicator";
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

// The status line shows the ring in turn: a text shown once ("Data loaded") gives way at the ring's next tick, a kept
// message shows until it is removed, and an empty ring leaves the work hours.
TEST_F(Sorvik_Live_Loss_E2E, TheStatusLineShowsTheRingInTurnAndTheWorkHoursWhenItIsEmpty)
{
    Plug(emulator::Protocol_Class::Scripted);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Connected() && Live_Data() == Live_Data_State::Live; }, 30000));
    Vector_Label& line = *Program->Form_3D_Tools->Status_Label();
    ViretoMSG_Class& ring = *Context.Status_Ring;
    const QString loaded = Context.Lang_Text(QStringLiteral("Error_Receiv_Data_Off"));
    ring.Show_Status_Message(Status_Colour_Good_News, loaded);
    EXPECT_EQ(line.Text(), loaded);
    ASSERT_TRUE(test_support::Wait_Until([&] { return line.Text() != loaded; }, 10000)) << "a text shown once stays";
    const QString hours = Context.Lang_Text(QStringLiteral("Dim_Hour_Short"));
    EXPECT_TRUE(line.Text().contains(hours)) << line.Text().toStdString();

    const QString kept = QStringLiteral("A kept warning");
    ring.Add_Status_Message(Status_Colour_Warning, kept);
    EXPECT_EQ(line.Text(), kept);
    // Two ticks of the rotation later it is still the one message shown.
    const int slot_before = ring.Current_Slot();
    for (int tick = 0; tick < 2; ++tick) {
        ring.Show_Next_Status_Message();
        EXPECT_EQ(ring.Current_Slot(), slot_before) << "tick " << tick;
        EXPECT_EQ(line.Text(), kept) << "tick " << tick;
    }
    ring.Remove_Status_Message(kept);
    ASSERT_TRUE(test_support::Wait_Until([&] { return line.Text().contains(hours); }, 10000))
        << line.Text().toStdString();
}
