#pragma once
#include "config/program_variant.h"
#include <QString>
#include <optional>

// The names by which the Configuration page asks for a firmware capability ("Petrol_Filter", "Inject_Auto" ...):
// whether the firmware has it; nothing for a name the table does not know.
std::optional<bool> Page_Capability(const QString& name, int version, bool full_set_up, Program_Variant variant);
