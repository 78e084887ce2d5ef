#pragma once
#include "zendar/forms/form_osc.h"
#include <vector>

// Zendar's oscilloscope window's program as a test sees it: the keys as texts, no hints; the mini configuration
// shows the group last asked for, and the groups and indicator kinds asked for are kept for the test to read.
class Quiet_OSC_Window_Services : public OSC_Window_Services
{
public:
    QString Text(const QString& key) override { return key; }
    int MiniCFG_Group() override { return Showing; }
    bool RPM_Grid() override { return Grid; }
    void Show_MiniCFG(int group) override
    {
        Groups.push_back(group);
        Showing = group;
    }
    void Show_Indicator(int kind) override { Kinds.push_back(kind); }
    void Apply_Fonts_And_Caption(QWidget*) override { }
    bool Show_Hint() override { return Hints; }
    QString Wrap_Hint(const QString& text) override { return text; }

    // The group the mini configuration shows (0 none).
    int Showing = 0;
    bool Grid = false;
    bool Hints = false;
    std::vector<int> Groups;
    std::vector<int> Kinds;
};
