#include "link/pending_requests.h"
#include "link/script_programs.h"
#include <QtGlobal>
#include <algorithm>

bool Pending_Code_Writes(uint8_t code, Program_Variant variant)
{
    switch (code) {
    case 1: // work-mode step
    case 6: // gas forcing of the injectors
    case 7: // petrol
    case 8: // automatic
    case 14: // clear the error memory
    case 18: // RPM settings
    case 20: // RPM sensitivity
    case 22: // switch into the loader
    case 28: // special command
        return true;
    default:
        break;
    }
    return Pending_Program(code, variant).Writes || Pending_Clears_MAP_Table(code);
}

bool Pending_Code_Needs_Question(uint8_t code)
{
    return code == 22 || code == 27;
}

bool Pending_Request_Admitted(uint8_t code, Request_Cause cause, Program_Variant variant)
{
    if (Pending_Code_Needs_Question(code)) {
        if (cause == Request_Cause::Confirmed_Question)
            return true;
        qWarning("Request %d stops the controller or resets it but came with the cause \"%s\", not the fitter's Yes "
                 "to a question: dropped",
            int(code), Request_Cause_Name(cause));
        return false;
    }
    if (Is_Write_Cause(cause) || !Pending_Code_Writes(code, variant))
        return true;
    qWarning("Request %d writes to the controller but came with the cause \"%s\", not an action of the fitter: "
             "dropped",
        int(code), Request_Cause_Name(cause));
    return false;
}

bool Pending_Requests::Admit(uint8_t code, Request_Cause cause)
{
    if (code == 0)
        return false;
    if (Pending_Request_Admitted(code, cause, Variant))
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
