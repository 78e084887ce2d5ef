#pragma once

class Configuration_Page;
class Program_Context;

// The save after a write would overwrite a car file whose number the fitter edited: the question is asked once the
// reply handling is over, while the link polls on. Yes keeps the file, No saves into another file the fitter
// chooses; either way the controller then takes the car number as its name where it keeps one (a class-0x35
// controller at once, before the save; a scripted one with the next Transmit). A cancelled choice writes nothing,
// neither the file nor the name.
void Ask_Car_File_Save_Later(Program_Context& context, Configuration_Page* page);
