#include "ui3d/forms/sorvik_look_3d.h"
#include "config/key_file.h"
#include "config/settings.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/config_window/form_3d_def.h"
#include "ui3d/forms/font_apply_3d.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_3d_map.h"
#include "ui3d/forms/form_3d_msg.h"
#include "ui3d/forms/form_3d_psw.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/injector_panels_3d.h"
#include "ui3d/forms/osc_3d_view.h"
#include "ui3d/forms/sorvik_injectors_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_scope_3d.h"

Sorvik_Look_3D::Sorvik_Look_3D(Sorvik_Program& program)
    : Program(program)
{
}

Sorvik_Look_3D::~Sorvik_Look_3D() = default;

void Sorvik_Look_3D::Start_Fonts()
{
    if (Fonts_3D)
        return;
    Fonts_3D = std::make_unique<Font_3D_Queue>(Timer_CLB_3D_Font, [this](int id) { Font_3D_Apply_Window(id); });
    QObject::connect(&Timer_CLB_3D_Font.Timer(), &QTimer::timeout, [this] { Fonts_3D->Font_3D_Queue_Tick(); });
    Font_3D_Load();
}

void Sorvik_Look_3D::Font_3D_Load()
{
    Program_Context& context = Program.Context;
    Font_3D = Font_3D_Settings();
    Key_File file(Key_File_Variant::Sorvik);
    if (file.Key_File_Load(context.Settings->Settings_File_Path()))
        Font_3D = Font_3D_Read(
            file, context.Settings->Language.isEmpty() ? QStringLiteral("English") : context.Settings->Language);
}

void Sorvik_Look_3D::Font_3D_Queue_Update(int id)
{
    if (Fonts_3D)
        Fonts_3D->Font_3D_Queue_Update(id);
}

void Sorvik_Look_3D::Font_3D_Apply_Main_Window()
{
    if (!Program.Form_CLB_3D)
        return;
    constexpr Font_3D_Parts Family_Colour { true, false, false, true };
    Font_3D_Apply_Below(Program.Form_CLB_3D->HUD(), Font_3D, Font_3D_All,
        { { "HudButton_3D_ACB", Family_Colour }, { "HudButton_CLB_3D_Max", Family_Colour } });
    Program.Form_CLB_3D->Fit_Position_Line();
}

void Sorvik_Look_3D::Font_3D_Apply_Window(int id)
{
    constexpr Font_3D_Parts Family_Style_Colour { true, false, true, true };
    constexpr Font_3D_Parts Family_Colour { true, false, false, true };
    Injector_Panels_3D* rows = Program.Injectors ? Program.Injectors->Rows.get() : nullptr;
    switch (id) {
    case 1: {
        // The Control window's own texts; the rows have their own id.
        Font_3D_Apply_Below(Program.Form_3D_Tools->HUD(), Font_3D, Font_3D_All,
            { { "HudButton_3D_Tools_Pult_P", { false, false, false, true } },
                { "HudButton_3D_Tools_Pult_G", { false, false, false, true } },
                { "HudLabel_3D_Tools_FirmName", Family_Style_Colour },
                { "HudLabel_3D_Tools_Version", Family_Style_Colour }, { "HudLabel_3D_Tools_Date", Family_Style_Colour },
                { "HudLabel_JET", Family_Style_Colour }, { "HudLabel_3D_Tools_Device", { true, false, true, false } },
                { "HudLabel_3D_Tools_Port", { true, false, false, false } },
                { "HudLabel_3D_Tools_Cylinders", { true, false, false, false } },
                { "HudLabel_3D_Tools_Port_Stabil", { true, false, false, false } } });
        if (rows)
            Font_3D_Apply_Window(2);
        // The Indication keeps its digits' sizes; its colours follow the oscilloscope switch.
        Font_3D_Apply_Below(Program.Form_3D_Indic->HUD(), Font_3D, { true, false, true, false });
        Colors_3D_Apply_Indic();
        Font_3D_Apply_Main_Window();
        Program.Scope->Apply_Font();
        break;
    }
    case 3:
        // The configuration window, once a page of it is built: the help, indicator and range texts keep their
        // sizes and styles.
        if (Program.Form_3D_CFG && Program.Form_3D_CFG->isVisible()) {
            Font_3D_Apply_Below(Program.Form_3D_CFG->HUD(), Font_3D, Font_3D_All,
                { { "HudLabel_3D_CFG_Help", Family_Colour }, { "HudLabel_3D_CFG_Indic", Family_Colour },
                    { "HudLabel_3D_CFG_Range", Family_Colour } });
            // A caption or menu name the font's size would cut is drawn smaller.
            const int size = std::clamp(Font_3D.Size, Font_3D_Min_Size, Font_3D_Max_Size);
            Program.Form_3D_CFG->Fit_Texts(size, size);
        }
        break;
    case 5:
    case 6:
    case 7:
    case 8:
    case 14:
        // The diagram's pop-ups and scales live in the main window, among items of the same font.
        Font_3D_Apply_Main_Window();
        break;
    case 2:
        if (!rows)
            break;
        for (int i = 0; i < rows->Rows_Built(); ++i) {
            const Injector_Panels_3D::Row& row = rows->Row_At(i);
            for (Vector_Label* label : { row.Gas_Label, row.Petrol_Label_1, row.Petrol_Label_2 })
                Font_3D_Apply_To_Text(*label, Font_3D, Font_3D_All);
            Font_3D_Apply_To_Button(*row.Cylinder, Font_3D, Font_3D_All);
        }
        for (Vector_Button* b :
            { rows->All_Button(), rows->Equalise_Button(), rows->Petrol_View_Button(), rows->Gas_View_Button() })
            if (b)
                Font_3D_Apply_To_Button(*b, Font_3D, Family_Colour);
        break;
    case 9:
        // The map's cells keep their sizes: they are laid out for the grid's counts.
        if (Program.Form_3D_MapRPM && Program.Form_3D_MapRPM->isVisible())
            Font_3D_Apply_Below(Program.Form_3D_MapRPM->HUD(), Font_3D, Family_Colour);
        break;
    case 10:
        // The prompt keeps its own bold look.
        if (Program.Form_3D_PSW && Program.Form_3D_PSW->PSW_3D_Open)
            Font_3D_Apply_Below(Program.Form_3D_PSW->HUD(), Font_3D, Font_3D_All,
                { { "HudLabel_3D_PSW_Message", { false, false, false, false } } });
        break;
    case 11:
        if (Program.Form_3D_MSG && Program.Form_3D_MSG->isVisible())
            Font_3D_Apply_Below(Program.Form_3D_MSG->HUD(), Font_3D, { true, false, true, true });
        break;
    case 12:
        // The oscilloscope keeps its channel colours and its row sizes.
        if (Program.Scope->OSC().Window.isVisible()) {
            Font_3D_Apply_Below(Program.Scope->OSC().Window.HUD(), Font_3D, { true, false, true, false });
            Program.Scope->OSC().Apply_OSC_3D_Colours();
        }
        break;
    case 13:
        // The restore-defaults dialog, while it is shown.
        for (QWidget* window : Program.Windows_3D)
            if (auto* dialog = qobject_cast<TForm_3D_Def*>(window); dialog && dialog->isVisible())
                Font_3D_Apply_Below(dialog->HUD(), Font_3D, Family_Style_Colour);
        break;
    case 15:
        if (rows && rows->Big_Button())
            Font_3D_Apply_To_Button(*rows->Big_Button(), Font_3D, Family_Style_Colour);
        break;
    default:
        // The windows built later restyle through their own routines once they exist.
        break;
    }
}

void Sorvik_Look_3D::Colors_3D_Apply_Indic()
{
    // Without the oscilloscope colours the values take the font colour of the settings.
    Program.Form_3D_Indic->Colors_3D_Apply_Indic(Colours, Font_3D.Colour);
}
