#include "ui3d/config_window/element_table.h"
#include <QDebug>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace
{

// Element names by id (index 0 is id 1).
constexpr const char* Configuration_Names[] = { "Element_RPM_Source", "Element_RPM_Sensitiv", "Element_RPM_AutoFilter",
    "Element_RPM_Filter", "Element_RPM_Set", "Element_RPM_Prescaler", "Element_RPM_Scaler", "Element_RPM_Virtual",
    "Element_PG_Temper", "Element_PG_Pressure", "Element_PG_RPM", "Element_PG_Time", "Element_PG_Delay",
    "Element_PG_Preheating", "Element_PG_Preheating_ms", "Element_PG_GAS_Hot_Engine", "Element_PG_GAS_Accident",
    "Element_GAS_Accident_Count", "Element_GAS_Accident_Current", nullptr, "Element_GP_Buzzer", "Element_GP_Pressure",
    "Element_GP_Pressure_High", "Element_GP_TempVap", "Element_GP_Time", "Element_GP_Link", "Element_GP_RPM_Current",
    "Element_GP_RPM_Temp", "Element_GP_RPM_Petrol", "Element_GP_RPM_Gas", "Element_GP_RPM_Petrol_Idle_ON",
    "Element_GP_RPM_Petrol_Idle", "Element_GP_Cut_Off_Mode_Time_ON", "Element_GP_Cut_Off_Mode_Time",
    "Element_Inject_Type", "Element_Inject_Num", "Element_Inject_Range", "Element_Inject_Start", "Element_Inject_Duty",
    "Element_Inject_Period", "Element_Inject_Accelerator", "Element_Inject_PMC", "Element_Inject_Auto",
    "Element_Inject_AutoTempGas", "Element_Inject_Corr", "Element_Inject_Corr_Count", "Element_Inject_Corr_Factor",
    "Element_Polarity_Pulse", "Element_Polarity_P", "Element_Polarity_N", "Element_SequentInjection",
    "Element_NoSequentInjection", "Element_MonoInjection", "Element_Petrol_Pass_ON", "Element_Petrol_Filter_ON",
    "Element_Petrol_Filter", "Element_Petrol_Filter_Factor", "Element_MAZDA_ON_Inject", "Element_MAZDA_Factor_Inject",
    "Element_Inject_Detect", "Element_Save_Map", "Element_Auto_Corr_Map", "Element_SaveMap_TempVap",
    "Element_SaveMap_RPM", "Element_SaveMap_RPM_From", "Element_SaveMap_RPM_To", "Element_Level_Type",
    "Element_Level_Low", "Element_Level_Invert", "Element_Level_90", "Element_Level_Scale", "Element_Lamp_Green5",
    "Element_Lamp_Green4", "Element_Lamp_Green3", "Element_Lamp_Green2", "Element_Lamp_Green1", "Element_Lamp_Yellow",
    "Element_Lamp_Red", "Element_Level_Sensor_Current", "Element_Level_Picture", "Element_Level_Sensor_Value",
    "Element_Level_Value_1", "Element_Level_Value_2", "Element_Level_Value_3", "Element_Level_Value_4",
    "Element_Level_Value_5", "Element_Level1", "Element_Level2", "Element_Level3", "Element_Level4", "Element_Level5",
    "Element_Program_Name", "Element_Level_Mode", "Element_Level_Current", "Element_Level_Etalon",
    "Element_LevelSensor_Clr", "Element_LevelSensor_Set", "Element_Map_Type", "Element_PressureVap",
    "Element_PressureCol", "Element_Pressure_1_Bar", "Element_Liambda_Sensor", "Element_Liambda_Type", "Element_LPG",
    "Element_CNG", "Element_Infl_Smaller", "Element_Infl_Bigger", "Element_Support", "Element_Infl_DiffPress_S",
    "Element_Infl_DiffPress_B", "Element_Supp_DiffPress", "Element_Infl_TempGas_S", "Element_Infl_TempGas_B",
    "Element_Supp_TempGas", "Element_Infl_Power", "Element_Supp_Power", "Element_Check_Sensor_Din",
    "Element_Check_Sensor_Stat", "Element_Sensor_OFF", "Element_Car_Num", "Element_Car_Model", "Element_Car_Engine",
    "Element_Car_Jet", "Element_Date_Save", "Element_Date_Mounting", "Element_User_Name", "Element_User_Phone",
    "Element_User_Address", "Element_Car_Comments", "Element_Clear_Comments", "Element_User_Find",
    "Element_User_Find_Again", "Element_Save_User_Data", "Element_User_View", "Element_PG_Yellow_Wire",
    "Element_PG_Yellow_Wire_Mode", "Element_PG_YW_Delay", "Element_PG_YW_Impulse", "Element_ST_Set",
    "Element_ST_Remains", "Element_ST_Clr", "Element_ST_Set_Button", "Element_ST_Refresh",
    "Element_Enrichment_Petrol_ON", "Element_Enrichment_Petrol_RPM", "Element_Enrichment_Petrol_mls",
    "Element_ST_Block_Gas", "Element_ST_Mileage", "Element_ST_Speed", "Element_Level_DIN1",
    "Element_GP_Pressure_High_ON", "Element_BO_On", "Element_BO_Valve", "Element_BO_Full_Group",
    "Element_BO_Press_High", "Element_BO_Press_Low", "Element_BO_Gas_Pulse", "Element_BO_Gas_Period",
    "Element_LANOS_ON_Inject", "Element_User_eMail", "Element_PG_Preheating_Temp", "Element_Check_Sensor_Spare",
    "Element_Level_Spacer" };
constexpr const char* Tools_Names[] = { "Tool_Errors_Current", "Tool_Errors_List", "Tool_Errors_Clear",
    "Tool_Port_Name_Caption", "Tool_Port_Name", "Tool_Search_Port", "Tool_Setup_Port", "Tool_Reply_Delay",
    "Tool_Language", "Tool_Setup_Font", "Tool_PSW_Prompt", "Tool_PSW_Input", "Tool_PSW_Pass2", "Tool_PSW_Name",
    "Tool_PSW_Phone", "Tool_PSW_Date", "Tool_PSW_Comm", "Tool_PSW_Comments", "Tool_Check_Password", "Tool_PSW_Clear",
    "Tool_PSW_Set", "Tool_LDR_Browse_File", "Tool_LDR_Progress", "Tool_LDR_File_Path", "Tool_LDR_File_Name",
    "Tool_LDR_File_Data", "Tool_LDR_File_Ver", "Tool_LDR_Check_Version", "Tool_LDR_Browse", "Tool_LDR_Load",
    "Tool_HLP_Inject_One", "Tool_HLP_Inject_All", "Tool_HLP_Diagram_Point_Sel", "Tool_HLP_Diagram_Point_Mov",
    "Tool_HLP_Diagram_Point_Esc", "Tool_HLP_Diagram_Mouse_Left", "Tool_HLP_Diagram_Mouse_Right", "Tool_HLP_Mouse_Right",
    "Tool_HLP_Minimize", "Tool_Help_PDF", "Tool_Help_JPG", "Tool_HLP_Quit", "Tool_ACB_Script", "Tool_ACB_Head_Step",
    "Tool_ACB_Head_Injector", "Tool_ACB_Head_Pause", "Tool_ACB_Head_Stabil", "Tool_ACB_Head_Compar", "Tool_ACB_Step_1",
    "Tool_ACB_Order_1", "Tool_ACB_Pause_1", "Tool_ACB_Stabil_1", "Tool_ACB_Compar_1", "Tool_ACB_Step_2",
    "Tool_ACB_Order_2", "Tool_ACB_Pause_2", "Tool_ACB_Stabil_2", "Tool_ACB_Compar_2", "Tool_ACB_Step_3",
    "Tool_ACB_Order_3", "Tool_ACB_Pause_3", "Tool_ACB_Stabil_3", "Tool_ACB_Compar_3", "Tool_ACB_Step_4",
    "Tool_ACB_Order_4", "Tool_ACB_Pause_4", "Tool_ACB_Stabil_4", "Tool_ACB_Compar_4", "Tool_ACB_Step_5",
    "Tool_ACB_Order_5", "Tool_ACB_Pause_5", "Tool_ACB_Stabil_5", "Tool_ACB_Compar_5", "Tool_ACB_Step_6",
    "Tool_ACB_Order_6", "Tool_ACB_Pause_6", "Tool_ACB_Stabil_6", "Tool_ACB_Compar_6", "Tool_ACB_Default",
    "Tool_ACB_Load", "Tool_ACB_Save", "Tool_About_Technic", "Tool_About_Technic_Name", "Tool_About_Firm_Address",
    "Tool_About_Firm_Phone", "Tool_About_Firm_eMail", "Tool_About_Firm_Site", "Tool_Color_Skin", "Tool_Color_Skin_Lamp",
    "Tool_Color_Font", "Tool_Color_Font_Lamp", "Tool_Color_General", "Tool_Color_General_Lamp", "Tool_Color_Item",
    "Tool_Color_Default", "Tool_Color_Date_OSC" };

struct Kind_Row {
    Element_Kind Kind;
    uint8_t Style;
    const char* Ids; // "2, 4, 9-13"
};

const Kind_Row Configuration_Kinds[] = {
    { Element_Kind::Caption, Style_Left, "48, 93, 135" },
    { Element_Kind::Caption, Style_Centre, "64, 71, 79, 92, 106-108, 162" },
    { Element_Kind::Caption, Style_Right, "124, 140" },
    { Element_Kind::Value, 0, "32, 34, 44, 56" },
    { Element_Kind::Value_RO, 0, "81-86" },
    { Element_Kind::Caption_Value, 0,
        "2, 4, 9-13, 15, 18, 22-25, 29, 30, 36-41, 46, 47, 57, 59, 63, 65, 66, 95, 101, 111, 114, 116, 137-139, 145, "
        "146, 148, 149, 155-158, 161" },
    { Element_Kind::Caption_Value_RO, 0, "1, 27, 94, 99, 100" },
    { Element_Kind::Caption_Value_Narrow, 0, "109, 110, 112, 113, 115" },
    { Element_Kind::Caption_Value_Button, 0, "19" },
    { Element_Kind::Caption_Combo, 0, "6, 35, 67, 98, 103, 136" },
    { Element_Kind::Caption_Text, 0, "120-123, 125-128, 131, 160" },
    { Element_Kind::Button, 0, "5, 7, 60, 96, 97, 130, 132-134, 141-143" },
    { Element_Kind::Check, Style_Left,
        "3, 8, 14, 16, 17, 21, 26, 28, 42, 43, 45, 49, 50, 54, 55, 58, 61, 62, 68-70, 102, 119, 144, 147, 150-154, "
        "159" },
    { Element_Kind::Check, Style_Right, "31, 33" },
    { Element_Kind::Radio, 0, "51-53, 104, 105, 117, 118" },
    { Element_Kind::Track, 0, "87-91" },
    { Element_Kind::Lamp, Lamp_Green, "72-76" },
    { Element_Kind::Lamp, Lamp_Yellow, "77" },
    { Element_Kind::Lamp, Lamp_Red, "78" },
    { Element_Kind::Image, 0, "80, 163" },
    { Element_Kind::Memo, 0, "129" },
};

const Kind_Row Tools_Kinds[] = {
    { Element_Kind::Caption, Style_Left, "1, 17, 84-87" },
    { Element_Kind::Caption, Style_Centre, "5, 11, 22, 43-49, 54, 59, 64, 69, 74, 82" },
    { Element_Kind::Caption, Style_Right, "4, 16, 83" },
    { Element_Kind::Value, 0, "24, 50-53, 55-58, 60-63, 65-68, 70-73, 75-78" },
    { Element_Kind::Caption_Value, 0, "8, 25-27, 31-39, 42" },
    { Element_Kind::Caption_Text, 0, "12-15" },
    { Element_Kind::Button, 0, "3, 7, 10, 20, 21, 29, 30, 40, 41, 79-81, 88, 90, 92, 95" },
    { Element_Kind::Check, Style_Left, "6, 19, 28, 96" },
    { Element_Kind::Combo, 0, "9, 94" },
    { Element_Kind::Lamp, Lamp_White, "89, 91, 93" },
    { Element_Kind::Memo, 0, "2, 18" },
    { Element_Kind::Progress, 0, "23" },
};

template <size_t N, size_t K>
std::array<Catalogue_Entry, N + 1> Make_Catalogue(const char* const (&names)[N], const Kind_Row (&rows)[K])
{
    std::array<Catalogue_Entry, N + 1> table {};
    for (const Kind_Row& row : rows) {
        for (const QString& part : QString::fromLatin1(row.Ids).split(QLatin1Char(','))) {
            const QStringList ends = part.trimmed().split(QLatin1Char('-'));
            const int first = ends.front().toInt();
            const int last = ends.back().toInt();
            for (int id = first; id <= last; ++id)
                table[static_cast<size_t>(id)] = { names[id - 1], row.Kind, row.Style };
        }
    }
    return table;
}

constexpr Group_Frame Group_Frames[] = {
    { 200, 1, "Group_RPM_Source" },
    { 201, 2, "Group_SwitchPG" },
    { 202, 3, "Group_SwitchGP" },
    { 203, 4, "Group_SwitchGP_RPM" },
    { 204, 5, "Group_Injection" },
    { 205, 6, "Group_Petrol_Inject_Type" },
    { 206, 7, "Group_Save_Map" },
    { 207, 8, "Group_Gas_Level_Set" },
    { 208, 9, "Group_PressureSensor" },
    { 209, 10, "Group_Liambda_Sensor" },
    { 210, 11, "Group_GasType" },
    { 211, 12, "Group_Infl_Supp" },
    { 212, 20, "Group_Press_Diff" },
    { 213, 19, "Group_Temp_Gas" },
    { 214, 21, "Group_Power" },
    { 215, 22, "Group_Date" },
    { 216, 23, "Group_Tools" },
    { 217, 24, "Group_Service_Time" },
    { 218, 25, "Group_BO_Gas" },
    { 219, 39, "Group_Setup_Ports" },
    { 220, 40, "Group_Reply" },
    { 221, 42, "Group_Loader" },
    { 222, 44, "Group_HLP_Inject" },
    { 223, 45, "Group_HLP_Diagram" },
    { 224, 48, "Group_About_Technic" },
    { 225, 49, "Group_About_Firm" },
    { 226, 50, "Group_Color_General" },
};

} // namespace

int Pool_Capacity(Pool_Kind pool)
{
    switch (pool) {
    case Pool_Kind::Circles:
    case Pool_Kind::Images:
        return 10;
    case Pool_Kind::Memos:
    case Pool_Kind::Progress_Bars:
        return 5;
    case Pool_Kind::Panels:
    case Pool_Kind::Frames:
        return 70;
    default:
        return 50;
    }
}

Pool_Kind Pool_Of(Object_Kind kind)
{
    switch (kind) {
    case Object_Kind::Combo:
        return Pool_Kind::Combos;
    case Object_Kind::Check:
        return Pool_Kind::Checks;
    case Object_Kind::Text_Box:
        return Pool_Kind::Text_Boxes;
    case Object_Kind::Radio:
        return Pool_Kind::Radios;
    case Object_Kind::Track:
        return Pool_Kind::Tracks;
    case Object_Kind::Button:
        return Pool_Kind::Buttons;
    case Object_Kind::Circle:
        return Pool_Kind::Circles;
    case Object_Kind::Image:
        return Pool_Kind::Images;
    case Object_Kind::Memo:
        return Pool_Kind::Memos;
    case Object_Kind::Progress:
        return Pool_Kind::Progress_Bars;
    default:
        return Pool_Kind::Labels;
    }
}

uint32_t Lamp_Colour(uint8_t code)
{
    switch (code) {
    case Lamp_Green:
        return 0xFF008000u;
    case Lamp_Yellow:
        return 0xFFFFFF00u;
    case Lamp_Red:
        return 0xFFFF0000u;
    case Lamp_White:
        return 0xFFFFFFFFu;
    default:
        return 0;
    }
}

const Catalogue_Entry* Element_Catalogue(Window_Mode_3D mode, uint8_t id)
{
    static const auto configuration = Make_Catalogue(Configuration_Names, Configuration_Kinds);
    static const auto tools = Make_Catalogue(Tools_Names, Tools_Kinds);
    const Catalogue_Entry* entry = nullptr;
    if (mode == Window_Mode_3D::Configuration && id < configuration.size())
        entry = &configuration[id];
    else if (mode == Window_Mode_3D::Tools && id < tools.size())
        entry = &tools[id];
    return entry && entry->Name ? entry : nullptr;
}

const Group_Frame* Group_Frame_Of_Call(uint8_t call_id)
{
    for (const Group_Frame& frame : Group_Frames)
        if (frame.Call_Id == call_id)
            return &frame;
    return nullptr;
}

Element_Record Compose_Record(const Catalogue_Entry& entry, uint8_t id, int width, int value_width)
{
    Element_Record record;
    record.Element_Id = id;
    record.Enabled = 1;
    const auto add = [&record](Object_Kind kind, uint8_t style, int object_width, bool frame, bool value_panel) {
        Object_Entry& object = record.Objects[record.Object_Count++];
        object.Kind = static_cast<uint8_t>(kind);
        object.Style = style;
        // A row narrower than its value field leaves the caption nothing, never a wrapped-around width.
        object.Width = static_cast<uint16_t>(std::clamp(object_width, 0, 0xFFFF));
        object.Frame = frame ? 1 : 0;
        object.Value_Panel = value_panel ? 1 : 0;
    };
    const int w = width;
    const int v = value_width;
    bool editable = true;
    switch (entry.Kind) {
    case Element_Kind::Caption:
        add(Object_Kind::Caption_Label, entry.Style, w, false, false);
        editable = false;
        break;
    case Element_Kind::Value:
    case Element_Kind::Value_RO:
        add(Object_Kind::Value_Label, Style_Centre, w, true, true);
        editable = entry.Kind == Element_Kind::Value;
        break;
    case Element_Kind::Caption_Value:
    case Element_Kind::Caption_Value_RO:
        add(Object_Kind::Caption_Label, Style_Right, w - v, false, false);
        add(Object_Kind::Value_Label, Style_Centre, v, true, true);
        editable = entry.Kind == Element_Kind::Caption_Value;
        break;
    case Element_Kind::Caption_Value_Narrow:
        add(Object_Kind::Caption_Label, Style_Centre, v, false, false);
        add(Object_Kind::Value_Label, Style_Centre, w - 2 * v, true, true);
        break;
    case Element_Kind::Caption_Value_Button:
        add(Object_Kind::Caption_Label, Style_Right, w - 145, false, false);
        add(Object_Kind::Value_Label, Style_Centre, 65, false, true);
        add(Object_Kind::Button, Style_Centre, 80, false, false);
        editable = false;
        break;
    case Element_Kind::Caption_Combo:
        add(Object_Kind::Caption_Label, Style_Right, w - v, false, false);
        add(Object_Kind::Combo, Style_Left, v, false, false);
        break;
    case Element_Kind::Caption_Text:
        add(Object_Kind::Caption_Label, Style_Right, w - v, false, false);
        add(Object_Kind::Text_Box, Style_Left, v, true, false);
        break;
    case Element_Kind::Button:
        add(Object_Kind::Button, Style_Centre, w, false, false);
        editable = false;
        break;
    case Element_Kind::Check:
        add(Object_Kind::Check, entry.Style, w, true, false);
        break;
    case Element_Kind::Combo:
        add(Object_Kind::Combo, Style_Right, w, true, false);
        break;
    case Element_Kind::Radio:
        add(Object_Kind::Radio, Style_Left, w, true, false);
        break;
    case Element_Kind::Track:
        add(Object_Kind::Track, Style_Vertical, w, false, false);
        break;
    case Element_Kind::Lamp:
        add(Object_Kind::Circle, entry.Style, w, false, false);
        editable = false;
        break;
    case Element_Kind::Image:
        add(Object_Kind::Image, 0, w, false, false);
        editable = false;
        break;
    case Element_Kind::Memo:
        add(Object_Kind::Memo, 0, w, false, false);
        break;
    case Element_Kind::Progress:
        add(Object_Kind::Progress, 0, w, false, false);
        break;
    }
    record.Editable = editable ? 1 : 0;
    return record;
}

Element_Table_3D::Element_Table_3D()
{
    Element_Available.fill(1);
    Element_Available[0] = 0;
}

void Element_Table_3D::Begin_Page()
{
    Element_Count = 0;
    Object_Serial = 0;
    Live_Value_List.clear();
    Refused = 0;
}

void Element_Table_3D::Set_Page_Metrics(
    double panel_width, double panel_height, int page_height, int width_percent, bool fit)
{
    Placement_State& p = Place;
    p = Placement_State {};
    p.Page_Width = (static_cast<int>(panel_width) - 6) * width_percent / 100;
    if (fit) {
        p.Cursor_X = 3;
        p.Cursor_Y = 3;
        p.Left_Margin = 0;
        // A page or panel of no size cannot be stretched: scale 1 and nothing placed.
        if (p.Page_Width <= 0 || page_height <= 0 || panel_width - 6 <= 0 || panel_height - 6 <= 0) {
            p.Nothing_To_Place = true;
            return;
        }
        p.Scale_X = (panel_width - 6) / p.Page_Width;
        p.Scale_Y = (panel_height - 6) / page_height;
        return;
    }
    p.Left_Margin = (static_cast<int>(panel_width) - p.Page_Width - 6) / 2;
    p.Cursor_X = p.Left_Margin + 3;
    p.Cursor_Y = (panel_height - page_height) / 2;
    p.Nothing_To_Place = p.Page_Width <= 0;
}

uint8_t Element_Table_3D::Create(Pool_Kind pool, Object_Kind kind, uint8_t element_id, uint8_t style, QRectF box)
{
    uint8_t& count = Pool_Counts[static_cast<size_t>(pool)];
    if (count >= Pool_Capacity(pool)) {
        ++Refused;
        qDebug() << "Configuration page: pool" << static_cast<int>(pool) << "is full";
        return 0;
    }
    ++count;
    Page_Control control;
    control.Pool = pool;
    control.Kind = kind;
    control.Pool_Index = count;
    control.Tag = ++Object_Serial;
    control.Element_Id = element_id;
    control.Style = style;
    control.Box = box;
    control.Scale = { Place.Scale_X, Place.Scale_Y };
    Controls.push_back(control);
    return count;
}

void Element_Table_3D::Add_Group_Frame(const Group_Frame& frame, bool opens, int width, int height)
{
    Placement_State& p = Place;
    if (!opens) {
        p.Inside_Group = false;
        p.Cursor_Y = p.Group_Top + height * p.Scale_Y;
        p.Cursor_X = p.Left_Margin + 3;
        return;
    }
    if (Element_Count >= Max_Element_Records) {
        ++Refused;
        qDebug() << "Configuration page: more than" << Max_Element_Records << "records";
        return;
    }
    Element_Record& record = Records[Element_Count++];
    record = Element_Record {};
    record.Element_Id = frame.Frame_Number;
    p.Inside_Group = true;
    p.Group_Top = p.Cursor_Y;
    record.Panel_Index = Create(Pool_Kind::Group_Boxes, Object_Kind::Plain_Label, frame.Frame_Number, 0,
        QRectF(p.Cursor_X, p.Cursor_Y, width, height));
}

void Element_Table_3D::Add_Element(uint8_t id, bool ends_row, int width, int height, int value_width)
{
    if (Place.Nothing_To_Place)
        return;
    if (const Group_Frame* frame = Group_Frame_Of_Call(id)) {
        Add_Group_Frame(*frame, ends_row, width, height);
        return;
    }
    const Catalogue_Entry* entry = Element_Catalogue(Mode, id);
    if (!entry) {
        qDebug() << "Configuration page: no element" << id << "in mode" << static_cast<int>(Mode);
        return;
    }
    if (Element_Count >= Max_Element_Records) {
        ++Refused;
        qDebug() << "Configuration page: more than" << Max_Element_Records << "records";
        return;
    }
    Element_Record& record = Records[Element_Count++];
    record = Compose_Record(*entry, id, width, value_width);

    Placement_State& p = Place;
    const double sx = p.Scale_X;
    const double sy = p.Scale_Y;
    double x = p.Cursor_X;
    double y = p.Cursor_Y;
    if (p.Inside_Group) {
        x += 5 * sx;
        y += 20 * sy;
    }
    record.Panel_Index = Create(Pool_Kind::Panels, Object_Kind::Plain_Label, id, 0, QRectF(x, y, width, height));
    for (int k = 0; k < record.Object_Count; ++k) {
        Object_Entry& object = record.Objects[static_cast<size_t>(k)];
        const auto kind = static_cast<Object_Kind>(object.Kind);
        const double frame_x = x + 3;
        const double frame_y = y + 3;
        if (object.Frame) {
            const QRectF box = kind == Object_Kind::Check || kind == Object_Kind::Radio
                ? QRectF(frame_x + 2.5, frame_y + 2, 20, height - 10)
                : QRectF(frame_x, frame_y, object.Width - 6, height - 6);
            object.Frame = Create(Pool_Kind::Frames, Object_Kind::Plain_Label, id, 0, box);
        }
        const QRectF control_box(frame_x + 3 * sx, frame_y + 3 * sy, object.Width - 12, height - 12);
        if (kind == Object_Kind::Value_Label && object.Value_Panel)
            object.Value_Panel = Create(Pool_Kind::Panels, Object_Kind::Plain_Label, id, 0, control_box);
        object.Pool_Index = Create(Pool_Of(kind), kind, id, object.Style, control_box);
        if (kind == Object_Kind::Value_Label && Mode == Window_Mode_3D::Configuration
            && (id == 1 || id == 27 || id == 99 || id == 100) && object.Pool_Index)
            Live_Value_List.emplace_back(id, object.Pool_Index);
        x = x + 3 + (object.Width - 3) * sx;
    }
    if (ends_row) {
        p.Cursor_Y += height * sy;
        p.Cursor_X = p.Left_Margin + 3;
    } else {
        p.Cursor_X += width * sx;
    }
}

void Element_Table_3D::Destroy_Objects()
{
    Live_Value_List.clear();
    Controls.clear();
    Pool_Counts.fill(0);
}

int Element_Table_3D::Find_Element(uint8_t id) const
{
    for (int i = 1; i <= Element_Count; ++i)
        if (Record(i).Element_Id == id)
            return i;
    return 0;
}

const Object_Entry* Element_Table_3D::Find_Entry(uint8_t id, Object_Kind kind) const
{
    const int index = Find_Element(id);
    if (!index)
        return nullptr;
    const Element_Record& record = Record(index);
    for (int k = 0; k < record.Object_Count; ++k)
        if (record.Objects[static_cast<size_t>(k)].Kind == static_cast<uint8_t>(kind))
            return &record.Objects[static_cast<size_t>(k)];
    return nullptr;
}

uint8_t Element_Table_3D::Find_Object(uint8_t id, Object_Kind kind) const
{
    const Object_Entry* entry = Find_Entry(id, kind);
    return entry ? entry->Pool_Index : 0;
}

uint8_t Element_Table_3D::Find_Object_Panel(uint8_t id, Object_Kind kind) const
{
    const Object_Entry* entry = Find_Entry(id, kind);
    return entry ? entry->Value_Panel : 0;
}

const Page_Control* Element_Table_3D::Control_Of_Tag(uint8_t tag) const
{
    // Tags count from 1 in creation order.
    if (tag == 0 || tag > Controls.size())
        return nullptr;
    return &Controls[tag - 1];
}

const Page_Control* Element_Table_3D::Control_Of(Pool_Kind pool, uint8_t index) const
{
    for (const Page_Control& control : Controls)
        if (control.Pool == pool && control.Pool_Index == index)
            return &control;
    return nullptr;
}

Page_Control* Element_Table_3D::Control_Of(Pool_Kind pool, uint8_t index)
{
    return const_cast<Page_Control*>(std::as_const(*this).Control_Of(pool, index));
}

int Element_Table_3D::Record_Of_Tag(uint8_t tag) const
{
    const Page_Control* control = Control_Of_Tag(tag);
    if (!control)
        return 0;
    for (int i = 1; i <= Element_Count; ++i) {
        const Element_Record& record = Record(i);
        if (record.Object_Count == 0)
            continue;
        for (int k = 0; k < record.Object_Count; ++k) {
            const Object_Entry& object = record.Objects[static_cast<size_t>(k)];
            if (Pool_Of(static_cast<Object_Kind>(object.Kind)) == control->Pool
                && object.Pool_Index == control->Pool_Index)
                return i;
        }
    }
    return 0;
}
