/*
 * Decides which program events and live readings are announced, and plays their sound files one at
 * a time. Sound_Play_Event applies the rule of the event's kind and passes accepted events to
 * Sound_Queue_Add; Sound_Current_Data feeds it the threshold events, and the lambda timer feeds it
 * the rich and lean ones. The front of the queue is the sound whose slot is running, and
 * Timer_Sound_ removes it and starts the next. Timer_Sound_Access_ holds playback back for a while
 * after a connection. Latches in Sound_Played keep a lasting condition from repeating. The rest
 * resolves file paths and loads, saves and defaults the settings.
 */
#include "calibration/sound_events.h"
#include "config/configuration.h"
#include "config/key_file.h"
#include "platform/paths.h"
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstdlib>

// The row index is the event number. The switches below, Sound_Params and the Sound_n and
// Sound_AP_n keys of the settings file all rely on it, so reordering or inserting rows would
// attach saved files to other events. A null file name means the event has no default sound.
const std::array<Sound_Event_Row, Sound_Event_Count> Sound_Event_Rows { {
    { "Label_Sound_Welcome", "Welcome.wav", Sound_Kind::Welcome },
    { "Label_Sound_Map_Points_Gas_New", "New_Gas_Point_MAP.wav", Sound_Kind::Plain },
    { "Label_Sound_Map_Points_Pet_New", "New_Petrol_Point_MAP.wav", Sound_Kind::Plain },
    { "Label_Sound_Map_Points_Gas_Corr", "Corr_Gas_Point_MAP.wav", Sound_Kind::Plain },
    { "Label_Sound_Map_Points_Pet_Corr", "Corr_Petrol_Point_MAP.wav", Sound_Kind::Plain },
    { "Label_Sound_Map_DIC", "DIC_made.wav", Sound_Kind::Plain },
    { "Label_Sound_NotSave_CFG", "NotSave_Data.wav", Sound_Kind::Plain },
    { "Label_Sound_Save_CFG", nullptr, Sound_Kind::Plain },
    { "Label_Sound_PressDiff_Low", "Low_DiffPress.wav", Sound_Kind::Threshold },
    { "Label_Sound_PressDiff_High", "High_DiffPress.wav", Sound_Kind::Threshold },
    { "Label_Sound_TempVap_Low", "Low_TempVap.wav", Sound_Kind::Threshold },
    { "Label_Sound_TempGas_Low", "Low_TempGas.wav", Sound_Kind::Threshold },
    { "Label_Sound_Mazda_Mode", "Double_Injection.wav", Sound_Kind::Toggling },
    { "Label_Sound_Short_Pulse", "Short_Petrol_Pulse.wav", Sound_Kind::Latched },
    { "Label_Sound_Lambda_Rich", "Rich_Mixture.wav", Sound_Kind::Latched },
    { "Label_Sound_Lambda_Lean", "Lean_Mixture.wav", Sound_Kind::Latched },
    { "Label_Sound_ERR_Leakage_Gas", "Error_Leakage_Gas.wav", Sound_Kind::Plain },
    { "Label_Sound_ERR_Link_Inject", "Error_Link_Injectors.wav", Sound_Kind::Plain },
    { "Label_Sound_ERR_TempVap", "Error_TempVap_Sensor.wav", Sound_Kind::Plain },
    { "Label_Sound_ERR_TempGas", "Error_TempGas_Sensor.wav", Sound_Kind::Plain },
    { "Label_Sound_ERR_Press_Vap", "Error_PressVap_Sensor.wav", Sound_Kind::Plain },
    { "Label_Sound_ERR_Press_Col", "Error_PressCol_Sensor.wav", Sound_Kind::Plain },
    { "Label_Sound_Blow_Off_Gas", "Blow_Off_Gas.wav", Sound_Kind::Plain },
} };

// The lower limit of the pressure and vaporizer events comes from the configuration: GP_Pressure 8
// gives a minimum of 80 for event 8. Without a configuration that minimum is 0. Events that have
// no parameter get the default-constructed editor.
Sound_Param_Editor Sound_Param_Editor_Of(int event, const Configuration_Class* config)
{
    Sound_Param_Editor e;
    switch (event) {
    case 8:
        e = { true, config ? config->GP_Pressure * 10 : 0, 200, 1, 100, 2, "Label_Sound_PressDiff_Low_Rem",
            "Dim_Bar_Long" };
        break;
    case 9:
        e = { true, config ? config->PG_Pressure * 10 : 0, 400, 1, 100, 2, "Label_Sound_PressDiff_High_Rem",
            "Dim_Bar_Long" };
        break;
    case 10:
        e = { true, config ? config->GP_TempVap * 10 : 0, 1000, 5, 10, 2, "Label_Sound_TempVap_Low_Rem",
            "Dim_Degree_Short" };
        break;
    case 11:
        e = { true, -400, 1000, 5, 10, 2, "Label_Sound_TempGas_Low_Rem", "Dim_Degree_Short" };
        break;
    case 14:
    case 15:
        e = { true, 1, 100, 1, 1, 0, "Label_Sound_Lambda_Rem", "Dim_Sec_Long" };
        break;
    default:
        break;
    }
    // A configuration limit above the editor's maximum would leave no valid value.
    e.Minimum = std::min(e.Minimum, e.Maximum);
    return e;
}

// The type text must match exactly, including the decimal commas; any other text, and a missing
// configuration, gives 40.
int Sound_Lambda_Middle(const QString& lambda_type)
{
    if (lambda_type == QLatin1String("0 - 5 V +"))
        return 250;
    if (lambda_type == QLatin1String("0,8 - 1,6 V"))
        return 120;
    return 40;
}

// Event 8 sounds at the threshold itself, while 9, 10 and 11 need the value to be past it.
bool Sound_Threshold_Sounds(int event, int value, int threshold)
{
    switch (event) {
    case 8:
        return value <= threshold;
    case 9:
        return value > threshold;
    case 10:
    case 11:
        return value < threshold;
    default:
        return false;
    }
}

// The release point lies away from the sounding point, so a reading that hovers around the
// threshold does not repeat the sound. With event 8 at 70 the release needs 81 or more (8100 >
// 8050); with event 10 at -100 it needs -84 or more.
bool Sound_Threshold_Releases(int event, int value, int threshold)
{
    // The products below are formed in 64 bits, so large int values cannot overflow them.
    const int64_t v = value;
    const int64_t p = threshold;
    switch (event) {
    case 8:
    case 10:
    case 11:
        // 15 % above the threshold, measured from its size so that a negative one releases above it too.
        return 100 * v > 100 * p + 15 * std::llabs(p);
    case 9:
        // A high alarm at 200 releases at 173 or less, since 115 * 173 = 19895 is below 20000. For
        // a negative threshold the factor changes sides, so that the release point still lies
        // below it: -100 releases under -115.
        return p >= 0 ? 115 * v < 100 * p : 100 * v < 115 * p;
    default:
        return false;
    }
}

Sound_Events_Core::Sound_Events_Core(
    const Live_State& live, Link_Timer_Factory& timers, Sound_Player& player, Links links)
    : Live(live)
    , Player(player)
    , L(std::move(links))
{
    // The callbacks capture this, so the object must stay at the same address for as long as the
    // timers can fire.
    Timer_Sound_ = timers.Make_Timer(Sound_Slot_Ms, [this] { Timer_SoundTimer(); });
    Timer_Sound_Access_ = timers.Make_Timer(Sound_Slot_Ms, [this] { Timer_Sound_AccessTimer(); });
    Timer_Sound_Lambda_ = timers.Make_Timer(Sound_Slot_Ms, [this] { Timer_Sound_LambdaTimer(); });
    // The lambda timer runs from the start; the other two are started when a sound or a connection
    // needs them.
    Timer_Sound_Lambda_->Start();
}

void Sound_Events_Core::Set_Sound_ON(bool on)
{
    Sound_ON_ = on;
    // Cleared in both directions, so a condition that still holds is announced again once sound is
    // back on.
    Clear_All_Latches();
    if (on)
        return;
    // Off means silent now: nothing queued plays out later.
    Timer_Sound_->Stop();
    Player.Stop();
    if (!Sound_Queue.empty()) {
        Sound_Queue.clear();
        Queue_Changed();
    }
}

void Sound_Events_Core::Clear_Latch(int event)
{
    if (event >= 0 && event < Sound_Event_Count)
        Sound_Played[size_t(event)] = 0;
}

// Event 0 is refused here because the welcome sound has its own path. An event without a file
// returns before its kind is looked at, so its latch does not change.
void Sound_Events_Core::Sound_Play_Event(int event)
{
    if (event <= 0 || event >= Sound_Event_Count)
        return;
    const auto k = size_t(event);
    if (Sound_Files[k].isEmpty())
        return;
    switch (Sound_Event_Rows[k].Kind) {
    case Sound_Kind::Welcome:
        return;
    case Sound_Kind::Plain:
        // The map's auto-correction is announced over whatever is playing.
        if (event == Sound_Event_Map_DIC)
            Player.Stop();
        Sound_Queue_Add(event);
        return;
    case Sound_Kind::Threshold:
        Threshold_Event(event);
        return;
    case Sound_Kind::Latched:
        // Sounds once, then stays silent until something clears the latch; for events 14 and 15 a
        // change of the lambda state does that.
        if (!Sound_Played[k]) {
            Sound_Played[k] = 1;
            Sound_Queue_Add(event);
        }
        return;
    case Sound_Kind::Toggling:
        // Successive calls alternate: the first is announced, the second only clears the latch,
        // the third is announced again.
        if (Sound_Played[k]) {
            Sound_Played[k] = 0;
        } else {
            Sound_Played[k] = 1;
            Sound_Queue_Add(event);
        }
        return;
    }
}

// The latch turns a level into a single announcement. With event 8 at 70, a reading of 65 queues
// the sound, 75 changes nothing, 81 clears the latch, and the next 70 or less queues it again.
void Sound_Events_Core::Threshold_Event(int event)
{
    const auto k = size_t(event);
    int value = 0;
    bool applies = true;
    switch (event) {
    case 8:
    case 9:
        value = Live.Pressure_Difference;
        applies = Live.Work_State == Work_State_Gas;
        break;
    case 10:
        value = Live.Vaporizer_Temperature;
        break;
    default:
        value = Live.Gas_Temperature;
        break;
    }
    // Off gas, the pressure latch is neither set nor cleared, so it carries over to the next gas
    // operation.
    if (!applies)
        return;
    if (!Sound_Played[k]) {
        if (Sound_Threshold_Sounds(event, value, Sound_Params[k])) {
            Sound_Played[k] = 1;
            Sound_Queue_Add(event);
        }
    } else if (Sound_Threshold_Releases(event, value, Sound_Params[k])) {
        Sound_Played[k] = 0;
    }
}

void Sound_Events_Core::Sound_Current_Data()
{
    if (!Sound_ON_)
        return;
    for (int event = 8; event <= 11; ++event)
        Sound_Play_Event(event);
    Sound_Check_Lambda();
}

// Tracks which side of the middle the sensor is on. Each crossing clears both latches and restarts
// the wait, so only a state that lasts for the whole interval gets announced. A reading exactly at
// the middle keeps the current state.
void Sound_Events_Core::Sound_Check_Lambda()
{
    const Configuration_Class* config = L.Configuration ? L.Configuration() : nullptr;
    const int middle = Sound_Lambda_Middle(config ? config->Liambda_Type : QString());
    const int v = Live.Lambda_Input;
    if ((v > middle && !Lambda_Rich_State) || (v < middle && Lambda_Rich_State)) {
        Lambda_Rich_State = !Lambda_Rich_State;
        Sound_Played[14] = 0;
        Sound_Played[15] = 0;
        Timer_Sound_Lambda_->Stop();
        // The parameter of event 14 sets the wait for both directions, in seconds: 10 gives 10000
        // ms. Values below 1 count as 1 second.
        Timer_Sound_Lambda_->Set_Interval(std::max(1, Sound_Params[14]) * 1000);
        Timer_Sound_Lambda_->Start();
    }
}

// Fires when the lambda state has lasted for the interval. Both events are latched, so further
// ticks in the same state add nothing to the queue.
void Sound_Events_Core::Timer_Sound_LambdaTimer()
{
    const Configuration_Class* config = L.Configuration ? L.Configuration() : nullptr;
    if (!config || !config->Liambda_Sensor || !Sound_ON_)
        return;
    Sound_Play_Event(Lambda_Rich_State ? 14 : 15);
}

// Plays directly, past the queue, which would hold the sound back until a controller is connected.
void Sound_Events_Core::Sound_Play_Welcome()
{
    if (Sound_Files[0].isEmpty())
        return;
    Sound_Play_File(0);
    Sound_Played[0] = 1;
}

void Sound_Events_Core::Sound_Queue_Add(int event)
{
    // An event is queued at most once. The one being played stays at the front until its slot
    // ends, so a repeat during that slot is dropped as well.
    if (std::find(Sound_Queue.begin(), Sound_Queue.end(), event) == Sound_Queue.end()) {
        Sound_Queue.push_back(event);
        Queue_Changed();
    }
    const bool connected = L.Link_Connected && L.Link_Connected();
    // Playback starts only when no slot is running, the link is up and the delay after connecting
    // is over. Otherwise the event stays queued, and a running slot or the access timer gets to it
    // later.
    if (!Timer_Sound_->Enabled() && connected && !Timer_Sound_Access_->Enabled()) {
        Timer_Sound_->Start();
        // The front is played instead of the new event because older ones may have been waiting
        // for the connection.
        Sound_Play_File(Sound_Queue.front());
    }
}

// Ends a slot: the front entry has had its time and is removed before the next one starts. With 8
// and 14 queued, 8 goes, 14 plays and gets a full slot; after that the queue is empty and the
// timer stays stopped.
void Sound_Events_Core::Timer_SoundTimer()
{
    Timer_Sound_->Stop();
    if (!Sound_Queue.empty())
        Sound_Queue.erase(Sound_Queue.begin());
    if (!Sound_Queue.empty()) {
        Sound_Play_File(Sound_Queue.front());
        Timer_Sound_->Start();
    }
    Queue_Changed();
}

// Stops itself so the delay passes once per connection, then starts whatever was queued meanwhile,
// unless a slot is already running.
void Sound_Events_Core::Timer_Sound_AccessTimer()
{
    Timer_Sound_Access_->Stop();
    if (Sound_ON_ && !Sound_Queue.empty() && !Timer_Sound_->Enabled()) {
        Timer_Sound_->Start();
        Sound_Play_File(Sound_Queue.front());
    }
}

void Sound_Events_Core::Link_Established()
{
    // Stopping first makes a repeated connection count the delay anew.
    Timer_Sound_Access_->Stop();
    Timer_Sound_Access_->Start();
}

void Sound_Events_Core::Link_Lost()
{
    Timer_Sound_Access_->Stop();
}

void Sound_Events_Core::Queue_Changed()
{
    if (L.Queue_Changed)
        L.Queue_Changed();
}

// A space precedes each number, so events 8 and 14 give " 8 14".
QString Sound_Events_Core::Queue_Text() const
{
    QString text;
    for (int event : Sound_Queue)
        text += QLatin1Char(' ') + QString::number(event);
    return text;
}

QString Sound_Events_Core::Sound_Folder() const
{
    return Path_Join(L.Program_Folder ? L.Program_Folder() : QString(), QStringLiteral("Sound"));
}

namespace
{
// Recognises a Windows-style path by a backslash or a drive colon in second place.
bool Old_Program_Path(const QString& path)
{
    return path.contains(QLatin1Char('\\')) || (path.size() >= 2 && path[1] == QLatin1Char(':'));
}

// The language's copy of a file of the Sound folder, when the language has a subfolder there.
QString Language_Copy(const QString& sound_folder, const QString& language, const QString& name)
{
    // The language name becomes a folder name, so anything that is not a plain file name is
    // refused and cannot lead out of the sound folder. English uses the sound folder itself.
    if (language.isEmpty() || language == QLatin1String("English") || !Is_Plain_File_Name(language))
        return {};
    const auto sub = Find_File_No_Case(sound_folder, language);
    if (!sub || !QFileInfo(*sub).isDir())
        return {};
    // If the subfolder lacks the file, the result still names where it would be, so a caller that
    // needs a real file has to check.
    return Find_File_No_Case(*sub, name).value_or(Path_Join(*sub, name));
}
} // namespace

// Resolves a stored path in two steps. A Windows-style path is reduced to its file name and looked
// up in this installation's sound folder; then a file lying directly in that folder is replaced by
// the language's copy if one exists. Files in other places are played as stored.
QString Sound_Events_Core::Sound_Play_Path(const QString& stored) const
{
    const QString folder = Sound_Folder();
    QString path = stored;
    if (Old_Program_Path(stored)) {
        const QString name = Path_File_Name(stored);
        path = Find_File_No_Case(folder, name).value_or(Path_Join(folder, name));
    }
    const QFileInfo info(path);
    // Both sides are made absolute and cleaned because the comparison is by text, where
    // "Sound/../Sound" would differ from "Sound".
    if (QDir::cleanPath(info.absolutePath()) != QDir::cleanPath(QFileInfo(folder).absoluteFilePath()))
        return path;
    const QString copy = Language_Copy(folder, L.Language ? L.Language() : QString(), info.fileName());
    return copy.isEmpty() || !QFileInfo::exists(copy) ? path : copy;
}

// Text with a separator is taken as a path, and only Windows-style ones are resolved again. A bare
// name is looked up in the language subfolder first, then in the sound folder without regard to
// case.
QString Sound_Events_Core::Sound_Dialog_Play_Path(const QString& text) const
{
    if (text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\')))
        return Old_Program_Path(text) ? Sound_Play_Path(text) : text;
    const QString folder = Sound_Folder();
    const QString copy = Language_Copy(folder, L.Language ? L.Language() : QString(), text);
    if (!copy.isEmpty())
        return copy;
    return Find_File_No_Case(folder, text).value_or(Path_Join(folder, text));
}

void Sound_Events_Core::Sound_Play_File(int event)
{
    // A file can be cleared while its event is still queued; nothing is played then, and the slot
    // simply runs out.
    if (event < 0 || event >= Sound_Event_Count || Sound_Files[size_t(event)].isEmpty())
        return;
    Player.Play(Sound_Play_Path(Sound_Files[size_t(event)]));
}

void Sound_Events_Core::Sound_Set_Defaults()
{
    Clear_All_Latches();
    const Configuration_Class* config = L.Configuration ? L.Configuration() : nullptr;
    // Without a configuration the two pressure thresholds keep their values;
    // Sound_Fill_Gas_Thresholds can set them once there is one.
    if (config) {
        Sound_Params[8] = config->LPG_on ? 70 : 100;
        Sound_Params[9] = config->LPG_on ? 200 : 300;
    }
    Sound_Params[10] = 400;
    Sound_Params[11] = 100;
    Sound_Params[14] = 10;
    Sound_Params[15] = 10;
    const QString folder = Sound_Folder();
    for (size_t i = 0; i < Sound_Files.size(); ++i) {
        const char* name = Sound_Event_Rows[i].Default_File;
        Sound_Files[i] = name ? Path_Join(folder, QLatin1String(name)) : QString();
    }
    Sound_ON_ = true;
}

// Runs after Sound_Load_Settings, which marks the thresholds that came from the file; those are
// left alone and only the others follow the fuel type.
void Sound_Events_Core::Sound_Fill_Gas_Thresholds()
{
    const Configuration_Class* config = L.Configuration ? L.Configuration() : nullptr;
    if (!config)
        return;
    // A threshold of 0 would make "High differential pressure" sound whenever the car runs on gas.
    if (!Param_From_File[8])
        Sound_Params[8] = config->LPG_on ? 70 : 100;
    if (!Param_From_File[9])
        Sound_Params[9] = config->LPG_on ? 200 : 300;
}

// A missing or unreadable Sound_ON or Sound_AP_n keeps the present value, but a missing Sound_n
// clears the file. Defaults set beforehand therefore survive for parameters, not for sounds.
void Sound_Events_Core::Sound_Load_Settings(Key_File& file)
{
    if (file.Key_File_Find("Sound_ON")) {
        const QByteArray v = Key_Upper(Key_Trim(file.Key_File_Value));
        if (v == "TRUE" || v == "FALSE")
            Sound_ON_ = v == "TRUE";
    }
    for (int i = 0; i < Sound_Event_Count; ++i) {
        const QByteArray n = QByteArray::number(i);
        const auto k = size_t(i);
        if (file.Key_File_Find("Sound_" + n)) {
            const QString value = QString::fromLocal8Bit(Key_Trim(file.Key_File_Value));
            // An empty value or any text in parentheses, such as "(none)", means no sound.
            const bool none
                = value.isEmpty() || (value.startsWith(QLatin1Char('(')) && value.endsWith(QLatin1Char(')')));
            Sound_Files[k] = none ? QString() : value;
        } else {
            Sound_Files[k].clear();
        }
        if (file.Key_File_Find("Sound_AP_" + n)) {
            bool ok = false;
            const int value = Key_Trim(file.Key_File_Value).toInt(&ok);
            if (ok) {
                Sound_Params[k] = value;
                Param_From_File[k] = true;
            }
        }
    }
}

void Sound_Events_Core::Sound_Save_Settings(Key_File& file, const std::function<QByteArray(const char*)>& text) const
{
    file.Key_File_Write("Sound_ON", Sound_ON_ ? "True" : "False", text ? text("Sound_ON_Rem") : QByteArray());
    for (int i = 0; i < Sound_Event_Count; ++i) {
        const QByteArray n = QByteArray::number(i);
        const auto k = size_t(i);
        // Removing the key is how "no sound" is stored, since loading treats a missing Sound_n as
        // none. The parameter goes with it, so it is not remembered for a silent event.
        if (Sound_Files[k].isEmpty()) {
            file.Key_File_Delete("Sound_" + n);
            file.Key_File_Delete("Sound_AP_" + n);
            continue;
        }
        const QByteArray comment = text ? text("Sound_Rem") : QByteArray();
        file.Key_File_Write("Sound_" + n, Sound_Files[k].toLocal8Bit(), comment);
        file.Key_File_Write("Sound_AP_" + n, QByteArray::number(Sound_Params[k]), comment);
    }
}
