/*
 * Feeds the configuration window's tool pages with the running program's state and carries out
 * what their buttons and typed keys ask for. The reading methods pack settings and look values
 * into small structs for the colour and about pages. The acting methods lead from an element id to
 * the settings, the link or a dialog, and pass ids they have no case for to the look code. All of
 * this works on one shared program context, whose settings, language services and link owner can
 * be absent, so several methods return early or give an empty answer.
 */
#include "config/settings.h"
#include "link/forms/com_setup_form.h"
#include "link/link_control.h"
#include "link/request_loop.h"
#include "program/language_services.h"
#include "program/program_link.h"
#include "program/program_start_up.h"
#include "ui3d/acb_order_3d.h"
#include "ui3d/colours_3d.h"
#include "ui3d/config_window/element_ids.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/config_window/port_choice_3d.h"
#include "ui3d/config_window/sorvik_config_services.h"
#include "ui3d/forms/dialogs_3d.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/sorvik_look_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>

Colour_Page_Start Sorvik_Config_Services::Colour_Page() const
{
    Colour_Page_Start start;
    // Without the main 3D form the skin keeps the struct's default colour, while the font, item
    // colours and names are still filled in.
    if (Program.Form_CLB_3D)
        start.Skin = Program.Form_CLB_3D->HUD().Fill().Colour;
    start.Font = QColor::fromRgba(Program.Look->Font_3D.Colour);
    for (const uint32_t colour : Program.Look->Colours.Values)
        start.Item_Colours << QColor::fromRgba(colour);
    Program_Context& context = Program.Context;
    for (const QString& name : Colors_3D_Load_Names([&context](const QString& key) { return context.Lang_Text(key); }))
        start.Item_Names << name;
    return start;
}

// For the firm only the presence of each text is passed on, not the text itself. The page layout
// counts these flags to size the firm frame and leaves out the rows of empty details. Without
// settings the default contents go back.
About_Contents Sorvik_Config_Services::About_Texts()
{
    About_Contents about;
    if (const Settings_Class* settings = Program.Context.Settings.get()) {
        about.Tech_Box_Show = settings->Tech_Box_Show;
        about.Firm_Box_Show = settings->Firm_Box_Show;
        about.Firm_Address = !settings->Firm_Address.isEmpty();
        about.Firm_Phone = !settings->Firm_Phone.isEmpty();
        about.Firm_eMail = !settings->Firm_eMail.isEmpty();
        about.Firm_Site = !settings->Firm_Site.isEmpty();
    }
    return about;
}

void Sorvik_Config_Services::Open_Help(Help_File_Kind kind)
{
    const Program_Paths& paths = Program.Context.Paths;
    // A chooser set from outside wins; otherwise the file dialog opens over the configuration
    // window.
    const auto choose = Choose_Help_File ? Choose_Help_File : [this](const Help_File_Dialog& dialog) {
        return Dialog_3D_Open_File(Program.Form_3D_CFG, dialog.Folder, dialog.Filter);
    };
    Open_Help_File(Help_File_Dialog_Of(kind, paths.Help_Folder, paths.Language_Folder), choose, Program.Context.Opener);
}

void Sorvik_Config_Services::Show_Errors_List()
{
    if (Program.Form_CLB_3D && Program.Context.Link_Owner)
        Program.CLB_3D_Show_Errors();
}

// The caller's change runs first and its result names the follow-up work, so a port search starts
// only after the settings were edited. False means that there are no settings and the change never
// ran; true does not tell whether anything was altered.
bool Sorvik_Config_Services::Edit_Tools_Settings(const std::function<Tools_Edit_Result(Tools_Edit_Context&)>& change)
{
    Program_Context& context = Program.Context;
    if (!context.Settings)
        return false;
    Tools_Edit_Context edit { *context.Settings, Program.Look->Colours.Date_OSC_S, context.Link.Link_Connected };
    const Tools_Edit_Result result = change(edit);
    if (result.Start_Port_Search && context.Link_Control_Ptr())
        context.Link_Control_Ptr()->Start_Port_Search();
    if (result.Reapply_Indic_Colours)
        Program.Look->Colors_3D_Apply_Indic();
    return true;
}

void Sorvik_Config_Services::Type_ACB_Key(uint8_t id, int key)
{
    Settings_Class* settings = Program.Context.Settings.get();
    if (!settings)
        return;
    // The order cells 50, 55 ... 75 edit the cylinder groups of steps 1 to 6.
    if (id >= 50 && id <= 75 && (id - 50) % 5 == 0) {
        // Backspace becomes Qt's key code and Delete types a dot. Other keys count as digit
        // values: key 7 gives '0' + 7, the character 7. The two special keys must be tested before
        // that addition.
        const int raw = key == Typed_Backspace ? int(Qt::Key_Backspace) : key == Typed_Delete ? '.' : '0' + key;
        // Five ids make up one step, so id 65 gives (65 - 50) / 5 + 1 = step 4. The returned
        // script replaces the whole stored one.
        settings->ACB_Script
            = ACB_3D_Edit_Order_Step(settings->ACB_Script, raw, (id - 50) / 5 + 1, settings->ACB_Cylinders);
        return;
    }
    Type_3D_ACB_Step_Key(*settings, id, key);
}

void Sorvik_Config_Services::Tools_Action(uint8_t id, int colour_item)
{
    Program_Context& context = Program.Context;
    if (!context.Settings)
        return;
    switch (id) {
    case Tool_Errors_Clear:
        // The controller clears its error memory; the next replies show what is left.
        if (context.Link_Owner && context.Link.Link_Connected)
            context.Request_Exchange(Request_Code::Clear_Errors, Request_Cause::Control);
        // Stands outside the link test, so the list is refreshed even when no request went out.
        Program.CLB_3D_Show_Errors();
        break;
    case Tool_Setup_Port: {
        // The shared port dialog: the system's ports with their device paths and adapters, or a typed path.
        const auto choose = Choose_Port ? Choose_Port : [this, &context]() -> QString {
            // The dialog works on this copy of the stored port, so a cancel leaves the settings
            // alone. Trimming turns a name of blanks into an empty one, which counts as a cancel
            // below.
            QString chosen = context.Settings->Port();
            if (!context.Link_Owner || !Choose_Port_Setup(context.Link_Owner->Com_Port(), chosen, Program.Form_3D_CFG))
                return {};
            return chosen.trimmed();
        };
        const QString chosen = choose();
        if (chosen.isEmpty())
            return;
        // With a supervision host the port is handed to the link control and supervision; without
        // one it is only stored in the settings.
        if (Program.Supervision_Host)
            Apply_Chosen_Port_3D(chosen, *context.Link_Control_Ptr(), Program.Supervision, *Program.Supervision_Host);
        else
            context.Settings->Set_Port(chosen);
        Program.Tools_3D_Show_Link_Status();
        break;
    }
    case Tool_ACB_Default:
        ACB_Set_Default_Order();
        break;
    case Tool_ACB_Load:
    case Tool_ACB_Save:
        // The step table comes from or goes to the settings file; a file that cannot be read or written says so.
        if (!(id == Tool_ACB_Load ? ACB_Load_Settings() : ACB_Save_Settings()))
            Program.Show_Message(13,
                context.Lang_Text(QStringLiteral("Error_Setting")) + QStringLiteral(": ")
                    + context.Settings->Settings_File_Path(),
                Program.Look->Colours.Value("Color_3D_Txt_Error"));
        break;
    default:
        // Ids without a case above end up here, so a new tool needs its own case or handling in
        // Look_Action.
        Look_Action(id, colour_item);
        break;
    }
}

bool Sorvik_Config_Services::Password_Access() const
{
    return !Program.PSW_3D_Locked();
}

void Sorvik_Config_Services::Ask_Password_Change(int kind)
{
    // The kind itself serves as the message number, with no text of its own.
    Program.Show_Message(kind, QString(), 0);
}

QStringList Sorvik_Config_Services::Language_Names()
{
    return Program.Context.Language ? Program.Context.Language->Language().List_Languages() : QStringList();
}

// The language is set before its code page is read, and the refusal is asked for last, so it
// concerns the language just chosen. An empty choice changes nothing.
void Sorvik_Config_Services::Choose_Language(const QString& language)
{
    Language_Services* services = Program.Context.Language.get();
    if (!services || language.isEmpty())
        return;
    services->Access().Set_Language(language);
    services->Language().Read_Language_Code_Page();
    // A language whose file cannot be read is said now, not left to look like English by choice.
    if (const QString refused = Language_File_Refusal(Program.Context); !refused.isEmpty())
        Program.Show_Message(13, refused, 0); // 13: a text as it stands, with OK
}

bool Sorvik_Config_Services::Edit_Password_Text(uint8_t id, const QString& text)
{
    return Set_3D_CFG_Password_Text(Password_Typed, id, text);
}
