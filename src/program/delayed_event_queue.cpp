/*
 * Runs delayed events one after the other on a single timer. Queue_Event appends an event, calls
 * the begin stage of a skin kind at once and starts the timer if it is idle. The timeout calls
 * Run_Queued_Event, which runs the head's due stage, removes it and starts the timer for the next
 * one. With kind 2 at 300 ms and kind 3 at 500 ms, both queued at 0, they run at about 300 and
 * 800.
 */
#include "program/delayed_event_queue.h"

Delayed_Event_Queue::Delayed_Event_Queue(Delayed_Event_Handler& handler, Event_Timer& timer)
    : Handler(handler)
    , Timer(timer)
{
}

uint8_t Delayed_Event_Queue::Event_Kind_At(int position) const
{
    return position >= 1 && position <= Count ? Event_Kinds[position - 1] : 0;
}

int32_t Delayed_Event_Queue::Event_Delay_At(int position) const
{
    return position >= 1 && position <= Count ? Event_Delays[position - 1] : 0;
}

void Delayed_Event_Queue::Set_Event_Timer(int32_t delay_ms)
{
    Timer.Start(delay_ms < 0 ? 0 : delay_ms);
}

void Delayed_Event_Queue::Queue_Event(uint8_t kind, int32_t delay_ms)
{
    for (int i = 0; i < Count; ++i)
        if (Event_Kinds[i] == kind)
            return;
    if (Count < Queue_Size) {
        Event_Kinds[Count] = kind;
        Event_Delays[Count] = delay_ms;
        ++Count;
        if (kind == Skin_Start)
            Handler.Skin_Start_Begin();
        else if (kind == Skin_Apply)
            Handler.Skin_Apply_Begin();
    }
    // A call from inside a running handler finds the timer stopped and starts it with the new
    // event's delay; Run_Queued_Event then restarts it with the delay of the next head.
    if (!Timer.Is_Active() && Count > 0)
        Set_Event_Timer(Event_Delays[Count - 1]);
}

void Delayed_Event_Queue::Run_Queued_Event()
{
    Timer.Stop();
    if (Count == 0)
        return;
    // The head stays queued while it runs: its own kind queued again meanwhile
    // is ignored, and anything else goes behind it.
    switch (Event_Kinds[0]) {
    case Skin_Start:
        Handler.Skin_Start_End();
        break;
    case Skin_Apply:
        Handler.Skin_Apply_End();
        break;
    case Back_To_General_Page:
        Handler.Select_General_Page();
        break;
    case Apply_Colors:
        Handler.Apply_Colors_Main_Window();
        break;
    default:
        break;
    }
    // Count is read after the handler, so events queued by it are included.
    if (Count < 2) {
        Count = 0;
        Timer.Stop();
        return;
    }
    for (int i = 1; i < Count; ++i) {
        Event_Kinds[i - 1] = Event_Kinds[i];
        Event_Delays[i - 1] = Event_Delays[i];
    }
    --Count;
    Set_Event_Timer(Event_Delays[0]);
}

QTimer_Event_Timer::QTimer_Event_Timer(QObject* parent)
    : Timer_Event(parent)
{
    Timer_Event.setObjectName(QStringLiteral("Timer_Event"));
    Timer_Event.setSingleShot(true);
}

void QTimer_Event_Timer::Attach(Delayed_Event_Queue& queue)
{
    // The lambda holds a reference: the queue must live as long as the timer can fire.
    QObject::connect(&Timer_Event, &QTimer::timeout, [&queue] { queue.Run_Queued_Event(); });
}

void QTimer_Event_Timer::Start(int interval_ms)
{
    Timer_Event.start(interval_ms);
}

void QTimer_Event_Timer::Stop()
{
    Timer_Event.stop();
}

bool QTimer_Event_Timer::Is_Active() const
{
    return Timer_Event.isActive();
}
