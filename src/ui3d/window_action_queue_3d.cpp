#include "ui3d/window_action_queue_3d.h"
#include <algorithm>

Window_Action_Queue_3D::Window_Action_Queue_3D(Event_Timer& timer, std::function<void(uint8_t)> run)
    : Timer(timer)
    , Run(std::move(run))
{
}

void Window_Action_Queue_3D::Queue_Action(uint8_t action, int32_t delay_ms)
{
    if (std::find(Actions.begin(), Actions.begin() + Entry_Count, action) != Actions.begin() + Entry_Count)
        return;
    if (Entry_Count == Queue_Size)
        return;
    Actions[size_t(Entry_Count)] = action;
    Delays[size_t(Entry_Count)] = std::max<int32_t>(0, delay_ms);
    ++Entry_Count;
    if (!Timer.Is_Active())
        Timer.Start(Delays[size_t(Entry_Count - 1)]);
}

void Window_Action_Queue_3D::Run_Queued_Action()
{
    Timer.Stop();
    if (Entry_Count == 0)
        return;
    // The running action stays first while it runs, so it cannot queue itself again.
    const uint8_t action = Actions[0];
    if (action >= 1 && action <= Max_Action)
        Run(action);
    if (Entry_Count == 0)
        // The action reset the queue (the window closed).
        return;
    std::move(Actions.begin() + 1, Actions.begin() + Entry_Count, Actions.begin());
    std::move(Delays.begin() + 1, Delays.begin() + Entry_Count, Delays.begin());
    --Entry_Count;
    if (Entry_Count > 0) {
        Timer.Stop();
        Timer.Start(Delays[0]);
    }
}

void Window_Action_Queue_3D::Reset()
{
    Timer.Stop();
    Entry_Count = 0;
    Actions.fill(0);
    Delays.fill(0);
}
