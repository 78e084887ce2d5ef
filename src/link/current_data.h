#pragma once
#include "link/link_codec.h"

// Decodes the current-data reply '#' in the receive buffer into the live state:
// engine speed, work state, flags, temperatures, pressures, lambda and power,
// per-cylinder times and their averages, injection starts, error bytes and the
// level values.  From firmware 400 the byte pairs are first turned to high byte
// first.  Only bytes that arrived are read; a field beyond them keeps its last
// value.  The shown times are the raw ones and the averages are taken from
// them; the reactions on the pages (status messages, error list, sounds,
// averaging, blow-off and cut-off rules, recording) are the caller's.
// Returns the number of cylinders the reply carries (the configured count, at
// most 4 below firmware 400).
int Decode_Current_Data(Link_Codec& c);

// Clock of the controller's processor in MHz: 8 with the quartz error, else 64
// for firmware above 349 or 155-199 and 32 otherwise.
int CPU_Freq_MHz(bool quartz_error, int version);

// The average petrol and gas times from the shown times of the existing
// cylinders that inject (0 when none); outside gas mode the gas average is 0
// and the shown gas times are cleared unless the controller is in automatic
// mode without gas injection.  Also the averages / 10.
void Current_Data_Averages(Live_State& live, int cylinders);
