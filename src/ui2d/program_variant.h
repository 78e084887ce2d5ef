#pragma once

// The language layer takes the same program option as the rest of the core.
#include "config/program_variant.h"
