/*
 * Carries out the configuration window's look tools: font, skin colour, font colour, single item
 * colours and the return to defaults. Look_Action asks for a value through Pick_Font or
 * Pick_Colour, puts it into the shared look or the main window's fill, and then brings the
 * windows, injectors and diagram up to date. A cancelled pick leaves everything as it was. Font
 * changes are also written to the settings file by Store_Font.
 */
#include "config/key_file.h"
#include "config/settings.h"
#include "platform/forms/vector_label.h"
#include "program/program_context.h"
#include "ui3d/colours_3d.h"
#include "ui3d/config_window/element_ids.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/config_window/sorvik_config_services.h"
#include "ui3d/forms/diagram_view_3d.h"
#include "ui3d/forms/dialogs_3d.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_3d_map.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/sorvik_diagram_3d.h"
#include "ui3d/forms/sorvik_injectors_3d.h"
#include "ui3d/forms/sorvik_look_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/window_3d_look.h"
#include <QColorDialog>
#include <QFontDialog>
#include <algorithm>

namespace
{
// Style is a set of bits: 1 bold, 2 italic, 4 underline, 8 strike-out. A style of 5 gives bold and
// underlined. Pick_Font packs the bits the same way, so the two must change together.
QFont Dialog_Font(const Font_3D_Settings& font)
{
    QFont f(font.Family, font.Size);
    f.setBold(font.Style & 1);
    f.setItalic(font.Style & 2);
    f.setUnderline(font.Style & 4);
    f.setStrikeOut(font.Style & 8);
    return f;
}
} // namespace

std::optional<QColor> Sorvik_Config_Services::Pick_Colour(const QColor& current)
{
    // When set, this function replaces the dialog, and its empty result counts as a cancel just
    // the same.
    if (Choose_Colour)
        return Choose_Colour(current);
    // The dialog reports a cancel as an invalid colour, which becomes an empty result here.
    const QColor chosen = Dialog_3D_Get_Colour(Program.Form_3D_CFG, current, true);
    return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
}

std::optional<Font_3D_Settings> Sorvik_Config_Services::Pick_Font(const Font_3D_Settings& current)
{
    if (Choose_Font)
        return Choose_Font(current);
    QFont f = Dialog_Font(current);
    if (!Dialog_3D_Get_Font(Program.Form_3D_CFG, f))
        return std::nullopt;
    // Starting from the current settings keeps what the font dialog does not give, such as the
    // colour.
    Font_3D_Settings chosen = current;
    chosen.Family = f.family();
    // Qt reports a point size of -1 for a font sized in pixels; the current size then stays.
    // Either way the result is held within the permitted range.
    chosen.Size = std::clamp(f.pointSize() > 0 ? f.pointSize() : current.Size, Font_3D_Min_Size, Font_3D_Max_Size);
    chosen.Style = (f.bold() ? 1 : 0) | (f.italic() ? 2 : 0) | (f.underline() ? 4 : 0) | (f.strikeOut() ? 8 : 0);
    return chosen;
}

// Writes the font in use under the current language's name and tells whether that worked. The
// settings must exist, as they are used unchecked. Both a file that is not held after opening and
// a failed save lead to the message.
bool Sorvik_Config_Services::Store_Font()
{
    Program_Context& context = Program.Context;
    const QString path = context.Settings->Settings_File_Path();
    Key_File file(Key_File_Variant::Sorvik);
    file.Key_File_Open(path);
    bool stored = file.Key_File_Held();
    if (stored) {
        const QString language
            = context.Settings->Language.isEmpty() ? QStringLiteral("English") : context.Settings->Language;
        Font_3D_Write(file, language, Program.Look->Font_3D);
        stored = file.Key_File_Save(path, context.Paths.Base_Folder);
    }
    // The font stays in use; the fitter learns that it will be gone at the next start.
    if (!stored)
        Program.Show_Message(13, context.Lang_Text(QStringLiteral("Error_Setting")) + QStringLiteral(": ") + path,
            Program.Look->Colours.Value("Color_3D_Txt_Error"));
    return stored;
}

// Makes the main window the pattern for the tools, indicator, configuration and map windows. Those
// not created yet are passed over.
void Sorvik_Config_Services::Copy_Main_Look()
{
    if (!Program.Form_CLB_3D)
        return;
    const Vector_HUD_Window& main = Program.Form_CLB_3D->HUD();
    if (Program.Form_3D_Tools)
        Window_3D_Copy_Look(main, Program.Form_3D_Tools->HUD());
    if (Program.Form_3D_Indic)
        Window_3D_Copy_Look(main, Program.Form_3D_Indic->HUD());
    if (Program.Form_3D_CFG)
        Window_3D_Copy_Look(main, Program.Form_3D_CFG->HUD());
    if (Program.Form_3D_MapRPM)
        Window_3D_Copy_Look(main, Program.Form_3D_MapRPM->HUD());
}

// Brings the parts that hold their own colours into line with the colour table, so the table must
// be changed before this is called.
void Sorvik_Config_Services::Apply_All_Colours()
{
    if (Program.Injectors)
        Program.Injectors->Apply_Colours();
    // The port label shows the state of the port, so its colour is chosen by whether the port is
    // open now.
    if (Program.Form_3D_Tools && Program.Main_Window_Ready_3D)
        Program.Form_3D_Tools->Port_Label()->Set_Colour(
            Program.Look->Colour(Program.Context.Link.Port_Open ? "Color_3D_Port_Open" : "Color_3D_Port_Close"));
    Program.Look->Colors_3D_Apply_Indic();
    Program.Look->Frames.Color_Callout_Frames(QColor::fromRgba(Program.Look->Colours.Value("Color_Frame")));
}

void Sorvik_Config_Services::Look_Action(uint8_t id, int colour_item)
{
    switch (id) {
    case Tool_Setup_Font: {
        const std::optional<Font_3D_Settings> chosen = Pick_Font(Program.Look->Font_3D);
        if (!chosen)
            return;
        Program.Look->Font_3D = *chosen;
        Store_Font();
        Program.Look->Font_3D_Queue_Update(0);
        return;
    }
    case Tool_Color_Skin: {
        if (!Program.Form_CLB_3D)
            return;
        // A copy of the whole fill, so whatever the picker does not set stays as it is.
        Vector_Fill fill = Program.Form_CLB_3D->HUD().Fill();
        const std::optional<QColor> chosen = Pick_Colour(fill.Colour);
        if (!chosen)
            return;
        // The picker gives one colour: the fill becomes solid in it.
        fill.Colour = *chosen;
        fill.Style = Vector_Brush_Style::Solid;
        Program.Form_CLB_3D->HUD().Set_Fill(fill);
        Copy_Main_Look();
        return;
    }
    case Tool_Color_Font: {
        const std::optional<QColor> chosen = Pick_Colour(QColor::fromRgba(Program.Look->Font_3D.Colour));
        if (!chosen)
            return;
        Program.Look->Font_3D.Colour = chosen->rgba();
        Store_Font();
        Program.Look->Font_3D_Queue_Update(0);
        return;
    }
    case Tool_Color_General: {
        // Items count from 1 and the table from 0: item 5 is index 4. An item out of range is
        // moved to the nearest end, so 0 picks the first colour.
        const size_t index = size_t(std::clamp(colour_item, 1, Colors_3D_Count) - 1);
        const std::optional<QColor> chosen = Pick_Colour(QColor::fromRgba(Program.Look->Colours.Values[index]));
        if (!chosen)
            return;
        Program.Look->Colours.Values[index] = chosen->rgba();
        // The diagram's objects take their colours when they are built: a diagram item rebuilds or redraws them.
        if (Program.Diagram)
            Program.Diagram->View->Colour_Chosen(int(index) + 1);
        Apply_All_Colours();
        return;
    }
    // Puts back the main window's fill, the font colour and the colour table without asking. The
    // font's family, size and style stay. The table is reset before the diagram and the other
    // parts are refreshed, since they draw their colours from it.
    case Tool_Color_Default:
        if (Program.Form_CLB_3D && Program.Look->Factory_Fill_3D)
            Program.Form_CLB_3D->HUD().Set_Fill(*Program.Look->Factory_Fill_3D);
        Copy_Main_Look();
        Program.Look->Font_3D.Colour = Colors_3D_Factory_Font;
        Store_Font();
        Program.Look->Colours.Colors_3D_Set_Defaults();
        if (Program.Diagram)
            Program.Diagram->View->Refresh_Colours();
        Apply_All_Colours();
        Program.Look->Font_3D_Queue_Update(0);
        return;
    default:
        return;
    }
}
