#pragma once
#include "link/link_codec.h"

// Decodes the current-data reply '#' in the receive buffer into the live state:
// engine speed, work state, flags, temperatures, pressures, lambda and power,
// per-cylinder times and their averages, injection starts, error bytes and the
// level values.  From firmware 400 the byte pairs are first turned to high byte
// first.  Only bytes that arrived are read; a field beyond them keeps its last
// value.  The reactions on the pages (status messages, error list, sounds,
// averaging, cut-off detection, recording) are the caller's.
void Decode_Current_Data(Link_Codec& c);
