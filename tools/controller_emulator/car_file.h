#pragma once
#include <QMap>
#include <QString>

// Configuration values of a car file (.cfg) turned into the parameter bytes a
// controller holds.  Only the reading the emulator needs: key/value lines
// "Key    Value {comment}", keys without regard to case.
namespace emulator
{

struct Controller_State;

using Car_Values = QMap<QString, QString>; // upper-case key -> value text

// Parses the key/value lines of a car file.
Car_Values Parse_Car_Text(const QByteArray& text);

// The factory configuration, in car-file keys and units.
Car_Values Default_Car_Values();

// Writes the values whose keys it knows into the controller's parameters;
// unknown keys and malformed values leave the parameter as it was.
void Apply_Car_Values(Controller_State& state, const Car_Values& values);
void Apply_Default_Car_Values(Controller_State& state);

// Default values overlaid with the file's; false and a message when the file can't be read.
bool Load_Car_File(const QString& path, Controller_State& state, QString* error);

} // namespace emulator
