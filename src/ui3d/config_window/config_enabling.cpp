/*
 * Turns the identified controller and the current configuration into the Enabled bytes of a page's
 * elements. Set_3D_CFG_Availability builds the per-id flags from the capability groups,
 * Apply_3D_CFG_Availability gives them to the records, and Enable_3D_CFG_Dependents then overrides
 * single records by the settings. That order matters: applying the flags after the settings would
 * enable again what a setting had switched off. All byte writes end in Set_3D_CFG_Element_Enabled,
 * whose range check lets the rules name elements that the current page does not hold.
 */
#include "ui3d/config_window/config_enabling.h"
#include "config/configuration.h"
#include "config/option_lists.h"
#include "link/firmware_version.h"
#include "ui3d/config_window/config_helpers.h"
#include "ui3d/config_window/element_ids.h"
#include "ui3d/kr_model_3d.h"

void Set_3D_CFG_Element_Enabled(Element_Table_3D& table, int position, bool enabled)
{
    if (position >= 1 && position <= table.Element_Count)
        table.Record(position).Enabled = enabled ? 1 : 0;
}

void Enable_3D_CFG_Element(Element_Table_3D& table, uint8_t id, bool enabled)
{
    // Relies on Find_Element giving a position outside 1 to Element_Count for an id that is not on
    // the page; the range check then drops the write.
    Set_3D_CFG_Element_Enabled(table, table.Find_Element(id), enabled);
}

void Apply_3D_CFG_Availability(Element_Table_3D& table)
{
    // Works by position, so each record is looked at once. Records without objects, and ids
    // outside the flag range, keep the byte they had.
    for (int position = 1; position <= table.Element_Count; ++position) {
        const Element_Record& record = table.Record(position);
        // Group frames carry their frame number in the id.
        if (record.Object_Count > 0 && record.Element_Id >= 1 && record.Element_Id <= Available_Flag_Count)
            Set_3D_CFG_Element_Enabled(table, position, table.Available(record.Element_Id));
    }
}

// Has to run again after a change of any setting it reads, because it writes both states: an
// element switched off earlier comes back here. An element named without an availability test
// takes its state from the setting alone.
void Enable_3D_CFG_Dependents(
    Element_Table_3D& table, const Configuration_Class& c, int firmware_version, const QString& injector_type_text)
{
    const auto on = [&table](uint8_t id, bool enabled) { Enable_3D_CFG_Element(table, id, enabled); };
    const auto a = [&table](int id) { return table.Available(id); };
    on(Element_PG_Preheating_ms, c.PG_Preheating);
    // The test keeps the setting from enabling a parameter the controller lacks; when it fails,
    // the byte stays as the availability pass left it. The other guarded lines below work the same
    // way.
    if (a(Element_PG_Preheating_Temp))
        on(Element_PG_Preheating_Temp, c.PG_Preheating);
    // The manual filter value is of use only while the automatic filter is off, hence the
    // negation.
    on(Element_RPM_Filter, !c.RPM_AutoFilter);
    if (a(Element_RPM_Sensitiv))
        on(Element_RPM_Sensitiv, !c.RPM_Virtual);
    if (a(Element_RPM_Set))
        on(Element_RPM_Set, !c.RPM_Virtual);
    // The flag asked for is that of the accident switch, not that of the count. The two ids are in
    // different capability groups, so their flags can differ.
    if (a(Element_PG_GAS_Accident))
        on(Element_GAS_Accident_Count, c.PG_GAS_Accident);
    on(Element_GP_RPM_Petrol, c.GP_RPM_Temp);
    on(Element_GP_RPM_Gas, c.GP_RPM_Temp);
    on(Element_GP_RPM_Petrol_Idle, c.GP_RPM_Petrol_Idle_ON);
    on(Element_GP_Cut_Off_Mode_Time, c.GP_Cut_Off_Mode_Time_ON);
    // Without the type box on the page the injector values keep their bytes, and the text is not
    // looked at.
    if (table.Find_Object(Element_Inject_Type, Object_Kind::Combo)) {
        // The last entry of the type list stands for freely entered values; any other entry locks
        // start, duty and period. A new type therefore has to go in before the last entry.
        const bool free_type = injector_type_text == Injector_Type_List().last();
        for (uint8_t id : { Element_Inject_Start, Element_Inject_Duty, Element_Inject_Period })
            on(id, free_type);
        // The accelerator needs both conditions: with a free type but Inject_PMC off it stays
        // disabled.
        on(Element_Inject_Accelerator, free_type && c.Inject_PMC);
    }
    on(Element_Inject_AutoTempGas, c.Inject_Auto);
    on(Element_Inject_Corr_Count, c.Inject_Corr);
    on(Element_Inject_Corr_Factor, c.Inject_Corr);
    // At most one of the three cases holds. With NoSequentInject and MonoInject both set none
    // does, and the map, filter, petrol-pass and injection switches keep their bytes.
    const bool sequential = !c.NoSequentInject && !c.MonoInject;
    const bool not_sequential = c.NoSequentInject && !c.MonoInject;
    const bool mono = !c.NoSequentInject && c.MonoInject;
    if (sequential) {
        for (uint8_t id : { Element_Save_Map, Element_Auto_Corr_Map, Element_Petrol_Filter_ON, Element_MAZDA_ON_Inject,
                 Element_LANOS_ON_Inject })
            if (a(id))
                on(id, true);
        // Petrol pass is the reverse of the other switches: it is off in sequential injection and
        // can be on only in the non-sequential case.
        on(Element_Petrol_Pass_ON, false);
    } else if (not_sequential) {
        for (uint8_t id : { Element_Save_Map, Element_Auto_Corr_Map, Element_Petrol_Filter_ON, Element_MAZDA_ON_Inject,
                 Element_LANOS_ON_Inject })
            on(id, false);
        if (a(Element_Petrol_Pass_ON))
            on(Element_Petrol_Pass_ON, true);
    } else if (mono) {
        for (uint8_t id : { Element_Save_Map, Element_Auto_Corr_Map, Element_Petrol_Pass_ON, Element_Petrol_Filter_ON,
                 Element_MAZDA_ON_Inject, Element_LANOS_ON_Inject })
            on(id, false);
    }
    on(Element_Petrol_Filter, c.Petrol_Filter_ON);
    if (a(Element_Petrol_Filter_Factor))
        on(Element_Petrol_Filter_Factor, c.Petrol_Filter_ON);
    // Both injection switches share this one factor, so either of them is enough to enable it.
    on(Element_MAZDA_Factor_Inject, c.MAZDA_ON_Inject || c.LANOS_ON_Inject);
    // An exact, case-sensitive comparison with the type name. The software sensor uses the
    // reference value in place of the inversion, 90 and five threshold fields, so the two sets are
    // never enabled together.
    const bool software = c.Level_Type == Software_Level_Name;
    for (uint8_t id : { Element_Level_Invert, Element_Level_90, Element_Level1, Element_Level2, Element_Level3,
             Element_Level4, Element_Level5 })
        on(id, !software);
    on(Element_Level_Etalon, software);
    // Here the availability is part of the value and not a guard: when the controller lacks the
    // enrichment switch, both fields are actively disabled.
    on(Element_Enrichment_Petrol_RPM, a(Element_Enrichment_Petrol_ON) && c.Enrichment_Petrol_ON);
    on(Element_Enrichment_Petrol_mls, a(Element_Enrichment_Petrol_ON) && c.Enrichment_Petrol_ON);
    for (uint8_t id : { Element_BO_Full_Group, Element_BO_Press_High, Element_BO_Press_Low, Element_BO_Gas_Pulse,
             Element_BO_Gas_Period })
        on(id, c.Blow_Off_Mode_ON);
    // For firmware without blow-off the high-pressure value is left alone, so it keeps its
    // availability state whatever its switch says.
    if (Version_Has_Blow_Off(firmware_version))
        on(Element_GP_Pressure_High, c.GP_Pressure_High_ON);
}

// The grouping follows what the controller supports together, not the names: the gas-accident
// count belongs with MAZDA injection, for example. An id that is not listed gets no group, and so
// no capability can clear its flag.
std::optional<Element_Group> Element_Group_Of(uint8_t id)
{
    using G = Element_Group;
    switch (id) {
    case Element_RPM_Sensitiv: // sensitivity
    case Element_RPM_Set: // its set button
        return G::RPM_Sensitivity;
    case Element_RPM_AutoFilter: // automatic filter
    case Element_RPM_Filter: // filter
        return G::RPM_Filter;
    case Element_RPM_Virtual: // virtual RPM
    case Element_GP_Link: // injector link
        return G::Gas_Injector_Link;
    case Element_PG_Preheating_ms:
        return G::Preheating;
    case Element_PG_GAS_Hot_Engine: // hot-engine start
    case Element_ST_Set:
    case Element_ST_Remains:
    case Element_ST_Clr:
    case Element_ST_Set_Button:
    case Element_ST_Refresh:
        return G::Service_Time;
    case Element_PG_GAS_Accident:
        return G::Gas_Accident;
    case Element_GAS_Accident_Count: // gas-accident count and current
    case Element_GAS_Accident_Current:
    case Element_MAZDA_ON_Inject: // MAZDA injection and factor
    case Element_MAZDA_Factor_Inject:
        return G::MAZDA_Injection;
    case Element_GP_Pressure_High: // high pressure, idle and cut-off switch-back, petrol filter factor
    case Element_GP_RPM_Petrol_Idle_ON:
    case Element_GP_RPM_Petrol_Idle:
    case Element_GP_Cut_Off_Mode_Time_ON:
    case Element_GP_Cut_Off_Mode_Time:
    case Element_Petrol_Filter_Factor:
        return G::High_Pressure_Switch_Back;
    case Element_GP_TempVap:
        return G::Vaporizer_Switch_Back;
    case Element_GP_RPM_Temp: // temporary gas/petrol RPM switching and the map-recording RPM range
    case Element_GP_RPM_Petrol:
    case Element_GP_RPM_Gas:
    case Element_SaveMap_RPM:
    case Element_SaveMap_RPM_From:
    case Element_SaveMap_RPM_To:
        return G::Save_Map_RPM;
    case Element_Inject_PMC:
        return G::Injector_PMC;
    case Element_Inject_Auto:
        return G::Automatic_Injection;
    case Element_Inject_AutoTempGas:
        return G::Automatic_Injection_Value;
    case Element_Inject_Corr:
    case Element_Inject_Corr_Count:
    case Element_Inject_Corr_Factor:
        return G::Injection_Correction;
    case Element_Petrol_Pass_ON: // petrol pass, filter option and value
    case Element_Petrol_Filter_ON:
    case Element_Petrol_Filter:
        return G::Petrol_Filter;
    case Element_Inject_Detect:
        return G::Injection_Detection;
    case Element_Auto_Corr_Map:
        return G::Automatic_Map_Correction;
    case Element_CNG: // CNG, the power support and influence
    case Element_Infl_Power:
    case Element_Supp_Power:
        return G::Power_Input;
    case Element_Enrichment_Petrol_ON:
    case Element_Enrichment_Petrol_RPM:
    case Element_Enrichment_Petrol_mls:
        return G::Enrichment;
    case Element_ST_Block_Gas: // gas block, mileage, speed, DIN-1 level input
    case Element_ST_Mileage:
    case Element_ST_Speed:
    case Element_Level_DIN1:
        return G::ST_Mileage;
    case Element_GP_Pressure_High_ON:
    case Element_BO_On:
    case Element_BO_Valve:
    case Element_BO_Full_Group:
    case Element_BO_Press_High:
    case Element_BO_Press_Low:
    case Element_BO_Gas_Pulse:
    case Element_BO_Gas_Period:
        return G::Blow_Off;
    case Element_LANOS_ON_Inject:
        return G::LANOS_Inject;
    case Element_PG_Preheating_Temp:
        return G::Preheating_Temp;
    default:
        return std::nullopt;
    }
}

void Set_3D_CFG_Availability(
    std::array<uint8_t, Available_Flag_Count + 1>& available, const Availability_Inputs& controller)
{
    // Starts from all usable; the steps after the reduced model's only clear flags, so nothing it
    // took away comes back. The fill has to come first, or it would undo them. Slot 0 stays 0
    // because element ids start at 1.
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
    // The range test depends on the numeric values of Object_Kind. A kind inserted among the first
    // eight, or a change of their order, changes which objects follow their element.
    const auto k = static_cast<uint8_t>(kind);
    return (k >= 1 && k <= 8) || kind == Object_Kind::Memo;
}
