#pragma once
#include <cstdint>

// Bounded view of a received reply.  The data bytes are those between the code
// byte and the closing sum; a field is read only when all its bytes arrived, so
// a block length announced by the controller can never take a decoder past them.
class Reply_Reader
{
public:
    // `received` counts the bytes read, the sum included.
    Reply_Reader(const uint8_t* bytes, int received)
        : Bytes(bytes)
        , End(received > 1 ? received - 1 : 0)
    {
    }

    // True when bytes offset .. offset + count - 1 are data bytes that arrived.
    bool Has(int offset, int count = 1) const { return offset >= 0 && count >= 0 && offset + count <= End; }
    // Offset just past the last data byte.
    int Data_End() const { return End; }

    int Byte(int offset) const { return Has(offset) ? Bytes[offset] : 0; }
    int Word_High_First(int offset) const { return Byte(offset) * 256 + Byte(offset + 1); }
    int Word_Low_First(int offset) const { return Byte(offset + 1) * 256 + Byte(offset); }
    int Word(int offset, bool low_first) const { return low_first ? Word_Low_First(offset) : Word_High_First(offset); }
    // Unsigned big-endian value of `count` bytes (count <= 4).
    uint32_t Big_Endian(int offset, int count) const
    {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i)
            value = (value << 8) | uint32_t(Byte(offset + i));
        return value;
    }

private:
    const uint8_t* Bytes;
    int End;
};
