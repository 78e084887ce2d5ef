/*
 * Matches the connected controller's firmware against the intact files of the HEX folder and tells
 * the user when a replacement exists or is badly needed. A check leaves its verdict in the Loader,
 * as the bad-version flag and the offered version, before it shows a message. Only the urgent case
 * starts the timer; its tick stops it and opens the Loader, so the message is on screen about
 * three seconds earlier.
 */
#include "link/firmware_update_check.h"
#include "link/firmware_file.h"
#include "link/firmware_loader.h"
#include "link/firmware_rules.h"
#include "link/link_state.h"
#include "link/link_timer.h"
#include <QDir>
#include <QLocale>

namespace
{

constexpr uint32_t Red = 0x0000FF;
constexpr uint32_t Blue = 0xFF0000;

} // namespace

Firmware_Update_Check::Firmware_Update_Check(
    Link_State& link, Firmware_Loader& loader, Link_Timer_Factory& timers, Services services)
    : Link(link)
    , Loader(loader)
    , S(std::move(services))
{
    Timer_Loader_UpDate = timers.Make_Timer(3000, [this] { Timer_Loader_UpDateTimer(); });
}

Firmware_Update_Check::~Firmware_Update_Check() = default;

std::vector<int> Firmware_Update_Check::HEX_File_Versions(const QString& hex_folder)
{
    std::vector<int> versions;
    // Hidden files are listed too, and a folder that does not exist gives an empty list, hence no
    // versions.
    const QFileInfoList files
        = QDir(hex_folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& info : files) {
        if (info.suffix().compare(QLatin1String("hex"), Qt::CaseInsensitive) != 0)
            continue;
        const HEX_File_Check check = Verify_HEX_File(info.filePath());
        // An intact file without an info block has no version to compare, so it is left out as
        // well.
        if (check.Intact() && check.Info.Has_Info)
            versions.push_back(check.Info.Version);
    }
    return versions;
}

void Firmware_Update_Check::Check_HEX_Update()
{
    const int firmware = Link.Firmware_Version;
    // Both fields are written before the early return, so the verdict on an earlier controller
    // cannot linger.
    Loader.Offered_Version = 0;
    Loader.Bad_Version = Is_Known_Bad_Version(firmware);
    if (!HEX_Update_Search_Needed(firmware))
        return;
    const HEX_Update_Decision decision
        = Decide_HEX_Update(firmware, HEX_File_Versions(QDir(S.Base_Folder).filePath(QStringLiteral("HEX"))));
    const auto text = [this](const char* key) {
        const QString k = QString::fromLatin1(key);
        // Without a Text service the key itself is shown.
        return S.Text ? S.Text(k) : k;
    };
    switch (decision.Notice) {
    case HEX_Update_Notice::Urgent_Update:
        Loader.Offered_Version = decision.Offered_Version;
        if (S.Show_Message)
            S.Show_Message(S.Kinds.Urgent_Update, text("MSG_Fatal_Hex_UpDate"), Red);
        // Stopping first gives a repeated check the full 3000 ms again.
        Timer_Loader_UpDate->Stop();
        Timer_Loader_UpDate->Start();
        break;
    case HEX_Update_Notice::Fatal_No_File:
        if (S.Show_Message)
            S.Show_Message(S.Kinds.Fatal_No_File, text("MSG_Fatal_Hex"), Red);
        break;
    case HEX_Update_Notice::New_Version:
        // An offered 448 is divided to 4.48 and printed with the locale's decimal sign.
        Loader.Offered_Version = decision.Offered_Version;
        // The message window puts the text of "New_HEX_Version" before it.
        if (S.Show_Message)
            S.Show_Message(S.Kinds.New_Version, QLocale().toString(decision.Offered_Version / 100.0, 'f', 2), Blue);
        break;
    case HEX_Update_Notice::None:
        break;
    }
}

void Firmware_Update_Check::Timer_Loader_UpDateTimer()
{
    Timer_Loader_UpDate->Stop();
    Loader.Open_Loader();
}
