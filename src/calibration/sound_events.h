#pragma once
#include "link/link_timer.h"
#include "link/live_state.h"
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Configuration_Class;
class Key_File;

// Plays one wave file at a time. A new file replaces one still playing; a player that cannot play (no audio
// device, a missing or broken file) plays nothing and never makes the caller wait.
class Sound_Player
{
public:
    virtual ~Sound_Player() = default;
    virtual void Play(const QString& path) = 0;
    virtual void Stop() = 0;
};

inline constexpr int Sound_Event_Count = 23;
// The event that stops the sound playing before it is queued.
inline constexpr int Sound_Event_Map_DIC = 5;
inline constexpr int Sound_Slot_Ms = 10000;

enum class Sound_Kind { Welcome, Plain, Threshold, Latched, Toggling };

struct Sound_Event_Row {
    const char* List_Key;
    const char* Default_File; // nullptr: no default sound
    Sound_Kind Kind;
};
extern const std::array<Sound_Event_Row, Sound_Event_Count> Sound_Event_Rows;

// The editor of an event's parameter in the sound dialog.
struct Sound_Param_Editor {
    bool Has = false;
    int Minimum = 0;
    int Maximum = 0;
    int Step = 1;
    int Divisor = 1; // the value shown is value / divisor
    int Decimals = 0;
    const char* Remark_Key = "";
    const char* Unit_Key = "";
};
// The editor limits of an event (the lower limits of 8, 9 and 10 come from the configuration, when there is one).
Sound_Param_Editor Sound_Param_Editor_Of(int event, const Configuration_Class* config);

// The middle of the lambda signal in 1/100 V for a lambda sensor type; an unknown type takes the middle of "0 - 1 V".
int Sound_Lambda_Middle(const QString& lambda_type);

// The threshold rules in exact integers: whether a threshold event sounds, and whether its latch releases
// (15 % past the threshold, on the far side also for negative thresholds).
bool Sound_Threshold_Sounds(int event, int value, int threshold);
bool Sound_Threshold_Releases(int event, int value, int threshold);

// The sound events of a program: their files, parameters and latches, the queue that gives each queued sound a
// 10 s slot, the hold-off after a link is established, and the lambda rich/lean timing. Runs on one thread, driven
// by the current-data replies and its three timers.
class Sound_Events_Core
{
public:
    struct Links {
        // The folder of the program; its subfolder Sound holds the wave files.
        std::function<QString()> Program_Folder;
        // The language setting ("English" or the name of a language).
        std::function<QString()> Language;
        // The configuration (null while it does not exist).
        std::function<const Configuration_Class*()> Configuration;
        std::function<bool()> Link_Connected;
        // The queue changed (the dialog shows it).
        std::function<void()> Queue_Changed;
    };

    Sound_Events_Core(const Live_State& live, Link_Timer_Factory& timers, Sound_Player& player, Links links);

    std::array<QString, Sound_Event_Count> Sound_Files;
    std::array<int32_t, Sound_Event_Count> Sound_Params {};
    std::array<uint8_t, Sound_Event_Count> Sound_Played {};
    std::vector<int> Sound_Queue;
    bool Lambda_Rich_State = false;

    bool Sound_ON() const { return Sound_ON_; }
    // The dialog's sound switch: clears every latch; off also stops playback and empties the queue.
    void Set_Sound_ON(bool on);

    // Raises one event (0..22); event 0 and numbers outside never sound here.
    void Sound_Play_Event(int event);
    // After every current-data reply while sound is on: events 8 to 11, then the lambda side.
    void Sound_Current_Data();
    void Sound_Check_Lambda();
    // Start-up: event 0 plays at once (not queued) when it has a file.
    void Sound_Play_Welcome();
    // Plays the event's file now (the queue calls it for the sound of its slot).
    void Sound_Play_File(int event);
    // The path a stored file plays from: the language's copy of a file of the Sound folder, else the stored path;
    // a path written by the old program (backslashes, a drive letter) is found by name in the Sound folder.
    QString Sound_Play_Path(const QString& stored) const;
    // The file the dialog's Play button plays for the text of its combo box.
    QString Sound_Dialog_Play_Path(const QString& text) const;
    void Stop() { Player.Stop(); }
    // The dialog's Play: a file as it is, outside the queue.
    void Play_Path(const QString& path) { Player.Play(path); }
    void Set_Queue_Listener(std::function<void()> listener) { L.Queue_Changed = std::move(listener); }
    const Configuration_Class* Configuration() const { return L.Configuration ? L.Configuration() : nullptr; }
    QString Language() const { return L.Language ? L.Language() : QString(); }
    void Clear_Latch(int event);
    void Clear_All_Latches() { Sound_Played.fill(0); }

    // A controller link was established (the hold-off starts) or lost.
    void Link_Established();
    void Link_Lost();

    void Sound_Set_Defaults();
    // Parameters 8 and 9 by the gas type when the settings file gave none (at start, once the configuration exists).
    void Sound_Fill_Gas_Thresholds();
    void Sound_Load_Settings(Key_File& file);
    // `text` gives the comment of a language key.
    void Sound_Save_Settings(Key_File& file, const std::function<QByteArray(const char*)>& text) const;

    QString Sound_Folder() const;
    // The queued event numbers, each after one blank; empty with an empty queue.
    QString Queue_Text() const;

    Link_Timer& Timer_Sound() { return *Timer_Sound_; }
    Link_Timer& Timer_Sound_Access() { return *Timer_Sound_Access_; }
    Link_Timer& Timer_Sound_Lambda() { return *Timer_Sound_Lambda_; }

private:
    void Sound_Queue_Add(int event);
    void Timer_SoundTimer();
    void Timer_Sound_AccessTimer();
    void Timer_Sound_LambdaTimer();
    void Threshold_Event(int event);
    void Queue_Changed();

    const Live_State& Live;
    Sound_Player& Player;
    Links L;
    bool Sound_ON_ = true;
    std::array<bool, Sound_Event_Count> Param_From_File {};
    std::unique_ptr<Link_Timer> Timer_Sound_;
    std::unique_ptr<Link_Timer> Timer_Sound_Access_;
    std::unique_ptr<Link_Timer> Timer_Sound_Lambda_;
};
