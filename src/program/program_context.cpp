#include "program/program_context.h"
#include <QDir>

Program_Context::Program_Context(Program_Variant variant)
    : Variant(variant)
    , Profile(Program_Profile::Of(variant))
{
    Starter = &Default_Starter;
}

Program_Context::~Program_Context() = default;

void Program_Context::Create_Car_File()
{
    if (!Settings || !Configuration)
        return;
    // The program's own rules (Sorvik's map, Zendar's default map) follow the variant the start-up set.
    Car_File_Hooks
        = std::make_unique<Calibration_Car_File_Hooks>(Calibration, *Configuration, *Settings, Link, Variant);
    Car_File_Hooks->Language = Language.get();
    Car_File_Hooks->Ring = Status_Ring.get();
    Car_File_Hooks->Live = &Live;
    Car_File = std::make_unique<Car_File_Class>(*Configuration, *Settings, *Car_File_Hooks, Random, Variant);
    Car_File_Hooks->CLB_Start_Up(Car_File->CFG_Load_Current_File());
    // What the program starts with is what a fitter's changes can be given up for.
    Car_File->Configuration_Kept();
}

void Program_Context::Tell_Car_File_Saved(const QString& path)
{
    if (Status_Ring)
        Status_Ring->Show_Status_Message(Status_Colour_Good_News,
            Lang_Text(QStringLiteral("Loader_Save_CFG"))
                + QStringLiteral(" \"%1\"").arg(QDir::toNativeSeparators(path)));
}
