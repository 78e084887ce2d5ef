#pragma once
#include "config/car_file.h"
#include "config/request_code.h"
#include <QString>
#include <functional>

class Settings_Class;

// The file dialogs of the Control window's Save and Load; the program shows them, tests answer them.
class Tools_3D_File_Dialogs
{
public:
    virtual ~Tools_3D_File_Dialogs() = default;
    // The chosen path, empty when cancelled.
    virtual QString Save_Dialog(const QString& folder, const QString& file_name) = 0;
    virtual QString Open_Dialog(const QString& folder, const QString& proposal) = 0;
};

// What a Save or Load button did: nothing (cancelled), left the save to the link's next reply, or read or wrote
// the file with the result that the fitter is to be told.
struct Tools_3D_File_Outcome {
    enum Step { Cancelled, Queued, Done };
    Step Step_Taken = Cancelled;
    Car_File_Result Result;
};

// Save As: the chosen file becomes the current car file; it is written at once offline, and by the link after
// the next reply while a controller answers (the controller's data go into it). A path that names no file is
// a failed save.
Tools_3D_File_Outcome Tools_3D_Save_As(Car_File_Class& car_files, bool connected,
    const std::function<void(Request_Code)>& request, Tools_3D_File_Dialogs& dialogs);

// Open: proposes the current file (or Temp.cfg when none is named; only a file that exists) and loads the chosen
// file. Only a file that loaded becomes the current one; after a failure the current file stays as it was.
// `close_windows` runs before the load (the configuration and map windows must not show the old file's values).
Tools_3D_File_Outcome Tools_3D_Open(Car_File_Class& car_files, Settings_Class& settings, Tools_3D_File_Dialogs& dialogs,
    const std::function<void()>& close_windows);
