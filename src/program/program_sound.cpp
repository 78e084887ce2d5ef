/*
 * Connects the sound core to the program through callbacks that read the context at each call, so
 * settings or a configuration replaced later are picked up.
 */
#include "program/program_sound.h"
#include "config/settings.h"

Program_Sound::Program_Sound(Program_Context& context, Sound_Player& player, Link_Timer_Factory* timers)
    : Context(context)
{
    Sound_Events_Core::Links links;
    // The callbacks hold the context by reference, so it must outlive this object.
    links.Program_Folder = [&context] { return context.Paths.Base_Folder; };
    links.Language = [&context] {
        return context.Settings ? QString::fromLocal8Bit(context.Settings->Language) : QStringLiteral("English");
    };
    links.Configuration = [&context]() -> const Configuration_Class* { return context.Configuration.get(); };
    links.Link_Connected = [&context] { return context.Link.Link_Connected; };
    // Without the caller's timers the core uses Qt_Timers, which is declared before Core_ and so
    // is destroyed after it.
    Core_ = std::make_unique<Sound_Events_Core>(
        context.Live, timers ? *timers : static_cast<Link_Timer_Factory&>(Qt_Timers), player, std::move(links));
}

void Program_Sound::Play_Event(int event)
{
    if (Core_->Sound_ON())
        Core_->Sound_Play_Event(event);
}

void Program_Sound::Play_Welcome()
{
    if (Core_->Sound_ON())
        Core_->Sound_Play_Welcome();
}

void Program_Sound::Link_Changed(bool connected)
{
    // Unlike the play calls, link changes reach the core without asking Sound_ON here.
    if (connected)
        Core_->Link_Established();
    else
        Core_->Link_Lost();
}

void Program_Sound::Save_Keys(Key_File& file)
{
    Settings_Class* settings = Context.Settings.get();
    // Without settings each key gets an empty comment.
    Core_->Sound_Save_Settings(file,
        [settings](const char* key) { return settings ? settings->Settings_Comment(QByteArray(key)) : QByteArray(); });
}
