#pragma once
#include "program/delayed_event_queue.h"
#include <QString>
#include <memory>

class Skin_Manager;
class TForm_ViretoGAS;

// The main window's look: the skin and its steps, the group boxes' captions, the colours and the window's caption.
// It reads the window's pages, bar and other windows, and changes only how they look.
class ViretoGAS_Look : public Delayed_Event_Handler
{
public:
    explicit ViretoGAS_Look(TForm_ViretoGAS& window);
    ~ViretoGAS_Look() override;

    void Skin_Start_Begin() override;
    void Skin_Start_End() override;
    void Skin_Apply_Begin() override;
    // The skin switch is complete: the Settings page's box is usable again.
    void Skin_Apply_End() override;
    // The main window, its indicator windows and the adjustment columns from the colour items.
    void Apply_Colors_Main_Window() override;
    // Skin_Text_Color from the text colour the current sheet gives Panel_GEN_RPM.
    void Take_Skin_Text_Color();
    // The skinned look as style sheets on the program's windows.
    Skin_Manager& Skins();
    // Whether the skin's sheets are on, without setting up the skins (they need every window to exist first).
    bool Skin_Look_Active() const;
    // The group boxes' captions in the current look; nothing before the first show.
    void Refresh_Group_Captions();
    void Skin_On_Look();
    void Skin_Off_Look();

    // Program name, version and date; the installer's name of the controller's password block when there is one.
    void Show_Main_Caption();
    const QString& Application_Title() const { return Title; }

protected:
    // The program's name and version, the title before the window is first shown.
    void Take_Program_Title();
    bool Shown_Once = false;

private:
    TForm_ViretoGAS& Look_Window;
    QString Title;
    std::unique_ptr<Skin_Manager> Skin_Pack;
};
