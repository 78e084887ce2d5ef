#pragma once
#include "ui3d/forms/diagram_view_3d.h"
#include <utility>
#include <vector>

// The diagram's program answered quietly: offline, the window ready, white items, the keys as texts, the full
// controller model with MAP lines, the sequential engine's RPM constant and MAP points 6/100 bar apart. What the
// diagram asks the program to do is recorded; a deferred action runs at once on `View` when it is set.
class Quiet_Diagram_Services : public Diagram_Services_3D
{
public:
    bool Connected() const override { return Is_Connected; }
    bool Ready() const override { return Is_Ready; }
    void Transmit() override { ++Transmits; }
    void Set_Pending(Request_Code code, Request_Cause) override { Pending.push_back(int(code)); }
    bool Map_Write_Refused() override
    {
        Refusals += Refuse_Map ? 1 : 0;
        return Refuse_Map;
    }
    QColor Colour(const char*) const override { return QColor(Qt::white); }
    QString Text(const QString& key) const override { return key; }
    bool KR_Model() const override { return KR; }
    bool MAP_Lines() const override { return Lines; }
    int RPM_Constant() const override { return 120000000; }
    int MAP_Point_Pressure(int k) const override { return 6 * (k + 1); }
    QChar Decimal_Point() const override { return QLatin1Char('.'); }
    void Show_Position(const QString& text) override { Shown_Position = text; }
    void Queue_Action(int action, int delay_ms) override
    {
        Queued.emplace_back(action, delay_ms);
        if (View)
            View->Run_Deferred(action);
    }
    void Group_Built(int font_id) override { Built.push_back(font_id); }

    bool Is_Connected = false;
    bool Is_Ready = true;
    bool KR = false;
    bool Lines = true;
    // The controller takes no map from the program; each refusal is counted.
    bool Refuse_Map = false;
    int Refusals = 0;
    Diagram_View_3D* View = nullptr;
    int Transmits = 0;
    std::vector<int> Pending;
    std::vector<int> Built;
    std::vector<std::pair<int, int>> Queued;
    QString Shown_Position;
};
