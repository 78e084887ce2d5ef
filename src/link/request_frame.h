#pragma once
#include "link/link_state.h"
#include <cstdint>
#include <functional>
#include <span>

// Frame layout of a request: class byte, code byte, parameters, 8-bit sum.  The
// class of a new request is that of the last frame sent.

// Starts a request of `length` bytes (sum included) whose reply is expected
// `expected` bytes long; the parameter bytes start cleared.  Lengths are kept
// inside the buffers: a frame is at most 255 bytes, and so is the reply read.
void Begin_Request(Link_State& link, uint8_t code, int length, int expected);
// As Begin_Request with an explicit class byte.
void Begin_Request_In_Class(Link_State& link, uint8_t frame_class, uint8_t code, int length, int expected);
// Writes the two parameter bytes of a short request.
void Put_Parameters(Link_State& link, int p1, int p2);
// Writes a 16-bit value high byte first as the two parameter bytes.
void Put_Word(Link_State& link, int word);
// Writes the 8-bit sum into the last byte of the request.
void Finish_Request(Link_State& link);

// The short request whose parameters repeat its code (for example '#' 0x23
// 0x23), expecting `expected` bytes.
void Build_Short_Request(Link_State& link, uint8_t code, int expected);

// Expected reply length of a block whose length the identification reported.
int Block_Reply_Length(int block_length);

// Codes the class-0x17 command table builds (for bulk packing and for the
// script step that writes one parameter).  0x50 builds the frame of 0x4F.
bool Scripted_Table_Has(uint8_t code);
// Codes whose build marks the configuration as sent.
bool Marks_Configuration_Sent(uint8_t code);

// Packs a bulk frame: for each code, in order, `build` fills the transmit buffer
// with that code's request, and bytes 1..3 (code, p1, p2) become its triple.
// Codes that `build` refuses are skipped; packing also stops before the frame
// would exceed 255 bytes.  The frame `bulk_code`, triples, sum is left in the
// transmit buffer with an expected reply of 3 bytes.  Returns the number of
// triples packed; the frame length (and the bulk length) is 3 x count + 3.
int Pack_Bulk_List(
    Link_State& link, uint8_t bulk_code, std::span<const uint8_t> codes, const std::function<bool(uint8_t)>& build);
