#include "link/pending_requests.h"
#include <algorithm>

void Pending_Requests::Request(uint8_t code)
{
    if (code == 0 || Waiting(code))
        return;
    if (Head == 0 && Queue.empty())
        Head = code;
    else
        Queue.push_back(code);
}

void Pending_Requests::Replace(uint8_t code)
{
    Queue.clear();
    Head = code;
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
