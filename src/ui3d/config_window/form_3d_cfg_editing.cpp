#include "config/car_file.h"
#include "config/configuration.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_label.h"
#include "ui3d/config_window/client_search_3d.h"
#include "ui3d/config_window/config_dependencies.h"
#include "ui3d/config_window/form_3d_cfg.h"

// Every change of a value goes the same way: the selected, editable element computes and holds its value, marks
// its code and writes its field; a write restarts the transmit timer; the page is refreshed in any case.
template <typename Change> void TForm_3D_CFG::Commit_3D_CFG_Change(Change change)
{
    Element_Table_3D& table = Model_.Table;
    if (Settings_Not_Served()) {
        Help_Label_->Set_Text(Services().Texts().Text(QStringLiteral("CFG_3D_Not_Served")));
        return;
    }
    if (Page_Locked_ || Selection < 1 || Selection > table.Element_Count)
        return;
    const Element_Record& record = table.Record(Selection);
    if (record.Object_Count == 0 || record.Editable == 0)
        return;
    // A disabled element (one the controller lacks, or one another setting switches off) changes nothing, by key
    // as little as by the mouse.
    if (table.Mode == Window_Mode_3D::Configuration && record.Enabled == 0)
        return;
    if (table.Mode == Window_Mode_3D::Configuration) {
        Value_Inputs in = Services().Value_Sources();
        if (!in.Cfg)
            return;
        Config_Edit_Context context { *in.Cfg, Model_.Changed_List, in.Firmware_Version, Limits, Blow_Off_Limits };
        const Config_Edit_Result result = change(context, record.Element_Id);
        if (result.Written) {
            Config_Dependency_Context dependencies { *in.Cfg, Model_.Changed_List, in.Firmware_Version, Limits,
                Blow_Off_Limits, [&table](int id) { return table.Available(id); }, Services().KR_Model(), &Services(),
                in.Level_Mode };
            // A value that stayed where it was leaves the fields it governs alone; the stamp follows any write.
            if (result.Changed) {
                Apply_3D_CFG_Dependencies(dependencies, record.Element_Id);
                After_3D_CFG_Dependencies(record.Element_Id, in, dependencies.Level_Mode);
            } else {
                Services().Stamp_Save_Date_And_ID();
            }
            // Offline the change stays in memory only, until a save or a transmission takes it.
            if (!Services().Link_Connected())
                Services().Keep_Unsent_Edit();
            Restart_3D_CFG_Timer();
        }
    }
    Refresh_3D_CFG_Page();
}

// What the dependent rules leave to the window: the level sensor's mode and view, the MAP type shown.
void TForm_3D_CFG::After_3D_CFG_Dependencies(uint8_t id, const Value_Inputs& in, int level_mode)
{
    if (id == Element_Level_Type) {
        if (level_mode != in.Level_Mode)
            Services().Set_Level_Mode(level_mode);
        Update_3D_Level_Type_View();
    } else if (id == Element_Pressure_1_Bar && in.Cfg) {
        if (auto* map = dynamic_cast<Vector_Combo_Box*>(
                Item_Of(Pool_Kind::Combos, Model_.Table.Find_Object(Element_Map_Type, Object_Kind::Combo))))
            map->Set_Item_Index(static_cast<int>(map->Items.indexOf(Match_3D_MAP_Sensor_Type(in.Cfg->Pressure_1_Bar))));
    }
}

void TForm_3D_CFG::Set_3D_CFG_Text(const QString& text)
{
    Element_Table_3D& table = Model_.Table;
    if (Page_Locked_ || Selection < 1 || Selection > table.Element_Count)
        return;
    const Element_Record& record = table.Record(Selection);
    if (record.Object_Count == 0 || record.Editable == 0 || table.Mode != Window_Mode_3D::Configuration)
        return;
    const uint8_t id = record.Element_Id;
    Value_Inputs in = Services().Value_Sources();
    if (!in.Cfg)
        return;
    Configuration_Class& cfg = *in.Cfg;
    if (id == Element_User_Find) {
        Client_Search_3D* search = Services().Client_Search();
        if (!search)
            return;
        bool found = true;
        if (text.isEmpty()) {
            // An empty search text clears the client and keeps the search open for the next text.
            CFG_Clear_Client_Texts(cfg);
            search->Search_Mode = true;
        } else {
            found = search->Find(text, Model_.Current_Page_Id);
            // A folder without car files has nobody to find: the car shown stays as it is.
            if (!search->No_Car_Files)
                cfg.Car_Name = search->Car_Number;
            if (search->Search_Mode && !Search_Mode_)
                Set_3D_CFG_Search_Mode(true);
        }
        Refresh_3D_CFG_Page();
        Show_Client_Matches(text);
        // A miss empties the car: the fitter is told that a new client starts, where the window's help is read.
        if (!found && !search->No_Car_Files)
            Help_Label_->Set_Text(Client_Miss_Text(text));
        return;
    }
    // Without a car number the car page empties the car and owner texts at every refresh (nothing names their
    // file): the fitter is asked for the number first instead of seeing the typed text vanish.
    if (!Search_Mode_ && id != Element_Car_Num && cfg.Car_Name.isEmpty() && Client_Text_Element(id)) {
        Refresh_3D_CFG_Page();
        Range_Label_->Set_Text(
            Services().Texts().Text(QStringLiteral("Label_Car_Num")) + QStringLiteral(": type the car number first"));
        return;
    }
    if (Search_Mode_ || !Set_3D_CFG_Client_Text(cfg, id, text)) {
        Commit_3D_CFG_Change([&text](Config_Edit_Context& context, uint8_t element) {
            return Set_3D_CFG_Config_Combo_Text(context, element, text);
        });
        return;
    }
    if (id == Element_Car_Num) {
        Car_Number_Typing_ = true;
        Services().Car_Number_Typed(!text.isEmpty());
    }
    if (!Model_.Changed_List.empty()) {
        Services().Stamp_Save_Date_And_ID();
        Restart_3D_CFG_Timer();
    }
    Refresh_3D_CFG_Page();
}

void TForm_3D_CFG::Leave_3D_Car_Number(bool refresh)
{
    if (!std::exchange(Car_Number_Typing_, false))
        return;
    if (Configuration_Class* cfg = Services().Value_Sources().Cfg)
        Clear_3D_Car_Texts_Without_Number(*cfg);
    if (refresh)
        Refresh_3D_CFG_Page();
}

void TForm_3D_CFG::Set_3D_CFG_List_Index(int index)
{
    std::vector<int> modes = Services().Value_Sources().Yellow_Wire_Modes;
    Commit_3D_CFG_Change([index, &modes](Config_Edit_Context& context, uint8_t id) {
        return Set_3D_CFG_Config_List_Index(context, id, index, modes);
    });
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
                connect(box, &Vector_Check_Box::Changed, this, [this, box](bool checked) {
                    if (Model_.Page_Building || Select_3D_CFG_Element_By_Tag(box->Tag) == 0)
                        return;
                    Set_3D_CFG_Check(checked);
                });
            } else if (auto* track = dynamic_cast<Vector_Track_Bar*>(item); track && kind == Object_Kind::Track) {
                connect(track, &Vector_Track_Bar::Changed, this, [this, track](qreal value) {
                    if (Model_.Page_Building || Select_3D_CFG_Element_By_Tag(track->Tag) == 0)
                        return;
                    Set_3D_CFG_Level_Track(qRound(value));
                });
            }
        }
    }
}
