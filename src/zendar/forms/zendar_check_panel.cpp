/*
 * Builds the panel with the check's buttons, measured values, progress bar and message area, and
 * draws messages and the wait spinner into it. The constructor creates and lays out the widgets
 * once. The spinner, the values, the Ignore button and the progress bar start hidden and are
 * reached through the public pointers. The two animation methods share Spinner_Step, which keeps
 * the current frame between calls.
 */
#include "zendar/forms/zendar_check_panel.h"
#include "platform/forms/wrapped_label.h"
#include "zendar/forms/zendar_panel_parts.h"
#include "zendar/forms/zendar_widgets.h"
#include "zendar/zendar_display_rules.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using Zendar_Panel_Parts::Named;
using Zendar_Panel_Parts::Status_Label;

Zendar_Check_Panel::Zendar_Check_Panel(QWidget* parent)
    : QFrame(parent)
{
    Zendar_Panel_Parts::Frame_Panel(this, "Panel_Start");
    auto* layout = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    Label_Btn_Start = Named<QPushButton>(this, "Label_Btn_Start");
    Label_Btn_Start->setMinimumSize(110, 40);
    QFont big = Label_Btn_Start->font();
    big.setPointSize(big.pointSize() + 4);
    Label_Btn_Start->setFont(big);
    head->addWidget(Label_Btn_Start);
    Image_Wait_Time = new Zendar_Wait_Spinner(this);
    Image_Wait_Time->setObjectName(QStringLiteral("Image_Wait_Time"));
    Image_Wait_Time->hide();
    head->addWidget(Image_Wait_Time);
    // The check step's two measured values.
    Panel_Msg_Data = Named<QWidget>(this, "Panel_Msg_Data");
    auto* data = new QHBoxLayout(Panel_Msg_Data);
    data->setContentsMargins(0, 0, 0, 0);
    Panel_Msg_Data1 = Status_Label(Panel_Msg_Data, "Panel_Msg_Data1", 60);
    Panel_Msg_Data2 = Status_Label(Panel_Msg_Data, "Panel_Msg_Data2", 60);
    data->addWidget(Panel_Msg_Data1);
    data->addWidget(Panel_Msg_Data2);
    Panel_Msg_Data->hide();
    head->addWidget(Panel_Msg_Data, 1);
    // Takes the spare width while the values are hidden, so that the Ignore button stays at the
    // right edge.
    head->addStretch();
    Panel_Btn_Ignore = Named<QWidget>(this, "Panel_Btn_Ignore");
    auto* ignore = new QHBoxLayout(Panel_Btn_Ignore);
    ignore->setContentsMargins(0, 0, 0, 0);
    Label_Btn_Ignore = Named<QPushButton>(Panel_Btn_Ignore, "Label_Btn_Ignore");
    Label_Btn_Ignore->setMinimumSize(90, 40);
    ignore->addWidget(Label_Btn_Ignore);
    Panel_Btn_Ignore->hide();
    head->addWidget(Panel_Btn_Ignore);
    layout->addLayout(head);
    Gauge_ACB_Process = Named<QProgressBar>(this, "Gauge_ACB_Process");
    // The value runs up to 50000, so 25000 fills half the bar.
    Gauge_ACB_Process->setRange(0, 50000);
    Gauge_ACB_Process->setTextVisible(false);
    Gauge_ACB_Process->setMaximumHeight(8);
    Gauge_ACB_Process->hide();
    layout->addWidget(Gauge_ACB_Process);
    Label_MSG = Named<Wrapped_Label>(this, "Label_MSG");
    Label_MSG->setWordWrap(true);
    Label_MSG->setAutoFillBackground(true);
    Label_MSG->setFrameShape(QFrame::Panel);
    Label_MSG->setMargin(6);
    Label_MSG->setAlignment(Qt::AlignCenter);
    Label_MSG->setMinimumHeight(56);
    layout->addWidget(Label_MSG, 1);
}

void Zendar_Check_Panel::Show_Check_Message(const QString& text)
{
    Label_MSG->setText(text);
    // The colours are set with every message, so that one left by an earlier message does not
    // carry over.
    Zendar_Panel_Parts::Colour_Panel(Label_MSG, QColor(0xDD, 0xEE, 0xFF), Qt::black);
}

void Zendar_Check_Panel::Draw_Wait_Animation()
{
    Spinner_Step = Next_Spinner_Step(Spinner_Step);
    // update() only queues the paint, so the step is stored before it.
    Image_Wait_Time->Step = Spinner_Step;
    Image_Wait_Time->update();
}

void Zendar_Check_Panel::Restart_Wait_Animation()
{
    // The draw advances before it paints, so the count goes back to one before 0. Without a
    // restart, a new panel's first draw shows the step that follows 0.
    Spinner_Step = -1;
    Draw_Wait_Animation();
}
