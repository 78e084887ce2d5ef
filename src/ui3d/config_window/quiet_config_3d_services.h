/*
 * Implements the configuration window's services with fixed answers, so the window can run with no
 * program behind it. Queries return constants or empty values and actions do nothing. The one
 * state it keeps is the list of requests, which grows in the order they were asked for.
 */
#pragma once
#include "ui3d/config_window/form_3d_cfg.h"

// The program side of Sorvik's configuration window before a program attaches (and in tests): no configuration, no
// link, nothing shown or stored, every question answered the plain way; the requests asked for are only recorded.
// A test overrides what it watches.
struct Quiet_Config_3D_Services : Config_3D_Services {
    void Set_Pending_Request(Request_Code code, Request_Cause cause) override
    {
        // Repeated requests are kept too, each as its own entry, so both their order and their
        // number can be checked.
        Asked_Requests.emplace_back(code, cause);
    }
    std::vector<std::pair<Request_Code, Request_Cause>> Asked_Requests;
    bool UI_Blocked() const override { return false; }
    // The same rectangle that Sorvik_Config_Services reports while it has no main window. It fits
    // inside the free work area given below.
    QRect Main_Window_Geometry() const override { return QRect(0, 0, 638, 569); }
    QRect Free_Work_Area() const override { return QRect(0, 0, 1366, 728); }
    bool Tech_Box_Show() const override { return false; }
    bool Firm_Box_Show() const override { return false; }
    int Firmware_Version() const override { return 0; }
    Caption_Inputs Texts() override
    {
        Caption_Inputs in;
        // Each key stands as its own text, so captions can be told apart without a language file.
        in.Text = [](const QString& key) { return key; };
        return in;
    }
    // A null image, not a drawn tile.
    QImage Menu_Icon(const QString&) const override { return {}; }
    bool Link_Connected() const override { return false; }
    bool KR_Model() const override { return false; }
    void Request_Transmission() override { }
    void Keep_Unsent_Edit() override { }
    // Yes, so closing is never held up by a question about unsent edits.
    bool Fitter_May_Close() override { return true; }
    Value_Inputs Value_Sources() override { return {}; }
    void Set_Level_Mode(int) override { }
    QColor Level_Bar_Colour() const override { return QColor(0x00, 0xFF, 0x00); }
    Colour_Page_Start Colour_Page() const override { return {}; }
    About_Contents About_Texts() override { return {}; }
    void Open_Help(Help_File_Kind) override { }
    bool Edit_Tools_Settings(const std::function<Tools_Edit_Result(Tools_Edit_Context&)>&) override { return false; }
    void Type_ACB_Key(uint8_t, int) override { }
    void Tools_Action(uint8_t, int) override { }
    void Ask_Password_Change(int) override { }
    bool Password_Access() const override { return true; }
    bool Edit_Password_Text(uint8_t, const QString&) override { return false; }
    QStringList Language_Names() override { return {}; }
    void Choose_Language(const QString&) override { }
    QByteArray ACB_Get_Order_Step(int) const override { return {}; }
    void ACB_Set_Order_Step(int, const QByteArray&) override { }
    // False means that the step was not changed, as in Sorvik_Config_Services.
    bool ACB_Edit_Order_Step(int, int) override { return false; }
    void ACB_Set_Default_Order() override { }
    bool ACB_Load_Settings() override { return false; }
    bool ACB_Save_Settings() override { return false; }
};
