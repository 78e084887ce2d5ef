/*
 * Keeps one constant table row per value of the Indication window and turns a row plus the live
 * state into display text. The row's function picks the raw integer, its divisor and decimals
 * scale it, and its temperature flag adds a reason to leave it blank. How a value is read or
 * scaled is therefore changed in its row, not in the formatting code.
 */
#include "ui3d/indication_values.h"
#include "ui3d/text_helpers_3d.h"

const std::array<Indication_Value, Indication_Value_Count>& Indication_Values()
{
    // Built once on the first call, so the returned reference stays valid. The lambdas capture
    // nothing, which lets them convert to the row's plain function pointer.
    static const std::array<Indication_Value, Indication_Value_Count> values { {
        { "HudLabel_3D_Indic_RPM_Data", "HudLabel_3D_Indic_RPM_Text", "Label_CLB_3D_RPM", "", 1, 0,
            [](const Live_State& l) { return l.Engine_Speed; }, 1, 17 },
        { "HudLabel_3D_Indic_Power_Data", "HudLabel_3D_Indic_Power_Text", "Label_CLB_3D_Power", "Dim_Volt_Short", 100,
            2, [](const Live_State& l) { return l.Power_Input; }, 2, 21 },
        { "HudLabel_3D_Indic_TempInside_Data", "HudLabel_3D_Indic_TempInside_Text", "Label_CLB_3D_TempInside",
            "Dim_Degree_Short", 10, 1, [](const Live_State& l) { return l.Controller_Temperature; }, 3, 0, false,
            true },
        { "HudLabel_3D_Indic_PressDiff_Data", "HudLabel_3D_Indic_PressDiff_Text", "Label_CLB_3D_PressDiff",
            "Dim_Bar_Long", 100, 2, [](const Live_State& l) { return l.Pressure_Difference; }, 4, 20 },
        { "HudLabel_3D_Indic_PressColl_Data", "HudLabel_3D_Indic_PressColl_Text", "Label_CLB_3D_PressColl",
            "Dim_Bar_Long", 100, 2, [](const Live_State& l) { return l.Manifold_Pressure; }, 5, 0 },
        { "HudLabel_3D_Indic_TempVap_Data", "HudLabel_3D_Indic_TempVap_Text", "Label_CLB_3D_TempVap",
            "Dim_Degree_Short", 10, 1, [](const Live_State& l) { return l.Vaporizer_Temperature; }, 6, 18, false,
            true },
        { "HudLabel_3D_Indic_TempGas_Data", "HudLabel_3D_Indic_TempGas_Text", "Label_CLB_3D_TempGas",
            "Dim_Degree_Short", 10, 1, [](const Live_State& l) { return l.Gas_Temperature; }, 7, 19, false, true },
        { "HudLabel_3D_Indic_Gas_Data", "HudLabel_3D_Indic_Gas_Text", "Label_CLB_3D_Gas", "Dim_MS_Short", 1000, 2,
            [](const Live_State& l) { return l.Average_Gas_Time; }, 8, 5, true },
        { "HudLabel_3D_Indic_Petrol_Data", "HudLabel_3D_Indic_Petrol_Text", "Label_CLB_3D_Petrol", "Dim_MS_Short", 1000,
            2, [](const Live_State& l) { return l.Average_Petrol_Time; }, 9, 6, true },
    } };
    return values;
}

QString Indication_Value_Text(const Indication_Value& value, const Live_State& live)
{
    // No reading gives an empty text, so it cannot be mistaken for a real zero.
    if (!live.Valid || (value.Temperature && !live.Temperatures_Shown()))
        return {};
    const int raw = value.Value(live);
    // This also keeps a zero divisor out of the division below.
    if (value.Divisor <= 1)
        return QString::number(raw);
    // Exact decimal division: no binary rounding turns 1.005 into "1.00".
    const bool negative = raw < 0;
    // Widened before negating, because the smallest int has no positive counterpart in int.
    const qint64 magnitude = negative ? -qint64(raw) : qint64(raw);
    qint64 scale = 1;
    for (int i = 0; i < value.Decimals; ++i)
        scale *= 10;
    // Round half up at the shown decimals.
    const qint64 scaled = (magnitude * scale * 2 + value.Divisor) / (2 * qint64(value.Divisor));
    QString text = QString::number(scaled / scale);
    // The remainder is padded with zeros: 2050 with divisor 1000 and two decimals scales to 205
    // and gives "2.05".
    if (value.Decimals > 0)
        text += QLatin1Char('.') + QStringLiteral("%1").arg(scaled % scale, value.Decimals, 10, QLatin1Char('0'));
    // A negative value that rounds to zero loses its sign, so -4 with divisor 1000 and two
    // decimals shows no "-0.00".
    return Locale_Point_3D(negative && scaled != 0 ? QLatin1Char('-') + text : text);
}
