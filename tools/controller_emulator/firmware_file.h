#pragma once
#include <QByteArray>

// Firmware files for the emulated loader, written from the controller's side: what a maker would ship for it.
namespace emulator
{

struct Controller_State;

// The processor letters firmware files carry; the loader reports one of them.
bool Is_Firmware_Device_Letter(char letter);

// A firmware file for this controller's model and loader letter at the given version (X.YY as X*100+YY, 100 ..
// 999): the device letter, a few program records, the information record (model, firmware date, version "X.YY")
// and more program records, each with its 8-bit sum.  Empty when the letter is not a firmware letter or the
// version has no "X.YY" text.
QByteArray Firmware_File(const Controller_State& state, int version);

} // namespace emulator
