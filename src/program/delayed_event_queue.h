#pragma once
#include <QObject>
#include <QTimer>
#include <array>
#include <cstdint>

// The stages that the main window runs for the queued events.
class Delayed_Event_Handler
{
public:
    virtual ~Delayed_Event_Handler() = default;
    virtual void Skin_Start_Begin() = 0; // kind 1, when queued
    virtual void Skin_Start_End() = 0; // kind 1, when due
    virtual void Skin_Apply_Begin() = 0; // kind 2, when queued
    virtual void Skin_Apply_End() = 0; // kind 2, when due
    virtual void Select_General_Page() = 0; // kind 3, when due
    virtual void Apply_Colors_Main_Window() = 0; // kind 4, when due
};

// The one timer of the queue; the main window's Timer_Event, faked in tests.
class Event_Timer
{
public:
    virtual ~Event_Timer() = default;
    virtual void Start(int interval_ms) = 0;
    virtual void Stop() = 0;
    virtual bool Is_Active() const = 0;
};

// Actions that must happen some hundred milliseconds after the event that asked
// for them: at most 10 queued events, each kind at most once, run one after the
// other, each delay counting from the run of the event before it.
class Delayed_Event_Queue
{
public:
    static constexpr int Queue_Size = 10;
    enum Event_Kind : uint8_t {
        Skin_Start = 1,
        Skin_Apply = 2,
        Back_To_General_Page = 3,
        Apply_Colors = 4,
    };

    Delayed_Event_Queue(Delayed_Event_Handler& handler, Event_Timer& timer);

    void Queue_Event(uint8_t kind, int32_t delay_ms);
    // The body of the timer's tick.
    void Run_Queued_Event();

    int Event_Count() const { return Count; }
    uint8_t Event_Kind_At(int position) const; // 1-based; 0 outside the queue
    int32_t Event_Delay_At(int position) const;

private:
    void Set_Event_Timer(int32_t delay_ms);

    Delayed_Event_Handler& Handler;
    Event_Timer& Timer;
    int Count = 0;
    std::array<uint8_t, Queue_Size> Event_Kinds {};
    std::array<int32_t, Queue_Size> Event_Delays {};
};

// Event_Timer on a single-shot QTimer whose timeout runs the queue.
class QTimer_Event_Timer : public Event_Timer
{
public:
    explicit QTimer_Event_Timer(QObject* parent = nullptr);
    void Attach(Delayed_Event_Queue& queue);
    void Start(int interval_ms) override;
    void Stop() override;
    bool Is_Active() const override;
    QTimer& Timer() { return Timer_Event; }

private:
    QTimer Timer_Event;
};
