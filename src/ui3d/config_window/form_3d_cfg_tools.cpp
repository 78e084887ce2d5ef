/*
 * Gives the tools pages their behaviour. Once a page's items exist, one pass fills its lists,
 * masks or locks its text boxes and connects its controls; from then on the handlers turn edits,
 * keys and clicks into calls on Services(). Check boxes and value steps act on the selected
 * element through a common commit step, while buttons go to a dispatcher keyed by element id. The
 * settings are not kept here, so what is shown is asked for again after a change. Page_Building
 * tells a refresh from the user's input, and Page_Locked_ stops edits while the page is locked.
 */
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "platform/forms/vector_text_box.h"
#include "ui3d/config_window/config_helpers.h"
#include "ui3d/config_window/element_ids.h"
#include "ui3d/config_window/form_3d_cfg.h"

// The argument counts from 1, while the lists of names and colours count from 0, so item 3 reads
// entry 2. An index outside the lists yields a default entry: the invalid colour leaves the lamp
// as it was, but the button's caption becomes empty.
void TForm_3D_CFG::Show_3D_Tools_Colours(int colour_item)
{
    const Tools_Page_Finish& finish = Model_.Tools_Finish;
    // A Colour_Item of 0 marks a page without colour controls.
    if (finish.Colour_Item == 0)
        return;
    // Asked for each time: a colour button may just have changed what the program holds.
    const Colour_Page_Start start = Services().Colour_Page();
    // The index may belong to no circle on this page, and the colour may be invalid; in both cases
    // nothing is painted.
    const auto paint = [this](uint8_t index, const QColor& colour) {
        if (auto* circle = dynamic_cast<Vector_Circle*>(Item_Of(Pool_Kind::Circles, index)); circle && colour.isValid())
            circle->Set_Fill(colour);
    };
    paint(finish.Skin_Circle, start.Skin);
    paint(finish.Font_Circle, start.Font);
    // The general colour button and its lamp show the chosen item: its name and its colour.
    paint(finish.Item_Circle, start.Item_Colours.value(colour_item - 1));
    if (auto* general = dynamic_cast<Vector_Button*>(
            Item_Of(Pool_Kind::Buttons, Model_.Table.Find_Object(Tool_Color_General, Object_Kind::Button))))
        general->Set_Text(start.Item_Names.value(colour_item - 1));
}

// Meant to run once for each built page, after its items exist: every call adds new connections,
// so a second call on the same items would make each handler run twice for one signal.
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
        Show_3D_Tools_Colours(finish.Colour_Item);
        if (auto* items = dynamic_cast<Vector_Combo_Box*>(
                Item_Of(Pool_Kind::Combos, table.Find_Object(Tool_Color_Item, Object_Kind::Combo)))) {
            // List and index are set before the connection is made, so this first selection does
            // not reach the handler below. Colour_Item 1 becomes list index 0.
            items->Items = Services().Colour_Page().Item_Names;
            items->Set_Item_Index(finish.Colour_Item - 1);
            // Page_Building is not asked here because the handler only repaints the lamps and the
            // button caption; it changes no setting. An index of -1, nothing selected, is passed
            // over.
            connect(items, &Vector_Combo_Box::Changed, this, [this](int index) {
                if (index >= 0)
                    Show_3D_Tools_Colours(index + 1);
            });
        }
    }
    if (auto* languages = dynamic_cast<Vector_Combo_Box*>(
            Item_Of(Pool_Kind::Combos, table.Find_Object(Tool_Language, Object_Kind::Combo)))) {
        const QString current = Services().Value_Sources().Tools.Language;
        languages->Items = Services().Language_Names();
        // A current language that is not in the list gives -1, which leaves the box without a
        // selection.
        languages->Set_Item_Index(static_cast<int>(languages->Items.indexOf(current)));
        // The refresh sets this box too; without the Page_Building test that would count as a
        // choice of the user and start another refresh.
        connect(languages, &Vector_Combo_Box::Changed, this, [this, languages](int index) {
            if (Model_.Page_Building || index < 0)
                return;
            // Only a language other than the current one is loaded.
            if (languages->Text() != Services().Value_Sources().Tools.Language)
                Services().Choose_Language(languages->Text());
            Refresh_3D_CFG_Page();
        });
    }
    for (const uint8_t id : { Tool_PSW_Input, Tool_PSW_Pass2, Tool_PSW_Name, Tool_PSW_Phone, Tool_PSW_Comments }) {
        // The comments sit in a memo and the other four in plain text boxes, so the kind has to
        // match the id for the lookup to find the item.
        const Object_Kind kind = id == Tool_PSW_Comments ? Object_Kind::Memo : Object_Kind::Text_Box;
        auto* box = dynamic_cast<Vector_Text_Box*>(Item_Of(Pool_Of(kind), table.Find_Object(id, kind)));
        if (!box)
            continue;
        // The id is captured by value because the loop variable is gone by the time the user
        // types.
        connect(box, &Vector_Text_Box::Text_Changed, this, [this, id](const QString& text) {
            if (Model_.Page_Building || Page_Locked_)
                return;
            // The comments travel with their line breaks encoded, as the password block keeps them.
            if (Services().Edit_Password_Text(id, id == Tool_PSW_Comments ? Encode_CFG_Line_Breaks(text) : text)) {
                // Runs only when Edit_Password_Text returns true. Texts written back by the
                // refresh arrive under Page_Building, so this handler returns at once for them
                // instead of calling itself. The element is then selected again to renew its help
                // and range.
                Refresh_3D_CFG_Page();
                if (const int position = Model_.Table.Find_Element(id))
                    Select_3D_CFG_Element(position, 0);
            }
        });
    }
    for (int position = 1; position <= table.Element_Count; ++position) {
        const Element_Record& record = table.Record(position);
        for (int k = 0; k < record.Object_Count; ++k) {
            const Object_Entry& object = record.Objects[static_cast<size_t>(k)];
            if (static_cast<Object_Kind>(object.Kind) != Object_Kind::Button)
                continue;
            // The record is a reference into the table, so the lambda takes the id as a copy and
            // needs no table access when it runs.
            if (Vector_Item* button = Item_Of(Pool_Kind::Buttons, object.Pool_Index))
                connect(button, &Vector_Item::Clicked, this, [this, button, id = record.Element_Id] {
                    // The click selects the element first. A result of 0 means the tag belongs to
                    // no element that can be picked, and then the action does not run.
                    if (Page_Locked_ || Select_3D_CFG_Element_By_Tag(button->Tag) == 0)
                        return;
                    Run_3D_Tools_Action(id);
                });
        }
    }
    if (finish.Show_Errors)
        Services().Show_Errors_List();
}

// Writes the lines into the memo only while tools page 38 is shown. On another page they are
// dropped, not stored for later.
void TForm_3D_CFG::Show_3D_CFG_Errors(const QStringList& lines)
{
    if (!Model_.Page_Shown() || Model_.Mode() != Window_Mode_3D::Tools || Model_.Current_Page_Id != 38)
        return;
    const Element_Table_3D& table = Model_.Table;
    if (auto* memo = dynamic_cast<Vector_Text_Box*>(
            Item_Of(Pool_Kind::Memos, table.Find_Object(Tool_Errors_List, Object_Kind::Memo))))
        memo->Set_Text(lines.join(QLatin1Char('\n')));
}

// The commit rule of the tools pages: the selected, editable element changes its setting at once; nothing is
// marked for the controller, so only changes still waiting from the configuration pages restart the timer.
void TForm_3D_CFG::Commit_3D_Tools_Change(
    const std::function<Tools_Edit_Result(Tools_Edit_Context&, uint8_t id)>& change)
{
    Element_Table_3D& table = Model_.Table;
    // Positions count from 1, so a Selection of 0 means that nothing is selected. The upper bound
    // guards against a selection left from a page with more elements.
    if (Page_Locked_ || Selection < 1 || Selection > table.Element_Count)
        return;
    const Element_Record& record = table.Record(Selection);
    if (record.Object_Count == 0 || record.Editable == 0)
        return;
    const uint8_t id = record.Element_Id;
    // The result is not looked at here; the refresh below shows whatever the settings hold
    // afterwards, changed or not.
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

// Digits arrive as their own value, so Key_7 becomes 7, and Backspace and Delete as their special
// codes. Other keys keep -100 and are not passed on, but the page is still refreshed.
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

void TForm_3D_CFG::Run_3D_Tools_Action(uint8_t id)
{
    if (Model_.Mode() != Window_Mode_3D::Tools)
        return;
    const Element_Table_3D& table = Model_.Table;
    // The label is checked before Begin_Texts, so the early return cannot leave the pair of
    // Begin_Texts and End_Texts half done.
    const auto prompt = [this, &table](const QString& key) {
        auto* label = dynamic_cast<Vector_Label*>(
            Item_Of(Pool_Kind::Labels, table.Find_Object(Tool_PSW_Prompt, Object_Kind::Caption_Label)));
        if (!label)
            return;
        Services().Begin_Texts();
        label->Set_Text(Services().Texts().Text(key));
        Services().End_Texts();
    };
    // Without password access both password buttons do nothing and show no prompt.
    if ((id == Tool_PSW_Clear || id == Tool_PSW_Set) && !Services().Password_Access())
        return;
    switch (id) {
    case Tool_PSW_Clear: {
        const Value_Inputs in = Services().Value_Sources();
        if (in.Tools.PSW_Password.isEmpty())
            prompt(QStringLiteral("Label_PSW_Warning"));
        else
            Services().Ask_Password_Change(7);
        return;
    }
    case Tool_PSW_Set: {
        const Value_Inputs in = Services().Value_Sources();
        // The test for an empty password is needed besides the comparison: two empty boxes are
        // equal and would otherwise pass.
        if (in.Tools.PSW_Password.isEmpty() || in.Tools.PSW_Password != in.Tools.PSW_Repeated)
            prompt(QStringLiteral("Label_PSW_Incorrect"));
        else
            Services().Ask_Password_Change(8);
        return;
    }
    case Tool_Help_PDF:
        Services().Open_Help(Help_File_Kind::PDF);
        return;
    case Tool_Help_JPG:
        Services().Open_Help(Help_File_Kind::JPG);
        return;
    case Tool_Errors_Clear:
    case Tool_Setup_Port:
    case Tool_ACB_Default:
    case Tool_ACB_Load:
    case Tool_ACB_Save:
    case Tool_Setup_Font:
    case Tool_Color_Skin:
    case Tool_Color_Font:
    case Tool_Color_General:
    case Tool_Color_Default: {
        // The item counts from 1 as in Show_3D_Tools_Colours. List index 2 gives 3; no selection
        // (-1) is raised to 0 and gives 1, the same as a page without the list.
        int item = 1;
        if (auto* items = dynamic_cast<Vector_Combo_Box*>(
                Item_Of(Pool_Kind::Combos, table.Find_Object(Tool_Color_Item, Object_Kind::Combo))))
            item = std::max(items->Item_Index(), 0) + 1;
        // The action comes before the lamps are painted, because painting reads the colours back
        // from Services().
        Services().Tools_Action(id, item);
        if (id == Tool_Color_Skin || id == Tool_Color_Font || id == Tool_Color_General || id == Tool_Color_Default)
            Show_3D_Tools_Colours(item);
        // Nothing here is sent to the controller: only changes waiting from the configuration pages restart the
        // transmit timer, so an empty transfer never locks the page.
        if ((id == Tool_Errors_Clear || id == Tool_Setup_Port) && !Model_.Changed_List.empty())
            Restart_3D_CFG_Timer();
        if (id == Tool_Errors_Clear || id == Tool_Setup_Port || (id >= 79 && id <= 81))
            Refresh_3D_CFG_Page();
        return;
    }
    default:
        return;
    }
}
