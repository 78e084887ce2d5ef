#pragma once

// The injection-type detection: the controller finds out by itself whether the petrol injection is sequential,
// grouped or mono. It needs an idling engine (600..950 RPM) unless its firmware detects with the engine stopped;
// the window waits for idle, the controller detects, the result is shown and the window closes itself after a
// short count-down.

inline constexpr int Inject_Detect_Idle_Min = 600;
inline constexpr int Inject_Detect_Idle_Max = 950;

// Firmware that detects at once, whatever the RPM.
bool Inject_Detect_Starts_At_Once(int firmware_version);

class Inject_Detect_Host
{
public:
    virtual ~Inject_Detect_Host() = default;
    // Bit 0 of the '5' byte on and the detection request program pending (code 24).
    virtual void Detect_Start() = 0;
    // Bit 0 of the '5' byte off (the link was lost during a detection).
    virtual void Detect_Clear_Command() = 0;
    virtual void Detect_Close_Window() = 0;
    virtual void Detect_Changed() { }
};

class Inject_Detect_Class
{
public:
    enum class Phase { Closed, Waiting, Detecting, Counting_Down, Timed_Out };

    explicit Inject_Detect_Class(Inject_Detect_Host& host)
        : host_(host)
    {
    }

    // The window is shown.
    void Activate(int firmware_version, int rpm);
    // The window's timer (1000 ms, then one last 500 ms).
    void Timer_Tick(int rpm);
    // One reply while detecting: the marker moves 1 -> 2 -> 3 -> 1 until the result.
    void Animate();
    // The request program ended: the result is shown and the count-down runs.
    void Result();
    // The controller did not finish in time (the link has already cleared the command bit): the window stays open
    // with the message until the fitter closes it.
    void Timed_Out();
    // The window closed (by itself or by the fitter).
    void Closed();
    void Link_Lost();
    // The next activation of the main window with a controller connected reads the configuration back (code 3)
    // once after a detection window closed.
    bool Take_Reload_Request();

    Phase Current_Phase() const { return phase_; }
    bool Timer_Running() const { return timer_running_; }
    int Timer_Interval() const { return interval_; }
    int Count_Down() const { return count_down_; }
    int Marker() const { return marker_; }
    int Last_Rpm() const { return rpm_; }

private:
    void Set_State(bool start);

    Inject_Detect_Host& host_;
    Phase phase_ = Phase::Closed;
    bool timer_running_ = false;
    bool closed_flag_ = false;
    int interval_ = 1000;
    int count_down_ = 0;
    int marker_ = 1;
    int rpm_ = 0;
};
