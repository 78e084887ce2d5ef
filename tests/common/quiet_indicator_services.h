#pragma once
#include "config/key_file.h"
#include "ui3d/forms/floating_indicator_3d.h"
#include <QHash>

// The floating indicators' program answered quietly: the keys as texts (but those in `Texts`), the font colour to
// start with, the colour dialog cancelled, one 1366 x 768 screen with the main window filling it. A settings change
// runs on `File` when one is given; the step-backs of the other windows and the new windows are counted.
class Quiet_Indicator_Services : public Indicators_3D_Services
{
public:
    QString Text(const QString& key) const override { return Texts.value(key, key); }
    QColor Start_Colour(int) const override { return First_Colour; }
    QColor Pick_Colour(QColor) override { return Next_Colour; }
    QRect Main_Place() const override { return Main; }
    QList<QRect> Screens() const override { return { QRect(0, 0, 1366, 768) }; }
    void Change_Settings_File(const std::function<void(Key_File&)>& change) override
    {
        if (File)
            change(*File);
    }
    void Drop_Stay_On_Top() override { ++Drops; }
    void Created(Floating_Indicator_3D&) override { ++Windows_Created; }

    QHash<QString, QString> Texts;
    QColor First_Colour { 0xDF, 0xE5, 0x60 };
    QColor Next_Colour;
    QRect Main { 0, 0, 1366, 768 };
    Key_File* File = nullptr;
    int Drops = 0;
    int Windows_Created = 0;
};
