#pragma once
#include "calibration/rpm_grid_3d.h"
#include "ui3d/forms/form_3d_map.h"
#include <QHash>
#include <vector>

// The correction-map window's program answered quietly: offline, the large map, the keys as texts (but those in
// `Texts`), every colour white (but those in `Colours`), the 3D font's yellow, the main window at the top left of a
// 1366 x 768 screen. Each send keeps the image `Sent_Map` would send then; the font kinds applied are kept.
class Quiet_Map_Services : public Map_RPM_3D_Services
{
public:
    bool Connected() const override { return Is_Connected; }
    bool Small_Grid() const override { return Small; }
    void Send_Map() override
    {
        ++Sends;
        if (Sent_Map)
            Sent.push_back(Sent_Map->Send_Image(Firmware));
    }
    QString Lang_Text(const QString& key) const override { return Texts.value(key, key); }
    bool Ask_Yes_No(const QString& text) override
    {
        Questions.push_back(text);
        return Answer;
    }
    uint32_t Colour(const char* key) const override { return Colours.value(QByteArray(key), 0xFFFFFFFFu); }
    uint32_t Font_Colour() const override { return 0xFFDFE560u; }
    QRect Main_Place() const override { return Main; }
    QRect Free_Area() const override { return Free; }
    void Apply_Fonts(int kind) override { Font_Kinds.push_back(kind); }

    bool Is_Connected = false;
    bool Small = false;
    QHash<QString, QString> Texts;
    QHash<QByteArray, uint32_t> Colours;
    QRect Main { 0, 0, 638, 569 };
    QRect Free { 0, 0, 1366, 768 };
    const RPM_Grid_3D_Class* Sent_Map = nullptr;
    int Firmware = 448;
    int Sends = 0;
    // The questions asked, and the answer each gets.
    std::vector<QString> Questions;
    bool Answer = true;
    std::vector<QByteArray> Sent;
    std::vector<int> Font_Kinds;
};
