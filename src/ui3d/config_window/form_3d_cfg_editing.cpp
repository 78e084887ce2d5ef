#include "config/configuration.h"
#include "platform/forms/vector_controls.h"
#include "ui3d/config_window/config_dependencies.h"
#include "ui3d/config_window/form_3d_cfg.h"

// Every change of a value goes the same way: the selected, editable element computes and holds its value, marks
// its code and writes its field; a write restarts the transmit timer; the page is refreshed in any case.
template <typename Change> void TForm_3D_CFG::Commit_3D_CFG_Change(Change change)
{
    Element_Table_3D& table = Model_.Table;
    if (Page_Locked_ || Selection < 1 || Selection > table.Element_Count)
        return;
    const Element_Record& record = table.Record(Selection);
    if (record.Object_Count == 0 || record.Editable == 0)
        return;
    if (table.Mode == Window_Mode_3D::Configuration) {
        Value_Inputs in = Services().Value_Sources();
        if (!in.Cfg)
            return;
        Config_Edit_Context context { *in.Cfg, Model_.Changed_List, in.Firmware_Version, Limits, Blow_Off_Limits };
        const Config_Edit_Result result = change(context, record.Element_Id);
        if (result.Written) {
            Config_Dependency_Context dependencies { *in.Cfg, Model_.Changed_List, in.Firmware_Version, Limits,
                Blow_Off_Limits, [&table](int id) { return table.Available(id); }, Services().KR_Model() };
            // A value that stayed where it was leaves the fields it governs alone.
            if (result.Changed)
                Apply_3D_CFG_Dependencies(dependencies, record.Element_Id);
            Restart_3D_CFG_Timer();
        }
    }
    Refresh_3D_CFG_Page();
}

void TForm_3D_CFG::Step_3D_CFG_Value(int direction)
{
    if (Model_.Mode() == Window_Mode_3D::Tools)
        return Step_3D_Tools_Value(direction);
    Commit_3D_CFG_Change([direction](Config_Edit_Context& context, uint8_t id) {
        return Step_3D_CFG_Config_Value(context, id, direction);
    });
}

void TForm_3D_CFG::Set_3D_CFG_Check(bool state)
{
    if (Model_.Mode() == Window_Mode_3D::Tools)
        return Set_3D_Tools_Check(state);
    Commit_3D_CFG_Change(
        [state](Config_Edit_Context& context, uint8_t id) { return Set_3D_CFG_Config_Check(context, id, state); });
}

void TForm_3D_CFG::Set_3D_CFG_Level_Track(int position)
{
    Commit_3D_CFG_Change([position](Config_Edit_Context& context, uint8_t id) {
        return Set_3D_CFG_Config_Level_Track(context, id, position);
    });
}

// Check boxes, radio buttons and the level tracks changed with the mouse commit like the keys; the refresh sets
// them too, under Page_Building, and that is no change of the fitter's.
void TForm_3D_CFG::Bind_Editing()
{
    const Element_Table_3D& table = Model_.Table;
    for (int position = 1; position <= table.Element_Count; ++position) {
        const Element_Record& record = table.Record(position);
        for (int k = 0; k < record.Object_Count; ++k) {
            const Object_Entry& object = record.Objects[static_cast<size_t>(k)];
            const auto kind = static_cast<Object_Kind>(object.Kind);
            Vector_Item* item = Item_Of(Pool_Of(kind), object.Pool_Index);
            if (auto* box = dynamic_cast<Vector_Check_Box*>(item);
                box && (kind == Object_Kind::Check || kind == Object_Kind::Radio)) {
                connect(box, &Vector_Check_Box::Changed, this, [this, position](bool checked) {
                    if (Model_.Page_Building)
                        return;
                    Selection = position;
                    Set_3D_CFG_Check(checked);
                });
            } else if (auto* track = dynamic_cast<Vector_Track_Bar*>(item); track && kind == Object_Kind::Track) {
                connect(track, &Vector_Track_Bar::Changed, this, [this, position](qreal value) {
                    if (Model_.Page_Building)
                        return;
                    Selection = position;
                    Set_3D_CFG_Level_Track(qRound(value));
                });
            }
        }
    }
}
