/*
 * Builds a modal dialog from the current settings of a serial port and writes them back only once
 * the user has accepted. ShowPortSetup applies both the port name and the line settings, whereas
 * Choose_Port_Setup applies the line settings alone and hands the name back to its caller. A port
 * entry displays a label but carries the port name as its data, so the name has to be read through
 * Chosen_Port(). The form keeps a reference to the port, which must therefore outlive it.
 */
#include "link/forms/com_setup_form.h"
#include "platform/serial_port_list.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

QComboBox* Make_Combo(QWidget* parent, const char* name, const QStringList& items, const QString& current)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->addItems(items);
    // For a value missing from the list indexOf gives -1, which max turns into the first entry.
    combo->setCurrentIndex(std::max<int>(0, items.indexOf(current)));
    return combo;
}

QLabel* Make_Label(QWidget* parent, const char* name, const char* text, QWidget* buddy)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

} // namespace

TComSetupFrm::TComSetupFrm(TComPort& Port, QWidget* parent)
    : QDialog(parent)
    , Com_Port(Port)
{
    setObjectName(QStringLiteral("ComSetupFrm"));
    setWindowTitle(QStringLiteral("Setup"));

    GroupBox_Settings = new QGroupBox(QStringLiteral(" Settings "), this);
    GroupBox_Settings->setObjectName(QStringLiteral("GroupBox_Settings"));

    QStringList ports;
    Port.EnumComPorts(ports);
    // The port in use may be absent from the system's list, for instance with its adapter
    // unplugged; it is put first so that it is still among the names offered.
    if (!ports.contains(Port.Port()))
        ports.prepend(Port.Port());
    // Each port with the device it opens and the adapter sysfs names; the entry's data is the port name.
    ComboBox_Port = new QComboBox(GroupBox_Settings);
    ComboBox_Port->setObjectName(QStringLiteral("ComboBox_Port"));
    for (const QString& port : Serial_Port_Choices(ports))
        ComboBox_Port->addItem(Serial_Port_Label(port), port);
    // The search goes by data, since the visible text is a label. No match falls back to the first
    // entry.
    ComboBox_Port->setCurrentIndex(std::max(0, ComboBox_Port->findData(Port.Port())));
    // Any device path may be typed, for a port the system does not list; a long one must stay readable.
    ComboBox_Port->setEditable(true);
    // Typed text must not become an entry: pressing Enter would otherwise add one without data,
    // and Chosen_Port() would find it and return an empty name.
    ComboBox_Port->setInsertPolicy(QComboBox::NoInsert);
    ComboBox_Port->setMinimumContentsLength(40);
    ComboBox_Port->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboBox_BaudRate
        = Make_Combo(GroupBox_Settings, "ComboBox_BaudRate", Baud_Rate_Texts(), BaudRateToStr(Port.BaudRate()));
    ComboBox_DataBits
        = Make_Combo(GroupBox_Settings, "ComboBox_DataBits", Data_Bits_Texts(), DataBitsToStr(Port.DataBits()));
    ComboBox_StopBits
        = Make_Combo(GroupBox_Settings, "ComboBox_StopBits", Stop_Bits_Texts(), StopBitsToStr(Port.StopBits()));
    ComboBox_Parity = Make_Combo(GroupBox_Settings, "ComboBox_Parity", Parity_Texts(), ParityToStr(Port.Parity().Bits));
    ComboBox_FlowControl = Make_Combo(GroupBox_Settings, "ComboBox_FlowControl", Flow_Control_Texts(),
        FlowControlToStr(Port.FlowControl().FlowControl()));

    // The labels are made after the combo boxes because each takes its box as buddy.
    Label_Port = Make_Label(GroupBox_Settings, "Label_Port", "Port", ComboBox_Port);
    Label_BaudRate = Make_Label(GroupBox_Settings, "Label_BaudRate", "Baud rate", ComboBox_BaudRate);
    Label_DataBits = Make_Label(GroupBox_Settings, "Label_DataBits", "Data bits", ComboBox_DataBits);
    Label_StopBits = Make_Label(GroupBox_Settings, "Label_StopBits", "Stop bits", ComboBox_StopBits);
    Label_Parity = Make_Label(GroupBox_Settings, "Label_Parity", "Parity", ComboBox_Parity);
    Label_FlowControl = Make_Label(GroupBox_Settings, "Label_FlowControl", "Flow control", ComboBox_FlowControl);

    auto* grid = new QGridLayout(GroupBox_Settings);
    // The order of this array is the order of the rows on screen.
    const std::pair<QLabel*, QComboBox*> rows[]
        = { { Label_Port, ComboBox_Port }, { Label_BaudRate, ComboBox_BaudRate }, { Label_DataBits, ComboBox_DataBits },
              { Label_StopBits, ComboBox_StopBits }, { Label_Parity, ComboBox_Parity },
              { Label_FlowControl, ComboBox_FlowControl } };
    int row = 0;
    for (const auto& [label, combo] : rows) {
        grid->addWidget(label, row, 0);
        grid->addWidget(combo, row, 1);
        ++row;
    }

    Button_OK = new QPushButton(QStringLiteral("OK"), this);
    Button_OK->setObjectName(QStringLiteral("Button_OK"));
    Button_OK->setDefault(true);
    Button_Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Button_Cancel->setObjectName(QStringLiteral("Button_Cancel"));
    // Accepting only closes the dialog with its result; the values are written by the function
    // that ran it.
    connect(Button_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button_OK);
    buttons->addWidget(Button_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox_Settings);
    layout->addLayout(buttons);
}

void TComSetupFrm::Apply_To_Port()
{
    // This pair encloses the name and the line settings together. Apply_Line_Settings() opens a
    // pair of its own inside it, so the calls nest and each BeginChange needs its EndChange.
    Com_Port.BeginChange();
    const QString port = Chosen_Port();
    // An emptied port field leaves the port's present name alone.
    if (!port.isEmpty())
        Com_Port.SetPort(port);
    Apply_Line_Settings();
    Com_Port.EndChange();
}

QString TComSetupFrm::Chosen_Port() const
{
    // An entry of the list stands for its port; anything else is a typed device path.
    const QString text = ComboBox_Port->currentText().trimmed();
    // The untrimmed text is looked up, because a label with blanks at its ends would no longer
    // match after trimming. Were two labels equal, the first entry would win.
    const int index = ComboBox_Port->findText(ComboBox_Port->currentText(), Qt::MatchExactly);
    if (index >= 0)
        return ComboBox_Port->itemData(index).toString();
    return text;
}

void TComSetupFrm::Select_Port(const QString& name)
{
    int index = ComboBox_Port->findData(name);
    // A name not in the list gets an entry of its own at the top, with label and data like the
    // others, so Chosen_Port() returns it unchanged if the user just accepts.
    if (index < 0) {
        ComboBox_Port->insertItem(0, Serial_Port_Label(name), name);
        index = 0;
    }
    ComboBox_Port->setCurrentIndex(index);
}

// It opens its own change pair because Choose_Port_Setup calls it directly, without
// Apply_To_Port() around it.
void TComSetupFrm::Apply_Line_Settings()
{
    Com_Port.BeginChange();
    Com_Port.SetBaudRate(StrToBaudRate(ComboBox_BaudRate->currentText()));
    Com_Port.SetDataBits(StrToDataBits(ComboBox_DataBits->currentText()));
    Com_Port.SetStopBits(StrToStopBits(ComboBox_StopBits->currentText()));
    // The present parity is copied and only Bits replaced, so its other settings survive. The flow
    // control below is treated the same way.
    TComParity parity = Com_Port.Parity();
    parity.Bits = StrToParity(ComboBox_Parity->currentText());
    Com_Port.SetParity(parity);
    TComFlowControl flow = Com_Port.FlowControl();
    flow.SetFlowControl(StrToFlowControl(ComboBox_FlowControl->currentText()));
    Com_Port.SetFlowControl(flow);
    Com_Port.EndChange();
}

bool ShowPortSetup(TComPort& Port, QWidget* parent)
{
    TComSetupFrm form(Port, parent);
    // Building and running the form calls no setter of the port, so cancelling leaves its settings
    // as they were.
    if (form.exec() != QDialog::Accepted)
        return false;
    form.Apply_To_Port();
    return true;
}

// Chosen_Port is both input and output: a name passed in is preselected, while an empty one leaves
// the selection at the port's own name. The new name is not set on Port; that is up to the caller.
bool Choose_Port_Setup(TComPort& Port, QString& Chosen_Port, QWidget* parent)
{
    TComSetupFrm form(Port, parent);
    if (!Chosen_Port.isEmpty())
        form.Select_Port(Chosen_Port);
    if (form.exec() != QDialog::Accepted)
        return false;
    form.Apply_Line_Settings();
    Chosen_Port = form.Chosen_Port();
    // False can thus mean two things: cancelled, with nothing changed, or accepted with an empty
    // port name, when the line settings have already been written.
    return !Chosen_Port.isEmpty();
}
