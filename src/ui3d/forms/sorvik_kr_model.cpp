/*
 * Fits the open windows to what the connected controller supports. KR_3D_Apply_Model() runs after
 * an identification is decoded and passes the link's KR_Model flag to the windows, ending with the
 * configuration window and the oscilloscope. Apply_3D_CFG_Element_Availability() is its
 * configuration part and also runs alone when a capability set-up arrives.
 */
#include "link/link_state.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_hud.h"
#include "program/program_context.h"
#include "ui3d/config_window/config_enabling.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/forms/diagram_view_3d.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/osc_3d_view.h"
#include "ui3d/forms/sorvik_diagram_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_scope_3d.h"
#include "ui3d/kr_model_3d.h"

void Sorvik_Program::KR_3D_Apply_Model()
{
    // Items are set from !kr rather than just switched off, so a later controller without the flag
    // gets them back; the Map_Points tick alone is not restored.
    const bool kr = Context.Link.KR_Model;
    if (Form_3D_Indic) {
        // The names are put together from three parts, for example HudLabel_3D_Indic_TempGas_Data;
        // a name the window lacks is skipped.
        for (const char* reading : { "PressColl", "PressDiff", "TempGas", "TempInside" })
            for (const char* part : { "_Data", "_Text" })
                if (Vector_Item* item = Form_3D_Indic->Find_As<Vector_Item>(
                        QStringLiteral("HudLabel_3D_Indic_") + QLatin1String(reading) + QLatin1String(part)))
                    item->setVisible(!kr);
    }
    if (Form_CLB_3D) {
        for (const char* name : { "CheckBox_CLB_3D_Map_Points", "HudLabel_CLB_3D_Clear_MAP", "Button_CLB_3D_Count",
                 "Button_CLB_3D_Clear_MAP_Gas", "Button_CLB_3D_Clear_MAP_Petrol" })
            if (Vector_Item* item = Form_CLB_3D->Find_As<Vector_Item>(QString::fromLatin1(name)))
                item->setEnabled(!kr);
        for (const char* name : { "Circle_CLB_3D_Vacuum", "HudLabel_CLB_3D_Vacuum", "Label_CLB_3D_PressColl" })
            if (Vector_Item* item = Form_CLB_3D->Find_As<Vector_Item>(QString::fromLatin1(name)))
                item->setVisible(!kr);
        // The reduced model has no MAP points to show.
        if (kr)
            if (auto* box = Form_CLB_3D->Find_As<Vector_Check_Box>(QStringLiteral("CheckBox_CLB_3D_Map_Points")))
                box->Set_Checked(false);
        CLB_3D_Apply_Texts();
    }
    if (Diagram)
        Diagram->View->KR_Model_Changed();
    Apply_3D_CFG_Element_Availability();
    Scope->OSC().Apply_KR_Model(kr);
}

void Sorvik_Program::Apply_3D_CFG_Element_Availability()
{
    if (!Form_3D_CFG)
        return;
    // Built afresh from the link on each call, and written to the table before the refresh so that
    // the page is redrawn with the new availability.
    Availability_Inputs controller(Program_Variant::Sorvik);
    controller.Version = Context.Link.Firmware_Version;
    controller.Full_Set_Up = Context.Link.Full_Set_Up;
    controller.KR_Model = Context.Link.KR_Model;
    Set_3D_CFG_Availability(Form_3D_CFG->Model().Table.Element_Available, controller);
    Form_3D_CFG->Refresh_3D_CFG_Page();
}
