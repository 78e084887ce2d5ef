#include "calibration/forms/autocalibration_page.h"
#include "platform/forms/named_controls.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

AutoCalibration_Page::AutoCalibration_Page(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet_AutoCalibration"));
    auto* layout = new QVBoxLayout(this);
    PageControl_ACB = Named<QTabWidget>(this, QStringLiteral("PageControl_ACB"));
    TabSheet_ACB_AutoCalibr = Named<QWidget>(PageControl_ACB, QStringLiteral("TabSheet_ACB_AutoCalibr"));
    TabSheet_ACB_Adjustment = Named<QWidget>(PageControl_ACB, QStringLiteral("TabSheet_ACB_Adjustment"));
    PageControl_ACB->addTab(TabSheet_ACB_AutoCalibr, tr("Autocalibration"));
    PageControl_ACB->addTab(TabSheet_ACB_Adjustment, tr("Adjustment"));
    PageControl_ACB->setMaximumHeight(PageControl_ACB->tabBar()->sizeHint().height() + 4);
    layout->addWidget(PageControl_ACB);

    auto* body = new QGridLayout;
    layout->addLayout(body, 1);
    Label_ACB_Prompt = Named<QLabel>(this, QStringLiteral("Label_ACB_Prompt"), QStringLiteral(" "));
    Label_ACB_Prompt->setFrameShape(QFrame::StyledPanel);
    Label_ACB_Prompt->setAlignment(Qt::AlignCenter);
    Label_ACB_Prompt->setMinimumHeight(40);
    body->addWidget(Label_ACB_Prompt, 0, 0, 1, 2);

    Panel_ACB_Options = Named<QWidget>(this, QStringLiteral("Panel_ACB_Options"));
    body->addWidget(Panel_ACB_Options, 1, 0);
    Image_ACB_Lambda = new Lambda_Trend_Image(QStringLiteral("Image_ACB_Lambda"), 400, this);
    body->addWidget(Image_ACB_Lambda, 1, 1);
    body->setColumnStretch(1, 1);
    body->setRowStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    Button_ACB_StartStop = Named<QPushButton>(this, QStringLiteral("Button_ACB_StartStop"), tr("Start"));
    Button_ACB_StartStop->setCheckable(true);
    Button_ACB_Default = Named<QPushButton>(this, QStringLiteral("Button_ACB_Default"), tr("Default"));
    Button_ACB_Test_Transmitt = Named<QPushButton>(this, QStringLiteral("Button_ACB_Test_Transmitt"), tr("Transmit"));
    Button_ACB_Test_Receiv = Named<QPushButton>(this, QStringLiteral("Button_ACB_Test_Receiv"), tr("Receive"));
    for (QPushButton* b :
        { Button_ACB_StartStop, Button_ACB_Default, Button_ACB_Test_Transmitt, Button_ACB_Test_Receiv })
        buttons->addWidget(b);
}
