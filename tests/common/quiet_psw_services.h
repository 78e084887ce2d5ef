#pragma once
#include "ui3d/forms/form_3d_psw.h"
#include <QHash>
#include <vector>

// The password window's program answered quietly: the keys as texts through `Text_Pattern`, every colour
// `Other_Colour` but those in `Colours`, Latin-1 text, the owner over a 1366 x 768 screen. The locks of the main
// windows, the messages, the caption and font refreshes are recorded.
class Quiet_PSW_Services : public PSW_3D_Services
{
public:
    QString Text(const QString& key) const override { return Text_Pattern.arg(key); }
    QColor Colour(const char* key) const override { return Colours.value(QString::fromLatin1(key), Other_Colour); }
    QByteArray Encode(const QString& text) const override { return text.toLatin1(); }
    QString Decode(const QByteArray& bytes) const override { return QString::fromLatin1(bytes); }
    void Enable_Main(bool on) override { Enabled.push_back(on); }
    void Show_Message(int kind) override { Messages.push_back(kind); }
    void Refresh_Caption() override { ++Captions; }
    void Refresh_Font() override { ++Fonts; }
    QRect Owner_Geometry() const override { return Owner; }

    QString Text_Pattern = QStringLiteral("%1");
    QHash<QString, QColor> Colours;
    QColor Other_Colour { Qt::white };
    QRect Owner { 0, 0, 1366, 768 };
    std::vector<bool> Enabled;
    std::vector<int> Messages;
    int Captions = 0;
    int Fonts = 0;
};
