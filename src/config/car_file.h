#pragma once
#include "config/configuration.h"
#include "config/extended_keys.h"
#include "config/key_file.h"
#include "config/program_variant.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

class Settings_Class;
class Random_Source;

// Car configuration files: one key/value file per car, named by the car number
// ("AB123.cfg"), holding the injector factors, the configuration, the car and
// owner data and the calibration map. Car files travel between workshops, so
// everything read from one is checked: numbers are brought into their editor's
// range, option texts must match their list, and a file of absurd size is refused.

// A car file larger than this is not a car file (a real one holds a few kilobytes).
inline constexpr qint64 Car_File_Size_Limit = 1024 * 1024;

inline constexpr const char* Temp_Car_File_Name = "Temp.cfg";
inline constexpr const char* No_Car_File_Name = "Default";
inline constexpr int Car_Number_Length = 8;
inline constexpr int No_Car_ID = 0xFFFF;

// The main-window page that decides a partial load or save while the setting
// Save_Load_Data is off.
enum class Car_File_Page { Configuration, Calibration, Other };

// What the car file needs of the areas above the configuration (the link's
// firmware facts, the calibration map, the injector factors, the RPM grid, the
// lambda-corrector dialog, the language layer and the windows). Every hook has
// a default that does nothing, so a core test overrides only what it checks.
class Car_File_Hooks
{
public:
    virtual ~Car_File_Hooks() = default;

    // ---- Answers every program gives: the facts a file is read and written by, and the parts of the file that
    // other modules hold.  A program that forgets one does not compile.

    // Facts of the moment.
    virtual bool Controller_Connected() const = 0;
    virtual bool Power_Input() const = 0;
    // Button_CFG_Lambda is enabled: the corrector words belong to the file.
    virtual bool Lambda_Corrector_Available() const = 0;
    // The firmware keeps the identity stamp (155..199 or from 220).
    virtual bool Keeps_Car_ID() const = 0;
    // Most cylinders of the firmware; a larger count from a file becomes 4.
    virtual int Max_Cylinders() const = 0;
    virtual Car_File_Page Active_Page() const = 0;
    virtual QDateTime Now() const = 0;

    // The identity keys were read while no controller is connected: the
    // firmware version follows the version text, its capabilities (and so the
    // map layout) are applied, the operating-time group is shown or hidden.
    virtual void Identity_Read(const Configuration_Class&) = 0;

    // Injector factors (first group of the file).
    virtual void Read_Injector_Factors(Key_File&) = 0;
    virtual void Write_Injector_Factors(Key_File&, const Language_Text&) = 0;
    // RPM-dependence grid (written only when the controller has it).
    virtual void Read_Grid(Key_File&) = 0;
    virtual void Write_Grid(Key_File&) = 0;
    // The grid kept with the configuration a fitter's changes can be given up for, and put back when they are.
    virtual void Keep_Grid() = 0;
    virtual void Restore_Grid() = 0;
    // The lambda-corrector dialog puts what the fitter edited into the words
    // before they are written (nothing when it was not edited).
    virtual void Lambda_Corrector_To_Config() = 0;
    // The values a file keeps while an adjustment tries others in the controller (the sensitivity scan's saved
    // sensitivity and auto filter).
    virtual void Values_For_File(Configuration_Class&) const = 0;
    // The controller's stored errors.
    virtual void Write_Error_Keys(Key_File&, const Language_Text&) = 0;
    // Calibration part: the map and the MAP points.
    virtual void Read_Calibration_Part(Key_File&) = 0;
    virtual void Write_Calibration_Part(Key_File&, const Language_Text&) = 0;

    // The comment text of a key for a write (between Load_Comment_Texts and Release_Comment_Texts).
    virtual QString Comment_Text(const QString& key) = 0;
    // A lasting condition for the status ring (a history copy that failed).
    virtual void Report_Status(const QString& text) = 0;
    // After the calibration part was read: what the fitter is to be told of the file's map (a map that did not fit
    // and is kept in the file while the default map is shown); empty when nothing.
    virtual QString Map_Notice() const = 0;

    // ---- Notifications: a program that shows nothing of them leaves them out.

    // A file set the cylinder count (the page adapts its cylinder controls).
    virtual void Cylinders_Read(int) { }
    // After the configuration part was read: controls enabled by the firmware,
    // configuration shown. After the calibration part: the map drawn.
    virtual void Configuration_Read() { }
    virtual void Calibration_Read() { }
    // The car and owner data changed (loaded, cleared): the page shows them.
    virtual void Show_Client_Data() { }
    // Comment texts of a write: loaded (English while English_Menu is on) before the first Comment_Text, released
    // after the last (the chosen language is restored).
    virtual void Load_Comment_Texts(bool /*english*/) { }
    virtual void Release_Comment_Texts() { }
};

struct [[nodiscard]] Car_File_Result {
    enum Outcome {
        Done, // loaded or saved
        Not_Found, // the file to load does not exist: nothing happened
        Not_Selected, // no car file chosen: "Error_CFG_file_not_select"
        Failed, // nothing changed on disk; Message_Key and Detail tell why
    };
    Outcome Result = Done;
    // Language key of the message ("Error_CFG_file_not_select", "Error_Disk_is_full"), empty when none.
    QString Message_Key;
    // What failed, with the path and the system's reason.
    QString Detail;
    QString Path;
    bool History_Copied = false;
    // What a load that succeeded tells the fitter (another cylinder count, a map that did not fit), one per line;
    // for a save, the history copy that was not written, with its reason and what to do.
    QString Notice;

    bool Ok() const { return Result == Done; }
};

// The parts of a car file that a read takes into the program.
struct Car_File_Parts {
    bool Factors = true; // the injector factors
    bool Configuration = true; // identity, base groups, extended keys, grid, corrector words
    bool Client = true; // the car and owner data (with the configuration only)
    bool Calibration = true; // the map and its MAP points
};

// The state of the current car file for Label_Car_File.
struct Car_File_State {
    bool Shown = false; // hidden without a car number
    QString Text_Key; // "Error_CurrentWrite", "Error_ExistWrite", "Error_NewWrite"
    enum State_Colour { None, Green, Red, Blue };
    State_Colour Colour = None;
};

// Car comments are one line in the file: CR is kept as 0x1D and LF as 0x1A.
QString Store_Comments_From_Memo(const QString& memo_text);
QString Load_Comments_To_Memo(const QString& stored);

// The fixed form of Date_Save (the client search compares the same text).
QString Car_File_Date_Text(const QDate& date);

// The car file of a car number: the number + ".cfg" when the number is a plain
// file name, else empty (an empty number, "../x", "a/b" name no file).
QString Car_File_Name_Of_Number(const QString& car_number);

// Whether the file at `path` can be loaded as a car file: it exists, is a regular file of a car file's size, reads,
// and holds at least one key of a car file. Done when it can; otherwise the reason for the fitter. The second form
// leaves the read file in `file`.
Car_File_Result CFG_Check_Car_File(const QString& path);
Car_File_Result CFG_Check_Car_File(const QString& path, Key_File& file);

// The car and owner texts of a configuration emptied (the texts a car file's client part holds).
void CFG_Clear_Client_Texts(Configuration_Class& config);

// The car name the controller keeps, from its name bytes: up to 8 bytes, ending
// at the first 0 or 0xFF; empty when the first byte is 0 or 0xFF.
QByteArray Controller_Car_Name_Bytes(const QByteArray& name_bytes);

class Car_File_Class
{
public:
    Car_File_Class(Configuration_Class& config, Settings_Class& settings, Car_File_Hooks& hooks, Random_Source& random,
        Program_Variant variant);

    // --- Keys of the file held by the engine ---
    // Identity keys, only while no controller is connected.
    void CFG_Read_Identity_Keys(Key_File& file);
    // Identity, base groups, extended keys, grid and (when available) the corrector words.
    void CFG_Read_Keys(Key_File& file);
    // Car_ID (0xFFFF when missing or malformed) and the car and owner texts (a missing key leaves its field).
    void CFG_Read_Client_Keys(Key_File& file);
    void CFG_Clear_Client_Data();
    // The configuration part: identity to stored errors, in the order of a new file.
    void CFG_Write_Keys(Key_File& file, const Language_Text& text);

    // --- Files ---
    // Clears the client data and reads it from <car folder>/<file name>; true when that file exists.
    bool CFG_Load_Client_Data(const QString& file_name);
    // Loads the file named by CFG_Load_Path (all of it, or the part of the active page).
    Car_File_Result CFG_Load_File();
    // Saves the current car file and leaves a history copy.
    Car_File_Result CFG_Save_File();
    // Save As: the current car file is written from the keys of `base_path` (the file the data were loaded from),
    // so that the keys this program does not edit go with them; the file it replaces is only read for nothing.
    // An unreadable or missing base is as no base.
    Car_File_Result CFG_Save_File_From(const QString& base_path);
    // The firmware loader's backup: a new Temp.cfg with the factors, the
    // configuration and the map, and its history copy under "Temp".
    Car_File_Result CFG_Save_Temp_File();
    // The configuration, map and factors the program holds, written as a car file would be into the history of the
    // current car file (of Temp.cfg without one) under a name of its own (`tag`), the car file itself untouched:
    // what something about to replace them in the controller takes away can be loaded back. Path names the copy.
    Car_File_Result CFG_Keep_History_Copy(const QString& tag);
    // The car file whose history CFG_Keep_History_Copy writes into.
    QString History_Copy_File_Name() const;
    // Start-up: the whole current car file, when it exists, read as a Load reads it. What the fitter is to be told
    // of it (a map that did not fit) goes to the status ring and stays in Start_Up_Notice.
    bool CFG_Load_Current_File();
    // Every road that reads a car file (start-up, Load, the client database, the wizard) reads it here: what the
    // file holds is what the program holds. Returns what the fitter is to be told, one line each (another cylinder
    // count, a map that did not fit); empty when nothing.
    QString CFG_Read_File(Key_File& file, const Car_File_Parts& parts);
    QString Start_Up_Notice;

    // --- Current car file ---
    QString Car_Folder() const; // CFG_File_Path as a path
    QString Car_File_Name() const; // CFG_File_Name as a name
    // The car number: the file name without ".cfg"; empty for "Default".
    QString Car_Number() const;
    // A car file is chosen: not "Default", and its number names a plain file.
    bool Car_File_Chosen() const;
    // The path of the current car file (an existing file found without regard to letter case).
    QString Current_File_Path() const;
    // Sets the current car folder and file; with Save_Dir on also writes both to the settings file.
    bool CFG_Set_Current_File(const QString& folder, const QString& file_name);
    // A file chosen in the Load dialog or the client database (history copies lead back to the main file).
    void CFG_Take_File_Path(const QString& folder, const QString& file_name);
    // The file the Load dialog proposes: the current file when it exists, "Temp.cfg"
    // (when it exists) for an empty car number, nothing for "Default".
    QString CFG_Load_Proposal() const;

    Car_File_State CFG_Car_File_State() const;
    // Stamps Date_Save and a new Car_ID when a configuration transmission starts.
    void CFG_Stamp_Save_Date_And_ID();
    // True when a received configuration's stamp says it is not the car file's
    // configuration: both stamps set and different, the car file exists and is not Temp.cfg.
    bool CFG_Identity_Differs(int controller_car_id) const;

    // The car number or a car or owner text the fitter can type is in memory but not in the current car file: a
    // number typed for a car without a file, or a text that differs from the file's (from empty without a file).
    bool Client_Data_Unsaved() const;
    // Edit_Car_Num changed: cuts the text to 8 characters (true when it did),
    // sets the flags and names the current car file after the number.
    bool Car_Number_Changed(QString& text);
    // The controller's car name was read (its name bytes).
    void Car_File_From_Controller(const QByteArray& name_bytes);
    // Another controller took the place of the one the current car file was for: no file is current, the car
    // number and the car and owner data are cleared, so nothing of that car is saved for this controller.
    void CFG_Leave_Current_File();
    // A configuration was received: the car file named at that moment gets both parts at the next save.
    void Configuration_Received();
    // The car name a write of the configuration or the map carries first: on firmware that keeps a car name, the
    // car number when the controller holds another name (exactly). Empty when none is due (no car number, or the
    // controller holds it already).
    QString Car_Name_Due() const;
    // The car name the controller holds, as read or last written (Sorvik's configuration holds the car number in
    // its place).
    QString Controller_Car_Name() const;
    // At the start of a transmission: the car name due becomes the name to write into the controller. True when
    // the name is to be written.
    bool CFG_Car_Name_To_Write();
    // The car-data save wrote this name into the controller.
    void Car_Name_Written(const QString& name) { Controller_Name_ = name; }
    // After a configuration transmission: the car file is saved when one is
    // named and the configuration changed since the last save.
    std::optional<Car_File_Result> CFG_Save_After_Transmission();

    // Full path of the file to load next.
    QString CFG_Load_Path;
    // A car file was named when the configuration was last received.
    bool Car_File_Named = false;
    // Changes not yet in the car file (set by every transmitted change).
    bool Unsaved_Changes = false;
    // Edit_Car_Num is not empty; the number changed since it last matched a file or the controller.
    bool Car_Number_Flag = false;
    bool Car_Name_Changed = false;
    // A load or the overwrite question is in progress.
    bool CFG_Busy = false;
    // The configuration came from the current car file at start-up (its firmware's set-up must keep its values).
    bool Current_File_Read = false;
    // The configuration in memory is not what the controller holds: a car file was loaded, or edits wait for a
    // Transmit. Cleared when a configuration is received or a transmission ends.
    bool Untransmitted = false;

    // --- Edits of the fitter's that neither the controller nor a car file holds yet ---
    // A change of the fitter's that was not sent at once. Ignored while the program changes the configuration
    // itself (see Program_Change).
    void Mark_Unsent_Edit();
    bool Unsent_Edits() const { return Unsent; }
    // The configuration in memory is one a controller or a file holds, or the one the program started with: giving
    // changes up goes back to it. Taken by every receive, load, save and transmission of the configuration too.
    void Configuration_Kept();
    // A transmission of the whole configuration starts: when it ends the controller holds the changes.
    void Configuration_Transmission_Started();
    // A transmission ended; only one of the whole configuration takes the changes.
    void Transmission_Ended();
    // A write of the configuration was given up, the controller never confirmed it: the configuration in memory is
    // not the controller's, as changes of the fitter's not yet sent.
    void Write_Not_Confirmed();
    // The changes are given up: the configuration is the one last kept. The car and owner texts and the car number
    // stay as they are (they are no controller data).
    void Discard_Unsent_Edits();

    // --- A read of the controller's configuration that the fitter did not ask for (a controller connects) ---
    // The configuration in memory is one the controller has not got: changes of the fitter's not yet sent, or a
    // car file loaded and not yet transmitted. A read the fitter did not ask for asks about it first.
    bool Not_In_Controller() const { return Unsent || Untransmitted; }
    // A controller was identified and its configuration is read next: a configuration it has not got (see
    // Not_In_Controller) is put aside with the car file it belongs to, so that the read cannot replace it.
    void Hold_Unsent_Edits_Over_Read();
    // The read put the changes back on screen (with their car file) and waits for the fitter's answer.
    bool Read_Waits_For_Answer() const { return Read_Over_Edits.has_value(); }
    // The car name of the configuration read (empty: none kept or none read).
    QString Read_Car_Name() const { return Read_Over_Edits ? Read_Over_Edits->Config.Car_Name : QString(); }
    // The car name the held changes belong to.
    QString Held_Car_Name() const { return Held_Car_Name_; }
    // The cylinder count of the configuration read (0: none kept), and of the configuration in memory.
    int Read_Cylinders() const { return Read_Over_Edits ? Read_Over_Edits->Config.Inject_Num : 0; }
    int Cylinders() const { return Config.Inject_Num; }
    // The fitter's answer took the read (the changes were saved or given up): the configuration, the car file and
    // the car and owner texts are the controller's.
    void Take_Read_Configuration();
    // The fitter's answer kept the changes (unsent, to transmit or to go on editing): the read is forgotten; a
    // discard later goes back to the controller's configuration.
    void Keep_Edits_Over_Read();
    // A controller's identification is about to be decoded while the configuration holds such changes (and no read
    // holds them yet): the car file as a save would write it now is kept, whole (identity, configuration, map, grid,
    // factors). Another controller's reads then fill memory; the changes belong to the one before, so the save
    // their question offers writes this (see Snapshot_Save). Forgotten once the fitter answered.
    void Keep_Snapshot_Before_Identification();
    bool Snapshot_Kept() const { return Snapshot.has_value(); }
    // While one lives, a save of the current car file writes the snapshot kept, when there is one, rather than
    // what memory holds now.
    class Snapshot_Save
    {
    public:
        explicit Snapshot_Save(Car_File_Class& file);
        ~Snapshot_Save();
        Snapshot_Save(const Snapshot_Save&) = delete;
        Snapshot_Save& operator=(const Snapshot_Save&) = delete;

    private:
        Car_File_Class& File;
    };

    // While one lives the program, not the fitter, changes the configuration and its editors (a controller's
    // capabilities, the reduced model): nothing changed then is an edit waiting to be sent or saved.
    class Program_Change
    {
    public:
        explicit Program_Change(Car_File_Class* file);
        ~Program_Change();
        Program_Change(const Program_Change&) = delete;
        Program_Change& operator=(const Program_Change&) = delete;

    private:
        Car_File_Class* File;
    };

private:
    void Unsent_Edits_Kept();

    bool Firmware_Unknown() const;
    bool Power_Input_Keys() const;
    void Read_Base_Keys(Key_File& file);
    void Read_Lambda_Words(Key_File& file);
    void Number_From_Loaded_File();
    void Write_Lambda_Words(Key_File& file, const Language_Text& text);
    void Write_Client_Keys(Key_File& file, const Language_Text& text);
    QByteArray Encode(const QString& text) const;
    QString Decode(const QByteArray& bytes) const;
    QString Save_Folder(Car_File_Result& result);
    Car_File_Result Write_File(const QString& folder, const QString& name, bool configuration, bool calibration,
        bool fresh, const QString& base_path = {});
    // The parts a save of the current car file writes (configuration, calibration): both, or the active page's
    // while Save_Load_Data is off and no car file was named when the configuration was received.
    std::pair<bool, bool> Parts_To_Save() const;
    // Write_File in two steps: the file as it is to be written, in `file`; then written, with its history.
    Car_File_Result Compose_File(const QString& folder, const QString& name, bool configuration, bool calibration,
        bool fresh, const QString& base_path, Key_File& file);
    Car_File_Result Commit_File(const QString& folder, const QString& name, Key_File& file);
    // The parts of a car file written into `file`: the factors, then the configuration and the calibration.
    void Write_Parts(Key_File& file, bool configuration, bool calibration);
    // Into `file`, just written from memory (`written`: what the write left under each key): the loaded file's own
    // lines where the program holds no edit of them.
    void Put_Back_Loaded_File(Key_File& file, const QMap<QByteArray, Key_File::Written_Key>& written);
    Language_Text Comments();

    Configuration_Class& Config;
    Settings_Class& Settings;
    Car_File_Hooks& Hooks;
    Random_Source& Random;
    Program_Variant Variant;
    // What the last file read offline held, written back as read while no controller tells otherwise: the variant
    // of the support pair (power or lambda), the corrector words and the identity stamp.
    std::optional<bool> File_Power_Input;
    bool File_Lambda_Words = false;
    bool File_Car_ID = false;
    // The injector accelerator of the last file read, kept by a program whose files do not carry it.
    std::optional<QByteArray> File_Inject_Accelerator;
    // A car file loaded while a controller is connected is read as that controller takes it (its input type, its
    // map's points), and the controller's MAP tables go on being read into memory. While the loaded configuration
    // is neither transmitted nor replaced by the controller's (`Untransmitted`), a save writes the file's own lines
    // wherever the program holds what the load made of them, so that the file keeps what it held and gains only
    // the fitter's edits. The lines by upper-case key: the file's (key, value, comment) and the load's value.
    struct Loaded_Line {
        QByteArray Key;
        QByteArray Value;
        QByteArray Comment;
    };
    struct Loaded_File {
        QMap<QByteArray, Loaded_Line> File;
        QMap<QByteArray, QByteArray> As_Read;
    };
    std::optional<Loaded_File> Loaded_Over_Controller;
    QStringList Load_Notices;
    std::optional<Configuration_Class> Kept_Configuration;
    // The changes and their car file while a read they were held over is in progress, then the read itself and its
    // car file while the fitter is asked.
    struct Configuration_And_File {
        Configuration_Class Config;
        QByteArray File_Name;
        bool Named = false;
        // Held: fitter's changes among it, a loaded file not yet transmitted.
        bool Unsent = false;
        bool Untransmitted = false;
    };
    std::optional<Configuration_And_File> Held_Edits;
    std::optional<Configuration_And_File> Read_Over_Edits;
    QString Held_Car_Name_;
    struct File_Snapshot {
        Key_File File;
        bool Configuration = true;
    };
    std::optional<File_Snapshot> Snapshot;
    int Snapshot_Saves = 0;
    // Sorvik: the car name the controller holds (its configuration's name is the car number).
    QString Controller_Name_;
    bool Unsent = false;
    int Program_Changes = 0;
    bool Configuration_Transmitting = false;
};
