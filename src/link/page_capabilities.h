#pragma once
#include "config/program_variant.h"
#include <QString>
#include <optional>

// The names by which the Configuration page asks for a firmware capability ("Petrol_Filter", "Inject_Auto" ...):
// whether the connected controller has it, by the one availability rule of every configuration view; nothing for
// a name the rule does not know.
std::optional<bool> Page_Capability(
    const QString& name, int version, bool full_set_up, bool kr_model, Program_Variant variant);
