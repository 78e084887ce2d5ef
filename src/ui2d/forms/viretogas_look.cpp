/*
 * Switches the main window between its plain and skinned look and keeps the caption, group box
 * titles and colours in step with it. At start, Skin_Start_End either queues the skin step or
 * starts the greeting at once. A skin switch runs Skin_Apply_Begin, which sets the sheets, and
 * then Skin_Apply_End, which restores the plain look if needed, takes the sheet's text colour and
 * queues the recolouring. The skin manager is made on first use and shared by these steps.
 */
#include "ui2d/forms/viretogas_look.h"
#include "calibration/forms/calibration_chart.h"
#include "calibration/forms/calibration_page.h"
#include "calibration/forms/general_page.h"
#include "calibration/forms/oscilloscope_page.h"
#include "config/forms/configuration_page.h"
#include "link/firmware_version.h"
#include "link/forms/form_loader.h"
#include "link/link_session.h"
#include "link/request_loop.h"
#include "platform/forms/colour_qt.h"
#include "program/forms/form_ny.h"
#include "program/language_services.h"
#include "ui2d/forms/about_page.h"
#include "ui2d/forms/form_color.h"
#include "ui2d/forms/form_font.h"
#include "ui2d/forms/form_qg_input.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/group_captions.h"
#include "ui2d/forms/main_window_colours.h"
#include "ui2d/forms/settings_page.h"
#include "ui2d/forms/skin_manager.h"
#include "ui2d/forms/viretogas_windows.h"
#include <QStyle>

namespace
{
const char* const Version_Text = "3.11 + sound + skins";
const char* const Version_Date = "2014.05.06";

// Missing settings count as the skin being off.
bool Skin_Setting(const Program_Context& context)
{
    return context.Settings && context.Settings->Skin_On;
}

// Missing settings or an empty stored name give the default skin. A stored name is kept as bytes
// in the local 8-bit encoding and is decoded here.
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
    for (QWidget* image : std::initializer_list<QWidget*> {
             window.TabSheet_Calibration->Image_CLB, window.TabSheet_Oscilloscope->Image_OSC })
        if (image)
            image->setAutoFillBackground(!skinned);
}
} // namespace

ViretoGAS_Look::ViretoGAS_Look(TForm_ViretoGAS& window)
    : Look_Window(window)
{
}

ViretoGAS_Look::~ViretoGAS_Look() = default;

void ViretoGAS_Look::Apply_Colors_Main_Window()
{
    Apply_Main_Window_Colours(Look_Window.Context, Look_Window, Look_Window.Windows);
}

void ViretoGAS_Look::Take_Program_Title()
{
    Title = Look_Window.Context.Paths.Program_Name + QStringLiteral("  V") + QLatin1String(Version_Text);
}

void ViretoGAS_Look::Show_Main_Caption()
{
    // Without language services the key itself serves as the text, so the caption can be built at
    // any time.
    const auto text = [this](const char* key) {
        return Look_Window.Context.Language
            ? Look_Window.Context.Language->Language().Get_Menu_Text_Once(QLatin1String(key))
            : QString::fromLatin1(key);
    };
    // With a program name X and no language services this gives "X  Version 3.11 + sound + skins
    // Date 2014.05.06".
    QString caption = Look_Window.Context.Paths.Program_Name + QStringLiteral("  ") + text("Version") + QLatin1Char(' ')
        + QLatin1String(Version_Text) + QStringLiteral("  ") + text("Date") + QLatin1Char(' ')
        + QLatin1String(Version_Date);
    // The box's own state: a locked page control disables it too.
    const bool password_check
        = !Look_Window.TabSheet_Settings->Label_checkPassword->testAttribute(Qt::WA_ForceDisabled);
    // The name is added only after the first show and with a session and settings present, since
    // the session holds the name and the settings hold the code page that decodes it. An empty
    // name adds nothing.
    if (password_check && Shown_Once && Look_Window.Context.Link_Owner && Look_Window.Context.Settings)
        if (Link_Session* session = Look_Window.Context.Link_Owner->Session()) {
            const QString name = Look_Window.Context.Settings->Program_Code_Page().Decode(session->Lock().Fields.Name);
            if (!name.isEmpty())
                caption += QString(15, QLatin1Char(' ')) + text("Label_PSW_Name") + QStringLiteral(" - ") + name;
        }
    Title = caption;
    Look_Window.setWindowTitle(caption);
}

// Asks only an existing manager. Going through Skins() here would create it as a side effect.
bool ViretoGAS_Look::Skin_Look_Active() const
{
    return Skin_Pack && Skin_Pack->Active();
}

Skin_Manager& ViretoGAS_Look::Skins()
{
    // Only windows that exist at the first call are registered, because the block never runs
    // again. The bundle of windows must therefore be in place before anything calls Skins().
    if (!Skin_Pack) {
        Skin_Pack = std::make_unique<Skin_Manager>(Look_Window.Context.Paths.Skin_Folder);
        Skin_Pack->Set_Skin_Name(Skin_Name_Setting(Look_Window.Context));
        Skin_Pack->Add_Window(&Look_Window);
        if (Look_Window.Windows) {
            // The windows the fitter meets in the skinned look.
            const std::initializer_list<QWidget*> windows { Look_Window.Windows->Form_QG_Input,
                Look_Window.Windows->Form_Loader, Look_Window.Windows->Form_NY, Look_Window.Windows->Form_Color,
                Look_Window.Windows->Form_Font };
            for (QWidget* window : windows)
                if (window)
                    Skin_Pack->Add_Window(window);
        }
    }
    return *Skin_Pack;
}

// Collects what the captions depend on into one source and applies it to the loader, the input
// form and the main window. Forms that do not exist are passed as null.
void ViretoGAS_Look::Refresh_Group_Captions()
{
    if (!Shown_Once)
        return;
    Group_Caption_Source source;
    source.Skin_On = Skins().Active();
    source.Power_Lambda
        = Look_Window.Context.Link.Link_Connected && CNG_Capable(Look_Window.Context.Link.Firmware_Version);
    if (Look_Window.Context.Settings)
        source.Firm_Box_Name
            = Look_Window.Context.Settings->Program_Code_Page().Decode(Look_Window.Context.Settings->Firm_Box_Name);
    // While disconnected the name is left empty, so that of the last controller does not linger in
    // a caption.
    source.Controller_Name
        = Look_Window.Context.Link.Link_Connected ? Look_Window.Context.Link.Controller_Name : QString();
    // A lookup that returns the key unchanged is handed on as an empty string, which tells it
    // apart from a real text.
    source.Text = [this](const QString& key) {
        const QString text = Look_Window.Context.Lang_Text(key);
        return text == key ? QString() : text;
    };
    // The language is opened before the captions are applied and closed after, so the lookups in
    // between run while it is open. The two calls must stay paired.
    if (Look_Window.Context.Language)
        Look_Window.Context.Language->Language().Open_Language();
    Apply_Group_Captions({ Look_Window.Windows ? Look_Window.Windows->Form_Loader : nullptr,
                             Look_Window.Windows ? Look_Window.Windows->Form_QG_Input : nullptr, &Look_Window },
        source);
    if (Look_Window.Context.Language)
        Look_Window.Context.Language->Language().Close_Language();
}

void ViretoGAS_Look::Skin_On_Look()
{
    Look_Window.TabSheet_Configuration->CFG_Build_Options_List();
    Set_Skinned_Panels(Look_Window, true);
}

void ViretoGAS_Look::Skin_Off_Look()
{
    Refresh_Group_Captions();
    Look_Window.TabSheet_Configuration->CFG_Build_Options_List();
    Set_Skinned_Panels(Look_Window, false);
    Look_Window.update();
}

void ViretoGAS_Look::Skin_Start_Begin()
{
    // A style sheet applies in one step, so the window is not minimised around it.
    if (!Skin_Setting(Look_Window.Context))
        Skins().Set_Active(false);
}

void ViretoGAS_Look::Skin_Start_End()
{
    // With a skin the greeting is left to Skin_Apply_End, which runs once the queued step is done;
    // without one it starts here. Either way the form is centred over the window first.
    if (Skin_Setting(Look_Window.Context))
        Look_Window.Queue_Event(Delayed_Event_Queue::Skin_Apply, 500);
    else if (Look_Window.Windows && Look_Window.Windows->Form_NY) {
        Look_Window.Windows->Form_NY->Center_Over(&Look_Window);
        Look_Window.Windows->Form_NY->Start_NY_Greeting();
    }
}

// The skin's name is set before it is switched on, so the right one is activated. The captions are
// refreshed last because they depend on whether the skin is active.
void ViretoGAS_Look::Skin_Apply_Begin()
{
    const bool skin = Skin_Setting(Look_Window.Context);
    if (skin)
        Skins().Set_Skin_Name(Skin_Name_Setting(Look_Window.Context));
    Skins().Set_Active(skin);
    if (skin) {
        Skin_On_Look();
        Refresh_Group_Captions();
    }
}

void ViretoGAS_Look::Skin_Apply_End()
{
    if (!Skin_Setting(Look_Window.Context)) {
        Skin_Off_Look();
        // The plain look shows the configured font again.
        if (Look_Window.Windows && Look_Window.Windows->Form_Font && Look_Window.Windows->Form_Font->Font_Changed)
            Look_Window.Windows->Form_Font->Font_Changed();
    }
    Look_Window.TabSheet_Settings->Skin_Switch_Done();
    if (Look_Window.TabSheet_Calibration->Image_CLB)
        Look_Window.TabSheet_Calibration->Image_CLB->Redraw();
    if (Look_Window.Windows && Look_Window.Windows->Form_NY) {
        Look_Window.Windows->Form_NY->Center_Over(&Look_Window);
        Look_Window.Windows->Form_NY->Start_NY_Greeting();
    }
    // The text colour is stored before the recolouring is queued, so that the later step finds the
    // current sheet's value.
    Take_Skin_Text_Color();
    Look_Window.Queue_Event(Delayed_Event_Queue::Apply_Colors, 200);
}

void ViretoGAS_Look::Take_Skin_Text_Color()
{
    // The text colour the sheet gives the speed label, asked of a stand-in in its place: the label itself wears
    // the colour items' colour.
    QLabel* rpm = Look_Window.TabSheet_General->Panel_GEN_RPM;
    // The probe shares the label's parent, object name and frame shape so that the same sheet
    // rules match it. It is never shown, and leaving the method destroys it and removes it from
    // the parent.
    QLabel probe(rpm->parentWidget());
    probe.setObjectName(rpm->objectName());
    probe.setFrameShape(rpm->frameShape());
    // Qt normally polishes a widget when it is first shown. This forces the sheet onto the hidden
    // probe, without which its palette would not yet carry the sheet's colour.
    probe.ensurePolished();
    if (Look_Window.Context.Language)
        Look_Window.Context.Language->Colors().Set_Skin_Text_Color(
            Colour_From_QColor(probe.palette().color(QPalette::WindowText)));
}
