#pragma once
#include <QStringList>

// The language keys of the controller states that the current-data reactions keep in the status ring (engine off,
// low pressure, data not saved, the injection modes). They hold only while current data come: a program that loses
// them takes these texts away and lets the next reply post them again.
QStringList Current_Data_Status_Keys();
