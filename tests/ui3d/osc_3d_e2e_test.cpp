/*
 * Runs the whole program against an emulated controller, records from the oscilloscope window and
 * checks the file twice: against the values set in the emulator and against the trace the window
 * holds. The values are set before the program starts, and recording waits for the link.
 */
#include "controller_emulator/controller_emulator.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_window.h"
#include "quiet_osc_services.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/forms/osc_3d_view.h"
#include "ui3d/forms/sorvik_scope_3d.h"
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

class OSC_3D_E2E : public ::testing::Test, protected Started_Sorvik
{
protected:
    // Ends the program before the fixture's destructor runs, while the members it may still use
    // exist.
    void TearDown() override { Program.reset(); }
};

// Flips the state before the signal goes out, so a slot reading it sees the new one. A second
// press of the same button therefore releases it.
void Press(Vector_Button* button)
{
    button->Set_Pressed(!button->Is_Pressed());
    emit button->Clicked();
}

} // namespace

TEST_F(OSC_3D_E2E, StartAndRecordWriteTheControllersValuesInWholeBlocks)
{
    ASSERT_TRUE(Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained)))
        << Plug_Error.toStdString();
    auto& live = Controller->State().Live;
    Controller->State().Live_Frozen = true;
    live.Rpm = 2400;
    live.Petrol_Time_Us.fill(3450);
    live.Gas_Time_Us.fill(4120);
    ASSERT_TRUE(Name_Port());
    Start_Program();
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 20000));

    Program->Show_Later_Window(QStringLiteral("TForm_3D_OSC"));
    OSC_3D_View& osc = Program->Scope->OSC();
    ASSERT_TRUE(osc.Window.isVisible());
    const QString path = Base.filePath(QStringLiteral("Oscilloscope/run.osc"));
    const OSC_Recording_Answer answer(osc, path);
    Press(osc.Record);
    Press(osc.Start);
    // A sample takes 16 bytes, so this waits for at least 100 of them.
    ASSERT_TRUE(test_support::Wait_Until([&] { return QFile(path).size() >= 1600; }, 60000));
    const bool on_gas = Context.Live.Work_State == Work_State_Gas;
    Press(osc.Start);
    Press(osc.Record);
    const QByteArray bytes = test_support::Read_File(path);
    ASSERT_GE(bytes.size(), 1600);
    EXPECT_EQ(bytes.size() % 16, 0);
    // Speed and injection times as the emulator sets them; a reply without an injection carries 0.
    const int samples = int(bytes.size() / 16);
    int petrol_seen = 0;
    for (int i = 0; i < samples; ++i) {
        const OSC_3D_Sample s = OSC_3D_From_File(bytes.constData() + i * 16);
        EXPECT_NEAR(s[0], 2400, 24) << "sample " << i << ": the speed comes as a period";
        // The file counts injection time in steps of 10 us: 3450 us is stored as 345 and 4120 us
        // as 412.
        EXPECT_TRUE(s[2] == 345 || s[2] == 0) << "sample " << i << " petrol " << s[2];
        EXPECT_TRUE(s[1] == (on_gas ? 412 : 0) || s[1] == 0) << "sample " << i << " gas " << s[1];
        petrol_seen += s[2] == 345;
    }
    // Zero passes for every single sample above, so without this count a file with no petrol time
    // at all would pass.
    EXPECT_GT(petrol_seen, 0);
    // The file holds what the live view drew: its last samples are the trace's, word for word.
    const OSC_3D_Traces& t = osc.Traces;
    ASSERT_GE(t.Last, 0);
    // The recording may be longer than the trace, so the two are lined up at their ends. With 120
    // samples and Last = 99, first is 20, and channel 2 of trace point 0 is read at byte 20 x 16 +
    // 4 = 324.
    const int first = samples - (t.Last + 1);
    ASSERT_GE(first, 0);
    for (int j = 0; j <= t.Last; ++j)
        for (int c = 0; c < OSC_3D_Channels; ++c)
            ASSERT_EQ(qFromLittleEndian<qint16>(bytes.constData() + (first + j) * 16 + c * 2),
                t.Channels[size_t(c)].Samples[0][size_t(j)])
                << "sample " << first + j << " channel " << c;
    // The settings keep the bare file name, without its folder.
    EXPECT_EQ(Context.Settings->OSC_File_Name, "run.osc");
}
