/*
 * Connects the controls of the built page to what they do: signal handlers first select the
 * element that owns the control, then run its action or commit its text or choice. Those steps
 * work on the current selection, so selecting must come first, and a refused selection ends the
 * handling. The page lock and the building flag are tested when a signal arrives, not when it is
 * connected. Client search on the car and owner pages shares the element table's frames: one
 * routine shows only the search box's frame, another marks the elements that matched.
 */
#include "config/configuration.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_text_box.h"
#include "ui3d/config_window/client_search_3d.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include <algorithm>

namespace
{

constexpr uint8_t Search_Box = 131;

bool Client_Search_Page(int page)
{
    return page == Client_Search_3D::Car_Page || page == Client_Search_3D::Owner_Page;
}

} // namespace

QString TForm_3D_CFG::Element_Text(uint8_t id, Object_Kind kind) const
{
    // A missing item makes the cast yield null too, so an element that is not on the page reads as
    // an empty text.
    const auto* box = dynamic_cast<const Vector_Text_Box*>(Item_Of(Pool_Of(kind), Model_.Table.Find_Object(id, kind)));
    return box ? box->Text() : QString();
}

void TForm_3D_CFG::Run_3D_CFG_Element_Action()
{
    Element_Table_3D& table = Model_.Table;
    // Positions count from 1 and 0 means no selection, so this test must come before the table
    // record is read.
    if (Page_Locked_ || Selection < 1 || Selection > table.Element_Count)
        return;
    if (table.Mode != Window_Mode_3D::Configuration)
        return;
    const uint8_t id = table.Record(Selection).Element_Id;
    Value_Inputs in = Services().Value_Sources();
    if (!in.Cfg)
        return;
    // Both texts are read from their boxes before the action runs and before the refresh below can
    // refill the page.
    Config_Action_Context context { *in.Cfg, Model_.Changed_List, in.Firmware_Version, Model_.Current_Page_Id,
        Element_Text(129, Object_Kind::Memo), Element_Text(Search_Box, Object_Kind::Text_Box), Services() };
    const Config_Action_Result result = Run_3D_CFG_Config_Action(context, id);
    if (!result.Known || id == Element_User_View)
        return;
    // The client view opens another window; the rest refresh the page.
    if (result.Restart_Timer)
        Restart_3D_CFG_Timer();
    // Offline the level sensor's reference stays in memory only, until a save or a transmission takes it.
    if ((id == Element_LevelSensor_Clr || id == Element_LevelSensor_Set) && !Services().Link_Connected())
        Services().Keep_Unsent_Edit();
    // The match frames and help texts are set after the refresh so that they have the last word on
    // the page. A missed client is written last and replaces the action's own help text.
    Refresh_3D_CFG_Page();
    if (id == Element_User_Find_Again)
        Show_Client_Matches(context.Search_Text);
    if (!result.Help_Key.isEmpty())
        Help_Label_->Set_Text(in.Text(result.Help_Key));
    if (result.Missed_Client)
        Help_Label_->Set_Text(Client_Miss_Text(context.Search_Text));
}

void TForm_3D_CFG::Lock_3D_CFG_Page(bool on)
{
    // Set before the request and before the early return, so handlers already refuse input while
    // the transmission is asked for, even with no page built.
    Page_Locked_ = on;
    // The marked parameters go even when the page was left meanwhile: nothing waits behind an empty page.
    if (on)
        Services().Request_Transmission();
    const Element_Table_3D& table = Model_.Table;
    if (table.Element_Count == 0 || Model_.Mode() == Window_Mode_3D::Closed)
        return;
    // Locking only switches the controls off and leaves the enabled bytes alone; unlocking goes
    // through a full refresh, which works out availability and values again.
    if (on)
        Apply_Enabled(true);
    else
        Refresh_3D_CFG_Page();
}

// Does nothing on a page without the search box, so the mode flags then keep their state. With the
// box at position 4, turning on hides the frames of all other positions, shows the one at 4 and
// makes it editable; turning off empties the box and hides its frame as well.
void TForm_3D_CFG::Set_3D_CFG_Search_Mode(bool on)
{
    Element_Table_3D& table = Model_.Table;
    const int search_position = table.Find_Element(Search_Box);
    if (search_position == 0)
        return;
    for (int position = 1; position <= table.Element_Count; ++position) {
        Element_Record& record = table.Record(position);
        for (int k = 0; k < record.Object_Count; ++k) {
            const Object_Entry& object = record.Objects[static_cast<size_t>(k)];
            if (!object.Frame)
                continue;
            Vector_Item* frame = Item_Of(Pool_Kind::Frames, object.Frame);
            // Frames of other elements are hidden in both directions; leaving the search does not
            // bring them back here.
            if (position != search_position) {
                if (frame)
                    frame->setVisible(false);
                continue;
            }
            record.Editable = on ? 1 : 0;
            if (!on)
                if (auto* box = dynamic_cast<Vector_Text_Box*>(
                        Item_Of(Pool_Of(static_cast<Object_Kind>(object.Kind)), object.Pool_Index)))
                    box->Set_Text({});
            if (frame)
                frame->setVisible(on);
        }
    }
    Search_Mode_ = on;
    // The search object holds its own copy of the mode, which must change together with the
    // window's.
    if (Client_Search_3D* search = Services().Client_Search())
        search->Search_Mode = on;
}

void TForm_3D_CFG::Show_Client_Matches(const QString& text)
{
    const Client_Search_3D* search = Services().Client_Search();
    if (!search)
        return;
    // An empty text matches nothing, so every frame handled below is hidden instead of all being
    // shown.
    const std::vector<uint8_t> matching = text.isEmpty() ? std::vector<uint8_t> {} : search->Matching_Elements(text);
    const Element_Table_3D& table = Model_.Table;
    for (uint8_t id : { Element_Car_Num, Element_Car_Model, Element_Car_Engine, Element_Car_Jet, Element_Date_Mounting,
             Element_User_Name, Element_User_Phone, Element_User_Address, Element_User_eMail }) {
        // The list covers more elements than a page need hold; position 0 means the element is
        // absent here.
        const int position = table.Find_Element(id);
        if (position == 0)
            continue;
        const bool shown = std::find(matching.begin(), matching.end(), id) != matching.end();
        const Element_Record& record = table.Record(position);
        for (int k = 0; k < record.Object_Count; ++k)
            if (const uint8_t frame = record.Objects[static_cast<size_t>(k)].Frame)
                if (Vector_Item* item = Item_Of(Pool_Kind::Frames, frame))
                    item->setVisible(shown);
    }
}

// Buttons run their action; typed texts and combo choices commit; on the car and owner pages a press on a text
// box or label turns the search typing on for the search box and off for any other element.
void TForm_3D_CFG::Bind_Actions()
{
    const Element_Table_3D& table = Model_.Table;
    // The handlers keep a copy of this check, but it reads the flags through the window at each
    // signal, so values filled in during building are not taken for the fitter's edits.
    const auto free = [this] { return !Model_.Page_Building && !Page_Locked_; };
    for (int position = 1; position <= table.Element_Count; ++position) {
        const Element_Record& record = table.Record(position);
        const bool search_box = record.Element_Id == Search_Box;
        for (int k = 0; k < record.Object_Count; ++k) {
            const Object_Entry& object = record.Objects[static_cast<size_t>(k)];
            const auto kind = static_cast<Object_Kind>(object.Kind);
            Vector_Item* item = Item_Of(Pool_Of(kind), object.Pool_Index);
            if (!item)
                continue;
            // Gives false when no element owns the tag or the element may not be picked, and the
            // handler then stops before changing anything.
            const auto select = [this, item] { return Select_3D_CFG_Element_By_Tag(item->Tag) != 0; };
            if (auto* button = dynamic_cast<Vector_Button*>(item); button && kind == Object_Kind::Button) {
                connect(button, &Vector_Button::Clicked, this, [this, free, select] {
                    if (!free() || !select())
                        return;
                    Run_3D_CFG_Element_Action();
                });
            } else if (auto* combo = dynamic_cast<Vector_Combo_Box*>(item); combo && kind == Object_Kind::Combo) {
                connect(combo, &Vector_Combo_Box::Changed, this, [this, free, select, combo](int index) {
                    if (!free() || !select())
                        return;
                    Services().Skip_Next_Activation();
                    Set_3D_CFG_Text(combo->Text());
                    Set_3D_CFG_List_Index(index);
                });
            } else if (auto* box = dynamic_cast<Vector_Text_Box*>(item);
                       box && (kind == Object_Kind::Text_Box || kind == Object_Kind::Memo)) {
                connect(box, &Vector_Text_Box::Text_Changed, this, [free, select, this](const QString& text) {
                    if (!free() || !select())
                        return;
                    Set_3D_CFG_Text(text);
                });
                if (record.Element_Id == Element_Car_Num) {
                    connect(box, &Vector_Text_Box::Entered, this, [this] { Leave_3D_Car_Number(); });
                    connect(box, &Vector_Text_Box::Focus_Left, this, [this] { Leave_3D_Car_Number(); });
                }
            }
            // A separate test, not a further else branch, because a text box needs this press
            // handler besides its typing handler.
            if (kind == Object_Kind::Text_Box || kind == Object_Kind::Caption_Label || kind == Object_Kind::Value_Label)
                connect(
                    item, &Vector_Item::Mouse_Down, this, [this, search_box, position, kind](Qt::MouseButton, QPointF) {
                        if (Model_.Page_Building || Page_Locked_ || !Client_Search_Page(Model_.Current_Page_Id))
                            return;
                        // A press on a label moves the selection directly by position, without the
                        // by-tag check the other handlers use.
                        if (kind != Object_Kind::Text_Box)
                            Selection = position;
                        Set_3D_CFG_Search_Mode(search_box);
                    });
        }
    }
}
