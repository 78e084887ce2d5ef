#pragma once
#include "calibration/forms/form_rpm.h"

class Configuration_Page;
class Program_Context;
class QPushButton;

// The RPM settings window's view of a program that opens it from its Configuration page: the texts, the
// configuration's four values shown again on the page, the scan flag of the link, the page's transmit and
// scaler buttons and its RPM-settings button. What is sent, the pending requests, the main controls held during
// a scan and the fonts are the program's own.
class RPM_Window_Program_Services : public RPM_Window_Services
{
public:
    RPM_Window_Program_Services(Program_Context& context, Configuration_Page& page);

    QString Text(const QString& key) override;
    void Set_Sensitivity(int value) override;
    void Set_Auto_Filter(bool on) override;
    void Set_Filter(int value) override;
    void Set_Source(const QString& ratio) override;
    void Scan_Running(bool on) override;
    void Transmit() override;
    void Open_Scaler() override;
    void Closed() override;

protected:
    Program_Context& Context;
    Configuration_Page& Page;

private:
    QPushButton* Set_Button;
};
