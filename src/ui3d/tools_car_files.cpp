#include "ui3d/tools_car_files.h"
#include "config/car_file.h"
#include "config/key_file.h"
#include "config/settings.h"
#include <QFileInfo>

namespace
{
// Whether a current car file is named is the same after the dialog as before it, whatever the dialog did.
struct Keep_Named {
    Car_File_Class& Files;
    bool Named;
    explicit Keep_Named(Car_File_Class& files)
        : Files(files)
        , Named(files.Car_File_Named)
    {
    }
    ~Keep_Named() { Files.Car_File_Named = Named; }
    Keep_Named(const Keep_Named&) = delete;
    Keep_Named& operator=(const Keep_Named&) = delete;
};
} // namespace

namespace
{
Tools_3D_File_Outcome Unusable_Path(const QString& path)
{
    Tools_3D_File_Outcome outcome;
    outcome.Step_Taken = Tools_3D_File_Outcome::Done;
    outcome.Result.Result = Car_File_Result::Failed;
    outcome.Result.Path = path;
    outcome.Result.Detail = QStringLiteral("%1 names no car file: choose a file name").arg(path);
    return outcome;
}
} // namespace

Tools_3D_File_Outcome Tools_3D_Save_As(Car_File_Class& car_files, bool connected,
    const std::function<void(Request_Code)>& request, Tools_3D_File_Dialogs& dialogs)
{
    const Keep_Named keep(car_files);
    const QString path = dialogs.Save_Dialog(car_files.Car_Folder(), car_files.Car_File_Name());
    if (path.isEmpty())
        return {};
    QString folder;
    QString name;
    if (!Split_File_Path(path, folder, name))
        return Unusable_Path(path);
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".cfg");
    // The file the data came from: its keys that this program does not edit go into the new file too.
    const QString base = car_files.Current_File_Path();
    car_files.CFG_Set_Current_File(folder, name);
    Tools_3D_File_Outcome outcome;
    if (connected) {
        // The link saves the car file after the next reply.
        request(Request_Code::Save_Car_File);
        outcome.Step_Taken = Tools_3D_File_Outcome::Queued;
        return outcome;
    }
    outcome.Step_Taken = Tools_3D_File_Outcome::Done;
    outcome.Result = car_files.CFG_Save_File_From(base);
    return outcome;
}

Tools_3D_File_Outcome Tools_3D_Open(Car_File_Class& car_files, Settings_Class& settings, Tools_3D_File_Dialogs& dialogs,
    const std::function<void()>& close_windows)
{
    const Keep_Named keep(car_files);
    const QString path = dialogs.Open_Dialog(car_files.Car_Folder(), car_files.CFG_Load_Proposal());
    if (path.isEmpty())
        return {};
    QString folder;
    QString name;
    if (!Split_File_Path(path, folder, name))
        return Unusable_Path(path);
    if (close_windows)
        close_windows();
    // The file is taken for the load only; the current car file changes once it has loaded.
    const QByteArray kept_folder = settings.CFG_File_Path;
    const QByteArray kept_name = settings.CFG_File_Name;
    const bool kept_changed = car_files.Car_Name_Changed;
    car_files.CFG_Take_File_Path(folder, name);
    Tools_3D_File_Outcome outcome;
    outcome.Step_Taken = Tools_3D_File_Outcome::Done;
    outcome.Result = car_files.CFG_Load_File();
    if (outcome.Result.Ok()) {
        // The keys go to the settings file at once (a history copy chosen leads back to the car's own file).
        car_files.CFG_Set_Current_File(car_files.Car_Folder(), car_files.Car_File_Name());
    } else {
        settings.CFG_File_Path = kept_folder;
        settings.CFG_File_Name = kept_name;
        car_files.Car_Name_Changed = kept_changed;
        car_files.CFG_Load_Path.clear();
    }
    return outcome;
}
