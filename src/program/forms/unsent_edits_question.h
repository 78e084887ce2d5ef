#pragma once
#include <QString>
#include <functional>

class QWidget;
class Car_File_Class;
class Configuration_Page;

// Closing a program, or a window that edits the configuration, while the configuration holds changes that neither
// the controller nor a car file holds: the fitter chooses Transmit, Save, Discard or Cancel.
struct Unsent_Edits_Close {
    // What is being closed, for the question ("the program", "the configuration window").
    QString What;
    // Writes the whole configuration into the controller; empty while no controller answers (no Transmit offered).
    std::function<void()> Transmit;
    // Writes the current car file (a file dialog when none is chosen); shows what failed.
    std::function<void()> Save;
    // The configuration was put back: the windows show it.
    std::function<void()> Discarded;
    // The close goes on once the transmission was started (a window); a program stays open until the controller
    // has taken the changes, so that closing it does not cut the transmission off.
    bool Close_After_Transmit = false;
    // A starting program of the family took the port and the close must happen: only Save or Discard.
    bool Must_Close = false;
};

// True when the close may go on: there are no such changes, or the fitter saved them (and the disk took them),
// gave them up (the configuration is put back), or, where allowed, had them transmitted. Cancel, a save that
// failed or was cancelled, keep everything as it is and the close does not happen.
bool Close_With_Unsent_Edits(QWidget* parent, Car_File_Class& car_file, const Unsent_Edits_Close& close);

// The close of a program or window whose configuration the Configuration page edits: its Transmit (while
// `connected`), its car-file save, and the page shown again after a discard.
Unsent_Edits_Close Unsent_Edits_Close_Of(Configuration_Page& page, bool connected, const QString& what);

// A controller answered and its configuration was read while the configuration held such changes: the read was
// kept aside and the changes are on screen again (Car_File_Class::Read_Waits_For_Answer). The fitter chooses
// Transmit (the changes go into this controller), Save (into their car file; then the controller's configuration
// is shown), Discard (the controller's configuration is shown) or Cancel (the changes stay, unsent). With
// `other_controller` only Save and Discard are offered, and the question comes back until one of them is done: one
// car's changes never reach another car's controller. `close.What` is not used.
void Ask_About_Edits_Over_Read(QWidget* parent, Car_File_Class& car_file, const Unsent_Edits_Close& actions,
    const QString& controller, bool other_controller);
