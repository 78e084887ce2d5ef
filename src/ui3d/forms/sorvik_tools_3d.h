#pragma once
#include "config/configuration.h"
#include "config/request_code.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/message_service_3d.h"
#include "ui3d/tools_car_files.h"
#include <optional>

class Firmware_Loader;
class Sorvik_Program;

// What the Control window and the message window reach in Sorvik: the configuration, map, oscilloscope, loader,
// defaults and password windows, the injector adjustment, the car files and the link.
class Sorvik_Tools_3D : public Tools_3D_Services, public MSG_3D_Reactions, public Tools_3D_File_Dialogs
{
public:
    explicit Sorvik_Tools_3D(Sorvik_Program& program);

    // Tools_3D_Services
    bool Busy() override;
    bool Link_Connected() override;
    bool Command_Refused() override;
    void Set_Pending_Request(Request_Code request, Request_Cause cause) override;
    void Open_CFG_Window(bool tools_mode) override;
    void Open_CFG_Page(int page) override;
    void Open_Map_Window() override;
    void Open_OSC_Window() override;
    void Open_General() override;
    void Save_Car_File_As() override;
    void Open_Car_File() override;
    void Show_Defaults() override;
    void Start_Port_Search() override;
    void Toggle_Adjustment() override;

    // MSG_3D_Reactions
    void Set_Skip_Next_Activate() override;
    void Open_Loader() override;
    void Open_CFG_Page_Now(int page) override;
    void Clear_Password(bool factory_settings) override;
    void Set_Password() override;
    void Request_Exit() override;
    void Set_Check_Password(bool on) override;

    // Tools_3D_File_Dialogs: non-native dialogs that never show the history copies in Save and show them in Open.
    QString Save_Dialog(const QString& folder, const QString& file_name) override;
    QString Open_Dialog(const QString& folder, const QString& proposal) override;

    // The link's pending saves and loads (after a reply) and what the fitter is told of each: where a save went,
    // what failed and that the old file stayed.
    void Save_Car_File_Now();
    void Load_Car_File_Now();
    QString Car_File_Report_Text(const Car_File_Result& result, bool save) const;
    void Report_Car_File(const Car_File_Result& result, bool save);
    // The fitter's Save waits for the link's next reply.
    bool Save_Asked = false;

    // Tests answer the dialogs here (an empty path: cancelled); unset, the file dialogs ask the fitter.
    Tools_3D_File_Dialogs* Dialog_Answers = nullptr;

    // After a connected load answered No, the first step that would write the loaded data (a diagram node, the
    // correction map, a save of the car data) asks again, naming the same; true when the fitter said No again: the
    // step writes nothing and is undone by its caller. Yes lets the step go on, writing the loaded data with it.
    bool Loaded_Write_Refused();
    // The same question, with what its answer did: nothing asked, No (the step is undone), or Yes, which sent the
    // configuration, the map and the factors in memory, the step's change with them: a step that writes those
    // blocks has nothing left to write.
    enum class Loaded_Answer { Not_Asked, Refused, Sent };
    Loaded_Answer Ask_Loaded_Write();

private:
    // The link's firmware loader once the loader window is wired to it.
    Firmware_Loader* Loader() const;
    void Follow_Loaded_Configuration();
    void Offer_Transmit_Of_Loaded();
    void Transmit_Loaded();

    Sorvik_Program& Program;
    // The question about a connected load and the differences it names.
    QString Loaded_Question() const;
    // The loaded configuration is in the program only, and the fitter said No to writing it.
    bool Loaded_Not_Sent = false;
    // What the controller held when the file was loaded over it (the differences named in the questions).
    std::optional<Configuration_Class> Controller_Before_Load;
};
