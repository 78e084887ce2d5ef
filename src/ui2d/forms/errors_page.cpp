/*
 * Builds the Errors page as a list above a single row with the CPU frequency, the quartz error
 * label and the Clear button. It connects no signals; code that uses the page reaches the controls
 * through the public members or their object names.
 */
#include "ui2d/forms/errors_page.h"
#include "platform/forms/named_controls.h"
#include <QHBoxLayout>
#include <QVBoxLayout>

Errors_Page::Errors_Page(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet_Errors"));
    auto* layout = new QVBoxLayout(this);
    Memo_ERR = Named<QListWidget>(this, QStringLiteral("Memo_ERR"));
    // The stretch factor gives the list the spare height.
    layout->addWidget(Memo_ERR, 1);
    auto* bottom = new QHBoxLayout;
    layout->addLayout(bottom);
    bottom->addWidget(new QLabel(tr("CPU MHz:"), this));
    Label_ERR_CPU_Freq_MHz = Named<QLabel>(this, QStringLiteral("Label_ERR_CPU_Freq_MHz"), QStringLiteral("0"));
    bottom->addWidget(Label_ERR_CPU_Freq_MHz);
    Label_ERR_Quartz_Freq_Err
        = Named<QLabel>(this, QStringLiteral("Label_ERR_Quartz_Freq_Err"), tr("Quartz frequency error"));
    bottom->addWidget(Label_ERR_Quartz_Freq_Err);
    // Takes up the free width and so keeps Clear at the right edge.
    bottom->addStretch();
    Button_ERR_Clear = Named<QPushButton>(this, QStringLiteral("Button_ERR_Clear"), tr("Clear"));
    bottom->addWidget(Button_ERR_Clear);
}
