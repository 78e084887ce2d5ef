#include "ui3d/action_queue_3d.h"
#include <algorithm>

Action_Queue_3D::Action_Queue_3D(Event_Timer& timer, std::function<void(uint8_t)> run, std::function<bool()> ready)
    : Timer(timer)
    , Run(std::move(run))
    , Ready(std::move(ready))
{
}

void Action_Queue_3D::CLB_3D_Queue_Action(uint8_t action, int32_t delay_ms)
{
    delay_ms = std::max<int32_t>(0, delay_ms);
    if (Entry_Count < Queue_Size) {
        Actions[size_t(Entry_Count)] = action;
        Delays[size_t(Entry_Count)] = delay_ms;
        ++Entry_Count;
    }
    // A full queue drops the request, but an idle timer still starts so the waiting entries run.
    if (!Timer.Is_Active() && Entry_Count > 0)
        Timer.Start(Delays[size_t(Entry_Count - 1)]);
}

void Action_Queue_3D::CLB_3D_Run_Queued_Action()
{
    Timer.Stop();
    if (Entry_Count == 0 || !Ready())
        return;
    const uint8_t action = Actions[0];
    // The entry leaves the queue before it runs, so an action that asks for another one finds room and order kept.
    std::move(Actions.begin() + 1, Actions.begin() + Entry_Count, Actions.begin());
    std::move(Delays.begin() + 1, Delays.begin() + Entry_Count, Delays.begin());
    --Entry_Count;
    Run(action);
    if (Entry_Count > 0 && !Timer.Is_Active())
        Timer.Start(Delays[0]);
}
