#pragma once

// Watches a port that failed while it was in use. The link keeps trying to open it again; when it has not come
// back after `Retries` tries the port counts as blocked (the fitter is told to unplug and replug the adapter), and
// when a blocked port opens again the fitter is told it is free. A port that never opened (absent or busy at
// start) is not watched: there is nothing to recover.
class Zendar_Port_Watch
{
public:
    enum class Event { None, Blocked, Unblocked };
    static constexpr int Default_Retries = 10;

    explicit Zendar_Port_Watch(int retries = Default_Retries)
        : Retries(retries)
    {
    }

    // The port is open.
    Event Port_Opened();
    // The port failed or closed, or a try to open it again failed.
    Event Port_Failed();
    // The program closes the port itself (exit, another port chosen): nothing to watch.
    void Port_Closed_On_Purpose();

    bool Watching() const { return Failed_Tries >= 0; }
    bool Blocked() const { return Is_Blocked; }

private:
    int Retries;
    bool Was_Open = false;
    // -1: not watching; else the failed tries since the port failed.
    int Failed_Tries = -1;
    bool Is_Blocked = false;
};
