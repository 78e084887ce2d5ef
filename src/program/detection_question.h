#pragma once

class Program_Context;

// The controller's injection-type detection program writes the whole configuration as the program holds it (the
// configuration shown, changes not yet sent included) before it detects. Every opener of the detection asks here
// first while a controller is connected; true when the detection may open (offline nothing is written).
bool Inject_Detect_Confirmed(Program_Context& context);
