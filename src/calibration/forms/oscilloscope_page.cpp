#include "calibration/forms/oscilloscope_page.h"
#include "platform/forms/named_controls.h"
#include <QGridLayout>
#include <QVBoxLayout>

Oscilloscope_Page::Oscilloscope_Page(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet_Oscilloscope"));
    auto* grid = new QGridLayout(this);
    Panel_OSC = Named<QFrame>(this, QStringLiteral("Panel_OSC"));
    Panel_OSC->setFrameShape(QFrame::StyledPanel);
    Panel_OSC->setMinimumSize(300, 200);
    grid->addWidget(Panel_OSC, 0, 0, 3, 1);

    auto* options = new QWidget(this);
    Build_Named_Controls(options,
        { QStringLiteral("GroupBox_OSC_Pressure"), QStringLiteral("CheckBox_OSC_Differential"),
            QStringLiteral("Label_OSC_Differential"), QStringLiteral("Edit_OSC_Differential"),
            QStringLiteral("CheckBox_OSC_Collector"), QStringLiteral("Label_OSC_Collector"),
            QStringLiteral("Edit_OSC_Collector"), QStringLiteral("CheckBox_OSC_TempGas"),
            QStringLiteral("Label_OSC_TempGas"), QStringLiteral("Edit_OSC_TempGas") });
    GroupBox_OSC_Pressure = options->findChild<QGroupBox*>(QStringLiteral("GroupBox_OSC_Pressure"));
    grid->addWidget(options, 0, 1);

    Button_OSC_StartStop = Named<QPushButton>(this, QStringLiteral("Button_OSC_StartStop"), tr("Start"));
    Button_OSC_StartStop->setCheckable(true);
    grid->addWidget(Button_OSC_StartStop, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(2, 1);
}
