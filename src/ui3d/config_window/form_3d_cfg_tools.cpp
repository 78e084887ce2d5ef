#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_shapes.h"
#include "platform/forms/vector_text_box.h"
#include "ui3d/config_window/form_3d_cfg.h"

void TForm_3D_CFG::Finish_Tools_Page()
{
    if (Model_.Mode() != Window_Mode_3D::Tools)
        return;
    const Tools_Page_Finish& finish = Model_.Tools_Finish;
    const Element_Table_3D& table = Model_.Table;
    for (const uint8_t index : finish.Masked_Text_Boxes)
        if (auto* box = dynamic_cast<Vector_Text_Box*>(Item_Of(Pool_Kind::Text_Boxes, index)))
            box->Set_Password_Mode(true);
    if (auto* memo = dynamic_cast<Vector_Text_Box*>(Item_Of(Pool_Kind::Memos, finish.Read_Only_Memo)))
        memo->Set_Read_Only(true);
    if (finish.Colour_Item != 0) {
        const Colour_Page_Start start = Services().Colour_Page();
        const auto paint = [this](uint8_t index, const QColor& colour) {
            if (auto* circle = dynamic_cast<Vector_Circle*>(Item_Of(Pool_Kind::Circles, index));
                circle && colour.isValid())
                circle->Set_Fill(colour);
        };
        paint(finish.Skin_Circle, start.Skin);
        paint(finish.Font_Circle, start.Font);
        paint(finish.Item_Circle, start.Item);
        if (auto* items
            = dynamic_cast<Vector_Combo_Box*>(Item_Of(Pool_Kind::Combos, table.Find_Object(94, Object_Kind::Combo)))) {
            items->Items = start.Item_Names;
            items->Set_Item_Index(finish.Colour_Item - 1);
        }
    }
    const std::pair<uint8_t, Help_File_Kind> help_buttons[]
        = { { 40, Help_File_Kind::PDF }, { 41, Help_File_Kind::JPG } };
    for (const auto& [id, kind] : help_buttons)
        if (Vector_Item* button = Item_Of(Pool_Kind::Buttons, table.Find_Object(id, Object_Kind::Button)))
            connect(button, &Vector_Item::Clicked, this, [this, help = kind] { Services().Open_Help(help); });
    if (finish.Show_Errors)
        Services().Show_Errors_List();
}

void TForm_3D_CFG::Show_3D_CFG_Errors(const QStringList& lines)
{
    if (!Model_.Page_Shown() || Model_.Mode() != Window_Mode_3D::Tools || Model_.Current_Page_Id != 38)
        return;
    const Element_Table_3D& table = Model_.Table;
    if (auto* memo = dynamic_cast<Vector_Text_Box*>(Item_Of(Pool_Kind::Memos, table.Find_Object(2, Object_Kind::Memo))))
        memo->Set_Text(lines.join(QLatin1Char('\n')));
}

// The commit rule of the tools pages: the selected, editable element changes its setting at once; nothing is
// marked for the controller, so only changes still waiting from the configuration pages restart the timer.
void TForm_3D_CFG::Commit_3D_Tools_Change(
    const std::function<Tools_Edit_Result(Tools_Edit_Context&, uint8_t id)>& change)
{
    Element_Table_3D& table = Model_.Table;
    if (Page_Locked_ || Selection < 1 || Selection > table.Element_Count)
        return;
    const Element_Record& record = table.Record(Selection);
    if (record.Object_Count == 0 || record.Editable == 0)
        return;
    const uint8_t id = record.Element_Id;
    Services().Edit_Tools_Settings([&change, id](Tools_Edit_Context& context) { return change(context, id); });
    if (!Model_.Changed_List.empty())
        Restart_3D_CFG_Timer();
    Refresh_3D_CFG_Page();
}

void TForm_3D_CFG::Step_3D_Tools_Value(int direction)
{
    Commit_3D_Tools_Change([direction](Tools_Edit_Context& context, uint8_t id) {
        return Step_3D_CFG_Tools_Value(context, id, direction);
    });
}

void TForm_3D_CFG::Set_3D_Tools_Check(bool state)
{
    Commit_3D_Tools_Change(
        [state](Tools_Edit_Context& context, uint8_t id) { return Set_3D_CFG_Tools_Check(context, id, state); });
}

void TForm_3D_CFG::Type_3D_Tools_Key(int key)
{
    const Element_Table_3D& table = Model_.Table;
    if (Model_.Mode() != Window_Mode_3D::Tools || Page_Locked_ || Selection < 1 || Selection > table.Element_Count) {
        Refresh_3D_CFG_Page();
        return;
    }
    int typed = key >= Qt::Key_0 && key <= Qt::Key_9 ? key - Qt::Key_0 : -100;
    if (key == Qt::Key_Backspace)
        typed = Typed_Backspace;
    else if (key == Qt::Key_Delete)
        typed = Typed_Delete;
    const Element_Record& record = table.Record(Selection);
    if (record.Object_Count != 0 && record.Editable != 0 && typed != -100) {
        Services().Type_ACB_Key(record.Element_Id, typed);
        // Backspace and Delete show the cell's range again.
        if (typed < 0)
            Select_3D_CFG_Element(Selection, 0);
    }
    Refresh_3D_CFG_Page();
}
