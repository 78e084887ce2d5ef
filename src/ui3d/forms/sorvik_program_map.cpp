/*
 * Gives the 3D map window what it needs from the program and keeps map transfers and commands away
 * from controllers that do not serve them. The services object holds no state of its own: link,
 * colours, texts and places are read from the program at each call. An edited map leaves as a
 * pending request, once the controller class and the loaded-write check have both let it pass.
 * Connect_Map_3D needs the map window to exist already, because it uses the pointer unchecked.
 */
#include "link/firmware_version.h"
#include "ui3d/forms/dialogs_3d.h"
#include "ui3d/forms/form_3d_map.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/sorvik_look_3d.h"
#include "ui3d/forms/sorvik_placement_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include "ui3d/forms/sorvik_window_services.h"
#include <QKeyEvent>
#include <QLocale>

bool Sorvik_Program::Map_Window_Services::Connected() const
{
    return Program.Context.Link.Link_Connected;
}

bool Sorvik_Program::Map_Window_Services::Small_Grid() const
{
    return RPM_Grid_Small(Program.Context.Link.Firmware_Version, Program_Variant::Sorvik);
}

void Sorvik_Program::Map_Window_Services::Send_Map()
{
    // The class check comes first and shows its own message. When it refuses, Loaded_Write_Refused
    // is not asked at all, and no request is queued.
    if (!Program.Map_Refused_By_Class_35(QStringLiteral("Map_3D_Not_Served"))
        && !Program.Tools_3D->Loaded_Write_Refused())
        Program.Tools_3D->Set_Pending_Request(
            Request_Code::Map_Send_3D, Request_Cause::Value_Step); // the cells the fitter edited
}

QString Sorvik_Program::Map_Window_Services::Lang_Text(const QString& key) const
{
    return Program.Context.Lang_Text(key);
}

bool Sorvik_Program::Map_Window_Services::Ask_Yes_No(const QString& text)
{
    // Without a map window the question is still asked, with no parent and an empty title.
    TForm_3D_MapRPM* map = Program.Form_3D_MapRPM;
    return Dialog_3D_Ask_Yes_No(map, map ? map->windowTitle() : QString(), text);
}

uint32_t Sorvik_Program::Map_Window_Services::Colour(const char* key) const
{
    return Program.Look->Colours.Value(key);
}

uint32_t Sorvik_Program::Map_Window_Services::Font_Colour() const
{
    return Program.Look->Font_3D.Colour;
}

QRect Sorvik_Program::Map_Window_Services::Main_Place() const
{
    return Program.Form_CLB_3D->Placement().Geometry();
}

QRect Sorvik_Program::Map_Window_Services::Free_Area() const
{
    return Program.Placement->Full_Screen_Place();
}

void Sorvik_Program::Map_Window_Services::Apply_Fonts(int kind)
{
    Program.Look->Font_3D_Queue_Update(kind);
}

void Sorvik_Program::Connect_Map_3D()
{
    TForm_3D_MapRPM& map = *Form_3D_MapRPM;
    // Read once, when the window is connected, from the application's default locale: a comma for
    // German, a point for English.
    map.Separator = QLocale().decimalPoint().front();
    // The shared hot keys (F9, F10, the injector keys) come first here too, the map's own keys after them.
    Add_Window_3D_Keys(&map, [&map](const QKeyEvent& key) { return map.FormKeyDown(key.key(), key.modifiers()); });
    if (Context.Car_File_Hooks)
        Context.Car_File_Hooks->Grid_3D_Read = [this] { Form_3D_MapRPM->Map_Loaded(); };
}

bool Sorvik_Program::Map_Refused_By_Class_35(const QString& why_key)
{
    // Sorvik talks to a class-0x35 controller only for its identification and live data: a map transfer would
    // wait for ever. The fitter is told instead of seeing a moved node that never reaches the controller.
    if (!Context.Link.Link_Connected || Context.Link.Protocol_Class() != 0x35)
        return false;
    Show_Message(13,
        Context.Lang_Text(QStringLiteral("Error_CLB_Transmitt")) + QStringLiteral(":\n") + Context.Lang_Text(why_key),
        0);
    return true;
}

QString Sorvik_Program::Commands_Not_Served() const
{
    // An empty result means that commands may go out. That includes the state without a link, so
    // being disconnected is not reported here as a refusal.
    if (!Context.Link.Link_Connected || Context.Link.Protocol_Class() != 0x35)
        return {};
    return Context.Lang_Text(QStringLiteral("Command_3D_Not_Served"));
}

bool Sorvik_Program::Command_Refused_By_Class_35()
{
    // The text doubles as the answer, so the language entry Command_3D_Not_Served must not be
    // empty, or the command would pass as served.
    const QString why = Commands_Not_Served();
    if (why.isEmpty())
        return false;
    Show_Message(13, why, 0);
    return true;
}

void Sorvik_Program::Map_3D_Received()
{
    if (Form_3D_MapRPM)
        Form_3D_MapRPM->Apply_MapRPM_3D_Mode();
}
