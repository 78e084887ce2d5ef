#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct Link_State;
class Firmware_Loader;
class Link_Timer;
class Link_Timer_Factory;

// The firmware check when a controller has connected (and is not locked by
// its password): a known-bad firmware is replaced by the newest compatible
// file of the HEX folder (an urgent message, then the loader opens by itself);
// a firmware for which newer files may exist gets a plain notice.
class Firmware_Update_Check
{
public:
    struct Services {
        QString Base_Folder; // holds HEX/
        std::function<QString(const QString& key)> Text;
        // The message window: type, text, colour (0x00BBGGRR).
        std::function<void(int type, const QString& text, uint32_t colour)> Show_Message;
        // The message kinds differ between the programs' message windows.
        struct Message_Kinds {
            int Urgent_Update = 11;
            int Fatal_No_File = 4;
            int New_Version = 9;
        } Kinds;
    };

    Firmware_Update_Check(Link_State& link, Firmware_Loader& loader, Link_Timer_Factory& timers, Services services);
    ~Firmware_Update_Check();

    // Run by the connected state of the main window.
    void Check_HEX_Update();
    // Timer_Loader_UpDate (3000 ms): opens the loader once.
    void Timer_Loader_UpDateTimer();
    Link_Timer& Update_Timer() { return *Timer_Loader_UpDate; }

    // Versions of the intact firmware files of the folder (damaged files are left out).
    static std::vector<int> HEX_File_Versions(const QString& hex_folder);

private:
    Link_State& Link;
    Firmware_Loader& Loader;
    Services S;
    std::unique_ptr<Link_Timer> Timer_Loader_UpDate;
};
