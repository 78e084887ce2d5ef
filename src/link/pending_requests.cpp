/*
 * Gates requests and keeps the passed codes in order, with Head running next and Queue behind it.
 * Promote refills Head once its reader has set it to 0.
 */
#include "link/pending_requests.h"
#include <algorithm>

bool Pending_Requests::Admit(uint8_t code, Request_Cause cause)
{
    if (code == 0)
        return false;
    if (Request_Admitted(Request_Code(code), cause, Variant, Run_On && Run_On())) {
        Last = { code, cause };
        return true;
    }
    ++Dropped;
    return false;
}

bool Pending_Requests::Request(uint8_t code, Request_Cause cause)
{
    if (!Admit(code, cause))
        return false;
    // Comes after the gate, so a repeated code still updates Last_Admitted.
    if (Waiting(code))
        return true;
    if (Head == 0 && Queue.empty())
        Head = code;
    else
        Queue.push_back(code);
    return true;
}

bool Pending_Requests::Replace(uint8_t code, Request_Cause cause)
{
    // Code 0 skips the gate: Replace then just empties everything that waits.
    if (code != 0 && !Admit(code, cause))
        return false;
    Queue.clear();
    Head = code;
    return true;
}

void Pending_Requests::Clear()
{
    Queue.clear();
    Head = 0;
}

void Pending_Requests::Promote()
{
    if (Head != 0 || Queue.empty())
        return;
    Head = Queue.front();
    Queue.pop_front();
}

bool Pending_Requests::Waiting(uint8_t code) const
{
    return code != 0 && (Head == code || std::find(Queue.begin(), Queue.end(), code) != Queue.end());
}
