/*
 * Keeps the auto-calibration order and step values of the settings in step with a cylinder count
 * and a key file. The order key doubles as the test for whether a count has an order of its own,
 * and loading and saving both branch on it. A count without one leaves the stored count and order
 * alone and touches the steps only.
 */
#include "ui3d/acb_settings_3d.h"
#include "calibration/autocal_scripts.h"
#include "config/key_file.h"
#include "config/settings.h"
#include "ui3d/acb_order_3d.h"
#include <QFile>

QByteArray ACB_3D_Order_Key(int cylinders)
{
    return ACB_3D_Default_Order(cylinders).isEmpty() ? QByteArray() : "ACB_Script_" + QByteArray::number(cylinders);
}

void ACB_3D_Set_Default_Order(Settings_Class& settings, int cylinders)
{
    const QByteArray order = ACB_3D_Default_Order(cylinders);
    if (!order.isEmpty()) {
        settings.ACB_Cylinders = cylinders;
        settings.ACB_Script = order;
    }
    settings.ACB_Pause_Step.fill(5000);
    settings.ACB_Stabil_Step.fill(5000);
    settings.ACB_Compar_Step.fill(100);
}

bool ACB_3D_Load_Settings(Settings_Class& settings, const QString& path, int cylinders)
{
    Key_File file;
    if (!file.Key_File_Load(path))
        return false;
    // A count without an order reads only the steps: its order stays with the count it belongs to.
    const bool has_order = !ACB_3D_Order_Key(cylinders).isEmpty();
    if (has_order)
        settings.ACB_Cylinders = cylinders;
    // Passing 0 as the count is how the reader is told to leave the order out.
    ACB_Read_Order_And_Steps(file, settings, has_order ? cylinders : 0, true);
    return true;
}

bool ACB_3D_Save_Settings(Settings_Class& settings, const QString& path, int cylinders, const Language_Text& text)
{
    Key_File file;
    // A file that exists but cannot be read is not written over.
    if (!file.Key_File_Open(path) && QFile::exists(path))
        return false;
    if (!ACB_3D_Order_Key(cylinders).isEmpty())
        settings.ACB_Cylinders = cylinders;
    // The test looks at the count now stored, not at the argument: when 3 is passed while 4 is
    // stored, the flag is still true and the order written belongs to 4.
    ACB_Write_Order_And_Steps(file, settings, text, !ACB_3D_Order_Key(settings.ACB_Cylinders).isEmpty());
    return file.Key_File_Save(path);
}
