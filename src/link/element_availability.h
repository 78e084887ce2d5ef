#pragma once
#include "config/program_variant.h"
#include <QString>
#include <optional>

// Which configuration elements the connected controller can use: one rule, free of windows, that every program's
// configuration view applies to its own controls (the 2D page by control, Zendar's window through the same page,
// Sorvik's configuration window by element id, its Control window's injector buttons). An element the firmware
// lacks is shown disabled and is never written.

// The groups of elements that a firmware capability (or the reduced model) decides together.
enum class Element_Group {
    RPM_Filter, // filter value and automatic filter
    RPM_Sensitivity, // sensitivity and its set button
    Save_Map_RPM, // the map-recording RPM range and the temporary gas/petrol RPM switching
    Petrol_Filter, // petrol filter option and value, petrol pass
    Power_Input, // CNG, the CNG variator, the power support and influence
    Preheating, // preheating time
    Vaporizer_Switch_Back, // vaporizer temperature of the switch back
    Automatic_Injection, // never on the reduced model
    Automatic_Injection_Value,
    Automatic_Map_Correction,
    Injection_Detection,
    Gas_Injector_Link, // injector link and virtual RPM
    Injector_Short_Circuit,
    Injection_Correction,
    Gas_Accident,
    Injector_PMC, // the gas-accident capability above firmware 4.00
    MAZDA_Injection, // MAZDA injection, gas-accident count and current
    High_Pressure_Switch_Back, // high pressure, idle and cut-off switch-back, petrol filter factor
    Service_Time, // hot-engine start and the service timer
    ST_Mileage, // service mileage, speed, gas block and DIN-1 level input
    Blow_Off, // high-pressure switch-back option and every blow-off element
    LANOS_Inject,
    Preheating_Temp,
    Enrichment, // petrol enrichment: only where the yellow wire is restricted (3.50-3.99, the reduced model)
};

struct Availability_Inputs {
    explicit Availability_Inputs(Program_Variant variant)
        : Variant(variant)
    {
    }
    Program_Variant Variant;
    int Version = 0; // 0: no controller identified
    bool Full_Set_Up = false; // an identified class-0x17 firmware (the reduced set-up otherwise)
    bool KR_Model = false;
};

// Whether the elements of a group can be used with the given controller.
bool Group_Available(Element_Group group, const Availability_Inputs& inputs);

// The group the configuration page asks about by name ("Blow_Off", "Petrol_Filter", ...); nothing for a name
// that is not one of them.
std::optional<Element_Group> Group_Of_Name(const QString& name);
