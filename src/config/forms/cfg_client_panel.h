#pragma once
#include "config/forms/car_file_operations.h"
#include <QObject>
#include <QString>
#include <functional>

class Configuration_Class;
class Configuration_Page_Services;
class QLabel;
class QWidget;

// One car or owner text of the Configuration page: the edit, the configuration text it edits (none for the car
// number) and where Enter/Down and Up move the focus ("" none).
struct CFG_Client_Field {
    const char* Edit;
    QString Configuration_Class::*Field;
    const char* Next;
    const char* Previous;
};
// The field of an edit, or nullptr.
const CFG_Client_Field* CFG_Client_Field_Of(const QString& edit);

// The car and owner data of the Configuration page and its car-file buttons: the texts, the car-file label, and
// Save and Load with their questions and messages. The page builds the controls and hands them over by name.
class CFG_Client_Panel : public QObject
{
public:
    CFG_Client_Panel(QWidget& page, std::function<QWidget*(const QString&)> control, QLabel& car_file_label);

    void Attach(Configuration_Class* configuration, Configuration_Page_Services* services);
    void Attach_Car_Files(Car_File_Operations* car_files) { Car_Files = car_files; }
    // What the page does after a car file was read: show it all.
    std::function<void()> File_Loaded;
    // Connects the text fields and the comment and new-client buttons.
    void Connect();

    void CFG_Show_Client_Data();
    void CFG_Show_Car_File_State();
    void Set_Label_Date_Save();
    // Labels and editors of the owner data are enabled only while a car number is entered.
    void Client_Fields_Enable(bool on);
    bool Client_Edit_Focused() const;

    void Button_CFG_SaveClick();
    // The car file written now, between no two exchanges (the program is about to close): the current one, or one
    // the fitter chooses when none is, or when the dialogs are on. False when no file was chosen.
    bool CFG_Save_Now();
    void Button_CFG_LoadClick();
    // Overwrite question for the current car file: Yes keeps it; No lets the fitter choose another file, which
    // becomes the current one. False when it was cancelled.
    bool CFG_Ask_Save_File();
    // Pending requests 9 and 10, run by the link between two exchanges.
    void CFG_Load_File();
    void CFG_Save_File();

private:
    // New empties the car and owner data: asked first when any of them is not in the car file. False on No.
    bool New_Client_Allowed();
    // The car and owner fields from the configuration while a car number names a car, else empty and greyed.
    void Show_Car_Texts(bool car_named);
    void Client_Field_Changed(QWidget* field);
    // A file chosen in the save dialog becomes the current car file; false when the dialog was cancelled.
    bool Choose_Save_File();
    void Load_Or_Save_Outcome(const Car_File_Operations::Outcome& outcome);
    template <class T> T* Control_As(const QString& name) const { return qobject_cast<T*>(Control(name)); }

    QWidget& Page;
    std::function<QWidget*(const QString&)> Control;
    QLabel& Label_Car_File;
    Configuration_Class* Config = nullptr;
    Configuration_Page_Services* Services = nullptr;
    Car_File_Operations* Car_Files = nullptr;
    bool Filling_Client = false;
};
