/*
 * Carries the RPM window's choices over to the Configuration page and the shared context.
 * Sensitivity and source go through the page's editor, whereas the filter values are written
 * straight into the configuration and the page is then shown again.
 */
#include "program/forms/rpm_window_program_services.h"
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include <QPushButton>

RPM_Window_Program_Services::RPM_Window_Program_Services(Program_Context& context, Configuration_Page& page)
    : Context(context)
    , Page(page)
    , Set_Button(page.Control_As<QPushButton>(QStringLiteral("Button_CFG_RPM_set")))
{
}

QString RPM_Window_Program_Services::Text(const QString& key)
{
    return Context.Lang_Text(key);
}

void RPM_Window_Program_Services::Set_Sensitivity(int value)
{
    Page.Editor().Set_RPM_Sensitiv(value);
}

void RPM_Window_Program_Services::Set_Auto_Filter(bool on)
{
    Context.Configuration->RPM_AutoFilter = on;
    Page.Editor().CFG_Show();
}

void RPM_Window_Program_Services::Set_Filter(int value)
{
    Context.Configuration->RPM_Filter = value;
    Page.Editor().CFG_Show();
}

void RPM_Window_Program_Services::Set_Source(const QString& ratio)
{
    Page.Editor().Set_RPM_Source(ratio);
}

void RPM_Window_Program_Services::Scan_Running(bool on)
{
    Context.Run.RPM_Measure_Run = on;
    // The run flag is set even without a link owner; the link's controls get the same value when
    // there is one.
    if (Context.Link_Owner)
        Context.Link_Owner->Controls().RPM_Scan_Running = on;
}

void RPM_Window_Program_Services::Transmit()
{
    // click() does nothing while the button is disabled, so the page's own enabling also governs
    // this window.
    Page.Button_CFG_Transmitt->click();
}

void RPM_Window_Program_Services::Open_Scaler()
{
    if (auto* scaler = Page.Control_As<QPushButton>(QStringLiteral("Button_CFG_RPM_Scaler")))
        scaler->click();
}

void RPM_Window_Program_Services::Closed()
{
    // Skipped when the constructor's lookup gave no button.
    if (Set_Button)
        Set_Button->setChecked(false);
}
