#pragma once
#include "link/current_data_reactions.h"
#include "link/status_ring.h"

// Status line, its rotation timer and the current-data windows for benches that look only at the link.
struct Quiet_Status_Display : Status_Display {
    void Show_Status(const Status_Colour&, const QString&) override { }
    void Hide_Status() override { }
};
struct Quiet_Status_Timer : Status_Timer {
    void Start_Status_Timer() override { }
    void Stop_Status_Timer() override { }
};
struct Quiet_Current_Data_View : Current_Data_View {
    void Show_Work_Mode(const QString&, int, int) override { }
    void Set_Level_LEDs(const Level_LEDs&) override { }
    void Show_Level_Mode(const QString&, const QString&) override { }
    void Show_Error_Memo(const QStringList&) override { }
};
