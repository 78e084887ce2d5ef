#include "calibration/forms/calibration_page.h"
#include "platform/forms/named_controls.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

Calibration_Page::Calibration_Page(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet_Calibration"));
    auto* grid = new QGridLayout(this);

    Panel_CLB_Diagram = Named<QFrame>(this, QStringLiteral("Panel_CLB_Diagram"));
    Panel_CLB_Diagram->setFrameShape(QFrame::StyledPanel);
    Panel_CLB_Diagram->setMinimumSize(300, 200);
    grid->addWidget(Panel_CLB_Diagram, 0, 0, 3, 1);

    Panel_CLB_TempGas_Panel = Named_Value_Panel(this, QStringLiteral("Panel_CLB_TempGas_Panel"), tr("Gas temperature"));
    Panel_CLB_Pressure_Panel = Named_Value_Panel(this, QStringLiteral("Panel_CLB_Pressure_Panel"), tr("Pressure"));
    Panel_CLB_TempVap_Panel
        = Named_Value_Panel(this, QStringLiteral("Panel_CLB_TempVap_Panel"), tr("Vaporizer temperature"));
    Panel_CLB_TempVap_Panel->setVisible(false);
    auto* values = new QVBoxLayout;
    values->addWidget(Panel_CLB_TempGas_Panel);
    values->addWidget(Panel_CLB_Pressure_Panel);
    values->addWidget(Panel_CLB_TempVap_Panel);
    grid->addLayout(values, 0, 1);

    Image_CLB_Lambda = new Lambda_Trend_Image(QStringLiteral("Image_CLB_Lambda"), 100, this);
    grid->addWidget(Image_CLB_Lambda, 1, 1);

    auto* idling = new QHBoxLayout;
    CheckBox_CLB_Idling = Named<QCheckBox>(this, QStringLiteral("CheckBox_CLB_Idling"), QStringLiteral(" "));
    Label_CLB_Idling = Named<QLabel>(this, QStringLiteral("Label_CLB_Idling"), tr("Idling"));
    Button_CLB_Mapa = Named<QPushButton>(this, QStringLiteral("Button_CLB_Mapa"), tr("MAP"));
    Button_CLB_Mapa->setCheckable(true);
    Button_CLB_Map_Ctrl = Named<QPushButton>(this, QStringLiteral("Button_CLB_Map_Ctrl"), tr("MAP control"));
    idling->addWidget(CheckBox_CLB_Idling);
    idling->addWidget(Label_CLB_Idling);
    idling->addStretch();
    idling->addWidget(Button_CLB_Mapa);
    idling->addWidget(Button_CLB_Map_Ctrl);
    grid->addLayout(idling, 2, 1);

    auto* buttons = new QHBoxLayout;
    Button_CLB_Receiv = Named<QPushButton>(this, QStringLiteral("Button_CLB_Receiv"), tr("Receive"));
    Button_CLB_Transmitt = Named<QPushButton>(this, QStringLiteral("Button_CLB_Transmitt"), tr("Transmit"));
    Button_CLB_Save = Named<QPushButton>(this, QStringLiteral("Button_CLB_Save"), tr("Save"));
    Button_CLB_Load = Named<QPushButton>(this, QStringLiteral("Button_CLB_Load"), tr("Load"));
    Button_CLB_Default = Named<QPushButton>(this, QStringLiteral("Button_CLB_Default"), tr("Default"));
    for (QPushButton* b :
        { Button_CLB_Receiv, Button_CLB_Transmitt, Button_CLB_Save, Button_CLB_Load, Button_CLB_Default })
        buttons->addWidget(b);
    grid->addLayout(buttons, 3, 0, 1, 2);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
}
