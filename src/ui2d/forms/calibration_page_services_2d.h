#pragma once
#include "calibration/forms/calibration_page.h"
#include "ui2d/forms/configuration_page_services_2d.h"

#include <QHash>

class TForm_ViretoGAS;

// The Calibration page's view of the 2D program: the link and its pending request, the Configuration page's
// transfers (one car file holds both), the settings, the colour items, the language texts and the sounds.
class Calibration_Page_Services_2D : public Calibration_Page_Services
{
public:
    explicit Calibration_Page_Services_2D(TForm_ViretoGAS& window)
        : Window(window)
        , Shared(window)
    {
    }

    bool Connected() const override;
    int Firmware_Version() const override;
    bool Save_Load_Data() const override;
    bool Transmit_Now() const override;
    bool CLB_View_Grid() const override;
    bool CLB_Diagram() const override;
    void Store_CLB_View(bool grid, bool diagram) override;
    bool Main_Window_Active() const override;
    void Set_Pending_Request(Request_Code code, Request_Cause cause) override;
    void CFG_Transmit() override;
    void Save_Car_File() override;
    void Load_Car_File() override;
    void CLB_Transmit() override;
    Default_Map_Conditions Default_Conditions() const override;
    int Inject_Range_Ms() const override;
    bool Gas_Mode() const override;
    bool Sound_ON() const override;
    bool Auto_Correction() const override;
    bool Non_Sequential() const override;
    bool Petrol_Pass() const override;
    bool Mono_Inject() const override;
    int Cylinder_Count() const override;
    void Set_Trace(bool on, int cylinder) override;
    bool Service_Mode() const override;
    void Play_Sound(int event) override;
    QString Text(const QString& key) const override;
    uint32_t Color_Item(int item) const override;
    int MAP_Bin_Pressure(int bin) const override;
    void Warning(const QString& text, QPoint at) override;
    bool Ask(const QString& text, QPoint at) override;

private:
    TForm_ViretoGAS& Window;
    // The link, the pending request and the settings as the Configuration page reaches them.
    Configuration_Page_Services_2D Shared;
    // The chart asks for its captions on every drawing.
    mutable QHash<QString, QString> Texts;
    mutable QByteArray Texts_Language; // the language the kept texts are in
};
