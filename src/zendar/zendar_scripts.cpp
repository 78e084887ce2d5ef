/*
 * Holds the fixed list of calibration script names and finds the translated text to show for one,
 * falling back to the name itself.
 */
#include "zendar/zendar_scripts.h"
#include <array>

const QStringList& Zendar_Script_Names()
{
    static const QStringList names { QStringLiteral("Progressive"), QStringLiteral("Fast calibration"),
        QStringLiteral("Fast calibration with bad lambda"), QStringLiteral("High R.P.M. calibration"),
        QStringLiteral("Only OFFSET calibration") };
    return names;
}

QString Zendar_Script_Display_Name(
    const QString& name, bool english, const std::function<QString(const QString&)>& text_of_key)
{
    // "Fast calibration with bad lambda" has no key here, so it shows under its own name in every
    // language; whole names are compared, so it does not match "Fast calibration".
    static const std::array<std::pair<const char*, const char*>, 4> keys { {
        { "Progressive", "ACB_SCR_Progressive" },
        { "Only OFFSET calibration", "ACB_SCR_Only_OffSet" },
        { "Fast calibration", "ACB_SCR_Fast_calibration" },
        { "High R.P.M. calibration", "ACB_SCR_On_raised_RPM" },
    } };
    if (english || !text_of_key)
        return name;
    for (const auto& [script, key] : keys)
        if (name == QLatin1String(script)) {
            const QString text = text_of_key(QLatin1String(key));
            return text.isEmpty() ? name : text;
        }
    return name;
}
