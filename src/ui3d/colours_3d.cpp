/*
 * Maps named colour items to ARGB values, with one constant table giving each item its key,
 * default and English name. An item's position in that table is its index everywhere: in the
 * user's values, in the display names and in the list that ties Indication values to oscilloscope
 * channels. Views ask for a colour by key, which is turned into an index through a small
 * per-thread memory before the table is searched. Loading resets to the defaults first and then
 * lays the file's values over them.
 */
#include "ui3d/colours_3d.h"
#include "platform/colour_number.h"
#include <cstdint>
#include <cstring>
#include <utility>

namespace
{

// The order matters. Indic_Items refers to rows by number, for example 33 for Color_3D_OSC_RPM and
// 41 for Color_3D_OSC_PressDiff, so a row put in or moved above them needs those numbers changed
// as well. Saving writes the keys in this order, and Colors_3D_Count must match the number of
// rows, since a shorter list would leave rows with a null key.
constexpr std::array<Colors_3D_Item, Colors_3D_Count> Items { {
    { "Color_3D_LED_Petrol", 0xFFF9FA4B, "Remote control: petrol" },
    { "Color_3D_LED_Gas", 0xFFA4F964, "Remote control: gas" },
    { "Color_3D_LED_Level", 0xFFF60000, "Remote control: low level of gas in the tank" },
    { "Color_3D_Port_Open", 0xFFA4F964, "The connection port is open" },
    { "Color_3D_Port_Close", 0xFFF60000, "The connection port is closed" },
    { "Color_3D_Pressed_Button", 0xFFFF0000, "Halo button pressed" },
    { "Color_3D_Txt_Not_Default", 0xFFE684D3, "Type a text message: not default date" },
    { "Color_3D_Txt_Attention", 0xFFF60000, "Type a text message: attention" },
    { "Color_3D_Txt_Information", 0xFF0000FF, "Type a text message: information" },
    { "Color_3D_Txt_Complete", 0xFF00FF00, "Type a text message: complete" },
    { "Color_3D_Txt_Recomm", 0xFFE911D0, "Type a text message: recommendation" },
    { "Color_3D_Txt_Error", 0xFFFF0000, "Type a text message: fail" },
    { "Color_3D_Diagram", 0xFFFF0000, "Diagram" },
    { "Color_3D_Diagram_ReCalc", 0xFFD01CC3, "Recalculation of the diagram according to the map" },
    { "Color_3D_Diagram_Grid", 0xFFABABAB, "The grid diagram, oscilloscope" },
    { "Color_3D_Diagram_Marked", 0xFF0000FF, "The selected point on the diagram and its range of movement" },
    { "Color_3D_Diagram_Fixed", 0xFF742626, "The fixed point on the diagram" },
    { "Color_3D_Diagram_Gas", 0xFF53A33B, "Diagram point: \"Petrol-Gas\"" },
    { "Color_3D_Diagram_Vacuum", 0xFF00FFFF, "Diagram point: \"Petrol-Vacuum\"" },
    { "Color_3D_Diagram_Idle", 0xFFA37A3B, "Diagram point: \"Idle run\"" },
    { "Color_3D_Diagram_Min_Pet", 0xFF748925, "Diagram point: \"The minimum gasoline injection\"" },
    { "Color_3D_Diagram_Max_RPM", 0xFF0000FF, "Diagram point: \"RPM at which there is a \"sticking\" gas injectors\"" },
    { "Color_3D_Map_Point_Gas", 0xFFA4F964, "MAP points of the gas" },
    { "Color_3D_Map_Point_Petrol", 0xFFF9FA4B, "MAP points of the petrol" },
    { "Color_3D_Map_Point_Line", 0xFF1F46FD, "MAP pair of points" },
    { "Color_3D_TLS_Inj_Bar_Gas", 0xFF53A33B, "Progress bar of the duration of gas injectors" },
    { "Color_3D_TLS_Inj_Bar_Pet", 0xFFC5A41D, "Progress bar of the duration of petrol injectors" },
    { "Color_3D_TLS_Inj_Bar_Preheat", 0xFF9BFF9B, "Progress bar of the preheating of gas injectors" },
    { "Color_3D_TLS_Inj_Ligh_Pet_Pet", 0xFF877B19, "Highlighting the values of the petrol injectors on petrol" },
    { "Color_3D_TLS_Inj_Ligh_Pet_Gas", 0xFF4B834E, "Highlighting the values of the petrol injectors on gas" },
    { "Color_3D_TLS_Inj_Ligh_Gas", 0xFF4B834E, "Highlighting the values of the gas injectors" },
    { "Color_3D_OSC_Gas", 0xFF008000, "Oscilloscope: gas" },
    { "Color_3D_OSC_Petrol", 0xFFFFFF00, "Oscilloscope: petrol" },
    { "Color_3D_OSC_RPM", 0xFF0000FF, "Oscilloscope: R.P.M." },
    { "Color_3D_OSC_Power", 0xFF0E16AB, "Oscilloscope: Power" },
    { "Color_3D_OSC_Lambda", 0xFFFF00FF, "Oscilloscope: Lambda" },
    { "Color_3D_OSC_TempVap", 0xFFF60000, "Oscilloscope: vaporizer temperature" },
    { "Color_3D_OSC_TempGas", 0xFFEEDD95, "Oscilloscope: temperature of the gas" },
    { "Color_3D_OSC_TempInside", 0xFFEEDD95, "Oscilloscope: temperature inside the ECU" },
    { "Color_3D_OSC_PressVap", 0xFF31DE80, "Oscilloscope: vaporizer pressure" },
    { "Color_3D_OSC_PressColl", 0xFF00FFFF, "Oscilloscope: gas pressure" },
    { "Color_3D_OSC_PressDiff", 0xFFB283E8, "Oscilloscope: differential pressure" },
    { "Color_3D_MapRPM_Gas", 0xFF00FF00, "Table of R.P.M.: Gas" },
    { "Color_3D_MapRPM_Pet", 0xFFFFFF00, "Table of R.P.M.: Petrol" },
    { "Color_3D_MapRPM_Gas_Tail", 0xFF006E01, "Table of R.P.M.: gas trace (\"tail\")" },
    { "Color_3D_MapRPM_Pet_Tail", 0xFF858500, "Table of R.P.M.: petrol trace (\"tail\")" },
    { "Color_3D_MapRPM_Cell_Corr", 0xFFFF0000, "Table of R.P.M.: indication of correction" },
    { "Color_3D_MapRPM_Select_Cell", 0xFF0000FF, "Table of R.P.M.: selected cell or group" },
    { "Color_Frame", 0xFFFFFFFF, "Frame color" },
} };

// Speed, power, inside temperature, differential pressure, collector pressure, vaporizer and gas temperature,
// gas and petrol time: their oscilloscope channels' items.
constexpr std::array<int, 9> Indic_Items { 33, 34, 38, 41, 40, 36, 37, 31, 32 };

const char* const Date_OSC_Key = "Colors_3D_Date_OSC_S";

} // namespace

const std::array<Colors_3D_Item, Colors_3D_Count>& Colors_3D_Items()
{
    return Items;
}

// Returns the row of a key, or -1. The key must be a terminated string, as it goes to strcmp. The
// memory is thread-local, so concurrent callers need no lock.
int Colors_3D_Index(const char* key)
{
    // The views name their colours by literals, a hundred times a reply: the index found for a key's address is
    // tried first, and checked, so that a key in a reused buffer still finds its own colour.
    thread_local std::array<std::pair<const char*, int>, 64> found {};
    // The address is divided by 8 and taken modulo 64, so keys 512 bytes apart share a slot. The
    // later one simply replaces the earlier, which costs a new search but never gives a wrong
    // index.
    auto& slot = found[(reinterpret_cast<std::uintptr_t>(key) >> 3) % found.size()];
    // An equal address alone proves nothing, because the buffer may hold other text by now, so the
    // text is compared as well.
    if (slot.first == key && std::strcmp(Items[size_t(slot.second)].Key, key) == 0)
        return slot.second;
    for (int i = 0; i < Colors_3D_Count; ++i)
        if (std::strcmp(Items[size_t(i)].Key, key) == 0) {
            slot = { key, i };
            return i;
        }
    // A miss is not remembered: an unknown key walks all the rows on each call.
    return -1;
}

void Colors_3D::Colors_3D_Set_Defaults()
{
    for (size_t i = 0; i < Items.size(); ++i)
        Values[i] = Items[i].Default;
    // The switch is not a row of the table, so the loop above does not reach it.
    Date_OSC_S = false;
}

void Colors_3D::Colors_3D_Load(Key_File& file)
{
    Colors_3D_Set_Defaults();
    // The value is taken only when the read succeeds, which leaves the switch off for a missing
    // key.
    if (file.Key_File_Read_Bool(Date_OSC_Key))
        Date_OSC_S = file.Key_File_Bool;
    for (size_t i = 0; i < Items.size(); ++i) {
        if (!file.Key_File_Find(Items[i].Key))
            continue;
        // Text that does not parse gives an empty optional, and the default set at the start stays
        // in place.
        if (const auto colour = ARGB_From_Text(QString::fromLatin1(Key_Trim(file.Key_File_Value))))
            Values[i] = *colour;
    }
}

void Colors_3D::Colors_3D_Save(Key_File& file) const
{
    file.Key_File_Write(Date_OSC_Key, Date_OSC_S ? "True" : "False", {});
    for (size_t i = 0; i < Items.size(); ++i)
        file.Key_File_Write(Items[i].Key, ARGB_To_Text(Values[i]).toLatin1(), {});
}

uint32_t Colors_3D::Value(const char* key) const
{
    const int i = Colors_3D_Index(key);
    // An unknown key gives 0, which as ARGB is fully transparent black, so a misspelt key shows up
    // as nothing drawn rather than as an error.
    return i < 0 ? 0 : Values[size_t(i)];
}

const std::array<int, 9>& Colors_3D_Indic_Items()
{
    return Indic_Items;
}

uint32_t Colors_3D_Indic_Colour(const Colors_3D& colours, size_t value, uint32_t font_colour)
{
    // The range check comes before the table access: values 0 to 8 have a channel, and a larger
    // one falls back to the font colour even with the switch on.
    if (!colours.Date_OSC_S || value >= Indic_Items.size())
        return font_colour;
    return colours.Values[size_t(Indic_Items[value])];
}

std::array<QString, Colors_3D_Count> Colors_3D_Load_Names(const std::function<QString(const QString&)>& lang_text)
{
    std::array<QString, Colors_3D_Count> names;
    for (size_t i = 0; i < Items.size(); ++i)
        names[i] = lang_text(QString::fromLatin1(Items[i].Key));
    return names;
}
