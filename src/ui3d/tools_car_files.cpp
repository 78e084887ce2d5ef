#include "ui3d/tools_car_files.h"
#include "config/car_file.h"
#include "config/key_file.h"
#include <QFileInfo>

namespace
{
// The link saves the car file after the next reply.
constexpr uint8_t Pending_Save_Car_File = 10;
} // namespace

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

bool Tools_3D_Save_As(Car_File_Class& car_files, bool connected, const std::function<void(uint8_t)>& request,
    Tools_3D_File_Dialogs& dialogs)
{
    const Keep_Named keep(car_files);
    const QString path = dialogs.Save_Dialog(car_files.Car_Folder(), car_files.Car_File_Name());
    if (path.isEmpty())
        return false;
    QString folder;
    QString name;
    if (!Split_File_Path(path, folder, name))
        return false;
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".cfg");
    car_files.CFG_Set_Current_File(folder, name);
    if (connected) {
        request(Pending_Save_Car_File);
        return true;
    }
    return car_files.CFG_Save_File().Result == Car_File_Result::Done;
}

bool Tools_3D_Open(
    Car_File_Class& car_files, Tools_3D_File_Dialogs& dialogs, const std::function<void()>& close_windows)
{
    const Keep_Named keep(car_files);
    const QString path = dialogs.Open_Dialog(car_files.Car_Folder(), car_files.CFG_Load_Proposal());
    if (path.isEmpty())
        return false;
    if (close_windows)
        close_windows();
    QString folder;
    QString name;
    if (!Split_File_Path(path, folder, name))
        return false;
    car_files.CFG_Take_File_Path(folder, name);
    // The keys go to the settings file at once (a history copy chosen leads back to the car's own file).
    car_files.CFG_Set_Current_File(car_files.Car_Folder(), car_files.Car_File_Name());
    return car_files.CFG_Load_File().Result == Car_File_Result::Done;
}
