#include "calibration/forms/general_page.h"
#include "platform/forms/named_controls.h"
#include <QGridLayout>
#include <QVBoxLayout>

namespace
{
QFrame* Value_Panel(QWidget* parent, const QString& name, const QString& caption)
{
    auto* panel = Named<QFrame>(parent, name);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(panel);
    auto* label = new QLabel(caption, panel);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return panel;
}
} // namespace

General_Page::General_Page(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet_General"));
    auto* grid = new QGridLayout(this);

    Panel_GEN_Pressure_Panel = Value_Panel(this, QStringLiteral("Panel_GEN_Pressure_Panel"), tr("Pressure"));
    Panel_GEN_Temp_Panel = Value_Panel(this, QStringLiteral("Panel_GEN_Temp_Panel"), tr("Temperature"));
    Panel_GEN_Temp_KR_Panel = Value_Panel(this, QStringLiteral("Panel_GEN_Temp_KR_Panel"), tr("Vaporizer temperature"));
    Panel_GEN_Temp_KR_Panel->setVisible(false);
    grid->addWidget(Panel_GEN_Pressure_Panel, 0, 0);
    grid->addWidget(Panel_GEN_Temp_Panel, 0, 1);
    grid->addWidget(Panel_GEN_Temp_KR_Panel, 0, 2);

    Image_GEN_Lambda = new Lambda_Trend_Image(QStringLiteral("Image_GEN_Lambda"), 100, this);
    grid->addWidget(Image_GEN_Lambda, 1, 0, 1, 3);

    Panel_GEN_Jets = Named<QFrame>(this, QStringLiteral("Panel_GEN_Jets"));
    auto* jets = new QVBoxLayout(Panel_GEN_Jets);
    jets->setContentsMargins(0, 0, 0, 0);
    Image_GEN_Jets = Named<QLabel>(Panel_GEN_Jets, QStringLiteral("Image_GEN_Jets"), QStringLiteral(" "));
    Image_GEN_Jets->setFixedSize(300, 16);
    jets->addWidget(Image_GEN_Jets);
    Panel_GEN_Jets->setVisible(false);
    grid->addWidget(Panel_GEN_Jets, 2, 0, 1, 3, Qt::AlignHCenter);

    auto* averaging = new QHBoxLayout;
    CheckBox_GEN_Averaging = Named<QCheckBox>(this, QStringLiteral("CheckBox_GEN_Averaging"), tr("Averaging"));
    Button_GEN_Averaging_Petrol_Gas
        = Named<QPushButton>(this, QStringLiteral("Button_GEN_Averaging_Petrol_Gas"), tr("Averaging"));
    Button_GEN_Averaging_Petrol_Gas->setCheckable(true);
    averaging->addWidget(CheckBox_GEN_Averaging);
    averaging->addWidget(Button_GEN_Averaging_Petrol_Gas);
    averaging->addStretch();
    grid->addLayout(averaging, 3, 0, 1, 3);
    grid->setRowStretch(1, 1);
}

void General_Page::GEN_Jets_Prepare(int range_min, int range_max)
{
    Jet_Zones = ::GEN_Jets_Prepare(range_min, range_max, Image_GEN_Jets->width());
}

void General_Page::GEN_Jets_Draw(int rpm, int average_gas_time)
{
    // A type without a recommended range has no zones: the bar stays hidden.
    if (rpm >= GEN_Jets_Hide_RPM || !Jet_Zones.Valid) {
        Panel_GEN_Jets->setVisible(false);
        return;
    }
    Image_GEN_Jets->setPixmap(
        QPixmap::fromImage(Draw_Injector_Size_Bar(Jet_Zones, Image_GEN_Jets->height(), average_gas_time, Jet_Colours)));
    Panel_GEN_Jets->setVisible(true);
}
