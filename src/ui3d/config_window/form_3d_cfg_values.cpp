/*
 * Moves values from the configuration and the controller to the page's controls, and keeps track
 * of the selected element. A refresh gathers the texts, checks, positions and hints of the page's
 * elements in a Page_Values, applies them together, works out what is enabled and then adds the
 * default markers in a second round. Page_Building is held during the refresh so that handlers can
 * ignore the signals it causes. Live readings take a shorter way and write their labels and the
 * level bar directly. Selection by mouse or by key meets in one method, which highlights the panel
 * and fills the help and range texts.
 */
#include "config/configuration.h"
#include "config/option_lists.h"
#include "link/live_state.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "platform/forms/vector_text_box.h"
#include "ui3d/config_window/config_enabling.h"
#include "ui3d/config_window/config_number_format.h"
#include "ui3d/config_window/config_selection.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include <QPainter>

namespace
{

// The level views, the mode caption and the gas level are tied to this page id; the live methods
// for them return early on another page.
constexpr uint8_t Level_Page = 8;

// Radio buttons that exclude each other on a page.
QString Radio_Group(uint8_t id)
{
    if (id >= 51 && id <= 53)
        return QStringLiteral("Injection_Mode");
    if (id == Element_LPG || id == Element_CNG)
        return QStringLiteral("Gas_Kind");
    if (id == Element_Check_Sensor_Din || id == Element_Check_Sensor_Stat)
        return QStringLiteral("Sensor_Check");
    // Other ids get an empty name, which Fill_3D_CFG_Lists still writes to the radio button.
    return {};
}

} // namespace

// Has to run before the first refresh of a page: Apply_Values finds a combo's entry by looking its
// text up in Items, so with an empty list each value would count as unlisted.
void TForm_3D_CFG::Fill_3D_CFG_Lists()
{
    const Element_Table_3D& table = Model_.Table;
    // The ids asked for below are spread over several pages; a combo that is not on the current
    // page is not found and is skipped.
    const auto fill = [this, &table](uint8_t id, const QStringList& texts) {
        if (auto* box
            = dynamic_cast<Vector_Combo_Box*>(Item_Of(Pool_Kind::Combos, table.Find_Object(id, Object_Kind::Combo)))) {
            box->Items = texts;
            // Nothing is selected until a refresh brings the value. Update_3D_Level_Type_View
            // relies on this: with no text in the box it takes the type from the configuration.
            box->Set_Item_Index(-1);
        }
    };
    if (table.Mode == Window_Mode_3D::Configuration) {
        fill(6, RPM_Source_List(Program_Variant::Sorvik));
        fill(35, Injector_Type_List());
        QStringList levels;
        for (const Level_Sensor_Box_Class& type : Level_Sensor_Table())
            levels << type.Name;
        fill(67, levels);
        fill(98, MAP_Sensor_Choices());
        // This list starts at its first entry instead of the -1 that fill leaves.
        if (auto* map = dynamic_cast<Vector_Combo_Box*>(
                Item_Of(Pool_Kind::Combos, table.Find_Object(Element_Map_Type, Object_Kind::Combo))))
            map->Set_Item_Index(0);
        fill(103, Lambda_Type_List());
        const Value_Inputs in = Services().Value_Sources();
        QStringList modes;
        // The entries keep the order of the keys, since Set_3D_CFG_List_Index later passes on a
        // bare list index together with the same Yellow_Wire_Modes.
        for (const QString& key : Fill_3D_YW_Mode_List(in.Yellow_Wire_Modes))
            modes << in.Text(key);
        fill(136, modes);
    }
    // This part runs for the tools pages as well, so group names and track ranges do not depend on
    // the mode.
    for (int i = 1; i <= table.Element_Count; ++i) {
        const Element_Record& record = table.Record(i);
        for (int k = 0; k < record.Object_Count; ++k) {
            const Object_Entry& object = record.Objects[static_cast<size_t>(k)];
            Vector_Item* item = Item_Of(Pool_Of(static_cast<Object_Kind>(object.Kind)), object.Pool_Index);
            if (auto* radio = dynamic_cast<Vector_Radio_Button*>(item))
                radio->Group_Name = Radio_Group(record.Element_Id);
            else if (auto* track = dynamic_cast<Vector_Track_Bar*>(item)) {
                // The level thresholds are raw 10-bit readings.
                track->Min = 0;
                track->Max = 1023;
            }
        }
    }
    // Comes last because it reads the level type list filled above.
    if (table.Mode == Window_Mode_3D::Configuration && Model_.Current_Page_Id == Level_Page)
        Update_3D_Level_Type_View();
}

// Each key is a pool and an index in it. A key without an item on the page, or with an item of
// another type, is passed over, so the values may name more than the page has.
void TForm_3D_CFG::Apply_Values(const Page_Values& values)
{
    for (const auto& [key, text] : values.Texts) {
        Vector_Item* item = Item_Of(key.first, key.second);
        if (auto* label = dynamic_cast<Vector_Label*>(item)) {
            label->Set_Text(text);
            Fit_3D_Label_Font(*label, 11, true);
        } else if (auto* box = dynamic_cast<Vector_Text_Box*>(item)) {
            // While the user types, a refresh usually brings the very text that is already in the
            // box; skipping it leaves the box and its cursor alone.
            if (box->Text() != text)
                box->Set_Text(text);
        } else if (auto* combo = dynamic_cast<Vector_Combo_Box*>(item)) {
            // A value outside the list shows its text (the yellow wire's "Error") rather than an empty box.
            const int index = static_cast<int>(combo->Items.indexOf(text));
            // Cleared again as soon as the text is in the list, so that an earlier unlisted text
            // does not stay behind.
            combo->Unlisted_Text = index < 0 ? text : QString();
            combo->Set_Item_Index(index);
            // Asks for a repaint even if the index stays at -1 and only the unlisted text has
            // changed.
            combo->update();
        }
    }
    for (const auto& [key, checked] : values.Checked) {
        Vector_Item* item = Item_Of(key.first, key.second);
        // A radio button to be checked is set through its group. One to be unchecked fails this
        // test and goes on to the check box cast.
        if (auto* radio = dynamic_cast<Vector_Radio_Button*>(item); radio && checked)
            radio->Set_Checked_In_Group();
        else if (auto* check = dynamic_cast<Vector_Check_Box*>(item))
            check->Set_Checked(checked);
    }
    for (const auto& [key, position] : values.Positions)
        if (auto* track = dynamic_cast<Vector_Track_Bar*>(Item_Of(key.first, key.second)))
            track->Set_Value(position);
    for (const auto& [key, hint] : values.Hints)
        if (Vector_Item* item = Item_Of(key.first, key.second))
            item->setToolTip(hint);
    for (const auto& [frame, shown] : values.Frames)
        if (Vector_Item* item = Item_Of(Pool_Kind::Frames, frame))
            item->setVisible(shown);
    // Runs after the hints and writes the same tooltip, so for an item that has both, the
    // out-of-range note replaces the hint. Select_3D_CFG_Element then shows that note as help.
    for (const auto& [key, note] : values.Outside)
        if (Vector_Item* item = Item_Of(key.first, key.second))
            item->setToolTip(note);
    // An unset value leaves the options as they are; only a value of true or false shows or hides
    // them.
    if (values.YW_Options_Shown)
        Show_3D_YW_Options(*values.YW_Options_Shown);
}

// The order matters: availability comes before the values, the values before the dependent
// enabling that reads a combo's text, and the enabled flags before Apply_Enabled carries them to
// the items.
void TForm_3D_CFG::Refresh_3D_CFG_Page()
{
    Element_Table_3D& table = Model_.Table;
    if (Model_.Mode() == Window_Mode_3D::Closed || table.Element_Count == 0)
        return;
    // Set until the end of the method. A return added in between would leave it set, and the
    // handlers would go on ignoring the user.
    Model_.Page_Building = true;
    Value_Inputs in = Services().Value_Sources();
    // Value_Sources() does not know the window's own state, so the limits and the car number
    // typing are added to the local copy.
    in.Limits = &Limits;
    in.Car_Number_Typing = Car_Number_Typing_;
    const bool configuration = table.Mode == Window_Mode_3D::Configuration;
    if (configuration)
        Apply_3D_CFG_Availability(table);
    Page_Values values;
    for (int position = 1; position <= table.Element_Count; ++position) {
        Show_3D_CFG_Element_Value(table, position, in, values);
        Show_3D_CFG_Out_Of_Range(table, position, in, values);
    }
    Apply_Values(values);
    if (configuration && in.Cfg) {
        // Read after Apply_Values, so this is the injector type of the present configuration and
        // not the one shown before the refresh.
        const auto* type = dynamic_cast<Vector_Combo_Box*>(
            Item_Of(Pool_Kind::Combos, table.Find_Object(Element_Inject_Type, Object_Kind::Combo)));
        Enable_3D_CFG_Dependents(table, *in.Cfg, in.Firmware_Version, type ? type->Text() : QString());
        Services().Injection_Kind_Shown(in.Cfg->MonoInject && !in.Cfg->NoSequentInject);
    }
    // A refresh while locked (a configuration read meanwhile) keeps the controls frozen.
    const bool not_served = Settings_Not_Served();
    Apply_Enabled(Page_Locked_ || not_served);
    if (not_served)
        Help_Label_->Set_Text(in.Text(QStringLiteral("CFG_3D_Not_Served")));
    // A fresh set of values, so that the texts and checks applied above are not applied a second
    // time with the markers.
    Page_Values frames;
    for (int position = 1; position <= table.Element_Count; ++position)
        Show_3D_CFG_Default_Markers(table, position, in, frames);
    Apply_Values(frames);
    Model_.Page_Building = false;
}

// The lock overrides the record's Enabled flag without changing it, so a later call with locked
// false brings back the state each element had. Objects of a kind that does not follow the flag
// are left alone.
void TForm_3D_CFG::Apply_Enabled(bool locked)
{
    const Element_Table_3D& table = Model_.Table;
    for (int position = 1; position <= table.Element_Count; ++position) {
        const Element_Record& record = table.Record(position);
        for (int k = 0; k < record.Object_Count; ++k) {
            const Object_Entry& object = record.Objects[static_cast<size_t>(k)];
            const auto kind = static_cast<Object_Kind>(object.Kind);
            if (Object_Follows_Enabled(kind))
                if (Vector_Item* item = Item_Of(Pool_Of(kind), object.Pool_Index))
                    item->setEnabled(!locked && record.Enabled != 0);
        }
    }
}

// Hides or shows everything that belongs to an element: its panel, its objects and the panels
// behind its value labels. Frames are only hidden here; showing an element does not bring its
// frame back, which is left to the frames part of Apply_Values. An id that is not on the page has
// position 0 and changes nothing.
void TForm_3D_CFG::Set_Element_Items_Visible(uint8_t id, bool visible)
{
    const Element_Table_3D& table = Model_.Table;
    const int position = table.Find_Element(id);
    if (position == 0)
        return;
    const Element_Record& record = table.Record(position);
    if (Vector_Item* panel = Item_Of(Pool_Kind::Panels, record.Panel_Index))
        panel->setVisible(visible);
    for (int k = 0; k < record.Object_Count; ++k) {
        const Object_Entry& object = record.Objects[static_cast<size_t>(k)];
        if (Vector_Item* item = Item_Of(Pool_Of(static_cast<Object_Kind>(object.Kind)), object.Pool_Index))
            item->setVisible(visible);
        // A Value_Panel of 0 means the label has no panel of its own.
        if (object.Kind == static_cast<uint8_t>(Object_Kind::Value_Label) && object.Value_Panel)
            if (Vector_Item* panel = Item_Of(Pool_Kind::Panels, object.Value_Panel))
                panel->setVisible(visible);
        // A hidden element shows no frame either.
        if (!visible && object.Frame)
            if (Vector_Item* frame = Item_Of(Pool_Kind::Frames, object.Frame))
                frame->setVisible(false);
    }
}

void TForm_3D_CFG::Show_3D_YW_Options(bool show)
{
    for (uint8_t id : { uint8_t(137), uint8_t(138) })
        Set_Element_Items_Visible(id, show);
}

// The two sets exclude each other: with software true, 69, 70, 79 and 81 are hidden and 93 to 97
// are shown, and with false it is the other way round.
void TForm_3D_CFG::Show_3D_Software_Level_Elements(bool software)
{
    for (uint8_t id : { uint8_t(69), uint8_t(70), uint8_t(79), uint8_t(81) })
        Set_Element_Items_Visible(id, !software);
    for (uint8_t id : { uint8_t(93), uint8_t(94), uint8_t(95), uint8_t(96), uint8_t(97) })
        Set_Element_Items_Visible(id, software);
}

void TForm_3D_CFG::Update_3D_Level_Type_View()
{
    const auto* box = dynamic_cast<Vector_Combo_Box*>(
        Item_Of(Pool_Kind::Combos, Model_.Table.Find_Object(Element_Level_Type, Object_Kind::Combo)));
    // The box goes before the configuration, so the view follows what the user sees selected.
    QString type = box ? box->Text() : QString();
    // Before the first refresh the box is empty: the configuration's type decides.
    if (type.isEmpty())
        if (const Value_Inputs in = Services().Value_Sources(); in.Cfg)
            type = in.Cfg->Level_Type;
    Show_3D_Software_Level_Elements(type == Software_Level_Name);
}

void TForm_3D_CFG::Apply_3D_Level_Type()
{
    const auto* box = dynamic_cast<Vector_Combo_Box*>(
        Item_Of(Pool_Kind::Combos, Model_.Table.Find_Object(Element_Level_Type, Object_Kind::Combo)));
    Value_Inputs in = Services().Value_Sources();
    if (!box || !in.Cfg)
        return;
    // A copy that the call below may change; comparing it with the original afterwards avoids
    // setting a mode that is already in force.
    int mode = in.Level_Mode;
    // The leading :: picks the free function. Without it the name would resolve to this method,
    // which takes no arguments. A result of false ends here, with mode and view left as they were.
    if (!::Apply_3D_Level_Type(*in.Cfg, box->Text(), mode))
        return;
    if (mode != in.Level_Mode)
        Services().Set_Level_Mode(mode);
    Update_3D_Level_Type_View();
}

// Renews the mode display alone, without a full page refresh, so that it can follow the live data
// cheaply.
void TForm_3D_CFG::Show_3D_Level_Mode()
{
    if (!Model_.Page_Shown() || Model_.Current_Page_Id != Level_Page)
        return;
    Page_Values values;
    ::Show_3D_Level_Mode(Model_.Table, Services().Value_Sources(), values);
    Apply_Values(values);
}

// Only labels named by Live_Value_Texts are written. The text goes in directly, without the font
// fitting that Apply_Values does.
void TForm_3D_CFG::Update_3D_CFG_Live_Values(const Live_Readings& live)
{
    for (const auto& [label, text] : Live_Value_Texts(Model_.Table, live))
        if (auto* item = dynamic_cast<Vector_Label*>(Item_Of(Pool_Kind::Labels, label)))
            item->Set_Text(text);
}

// Draws one bar in the size of the first image and gives it to all images of the page. Without an
// image, or with a full value of 0 or less, the images keep what they show.
void TForm_3D_CFG::Draw_3D_Level_Bar(long long value, long long full)
{
    std::vector<Vector_Image*> images;
    for (const Page_Control& control : Model_.Table.Controls)
        if (control.Pool == Pool_Kind::Images)
            if (auto* image = dynamic_cast<Vector_Image*>(Item_Of(Pool_Kind::Images, control.Pool_Index)))
                images.push_back(image);
    if (images.empty() || full <= 0)
        return;
    // At least 1 by 1 pixel: a QImage of zero width or height is null and cannot be painted on.
    const QSize size(std::max(1, static_cast<int>(images.front()->Width())),
        std::max(1, static_cast<int>(images.front()->Height())));
    // A new QImage holds uninitialised pixels, so it is cleared first; the part beyond the filled
    // width stays transparent.
    QImage bar(size, QImage::Format_ARGB32_Premultiplied);
    bar.fill(Qt::transparent);
    QPainter painter(&bar);
    painter.fillRect(
        QRect(0, 0, Level_Bar_Width(value, full, size.width()), size.height()), Services().Level_Bar_Colour());
    // Painting has to be finished before the image is handed out.
    painter.end();
    for (Vector_Image* image : images)
        image->Set_Image(bar);
}

// An unknown level leaves the last reading on the page. The two sensor kinds write to different
// labels and scale the bar differently: against 1023 for the hardware sensor, against the
// configured reference for the software one.
void TForm_3D_CFG::Show_Gas_Level(const Gas_Level_3D& level, bool software)
{
    if (!level.Known || !Model_.Page_Shown() || Model_.Current_Page_Id != Level_Page)
        return;
    const Element_Table_3D& table = Model_.Table;
    if (!software) {
        // Scales the raw reading from 0 to 1023 onto 0 to 5: 1023 gives 5.00 and 512 gives about
        // 2.50.
        if (auto* label = dynamic_cast<Vector_Label*>(
                Item_Of(Pool_Kind::Labels, table.Find_Object(Element_Level_Sensor_Value, Object_Kind::Value_Label))))
            label->Set_Text(Format_3D_Fixed(level.Level * 5.0 / 1023.0, 3, 2));
        Draw_3D_Level_Bar(level.Level, 1023);
        return;
    }
    // A count of 1125000 gives 1125000 * 32 / 3.6e9 = 0.01.
    if (auto* label = dynamic_cast<Vector_Label*>(
            Item_Of(Pool_Kind::Labels, table.Find_Object(Element_Level_Current, Object_Kind::Value_Label))))
        label->Set_Text(Format_3D_Fixed(level.Count * 32.0 / 3.6e9, 7, 5));
    const Value_Inputs in = Services().Value_Sources();
    // In other modes the label above is still renewed, but the bar keeps its last picture. A
    // Level_Reference of 0 is turned away by Draw_3D_Level_Bar.
    if (in.Level_Mode == Level_Mode_Work && in.Cfg)
        Draw_3D_Level_Bar(level.Level, in.Cfg->Level_Reference);
}

void TForm_3D_CFG::Live_Reply(const Live_State& live, int received)
{
    // The saved indicator follows each change of the controller's flag, whether the page is shown or not.
    if (live.Config_Not_Saved != Last_Not_Saved && !Services().ACB_Running())
        Show_3D_CFG_Save_State(live.Config_Not_Saved);
    // Kept even when no page is shown, because the next reply is compared with it.
    Last_Not_Saved = live.Config_Not_Saved;
    if (!Model_.Page_Shown() || Model_.Mode() != Window_Mode_3D::Configuration)
        return;
    Update_3D_CFG_Live_Values({ live.Engine_Speed, live.Vaporizer_Pressure, live.Manifold_Pressure });
    if (Model_.Current_Page_Id != Level_Page)
        return;
    const Value_Inputs in = Services().Value_Sources();
    // Taken from the configuration and not from the box, since this runs for each reply, whatever
    // the user has open on the page.
    const bool software = in.Cfg && in.Cfg->Level_Type == Software_Level_Name;
    Show_Gas_Level(Get_Gas_Level(live, received, in.Firmware_Version, software), software);
    // The mode caption follows the software sensor's mode as it changes.
    if (software && in.Level_Mode != Last_Level_Mode) {
        Last_Level_Mode = in.Level_Mode;
        Show_3D_Level_Mode();
    }
}

// Returns the position of the element that owns the tag, or 0 if there is none or it cannot be
// picked; callers drop their event on 0. While the page is locked the position is still returned
// although Select_3D_CFG_Element changes nothing, so callers that act on it need their own check
// of Page_Locked_.
int TForm_3D_CFG::Select_3D_CFG_Element_By_Tag(int tag)
{
    const Element_Table_3D& table = Model_.Table;
    const CFG_Tag_Owner owner = Find_3D_CFG_Element_By_Tag(table, tag, [this](Pool_Kind pool, uint8_t index) {
        const Vector_Item* item = Item_Of(pool, index);
        // An index without an item counts as tag 0.
        return item ? item->Tag : 0;
    });
    if (!Is_3D_CFG_Element_Pickable(table, owner.Position, owner.Position != 0))
        return 0;
    // In search mode only the selection moves; the highlight, help and range texts stay as they
    // are.
    if (Search_Mode_)
        Selection = owner.Position;
    else
        Select_3D_CFG_Element(owner.Position, owner.Object);
    return owner.Position;
}

// Position 0 clears the selection and the help. The object counts from 1 within the element; 0, or
// a number beyond its objects, takes them all.
void TForm_3D_CFG::Select_3D_CFG_Element(int position, int object)
{
    if (Page_Locked_)
        return;
    Element_Table_3D& table = Model_.Table;
    if (position < 0 || position > table.Element_Count)
        return;
    Selection = position;
    // All panels are dimmed first and the chosen one is lit afterwards, so the earlier selection
    // need not be remembered.
    for (int i = 1; i <= table.Element_Count; ++i)
        if (table.Record(i).Object_Count > 0)
            if (Vector_Item* panel = Item_Of(Pool_Kind::Panels, table.Record(i).Panel_Index))
                panel->setOpacity(0.2);
    if (position == 0) {
        Show_3D_CFG_Help_Range(false);
        return;
    }
    const Element_Record& record = table.Record(position);
    if (Vector_Item* panel = Item_Of(Pool_Kind::Panels, record.Panel_Index))
        panel->setOpacity(1);
    const Value_Inputs in = Services().Value_Sources();
    const Range_Texts range = Make_3D_CFG_Range(table.Mode, record.Element_Id, in);
    QString help;
    // Each call may replace the help text, so when all objects are taken, the last one that gives
    // help decides what is shown.
    const auto take = [&](const Object_Entry& entry) {
        const auto kind = static_cast<Object_Kind>(entry.Kind);
        Vector_Item* item = Item_Of(Pool_Of(kind), entry.Pool_Index);
        if (!item)
            return;
        const int id = record.Element_Id;
        if (table.Mode == Window_Mode_3D::Configuration && id == Element_PG_Yellow_Wire_Mode
            && (kind == Object_Kind::Caption_Label || kind == Object_Kind::Value_Label || kind == Object_Kind::Combo)) {
            // For this element the help depends on the mode set in the configuration, so it is
            // looked up by key and the item's tooltip is not used.
            const QString key = in.Cfg ? Yellow_Wire_Hint_Key(in.Cfg->PG_Yellow_Wire) : QString();
            help = key.isEmpty() ? QString() : in.Text(key);
            return;
        }
        if (!Object_Gives_Help(table.Mode, kind, id))
            return;
        help = item->toolTip();
        if (kind == Object_Kind::Button && table.Mode == Window_Mode_3D::Configuration
            && id == Element_Save_User_Data) {
            // With the car name 123 the help ends in "123.cfg" in quotes; without a name the label
            // text for the car number stands in its place.
            const QString car
                = in.Cfg && !in.Cfg->Car_Name.isEmpty() ? in.Cfg->Car_Name : in.Text(QStringLiteral("Label_Car_Num"));
            help += QStringLiteral(" \"") + car + QStringLiteral(".cfg\"");
        }
        const bool password_page = Model_.Current_Page_Id == 32 || Model_.Current_Page_Id == 41;
        if (table.Mode == Window_Mode_3D::Tools && password_page && kind != Object_Kind::Button)
            if (auto* prompt = dynamic_cast<Vector_Label*>(
                    Item_Of(Pool_Kind::Labels, table.Find_Object(Tool_PSW_Prompt, Object_Kind::Caption_Label)))) {
                // The caption belonging to the comments memo is stored under element 17, not under
                // the memo's own id.
                const auto* caption = dynamic_cast<Vector_Label*>(Item_Of(Pool_Kind::Labels,
                    table.Find_Object(id == Tool_PSW_Comments ? 17 : id, Object_Kind::Caption_Label)));
                // No value means that the prompt keeps its present text.
                if (const std::optional<QString> text = PSW_Prompt_For(id, caption ? caption->Text() : QString(),
                        in.Text(QStringLiteral("Label_PSW_Prompt")), in.Tools))
                    prompt->Set_Text(*text);
            }
        if (kind == Object_Kind::Text_Box && Text_Box_Takes_Focus(table.Mode, id)) {
            // If the box has a focusable child item, that child takes the focus over, so that
            // typed keys reach it.
            item->setFocus(Qt::MouseFocusReason);
            for (QGraphicsItem* child : item->childItems())
                if (child->flags() & QGraphicsItem::ItemIsFocusable)
                    child->setFocus(Qt::MouseFocusReason);
        }
    };
    if (object >= 1 && object <= record.Object_Count)
        take(record.Objects[static_cast<size_t>(object - 1)]);
    else
        for (int k = 0; k < record.Object_Count; ++k)
            take(record.Objects[static_cast<size_t>(k)]);
    Show_3D_CFG_Help_Range(true, help, range.Min, range.Factory, range.Max);
}

// No target means there is nowhere to move and the selection stays. Object 0 lets the whole
// element give its help, as no single object was pointed at.
void TForm_3D_CFG::Move_3D_CFG_Selection(int step)
{
    if (Page_Locked_)
        return;
    if (const std::optional<int> target = Move_3D_CFG_Target(Model_.Table, Selection, step))
        Select_3D_CFG_Element(*target, 0);
}

// Makes pointing at an object select its element. Like Finish_Tools_Page it adds connections on
// each call, so it should run once for each set of items.
void TForm_3D_CFG::Bind_Selection()
{
    const Element_Table_3D& table = Model_.Table;
    for (int position = 1; position <= table.Element_Count; ++position) {
        const Element_Record& record = table.Record(position);
        for (int k = 0; k < record.Object_Count; ++k) {
            const Object_Entry& object = record.Objects[static_cast<size_t>(k)];
            if (Vector_Item* item = Item_Of(Pool_Of(static_cast<Object_Kind>(object.Kind)), object.Pool_Index)) {
                connect(item, &Vector_Item::Mouse_Enter, this, [this, item] {
                    // An enter signal that arrives while a refresh is running is not the user's
                    // pointing and must not move the selection. The tag is read when the signal
                    // comes, not when it is bound.
                    if (!Model_.Page_Building)
                        Select_3D_CFG_Element_By_Tag(item->Tag);
                });
            }
        }
    }
}
