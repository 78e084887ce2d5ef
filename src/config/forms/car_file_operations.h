#pragma once
#include <QString>

// The car-file operations the Configuration page's Save and Load buttons, the
// car number and the car-file label use. The car-file module implements them;
// tests fake them.
class Car_File_Operations
{
public:
    virtual ~Car_File_Operations() = default;

    struct Outcome {
        bool Ok = true;
        // Language key of a message for the fitter ("Error_CFG_file_not_select"), empty when none.
        QString Message_Key;
        // What failed, with the path and the reason.
        QString Detail;
        // What a load that succeeded tells the fitter.
        QString Notice;
        // The file read or written.
        QString Path;
    };
    struct State {
        bool Shown = false;
        QString Text_Key; // "Error_CurrentWrite", "Error_ExistWrite", "Error_NewWrite"
        enum Colour { None, Green, Red, Blue };
        Colour Label_Colour = None;
    };

    virtual QString Car_Folder() const = 0;
    // The current car file's name; "Default" while none is chosen.
    virtual QString Car_File_Name() const = 0;
    virtual QString Car_Number() const = 0;
    virtual bool Car_File_Chosen() const = 0;
    // Sets the current car folder and file (with Save_Dir on also into the settings file).
    virtual bool Set_Current_File(const QString& folder, const QString& file_name) = 0;
    // A file chosen in the Load dialog: history copies lead back to the main file.
    virtual void Take_File_Path(const QString& folder, const QString& file_name) = 0;
    // The file the Load dialog proposes ("" for none).
    virtual QString Load_Proposal() const = 0;
    // Whether a chosen file can be loaded as a car file; a refusal says why (the current file is kept).
    virtual Outcome Check_Load(const QString& path) const = 0;
    virtual Outcome Load_File() = 0;
    virtual Outcome Save_File() = 0;
    virtual State Car_File_State() const = 0;
    // Edit_Car_Num changed: cuts to 8 characters (true when it did), names the car file after it.
    virtual bool Car_Number_Changed(QString& text) = 0;
    // A new client: client texts and the current car file cleared.
    virtual void New_Client() = 0;
    // The car number or a car or owner text in memory is not in the current car file (a new client would lose it).
    virtual bool Client_Data_Unsaved() const = 0;
    virtual void Stamp_Save_Date_And_ID() = 0;
    // The whole configuration is being written: once the write ends the controller holds the fitter's changes.
    virtual void Configuration_Transmission_Started() = 0;
};
