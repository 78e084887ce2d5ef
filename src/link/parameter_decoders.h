#pragma once
#include "link/link_codec.h"
#include <span>

// Decodes the pair of one parameter code into the configuration: b1 and b2 as
// they arrived; words by the byte-order rule (low byte first from firmware
// 400), except 0xA0..0xA2, which are always low byte first.  False for a code
// without decoder (its pair is skipped).
bool Decode_Parameter(Link_Codec& c, uint8_t code, int b1, int b2);

// The class-0x17 reply to '$': one pair per code of the block list the caller
// built for the firmware, in list order.  The walk stops at the bytes that
// arrived, so a reply shorter than the list leaves the later values as they
// were.  Returns the number of pairs decoded.
int Decode_Block_List_Reply(Link_Codec& c, std::span<const uint8_t> block_list);

// Identity check after a full read: both stamps set (not 0, not 0xFFFF) and
// different.  The caller adds the car-file conditions and shows "Error_ID".
bool Car_Identity_Differs(int config_car_id, int controller_car_id);

struct Service_Timer_Outcome {
    bool Decoded = false;
    // Hours are set and none remain: the caller posts "ST_Message_Din_Indic".
    bool Service_Due = false;
};
// The reply to ';' (9, 10 or 11 bytes by the gas-block option and the firmware).
Service_Timer_Outcome Decode_Service_Timer(Link_Codec& c);
