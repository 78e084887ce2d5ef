#pragma once
#include <QString>
#include <functional>
#include <initializer_list>
#include <span>

// What a Default or restore-defaults action asks before it replaces anything: the question names each part it
// will replace, in the fitter's language, and says when the parts go to the controller at once.
enum class Default_Part {
    Configuration,
    Calibration_Map,
    RPM_Grid,
    Adjustment_Factors,
    RPM_Map,
};

// The language key of a part's name ("Default_Part_Configuration" ...).
QString Default_Part_Key(Default_Part part);

// `text` looks a language key up. The parts in the order given, one a line.
QString Default_Question(
    const std::function<QString(const QString& key)>& text, std::span<const Default_Part> parts, bool sent_at_once);
inline QString Default_Question(const std::function<QString(const QString& key)>& text,
    std::initializer_list<Default_Part> parts, bool sent_at_once)
{
    return Default_Question(text, std::span<const Default_Part>(parts.begin(), parts.size()), sent_at_once);
}
