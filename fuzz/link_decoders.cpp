// Every reply decoder of the link fed with one arbitrary reply: the first bytes
// choose the firmware, the program, the cylinder count, the block lengths and
// the window states; the rest is the reply as it arrived.
#include "config/configuration.h"
#include "link/block_decoders.h"
#include "link/block_lists.h"
#include "link/controller_texts.h"
#include "link/current_data.h"
#include "link/identification.h"
#include "link/link_codec.h"
#include "link/parameter_decoders.h"
#include "link/request_builders.h"
#include "link/temperature_table.h"
#include <cstddef>
#include <cstdint>

namespace
{

// Stands in for the calibration window with fixed answers, so that only the input varies a run.
// Trace has exactly the 100 entries that CLB_Trace_Length reports, and CLB_Trace_Store does not
// check its index: the two numbers must change together.
class Trace_Sink : public Calibration_Link
{
public:
    int CLB_Last_Point_Index() const override { return 8; }
    double CLB_Slope(int) const override { return 1.0; }
    int CLB_Gas(int) const override { return 0; }
    int CLB_Petrol(int) const override { return 0; }
    int CLB_Idle_Point() const override { return -1; }
    void Calc_CLB_Slopes() override { }
    int Injector_Factor(int) const override { return 128; }
    int CLB_Trace_Length() const override { return 100; }
    void CLB_Trace_Store(int index, int gas_time) override { Trace[index] = gas_time; }
    int Trace[100] {};
};

// Bytes data[0] to data[9] are all read below, so a new setup byte must raise this too. An input
// of exactly 10 bytes is run with an empty reply.
constexpr size_t Header = 10;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < Header)
        return 0;
    Link_State link;
    Live_State live;
    Configuration_Class config;
    Link_Controls controls;
    Trace_Sink calibration;
    // No table file: temperatures read as 0 without touching the disk.
    Temperature_Table temperatures(QStringLiteral("/nonexistent/vireto-fuzz.dat"));
    const auto variant = Program_Variant(data[2] % 3);
    Link_Codec codec(link, live, config, temperatures, controls, variant, &calibration);

    // Big-endian, kept within 0 to 999: bytes 0x01 0xC1 give 449, while 0xFF 0xFF give 65535 and
    // so 535.
    link.Firmware_Version = (data[0] << 8 | data[1]) % 1000;
    link.KR_Model = data[3] & 1;
    controls.ST_Block_Gas_Enabled = data[3] & 2;
    controls.Simulator_On = data[3] & 4;
    controls.CLB_Trace_Down = data[3] & 8;
    // The high four bits give 0 to 15. Bit 7 also picks the request class below, so a chained
    // request always comes with a value of 8 or more.
    controls.CLB_Trace_Cylinder = data[3] >> 4;
    // The signed cast lets counts below zero through: 0xFF becomes -1.
    config.Inject_Num = int8_t(data[4]);
    config.Inject_Period = int8_t(data[5]);
    config.Pressure_1_Bar = data[6] * 8;
    link.Current_Data_Length = data[7];
    link.Config_Block_Length = data[8];
    link.CLB_Block_Length = data[9];
    link.Tx_Sent_Buffer[0] = (data[3] & 0x80) ? Class_Chained : Class_Scripted;
    link.Set_Reply(data + Header, int(size - Header));

    // Taken after the whole setup, since reset copies from it. Only the reply, its length and the
    // firmware version are put back; whatever else a decoder stores in link stays for the next
    // one.
    const Link_State fresh = link;
    auto reset = [&] {
        link.Rx_Buffer = fresh.Rx_Buffer;
        link.Rx_Length = fresh.Rx_Length;
        link.Firmware_Version = fresh.Firmware_Version;
    };
    Decode_Current_Data(codec);
    reset();
    Decode_Block_List_Reply(codec, Build_Block_List(link.Firmware_Version, variant));
    reset();
    Decode_Service_Timer(codec);
    Decode_Config_Block(codec);
    Decode_CLB_Block(codec, data[9] % 12);
    Decode_MAP_Table(link);
    Decode_Injector_Factors(codec);
    Decode_Car_Name(Reply_Reader(link.Rx_Buffer.data(), link.Rx_Length));
    Decode_Probe_Reply_17(link);
    Decode_Identification_30(codec);
    reset();
    Decode_Identification_35(codec);

    // What was decoded goes out again without trouble.
    Request_Builder builder(codec);
    for (int code = 0x21; code <= 0xAD; ++code)
        builder.Build(uint8_t(code));
    // No reset precedes this, so the list follows the version as the last decoder left it.
    builder.Build_Bulk_Frame(0x32, Build_Block_List(link.Firmware_Version, variant));
    builder.Build_Mode_Step();
    builder.Build_Gas_Forcing();
    builder.Build_Car_Name_Whole();
    builder.Build_Service_Timer_Write();
    return 0;
}
