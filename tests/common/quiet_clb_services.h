#pragma once
#include "platform/forms/key_gate.h"
#include "zendar/forms/form_clb.h"
#include <utility>
#include <vector>

// The map window's program as a test sees it: no controller unless a test connects one, the keys as texts, no
// hints; the requests, transmissions, traces and messages the window asked for are kept for the test to read.
class Quiet_CLB_Services : public CLB_Services
{
public:
    bool Connected() override { return Is_Connected; }
    int Firmware() override { return Firmware_Version; }
    void Set_Pending_Request(Request_Code code, Request_Cause) override { Requests.push_back(int(code)); }
    void CLB_Transmit() override { ++Transmits; }
    void Set_Trace(bool on, int injector) override { Trace = { on, injector }; }
    QString Controller_Name() override { return {}; }
    void Save_Car_File() override { }
    void Load_Car_File() override { }
    Default_Map_Conditions Default_Conditions() override { return {}; }
    int Inject_Range_Ms() override { return Range_Ms; }
    int Inject_Num() override { return Injectors; }
    bool Gas_Mode() override { return In_Gas_Mode; }
    void Show_MiniCFG(int) override { }
    void Warning(const QString& key) override { Messages.push_back(key); }
    bool Ask(const QString& key) override
    {
        Messages.push_back(key);
        return Answer;
    }
    QString Text(const QString& key) override { return key; }
    void Apply_Fonts_And_Caption(QWidget*) override { }
    uint32_t Colour_Item(int) override { return 0; }
    bool Show_Hint() override { return false; }
    QString Wrap_Hint(const QString& text) override { return text; }
    bool View_Grid() override { return Grid; }
    void Set_View_Grid(bool on) override { Grid = on; }

    bool Is_Connected = false;
    int Firmware_Version = 0;
    bool In_Gas_Mode = false;
    int Range_Ms = 0;
    int Injectors = 4;
    // The answer to every question.
    bool Answer = false;
    bool Grid = false;
    int Transmits = 0;
    std::vector<int> Requests;
    // The keys of the warnings and questions, in order.
    std::vector<QString> Messages;
    std::pair<bool, int> Trace { false, 0 };
};
