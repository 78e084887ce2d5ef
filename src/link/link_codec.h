#pragma once
#include "config/configuration.h"
#include "config/program_variant.h"
#include "link/firmware_version.h"
#include "link/link_controls.h"
#include "link/link_state.h"
#include "link/live_state.h"
#include "link/wire_conversions.h"
#include "platform/code_page.h"
#include <optional>

class Temperature_Table;

// Everything the request builders and reply decoders work on, with the firmware
// rules and wire conversions as they apply to the identified controller and
// the current configuration.
class Link_Codec
{
public:
    Link_Codec(Link_State& link, Live_State& live, Configuration_Class& config, Temperature_Table& temperatures,
        const Link_Controls& controls, Program_Variant variant, Calibration_Link* calibration = nullptr);

    Link_State& Link;
    Live_State& Live;
    Configuration_Class& Config;
    Temperature_Table& Temperatures;
    const Link_Controls& Controls;
    Program_Variant Variant;
    Calibration_Link* Calibration;
    // The program's 8-bit code page: texts that go out (the car name) are encoded in it.
    Code_Page Text_Code_Page;

    int Version() const { return Link.Firmware_Version; }
    bool KR_Model() const { return Link.KR_Model; }
    void Set_Version(int version) { Link.Firmware_Version = version; }
    void Set_KR_Model(bool on) { Link.KR_Model = on; }
    // Reply words arrive low byte first from firmware 400 on.
    bool Low_First() const { return Reply_Little_Endian(Version()); }
    // As the applied capability set-up has it (the reduced set-up has none of the table).
    bool Has(Capability capability) const
    {
        return Set_Up_Has_Capability(capability, Version(), Link.Full_Set_Up, Variant);
    }
    double Pressure_Scale() const { return Set_Up_Pressure_Scale(Version(), Link.Full_Set_Up); }

    // Conversions that take the sensor factor and the pressure scale of the moment.
    int Unpack_Pressure(int word) const;
    int Pack_Pressure(int divisor, int pressure) const;
    int Unpack_Accelerator(int word) const { return ::Unpack_Accelerator(word, Config.Inject_Period); }
    int Pack_Accelerator(int percent) const { return ::Pack_Accelerator(percent, Config.Inject_Period); }
    Factor7_Bytes Pack_Factor7(int influence, int support, int scale) const
    {
        return ::Pack_Factor7(influence, support, scale, Version());
    }

    // Temperatures through the table; a parameter keeps its raw code beside the
    // value, and without the table that code goes back (none known: nullopt).
    int Unpack_Temperature(int word) const;
    // A live temperature in degrees C x 10: no value without the temperature table.
    std::optional<int> Unpack_Live_Temperature(int word) const;
    int Unpack_Temperature_Parameter(int code, int word) const;
    // A temperature parameter in whole degrees, to the nearest: the table entry a write picks lies within a tenth
    // of the degrees written, so reading it back gives them again (29.9 reads as 30, not 29). Without the table
    // nothing (the raw code is still kept): the configuration keeps the value it has, never a made-up 0.
    std::optional<int> Unpack_Temperature_Degrees(int code, int word) const;
    std::optional<int> Pack_Temperature_Parameter(int code, int degrees) const;
};
