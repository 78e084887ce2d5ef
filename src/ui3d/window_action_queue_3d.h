#pragma once
#include "program/delayed_event_queue.h"
#include <array>
#include <cstdint>
#include <functional>

// The small step queue of a resizable 3D tool window (the client database's, for instance): at most six different
// actions 1..6, each after its delay counted from the one before. An action already waiting is not queued again;
// a seventh is dropped.
class Window_Action_Queue_3D
{
public:
    static constexpr int Queue_Size = 6;
    static constexpr uint8_t Max_Action = 6;

    Window_Action_Queue_3D(Event_Timer& timer, std::function<void(uint8_t action)> run);

    void Queue_Action(uint8_t action, int32_t delay_ms);
    // The timer's tick: the first action runs and leaves the queue.
    void Run_Queued_Action();
    // Empty, timer stopped (the window's show and close).
    void Reset();

    int Count() const { return Entry_Count; }
    uint8_t Action_At(int index) const { return index >= 0 && index < Entry_Count ? Actions[size_t(index)] : 0; }
    int32_t Delay_At(int index) const { return index >= 0 && index < Entry_Count ? Delays[size_t(index)] : 0; }

private:
    Event_Timer& Timer;
    std::function<void(uint8_t)> Run;
    int Entry_Count = 0;
    std::array<uint8_t, Queue_Size> Actions {};
    std::array<int32_t, Queue_Size> Delays {};
};
