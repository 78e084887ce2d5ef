/*
 * Counts the failures of a port that has been open and reports a change to blocked, or back, just
 * once.
 */
#include "zendar/zendar_port_watch.h"

Zendar_Port_Watch::Event Zendar_Port_Watch::Port_Opened()
{
    const bool was_blocked = Is_Blocked;
    Was_Open = true;
    Failed_Tries = -1;
    Is_Blocked = false;
    return was_blocked ? Event::Unblocked : Event::None;
}

Zendar_Port_Watch::Event Zendar_Port_Watch::Port_Failed()
{
    if (!Was_Open)
        return Event::None;
    // The failure itself starts the watch; the tries to reopen count.
    if (Failed_Tries < 0) {
        Failed_Tries = 0;
        return Event::None;
    }
    if (Is_Blocked)
        return Event::None;
    // With 10 retries, the first failure sets the count to 0 and the tenth one after it gives
    // Blocked.
    if (++Failed_Tries < Retries)
        return Event::None;
    Is_Blocked = true;
    return Event::Blocked;
}

void Zendar_Port_Watch::Port_Closed_On_Purpose()
{
    Was_Open = false;
    Failed_Tries = -1;
    Is_Blocked = false;
}
