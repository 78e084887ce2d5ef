/*
 * Turns the controller's injection diagnosis reply into times per cylinder, and those times into
 * the bars and lines of the injection plot. Zendar_Decode_Inject_Diag reads the bytes through
 * Diag_Reader into a value set the caller keeps, and Zendar_Inject_Frame then scales that set to
 * the plot width. Values a short reply does not reach are not written by the reader, so the
 * caller's set carries over from one reply to the next.
 */
#include "zendar/zendar_injection.h"
#include <algorithm>

namespace
{

// The reply with its 16-bit words turned to high byte first (firmware 400 and above), read only where it arrived.
class Diag_Reader
{
public:
    Diag_Reader(const uint8_t* reply, int received, bool swapped)
        : Size(std::clamp(received - 1, 0, int(Bytes.size()))) // the sum is not data
    {
        std::copy_n(reply, Size, Bytes.begin());
        if (swapped)
            for (int n = 2; n + 1 < Size; n += 2)
                std::swap(Bytes[size_t(n)], Bytes[size_t(n + 1)]);
    }
    // Positions count from the first byte after the class and command bytes.
    bool Read(int position, int width, int32_t& value) const
    {
        const int at = position + 2;
        // The value stays untouched when its bytes did not all arrive; four bytes at position 50
        // need 57 received, sum included.
        if (at + width > Size)
            return false;
        uint32_t v = 0;
        for (int i = 0; i < width; ++i)
            v = (v << 8) | Bytes[size_t(at + i)];
        // Two and three byte values cannot turn negative, but a four byte one with its top bit set
        // does.
        value = int32_t(v);
        return true;
    }

private:
    std::array<uint8_t, 256> Bytes {};
    int Size;
};

} // namespace

void Zendar_Decode_Inject_Diag(
    const uint8_t* reply, int received, int firmware_version, int inject_num, Inject_Diag_Values& v)
{
    const bool wide = firmware_version >= 400;
    const Diag_Reader r(reply, received, wide);
    // Cleared first, so that times from an engine with more cylinders do not linger when this
    // reply has none for them.
    for (int i = 4; i < 8; ++i) {
        v.Petrol_Time[size_t(i)] = 0;
        v.Start[size_t(i)] = 0;
    }
    for (int i = 0; i < 4; ++i) {
        r.Read(18 + 2 * i, 2, v.Petrol_Time[size_t(i)]);
        r.Read(26 + 2 * i, 2, v.Gas_Time[size_t(i)]);
    }
    if (!wide) {
        // Start[0] is not read in either layout: the plot puts cylinder 1 at time 0 and the other
        // starts count from there.
        r.Read(42, 3, v.Period);
        for (int k = 1; k < 4; ++k)
            r.Read(42 + 3 * k, 3, v.Start[size_t(k)]);
        return;
    }
    r.Read(50, 4, v.Period);
    for (int k = 1; k < 4; ++k)
        r.Read(50 + 4 * k, 4, v.Start[size_t(k)]);
    if (inject_num > 4) {
        r.Read(36, 2, v.Petrol_Time[4]);
        r.Read(66, 4, v.Start[4]);
        r.Read(40, 2, v.Gas_Time[4]);
    }
    if (inject_num > 5) {
        r.Read(38, 2, v.Petrol_Time[5]);
        r.Read(70, 4, v.Start[5]);
        r.Read(42, 2, v.Gas_Time[5]);
    }
    if (inject_num == 8) {
        r.Read(76, 2, v.Petrol_Time[6]);
        r.Read(84, 4, v.Start[6]);
        r.Read(78, 2, v.Petrol_Time[7]);
        r.Read(88, 4, v.Start[7]);
        r.Read(80, 2, v.Gas_Time[6]);
        r.Read(82, 2, v.Gas_Time[7]);
    }
}

int Inject_Rows_Shown(int inject_num)
{
    // Other counts fall to the next lower layout, so 7 shows 6 rows, matching what the decoder
    // reads for it.
    if (inject_num == 8)
        return 8;
    if (inject_num >= 6)
        return 6;
    return inject_num == 5 ? 5 : 4;
}

Inject_Frame Zendar_Inject_Frame(const Inject_Diag_Values& v, const Inject_Frame_Input& in)
{
    Inject_Frame f;
    f.Rows = Inject_Rows_Shown(in.Inject_Num);
    // 64-bit sums: the values are whatever the controller sent.
    const int64_t petrol1 = v.Petrol_Time[0];
    // Shifts the gas bars so that the first one ends 300 after its petrol bar. Petrol 5000 and gas
    // 4000 give 1300, so gas runs from 1300 to 5300.
    if (in.Gas_Mode && v.Gas_Time[0] != 0 && v.Gas_Time[0] < petrol1 + 300)
        f.Gas_Shift = int32_t(std::clamp<int64_t>(petrol1 + 300 - v.Gas_Time[0], INT32_MIN, INT32_MAX));
    const int64_t shift = f.Gas_Shift;

    f.Time_Span = in.Previous_Span;
    if (in.Inject_Num >= 1 && in.Inject_Num <= 8) {
        // Fewer than four injectors still use the fourth entry, because at least four rows are
        // drawn.
        const size_t last = size_t(std::max(in.Inject_Num, 4) - 1);
        f.Time_Span = int64_t(v.Start[last]) + shift + v.Petrol_Time[last];
    }
    f.Time_Span = std::max<int64_t>(f.Time_Span, v.Period);
    // Nothing to scale by: the frame goes back with its rows and shift but no bars or lines.
    if (f.Time_Span <= 0)
        return f;
    f.Scale = double(Inject_Plot_Width) / double(f.Time_Span);

    const auto x = [&f](int64_t t) { return double(t) * f.Scale; };
    f.Petrol_Bars.push_back({ 0, 0, x(v.Petrol_Time[0]) });
    for (int k = 1; k < f.Rows; ++k) {
        const int64_t start = v.Start[size_t(k)];
        f.Petrol_Bars.push_back({ k, x(start), x(start + v.Petrol_Time[size_t(k)]) });
    }
    if (in.Gas_Mode) {
        f.Gas_Bars.push_back({ 0, x(shift), x(shift + v.Gas_Time[0]) });
        for (int k = 1; k < f.Rows; ++k) {
            const int64_t start = int64_t(v.Start[size_t(k)]) + shift;
            f.Gas_Bars.push_back({ k, x(start), x(start + v.Gas_Time[size_t(k)]) });
        }
    }
    // Does not depend on gas mode; without it the shift is 0 and these lines fall on the petrol
    // lines.
    if (in.Gas_Lines) {
        f.Gas_Lines.push_back(x(shift) + 1);
        for (int k = 1; k < f.Rows; ++k)
            f.Gas_Lines.push_back(x(int64_t(v.Start[size_t(k)]) + shift));
        f.Gas_Lines.push_back(Inject_Plot_Width);
    }
    if (in.Petrol_Lines) {
        f.Petrol_Lines.push_back(1);
        for (int k = 1; k < f.Rows; ++k)
            f.Petrol_Lines.push_back(x(v.Start[size_t(k)]));
        f.Petrol_Lines.push_back(Inject_Plot_Width);
    }
    return f;
}
