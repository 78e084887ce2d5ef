#pragma once
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/message_service_3d.h"
#include "ui3d/tools_car_files.h"
#include <functional>

class Sorvik_Program;

// What the Control window and the message window reach in Sorvik. The windows that later steps build (the
// configuration, map, oscilloscope, loader and password windows) hang on the seams below; until then the seams
// are empty and the buttons do nothing more than their gating.
class Sorvik_Tools_3D : public Tools_3D_Services, public MSG_3D_Reactions, public Tools_3D_File_Dialogs
{
public:
    explicit Sorvik_Tools_3D(Sorvik_Program& program);

    // Tools_3D_Services
    bool Busy() override;
    bool Link_Connected() override;
    void Set_Pending_Request(int request) override;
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

    // The seams of the later windows.
    std::function<void(bool tools_mode)> CFG_Window;
    std::function<void(int page)> CFG_Page;
    std::function<void(int page)> CFG_Page_Now;
    std::function<void()> Map_Window;
    std::function<void()> Loader;
    // The messages' way in: a controller is switched into its loader, an offered version stays offered.
    std::function<void()> Loader_Open;
    std::function<void()> Defaults;
    std::function<void()> Adjustment;
    std::function<void(bool factory_settings)> Password_Clear;
    std::function<void()> Password_Set;
    // Tests answer the dialogs here (an empty path: cancelled).
    std::function<QString(const QString& folder, const QString& name)> Save_Dialog_Answer;
    std::function<QString(const QString& folder, const QString& proposal)> Open_Dialog_Answer;

private:
    Sorvik_Program& Program;
};
