/*
 * Assembles request frames in the link's one transmit buffer. A begin call sets both lengths,
 * clears the frame and writes class and code; parameters follow, and the sum goes in last because
 * it covers the bytes before it. Bulk packing borrows the same buffer for each single request
 * before building the combined frame there.
 */
#include "link/request_frame.h"
#include "link/frame_sum.h"
#include <algorithm>
#include <vector>

namespace
{
constexpr int Max_Frame_Length = Frame_Buffer_Size - 1;
}

void Begin_Request_In_Class(Link_State& link, uint8_t frame_class, uint8_t code, int length, int expected)
{
    // At least 3 bytes, so that the sum cannot land on the class or code.
    link.Tx_Length = std::clamp(length, 3, Max_Frame_Length);
    link.Rx_Expected_Length = std::clamp(expected, 3, Max_Frame_Length);
    std::fill(link.Tx_Buffer.begin(), link.Tx_Buffer.begin() + link.Tx_Length, uint8_t(0));
    link.Tx_Buffer[0] = frame_class;
    link.Tx_Buffer[1] = code;
}

void Begin_Request(Link_State& link, uint8_t code, int length, int expected)
{
    Begin_Request_In_Class(link, link.Protocol_Class(), code, length, expected);
}

void Put_Parameters(Link_State& link, int p1, int p2)
{
    link.Tx_Buffer[2] = uint8_t(p1);
    link.Tx_Buffer[3] = uint8_t(p2);
}

void Put_Word(Link_State& link, int word)
{
    Put_Parameters(link, (word >> 8) & 0xFF, word & 0xFF);
}

void Finish_Request(Link_State& link)
{
    const int last = link.Tx_Length - 1;
    link.Tx_Buffer[last] = Frame_Sum(link.Tx_Buffer.data(), size_t(last));
}

void Build_Short_Request(Link_State& link, uint8_t code, int expected)
{
    Begin_Request(link, code, 5, expected);
    Put_Parameters(link, code, code);
    Finish_Request(link);
}

int Block_Reply_Length(int block_length)
{
    // Class, code and sum surround the block: 64 gives 67, a negative length gives 3, anything
    // above 252 gives 255.
    return std::clamp(block_length, 0, Max_Frame_Length - 3) + 3;
}

bool Scripted_Table_Has(uint8_t code)
{
    return (code >= 0x41 && code <= 0x4B) || code == 0x4F || code == 0x50 || (code >= 0x52 && code <= 0x5C)
        || code == 0x5F || (code >= 0x61 && code <= 0x7F) || (code >= 0x80 && code <= 0xAD);
}

bool Marks_Configuration_Sent(uint8_t code)
{
    return (code >= 0x41 && code <= 0x5F) || (code >= 0x80 && code <= 0xAD) || code == 0x3A || code == 0x61;
}

int Pack_Bulk_List(
    Link_State& link, uint8_t bulk_code, std::span<const uint8_t> codes, const std::function<bool(uint8_t)>& build)
{
    // For 255-byte frames this is 84 triples: 3 x 84 + 3 = 255.
    constexpr int Max_Triples = (Max_Frame_Length - 3) / 3;
    std::vector<uint8_t> triples;
    triples.reserve(codes.size() * 3);
    for (uint8_t code : codes) {
        if (int(triples.size()) / 3 >= Max_Triples)
            break;
        if (!build(code))
            continue;
        // Kept aside, since the next build overwrites the transmit buffer.
        triples.insert(triples.end(), link.Tx_Buffer.begin() + 1, link.Tx_Buffer.begin() + 4);
    }
    const int count = int(triples.size()) / 3;
    // Replaces what the last build left; without triples a 3-byte frame still results.
    Begin_Request(link, bulk_code, 3 * count + 3, 3);
    std::copy(triples.begin(), triples.end(), link.Tx_Buffer.begin() + 2);
    Finish_Request(link);
    return count;
}
