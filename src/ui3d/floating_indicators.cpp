#include "ui3d/floating_indicators.h"
#include "link/live_state.h"
#include <algorithm>

namespace
{

const std::array<IND_3D_Kind, IND_3D_Kinds> Kinds { {
    { "HudLabel_3D_Indic_RPM_Data", "Label_CLB_3D_RPM", "", "Dim_RPM_Short", "Color_3D_OSC_RPM" },
    { "HudLabel_3D_Indic_Power_Data", "Label_CLB_3D_Power", "", "Dim_Volt_Short", "Color_3D_OSC_Power" },
    { "HudLabel_3D_Indic_TempInside_Data", "Label_CLB_3D_TempInside", "", "Dim_Degree_Short",
        "Color_3D_OSC_TempInside" },
    { "HudLabel_3D_Indic_PressDiff_Data", "Label_CLB_3D_PressDiff", "", "Dim_Bar_Long", "Color_3D_OSC_PressDiff" },
    { "HudLabel_3D_Indic_PressColl_Data", "Label_CLB_3D_PressColl", "", "Dim_Bar_Long", "Color_3D_OSC_PressColl" },
    { "HudLabel_3D_Indic_TempVap_Data", "Label_CLB_3D_TempVap", "", "Dim_Degree_Short", "Color_3D_OSC_TempVap" },
    { "HudLabel_3D_Indic_TempGas_Data", "Label_CLB_3D_TempGas", "", "Dim_Degree_Short", "Color_3D_OSC_TempGas" },
    { "HudLabel_3D_Indic_Gas_Data", "Label_CLB_3D_Gas", "", "Dim_MS_Short", "Color_3D_OSC_Gas" },
    { "HudLabel_3D_Indic_Petrol_Data", "Label_CLB_3D_Petrol", "", "Dim_MS_Short", "Color_3D_OSC_Petrol" },
    { "HudLabel_3D_Indic_Petrol_Data", "Label_CLB_3D_Petrol", "Label_CLB_3D_Petrol", "Dim_MS_Short",
        "Color_3D_OSC_Petrol" },
    { "HudLabel_3D_Indic_Petrol_Data", "Label_CLB_3D_Petrol", "Label_CLB_3D_Gas", "Dim_MS_Short",
        "Color_3D_OSC_Petrol" },
} };

} // namespace

const IND_3D_Kind& IND_3D_Kind_Of(int kind)
{
    return Kinds[size_t(std::clamp(kind, 1, IND_3D_Kinds) - 1)];
}

QString IND_3D_Caption(int kind, const std::function<QString(const QString&)>& text)
{
    const IND_3D_Kind& k = IND_3D_Kind_Of(kind);
    QString caption = text(QString::fromLatin1(k.Name_Key));
    if (*k.Second_Name_Key)
        caption += QStringLiteral(" / ") + text(QString::fromLatin1(k.Second_Name_Key));
    return caption;
}

void IND_3D_Values::Update(const std::array<QString, 10>& indication, int work_state)
{
    for (int kind = 1; kind <= 9; ++kind)
        if (Open[size_t(kind)])
            Text[size_t(kind)] = indication[size_t(kind)];
    const int petrol_kind = work_state == Work_State_Gas ? 11 : 10;
    if (Open[size_t(petrol_kind)])
        Text[size_t(petrol_kind)] = indication[9];
}

std::array<QByteArray, 6> IND_3D_Keys(int kind)
{
    std::array<QByteArray, 6> keys;
    const std::array<const char*, 6> stems { "Flag", "Left", "Top", "Width", "Height", "Color" };
    for (size_t i = 0; i < keys.size(); ++i)
        keys[i] = QByteArray("Form_3D_IND_") + stems[i] + '_' + QByteArray::number(kind);
    return keys;
}

void IND_3D_Save(Key_File& file, int kind, const QRect& place, uint32_t argb)
{
    const auto keys = IND_3D_Keys(kind);
    file.Key_File_Write(keys[0], "True", {});
    const std::array<int, 4> values { place.left(), place.top(), place.width(), place.height() };
    for (size_t i = 0; i < values.size(); ++i)
        file.Key_File_Write(keys[i + 1], QByteArray::number(values[i]), {});
    file.Key_File_Write(keys[5], IND_3D_Colour_Text(argb), {});
}

void IND_3D_Delete(Key_File& file, int kind)
{
    for (const QByteArray& key : IND_3D_Keys(kind))
        file.Key_File_Delete(key);
}

IND_3D_Saved IND_3D_Load(Key_File& file, int kind)
{
    const auto keys = IND_3D_Keys(kind);
    IND_3D_Saved saved;
    saved.Open = file.Key_File_Read_Bool(keys[0]) && file.Key_File_Bool;
    for (size_t i = 0; i < saved.Bounds.size(); ++i)
        if (file.Key_File_Read_Int(keys[i + 1]))
            saved.Bounds[i] = file.Key_File_Int;
    if (file.Key_File_Find(keys[5]))
        saved.Colour = IND_3D_Parse_Colour(Key_Trim(file.Key_File_Value));
    return saved;
}

std::optional<uint32_t> IND_3D_Parse_Colour(const QByteArray& text)
{
    if (!text.startsWith('#') || (text.size() != 9 && text.size() != 7))
        return std::nullopt;
    bool ok = false;
    const uint32_t value = text.mid(1).toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return text.size() == 7 ? value | 0xFF000000u : value;
}

QByteArray IND_3D_Colour_Text(uint32_t argb)
{
    return '#' + QByteArray::number(argb, 16).toUpper().rightJustified(8, '0');
}
