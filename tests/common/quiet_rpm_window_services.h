#pragma once
#include "calibration/forms/form_rpm.h"
#include <QStringList>

// The RPM settings window's program as a test sees it: the keys as texts; what the window sends, sets and holds
// is kept for the test to read.
class Quiet_RPM_Window_Services : public RPM_Window_Services
{
public:
    void Send_Item(int item) override { Sent << QStringLiteral("item %1").arg(item); }
    void Send_Item_By_Rule(int item) override { Sent_By_Rule << item; }
    void Set_Pending(Request_Code code, Request_Cause) override { Sent << QStringLiteral("pending %1").arg(int(code)); }
    void Set_Sensitivity(int value) override { Sensitivity = value; }
    void Set_Auto_Filter(bool on) override { Auto_Filter = on; }
    void Set_Filter(int value) override { Filter = value; }
    void Set_Source(const QString& ratio) override { Source = ratio; }
    void Enable_Main_Controls(bool on) override { Main_Enabled << on; }
    void Scan_Running(bool on) override { Scan_Flag = on; }
    void Transmit() override { ++Transmits; }
    void Open_Scaler() override { }
    void Closed() override { }
    QString Text(const QString& key) override { return key; }
    void Apply_Font(QWidget*, unsigned) override { }

    // Items sent at once and pending requests, in order ("item 69", "pending 7").
    QStringList Sent;
    QList<int> Sent_By_Rule;
    int Sensitivity = 0;
    bool Auto_Filter = false;
    int Filter = 0;
    QString Source;
    QList<bool> Main_Enabled;
    bool Scan_Flag = false;
    int Transmits = 0;
};
