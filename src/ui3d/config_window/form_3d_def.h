#pragma once
#include "link/link_script_host.h"
#include "ui3d/forms/window_3d.h"
#include <functional>

class Vector_Check_Box;
class Vector_Button;
class Vector_Panel;

using Restore_Choice = Link_Script_Host::Restore_Choice;

// The restore-defaults dialog: four boxes (diagram, configuration, RPM map, adjustment) and the Set button. The
// boxes keep their state between showings; at start-up all four are ticked.
class TForm_3D_Def : public Window_3D
{
    Q_OBJECT
public:
    explicit TForm_3D_Def(QWidget* parent = nullptr);
    // The HUD window's client as designed; the window adds the 3D margins.
    static constexpr QSize Design_Client { 285, 242 };

    // Set is ignored while this says no controller is connected.
    std::function<bool()> Connected = [] { return false; };
    // Runs with the boxes as they were at the click (at least one ticked), before the dialog closes.
    std::function<void(const Restore_Choice&)> Restore;
    // Asked before Restore with the same boxes; nothing is restored unless it answers yes (no question, no restore).
    std::function<bool(const Restore_Choice&)> Confirm;

    Restore_Choice Choice() const;
    void Set_Choice(const Restore_Choice& choice);
    void Set_3D_Def_Texts(const std::function<QString(const QString&)>& lang_text);
    void HudButton_3D_Def_SetClick();

    Vector_Check_Box* Box_CLB() const { return CLB; }
    Vector_Check_Box* Box_CFG() const { return CFG; }
    Vector_Check_Box* Box_RPM() const { return RPM; }
    Vector_Check_Box* Box_ADJ() const { return ADJ; }
    Vector_Button* Set_Button() const { return Set; }

private:
    // Panel, button and boxes laid out in the layout's design units.
    void Lay_Out();

    Vector_Panel* Panel = nullptr;
    Vector_Check_Box* CLB = nullptr;
    Vector_Check_Box* CFG = nullptr;
    Vector_Check_Box* RPM = nullptr;
    Vector_Check_Box* ADJ = nullptr;
    Vector_Button* Set = nullptr;
};
