#include "ui3d/window_action_queue_3d.h"
#include <algorithm>

Window_Action_Queue_3D::Window_Action_Queue_3D(Event_Timer& timer, std::function<void(uint8_t)> run)
    : Timer(timer)
    , Run(std::move(run))
{
}

void Window_Action_Queue_3D::Queue_Action(uint8_t action, int32_t delay_ms)
{
    for (int i = 0; i < Entry_Count; ++i) {
        if (Actions[size_t(i)] == action)
            return;
    }
    if (Entry_Count < Queue_Size) {
        Actions[size_t(Entry_Count)] = action;
        Delays[size_t(Entry_Count)] = delay_ms;
        ++Entry_Count;
    }
    // An idle timer starts for what now waits first (the only entry unless the queue was full).
    if (!Timer.Is_Active() && Entry_Count > 0)
        Timer.Start(std::max(0, Delays[0]));
}

void Window_Action_Queue_3D::Run_Queued_Action()
{
    Timer.Stop();
    if (Entry_Count == 0)
        return;
    const uint8_t action = Actions[0];
    // The entry leaves before it runs: an action that queues again (or resets) sees the queue without it.
    std::move(Actions.begin() + 1, Actions.begin() + Entry_Count, Actions.begin());
    std::move(Delays.begin() + 1, Delays.begin() + Entry_Count, Delays.begin());
    --Entry_Count;
    Actions[size_t(Entry_Count)] = 0;
    Delays[size_t(Entry_Count)] = 0;
    if (Entry_Count > 0 && !Timer.Is_Active())
        Timer.Start(std::max(0, Delays[0]));
    if (action >= 1 && action <= Queue_Size && Run)
        Run(action);
}

void Window_Action_Queue_3D::Reset()
{
    Timer.Stop();
    Entry_Count = 0;
    Actions.fill(0);
    Delays.fill(0);
}

uint8_t Window_Action_Queue_3D::Action_At(int position) const
{
    return position >= 1 && position <= Entry_Count ? Actions[size_t(position - 1)] : 0;
}

int32_t Window_Action_Queue_3D::Delay_At(int position) const
{
    return position >= 1 && position <= Entry_Count ? Delays[size_t(position - 1)] : 0;
}
