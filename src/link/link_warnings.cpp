/*
 * Turns injection times and receive events into status-ring texts and sounds. A short pulse posts
 * one warning or extends it, and the tick of its timer withdraws the text and lets the sound play
 * again. Ring entries are removed by their text, so Pulse_Text has to hold the posted wording
 * until that entry is taken out. The cut-off timer stands apart: whether it is running is its
 * whole result.
 */
#include "link/link_warnings.h"
#include "link/link_timer.h"
#include "link/status_ring.h"
#include <QLocale>

Link_Warnings::Link_Warnings(ViretoMSG_Class& ring, Link_Timer_Factory& timers, Hooks hooks, Program_Variant variant)
    : Ring(ring)
    , Hook(std::move(hooks))
    , Variant(variant)
{
    Timer_Short_Pulse = timers.Make_Timer(Short_Pulse_Ms, [this] { Timer_Short_PulseTimer(); });
    Timer_Cut_Off = timers.Make_Timer(Cut_Off_Ms, [this] { Timer_Cut_Off->Stop(); });
    Timer_Cut_Off->Start();
}

// Defined here because the header only forward-declares Link_Timer, and unique_ptr needs the
// complete type to delete it.
Link_Warnings::~Link_Warnings() = default;

QString Link_Warnings::Text(const char* key) const
{
    const QString k = QLatin1String(key);
    return Hook.Text ? Hook.Text(k) : k;
}

void Link_Warnings::Remove_Pulse_Text()
{
    if (!Pulse_Text.isEmpty())
        Ring.Remove_Status_Message(Pulse_Text);
}

void Link_Warnings::Short_Pulse_Check(int pulse_us)
{
    if (pulse_us < 1 || pulse_us > 1199)
        return;
    const bool sound = Variant != Program_Variant::Zendar && Hook.Sound_ON && Hook.Sound_ON();
    const bool filter_on = Hook.Petrol_Filter_ON && Hook.Petrol_Filter_ON();
    // A filtered pulse returns before Longest is touched, so it never counts as the longest one,
    // and it ends a warning already showing.
    if (filter_on && Hook.Petrol_Filter && pulse_us <= Hook.Petrol_Filter()) {
        // The controller filters this pulse.
        if (Timer_Short_Pulse->Enabled()) {
            Timer_Short_Pulse->Stop();
            Remove_Pulse_Text();
            if (sound && Hook.Rearm_Sound)
                Hook.Rearm_Sound(Short_Pulse_Sound);
        }
        return;
    }
    const QString old_text = Pulse_Text;
    // Longest only grows: 850 us gives 8 and the text says 0.8, and a later 600 us pulse leaves
    // both as they were.
    if (pulse_us / 100 > Longest) {
        Longest = pulse_us / 100;
        Pulse_Text = Text("Error_Short_Pulse_ON") + QLatin1Char(' ') + QLocale().toString(Longest / 10.0, 'f', 1)
            + QLatin1Char(' ') + Text("Dim_MS_Short");
    }
    // Below 0.1 ms, before any longer pulse, there is no length to report.
    if (Pulse_Text.isEmpty())
        return;
    if (Timer_Short_Pulse->Enabled()) {
        // The running time starts over, so the warning goes only after Short_Pulse_Ms without
        // another such pulse.
        Timer_Short_Pulse->Stop();
        Timer_Short_Pulse->Start();
        if (Pulse_Text != old_text) {
            // The ring still holds the former wording; without this removal both lengths would
            // stay listed.
            if (!old_text.isEmpty())
                Ring.Remove_Status_Message(old_text);
            Ring.Add_Status_Message(Status_Colour_Warning, Pulse_Text);
        }
    } else {
        Timer_Short_Pulse->Start();
        Ring.Add_Status_Message(Status_Colour_Warning, Pulse_Text);
        if (sound && Hook.Play_Sound)
            Hook.Play_Sound(Short_Pulse_Sound);
    }
}

void Link_Warnings::Timer_Short_PulseTimer()
{
    Timer_Short_Pulse->Stop();
    Remove_Pulse_Text();
    if (Variant != Program_Variant::Zendar && Hook.Sound_ON && Hook.Sound_ON() && Hook.Rearm_Sound)
        Hook.Rearm_Sound(Short_Pulse_Sound);
}

void Link_Warnings::Receive_Error_On()
{
    Ring.Add_Status_Message(Status_Colour_Transmission, Text("Error_Receiv_Data_On"));
}

void Link_Warnings::Receive_Error_Off()
{
    Ring.Remove_Status_Message(Text("Error_Receiv_Data_On"));
    Ring.Show_Status_Message(Status_Colour_Good_News, Text("Error_Receiv_Data_Off"));
}

void Link_Warnings::Receive_Stopped()
{
    if (Ring.Contains(Text("Error_Receiv_Data_On")))
        Ring.Remove_Status_Message(Text("Error_Receiv_Data_On"));
}

void Link_Warnings::Restart_Cut_Off()
{
    Timer_Cut_Off->Stop();
    Timer_Cut_Off->Start();
}

bool Link_Warnings::Cut_Off_Running() const
{
    return Timer_Cut_Off->Enabled();
}
