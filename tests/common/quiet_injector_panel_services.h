#pragma once
#include "ui3d/forms/injector_panels_3d.h"
#include <QHash>
#include <utility>
#include <vector>

// The injector rows' program answered quietly: connected, every colour `Other_Colour` but those in `Colours`, the
// keys as texts. The deferred actions, font updates, pending requests, forced injectors, equalisations and opened
// indicators are recorded.
class Quiet_Injector_Panel_Services : public Injector_Panels_3D_Services
{
public:
    void Queue_Action(uint8_t action, int delay_ms) override { Queued.emplace_back(action, delay_ms); }
    QColor Colour(const char* key) const override { return Colours.value(QString::fromLatin1(key), Other_Colour); }
    QString Lang_Text(const QString& key) const override { return key; }
    bool Connected() const override { return Is_Connected; }
    void Set_Pending_Request(Request_Code request, Request_Cause) override { Pending.push_back(int(request)); }
    void Forced_Injectors(const std::array<bool, Live_Cylinders>& down) override { Forced = down; }
    void Equalise() override { ++Equalised; }
    QString Not_Served() const override { return Refusal; }
    void Tell_Not_Served() override { ++Refusals_Told; }
    void Font_Update(int id) override { Fonts.push_back(id); }
    void Open_Indicator(int kind) override { Indicators.push_back(kind); }

    bool Is_Connected = true;
    QHash<QString, QColor> Colours;
    QColor Other_Colour { Qt::white };
    std::vector<std::pair<uint8_t, int>> Queued;
    std::vector<int> Fonts;
    std::vector<int> Pending;
    std::array<bool, Live_Cylinders> Forced {};
    int Equalised = 0;
    // Non-empty: the controller takes no command from the buttons.
    QString Refusal;
    int Refusals_Told = 0;
    std::vector<int> Indicators;
};
