#pragma once
#include "link/link_codec.h"

// What the caller does after an identification has been decoded.
struct Identification_Outcome {
    bool Decoded = false; // the reply held the whole identification
    bool Work_Hours_Visible = false; // Show_Work_Hours_Group: a work counter is not zero
    bool Full_Setup = false; // full set-up (class 0x17) or reduced set-up (class 0x35)
    bool KR_Switch_First = false; // class 0x17 without the KR flag: the KR switch runs before the set-up
};

// The class-0x35 identification '!' (43 bytes): block lengths, work counters,
// controller name, date and version; version 3.00 is taken as 2.30.
Identification_Outcome Decode_Identification_35(Link_Codec& c);
// The class-0x17 identification 0x30: check byte, texts, work counters, the
// five block lengths and the gas-accident counter; sets the KR-model flag.
Identification_Outcome Decode_Identification_30(Link_Codec& c);
// The class-0x17 probe reply: the length of the 0x30 reply's data.
void Decode_Probe_Reply_17(Link_State& link);

// Condition step after the class-0x17 identification: the check byte reports
// firmware this program does not suit (the caller shows "Error_Version").
bool Check_Version_Byte(const Link_State& link);

// The link values of the reduced set-up: from firmware 400 the '%' block length
// is lowered by 6; the injector-factor block length and the cylinder limit by version.
void Reduced_Setup_Link_Values(Link_State& link, int version);

// The firmware version number from the configuration's version text, and the
// controller name replaced by its display name (quoted into the link state).
// An empty controller name leaves both at none.
void Parse_Firmware_Version(Link_State& link, Configuration_Class& config);
