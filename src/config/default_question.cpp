/*
 * Builds the confirmation text of a default action from language keys, one indented line per part.
 */
#include "config/default_question.h"

QString Default_Part_Key(Default_Part part)
{
    switch (part) {
    case Default_Part::Configuration:
        return QStringLiteral("Default_Part_Configuration");
    case Default_Part::Calibration_Map:
        return QStringLiteral("Default_Part_Map");
    case Default_Part::RPM_Grid:
        return QStringLiteral("Default_Part_RPM_Grid");
    case Default_Part::Adjustment_Factors:
        return QStringLiteral("Default_Part_Factors");
    case Default_Part::RPM_Map:
        return QStringLiteral("Default_Part_RPM_Map");
    }
    // Reached only by a value outside the enumeration; without a default label, compilers can warn
    // about an unhandled part.
    return {};
}

QString Default_Question(
    const std::function<QString(const QString& key)>& text, std::span<const Default_Part> parts, bool sent_at_once)
{
    // Calling an empty std::function throws, so without a lookup the keys themselves become the
    // text.
    const auto lookup = [&text](const QString& key) { return text ? text(key) : key; };
    QString question = lookup(QStringLiteral("Default_Question"));
    for (Default_Part part : parts)
        question += QStringLiteral("\n  - ") + lookup(Default_Part_Key(part));
    if (sent_at_once)
        question += QStringLiteral("\n\n") + lookup(QStringLiteral("Default_Sent_At_Once"));
    return question;
}
