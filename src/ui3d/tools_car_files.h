#pragma once
#include <QString>
#include <functional>

class Car_File_Class;

// The file dialogs of the Control window's Save and Load; the program shows them, tests answer them.
class Tools_3D_File_Dialogs
{
public:
    virtual ~Tools_3D_File_Dialogs() = default;
    // The chosen path, empty when cancelled.
    virtual QString Save_Dialog(const QString& folder, const QString& file_name) = 0;
    virtual QString Open_Dialog(const QString& folder, const QString& proposal) = 0;
};

// Save As: the chosen file becomes the current car file; it is written at once offline, and by the link after
// the next reply while a controller answers (the controller's data go into it). False when cancelled or the
// path is unusable.
bool Tools_3D_Save_As(Car_File_Class& car_files, bool connected, const std::function<void(uint8_t)>& request,
    Tools_3D_File_Dialogs& dialogs);

// Open: proposes the current file (or Temp.cfg when none is named; only a file that exists), takes the chosen
// file as the current one and loads it. `close_windows` runs before the load (the configuration and map windows
// must not show the old file's values). False when cancelled or the load failed.
bool Tools_3D_Open(
    Car_File_Class& car_files, Tools_3D_File_Dialogs& dialogs, const std::function<void()>& close_windows);
