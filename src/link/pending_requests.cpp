#include "link/pending_requests.h"
#include <algorithm>

bool Pending_Requests::Admit(uint8_t code, Request_Cause cause)
{
    if (code == 0)
        return false;
    if (Request_Admitted(Request_Code(code), cause, Variant))
        return true;
    ++Dropped;
    return false;
}

void Pending_Requests::Set_Head(uint8_t code, Request_Cause cause)
{
    Head = code;
    Caused_Head = code;
    Cause_Of_Head = cause;
}

bool Pending_Requests::Request(uint8_t code, Request_Cause cause)
{
    if (!Admit(code, cause))
        return false;
    if (Waiting(code))
        return true;
    if (Head == 0 && Queue.empty())
        Set_Head(code, cause);
    else
        Queue.emplace_back(code, cause);
    return true;
}

bool Pending_Requests::Replace(uint8_t code, Request_Cause cause)
{
    if (code != 0 && !Admit(code, cause))
        return false;
    Queue.clear();
    Set_Head(code, cause);
    return true;
}

void Pending_Requests::Clear()
{
    Queue.clear();
    Set_Head(0, Request_Cause::None);
}

void Pending_Requests::Promote()
{
    if (Head != 0 || Queue.empty())
        return;
    Set_Head(Queue.front().first, Queue.front().second);
    Queue.pop_front();
}

bool Pending_Requests::Waiting(uint8_t code) const
{
    return code != 0 && (Head == code || std::any_of(Queue.begin(), Queue.end(), [code](const auto& entry) {
        return entry.first == code;
    }));
}
