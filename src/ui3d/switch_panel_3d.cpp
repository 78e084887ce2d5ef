/*
 * Turns the controller's work state and gas level into a set of lit lamps, without keeping any
 * state of its own. The mode function comes first: it gives the lamps directly or sets Show_Level,
 * in which case one of the two level functions supplies them. Both level functions build their
 * result from a row of greens or the red lamp alone.
 */
#include "ui3d/switch_panel_3d.h"
#include <algorithm>

Pult_3D_Lamps Pult_3D_Greens_From_1(int count)
{
    Pult_3D_Lamps lamps {};
    // The clamp keeps the index within the five greens: a count of 7 lights five, -1 none.
    for (int i = 0; i < std::clamp(count, 0, 5); ++i)
        lamps[size_t(Pult_Green_1 + i)] = true;
    return lamps;
}

Pult_3D_Lamps Pult_3D_Greens_From_5(int count)
{
    Pult_3D_Lamps lamps {};
    for (int i = 0; i < std::clamp(count, 0, 5); ++i)
        lamps[size_t(Pult_Green_5 - i)] = true;
    return lamps;
}

namespace
{
Pult_3D_Lamps Reserve()
{
    Pult_3D_Lamps lamps {};
    lamps[Pult_Red] = true;
    return lamps;
}
} // namespace

Pult_3D_Lamps Pult_3D_Level_Lamps(int64_t level, const std::array<int, 5>& t, bool invert)
{
    // The inverted tests run from T1 down, so they expect falling thresholds. With 200, 160, 120,
    // 80, 40, a level of 130 first passes at T3 and lights two greens.
    if (invert) {
        // T1 is the reserve end: at or above it only red.
        if (level >= t[0])
            return Reserve();
        for (int k = 1; k < 5; ++k)
            if (level >= t[size_t(k)])
                return Pult_3D_Greens_From_1(k);
        return Pult_3D_Greens_From_1(5);
    }
    if (level <= t[4])
        return Reserve();
    // Here the search climbs from T4 to T1. With the same thresholds, 130 is first within T2, so k
    // is 3 and greens 5, 4 and 3 light.
    for (int k = 1; k < 5; ++k)
        if (level <= t[size_t(4 - k)])
            return Pult_3D_Greens_From_5(k);
    return Pult_3D_Greens_From_5(5);
}

Pult_3D_Lamps Pult_3D_Software_Level_Lamps(int64_t level, int full_value)
{
    // The division drops the remainder: 1000 gives steps of 166, so red starts at 830. A level of
    // 400 reaches 2 * 166 but not 3 * 166 and lights three greens.
    const int64_t s = full_value / 6;
    if (level >= 5 * s)
        return Reserve();
    for (int k = 4; k >= 1; --k)
        if (level >= k * s)
            return Pult_3D_Greens_From_1(5 - k);
    return Pult_3D_Greens_From_1(5);
}

Pult_3D_Mode_Lamps Pult_3D_Lamps_For_Mode(int work_state, bool software_sensor, int software_state)
{
    Pult_3D_Mode_Lamps m;
    switch (work_state) {
    case 1:
        m.Change = true;
        m.Lamps[Pult_Yellow] = true;
        break;
    case 2:
        m.Change = true;
        m.Blink = true;
        m.Lamps = Pult_3D_Blink_Lamps(true);
        break;
    case 4:
        m.Change = true;
        m.Lamps = Pult_3D_Greens_From_1(5);
        // Leaves the switch before the software state is looked at, as that byte means something
        // only with the software sensor.
        if (!software_sensor) {
            m.Show_Level = true;
            break;
        }
        switch (software_state) {
        case 0:
            m.Lamps = {};
            break;
        case 2:
            // Red is added to the five greens set above, whereas state 4 replaces them with red
            // alone.
            m.Lamps[Pult_Red] = true;
            break;
        case 4:
            m.Lamps = Reserve();
            break;
        case 8:
            m.Show_Level = true;
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return m;
}

Pult_3D_Lamps Pult_3D_Blink_Lamps(bool green_5_lit)
{
    Pult_3D_Lamps lamps {};
    lamps[Pult_Yellow] = true;
    lamps[Pult_Green_5] = green_5_lit;
    return lamps;
}

QString Pult_3D_Firm_Name(const QString& program_name, const std::optional<QString>& name_pult)
{
    // Case is ignored, and for these two names a given name_pult has no effect.
    if (program_name.compare(QLatin1String("Zendar"), Qt::CaseInsensitive) == 0
        || program_name.compare(QLatin1String("Sorvik"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Vireto");
    return name_pult.value_or(QString());
}
