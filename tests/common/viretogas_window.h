#pragma once
#include "program/program_context.h"
#include "ui2d/forms/form_viretogas.h"

// ViretoGAS's main window over a context of its own, without a started program or a link.
struct ViretoGAS_Window {
    Program_Context Context { Program_Variant::ViretoGAS };
    TForm_ViretoGAS Window { Context };
};
