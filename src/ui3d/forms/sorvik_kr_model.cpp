#include "link/link_state.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_window.h"
#include "program/program_context.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/kr_model_3d.h"

namespace
{

// The oscilloscope window's channels of the missing readings and the scale buttons of their pressure group.
void KR_3D_Apply_OSC(Vector_Window& window, bool kr)
{
    for (const char* channel : { "TempGas", "PressColl", "PressDiff" }) {
        auto* check = window.Find_As<Vector_Check_Box>(QStringLiteral("HudCheckBox_3D_OSC_") + QLatin1String(channel));
        if (!check)
            return; // not the oscilloscope window
        check->setEnabled(!kr);
        if (kr)
            check->Set_Checked(false);
        if (auto* label = window.Find_As<Vector_Item>(QStringLiteral("HudLabel_3D_OSC_") + QLatin1String(channel)))
            label->setEnabled(!kr);
    }
    for (const char* name : { "HudGroupBox_3D_OSC_Pressure", "Label_3D_OSC_Clr_bar", "HudButton_3D_OSC_Clr_bar_P",
             "HudButton_3D_OSC_Clr_bar_M" })
        if (auto* item = window.Find_As<Vector_Item>(QString::fromLatin1(name)))
            item->setEnabled(!kr);
}

} // namespace

void Sorvik_Program::KR_3D_Apply_Model()
{
    const bool kr = Context.Link.KR_Model;
    if (Form_3D_Indic) {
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
    for (QWidget* widget : Windows_3D)
        if (auto* window = dynamic_cast<Vector_Window*>(widget))
            KR_3D_Apply_OSC(*window, kr);
    if (Form_3D_CFG)
        KR_3D_Set_Elements(Form_3D_CFG->Model().Table.Element_Available, Context.Link.Firmware_Version);
}
