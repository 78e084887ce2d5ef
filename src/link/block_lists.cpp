/*
 * Builds ordered lists of block codes: the blocks that belong to a firmware version, one block
 * with its companions, the map blocks and the injector blocks. The version list is a base table
 * plus additions chosen by version ranges, while the other builders close their lists with 0x5F.
 * Bulk_Length turns a finished list into a length, so it has to be called after the last code is
 * added.
 */
#include "link/block_lists.h"
#include "link/firmware_version.h"

namespace
{

// Codes beyond Block_List_Capacity are dropped without notice, and Bulk_Length then counts only
// those kept.
void Append(Block_List& list, std::initializer_list<uint8_t> codes)
{
    for (uint8_t code : codes)
        if (int(list.size()) < Block_List_Capacity)
            list.push_back(code);
}

void Append_Range(Block_List& list, uint8_t first, uint8_t last)
{
    // The counter is an int because a uint8_t would wrap from 0xFF to 0 and never pass a last of
    // 0xFF.
    for (int code = first; code <= last; ++code)
        Append(list, { static_cast<uint8_t>(code) });
}

} // namespace

Block_List Build_Block_List(int v, Program_Variant variant)
{
    Block_List list;
    if (Version_In({ { 200, 349 }, { 400, 899 } }, v)) {
        Append(list,
            { 0x5F, 0x5A, 0x41, 0x42, 0x43, 0x52, 0x5C, 0x44, 0x45, 0x82, 0x83, 0x80, 0x81, 0x4F, 0x5B, 0x84, 0x85,
                0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x46, 0x47, 0x59, 0x48, 0x49, 0x4A });
        Append_Range(list, 0x86, 0x9A);
    } else if (Version_In({ { 155, 199 }, { 350, 399 } }, v)) {
        Append(list,
            { 0x5F, 0x5A, 0x41, 0x42, 0x43, 0x9B, 0x52, 0x5C, 0x9F, 0x44, 0xA5, 0x9C, 0x45, 0x82, 0x83, 0xA6, 0xA7,
                0x81, 0x4F, 0x5B, 0x84, 0x85, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x46, 0x47, 0x9D, 0x9E, 0x48, 0x49,
                0x4A, 0x59, 0xA4, 0xA3 });
        Append_Range(list, 0x92, 0x9A);
        Append(list, { 0xA8, 0xA9 });
    } else {
        return list;
    }
    // The ranges from here to 0xA7 leave out 155 to 199 and 350 to 399, whose table already holds
    // 0x9B to 0x9F and 0xA3 to 0xA7; widening them would list those codes twice. Version 250 gains
    // 0x9B to 0x9E but not 0x9F, which starts at 253.
    if (Version_In({ { 241, 349 }, { 420, 499 }, { 520, 599 }, { 620, 799 }, { 820, 899 } }, v))
        Append(list, { 0x9B });
    if (Version_In({ { 243, 349 }, { 423, 499 }, { 523, 599 }, { 623, 799 }, { 823, 899 } }, v))
        Append(list, { 0x9C });
    if (Version_In({ { 246, 349 }, { 426, 499 }, { 526, 599 }, { 626, 799 }, { 826, 899 } }, v))
        Append(list, { 0x9D });
    if (Version_In({ { 247, 349 }, { 427, 499 }, { 527, 599 }, { 627, 799 }, { 827, 899 } }, v))
        Append(list, { 0x9E });
    if (Version_In({ { 253, 349 }, { 438, 499 }, { 538, 599 }, { 638, 799 }, { 838, 899 } }, v))
        Append(list, { 0x9F });
    if (Version_In({ { 441, 499 }, { 541, 599 }, { 641, 799 }, { 841, 899 } }, v))
        Append(list, { 0x4B });
    if (Version_In({ { 446, 499 }, { 546, 599 }, { 646, 799 }, { 846, 899 } }, v))
        Append(list, { 0xA0, 0xA1, 0xA2, 0xA3 });
    // Versions 301 to 303 fall between the first two ranges and do not get 0xA4.
    if (Version_In({ { 258, 300 }, { 304, 349 }, { 448, 499 }, { 548, 599 }, { 648, 799 }, { 848, 899 } }, v))
        Append(list, { 0xA4 });
    if (Version_In({ { 450, 499 }, { 550, 599 }, { 650, 799 }, { 850, 899 } }, v))
        Append(list, { 0xA5, 0xA6, 0xA7 });
    // Unlike the ranges above, these also reach versions of the second table, such as 156 and 356.
    if (Version_In({ { 156, 199 }, { 356, 399 }, { 456, 499 }, { 556, 599 }, { 656, 799 }, { 856, 899 } }, v))
        Append(list, { 0xAA, 0xAB, 0xAC });
    if (Has_Capability(Capability::Preheating_Temp, v, variant))
        Append(list, { 0xAD });
    return list;
}

Block_List Build_Command_List(int code, int v, const Command_List_Conditions& conditions)
{
    Block_List list;
    // Tested before the cast to uint8_t, which would fold 0x141 onto 0x41. A refused code gives an
    // empty list, without the closing 0x5F.
    if (code < 0x41 || code > 0xAD)
        return list;
    Append(list, { static_cast<uint8_t>(code) });
    switch (code) {
    case 0x41:
        // The pairing is not symmetrical: 0x41 brings 0x9C only under this condition, while 0x9C
        // brings 0x41 unconditionally.
        if (conditions.GP_TempVap_Enabled)
            Append(list, { 0x9C });
        break;
    case 0x42:
        Append(list, { 0x44 });
        break;
    case 0x46:
        Append(list, { 0x47, 0x48, 0x49, 0x4A });
        if (conditions.Inject_Auto_Enabled)
            Append(list, { 0x9D });
        if (Version_Has_Blow_Off(v))
            Append(list, { 0xAC });
        break;
    case 0x4B:
        Append(list, { 0x4C, 0x4D, 0x5D, 0x5E });
        break;
    case 0x4F:
        Append(list, { 0x4E });
        break;
    case 0x50:
        Append(list, { 0x51 });
        break;
    case 0x53:
        Append(list, { 0x54, 0x55, 0x56, 0x57, 0x58, 0x9A });
        break;
    case 0x5C:
        Append(list, { 0x52, 0x59 });
        Append_Range(list, 0x8A, 0x91);
        Append(list, { 0x96, 0x97 });
        break;
    case 0x5D:
        Append(list, { 0x5E });
        break;
    case 0x82:
        Append(list, { 0x83 });
        break;
    case 0x84:
        Append(list, { 0x85 });
        break;
    case 0x86:
        Append(list, { 0x87, 0x88 });
        break;
    case 0x89:
        Append_Range(list, 0x8A, 0x91);
        break;
    case 0x92:
        Append(list, { 0x93, 0x94 });
        break;
    case 0x95:
        Append(list, { 0x96, 0x97 });
        break;
    case 0x9C:
        Append(list, { 0x41 });
        break;
    case 0x9F:
        // Companions are not expanded in turn: 0x5C comes here without the 0x52 and 0x59 it brings
        // when it is the code asked for.
        Append(list, { 0x5C });
        if (conditions.GP_RPM_Petrol_Idle_Enabled)
            Append(list, { 0x43, 0xA6 });
        if (Version_Has_Service_Time(v))
            Append(list, { 0x86, 0x87 });
        break;
    case 0xAA:
        Append(list, { 0xAB, 0xAC });
        break;
    default:
        break;
    }
    Append(list, { 0x5F });
    return list;
}

// 0x61 to 0x72 are 18 codes. With 0x5F the list has 19, or 28 with nine points, for a Bulk_Length
// of 60 or 87.
Block_List Build_Map_List(bool nine_points)
{
    Block_List list;
    Append_Range(list, 0x61, 0x72);
    if (nine_points)
        Append_Range(list, 0x76, 0x7E);
    Append(list, { 0x5F });
    return list;
}

// Up to 4 injectors need 0x73 and 0x74; 5 or 6 add 0x75, and from 7 on 0x7F comes as well.
Block_List Build_Injector_List(int inject_num)
{
    Block_List list { 0x73, 0x74 };
    if (inject_num > 4)
        list.push_back(0x75);
    if (inject_num > 6)
        list.push_back(0x7F);
    list.push_back(0x5F);
    return list;
}

// Three for each code and three more for the whole: code 0x42 gives the list 0x42, 0x44, 0x5F and
// so 3 * 3 + 3 = 12.
int Bulk_Length(const Block_List& list)
{
    return 3 * int(list.size()) + 3;
}
