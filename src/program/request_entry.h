#pragma once
#include "config/request_code.h"

class Program_Context;

// The program's one entry for the exchanges its windows ask for: the code with the fitter's action behind it
// (Read for a reading). It goes to the link's queue, whose gate drops and logs a write without a write cause.
// Without a link (a window built on its own, as the tests do) there is no queue to run it: the code is left as the
// link state's pending request, through the same gate. False when it was dropped or is no code.
bool Request_Exchange(Program_Context& context, Request_Code code, Request_Cause cause);

// A write of the configuration (2) or the map (4) with its car name: where one is due (the car number on a
// controller that keeps a car name and holds another), the name's write is asked in the transmission's place and
// goes on with it, one request. True when the name goes first.
bool Request_Transmission(Program_Context& context, Request_Code transmission, Request_Cause cause);
