#pragma once
#include "link/link_view.h"

// A main window that shows nothing of the link: for runs that watch the port and the controller only.
class Quiet_Link_View : public Link_View
{
public:
    void Show_Connected_State() override { }
    void Show_Disconnected_State() override { }
    void Show_Port_Status(const QString&, int) override { }
    void Show_Protocol_Activity(int) override { }
    void Show_Link_Quality(int, int) override { }
    void Stop_Link_Quality_Display() override { }
    void Show_Link_Message(const QString&) override { }
    void Show_Write_Given_Up(const QString&, const QString&) override { }
    void Show_Transfer_Failed() override { }
    void Refresh_Live_Displays() override { }
    void Show_Live_Data_State(Live_Data_State) override { }
    void Close_Main_Window() override { }
};
