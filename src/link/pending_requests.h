#pragma once
#include <cstdint>
#include <deque>

// The exchanges the windows ask for.  The code that runs next is the link
// state's `Pending_Request` (the handlers read and clear it there); codes asked
// for while one waits queue behind it in order, so none is lost, and a code
// already waiting is not queued twice.
class Pending_Requests
{
public:
    explicit Pending_Requests(uint8_t& head)
        : Head(head)
    {
    }

    // Asks for an exchange (0 does nothing).
    void Request(uint8_t code);
    // Asks for an exchange that cancels whatever waits (where a later request
    // is meant to replace an earlier one).
    void Replace(uint8_t code);
    // Drops every waiting code (the link went down).
    void Clear();
    // When the head was taken, the next waiting code becomes the head.
    void Promote();
    bool Waiting(uint8_t code) const;
    int Count() const { return int(Queue.size()) + (Head != 0 ? 1 : 0); }

private:
    uint8_t& Head;
    std::deque<uint8_t> Queue;
};
