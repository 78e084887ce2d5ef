#pragma once
#include "link/link_codec.h"
#include <cstdint>
#include <span>

// The request builders: each fills the transmit buffer with one request (class
// of the last frame sent, code, parameters, 8-bit sum), its length and the
// length of the reply it expects.  Sending it (the send timer, the ready flag)
// is the request loop's work.
class Request_Builder
{
public:
    explicit Request_Builder(Link_Codec& codec)
        : C(codec)
    {
    }

    // Builds the request of a code that has one form in the current protocol
    // class: the read requests, the configuration parameters, the map and
    // injector codes.  False when the code builds nothing here (a code of the
    // other protocol class, one with several forms, an unknown code, or a
    // temperature without table and without a code read before).
    bool Build(uint8_t code);
    // The class-0x17 command table: the builder of a parameter code for a bulk
    // frame or the script step that writes one parameter; 0x50 builds 0x4F.
    bool Build_Scripted(uint8_t code);

    // Probe '!' in the given class: 43-byte reply in class 0x35, 4 in class 0x17.
    void Build_Probe(uint8_t frame_class);
    // Class-0x17 identification request 0x30.
    void Build_Identification_Request();

    // The four forms of the mode request 0x22.
    void Build_Mode_Step(); // the next work state: 2 after 1, 4 after 2, 1 after 4
    void Build_Gas_Forcing(); // gas with the injectors whose buttons are down
    void Build_Petrol_Mode(); // petrol with the injector-set and calibration flags
    void Build_Automatic_Mode();

    // Car name write '-': one character per frame (index in the link state), or
    // the whole name in an 11-byte frame.
    void Build_Car_Name_Character();
    void Build_Car_Name_Whole();

    // RPM-dependence grid: size '.', size request '/', image '6', chunk request '7'.
    void Build_Grid_Size(int columns, int rows);
    void Build_Grid_Image(std::span<const uint8_t> image);
    void Build_Grid_Chunk_Request(int remaining);

    // Password block: write '8' (64 bytes) and read '9'.
    void Build_Password_Write(std::span<const uint8_t> block);

    // Bulk announcement '1' with the length of the next bulk frame.
    void Build_Bulk_Announcement(int length);
    // Bulk frame '2', '3' or '4' of the codes in order (the slopes of the map are
    // recomputed first for '3'); returns the number of triples packed.
    int Build_Bulk_Frame(uint8_t bulk_code, std::span<const uint8_t> codes);

    // Special commands '5' with the link's special-command byte.
    void Build_Special_Command();

    // Service timer write ':' and the length of that frame (9, 10 or 11), which
    // is also the length its announcement carries and that of the ';' reply.
    void Build_Service_Timer_Write();
    int Service_Timer_Frame_Length() const;

private:
    bool Build_Code(uint8_t code);
    bool Build_Configuration_Parameter(uint8_t code, bool scripted);
    bool Holds_Read_Pair(uint8_t code) const;
    bool Build_Map_Code(uint8_t code);
    bool Build_Injector_Code(uint8_t code);
    bool Put_Temperature(uint8_t code, int degrees);
    void Put_Factor7(int influence, int support, int scale);
    void Put_Lambda_Influence(bool zero_as_5);

    Link_Codec& C;
};
