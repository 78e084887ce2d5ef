#pragma once
#include "ui2d/forms/main_window_texts.h"
#include <vector>

class Control_Index;

// A hint as data: the control, the key of its text and whether it is broken into lines to the hint length.
struct Hint_Row {
    const char* Control;
    const char* Key;
    bool Wrapped;
};

// The Configuration page's hints: one line each, in the language whatever the English menu option says.
std::span<const Hint_Row> CFG_Hint_Rows();

// What the hints that depend on the connected controller follow.
struct CFG_Hint_State {
    bool KR_Model = false; // the preheating works from the vaporizer's temperature
    bool CNG_Capable = false; // the lambda inputs read the power voltage
};
std::vector<Hint_Row> CFG_State_Hint_Rows(const CFG_Hint_State& state);

// Puts the rows' texts on the controls that carry their names.
void Apply_Hint_Rows(const Control_Index& controls, std::span<const Hint_Row> rows, const Text_Lookup& lookup,
    bool english, int hint_length);

class Program_Context;
struct ViretoGAS_Windows;
CFG_Hint_State CFG_Hint_State_Of(const Program_Context& context);
// The Configuration page's hints from the tables, over those the page gives its controls itself.
void Apply_CFG_Hints(Program_Context& context, ViretoGAS_Windows& windows);
