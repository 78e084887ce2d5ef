#pragma once
#include "config/request_code.h"
#include "link/firmware_file.h"
#include "link/firmware_rules.h"
#include "link/link_protocols.h"
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct Link_State;
class Link_Timer;
class Link_Timer_Factory;
class Request_Loop;

// Windows colours (0x00BBGGRR) of the loader's texts.
constexpr uint32_t Loader_Red = 0x0000FF;
constexpr uint32_t Loader_Blue = 0xFF0000;
constexpr uint32_t Loader_Green = 0x008000;
constexpr uint32_t Loader_Lime = 0x00FF00;

// What the loader needs of the rest of the program.  The program block fills
// it from the settings, the language layer, the car-file writer and the main
// window; tests fill it with their own.
struct Loader_Services {
    // Text of a language key (the built-in English text when the language has none).
    std::function<QString(const QString& key)> Text;
    // The message window: type, text (or key) and colour, without waiting.
    std::function<void(int type, const QString& text, uint32_t colour)> Show_Message;
    // Enables or disables the main window while the loader owns the link.
    std::function<void(bool enabled)> Enable_Main_Window;
    // Told as the loader takes the link (true) and as it gives it back (false).
    std::function<void(bool owns)> Link_Owned;
    // The main window's style: normal, or stay-on-top as the settings say.
    std::function<void(bool settings_style)> Main_Window_Style;
    // The backup before a load: a new Temp.cfg (injector factors, configuration,
    // map) in the car folder, replacing the old one only once it is complete,
    // and its copy in the configuration history; false with the reason when
    // it fails (the load then does not start).
    std::function<bool(QString* error)> Save_Temp_File;
    // The base folder: holds HEX/ and, as a fallback, Config/.
    QString Base_Folder;
    // The Settings page's "auto filter of the files".
    std::function<bool()> Auto_Filter;
    // Cylinder count of the configuration (the filter shows it with a controller).
    std::function<int()> Cylinder_Count;
    // Display names of the settings' model table (empty: the built-in names).
    std::array<QString, 8> Display_Names {};
    // Random values for the low bits of the record headers.
    std::function<uint32_t()> Random;
    // A Yes/No question of the program, No the default; true for Yes. Asked before the controller is switched into
    // its loader and before a file is written into it; without it neither happens.
    std::function<bool(const QString& question)> Ask_Yes_No;
    // The program's request entry: the switch of a scripted controller into its loader goes out through it, with
    // the fitter's Yes behind it. Without it the switch is not asked for.
    std::function<bool(Request_Code code, Request_Cause cause)> Request_Exchange;
    // Message kinds of the program's message window: an error, and the notice that the load starts.
    int Error_Kind = 4;
    int Load_Started_Kind = 6;
};

// What the window shows; the window reads it after every Changed call.
struct Loader_Prompt {
    QString Text;
    uint32_t Colour = Loader_Blue;
    bool Over_List = false; // the prompt panel covers the file list
    bool Large = false; // size 20, centred
    bool Left_Aligned = false; // the help list
    bool Blinking = false; // Timer_Loader toggles it between red and green
};

struct Loader_Filter_View {
    bool Group_Enabled = false;
    QStringList Devices; // "All" and the model names in filter mode; else the connected model
    int Device_Index = 0;
    QStringList Cylinders { QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("8") };
    QString Cylinder_Text = QStringLiteral("4");
    bool Device_Enabled = true;
    bool Cylinder_Enabled = false;
};

// A firmware file of the list, kept with its line.
struct Loader_File_Entry {
    QString Path;
    QString File_Name;
    HEX_File_Check Check;
    QString Line;
};

enum class Loader_Gauge_Colour { Blue, Lime };

struct Loader_View_State {
    QString Connection_Text;
    int Connection_Colour_Item = 48;
    Loader_Prompt Prompt;
    std::vector<Loader_File_Entry> Files; // the lines of the list
    int Selected = -1;
    QString File_Name_Field, File_Date_Field, File_Version_Field;
    bool Load_Enabled = false;
    bool Controls_Locked = false;
    int Gauge_Progress = 0;
    int Gauge_Maximum = 100;
    Loader_Gauge_Colour Gauge_Colour = Loader_Gauge_Colour::Blue;
    Loader_Filter_View Filter;
    bool Window_Visible = false;
};

// The window of the loader implements this to follow the state.
class Loader_Window
{
public:
    virtual ~Loader_Window() = default;
    virtual void Loader_Changed() = 0;
    virtual void Show_Loader_Window() = 0;
    virtual void Close_Loader_Window() = 0;
};

// The firmware loader: while its window is open it owns the link, polls the
// controller's resident loader (class 0xF1) with the connect request, lists
// the firmware files that suit the controller, backs up the configuration and
// sends the chosen file record by record, a header frame and a data frame for
// each, with the restart and resend rules of lost frames; then gives the link
// back to the connection program.
//
// The controller's own switch into its loader is a request program of the
// interpreter (`Request_Code::Switch_To_Loader`); that program ends by calling Show().
class Firmware_Loader : public Loader_Protocol
{
public:
    Firmware_Loader(Link_State& link, Request_Loop& loop, Link_Timer_Factory& timers, Loader_Services services);
    ~Firmware_Loader() override;
    Firmware_Loader(const Firmware_Loader&) = delete;
    Firmware_Loader& operator=(const Firmware_Loader&) = delete;

    void Set_Window(Loader_Window* window) { Window = window; }
    const Loader_View_State& View() const { return State; }

    // Loader_Protocol.
    void Dispatch_Loader_Reply() override;
    void Loader_Time_Out() override;
    bool Owns_Link() const override { return Link_Owner; }
    void Handle_Loader_Disconnect() override;
    void Loader_Watchdog() override;

    // Opening: the main window's loader button, the firmware check's timer.
    void Button_HEX_LoaderClick();
    // A scripted controller is switched into its loader by its request program
    // (which ends in Show) once the fitter said Yes to the question that names
    // its firmware (`confirmed`: a question that named it was answered Yes
    // already); any other is shown the window at once.
    void Open_Loader(bool confirmed = false);
    // FormShow: takes the link over.
    void Show();

    // Window handlers.
    void Button_Loader_LoadClick();
    void Button_Loader_ExitClick();
    void ListBox_Loader_File_ListClick(int index);
    void ComboBox_Loader_Filter_DeviceChange(int index);
    void ComboBox_Loader_Filter_CylinderChange(const QString& text);

    // A load that completed: the controller it went into (name and firmware before) and the version it holds now.
    // Kept until the next identification takes it, whether the controller starts again before or after the loader
    // is left, so that the updated controller is named as updated and not as another one.
    struct Completed_Load {
        QString Controller_Name;
        int Old_Version = 0;
        int New_Version = 0;
    };
    std::optional<Completed_Load> Take_Completed_Load()
    {
        std::optional<Completed_Load> load = std::move(Last_Load);
        Last_Load.reset();
        return load;
    }

    // The firmware check's findings: a known-bad firmware loads the offered
    // version at once when the list has it.
    bool Bad_Version = false;
    int Offered_Version = 0;

    // Loader state.
    bool Window_Shown() const { return Window_Shown_Mark; }
    bool Loader_Connected_Mark() const { return Connected; }
    int Loader_Version() const { return Version; }
    QString Loader_Version_Text() const { return Version_Text; }
    char Loader_Device_Letter() const { return Device_Letter; }
    bool Restart_Mark() const { return Restart; }
    bool Load_Running() const { return File_Open; }
    bool Filter_Mode() const { return Filter.Filter_Mode; }
    // Records sent since the load (re)started, for the gauge and tests.
    int Records_Sent() const { return Record_Count; }

    // Timer bodies (the timers are the loader's own).
    void Timer_Loader_ListTimer();
    void Timer_LoaderTimer();
    Link_Timer& List_Timer() { return *Timer_Loader_List; }
    Link_Timer& Blink_Timer() { return *Timer_Loader; }

    // Text of a loader key: the services' text, else the built-in English one.
    QString Text(const QString& key) const;
    // The lines of the help list.
    QString Help_List_Text() const;

private:
    enum class Pending { None, Load, Exit };
    enum class Ignition { None, Off_Shown, On_Shown };

    void Send_Loader_Connect();
    void Send_HEX_Record_Header();
    void Send_HEX_Record_Data();
    void Queue(int length, int expected);
    void Loader_Connected();
    void Close_Loader();
    void Close_HEX_File();
    void Load_Complete();
    void Abort_Load(const QString& reason);

    void Show_Help_List();
    void Show_Old_Controller_Prompt();
    void Show_Ignition_Prompt();
    void Show_Prompt_Below(const QString& text, uint32_t colour);
    void Show_Update_Prompt();
    void Show_Connection(const QString& text, int colour_item);

    void Prepare_File_List();
    void Set_Up_Filters();
    void Start_HEX_List_Fill();
    void Add_Next_HEX_File();
    void Select_HEX_File(int index);
    void Clear_File_Fields();
    HEX_Compat_Context Compat_Context() const;
    void Changed();
    bool Ask(const QString& question) const;
    QString Firmware_Text(int version) const;

    Link_State& Link;
    Request_Loop& Loop;
    Loader_Services Services;
    Loader_Window* Window = nullptr;
    std::unique_ptr<Link_Timer> Timer_Loader;
    std::unique_ptr<Link_Timer> Timer_Loader_List;

    Loader_View_State State;

    // The controller the window was opened for (the disconnected state that
    // the window takes the link with clears the link's own copy).
    int Controller_Firmware = 0;
    QString Controller_Name;
    // The version of the file being loaded, and the last load that completed.
    int Loading_Version = 0;
    std::optional<Completed_Load> Last_Load;

    bool Window_Shown_Mark = false;
    bool Link_Owner = false;
    bool Connected = false;
    int Version = 0;
    QString Version_Text;
    char Device_Letter = 0;
    bool Restart = false;
    Pending Pending_Action = Pending::None;
    Ignition Ignition_State = Ignition::None;

    // The file being loaded: its bytes, read and checked when Load was pressed.
    bool File_Open = false;
    QByteArray File_Bytes;
    char File_Letter = 0;
    qsizetype File_Position = 0;
    qsizetype Record_Start = 0;
    int Previous_Raw = 0;
    int Record_Start_Previous_Raw = 0;
    HEX_Record_Header Current_Record;
    int Record_Count = 0;

    // The file list.
    QStringList List_Paths;
    int List_Next = 0;
    int Preselect = 0;
    int Compatible_Count = -1;
    HEX_Filter_State Filter;
    bool List_Filling = false;
    bool Blink_Red = true;
};
