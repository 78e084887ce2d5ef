/*
 * Turns controller words into pressures and temperatures and back by delegating to free functions
 * and the temperature table; pressure factor and scale are read afresh on each call.
 */
#include "link/link_codec.h"
#include "link/temperature_table.h"

Link_Codec::Link_Codec(Link_State& link, Live_State& live, Configuration_Class& config, Temperature_Table& temperatures,
    const Link_Controls& controls, Program_Variant variant, Calibration_Link* calibration)
    : Link(link)
    , Live(live)
    , Config(config)
    , Temperatures(temperatures)
    , Controls(controls)
    , Variant(variant)
    , Calibration(calibration)
{
}

int Link_Codec::Unpack_Pressure(int word) const
{
    // The leading :: reaches the free function, which this member's own name would otherwise hide.
    return ::Unpack_Pressure(word, Config.Pressure_1_Bar, Pressure_Scale());
}

int Link_Codec::Pack_Pressure(int divisor, int pressure) const
{
    return ::Pack_Pressure(divisor, pressure, Config.Pressure_1_Bar, Pressure_Scale());
}

int Link_Codec::Unpack_Temperature(int word) const
{
    return Temperatures.Unpack_Temperature(word);
}

std::optional<int> Link_Codec::Unpack_Live_Temperature(int word) const
{
    return Temperatures.Convert_Temperature(word);
}

int Link_Codec::Unpack_Temperature_Parameter(int code, int word) const
{
    return Temperatures.Unpack_Parameter(code, word);
}

std::optional<int> Link_Codec::Unpack_Temperature_Degrees(int code, int word) const
{
    // Called before the table check, so the raw code is kept even when no degrees can be returned.
    const int tenths = Unpack_Temperature_Parameter(code, word);
    if (!Temperatures.Table_Found())
        return std::nullopt;
    // Division truncates toward zero, so the half takes the value's sign: 295 gives 30, 294 gives
    // 29, -295 gives -30.
    return tenths >= 0 ? (tenths + 5) / 10 : (tenths - 5) / 10;
}

std::optional<int> Link_Codec::Pack_Temperature_Parameter(int code, int degrees) const
{
    return Temperatures.Pack_Parameter(code, degrees);
}
