/*
 * Answers start-up questions from fixed tables: which running sibling window to close and whether
 * a firmware version is served.
 */
#include "zendar/zendar_state.h"
#include <utility>

QStringList Zendar_Sibling_Classes()
{
    return { QStringLiteral("TForm_Dunmar"), QStringLiteral("TForm_ViretoGAS"), QStringLiteral("TForm_Zendar"),
        QStringLiteral("TForm_CLB_3D") };
}

QString Zendar_Sibling_To_Close(const QStringList& running)
{
    // The search does not stop at the first match, since a later class in the look-up order wins.
    QString last;
    for (const QString& name : Zendar_Sibling_Classes())
        if (running.contains(name))
            last = name;
    return last;
}

bool Zendar_Serves_Firmware(int version)
{
    // Both ends belong to a band: 407 to 409 are served, 410 to 427 are not.
    static constexpr std::pair<int, int> Bands[] = { { 155, 199 }, { 248, 399 }, { 407, 409 }, { 428, 499 },
        { 507, 509 }, { 528, 599 }, { 607, 609 }, { 628, 799 }, { 828, 899 } };
    for (const auto& [low, high] : Bands)
        if (version >= low && version <= high)
            return true;
    return false;
}
