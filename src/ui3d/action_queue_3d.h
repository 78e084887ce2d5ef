#pragma once
#include "program/delayed_event_queue.h"
#include <array>
#include <cstdint>
#include <functional>

// The main window's deferred actions: every 3D window asks for a step a little later through this queue. At most
// 10 entries run strictly in the order asked, one per tick, each after its own delay counted from the end of the
// one before; equal actions are not merged. Nothing runs before the main window is ready: the entries wait for
// the next request.
class Action_Queue_3D
{
public:
    static constexpr int Queue_Size = 10;
    enum Action : uint8_t {
        Dock_Windows = 0,
        Close_Message_Panel = 1,
        Remove_Min_Petrol_Mark = 2,
        Remove_Max_RPM_Mark = 3,
        Take_Injector_Buttons = 4,
        Petrol_Values_Column = 5,
        Gas_Values_Column = 6,
        After_Show = 7,
        Minimise = 8,
        Full_Screen = 9,
        Show_Map_Window = 10,
    };

    // `run` carries out one action; `ready` tells whether the main window is ready.
    Action_Queue_3D(Event_Timer& timer, std::function<void(uint8_t)> run, std::function<bool()> ready);

    void CLB_3D_Queue_Action(uint8_t action, int32_t delay_ms);
    // The timer's tick.
    void CLB_3D_Run_Queued_Action();

    int Count() const { return Entry_Count; }
    uint8_t Action_At(int index) const { return index >= 0 && index < Entry_Count ? Actions[size_t(index)] : 0; }

private:
    Event_Timer& Timer;
    std::function<void(uint8_t)> Run;
    std::function<bool()> Ready;
    int Entry_Count = 0;
    std::array<uint8_t, Queue_Size> Actions {};
    std::array<int32_t, Queue_Size> Delays {};
};
