#pragma once
#include "program/delayed_event_queue.h"
#include <array>
#include <cstdint>
#include <functional>

// The deferred steps of one 3D tool window (loader, client database): at most six actions, each at most once,
// run in the order asked, one per tick, each after its own delay counted from the run of the one before. An
// action asked again while it waits keeps its first place and delay; one asked when six wait is dropped.
// Positions count from 1.
class Window_Action_Queue_3D
{
public:
    static constexpr int Queue_Size = 6;

    // `run` carries out one action (actions 1..6; anything else runs nothing).
    Window_Action_Queue_3D(Event_Timer& timer, std::function<void(uint8_t)> run);

    void Queue_Action(uint8_t action, int32_t delay_ms);
    // The timer's tick.
    void Run_Queued_Action();
    // Forgets everything waiting (the window's show and close).
    void Reset();

    int Count() const { return Entry_Count; }
    uint8_t Action_At(int position) const;
    int32_t Delay_At(int position) const;

private:
    Event_Timer& Timer;
    std::function<void(uint8_t)> Run;
    int Entry_Count = 0;
    std::array<uint8_t, Queue_Size> Actions {};
    std::array<int32_t, Queue_Size> Delays {};
};
