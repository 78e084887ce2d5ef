#pragma once
#include "ui3d/switch_panel_3d.h"
#include <QColor>
#include <QObject>
#include <QTimer>
#include <array>
#include <functional>

class Vector_Circle;
class Vector_Panel;
class Vector_Label;

// The lamps of the Control window's switch panel and their blink in automatic mode.
class Switch_Panel_3D : public QObject
{
    Q_OBJECT
public:
    // Builds the lamps in the panel and places its P and G buttons and the firm name as the switch has them.
    explicit Switch_Panel_3D(Vector_Panel& pult);

    // Lit colours: red the reserve (level colour), greens the gas colour, yellow the petrol colour.
    QColor Petrol_Colour { 0xFF, 0xE0, 0x00 };
    QColor Gas_Colour { 0x00, 0xE0, 0x00 };
    QColor Level_Colour { 0xFF, 0x20, 0x20 };
    // An unlit lamp takes the Control window's fill.
    QColor Lamp_Off { 0x20, 0x30, 0x50 };
    // Each change of the lamps, for the switch page's copies.
    std::function<void(const Pult_3D_Lamps&)> Lamps_Changed;

    void Tools_3D_Set_Lamps(const Pult_3D_Lamps& lamps);
    // The lamps of a work state; `level` gives the level lamps when the mode asks for them.
    void Tools_3D_Show_Mode_Lamps(
        int work_state, bool software_sensor, int software_state, const std::function<Pult_3D_Lamps()>& level);
    void Tools_3D_Show_Firm_Name(const QString& name);

    const Pult_3D_Lamps& Lamps() const { return Lit; }
    Vector_Circle* Lamp(int index) const { return Circles[size_t(index)]; }
    QTimer& Timer_3D_Tools_Pult() { return Blink_Timer; }
    Vector_Label* Firm_Name() const { return Firm; }

private:
    std::array<Vector_Circle*, Pult_3D_Lamp_Count> Circles {};
    Vector_Label* Firm = nullptr;
    Pult_3D_Lamps Lit {};
    QTimer Blink_Timer;
    bool Green_5_Lit = true;
    int Mode = 0;
};
