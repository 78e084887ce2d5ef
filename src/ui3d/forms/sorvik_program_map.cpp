#include "link/firmware_version.h"
#include "ui3d/forms/form_3d_map.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/sorvik_look_3d.h"
#include "ui3d/forms/sorvik_placement_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include <QLocale>

void Sorvik_Program::Connect_Map_3D()
{
    TForm_3D_MapRPM& map = *Form_3D_MapRPM;
    map.Connected = [this] { return Context.Link.Link_Connected; };
    map.Small_Grid = [this] { return RPM_Grid_Small(Context.Link.Firmware_Version, Program_Variant::Sorvik); };
    map.Send_Map = [this] {
        if (!Map_Refused_By_Class_35())
            Tools_3D->Set_Pending_Request(241);
    };
    map.Lang_Text = [this](const QString& key) { return Context.Lang_Text(key); };
    map.Colour = [this](const char* key) { return Look->Colours.Value(key); };
    map.Font_Colour = [this] { return Look->Font_3D.Colour; };
    map.Apply_Fonts = [this](int kind) { Look->Font_3D_Queue_Update(kind); };
    map.Main_Place = [this] { return Form_CLB_3D->Placement().Geometry(); };
    map.Free_Area = [this] { return Placement->Full_Screen_Place(); };
    map.Separator = QLocale().decimalPoint().front();
    // The shared hot keys (F9, F10, the injector keys) come first here too, the map's own keys after them.
    auto own_keys = map.Key_Preview;
    map.Key_Preview = [this, own_keys](int key, Qt::KeyboardModifiers modifiers) {
        if (Window_3D_Hotkey(key))
            return true;
        return own_keys && own_keys(key, modifiers);
    };
    if (Context.Car_File_Hooks)
        Context.Car_File_Hooks->Grid_3D_Read = [this] { Form_3D_MapRPM->Map_Loaded(); };
}

bool Sorvik_Program::Map_Refused_By_Class_35()
{
    // Sorvik talks to a class-0x35 controller only for its identification and live data: a map transfer would
    // wait for ever. The fitter is told instead of seeing a moved node that never reaches the controller.
    if (!Context.Link.Link_Connected || Context.Link.Protocol_Class() != 0x35)
        return false;
    Show_Message(13,
        Context.Lang_Text(QStringLiteral("Error_CLB_Transmitt"))
            + QStringLiteral(":\nthis controller's map cannot be read or written here. Use ViretoGAS for its map."),
        0);
    return true;
}

void Sorvik_Program::Map_3D_Received()
{
    if (Form_3D_MapRPM)
        Form_3D_MapRPM->Apply_MapRPM_3D_Mode();
}
