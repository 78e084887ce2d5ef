/*
 * Connects the configuration window's calibration order page to the settings. The order is one
 * script, ACB_Script, which the step functions read, change and put back whole. The work on the
 * script is done by the ACB_3D functions; the methods here add the settings, their file path and
 * the cylinder count, and do nothing or report failure while there are no settings.
 */
#include "config/configuration.h"
#include "config/settings.h"
#include "ui3d/acb_order_3d.h"
#include "ui3d/acb_settings_3d.h"
#include "ui3d/config_window/sorvik_config_services.h"
#include "ui3d/forms/sorvik_program.h"

namespace
{

// Gives 0 while no configuration exists, and the ACB_3D functions are then called with that 0.
int Cylinders(const Program_Context& context)
{
    return context.Configuration ? context.Configuration->Inject_Num : 0;
}

} // namespace

QByteArray Sorvik_Config_Services::ACB_Get_Order_Step(int step) const
{
    const Settings_Class* settings = Program.Context.Settings.get();
    return settings ? ACB_3D_Get_Order_Step(settings->ACB_Script, step) : QByteArray();
}

void Sorvik_Config_Services::ACB_Set_Order_Step(int step, const QByteArray& text)
{
    if (Settings_Class* settings = Program.Context.Settings.get())
        settings->ACB_Script = ACB_3D_Set_Order_Step(settings->ACB_Script, step, text);
}

bool Sorvik_Config_Services::ACB_Edit_Order_Step(int key, int step)
{
    Settings_Class* settings = Program.Context.Settings.get();
    if (!settings)
        return false;
    // The edit yields a whole new script; comparing it with the stored one tells the caller
    // whether the key changed anything.
    const QByteArray edited = ACB_3D_Edit_Order_Step(settings->ACB_Script, key, step, Cylinders(Program.Context));
    if (edited == settings->ACB_Script)
        return false;
    settings->ACB_Script = edited;
    return true;
}

void Sorvik_Config_Services::ACB_Set_Default_Order()
{
    if (Settings_Class* settings = Program.Context.Settings.get())
        ACB_3D_Set_Default_Order(*settings, Cylinders(Program.Context));
}

bool Sorvik_Config_Services::ACB_Load_Settings()
{
    Settings_Class* settings = Program.Context.Settings.get();
    return settings && ACB_3D_Load_Settings(*settings, settings->Settings_File_Path(), Cylinders(Program.Context));
}

bool Sorvik_Config_Services::ACB_Save_Settings()
{
    Settings_Class* settings = Program.Context.Settings.get();
    if (!settings)
        return false;
    // The lambda supplies the settings' comment for each key it is asked about, converting the key
    // to Latin-1 for the lookup.
    return ACB_3D_Save_Settings(*settings, settings->Settings_File_Path(), Cylinders(Program.Context),
        [settings](const QString& key) { return settings->Settings_Comment(key.toLatin1()); });
}
