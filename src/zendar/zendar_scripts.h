#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// The automatic-calibration scripts of Zendar, in the quick-setup box's order; a choice stores its name.
const QStringList& Zendar_Script_Names();

// The name as the box shows it: in another language than English the language's text of the script, where it
// has one; else the name itself.
QString Zendar_Script_Display_Name(
    const QString& name, bool english, const std::function<QString(const QString&)>& text_of_key);
