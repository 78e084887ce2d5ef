// Sound events, the simulator and the test drive in the started ViretoGAS: the replies are the emulator's frames,
// handed to the link in process; the sound timers run on a clock of the test and the player records its calls.
#include "calibration/forms/calibration_page.h"
#include "calibration/forms/form_qg_drive.h"
#include "calibration/forms/form_sim.h"
#include "calibration/forms/form_sound.h"
#include "calibration/forms/oscilloscope_page.h"
#include "config/key_file.h"
#include "fake_link_timers.h"
#include "link/current_data.h"
#include "program/program_sound.h"
#include "screenshots.h"
#include "test_support.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/settings_page.h"
#include "ui2d/forms/viretogas_program.h"
#include "viretogas_live_replies.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

// Keeps the bare file name of each call, so expectations need not spell out the test's temporary
// folder. Played is not cleared between steps: the welcome sound from the start stays its first
// entry.
class Recording_Player : public Sound_Player
{
public:
    void Play(const QString& path) override { Played << QFileInfo(path).fileName(); }
    void Stop() override { ++Stops; }
    QStringList Played;
    int Stops = 0;
};

// Runs the started program with real sound events over a recorded player and a clock that moves
// only when a test advances it. Player and Clock are declared before Sound, so Sound is destroyed
// first, while both still exist.
class Sound_Sim_Drive_Wiring : public ::testing::Test, protected ViretoGAS_Live_Replies
{
protected:
    void SetUp() override
    {
        // The sound events have to be in Context before the program starts, because the welcome
        // sound is played during that start.
        Sound = std::make_unique<Program_Sound>(Context, Player, &Clock);
        Context.Sound = Sound.get();
        QDir(Base.path()).mkpath(QStringLiteral("Sound"));
        const QString folder = Base.filePath(QStringLiteral("Sound/"));
        // The files only have to exist under these names: the recording player does not open them,
        // so four bytes of content are enough.
        for (const char* name : { "Welcome.wav", "Low_DiffPress.wav", "Saved.wav" })
            ASSERT_TRUE(Write(QStringLiteral("Sound/") + QLatin1String(name), "RIFF"));
        // Events 0, 7 and 8 get a file. Event 9 gets none and no parameter key is written; the
        // tests below rely on both.
        const QByteArray settings = "Show_New_Car   True {}\r\nSound_ON True {}\r\nSound_0 " + folder.toLocal8Bit()
            + "Welcome.wav {}\r\nSound_8 " + folder.toLocal8Bit() + "Low_DiffPress.wav {}\r\nSound_7 "
            + folder.toLocal8Bit() + "Saved.wav {}\r\n";
        ASSERT_TRUE(Start_For_Replies(settings));
    }
    void TearDown() override
    {
        // The program writes the sound keys at exit: it goes before the sound events do.
        Program.reset();
        // Context belongs to the base class and outlasts Sound, so its raw pointer is cleared
        // before the fixture's own members are destroyed.
        Context.Sound = nullptr;
    }
    // Usable only while Program exists, so not after a test has reset it.
    TForm_ViretoGAS& Window() { return *Program->Windows.Form_ViretoGAS; }

    Recording_Player Player;
    Fake_Timer_Clock Clock;
    std::unique_ptr<Program_Sound> Sound;
};

} // namespace

TEST_F(Sound_Sim_Drive_Wiring, WelcomeAtStartThenLowPressureOnGasAfterTheHoldOff)
{
    // The start in SetUp has already played this one, so every count below begins at 1.
    EXPECT_EQ(Player.Played, QStringList { QStringLiteral("Welcome.wav") });
    // No Sound_AP_ keys in the file: the gas type's thresholds, not 0.
    const int p8 = Sound->Core().Sound_Params[8];
    EXPECT_EQ(p8, Context.Configuration->LPG_on ? 70 : 100);
    EXPECT_EQ(Sound->Core().Sound_Params[9], Context.Configuration->LPG_on ? 200 : 300);

    // The replies come without a port being opened, so the connected flag and the notice to the
    // sound events are given by hand, before the first reply.
    Context.Link.Link_Connected = true;
    Sound->Link_Changed(true);
    Controller.State().Work_Mode = 4;
    // Equal codes for both pressures keep the decoded difference small. The assertion after the
    // reply checks it against the threshold instead of assuming a scale.
    Controller.State().Live.Vaporizer_Pressure_Code = 300;
    Controller.State().Live.Manifold_Pressure_Code = 300;
    Reply();
    ASSERT_EQ(Context.Live.Work_State, Work_State_Gas);
    ASSERT_LE(Context.Live.Pressure_Difference, p8);
    // The reply only queues the event; nothing is played until the clock has moved a whole slot.
    // One millisecond short of it the player still holds just the welcome sound.
    EXPECT_EQ(Sound->Core().Sound_Queue, std::vector<int> { 8 });
    Clock.Advance(Sound_Slot_Ms - 1);
    EXPECT_EQ(Player.Played.size(), 1);
    Clock.Advance(1);
    EXPECT_EQ(Player.Played.last(), QStringLiteral("Low_DiffPress.wav"));
    // Still low: it has sounded once.
    Reply();
    // Three slots would be time enough for a repeat. The count stays at 2: the welcome and one low
    // pressure sound.
    Clock.Advance(3 * Sound_Slot_Ms);
    EXPECT_EQ(Player.Played.size(), 2);
}

// The dialog works directly on the program's sound events, so each step changes a control and then
// looks at Core(), and the end looks at the keys written from it.
TEST_F(Sound_Sim_Drive_Wiring, TheSoundDialogEditsTheEventsOfTheProgram)
{
    QPushButton* button = Window().TabSheet_Settings->Button_INI_Sound;
    ASSERT_TRUE(button->isEnabled());
    button->click();
    TForm_Sound& dialog = *Program->Windows.Form_Sound;
    ASSERT_TRUE(dialog.isVisible());
    // A row's number is its event's number, which is why item(8) below is event 8.
    ASSERT_EQ(dialog.CheckListBox_Sound->count(), Sound_Event_Count);
    EXPECT_EQ(dialog.CheckListBox_Sound->item(8)->text(), QStringLiteral("Low differential pressure"));
    EXPECT_EQ(dialog.CheckListBox_Sound->item(8)->checkState(), Qt::Checked);
    // The tick shows whether an event has a file: event 8 got one from the settings, event 9 did
    // not.
    EXPECT_EQ(dialog.CheckListBox_Sound->item(9)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(dialog.UpDown_AddParam->isVisibleTo(&dialog));
    // The combo lists the Sound folder's wave files after the no-sound text.
    EXPECT_EQ(dialog.ComboBox_Sound->itemText(0), QStringLiteral("(no sound)"));
    EXPECT_NE(dialog.ComboBox_Sound->findText(QStringLiteral("Welcome.wav")), -1);

    // The lambda times move together.
    dialog.Select_Event(14);
    ASSERT_TRUE(dialog.UpDown_AddParam->isVisibleTo(&dialog));
    dialog.UpDown_AddParam->setValue(25);
    EXPECT_EQ(Sound->Core().Sound_Params[14], 25);
    EXPECT_EQ(Sound->Core().Sound_Params[15], 25);
    EXPECT_EQ(dialog.Edit_AddParam->text(), QStringLiteral("25"));
    // A parameter is written with its event's file only: event 14 gets one.
    emit dialog.ComboBox_Sound->textActivated(QStringLiteral("Welcome.wav"));
    // Qt emits textActivated for a user's choice and not for a change made by code, so the test
    // emits it itself to stand for the fitter's pick.
    EXPECT_EQ(dialog.CheckListBox_Sound->item(14)->checkState(), Qt::Checked);

    // A file of the Sound folder by its name; then no sound again.
    dialog.Select_Event(9);
    // With the gas type's threshold of 200 or 300 the box reads 2.00 or 3.00.
    EXPECT_EQ(dialog.Edit_AddParam->text(),
        QString::number(Sound->Core().Sound_Params[9] / 100.0, 'f', 2)); // hundredths of a bar shown in bar
    // Setting the index only moves the combo; the dialog takes the file at the signal that
    // follows.
    dialog.ComboBox_Sound->setCurrentIndex(dialog.ComboBox_Sound->findText(QStringLiteral("Saved.wav")));
    emit dialog.ComboBox_Sound->textActivated(QStringLiteral("Saved.wav"));
    // The combo shows a bare name, but the event keeps the full path in the Sound folder.
    EXPECT_EQ(Sound->Core().Sound_Files[9], Base.filePath(QStringLiteral("Sound/Saved.wav")));
    EXPECT_EQ(dialog.CheckListBox_Sound->item(9)->checkState(), Qt::Checked);
    EXPECT_TRUE(dialog.Button_Play->isEnabled());
    // A name that is not in the Sound folder empties the event; the earlier Saved.wav is not kept.
    emit dialog.ComboBox_Sound->textActivated(QStringLiteral("Missing.wav"));
    EXPECT_TRUE(Sound->Core().Sound_Files[9].isEmpty());
    EXPECT_EQ(dialog.CheckListBox_Sound->item(9)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(dialog.Button_Play->isEnabled());
    // Unticking removes a file; ticking cannot add one.
    dialog.CheckListBox_Sound->item(8)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(Sound->Core().Sound_Files[8].isEmpty());
    dialog.CheckListBox_Sound->item(8)->setCheckState(Qt::Checked);
    // The tick falls back because the event has no file left for it to stand for.
    EXPECT_EQ(dialog.CheckListBox_Sound->item(8)->checkState(), Qt::Unchecked);
    // Play plays the combo's file now.
    dialog.Select_Event(0);
    dialog.Button_Play->click();
    EXPECT_EQ(Player.Played.last(), QStringLiteral("Welcome.wav"));
    dialog.CheckBox_Sound->click();
    EXPECT_FALSE(Sound->Sound_ON());
    dialog.close();

    // What the dialog set is what the settings write.
    Key_File file;
    // The keys go into an empty Key_File, so whatever is found in it was written by this call.
    Sound->Save_Keys(file);
    EXPECT_FALSE(file.Key_File_Find("Sound_8"));
    // Event 15 holds 25 in memory as well, moved along with event 14, but it has no file and so
    // its parameter is not written.
    EXPECT_FALSE(file.Key_File_Find("Sound_AP_15"));
    ASSERT_TRUE(file.Key_File_Find("Sound_AP_14"));
    EXPECT_EQ(file.Key_File_Value, "25");
    ASSERT_TRUE(file.Key_File_Find("Sound_ON"));
    EXPECT_EQ(file.Key_File_Value, "False");
}

namespace
{

// A press on a line of the event list, as the mouse gives it (the focus moves to the list).
void Click_Line(TForm_Sound& dialog, int event)
{
    QListWidgetItem* item = dialog.CheckListBox_Sound->item(event);
    // visualItemRect gives viewport coordinates, so the row has to be scrolled into view before
    // its centre can be pressed.
    dialog.CheckListBox_Sound->scrollToItem(item);
    // The centre of the row is clear of the tick box at its edge: the press selects the event and
    // leaves its tick alone.
    QTest::mouseClick(dialog.CheckListBox_Sound->viewport(), Qt::LeftButton, {},
        dialog.CheckListBox_Sound->visualItemRect(item).center());
}

// A press into the sound file box: the focus moves there.
void Click_File_Box(TForm_Sound& dialog)
{
    // In an editable combo box the line edit is what takes the typing, so the press goes to it and
    // not to the frame around it.
    QTest::mouseClick(dialog.ComboBox_Sound->lineEdit(), Qt::LeftButton);
}

} // namespace

// Entering and leaving the file box without typing must not count as a choice. If it did, a path
// that is not found here would be replaced or emptied just by looking at the event.
TEST_F(Sound_Sim_Drive_Wiring, PassingThroughTheFileBoxKeepsAStoredSoundThatDoesNotResolveHere)
{
    // A path of the old program (played by name from the Sound folder) and a file that has gone.
    const QString old_path = QStringLiteral("C:\\QGas\\Sound\\High_DiffPress.wav");
    // SetUp does not create this file, so the path points into the right folder but at nothing.
    const QString gone = Base.filePath(QStringLiteral("Sound/Gone.wav"));
    // Files and parameters go straight into Core() before the dialog opens, so the dialog meets
    // them as stored values, not as choices made in it.
    Sound->Core().Sound_Files[9] = old_path;
    Sound->Core().Sound_Params[9] = 250;
    Sound->Core().Sound_Files[10] = gone;
    Sound->Core().Sound_Params[10] = 420;
    Window().TabSheet_Settings->Button_INI_Sound->click();
    TForm_Sound& dialog = *Program->Windows.Form_Sound;
    ASSERT_TRUE(dialog.isVisible());
    // A widget has keyboard focus only in the active window; without this the focus checks below
    // would fail.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));

    // The second round starts from whatever the first left behind, so a change that only shows
    // when an event is selected again is caught too.
    for (int round = 0; round < 2; ++round) {
        for (int event : { 9, 10 }) {
            Click_Line(dialog, event);
            ASSERT_EQ(dialog.Selected_Event(), event);
            Click_File_Box(dialog);
            ASSERT_TRUE(dialog.ComboBox_Sound->lineEdit()->hasFocus()) << event;
            // Out again to the other line, to the list, to a button.
            Click_Line(dialog, event == 9 ? 10 : 9);
            // Pressing the other line takes the focus from the box and changes the selected event
            // in one go. The text of one event must not land on the other.
            ASSERT_FALSE(dialog.ComboBox_Sound->lineEdit()->hasFocus());
            Click_Line(dialog, event);
            Click_File_Box(dialog);
            // This way out moves the focus but keeps the selected event, unlike the press on a
            // line above.
            dialog.Button_Default->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
        }
    }
    EXPECT_EQ(Sound->Core().Sound_Files[9], old_path);
    EXPECT_EQ(Sound->Core().Sound_Files[10], gone);
    EXPECT_EQ(dialog.CheckListBox_Sound->item(9)->checkState(), Qt::Checked);
    EXPECT_EQ(dialog.CheckListBox_Sound->item(10)->checkState(), Qt::Checked);
    Key_File file;
    Sound->Save_Keys(file);
    // A stored file that does not resolve is still a file for the settings: both its key and its
    // parameter key are written.
    for (const char* key : { "Sound_9", "Sound_AP_9", "Sound_10", "Sound_AP_10" })
        EXPECT_TRUE(file.Key_File_Find(key)) << key;

    // Text the fitter types is a choice: a file of the Sound folder by its name.
    Click_Line(dialog, 10);
    Click_File_Box(dialog);
    // Selecting the old text first makes the typed name replace it instead of being added to it.
    dialog.ComboBox_Sound->lineEdit()->selectAll();
    QTest::keyClicks(dialog.ComboBox_Sound->lineEdit(), QStringLiteral("Saved.wav"));
    Click_Line(dialog, 9);
    // No Enter was pressed: leaving the box is what takes the text. It goes to event 10, which was
    // selected while typing, not to event 9, whose line was pressed.
    EXPECT_EQ(Sound->Core().Sound_Files[10], Base.filePath(QStringLiteral("Sound/Saved.wav")));
    EXPECT_EQ(Sound->Core().Sound_Files[9], old_path);
    // And emptying the box and leaving it removes the sound.
    Click_Line(dialog, 10);
    Click_File_Box(dialog);
    dialog.ComboBox_Sound->lineEdit()->selectAll();
    QTest::keyClick(dialog.ComboBox_Sound->lineEdit(), Qt::Key_Delete);
    Click_Line(dialog, 9);
    EXPECT_TRUE(Sound->Core().Sound_Files[10].isEmpty());
    EXPECT_EQ(dialog.CheckListBox_Sound->item(10)->checkState(), Qt::Unchecked);
    dialog.close();
}

// With no controller the sliders supply the live values. Each step moves a control and then reads
// Context.Live, which shows that the value went all the way through the decoding.
TEST_F(Sound_Sim_Drive_Wiring, TheSimulatorDrivesThePagesWithoutAController)
{
    QCheckBox* box = Window().TabSheet_Settings->CheckBox_Sim;
    TForm_Sim& sim = *Program->Windows.Form_Sim;
    // Ticking the box opens the window and switches the link to the simulator; the checks below
    // cover both.
    box->setChecked(true);
    ASSERT_TRUE(sim.isVisible());
    EXPECT_TRUE(Context.Link_Owner->Controls().Simulator_On);
    EXPECT_EQ(Context.Link_Owner->Codec().Version(), 160);
    EXPECT_TRUE(Window().TabSheet_Calibration->Button_CLB_Mapa->isEnabled());
    EXPECT_EQ(Context.Live.Engine_Speed, 3000); // period 10000 at opening
    EXPECT_EQ(sim.Edit_Sim_RPM->text(), QStringLiteral("3000"));

    // The slider holds a period, so a larger value means a slower engine: 30,000,000 / 15000 =
    // 2000, as 30,000,000 / 10000 = 3000 at opening.
    sim.TrackBar_Sim_RPM->setValue(15000);
    EXPECT_EQ(Context.Live.Engine_Speed, 2000);
    // The common petrol slider carries the four cylinder sliders with it. A cylinder slider moved
    // afterwards changes its own cylinder, as the step to 3000 below shows.
    sim.TrackBar_Sim_Petrol->setValue(4000);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(sim.TrackBar_Sim_Fors[size_t(i)]->value(), 4000);
    EXPECT_EQ(Context.Live.Petrol_Time[0], 4000);
    // The box shows the slider's value divided by 1000 with two decimals: 4000 becomes 4.00.
    EXPECT_EQ(sim.Edit_Sim_Petrol->text(), QStringLiteral("4.00"));
    sim.TrackBar_Sim_Fors[1]->setValue(3000);
    EXPECT_EQ(Context.Live.Petrol_Time[1], 3000);
    // This position stands for a stopped engine, so the speed is 0 and not a quotient of the
    // period.
    sim.TrackBar_Sim_RPM->setValue(Sim_RPM_Stopped);
    EXPECT_FALSE(Context.Live.Engine_Running);
    EXPECT_EQ(Context.Live.Engine_Speed, 0);

    // F toggles the main window between normal and maximised; another key leaves it.
    const Qt::WindowStates before = Window().windowState();
    QKeyEvent g(QEvent::KeyPress, Qt::Key_G, Qt::NoModifier, QStringLiteral("g"));
    // Sending the event directly to the window makes the test independent of which control has the
    // focus.
    QApplication::sendEvent(&sim, &g);
    EXPECT_EQ(Window().windowState(), before);
    QKeyEvent f(QEvent::KeyPress, Qt::Key_F, Qt::NoModifier, QStringLiteral("f"));
    QApplication::sendEvent(&sim, &f);
    // Only the maximised bit is compared, since the other window state flags may change for
    // reasons of their own.
    EXPECT_NE(Window().windowState() & Qt::WindowMaximized, before & Qt::WindowMaximized);
    QApplication::sendEvent(&sim, &f);
    EXPECT_EQ(Window().windowState() & Qt::WindowMaximized, before & Qt::WindowMaximized);

    // The automatic sweep: from 0 by the step at each tick, every tick a decoded reply.
    sim.TrackBar_Sim_RPM->setValue(10000);
    sim.Edit_Sim_Step->setValue(250);
    sim.CheckBox_Sim_Auto->setChecked(true);
    EXPECT_TRUE(sim.Timer_Sim_Auto_Fors->isActive());
    EXPECT_EQ(sim.Timer_Sim_Auto_Fors->interval(), 50);
    EXPECT_EQ(sim.TrackBar_Sim_Petrol->value(), 0);
    // The tick is called directly instead of waiting for the 50 ms timer. Two ticks give 0 + 250 +
    // 250 = 500.
    sim.Timer_Sim_Auto_ForsTimer();
    sim.Timer_Sim_Auto_ForsTimer();
    EXPECT_EQ(sim.TrackBar_Sim_Petrol->value(), 500);
    // Cylinder 1 was set apart to 3000 earlier; the sweep takes it along again.
    EXPECT_EQ(Context.Live.Petrol_Time[1], 500);
    sim.CheckBox_Sim_Auto->setChecked(false);
    EXPECT_FALSE(sim.Timer_Sim_Auto_Fors->isActive());

    // Closing the window works like unticking the box: the tick goes and the link leaves the
    // simulator.
    sim.close();
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(Context.Link_Owner->Controls().Simulator_On);
    EXPECT_FALSE(Window().TabSheet_Calibration->Button_CLB_Mapa->isChecked());
}

// Simulator and controller exclude each other: the connected state closes the window, clears the
// tick and locks the box until the link is gone.
TEST_F(Sound_Sim_Drive_Wiring, ConnectingClosesTheSimulatorAndDisablesItsBox)
{
    QCheckBox* box = Window().TabSheet_Settings->CheckBox_Sim;
    box->setChecked(true);
    ASSERT_TRUE(Program->Windows.Form_Sim->isVisible());
    Context.Link.Link_Connected = true;
    // The flag alone changes nothing on the window; the test calls the method that shows the
    // state.
    Window().Show_Connected_State();
    EXPECT_FALSE(Program->Windows.Form_Sim->isVisible());
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(box->isEnabled());
    Context.Link.Link_Connected = false;
    Window().Show_Disconnected_State();
    EXPECT_TRUE(box->isEnabled());
}

// A speed set in the emulator's state reaches the program only with the next reply, so each Rpm
// below is followed by Reply().
TEST_F(Sound_Sim_Drive_Wiring, TheTestDriveTimesTheRepliesEngineSpeed)
{
    QPushButton* button = Window().TabSheet_Oscilloscope->Button_OSC_Test_Drive;
    ASSERT_TRUE(button->isEnabled());
    button->click();
    TForm_QG_Drive& drive = *Program->Windows.Form_QG_Drive;
    ASSERT_TRUE(drive.isVisible());
    EXPECT_EQ(drive.windowTitle(), QStringLiteral("Test drive"));
    Controller.State().Live.Rpm = 1000;
    Reply();
    // Compared with the decoded speed and not with 1000, so the test does not depend on how the
    // protocol rounds it.
    EXPECT_EQ(drive.Label_Drive_RPM_Current->text(), QString::number(Context.Live.Engine_Speed));
    Controller.State().Live.Rpm = 2500;
    Reply();
    // The reply at 2500 leaves the timing running, and the one at 4500 ends it.
    EXPECT_TRUE(drive.Logic().Timing());
    Controller.State().Live.Rpm = 4500;
    Reply();
    EXPECT_FALSE(drive.Logic().Timing());
    drive.close();
    // The last speed shown was about 4500. Going back to 1000 makes the label and the live speed
    // differ unless the closed window still follows the replies.
    Controller.State().Live.Rpm = 1000;
    Reply();
    EXPECT_NE(drive.Label_Drive_RPM_Current->text(), QString::number(Context.Live.Engine_Speed))
        << "a closed window takes no speed";
}

// The windows at the two screen sizes the workshops use: every control inside its window, and a picture to look at.
TEST_F(Sound_Sim_Drive_Wiring, WindowsFitAtBothScreenSizes)
{
    Window().TabSheet_Settings->CheckBox_Sim->setChecked(true);
    Window().TabSheet_Settings->Button_INI_Sound->click();
    Program->Windows.Form_Sound->Select_Event(8);
    Window().TabSheet_Oscilloscope->Button_OSC_Test_Drive->click();
    Window().PageControl_ViretoGAS->setCurrentWidget(Window().TabSheet_Settings);
    for (const QSize screen : { QSize(1366, 768), QSize(1920, 1080) }) {
        // Sixty pixels are kept free of the screen's height: 708 of 768 and 1020 of 1080.
        Window().resize(screen.width(), screen.height() - 60);
        // Lets the layouts settle at the new size before any position is read.
        QApplication::processEvents();
        const QString tag = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
        Settings_Page* page = Window().TabSheet_Settings;
        for (QWidget* control : { static_cast<QWidget*>(page->Button_INI_Sound),
                 static_cast<QWidget*>(page->CheckBox_Sim), static_cast<QWidget*>(page->Label_Sim) }) {
            EXPECT_TRUE(control->isVisibleTo(page)) << control->objectName().toStdString();
            EXPECT_TRUE(page->rect().contains(QRect(control->mapTo(page, QPoint(0, 0)), control->size())))
                << control->objectName().toStdString();
        }
        test_support::Keep_Picture(Window(), QStringLiteral("sound_sim_drive_main_%1.png").arg(tag));
        const std::pair<QWidget*, const char*> windows[] = { { Program->Windows.Form_Sound, "sound" },
            { Program->Windows.Form_Sim, "sim" }, { Program->Windows.Form_QG_Drive, "drive" } };
        for (auto [w, name] : windows) {
            SCOPED_TRACE(name);
            EXPECT_LE(w->width(), screen.width());
            EXPECT_LE(w->height(), screen.height());
            for (QWidget* child : w->findChildren<QWidget*>()) {
                // Skips hidden and unnamed widgets, and children that sit in a window of their
                // own, whose position says nothing about this one.
                if (!child->isVisibleTo(w) || child->objectName().isEmpty() || child->window() != w)
                    continue;
                const QRect inside(child->mapTo(w, QPoint(0, 0)), child->size());
                EXPECT_TRUE(w->rect().contains(inside)) << child->objectName().toStdString();
            }
            test_support::Keep_Picture(*w, QStringLiteral("sound_sim_drive_%1_%2.png").arg(QLatin1String(name), tag));
        }
    }
}

// Below a main window in its normal state that leaves no room under it, the simulator opens inside the screen.
TEST_F(Sound_Sim_Drive_Wiring, TheSimulatorOpensOnTheScreen)
{
    QScreen* screen = Window().screen();
    ASSERT_TRUE(screen);
    const QRect area = screen->availableGeometry();
    Window().showNormal();
    // The window starts 20 pixels down and is 60 shorter than the area, which leaves 40 pixels
    // below it: too few for the simulator.
    Window().setGeometry(area.left() + 20, area.top() + 20, area.width() / 2, area.height() - 60);
    QApplication::processEvents();
    Window().TabSheet_Settings->CheckBox_Sim->setChecked(true);
    TForm_Sim& sim = *Program->Windows.Form_Sim;
    ASSERT_TRUE(sim.isVisible());
    // Position and size both include the window's frame, so the title bar has to be on the screen
    // too.
    const QRect frame(sim.pos(), sim.frameGeometry().size());
    EXPECT_TRUE(area.contains(frame)) << frame.y() << " + " << frame.height() << " on a screen " << area.height();
}

TEST_F(Sound_Sim_Drive_Wiring, TheSoundSettingsAreWrittenAtExitAndReadBack)
{
    Sound->Core().Sound_Params[8] = 95;
    Sound->Core().Sound_Files[9] = Base.filePath(QStringLiteral("Sound/Saved.wav"));
    Sound->Core().Sound_Params[9] = 250;
    // Destroying the program writes the settings file. Sound belongs to the fixture and lives on,
    // so its values can be compared with the file afterwards.
    Program.reset();
    const QByteArray text = test_support::Read_File(Base.filePath(QStringLiteral("ViretoGAS.ini")));
    Key_File file;
    file.Key_File_Parse(text);
    ASSERT_TRUE(file.Key_File_Find("Sound_AP_8")) << text.constData();
    EXPECT_EQ(file.Key_File_Value, "95");
    ASSERT_TRUE(file.Key_File_Find("Sound_ON"));
    EXPECT_EQ(file.Key_File_Value, "True");
    EXPECT_FALSE(file.Key_File_Find("Sound_1")) << "no file, no key";

    // A second player and context keep the reading apart from the sound events under test; only
    // the base folder is shared.
    Recording_Player player;
    Program_Context context { Program_Variant::ViretoGAS };
    context.Paths.Base_Folder = Base.path();
    Program_Sound again(context, player, &Clock);
    // Defaults come first and the keys are laid over them, since events without a file have no
    // keys to load.
    again.Set_Defaults();
    again.Load_Keys(file);
    // The files are compared as a whole, the parameters only for events 8 and 9: a parameter
    // without a file is not written and so cannot come back.
    EXPECT_EQ(again.Core().Sound_Files, Sound->Core().Sound_Files);
    EXPECT_EQ(again.Core().Sound_Params[8], 95);
    EXPECT_EQ(again.Core().Sound_Params[9], 250);
}
