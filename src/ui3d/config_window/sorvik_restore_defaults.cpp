#include "ui3d/config_window/sorvik_restore_defaults.h"
#include "calibration/calibration_car_file.h"
#include "config/car_file.h"
#include "config/configuration.h"
#include "config/default_question.h"
#include "link/firmware_version.h"
#include "ui3d/forms/dialogs_3d.h"
#include "ui3d/forms/injector_adjust_view_3d.h"
#include "ui3d/forms/sorvik_diagram_3d.h"
#include "ui3d/forms/sorvik_injectors_3d.h"
#include "ui3d/forms/sorvik_link_host.h"
#include "ui3d/forms/sorvik_look_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_tools_3d.h"

void Sorvik_Restore_Defaults(Sorvik_Program& program, const Restore_Choice& choice)
{
    Program_Context& context = program.Context;
    const int version = context.Link.Firmware_Version;
    program.Window_3D_Close_CFG_And_Map();
    if (choice.Configuration && context.Configuration)
        CFG_Set_Defaults(*context.Configuration,
            Default_Conditions_For(version, context.Link.Link_Connected, Program_Variant::Sorvik));
    if (choice.Diagram && context.Configuration) {
        Calibration_Map_Class& map = context.Calibration.Map;
        map.Selected_Point = -1;
        map.CLB_Set_Default_Map(Default_Map_Conditions_Of(*context.Configuration, Program_Variant::Sorvik));
        // Redraws the diagram and puts the new curve on its history, as a received curve does.
        if (program.Diagram)
            program.Diagram->Curve_Received();
    }
    if (choice.Adjustment) {
        context.Calibration.Factors.Clear();
        // The adjustment rows show the factors now, not after the next read.
        if (program.Injectors && program.Injectors->Adjust)
            program.Injectors->Adjust->ADJ_3D_Show_Factors();
    }
    if (choice.RPM_Map) {
        // The map stays held with the defaults: what is sent is what the program shows afterwards.
        const RPM_Grid_3D_Point size
            = RPM_Grid_3D_Class::Default_Size(RPM_Grid_Small(version, Program_Variant::Sorvik));
        context.Calibration.Grid_3D.Set_Default_Map(size.Col, size.Row);
    }
    // The link builds its program from this snapshot, so boxes changed later cannot change the transfer.
    if (program.Host())
        program.Host()->Restore_Snapshot = choice;
    if (program.Tools_3D)
        program.Tools_3D->Set_Pending_Request(Request_Code::Restore_Defaults_3D, Request_Cause::Confirmed_Question);
    if (context.Car_File)
        context.Car_File->CFG_Stamp_Save_Date_And_ID();
}

void Connect_Restore_Defaults_3D(Sorvik_Program& program)
{
    TForm_3D_Def* dialog = nullptr;
    for (QWidget* window : program.Windows_3D)
        if (auto* found = qobject_cast<TForm_3D_Def*>(window))
            dialog = found;
    if (!dialog || !program.Tools_3D)
        return;
    dialog->Connected = [&program] { return program.Context.Link.Link_Connected; };
    dialog->Restore = [&program](const Restore_Choice& choice) { Sorvik_Restore_Defaults(program, choice); };
    // The question names the ticked parts in the order they reach the controller.
    dialog->Confirm = [&program, dialog](const Restore_Choice& choice) {
        std::vector<Default_Part> parts;
        if (choice.Configuration)
            parts.push_back(Default_Part::Configuration);
        if (choice.Diagram)
            parts.push_back(Default_Part::Calibration_Map);
        if (choice.Adjustment)
            parts.push_back(Default_Part::Adjustment_Factors);
        if (choice.RPM_Map)
            parts.push_back(Default_Part::RPM_Map);
        const auto text = [&program](const QString& key) { return program.Context.Lang_Text(key); };
        return Dialog_3D_Ask_Yes_No(dialog, text(QStringLiteral("Default")), Default_Question(text, parts, true));
    };
    program.Form_3D_Def = dialog;
}

void Show_Restore_Defaults_3D(Sorvik_Program& program, TForm_3D_Def& dialog)
{
    dialog.Set_3D_Def_Texts([&program](const QString& key) { return program.Context.Lang_Text(key); });
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    program.Look->Font_3D_Queue_Update(13);
}
