// The Oscilloscope page on ViretoGAS: every current-data reply reaches it, Start draws them, and its settings
// are written with the others at exit. The replies are the emulator's frames, handed to the link in process.
#include "calibration/forms/oscilloscope_page.h"
#include "config/settings.h"
#include "controller_emulator/controller_protocol.h"
#include "oscilloscope_wiring.h"
#include "program/forms/message_window.h"
#include "test_support.h"
#include "ui2d/forms/form_viretogas.h"
#include "viretogas_live_replies.h"
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

TEST_F(Oscilloscope_Wiring, StartDrawsEveryReplyWithItsValues)
{
    Window().PageControl_ViretoGAS->setCurrentWidget(&Page());
    Reply();
    EXPECT_EQ(Page().Traces().Count, -1);
    EXPECT_EQ(Edit("Edit_OSC_RPM"), QString::number(Context.Live.Engine_Speed));

    Page().Button_OSC_StartStop->click();
    for (int rpm : { 800, 2500, 3100 }) {
        Controller.State().Live.Rpm = rpm;
        Reply();
    }
    EXPECT_EQ(Page().Traces().Count, 2);
    EXPECT_NEAR(Context.Live.Engine_Speed, 3100, 31);
    EXPECT_EQ(Edit("Edit_OSC_RPM"), QString::number(Context.Live.Engine_Speed));
    const OSC_Traces& t = Page().Traces();
    EXPECT_EQ(t.Set[0].Rows[OSC_RPM][2], t.Row(0, OSC_RPM, Context.Live.Engine_Speed));
    Page().Button_OSC_StartStop->click();
}

TEST_F(Oscilloscope_Wiring, SettingsAreWrittenAtExit)
{
    Page().UpDown_OSC_Scale_RPM->setValue(5500);
    Context.Settings->Save_by_Closed = true;
    ASSERT_TRUE(Context.Settings->Settings_Exit_Write());
    Key_File file;
    ASSERT_TRUE(file.Key_File_Load(Context.Settings->Settings_File_Path()));
    ASSERT_TRUE(file.Key_File_Find("OSC_Max_RPM"));
    EXPECT_EQ(file.Key_File_Value, "5500");
}

TEST_F(Oscilloscope_Wiring, ARecordingThatCannotBeWrittenIsToldInWords)
{
    // A folder in place of the recording: the write fails as on a full or read-only disk.
    const QString target = QFileInfo(Context.Settings->Settings_File_Path()).dir().filePath("folder.osc");
    ASSERT_TRUE(QDir().mkpath(target));
    {
        const QSignalBlocker start(Page().Button_OSC_StartStop), record(Page().Button_OSC_Record);
        Page().Button_OSC_StartStop->setChecked(true);
        Page().Button_OSC_Record->setChecked(true);
    }
    Page().Writer().Set_Path(target);
    for (int i = 0; i < OSC_Block_Samples; ++i)
        Page().OSC_Current_Data({ 800 + i, 300, 250, 600, 200, 110, 45, 35 });
    EXPECT_FALSE(Page().Button_OSC_Record->isChecked()) << "the recording stops";
    TForm_MSG& message = *Program->Windows.Form_MSG;
    ASSERT_TRUE(
        test_support::Wait_Until([&] { return message.Text_Label() && !message.Text_Label()->text().isEmpty(); }, 3000))
        << "the message box shows the failure, not an empty box";
    EXPECT_TRUE(message.Text_Label()->text().contains(target)) << message.Text_Label()->text().toStdString();
}
