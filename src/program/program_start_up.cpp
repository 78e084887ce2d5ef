/*
 * Brings a program's shared context from its start-up inputs to a working state, and collects what
 * the fitter must be told about files that could not be read. Start_Up_Program fills the context
 * in order of need: paths, cleared state, language layer, settings, configuration, status ring and
 * car file. The message functions then read that same context, so they only have something to say
 * about settings and language once those objects exist. Start_Up_Message is the outermost of them
 * and puts all the texts together.
 */
#include "program/program_start_up.h"
#include "calibration/autocal_scripts.h"
#include "config/configuration.h"
#include "config/key_file.h"
#include "config/settings.h"
#include "config/unsaved_settings_note.h"
#include "link/status_ring.h"
#include "platform/regular_file.h"
#include "program/language.h"
#include "program/language_services.h"
#include "program/program_context.h"
#include <QFile>
#include <QFileInfo>

// There is no default case, so a compiler warning can point at a variant added later; the return
// after the switch gives a result for ViretoGAS and for a value outside the list.
QString Product_Name_Of(Program_Variant variant)
{
    switch (variant) {
    case Program_Variant::Sorvik:
        return QStringLiteral("Sorvik");
    case Program_Variant::Zendar:
        return QStringLiteral("Zendar");
    case Program_Variant::ViretoGAS:
        break;
    }
    return QStringLiteral("ViretoGAS");
}

void Start_Up_Program(Program_Context& context, const Program_Start_Up& start_up)
{
    // Derived first, because the settings environment and the language layer below both take their
    // folders and names from these paths.
    context.Paths = Derive_Program_Paths(
        start_up.Base_Folder, context.Executable_Path, context.Install_Folder, Product_Name_Of(start_up.Variant));

    context.Link.Port_Open = false;
    context.Link.Link_Connected = false;
    // Whole new objects replace the run and live state, while of the link only the two flags above
    // are cleared and its other fields keep their values.
    context.Run = Run_State();
    context.Live = Live_State();

    Settings_Environment environment;
    environment.Program_Folder = context.Paths.Base_Folder;
    environment.Program_Name = context.Paths.Program_Name;
    environment.Product_Name = context.Paths.Product_Name;
    environment.First_Argument = context.First_Argument.toLocal8Bit();
    environment.Access_Code_Hash = context.Access_Code_Hash;
    environment.Text_Rule = start_up.Settings_Text_Rule;
    environment.Program_Defaults = start_up.Settings_Defaults;
    environment.Program_Keys = start_up.Settings_Keys;
    Settings_Hooks hooks;
    hooks.Capture_Window_State = start_up.Capture_Window_State;
    // The step times of the first built-in script for 4 cylinders; the order stays the cylinder count's.
    hooks.ACB_Set_Defaults = [variant = start_up.Variant](Settings_Class& settings) {
        // The variant is held by copy, since the settings may call this hook after start_up is
        // gone. front() needs a table with at least one script.
        const QByteArray order = settings.ACB_Script;
        ACB_SCR_Apply(ACB_SCR_Create_Table(Autocal_Options_For(variant)).front(), 4, settings);
        settings.ACB_Script = order;
    };
    // Sound is optional: without it these three hooks stay empty here. The lambdas hold the bare
    // pointer, so the sound object must live as long as the hooks can be called.
    if (Sound_Events* sound = context.Sound) {
        hooks.Load_Sound_Keys = [sound](Key_File& file) { sound->Load_Keys(file); };
        hooks.Save_Sound_Keys = [sound](Key_File& file) { sound->Save_Keys(file); };
        hooks.Sound_Set_Defaults = [sound] { sound->Set_Defaults(); };
    }
    // Made before the settings, which take its pointer and the hooks it returns.
    context.Language = std::make_unique<Language_Services>(start_up.Variant, context.Paths.Language_Folder);
    context.Settings = std::make_unique<Settings_Class>(
        environment, context.Language.get(), context.Language->Settings_Hooks_For(hooks), &context.Priority_Seam());
    // The settings needed the language layer to be built, so the link back is made afterwards, but
    // still before Settings_Create runs.
    context.Language->Attach(*context.Settings);
    context.Settings->Settings_Create();
    context.Configuration = std::make_unique<Configuration_Class>();
    CFG_Set_Sensor_Defaults(*context.Configuration, start_up.Variant);
    CFG_Set_Defaults(*context.Configuration, Default_Conditions(start_up.Variant));
    // Told only now, when the configuration exists with both its sensor and its parameter
    // defaults.
    if (context.Sound)
        context.Sound->Configuration_Created();
    if (start_up.Configuration_Created)
        start_up.Configuration_Created();

    // Display and Timer are dereferenced without a test, so a null one must not get here.
    context.Status_Ring = std::make_unique<ViretoMSG_Class>(*start_up.Display, *start_up.Timer, start_up.Variant);
    context.Create_Car_File();
}

QStringList Start_Up_File_Refusals(Program_Context& context)
{
    QStringList refusals;
    // A FIFO or a folder counts as there (QFileInfo::exists follows a link to it); a dangling link is nothing.
    const auto present = [](const QString& path) { return !path.isEmpty() && QFileInfo::exists(path); };
    if (context.Settings) {
        const QString path = context.Settings->Settings_File_Path();
        // A separate Key_File reads the file again only to learn the reason, which leaves the
        // loaded settings alone. Where no file exists, present() is false and a first start stays
        // silent.
        Key_File probe;
        if (!context.Settings->Settings_File_Found && present(path) && !probe.Key_File_Load(path)
            && !probe.Key_File_Error.isEmpty())
            refusals << probe.Key_File_Error
                    + QStringLiteral(".\nThe program runs with its default settings and does not write over this "
                                     "file: replace it with a plain text settings file (or remove it) and start "
                                     "again.");
    }
    if (const QString language = Language_File_Refusal(context); !language.isEmpty())
        refusals << language;
    const QString table = context.Paths.Base_Folder + QLatin1Char('/') + context.Paths.Temperature_Table_Name;
    QFile file;
    QString error;
    // The name is tested first because an empty one would leave only the base folder and a slash
    // in the path, and that folder exists and would be refused. A missing table gives no message.
    if (!context.Paths.Temperature_Table_Name.isEmpty() && present(table) && !Open_Regular_File(file, table, error))
        refusals << error
                + QStringLiteral(".\nTemperatures cannot be converted until it is the program's temperature table "
                                 "file: put that file in its place.");
    return refusals;
}

QString Language_File_Refusal(Program_Context& context)
{
    const QString error = context.Language ? context.Language->Language().Language_File_Error() : QString();
    if (error.isEmpty())
        return {};
    return error + QStringLiteral(".\nThe texts are shown in English until the language's file can be read.");
}

// An unsaved-settings note counts even when its text is empty, since the optional is tested and
// not the string. One note and two refusals give three paragraphs with blank lines between; an
// empty list joins to an empty string.
QString Start_Up_Message(Program_Context& context)
{
    QStringList parts;
    if (context.Settings) {
        const QString settings_path = context.Settings->Settings_File_Path();
        if (const std::optional<QString> note = Take_Unsaved_Settings_Note(settings_path))
            parts << Unsaved_Settings_Message(settings_path, *note);
    }
    parts << Start_Up_File_Refusals(context);
    return parts.join(QStringLiteral("\n\n"));
}

// The list is kept by hand: a hook added to Settings_Hooks goes unnoticed here until it gets its
// own check. Names come back in the order of the checks.
QStringList Settings_Hooks_Missing(const Settings_Hooks& hooks)
{
    QStringList missing;
    const auto check = [&missing](bool set, const char* name) {
        if (!set)
            missing << QLatin1String(name);
    };
    check(bool(hooks.Load_Sound_Keys), "Load_Sound_Keys");
    check(bool(hooks.Save_Sound_Keys), "Save_Sound_Keys");
    check(bool(hooks.Sound_Set_Defaults), "Sound_Set_Defaults");
    check(bool(hooks.Load_Indicator_Keys), "Load_Indicator_Keys");
    check(bool(hooks.Save_Indicator_Keys), "Save_Indicator_Keys");
    check(bool(hooks.Save_Font_Keys), "Save_Font_Keys");
    check(bool(hooks.Load_Color_Keys), "Load_Color_Keys");
    check(bool(hooks.Save_Color_Keys), "Save_Color_Keys");
    check(bool(hooks.OSC_Save_Settings), "OSC_Save_Settings");
    check(bool(hooks.ACB_Save_Settings), "ACB_Save_Settings");
    check(bool(hooks.ACB_Set_Defaults), "ACB_Set_Defaults");
    check(bool(hooks.Capture_Window_State), "Capture_Window_State");
    check(bool(hooks.Set_Color_Defaults), "Set_Color_Defaults");
    return missing;
}
