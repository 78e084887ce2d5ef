/*
 * Tests how the ACB options travel between memory, the settings file and the panel. The first
 * tests save and load real files in a temporary folder, where pause and stabilising times stand in
 * seconds while memory holds milliseconds. The rest drive a panel built over a bare layout: a test
 * sets a button's pressed state, emits its click, and then looks at the controls, at the shared
 * settings object and at what the services object recorded. A run passes through start, stop and a
 * separate end notice, and the controls are released only at that last step.
 */
#include "calibration/autocal_scripts.h"
#include "config/settings.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "quiet_acb_panel_services.h"
#include "ui3d/acb_settings_3d.h"
#include "ui3d/forms/acb_panel_3d.h"
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// Only the program folder is set; the rest of the environment keeps its defaults, so the tests
// depend on no other setup.
Settings_Class Make_Settings(const QString& folder)
{
    Settings_Environment environment;
    environment.Program_Folder = folder;
    return Settings_Class(environment);
}

// EXPECT is used because ASSERT needs a function returning void. A file that does not open is
// recorded as a failure and reads as empty, so the caller's own checks still run.
QByteArray Read(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// The settings file's lines as written: key, value and the comment of key's language text.
TEST(ACB_Settings_3D, StepTimesAreSecondsInTheFileAndMillisecondsInMemory)
{
    QTemporaryDir dir;
    Settings_Class settings = Make_Settings(dir.path());
    const QString path = dir.filePath(QStringLiteral("Sorvik.ini"));
    // A key of another part of the file stays.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Port_Name  ttyUSB0 {}\r\nACB_Pause_Step_2  9 {}\r\n");
    }
    // Sets both the order text and the count it belongs to, as the two checks below show.
    ACB_3D_Set_Default_Order(settings, 6);
    EXPECT_EQ(settings.ACB_Script, "14+1245+123456");
    EXPECT_EQ(settings.ACB_Cylinders, 6);
    // The changed values sit at different indexes, first, last and third, so a step written under
    // a neighbour's key would show up on reading back.
    settings.ACB_Pause_Step[0] = 7000;
    settings.ACB_Stabil_Step[5] = 12000;
    // 250 could not survive storage in whole seconds, so its exact return below shows that this
    // array is not rounded as such.
    settings.ACB_Compar_Step[2] = 250;
    // The lambda hands each key back as its own text, so the remark in braces shows which language
    // key was asked for.
    ASSERT_TRUE(ACB_3D_Save_Settings(settings, path, 6, [](const QString& key) { return key.toLatin1(); }));
    const QByteArray text = Read(path);
    EXPECT_TRUE(text.contains("ttyUSB0")) << text.toStdString();
    // The step key already in the file takes the new value in its place.
    EXPECT_EQ(text.count("ACB_Pause_Step_2"), 1);
    // The untouched second pause is 5000 ms in memory, so the file's old 9 must become 5.
    EXPECT_TRUE(QString::fromLatin1(text).contains(QRegularExpression(QStringLiteral("ACB_Pause_Step_2 +5 "))));
    EXPECT_TRUE(text.contains("ACB_Script_6")) << text.constData();
    EXPECT_TRUE(text.contains("14+1245+123456"));
    // The remark key of the order carries no cylinder count, unlike the order key itself, which
    // ends in 6 here.
    EXPECT_TRUE(text.contains("{ACB_Script_Rem}"));
    EXPECT_TRUE(text.contains("{ACB_Pause_S1_Rem}"));
    // Six includes the line that was there before the save; a second copy of step 2 would make it
    // seven. The remark keys contain S1 and not Step_, so they do not add to the count.
    EXPECT_EQ(text.count("ACB_Pause_Step_"), 6);
    EXPECT_EQ(text.count("ACB_Stabil_Step_"), 6);
    EXPECT_EQ(text.count("ACB_Compar_Step_"), 6);

    // Read back into other values: every step as written, the order of the count.
    Settings_Class other = Make_Settings(dir.path());
    // 1 is a value the file does not hold, so a step the load passed over would stay visible in
    // the comparison.
    other.ACB_Pause_Step.fill(1);
    other.ACB_Stabil_Step.fill(1);
    other.ACB_Compar_Step.fill(1);
    ASSERT_TRUE(ACB_3D_Load_Settings(other, path, 6));
    EXPECT_EQ(other.ACB_Script, "14+1245+123456");
    EXPECT_EQ(other.ACB_Cylinders, 6);
    EXPECT_EQ(other.ACB_Pause_Step, (std::array<int, 6> { 7000, 5000, 5000, 5000, 5000, 5000 }));
    EXPECT_EQ(other.ACB_Stabil_Step, (std::array<int, 6> { 5000, 5000, 5000, 5000, 5000, 12000 }));
    EXPECT_EQ(other.ACB_Compar_Step, (std::array<int, 6> { 100, 100, 250, 100, 100, 100 }));
}

TEST(ACB_Settings_3D, MissingKeysAndCountsWithoutAnOrderLeaveTheValues)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Sorvik.ini"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Only one step key and one order key exist, so every other value must come from memory.
        file.write("ACB_Script_4  12+34 {}\r\nACB_Stabil_Step_3  4 {}\r\n");
    }
    Settings_Class settings = Make_Settings(dir.path());
    settings.ACB_Cylinders = 4;
    settings.ACB_Script = "1+2";
    settings.ACB_Pause_Step.fill(3000);
    settings.ACB_Stabil_Step.fill(3000);
    // Three cylinders have no order key: only the steps are read, the order stays with its count.
    ASSERT_TRUE(ACB_3D_Load_Settings(settings, path, 3));
    EXPECT_EQ(settings.ACB_Script, "1+2");
    EXPECT_EQ(settings.ACB_Cylinders, 4);
    // Step 3 in the file is index 2 in memory, and its 4 seconds become 4000. The pause for the
    // same step has no key and keeps 3000.
    EXPECT_EQ(settings.ACB_Stabil_Step[2], 4000);
    EXPECT_EQ(settings.ACB_Pause_Step[2], 3000);
    ASSERT_TRUE(ACB_3D_Load_Settings(settings, path, 4));
    EXPECT_EQ(settings.ACB_Script, "12+34");
    // No file: nothing changes.
    EXPECT_FALSE(ACB_3D_Load_Settings(settings, dir.filePath(QStringLiteral("none.ini")), 4));
    EXPECT_EQ(settings.ACB_Script, "12+34");
    // Three cylinders write no order key.
    ASSERT_TRUE(ACB_3D_Save_Settings(settings, path, 3, [](const QString&) { return QByteArray(); }));
    EXPECT_FALSE(Read(path).contains("ACB_Script_3"));
    // Saving for three cylinders also leaves the four-cylinder order already in the file.
    EXPECT_TRUE(Read(path).contains("ACB_Script_4"));
    EXPECT_EQ(ACB_3D_Order_Key(8), "ACB_Script_8");
    EXPECT_EQ(ACB_3D_Order_Key(7), "");
}

// The panel over a stand-in for the main window's mini oscilloscope.
struct ACB_Panel_Fixture : ::testing::Test {
    // Sets up a connected four-cylinder car whose services accept a start. These answers are in
    // place before the panel is built, and a test that needs others changes them before it calls
    // Open.
    ACB_Panel_Fixture()
    {
        Layout.Set_Bounds(0, 0, 604, 520);
        OSC = new Vector_Panel(&Layout, QStringLiteral("HudPanel_CLB_3D_OSC"));
        OSC->Set_Bounds(0, 420, 604, 67);
        Button = new Vector_Button(&Layout, QStringLiteral("HudButton_3D_ACB"), QStringLiteral("ACB"));
        Button->Set_Bounds(237, 22, 130, 20);
        Services.Is_Connected = true;
        Services.Cylinder_Count = 4;
        // Every text taken through the services begins with this prefix, so a check can tell a
        // looked-up text from a literal one and see the key that was used.
        Services.Text_Prefix = QStringLiteral("T:");
        Services.Accept = true;
        Services.Settings_Path = Dir.filePath(QStringLiteral("Sorvik.ini"));
        Panel = std::make_unique<ACB_Panel_3D>(*OSC, *Button, Settings, Services);
    }
    // Emitting the signal by hand does not move the button, so the pressed state is set first; the
    // panel opens on a click with the button down and closes on one with it up.
    void Open()
    {
        Button->Set_Pressed(true);
        emit Button->Clicked();
    }
    // Flips the present state, as a real click would, so the same helper starts a run and stops
    // it. The panel may put the button back up afterwards, which is why the state is read afresh
    // each time.
    void Press_Run()
    {
        Panel->HudButton_3D_ACB_Run->Set_Pressed(!Panel->HudButton_3D_ACB_Run->Is_Pressed());
        emit Panel->HudButton_3D_ACB_Run->Clicked();
    }
    QTemporaryDir Dir;
    // Must stay below Dir: members are initialised in the order they are declared, and this one
    // reads the folder's path.
    Settings_Class Settings = Make_Settings(Dir.path());
    Vector_Panel Layout;
    Vector_Panel* OSC = nullptr;
    Vector_Button* Button = nullptr;
    Quiet_ACB_Panel_Services Services;
    // Declared last, so it is destroyed first, while the settings and services it was built with
    // still exist.
    std::unique_ptr<ACB_Panel_3D> Panel;
};

TEST_F(ACB_Panel_Fixture, OpensInTheOscilloscopesPlaceWithTheSettingsOptions)
{
    // The options are set before opening, because the checks below expect the controls to show
    // them as soon as the panel is up.
    Settings.ACB_SCR_Type = "Progressive";
    Settings.ACB_Lambda = false;
    Settings.ACB_Default_CLB = true;
    Open();
    ASSERT_TRUE(Panel->Is_Open());
    EXPECT_FALSE(OSC->isVisible());
    EXPECT_TRUE(Panel->HudPanel_3D_ACB->isVisible());
    EXPECT_EQ(Panel->HudPanel_3D_ACB->pos(), OSC->pos());
    EXPECT_EQ(Panel->HudPanel_3D_ACB->Size(), OSC->Size());
    EXPECT_EQ(Services.Opened_Calls, std::vector<bool> { true });
    EXPECT_EQ(Services.Fonts, std::vector<int> { 4 });
    // Built-in scripts then "ANOTHER", by their display names.
    const QStringList items = Panel->HudComboTextBox_3D_ACB_Script->Items;
    // The extra entry is ANOTHER, so its index equals the number of built-in scripts.
    ASSERT_EQ(items.size(), int(Panel->Script_Names.size()) + 1);
    EXPECT_EQ(items.back(), QStringLiteral("T:ACB_SCR_ANOTHER"));
    EXPECT_EQ(Panel->HudComboTextBox_3D_ACB_Script->Item_Index(), 0);
    EXPECT_TRUE(Panel->HudRadioButton_3D_ACB_Lambda_NotWorking->Is_Checked());
    EXPECT_FALSE(Panel->HudRadioButton_3D_ACB_Lambda_Working->Is_Checked());
    EXPECT_TRUE(Panel->HudCheckBox_3D_ACB_Default->Is_Checked());
    EXPECT_EQ(Panel->HudLabel_3D_ACB_Prompt->Text(), QStringLiteral("T:ACB_Prompt_Start"));
    EXPECT_TRUE(Panel->HudButton_3D_ACB_Run->isEnabled());
    // The script's order went into the settings for the car's count.
    EXPECT_EQ(Settings.ACB_Cylinders, 4);
    EXPECT_FALSE(Settings.ACB_Script.isEmpty());

    // Closing is the same click with the button up, and the oscilloscope returns to view.
    Button->Set_Pressed(false);
    emit Button->Clicked();
    EXPECT_FALSE(Panel->Is_Open());
    EXPECT_TRUE(OSC->isVisible());
    EXPECT_FALSE(Panel->HudPanel_3D_ACB->isVisible());
}

TEST_F(ACB_Panel_Fixture, AScriptNameThatIsNotBuiltInBecomesScriptThree)
{
    struct Case {
        QByteArray Type;
        int Entry;
        QByteArray After;
    };
    // The expected names come from the program's own table, so a renamed script does not break the
    // test.
    const std::vector<ACB_SCR_Class> scripts = ACB_SCR_Create_Table(Autocal_Options_For(Program_Variant::Sorvik));
    // Stops here if the table is too short, since the rows below read entries 1 and 2.
    ASSERT_GE(scripts.size(), 3u);
    const Case cases[] = {
        { "No such script", 2, scripts[2].Name },
        { "", 2, scripts[2].Name },
        { "ANOTHER", int(scripts.size()), "ANOTHER" },
        { scripts[1].Name, 1, scripts[1].Name },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Type.constData());
        Settings.ACB_SCR_Type = c.Type;
        // Besides selecting the entry, this rewrites the setting: an unknown name gives entry 2
        // and that script's name is stored in place of it.
        Panel->ACB_3D_Show_Options();
        EXPECT_EQ(Panel->HudComboTextBox_3D_ACB_Script->Item_Index(), c.Entry);
        EXPECT_EQ(Settings.ACB_SCR_Type, c.After);
    }
}

TEST_F(ACB_Panel_Fixture, ChoosingAScriptSetsLambdaOnAndAnotherReadsTheFile)
{
    {
        QFile file(Dir.filePath(QStringLiteral("Sorvik.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("ACB_Script_4  13+24 {}\r\nACB_Pause_Step_1  2 {}\r\n");
    }
    Open();
    // Turned off first, so that the script choice has to be what turns it on.
    Settings.ACB_Lambda = false;
    Panel->ACB_3D_Script_Change(0);
    EXPECT_TRUE(Settings.ACB_Lambda);
    EXPECT_TRUE(Panel->HudRadioButton_3D_ACB_Lambda_Working->Is_Checked());
    EXPECT_EQ(Settings.ACB_SCR_Type, Panel->Script_Names[0]);
    // The index just past the built-in names selects ANOTHER, which takes its values from the
    // file: order 13+24, and a first pause of 2 seconds held as 2000.
    Panel->ACB_3D_Script_Change(int(Panel->Script_Names.size()));
    EXPECT_EQ(Settings.ACB_SCR_Type, "ANOTHER");
    EXPECT_EQ(Settings.ACB_Script, "13+24");
    EXPECT_EQ(Settings.ACB_Pause_Step[0], 2000);
    // The radio buttons and the box write their settings.
    Panel->HudRadioButton_3D_ACB_Lambda_NotWorking->Set_Checked_In_Group();
    EXPECT_FALSE(Settings.ACB_Lambda);
    // The box is set to the opposite of the setting, so the two can agree afterwards only if the
    // change was written through.
    Panel->HudCheckBox_3D_ACB_Default->Set_Checked(!Settings.ACB_Default_CLB);
    EXPECT_EQ(Settings.ACB_Default_CLB, Panel->HudCheckBox_3D_ACB_Default->Is_Checked());
}

TEST_F(ACB_Panel_Fixture, MonoPointInjectionCannotStartAndSaysWhy)
{
    // Set before opening, since the checks expect the block to be in force as soon as the panel
    // appears.
    Services.Mono = true;
    Open();
    EXPECT_FALSE(Panel->HudButton_3D_ACB_Run->isEnabled());
    EXPECT_EQ(Panel->HudLabel_3D_ACB_Prompt->Text(), QStringLiteral("T:ACB_TabSheet_Panel"));
    // No entry is chosen while the list is locked; closing the panel unlocks it again.
    EXPECT_EQ(Panel->HudComboTextBox_3D_ACB_Script->Item_Index(), -1);
    EXPECT_FALSE(Panel->HudComboTextBox_3D_ACB_Script->isEnabled());
    EXPECT_TRUE(Button->isEnabled()); // the panel can still be closed
    Button->Set_Pressed(false);
    emit Button->Clicked();
    EXPECT_TRUE(Panel->HudComboTextBox_3D_ACB_Script->isEnabled());
    EXPECT_TRUE(Services.Others_On);
}

TEST_F(ACB_Panel_Fixture, StartLocksTheControlsAndStopGivesTheButtonBack)
{
    Open();
    Press_Run();
    // The services keep one entry for each request, true for a start and false for a stop, so the
    // list also shows that nothing was asked twice.
    EXPECT_EQ(Services.Runs, std::vector<bool> { true });
    EXPECT_TRUE(Panel->HudButton_3D_ACB_Run->Is_Pressed());
    EXPECT_EQ(Panel->HudButton_3D_ACB_Run->Text(), QStringLiteral("T:Stop"));
    EXPECT_FALSE(Services.Others_On);
    // The element type is spelled out because the pointers are of different control classes and a
    // plain braced list could not deduce a common one.
    for (Vector_Item* item : std::initializer_list<Vector_Item*> { Button, Panel->HudCheckBox_3D_ACB_Default,
             Panel->HudComboTextBox_3D_ACB_Script, Panel->HudGroupBox_3D_ACB_Lambda,
             Panel->HudRadioButton_3D_ACB_Lambda_Working })
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    // The panel cannot be closed under a run.
    Button->Set_Pressed(false);
    // The signal is emitted although the button is disabled, so this tests the panel's own refusal
    // to close and not just the greyed button.
    emit Button->Clicked();
    EXPECT_TRUE(Panel->Is_Open());

    Press_Run();
    EXPECT_EQ(Services.Runs, (std::vector<bool> { true, false }));
    EXPECT_FALSE(Panel->HudButton_3D_ACB_Run->Is_Pressed());
    EXPECT_EQ(Panel->HudButton_3D_ACB_Run->Text(), QStringLiteral("T:Start"));
    EXPECT_EQ(Panel->HudLabel_3D_ACB_Prompt->Text(), QStringLiteral("T:ACB_Prompt_Stoped"));
    // The closing program still runs: no new start until it ends.
    EXPECT_FALSE(Panel->HudButton_3D_ACB_Run->isEnabled());
    // Stopping only asks the run to finish; this call reports that it has, and only then do the
    // run button, the panel's button and the other controls come back.
    Panel->Run_Ended();
    EXPECT_TRUE(Panel->HudButton_3D_ACB_Run->isEnabled());
    EXPECT_TRUE(Services.Others_On);
    EXPECT_TRUE(Button->isEnabled());
}

TEST_F(ACB_Panel_Fixture, ARefusedStartLeavesEverythingAsItWas)
{
    // With the start refused, the button that Press_Run pushed down must come back up and no
    // control may stay locked.
    Services.Accept = false;
    Open();
    Press_Run();
    EXPECT_FALSE(Panel->HudButton_3D_ACB_Run->Is_Pressed());
    EXPECT_TRUE(Services.Others_On);
    EXPECT_TRUE(Panel->HudComboTextBox_3D_ACB_Script->isEnabled());
    // Offline, the run button waits for the link.
    Panel->Link_Changed(false);
    EXPECT_FALSE(Panel->HudButton_3D_ACB_Run->isEnabled());
    EXPECT_EQ(Panel->HudLabel_3D_ACB_Prompt->Text(), QStringLiteral("T:ACB_Prompt_Connect"));
}

} // namespace
