#pragma once
#include "config/program_variant.h"
#include <QString>
#include <functional>
#include <memory>

class Link_Timer;
class Link_Timer_Factory;
class ViretoMSG_Class;

// Warnings that watch the link and the current data between requests: the
// short-injection-pulse warning, the receive-error texts the request programs
// raise, and the cut-off hold-off window.  Their texts go to the status ring.
class Link_Warnings
{
public:
    // What the warnings reach outside the link.
    struct Hooks {
        // The language text of a key.
        std::function<QString(const QString& key)> Text;
        // Petrol filter of the configuration: on, and its value in microseconds.
        std::function<bool()> Petrol_Filter_ON;
        std::function<int()> Petrol_Filter;
        // Sound: on, play an event once, allow an event to play again.
        std::function<bool()> Sound_ON;
        std::function<void(int event)> Play_Sound;
        std::function<void(int event)> Rearm_Sound;
    };

    static constexpr int Short_Pulse_Ms = 10000;
    static constexpr int Cut_Off_Ms = 2000;
    static constexpr int Short_Pulse_Sound = 13;

    Link_Warnings(ViretoMSG_Class& ring, Link_Timer_Factory& timers, Hooks hooks, Program_Variant variant);
    ~Link_Warnings();
    Link_Warnings(const Link_Warnings&) = delete;
    Link_Warnings& operator=(const Link_Warnings&) = delete;

    // A petrol injection time of one of the first four cylinders, in microseconds;
    // pulses of 1 .. 1199 us are looked at, others ignored.
    void Short_Pulse_Check(int pulse_us);
    void Timer_Short_PulseTimer();
    // The longest short pulse seen since start, in 0.1 ms; kept while the program runs.
    int Longest_Short_Pulse() const { return Longest; }
    const QString& Short_Pulse_Text() const { return Pulse_Text; }
    Link_Timer& Short_Pulse_Timer() { return *Timer_Short_Pulse; }

    // Actions of the request programs.
    void Receive_Error_On();
    void Receive_Error_Off();
    // The read stopped without its end (no controller, no current data): "receiving data" goes, nothing is
    // reported as received.
    void Receive_Stopped();

    // The hold-off window: running at start, restarted at the end of every
    // write and while the petrol times change; its tick only stops it.
    void Restart_Cut_Off();
    bool Cut_Off_Running() const;
    Link_Timer& Cut_Off_Timer() { return *Timer_Cut_Off; }

private:
    QString Text(const char* key) const;
    void Remove_Pulse_Text();

    ViretoMSG_Class& Ring;
    Hooks Hook;
    Program_Variant Variant;
    std::unique_ptr<Link_Timer> Timer_Short_Pulse;
    std::unique_ptr<Link_Timer> Timer_Cut_Off;
    int Longest = 0;
    QString Pulse_Text;
};
