#pragma once
#include "config/forms/configuration_page_services.h"

// What every fake of the Configuration page's services answers unless a test says otherwise: the page's quiet
// answers, with the program shown, no controller, every capability there, no power input, not in service mode.
class Page_Services_Fake : public Quiet_Page_Services
{
public:
    Page_Services_Fake()
        : Quiet_Page_Services(Program_Variant::ViretoGAS)
    {
    }
    bool Connected() const override { return Is_Connected; }
    int Firmware_Version() const override { return Firmware; }
    bool Service_Mode() const override { return Service; }
    bool Power_Input() const override { return Power; }
    Default_Conditions Defaults() const override
    {
        return Default_Conditions(Program, Connected(), Power_Input(), Packed, Firmware_Version());
    }
    bool Capability(const QString& name) const override { return !Missing.contains(name); }
    // The quiet answer is No; a test of the Yes road says so.
    bool Ask_Yes_No(const QString&) override { return Says_Yes; }

    using Quiet_Page_Services::Program;
    bool Is_Connected = false;
    int Firmware = 0;
    bool Service = false;
    bool Power = false;
    bool Packed = false;
    bool Says_Yes = false;
    QStringList Missing; // capabilities the firmware lacks
};
