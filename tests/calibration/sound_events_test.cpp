/*
 * Checks which events sound, when, and from which file, with a recording player and a clock that
 * the tests move by hand. An event passes the rules of its kind (threshold, latch or toggle),
 * enters a queue, and is played while a link is up, each sound holding the player for one slot.
 * The core reaches the program through callbacks that read the fixture's fields, so a test changes
 * the link, language or configuration simply by assigning. Further tests cover defaults, the
 * settings file, the lookup of sound files and the limits of the parameter editors.
 */
#include "calibration/sound_events.h"
#include "config/configuration.h"
#include "config/key_file.h"
#include "fake_link_timers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

class Recording_Player : public Sound_Player
{
public:
    // Keeps the path and returns at once; no end of a sound is reported, so the length of a slot
    // comes from the clock alone.
    void Play(const QString& path) override { Played.push_back(path); }
    void Stop() override { ++Stops; }
    std::vector<QString> Played;
    int Stops = 0;
};

// A sound core over a Sound folder of its own, with every event given a file, linked and past the hold-off.
class Sound_Core_Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Folder.isValid());
        QDir(Folder.path()).mkpath(QStringLiteral("Sound"));
        Sound_Events_Core::Links links;
        links.Program_Folder = [this] { return Folder.path(); };
        links.Language = [this] { return Language; };
        // With_Config = false gives a null pointer, the situation before a configuration exists.
        links.Configuration = [this]() -> const Configuration_Class* { return With_Config ? &Config : nullptr; };
        links.Link_Connected = [this] { return Connected; };
        links.Queue_Changed = [this] { ++Queue_Changes; };
        // Built here because the callbacks use the other members. Core is also declared last, so
        // it is destroyed before the live state, clock and player it was given.
        Core = std::make_unique<Sound_Events_Core>(Live, Clock, Player, std::move(links));
        Core->Sound_Set_Defaults();
        // Event 7 has no default file, and without one it would not sound.
        Core->Sound_Files[7] = Core->Sound_Folder() + QStringLiteral("/Saved.wav");
        // Gas mode lets the threshold events sound, and the missing lambda sensor keeps the
        // mixture events out of tests that are not about them.
        Live.Work_State = Work_State_Gas;
        Config.Liambda_Sensor = false;
    }

    // The events played so far, by the file name of their default file.
    QStringList Played_Names() const
    {
        QStringList names;
        for (const QString& path : Player.Played)
            names << QFileInfo(path).fileName();
        return names;
    }
    QString Name_Of(int event) const { return QFileInfo(Core->Sound_Files[size_t(event)]).fileName(); }

    QTemporaryDir Folder;
    QString Language = QStringLiteral("English");
    Configuration_Class Config;
    bool With_Config = true;
    bool Connected = true;
    int Queue_Changes = 0;
    Live_State Live;
    Fake_Timer_Clock Clock;
    Recording_Player Player;
    std::unique_ptr<Sound_Events_Core> Core;
};

TEST(Sound_Thresholds, BoundariesInExactIntegers)
{
    struct Case {
        int Event;
        int Value;
        int Threshold;
        bool Sounds;
        bool Releases;
    };
    const Case cases[] = {
        // 8 sounds at and below its threshold, releases only above 115 %.
        { 8, 100, 100, true, false },
        { 8, 101, 100, false, false },
        { 8, 115, 100, false, false },
        { 8, 116, 100, false, true },
        { 8, 132, 115, false, false }, // 13200 is not above 13225
        { 8, 133, 115, false, true },
        // 9 sounds strictly above, releases below threshold / 1.15.
        { 9, 300, 300, false, false },
        { 9, 301, 300, true, false },
        { 9, 100, 115, false, false }, // 115 x 100 = 100 x 115: not below
        { 9, 99, 115, false, true },
        { 9, 260, 300, false, true }, // 29900 < 30000
        { 9, 261, 300, false, false },
        // 10 and 11 sound strictly below.
        { 10, 400, 400, false, false },
        { 10, 399, 400, true, false },
        { 10, 460, 400, false, false },
        { 10, 461, 400, false, true },
        { 11, 100, 100, false, false },
        { 11, 99, 100, true, false },
        // A negative gas threshold releases above it by 15 % of its size: -100 releases above -85.
        { 11, -101, -100, true, false },
        { 11, -85, -100, false, false },
        { 11, -84, -100, false, true },
        { 11, -115, -100, true, false },
    };
    // The factor 1.15 is compared as whole numbers, value x 100 against threshold x 115, so no
    // rounding can move a border. The band between sounding and releasing keeps a value that
    // hovers at the threshold from sounding again and again. For a negative threshold the 15 % is
    // taken from its size; multiplying -100 by 1.15 would give -115, and -101 would then sound and
    // release at once.
    for (const Case& c : cases) {
        EXPECT_EQ(Sound_Threshold_Sounds(c.Event, c.Value, c.Threshold), c.Sounds)
            << c.Event << " " << c.Value << " " << c.Threshold;
        EXPECT_EQ(Sound_Threshold_Releases(c.Event, c.Value, c.Threshold), c.Releases)
            << c.Event << " " << c.Value << " " << c.Threshold;
    }
}

TEST(Sound_Thresholds, LambdaMiddleByType)
{
    EXPECT_EQ(Sound_Lambda_Middle(QStringLiteral("0 - 1 V")), 40);
    EXPECT_EQ(Sound_Lambda_Middle(QStringLiteral("0 - 5 V +")), 250);
    EXPECT_EQ(Sound_Lambda_Middle(QStringLiteral("0,8 - 1,6 V")), 120);
    // A type that is not in the list gets the same middle as the 0 - 1 V sensor.
    EXPECT_EQ(Sound_Lambda_Middle(QStringLiteral("something else")), 40);
    EXPECT_EQ(Sound_Lambda_Middle(QString()), 40);
}

TEST_F(Sound_Core_Test, LowPressureSoundsOnceOnGasAndReleasesPastFifteenPercent)
{
    // Just event 8 can sound here: the limits of the other three are set far out of reach of the
    // live values.
    Core->Sound_Params[8] = 100;
    Core->Sound_Params[9] = 1000;
    Core->Sound_Params[10] = -1000;
    Core->Sound_Params[11] = -1000;
    Live.Pressure_Difference = 50;
    Live.Work_State = Work_State_Petrol;
    Core->Sound_Current_Data();
    EXPECT_TRUE(Player.Played.empty()) << "petrol mode stays silent";
    Live.Work_State = Work_State_Gas;
    Core->Sound_Current_Data();
    // The second call finds the latch of event 8 set and adds nothing.
    Core->Sound_Current_Data();
    EXPECT_EQ(Played_Names(), QStringList { QStringLiteral("Low_DiffPress.wav") });
    // Back above 115 % releases; falling again sounds again once the slot is over.
    Live.Pressure_Difference = 116;
    Core->Sound_Current_Data();
    EXPECT_EQ(Core->Sound_Played[8], 0);
    // Ends the first sound's slot; otherwise the second one would still be waiting in the queue
    // and not yet be played.
    Clock.Advance(Sound_Slot_Ms);
    Live.Pressure_Difference = 100;
    Core->Sound_Current_Data();
    EXPECT_EQ(Player.Played.size(), 2u);
}

TEST_F(Sound_Core_Test, LatchedThresholdDoesNotReleaseOutsideGas)
{
    Core->Sound_Params[8] = 100;
    Core->Sound_Params[9] = 1000;
    Live.Pressure_Difference = 80;
    // Raised directly, event 8 still compares the live value with its threshold: 80 is below 100,
    // so it sounds and latches.
    Core->Sound_Play_Event(8);
    Live.Work_State = Work_State_Petrol;
    Live.Pressure_Difference = 500;
    Core->Sound_Play_Event(8);
    // 500 is far above the release point of 115, but outside gas mode the latch is left as it is.
    EXPECT_EQ(Core->Sound_Played[8], 1);
}

TEST_F(Sound_Core_Test, ToggleSoundsOnFirstAndThirdRaise)
{
    // Without a link a queued event is not played, so the queue shows exactly what each raise
    // added.
    Connected = false; // keep everything queued
    Core->Sound_Play_Event(12);
    EXPECT_EQ(Core->Sound_Queue, std::vector<int> { 12 });
    // Emptied between raises, because an event that is already queued is not added twice and that
    // would hide the result.
    Core->Sound_Queue.clear();
    Core->Sound_Play_Event(12);
    EXPECT_TRUE(Core->Sound_Queue.empty());
    Core->Sound_Play_Event(12);
    EXPECT_EQ(Core->Sound_Queue, std::vector<int> { 12 });
}

TEST_F(Sound_Core_Test, TheMapAutoCorrectionStopsThePlayingSoundFirst)
{
    Core->Sound_Play_Event(1);
    ASSERT_EQ(Player.Played.size(), 1u) << "the first sound plays at once";
    Core->Sound_Play_Event(3);
    EXPECT_EQ(Player.Stops, 0) << "other sounds wait their turn";
    Core->Sound_Play_Event(5);
    EXPECT_EQ(Player.Stops, 1);
    // The playing sound stays at the head until its slot is over, so 1 is still listed. Event 5
    // silences it but does not move ahead of 3.
    EXPECT_EQ(Core->Sound_Queue, (std::vector<int> { 1, 3, 5 }));
}

TEST_F(Sound_Core_Test, KindsWithoutFileEventZeroAndOutOfRangeNeverQueue)
{
    Connected = false;
    Core->Sound_Files[5].clear();
    Core->Sound_Files[13].clear();
    // 0 is the welcome sound, which does not go through the queue; 5 and 13 have just lost their
    // files; 23, -1 and 99 lie outside the events 0 to 22 and must not be used as an index.
    for (int event : { 0, 5, 13, 23, -1, 99 })
        Core->Sound_Play_Event(event);
    EXPECT_TRUE(Core->Sound_Queue.empty());
    // Latched: once until the latch is cleared elsewhere.
    Core->Sound_Play_Event(14);
    Core->Sound_Play_Event(14);
    EXPECT_EQ(Core->Sound_Queue, std::vector<int> { 14 });
    Core->Sound_Queue.clear();
    // Emptying the queue does not open the latch; that takes Clear_Latch.
    Core->Sound_Play_Event(14);
    EXPECT_TRUE(Core->Sound_Queue.empty());
    Core->Clear_Latch(14);
    Core->Sound_Play_Event(14);
    EXPECT_EQ(Core->Sound_Queue, std::vector<int> { 14 });
}

TEST_F(Sound_Core_Test, QueueGivesEachSoundATenSecondSlotInOrderWithoutDuplicates)
{
    Core->Sound_Play_Event(1);
    Core->Sound_Play_Event(16);
    Core->Sound_Play_Event(1); // already queued
    Core->Sound_Play_Event(6);
    EXPECT_EQ(Core->Sound_Queue, (std::vector<int> { 1, 16, 6 }));
    // Each number is preceded by a space, the first one too.
    EXPECT_EQ(Core->Queue_Text(), QStringLiteral(" 1 16 6"));
    EXPECT_EQ(Played_Names(), QStringList { Name_Of(1) });
    // One millisecond short of the slot nothing more may start; the next one brings event 16.
    Clock.Advance(Sound_Slot_Ms - 1);
    EXPECT_EQ(Player.Played.size(), 1u);
    Clock.Advance(1);
    EXPECT_EQ(Played_Names(), (QStringList { Name_Of(1), Name_Of(16) }));
    Clock.Advance(Sound_Slot_Ms);
    // The first of these two advances starts event 6, the second ends its slot, which empties the
    // queue and stops the timer.
    Clock.Advance(Sound_Slot_Ms);
    EXPECT_EQ(Played_Names(), (QStringList { Name_Of(1), Name_Of(16), Name_Of(6) }));
    EXPECT_TRUE(Core->Sound_Queue.empty());
    EXPECT_EQ(Core->Queue_Text(), QString());
    EXPECT_FALSE(Core->Timer_Sound().Enabled());
}

TEST_F(Sound_Core_Test, SoundsOfTheFirstTenSecondsOfALinkWaitForTheHoldOff)
{
    // Starts the hold-off, as long as one slot. SetUp leaves this call out, which is why the other
    // tests hear their first sound at once.
    Core->Link_Established();
    Core->Sound_Play_Event(2);
    Core->Sound_Play_Event(4);
    Clock.Advance(Sound_Slot_Ms - 1);
    EXPECT_TRUE(Player.Played.empty());
    Clock.Advance(1);
    // The end of the hold-off releases one sound, and the next one waits a full slot after it.
    EXPECT_EQ(Played_Names(), QStringList { Name_Of(2) });
    Clock.Advance(Sound_Slot_Ms);
    EXPECT_EQ(Played_Names(), (QStringList { Name_Of(2), Name_Of(4) }));
}

TEST_F(Sound_Core_Test, NothingPlaysWithoutALink)
{
    Connected = false;
    Core->Sound_Play_Event(2);
    Clock.Advance(5 * Sound_Slot_Ms);
    EXPECT_TRUE(Player.Played.empty());
    // The event is kept, not dropped.
    EXPECT_EQ(Core->Sound_Queue, std::vector<int> { 2 });
}

TEST_F(Sound_Core_Test, SwitchingOffStopsAndEmptiesTheQueue)
{
    Core->Sound_Play_Event(1);
    Core->Sound_Play_Event(2);
    // Set by hand to show that switching off also clears the latches.
    Core->Sound_Played[13] = 1;
    Core->Set_Sound_ON(false);
    EXPECT_TRUE(Core->Sound_Queue.empty());
    EXPECT_GE(Player.Stops, 1);
    EXPECT_EQ(Core->Sound_Played[13], 0);
    Clock.Advance(3 * Sound_Slot_Ms);
    // The one sound is from before the switch; event 2 was still waiting and is gone.
    EXPECT_EQ(Player.Played.size(), 1u);
    // Off means no threshold sound either.
    Live.Pressure_Difference = 0;
    Core->Sound_Params[8] = 100;
    Core->Sound_Current_Data();
    EXPECT_TRUE(Core->Sound_Queue.empty());
}

TEST_F(Sound_Core_Test, LambdaSoundsOncePerSideNoneAtTheMiddle)
{
    Config.Liambda_Sensor = true;
    Config.Liambda_Type = QStringLiteral("0 - 1 V");
    // The first three limits keep the pressure and temperature events silent with the live values
    // left as they are.
    Core->Sound_Params[8] = -1;
    Core->Sound_Params[10] = -1000;
    Core->Sound_Params[11] = -1000;
    Core->Sound_Params[14] = 5;
    Live.Lambda_Input = 40; // the middle: lean stays
    Core->Sound_Current_Data();
    EXPECT_FALSE(Core->Lambda_Rich_State);
    // Above the middle of 40 the mixture is rich. The 5 in parameter 14 is in seconds and becomes
    // the timer interval of 5000 ms.
    Live.Lambda_Input = 80;
    Core->Sound_Current_Data();
    EXPECT_TRUE(Core->Lambda_Rich_State);
    EXPECT_EQ(Core->Timer_Sound_Lambda().Interval(), 5000);
    Clock.Advance(4999);
    EXPECT_TRUE(Player.Played.empty());
    Clock.Advance(1);
    EXPECT_EQ(Played_Names(), QStringList { QStringLiteral("Rich_Mixture.wav") });
    // Still rich at later ticks: the latch holds it.
    Clock.Advance(30000);
    EXPECT_EQ(Player.Played.size(), 1u);
    // Lean: the latches open, one lean sound after the set time.
    Live.Lambda_Input = 10;
    Core->Sound_Current_Data();
    Clock.Advance(5000);
    EXPECT_EQ(Played_Names(), (QStringList { QStringLiteral("Rich_Mixture.wav"), QStringLiteral("Lean_Mixture.wav") }));
}

TEST_F(Sound_Core_Test, NoLambdaSoundWithoutASensor)
{
    Config.Liambda_Sensor = false;
    // 90 would be rich for the type with the middle at 40, so it is the missing sensor that keeps
    // this silent.
    Live.Lambda_Input = 90;
    Core->Sound_Check_Lambda();
    Clock.Advance(60000);
    EXPECT_TRUE(Player.Played.empty());
}

TEST_F(Sound_Core_Test, WelcomePlaysDirectlyAndOnlyWithAFile)
{
    // Shows that the welcome sound depends on neither the link nor the queue.
    Connected = false;
    Core->Sound_Play_Welcome();
    EXPECT_EQ(Played_Names(), QStringList { QStringLiteral("Welcome.wav") });
    EXPECT_TRUE(Core->Sound_Queue.empty());
    Core->Sound_Files[0].clear();
    Core->Sound_Play_Welcome();
    EXPECT_EQ(Player.Played.size(), 1u);
}

TEST_F(Sound_Core_Test, DefaultsFollowTheGasTypeOnlyWithAConfiguration)
{
    Config.LPG_on = true;
    Core->Sound_Set_Defaults();
    EXPECT_EQ(Core->Sound_Params[8], 70);
    EXPECT_EQ(Core->Sound_Params[9], 200);
    Config.LPG_on = false;
    Core->Sound_Set_Defaults();
    EXPECT_EQ(Core->Sound_Params[8], 100);
    EXPECT_EQ(Core->Sound_Params[9], 300);
    // Without a configuration the gas type is unknown, so threshold 8 keeps its 33 while the
    // defaults that do not depend on the gas are still set.
    With_Config = false;
    Core->Sound_Params[8] = 33;
    Core->Sound_Set_Defaults();
    EXPECT_EQ(Core->Sound_Params[8], 33);
    EXPECT_EQ(Core->Sound_Params[10], 400);
    EXPECT_EQ(Core->Sound_Params[11], 100);
    EXPECT_EQ(Core->Sound_Params[14], 10);
    EXPECT_EQ(Core->Sound_Params[15], 10);
    EXPECT_TRUE(Core->Sound_Files[7].isEmpty());
    EXPECT_EQ(Core->Sound_Files[22], Folder.path() + QStringLiteral("/Sound/Blow_Off_Gas.wav"));
}

// A fresh start: the settings are read before the configuration exists; thresholds 8 and 9 take the gas type's
// defaults unless the file gave them.
TEST_F(Sound_Core_Test, FreshStartThresholdsByGasTypeFileValuesKept)
{
    struct Case {
        bool Lpg;
        QByteArray File;
        int P8;
        int P9;
    };
    const Case cases[] = {
        { true, "", 70, 200 },
        { false, "", 100, 300 },
        { true, "Sound_8 x.wav {}\r\nSound_AP_8 90 {}\r\n", 90, 200 },
        { false, "Sound_9 x.wav {}\r\nSound_AP_9 250 {}\r\nSound_AP_8 abc {}\r\n", 100, 250 },
    };
    for (const Case& c : cases) {
        // The order is the point of this test: defaults, then the file, both without a
        // configuration, then the gas type, then the filling of what the file left open.
        With_Config = false;
        Sound_Events_Core::Links links;
        links.Program_Folder = [this] { return Folder.path(); };
        links.Configuration = [this]() -> const Configuration_Class* { return With_Config ? &Config : nullptr; };
        Sound_Events_Core fresh(Live, Clock, Player, std::move(links));
        fresh.Sound_Set_Defaults();
        Key_File file;
        file.Key_File_Parse(c.File);
        fresh.Sound_Load_Settings(file);
        Config.LPG_on = c.Lpg;
        With_Config = true;
        // A value counts as given only if it could be read: in the last case abc is not a number,
        // so threshold 8 gets the default of 100 while 9 keeps its 250.
        fresh.Sound_Fill_Gas_Thresholds();
        EXPECT_EQ(fresh.Sound_Params[8], c.P8) << c.File.constData();
        EXPECT_EQ(fresh.Sound_Params[9], c.P9) << c.File.constData();
    }
}

TEST_F(Sound_Core_Test, SettingsKeysRoundTrip)
{
    Core->Sound_Params[8] = 85;
    Core->Sound_Params[14] = 25;
    Core->Sound_Params[15] = 30;
    Core->Sound_Files[3].clear();
    Core->Set_Sound_ON(false);
    Key_File file;
    // Old keys for event 3, which has no file now, so that saving has to remove both of them and
    // not just leave them out.
    file.Key_File_Parse("Sound_AP_3 7 {old}\r\nSound_3 old.wav {old}\r\n");
    // The callback supplies the comment text for a key; returning the key itself makes visible
    // which one was asked for.
    Core->Sound_Save_Settings(file, [](const char* key) { return QByteArray(key); });
    EXPECT_FALSE(file.Key_File_Find("Sound_3"));
    EXPECT_FALSE(file.Key_File_Find("Sound_AP_3"));
    // A find that succeeds also loads the value and comment fields read next, so it has to come
    // directly before them.
    ASSERT_TRUE(file.Key_File_Find("Sound_ON"));
    EXPECT_EQ(file.Key_File_Value, "False");
    EXPECT_EQ(file.Key_File_Comment, "Sound_ON_Rem");
    ASSERT_TRUE(file.Key_File_Find("Sound_7"));
    EXPECT_EQ(file.Key_File_Value, Core->Sound_Files[7].toLocal8Bit());
    EXPECT_EQ(file.Key_File_Comment, "Sound_Rem");
    ASSERT_TRUE(file.Key_File_Find("Sound_AP_1")); // written with every file, parameter or not
    EXPECT_EQ(file.Key_File_Value, "0");
    ASSERT_TRUE(file.Key_File_Find("Sound_AP_8"));
    EXPECT_EQ(file.Key_File_Value, "85");

    // Read back into a fresh core: the same files, parameters and switch.
    Key_File again;
    again.Key_File_Parse(file.Key_File_Text());
    Sound_Events_Core::Links links;
    links.Program_Folder = [this] { return Folder.path(); };
    Sound_Events_Core read(Live, Clock, Player, std::move(links));
    // Defaults first, since a parameter that the file does not give keeps what it had.
    read.Sound_Set_Defaults();
    read.Sound_Load_Settings(again);
    EXPECT_EQ(read.Sound_Files, Core->Sound_Files);
    EXPECT_EQ(read.Sound_Params[8], 85);
    EXPECT_EQ(read.Sound_Params[14], 25);
    EXPECT_EQ(read.Sound_Params[15], 30);
    EXPECT_FALSE(read.Sound_ON());
}

TEST_F(Sound_Core_Test, ReadingKeysEmptyNoSoundAndBadValues)
{
    Key_File file;
    file.Key_File_Parse(
        "Sound_ON tRuE {}\r\nSound_1   {}\r\nSound_2 (no sound) {}\r\nSound_7  C:\\Snd\\Saved.wav  {}\r\n"
        "Sound_AP_10 12.5 {}\r\nSound_AP_11 -50 {}\r\n");
    // Switched off first, so that the True in the file, in mixed case, has something to change.
    Core->Set_Sound_ON(false);
    Core->Sound_Params[10] = 400;
    Core->Sound_Load_Settings(file);
    EXPECT_TRUE(Core->Sound_ON());
    EXPECT_TRUE(Core->Sound_Files[1].isEmpty());
    EXPECT_TRUE(Core->Sound_Files[2].isEmpty());
    EXPECT_TRUE(Core->Sound_Files[4].isEmpty()) << "a missing key leaves the event without a file";
    EXPECT_EQ(Core->Sound_Files[7], QStringLiteral("C:\\Snd\\Saved.wav"));
    // 12.5 is not a whole number, so the 400 from before stays; the negative -50 is accepted.
    EXPECT_EQ(Core->Sound_Params[10], 400);
    EXPECT_EQ(Core->Sound_Params[11], -50);
    Key_File bad;
    bad.Key_File_Parse("Sound_ON maybe {}\r\n");
    Core->Sound_Load_Settings(bad);
    // A word that is neither true nor false leaves the switch as it was, here on.
    EXPECT_TRUE(Core->Sound_ON());
}

TEST_F(Sound_Core_Test, PlayPathsLanguageCopyAndOldProgramPaths)
{
    const QString sound = Core->Sound_Folder();
    QDir(sound).mkpath(QStringLiteral("Deutsch"));
    // The files may be empty, as the lookup needs them only to exist.
    for (const QString& name : { sound + QStringLiteral("/Welcome.wav"), sound + QStringLiteral("/Deutsch/Welcome.wav"),
             sound + QStringLiteral("/Low_TempGas.wav") }) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString welcome = sound + QStringLiteral("/Welcome.wav");
    EXPECT_EQ(Core->Sound_Play_Path(welcome), welcome);
    Language = QStringLiteral("Deutsch");
    // The copy in the folder named after the language is preferred over the stored file.
    EXPECT_EQ(Core->Sound_Play_Path(welcome), sound + QStringLiteral("/Deutsch/Welcome.wav"));
    // No copy in the language folder: the stored file.
    const QString gas = sound + QStringLiteral("/Low_TempGas.wav");
    EXPECT_EQ(Core->Sound_Play_Path(gas), gas);
    // A file elsewhere plays unchanged, missing or not.
    EXPECT_EQ(Core->Sound_Play_Path(QStringLiteral("/elsewhere/x.wav")), QStringLiteral("/elsewhere/x.wav"));
    // The old program's path is found by name, without regard to case.
    Language = QStringLiteral("English");
    // Just the name after the last backslash is used, and it is matched against the files in the
    // Sound folder.
    EXPECT_EQ(Core->Sound_Play_Path(QStringLiteral("C:\\Vireto\\Sound\\LOW_TEMPGAS.WAV")), gas);
    // A language that is not a bare name is never a folder.
    Language = QStringLiteral("../Deutsch");
    EXPECT_EQ(Core->Sound_Play_Path(welcome), welcome);
    // The dialog's Play: a bare name in the Sound folder or its language copy.
    Language = QStringLiteral("Deutsch");
    EXPECT_EQ(
        Core->Sound_Dialog_Play_Path(QStringLiteral("Welcome.wav")), sound + QStringLiteral("/Deutsch/Welcome.wav"));
    Language = QStringLiteral("English");
    EXPECT_EQ(Core->Sound_Dialog_Play_Path(QStringLiteral("Welcome.wav")), welcome);
    // A path that is more than a bare name is passed on as it is.
    EXPECT_EQ(Core->Sound_Dialog_Play_Path(QStringLiteral("/tmp/a.wav")), QStringLiteral("/tmp/a.wav"));
}

TEST(Sound_Param_Editors, LimitsAndUnitsPerEvent)
{
    Configuration_Class config;
    // The configuration holds coarser units than the sound parameters, ten to one: 5, 12 and 30
    // become the lower limits 50, 120 and 300 for events 8, 9 and 10.
    config.GP_Pressure = 5;
    config.PG_Pressure = 12;
    config.GP_TempVap = 30;
    const Sound_Param_Editor e8 = Sound_Param_Editor_Of(8, &config);
    EXPECT_TRUE(e8.Has);
    EXPECT_EQ(e8.Minimum, 50);
    EXPECT_EQ(e8.Maximum, 200);
    EXPECT_EQ(Sound_Param_Editor_Of(9, &config).Minimum, 120);
    EXPECT_EQ(Sound_Param_Editor_Of(10, &config).Minimum, 300);
    EXPECT_EQ(Sound_Param_Editor_Of(10, &config).Step, 5);
    EXPECT_EQ(Sound_Param_Editor_Of(11, &config).Minimum, -400);
    EXPECT_EQ(Sound_Param_Editor_Of(14, &config).Maximum, 100);
    // None of these events takes a parameter, so there is no editor to show for them.
    for (int event : { 0, 1, 7, 12, 13, 16, 22 })
        EXPECT_FALSE(Sound_Param_Editor_Of(event, &config).Has) << event;
}

} // namespace
