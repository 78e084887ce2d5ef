#pragma once
#include "link/element_availability.h"
#include "ui3d/config_window/element_table.h"
#include <optional>

class Configuration_Class;

// Which elements of a configuration page can be used: those whose parameter the identified controller has, and
// of those the ones no other setting switches off. Only the records' Enabled bytes change; the window follows
// them on the controls.

// Sets the Enabled byte of the element at a position (1-based); a position off the page is skipped.
void Set_3D_CFG_Element_Enabled(Element_Table_3D& table, int position, bool enabled);
// The same for the element of an id, when it is on the page.
void Enable_3D_CFG_Element(Element_Table_3D& table, uint8_t id, bool enabled);
// Every element with an id 1 to 161 takes its availability flag.
void Apply_3D_CFG_Availability(Element_Table_3D& table);
// The elements switched off by another setting are disabled. `injector_type_text` is what the injector-type box
// shows (only read when that box is on the page).
void Enable_3D_CFG_Dependents(
    Element_Table_3D& table, const Configuration_Class& cfg, int firmware_version, const QString& injector_type_text);

// The capability group an element belongs to; nothing for an element every controller has.
std::optional<Element_Group> Element_Group_Of(uint8_t id);
// The availability flags after an identification: every element usable, then those of the reduced model's missing
// readings and those of every capability the controller lacks cleared, by the rule all configuration views share.
void Set_3D_CFG_Availability(
    std::array<uint8_t, Available_Flag_Count + 1>& available, const Availability_Inputs& controller);

// Whether an object kind follows its element's Enabled byte (labels, boxes, buttons, tracks and memos).
bool Object_Follows_Enabled(Object_Kind kind);
