#include "ui3d/config_window/config_enabling.h"
#include "config/configuration.h"
#include "config/option_lists.h"
#include "link/firmware_version.h"
#include "ui3d/config_window/config_helpers.h"
#include "ui3d/kr_model_3d.h"

void Set_3D_CFG_Element_Enabled(Element_Table_3D& table, int position, bool enabled)
{
    if (position >= 1 && position <= table.Element_Count)
        table.Record(position).Enabled = enabled ? 1 : 0;
}

void Enable_3D_CFG_Element(Element_Table_3D& table, uint8_t id, bool enabled)
{
    Set_3D_CFG_Element_Enabled(table, table.Find_Element(id), enabled);
}

void Apply_3D_CFG_Availability(Element_Table_3D& table)
{
    for (int position = 1; position <= table.Element_Count; ++position) {
        const Element_Record& record = table.Record(position);
        // Group frames carry their frame number in the id.
        if (record.Object_Count > 0 && record.Element_Id >= 1 && record.Element_Id <= Available_Flag_Count)
            Set_3D_CFG_Element_Enabled(table, position, table.Available(record.Element_Id));
    }
}

void Enable_3D_CFG_Dependents(
    Element_Table_3D& table, const Configuration_Class& c, int firmware_version, const QString& injector_type_text)
{
    const auto on = [&table](uint8_t id, bool enabled) { Enable_3D_CFG_Element(table, id, enabled); };
    const auto a = [&table](int id) { return table.Available(id); };
    on(15, c.PG_Preheating);
    if (a(161))
        on(161, c.PG_Preheating);
    on(4, !c.RPM_AutoFilter);
    if (a(2))
        on(2, !c.RPM_Virtual);
    if (a(5))
        on(5, !c.RPM_Virtual);
    if (a(17))
        on(18, c.PG_GAS_Accident);
    on(29, c.GP_RPM_Temp);
    on(30, c.GP_RPM_Temp);
    on(32, c.GP_RPM_Petrol_Idle_ON);
    on(34, c.GP_Cut_Off_Mode_Time_ON);
    if (table.Find_Object(35, Object_Kind::Combo)) {
        const bool free_type = injector_type_text == Injector_Type_List().last();
        for (uint8_t id : { 38, 39, 40 })
            on(id, free_type);
        on(41, free_type && c.Inject_PMC);
    }
    on(44, c.Inject_Auto);
    on(46, c.Inject_Corr);
    on(47, c.Inject_Corr);
    const bool sequential = !c.NoSequentInject && !c.MonoInject;
    const bool not_sequential = c.NoSequentInject && !c.MonoInject;
    const bool mono = !c.NoSequentInject && c.MonoInject;
    if (sequential) {
        for (uint8_t id : { 61, 62, 55, 58, 159 })
            if (a(id))
                on(id, true);
        on(54, false);
    } else if (not_sequential) {
        for (uint8_t id : { 61, 62, 55, 58, 159 })
            on(id, false);
        if (a(54))
            on(54, true);
    } else if (mono) {
        for (uint8_t id : { 61, 62, 54, 55, 58, 159 })
            on(id, false);
    }
    on(56, c.Petrol_Filter_ON);
    if (a(57))
        on(57, c.Petrol_Filter_ON);
    on(59, c.MAZDA_ON_Inject || c.LANOS_ON_Inject);
    const bool software = c.Level_Type == Software_Level_Name;
    for (uint8_t id : { 69, 70, 87, 88, 89, 90, 91 })
        on(id, !software);
    on(95, software);
    on(145, a(144) && c.Enrichment_Petrol_ON);
    on(146, a(144) && c.Enrichment_Petrol_ON);
    for (uint8_t id : { 154, 155, 156, 157, 158 })
        on(id, c.Blow_Off_Mode_ON);
    if (Version_Has_Blow_Off(firmware_version))
        on(23, c.GP_Pressure_High_ON);
}

std::optional<Element_Group> Element_Group_Of(uint8_t id)
{
    using G = Element_Group;
    switch (id) {
    case 2: // sensitivity
    case 5: // its set button
        return G::RPM_Sensitivity;
    case 3: // automatic filter
    case 4: // filter
        return G::RPM_Filter;
    case 8: // virtual RPM
    case 26: // injector link
        return G::Gas_Injector_Link;
    case 15:
        return G::Preheating;
    case 16: // hot-engine start
    case 139:
    case 140:
    case 141:
    case 142:
    case 143:
        return G::Service_Time;
    case 17:
        return G::Gas_Accident;
    case 18: // gas-accident count and current
    case 19:
    case 58: // MAZDA injection and factor
    case 59:
        return G::MAZDA_Injection;
    case 23: // high pressure, idle and cut-off switch-back, petrol filter factor
    case 31:
    case 32:
    case 33:
    case 34:
    case 57:
        return G::High_Pressure_Switch_Back;
    case 24:
        return G::Vaporizer_Switch_Back;
    case 28: // temporary gas/petrol RPM switching and the map-recording RPM range
    case 29:
    case 30:
    case 64:
    case 65:
    case 66:
        return G::Save_Map_RPM;
    case 42:
        return G::Injector_PMC;
    case 43:
        return G::Automatic_Injection;
    case 44:
        return G::Automatic_Injection_Value;
    case 45:
    case 46:
    case 47:
        return G::Injection_Correction;
    case 54: // petrol pass, filter option and value
    case 55:
    case 56:
        return G::Petrol_Filter;
    case 60:
        return G::Injection_Detection;
    case 62:
        return G::Automatic_Map_Correction;
    case 105: // CNG, the power support and influence
    case 115:
    case 116:
        return G::Power_Input;
    case 144:
    case 145:
    case 146:
        return G::Enrichment;
    case 147: // gas block, mileage, speed, DIN-1 level input
    case 148:
    case 149:
    case 150:
        return G::ST_Mileage;
    case 151:
    case 152:
    case 153:
    case 154:
    case 155:
    case 156:
    case 157:
    case 158:
        return G::Blow_Off;
    case 159:
        return G::LANOS_Inject;
    case 161:
        return G::Preheating_Temp;
    default:
        return std::nullopt;
    }
}

void Set_3D_CFG_Availability(
    std::array<uint8_t, Available_Flag_Count + 1>& available, const Availability_Inputs& controller)
{
    available.fill(1);
    available[0] = 0;
    KR_3D_Set_Elements(available, controller.Version);
    for (int id = 1; id <= Available_Flag_Count; ++id)
        if (const std::optional<Element_Group> group = Element_Group_Of(uint8_t(id)))
            if (!Group_Available(*group, controller))
                available[size_t(id)] = 0;
}

bool Object_Follows_Enabled(Object_Kind kind)
{
    const auto k = static_cast<uint8_t>(kind);
    return (k >= 1 && k <= 8) || kind == Object_Kind::Memo;
}
