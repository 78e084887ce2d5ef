#pragma once
#include "config/forms/configuration_page_services.h"

// What every fake of the Configuration page's services answers unless a test says otherwise: the program shown,
// no controller, every capability there, no power input, not in service mode.
class Page_Services_Fake : public Configuration_Page_Services
{
public:
    bool Connected() const override { return Is_Connected; }
    int Firmware_Version() const override { return Firmware; }
    bool KR_Model() const override { return false; }
    bool Service_Mode() const override { return Service; }
    bool Power_Input() const override { return Power; }
    Default_Conditions Defaults() const override
    {
        return Default_Conditions(Program, Connected(), Power_Input(), Packed, Firmware_Version());
    }
    bool Capability(const QString& name) const override { return !Missing.contains(name); }

    Program_Variant Program = Program_Variant::ViretoGAS;
    bool Is_Connected = false;
    int Firmware = 0;
    bool Service = false;
    bool Power = false;
    bool Packed = false;
    QStringList Missing; // capabilities the firmware lacks
};
