/*
 * Switches the main window and its companion windows between the skinned and the plain look. At
 * the start Skin_Start_Begin() and Skin_Start_End() either settle the plain look or queue the skin
 * for later; Skin_Apply_Begin() and Skin_Apply_End() make the change itself, the first activating
 * or deactivating the skin and the second finishing the look. They share one Skin_Manager, which
 * Skins() creates on first use. Each step reads the setting anew, so it should not change between
 * a Begin and its End.
 */
#include "calibration/forms/calibration_chart.h"
#include "calibration/forms/calibration_page.h"
#include "calibration/forms/general_page.h"
#include "calibration/forms/oscilloscope_page.h"
#include "config/forms/configuration_page.h"
#include "link/firmware_version.h"
#include "link/forms/form_loader.h"
#include "platform/forms/colour_qt.h"
#include "program/forms/form_ny.h"
#include "program/language_services.h"
#include "ui2d/forms/about_page.h"
#include "ui2d/forms/form_color.h"
#include "ui2d/forms/form_font.h"
#include "ui2d/forms/form_qg_input.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/group_captions.h"
#include "ui2d/forms/settings_page.h"
#include "ui2d/forms/skin_manager.h"
#include "ui2d/forms/viretogas_windows.h"
#include <QStyle>

namespace
{
bool Skin_Setting(const Program_Context& context)
{
    // Without settings the look is plain.
    return context.Settings && context.Settings->Skin_On;
}

QString Skin_Name_Setting(const Program_Context& context)
{
    if (!context.Settings || context.Settings->Skin_Data.isEmpty())
        return Skin_Manager::Default_Skin_Name();
    return QString::fromLocal8Bit(context.Settings->Skin_Data);
}
// The status panels stand out and the sheet's background shows through the chart and the oscilloscope.
void Set_Skinned_Panels(TForm_ViretoGAS& window, bool skinned)
{
    for (QFrame* panel : { window.Panel_ProtokolStatus, window.Panel_PortStatus, window.Panel_ConnectStatus,
             window.Panel_ConnectStatus_PerCent, window.Panel_WorkMode })
        panel->setFrameShadow(skinned ? QFrame::Raised : QFrame::Sunken);
    // The list type is spelled out because the images are of different classes. An image that does
    // not exist is skipped.
    for (QWidget* image : std::initializer_list<QWidget*> {
             window.TabSheet_Calibration->Image_CLB, window.TabSheet_Oscilloscope->Image_OSC })
        if (image)
            image->setAutoFillBackground(!skinned);
}
} // namespace

bool TForm_ViretoGAS::Skin_Look_Active() const
{
    // Asks without creating the manager, unlike Skins(); before the first use of Skins() the
    // answer is false.
    return Skin_Pack && Skin_Pack->Active();
}

// The skin's name is set before the windows join. The list of windows is read only on this first
// call, so one created afterwards is not added here.
Skin_Manager& TForm_ViretoGAS::Skins()
{
    if (!Skin_Pack) {
        Skin_Pack = std::make_unique<Skin_Manager>(Context.Paths.Skin_Folder);
        Skin_Pack->Set_Skin_Name(Skin_Name_Setting(Context));
        Skin_Pack->Add_Window(this);
        if (Windows) {
            // The windows the fitter meets in the skinned look.
            const std::initializer_list<QWidget*> windows { Windows->Form_QG_Input, Windows->Form_Loader,
                Windows->Form_NY, Windows->Form_Color, Windows->Form_Font };
            for (QWidget* window : windows)
                if (window)
                    Skin_Pack->Add_Window(window);
        }
    }
    return *Skin_Pack;
}

void TForm_ViretoGAS::Refresh_Group_Captions()
{
    // Before the first showing nothing is done, so callers such as Apply_Language() can call this
    // at any time.
    if (!Shown_Once)
        return;
    Group_Caption_Source source;
    source.Skin_On = Skins().Active();
    // Needs both a live link and a firmware that CNG_Capable() accepts.
    source.Power_Lambda = Context.Link.Link_Connected && CNG_Capable(Context.Link.Firmware_Version);
    if (Context.Settings)
        source.Firm_Box_Name = Context.Settings->Program_Code_Page().Decode(Context.Settings->Firm_Box_Name);
    source.Controller_Name = Context.Link.Link_Connected ? Context.Link.Controller_Name : QString();
    source.Text = [this](const QString& key) {
        const QString text = Context.Lang_Text(key);
        // A key that comes back unchanged has no text and is passed on as empty, so the raw key
        // does not appear as a caption.
        return text == key ? QString() : text;
    };
    // The layer stays open across Apply_Group_Captions(), because the captions are looked up
    // through source.Text during that call.
    if (Context.Language)
        Context.Language->Language().Open_Language();
    Apply_Group_Captions(
        { Windows ? Windows->Form_Loader : nullptr, Windows ? Windows->Form_QG_Input : nullptr, this }, source);
    if (Context.Language)
        Context.Language->Language().Close_Language();
}

void TForm_ViretoGAS::Skin_On_Look()
{
    TabSheet_Configuration->CFG_Build_Options_List();
    // The group captions are not refreshed here as in Skin_Off_Look(); Skin_Apply_Begin() does it
    // right after this call.
    Set_Skinned_Panels(*this, true);
}

void TForm_ViretoGAS::Skin_Off_Look()
{
    Refresh_Group_Captions();
    TabSheet_Configuration->CFG_Build_Options_List();
    Set_Skinned_Panels(*this, false);
    update();
}

void TForm_ViretoGAS::Skin_Start_Begin()
{
    // A style sheet applies in one step, so the window is not minimised around it.
    if (!Skin_Setting(Context))
        Skins().Set_Active(false);
}

void TForm_ViretoGAS::Skin_Start_End()
{
    // With the skin on, the greeting waits for Skin_Apply_End(), so that it does not start before
    // the look changes.
    if (Skin_Setting(Context))
        Queue_Event(Delayed_Event_Queue::Skin_Apply, 500);
    else if (Windows && Windows->Form_NY) {
        Windows->Form_NY->Center_Over(this);
        Windows->Form_NY->Start_NY_Greeting();
    }
}

void TForm_ViretoGAS::Skin_Apply_Begin()
{
    const bool skin = Skin_Setting(Context);
    // The name goes in before the activation, so the skin that comes up is the configured one.
    if (skin)
        Skins().Set_Skin_Name(Skin_Name_Setting(Context));
    Skins().Set_Active(skin);
    if (skin) {
        Skin_On_Look();
        Refresh_Group_Captions();
    }
}

void TForm_ViretoGAS::Skin_Apply_End()
{
    if (!Skin_Setting(Context)) {
        // The plain look is restored first and the fonts follow.
        Skin_Off_Look();
        // The plain look shows the configured font again.
        if (Windows && Windows->Form_Font && Windows->Form_Font->Font_Changed)
            Windows->Form_Font->Font_Changed();
    }
    TabSheet_Settings->Skin_Switch_Done();
    if (TabSheet_Calibration->Image_CLB)
        TabSheet_Calibration->Image_CLB->Redraw();
    if (Windows && Windows->Form_NY) {
        Windows->Form_NY->Center_Over(this);
        Windows->Form_NY->Start_NY_Greeting();
    }
    Take_Skin_Text_Color();
    // Queued after the skin's text colour was taken, so the colour pass finds the new value.
    Queue_Event(Delayed_Event_Queue::Apply_Colors, 200);
}

void TForm_ViretoGAS::Take_Skin_Text_Color()
{
    // The text colour the sheet gives the speed label, asked of a stand-in in its place: the label itself wears
    // the colour items' colour.
    QLabel* rpm = TabSheet_General->Panel_GEN_RPM;
    // Parent, object name and frame shape match the label's, so that the same style rules apply.
    // ensurePolished() makes the sheet take effect on a widget that is never shown; without it the
    // palette could still hold the default colour.
    QLabel probe(rpm->parentWidget());
    probe.setObjectName(rpm->objectName());
    probe.setFrameShape(rpm->frameShape());
    probe.ensurePolished();
    if (Context.Language)
        Context.Language->Colors().Set_Skin_Text_Color(Colour_From_QColor(probe.palette().color(QPalette::WindowText)));
}
