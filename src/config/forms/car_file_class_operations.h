/*
 * Adapts one Car_File_Class object to the interface the Configuration page uses. Most calls are
 * passed straight on; load, save and check results go through Outcome_Of, and the label state is
 * copied into the interface's own type, so the page does not handle the module's result types.
 */
#pragma once
#include "config/car_file.h"
#include "config/forms/car_file_operations.h"

// The Configuration page's car-file operations over the program's car-file module.
class Car_File_Class_Operations : public Car_File_Operations
{
public:
    // Both arguments are kept as references, so they must outlive this object.
    Car_File_Class_Operations(Car_File_Class& car_file, const Car_File_Hooks& hooks)
        : Car_File(car_file)
        , Hooks(hooks)
    {
    }

    QString Car_Folder() const override { return Car_File.Car_Folder(); }
    QString Car_File_Name() const override { return Car_File.Car_File_Name(); }
    QString Car_Number() const override { return Car_File.Car_Number(); }
    bool Car_File_Chosen() const override { return Car_File.Car_File_Chosen(); }
    bool Set_Current_File(const QString& folder, const QString& file_name) override
    {
        return Car_File.CFG_Set_Current_File(folder, file_name);
    }
    void Take_File_Path(const QString& folder, const QString& file_name) override
    {
        Car_File.CFG_Take_File_Path(folder, file_name);
    }
    QString Load_Proposal() const override { return Car_File.CFG_Load_Proposal(); }
    // Judges the path through CFG_Check_Car_File and leaves the current file alone. A file that is
    // not found comes back as Ok with no message.
    Outcome Check_Load(const QString& path) const override;
    Outcome Load_File() override { return Outcome_Of(Car_File.CFG_Load_File()); }
    Outcome Save_File() override { return Outcome_Of(Car_File.CFG_Save_File()); }
    State Car_File_State() const override;
    bool Car_Number_Changed(QString& text) override { return Car_File.Car_Number_Changed(text); }
    void New_Client() override;
    bool Client_Data_Unsaved() const override { return Car_File.Client_Data_Unsaved(); }
    void Stamp_Save_Date_And_ID() override { Car_File.CFG_Stamp_Save_Date_And_ID(); }
    void Configuration_Transmission_Started() override { Car_File.Configuration_Transmission_Started(); }

private:
    // Puts the file path in front of a notice, and leaves the notice empty when there is none.
    static Outcome Outcome_Of(const Car_File_Result& result);

    Car_File_Class& Car_File;
    const Car_File_Hooks& Hooks;
};
