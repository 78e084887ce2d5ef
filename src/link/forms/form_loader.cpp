/*
 * Mirrors the state of a Firmware_Loader in a dialog and passes clicks, row changes and filter
 * choices back to it. The loader reports through the Loader_Window methods, and Refresh then
 * copies its whole view state into the widgets. Refreshing is set during that copy, so that
 * signals caused by the copy are not taken for user actions. Closing_By_Loader likewise tells a
 * close ordered by the loader from one made by the user. Set_Loader has to come first: without a
 * loader the buttons and Refresh do nothing.
 */
#include "link/forms/form_loader.h"
#include "link/link_view.h"
#include "platform/colour_number.h"
#include "platform/forms/gauges.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace
{

QColor From_Windows(uint32_t colour)
{
    return QColor(Colour_Red(colour), Colour_Green(colour), Colour_Blue(colour));
}

// Stands in until Set_Colour_Items supplies other colours. Items are read in pairs, background
// then text: 36 gives green with 37 black, 48 gives red with 49 white. Any other item yields an
// invalid QColor, which Set_Colours takes as "leave this colour alone".
QColor Default_Colour_Item(int item)
{
    switch (item) {
    case 36:
        return QColor(Qt::green);
    case 37:
        return QColor(Qt::black);
    case 48:
        return QColor(Qt::red);
    case 49:
        return QColor(Qt::white);
    default:
        return {};
    }
}

// Returns the same pointer with its own type, so a widget is created, named and stored in one
// expression. The object name doubles as the language key in Apply_Texts, so renaming a control
// also changes the key its text is looked up by.
template <typename T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

TForm_Loader::TForm_Loader(QWidget* parent)
    : QDialog(parent)
    , Colour_Item(Default_Colour_Item)
{
    setObjectName(QStringLiteral("Form_Loader"));
    setWindowTitle(QStringLiteral("Loader"));

    Label_Connect_Loader = Named(new QLabel(QStringLiteral("Connect with loader"), this), "Label_Connect_Loader");
    Panel_Connect_Loader = Named(new QLabel(this), "Panel_Connect_Loader");
    // A child label does not paint its own Window colour by default; without this the background
    // put in by Set_Colours would stay invisible.
    Panel_Connect_Loader->setAutoFillBackground(true);
    Panel_Connect_Loader->setAlignment(Qt::AlignCenter);
    Label_Connect_Loader_PerCent = Named(new QLabel(QStringLiteral("0%"), this), "Label_Connect_Loader_PerCent");
    Label_Connect_Loader_PerCent->setAutoFillBackground(true);

    GroupBox_Loader = Named(new QGroupBox(QStringLiteral("Loaded file information"), this), "GroupBox_Loader");
    Label_Loader_File_Name = Named(new QLabel(QStringLiteral("Name"), GroupBox_Loader), "Label_Loader_File_Name");
    Label_Loader_File_Data = Named(new QLabel(QStringLiteral("Date"), GroupBox_Loader), "Label_Loader_File_Data");
    Label_Loader_File_Ver = Named(new QLabel(QStringLiteral("Version"), GroupBox_Loader), "Label_Loader_File_Ver");
    Edit_Loader_File_Name = Named(new QLineEdit(GroupBox_Loader), "Edit_Loader_File_Name");
    Edit_Loader_File_Data = Named(new QLineEdit(GroupBox_Loader), "Edit_Loader_File_Data");
    Edit_Loader_File_Ver = Named(new QLineEdit(GroupBox_Loader), "Edit_Loader_File_Ver");
    for (QLineEdit* edit : { Edit_Loader_File_Name, Edit_Loader_File_Data, Edit_Loader_File_Ver })
        edit->setReadOnly(true);
    auto* info = new QGridLayout(GroupBox_Loader);
    info->addWidget(Label_Loader_File_Name, 0, 0);
    info->addWidget(Edit_Loader_File_Name, 0, 1);
    info->addWidget(Label_Loader_File_Data, 0, 2);
    info->addWidget(Edit_Loader_File_Data, 0, 3);
    info->addWidget(Label_Loader_File_Ver, 0, 4);
    info->addWidget(Edit_Loader_File_Ver, 0, 5);

    Label_Loader_File_List = Named(new QLabel(QStringLiteral("Available files"), this), "Label_Loader_File_List");
    ListBox_Loader_File_List = Named(new QListWidget(this), "ListBox_Loader_File_List");
    QFont fixed(QStringLiteral("Monospace"));
    // The hint makes Qt pick another typewriter face where no font called Monospace is installed.
    fixed.setStyleHint(QFont::TypeWriter);
    ListBox_Loader_File_List->setFont(fixed);
    Panel_Loader_Prompt = Named(new QLabel(this), "Panel_Loader_Prompt");
    Panel_Loader_Prompt->setWordWrap(true);
    Panel_Loader_Prompt->setMinimumHeight(48);
    Gauge_Loader = Named(new QProgressBar(this), "Gauge_Loader");
    Gauge_Loader->setTextVisible(true);

    GroupBox_Loader_Filter = Named(new QGroupBox(QStringLiteral("File filter"), this), "GroupBox_Loader_Filter");
    Label_Loader_Filter_Device
        = Named(new QLabel(QStringLiteral("Device"), GroupBox_Loader_Filter), "Label_Loader_Filter_Device");
    ComboBox_Loader_Filter_Device = Named(new QComboBox(GroupBox_Loader_Filter), "ComboBox_Loader_Filter_Device");
    Label_Loader_Filter_Cylinder = Named(
        new QLabel(QStringLiteral("Cylinders quantity"), GroupBox_Loader_Filter), "Label_Loader_Filter_Cylinder");
    ComboBox_Loader_Filter_Cylinder = Named(new QComboBox(GroupBox_Loader_Filter), "ComboBox_Loader_Filter_Cylinder");
    auto* filter = new QHBoxLayout(GroupBox_Loader_Filter);
    filter->addWidget(Label_Loader_Filter_Device);
    filter->addWidget(ComboBox_Loader_Filter_Device, 1);
    filter->addWidget(Label_Loader_Filter_Cylinder);
    filter->addWidget(ComboBox_Loader_Filter_Cylinder);

    Button_Loader_Load
        = Named(new QPushButton(QStringLiteral("Download firmware to the device"), this), "Button_Loader_Load");
    Button_Loader_Exit = Named(new QPushButton(QStringLiteral("Exit"), this), "Button_Loader_Exit");
    // Stays disabled until a Refresh finds that the loader allows loading.
    Button_Loader_Load->setEnabled(false);

    auto* top = new QHBoxLayout;
    top->addWidget(Label_Connect_Loader);
    top->addWidget(Panel_Connect_Loader, 1);
    top->addWidget(Label_Connect_Loader_PerCent);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button_Loader_Load, 1);
    buttons->addWidget(Button_Loader_Exit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(GroupBox_Loader_Filter);
    layout->addWidget(Label_Loader_File_List);
    layout->addWidget(ListBox_Loader_File_List, 1);
    layout->addWidget(Panel_Loader_Prompt, 0);
    layout->addWidget(Gauge_Loader);
    layout->addWidget(GroupBox_Loader);
    layout->addLayout(buttons);
    resize(760, 520);

    // The handlers test Loader when the signal arrives, not when it is connected, because the
    // loader is attached after construction and may be exchanged later.
    connect(Button_Loader_Load, &QPushButton::clicked, this, [this] {
        if (Loader)
            Loader->Button_Loader_LoadClick();
    });
    // Exit does not close the window here; the loader decides that and calls Close_Loader_Window
    // when it is ready.
    connect(Button_Loader_Exit, &QPushButton::clicked, this, [this] {
        if (Loader)
            Loader->Button_Loader_ExitClick();
    });
    // Clearing the list or setting its row in Refresh emits this signal too, hence the Refreshing
    // test. Row -1 means no current row and is not passed on.
    connect(ListBox_Loader_File_List, &QListWidget::currentRowChanged, this, [this](int row) {
        if (Loader && !Refreshing && row >= 0)
            Loader->ListBox_Loader_File_ListClick(row);
    });
    connect(ComboBox_Loader_Filter_Device, &QComboBox::activated, this, [this](int index) {
        if (Loader && !Refreshing)
            Loader->ComboBox_Loader_Filter_DeviceChange(index);
    });
    // The loader gets the text of the entry here, while the device filter hands over the index.
    connect(ComboBox_Loader_Filter_Cylinder, &QComboBox::activated, this, [this](int index) {
        if (Loader && !Refreshing)
            Loader->ComboBox_Loader_Filter_CylinderChange(ComboBox_Loader_Filter_Cylinder->itemText(index));
    });
}

// Detaches from the loader so that it does not keep a pointer to a destroyed window. The loader
// must still exist at this point, or have been taken off before with Set_Loader(nullptr).
TForm_Loader::~TForm_Loader()
{
    if (Loader)
        Loader->Set_Window(nullptr);
}

// Releases the previous loader before the new one is told about this window, so two loaders never
// report to it at once. Null is allowed and just detaches. Nothing is redrawn here; the new state
// appears with the next Refresh.
void TForm_Loader::Set_Loader(Firmware_Loader* loader)
{
    if (Loader)
        Loader->Set_Window(nullptr);
    Loader = loader;
    if (Loader)
        Loader->Set_Window(this);
}

// Looks up each fixed caption by its control's object name. The connection panel, percentage,
// prompt and file fields are left out because their contents come from the loader's state.
void TForm_Loader::Apply_Texts(const std::function<QString(const QString& key)>& text)
{
    setWindowTitle(text(QStringLiteral("Form_Loader")));
    for (QLabel* label : { Label_Connect_Loader, Label_Loader_File_Name, Label_Loader_File_Data, Label_Loader_File_Ver,
             Label_Loader_File_List, Label_Loader_Filter_Device, Label_Loader_Filter_Cylinder })
        label->setText(text(label->objectName()));
    for (QGroupBox* box : { GroupBox_Loader, GroupBox_Loader_Filter })
        box->setTitle(text(box->objectName()));
    for (QPushButton* button : { Button_Loader_Load, Button_Loader_Exit })
        button->setText(text(button->objectName()));
}

// Changes only the colours that are valid and keeps the widget's present ones for the rest.
// Callers use this to set the text colour alone by passing an empty background.
void TForm_Loader::Set_Colours(QWidget* widget, QColor background, QColor text)
{
    QPalette palette = widget->palette();
    if (background.isValid())
        palette.setColor(QPalette::Window, background);
    if (text.isValid())
        palette.setColor(QPalette::WindowText, text);
    widget->setPalette(palette);
}

// Changes reported while the window is hidden are skipped without loss, since Show_Loader_Window
// does a full Refresh before showing it.
void TForm_Loader::Loader_Changed()
{
    if (isVisible())
        Refresh();
}

void TForm_Loader::Refresh()
{
    if (!Loader)
        return;
    // Must be set before the first widget is touched and cleared only at the end, otherwise
    // filling the list would call back into the loader as if the user had picked a file.
    Refreshing = true;
    const Loader_View_State& v = Loader->View();
    Panel_Connect_Loader->setText(v.Connection_Text);
    // The text colour is the item after the background: connection item 48 takes 48 for the panel
    // and 49 for its text.
    Set_Colours(Panel_Connect_Loader, Colour_Item(v.Connection_Colour_Item), Colour_Item(v.Connection_Colour_Item + 1));
    // "No connection" and its percentage read as one: the same colours and "0%".
    if (v.Connection_Colour_Item == Colour_Disconnected || Quality_Item < 0)
        Stop_Loader_Link_Quality();

    // The prompt covers the list (help, old controller, ignition) or sits below it.
    const Loader_Prompt& p = v.Prompt;
    Panel_Loader_Prompt->setText(p.Text);
    Set_Colours(Panel_Loader_Prompt, {}, From_Windows(p.Colour));
    QFont font = Panel_Loader_Prompt->font();
    font.setBold(true);
    // Underlines only a large, steady prompt in the loader's red; a blinking one or one in another
    // colour stays plain.
    font.setUnderline(p.Large && !p.Blinking && p.Colour == Loader_Red);
    // The normal size is taken from the dialog, not from the label, whose own font may still hold
    // the 20 points of an earlier large prompt.
    font.setPointSize(p.Large ? 20 : QDialog::font().pointSize());
    Panel_Loader_Prompt->setFont(font);
    Panel_Loader_Prompt->setAlignment(p.Left_Aligned ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignCenter);
    ListBox_Loader_File_List->setVisible(!p.Over_List);
    Label_Loader_File_List->setVisible(!p.Over_List);
    Gauge_Loader->setVisible(!p.Over_List);

    // Rebuilds the list only when a line differs, so an unchanged list keeps its items and scroll
    // position. The count is compared first, which keeps the index into v.Files in range inside
    // the loop.
    if (ListBox_Loader_File_List->count() != int(v.Files.size()) || [&] {
            for (int i = 0; i < ListBox_Loader_File_List->count(); ++i)
                if (ListBox_Loader_File_List->item(i)->text() != v.Files[size_t(i)].Line)
                    return true;
            return false;
        }()) {
        ListBox_Loader_File_List->clear();
        for (const Loader_File_Entry& entry : v.Files)
            ListBox_Loader_File_List->addItem(entry.Line);
    }
    // Set after a possible rebuild, because clear() drops the current row. A selection of -1
    // leaves no row current.
    ListBox_Loader_File_List->setCurrentRow(v.Selected);
    ListBox_Loader_File_List->setEnabled(!v.Controls_Locked);

    Edit_Loader_File_Name->setText(v.File_Name_Field);
    Edit_Loader_File_Data->setText(v.File_Date_Field);
    Edit_Loader_File_Ver->setText(v.File_Version_Field);
    // The lock overrides the permission: with Load_Enabled true and Controls_Locked true the
    // button stays disabled.
    Button_Loader_Load->setEnabled(v.Load_Enabled && !v.Controls_Locked);

    Show_Gauge_Progress(*Gauge_Loader, v.Gauge_Progress, v.Gauge_Maximum);
    Gauge_Loader->setStyleSheet(v.Gauge_Colour == Loader_Gauge_Colour::Lime
            ? QStringLiteral("QProgressBar::chunk { background: lime; }")
            : QStringLiteral("QProgressBar::chunk { background: blue; }"));

    const Loader_Filter_View& f = v.Filter;
    // A disabled group box keeps its children disabled whatever their own flags say, so
    // Device_Enabled and Cylinder_Enabled below take effect only while the group is enabled.
    GroupBox_Loader_Filter->setEnabled(f.Group_Enabled && !v.Controls_Locked);
    QStringList current;
    for (int i = 0; i < ComboBox_Loader_Filter_Device->count(); ++i)
        current.append(ComboBox_Loader_Filter_Device->itemText(i));
    // Compares texts and order, so the box is refilled only when the device list really changed.
    if (current != f.Devices) {
        ComboBox_Loader_Filter_Device->clear();
        ComboBox_Loader_Filter_Device->addItems(f.Devices);
    }
    ComboBox_Loader_Filter_Device->setCurrentIndex(f.Device_Index);
    ComboBox_Loader_Filter_Device->setEnabled(f.Device_Enabled);
    if (ComboBox_Loader_Filter_Cylinder->count() != f.Cylinders.size()) {
        ComboBox_Loader_Filter_Cylinder->clear();
        ComboBox_Loader_Filter_Cylinder->addItems(f.Cylinders);
    }
    const int cylinder = ComboBox_Loader_Filter_Cylinder->findText(f.Cylinder_Text);
    if (cylinder >= 0) {
        ComboBox_Loader_Filter_Cylinder->setCurrentIndex(cylinder);
    } else {
        // A cylinder text that is not among the entries cannot be shown by index; an editable box
        // can display it as free text.
        ComboBox_Loader_Filter_Cylinder->setEditable(true);
        ComboBox_Loader_Filter_Cylinder->setEditText(f.Cylinder_Text);
    }
    ComboBox_Loader_Filter_Cylinder->setEnabled(f.Cylinder_Enabled);
    Refreshing = false;
}

void TForm_Loader::Show_Loader_Window()
{
    Refresh();
    // Opened by the firmware check or the controller's switch into its loader, it must not stay hidden behind
    // the main window the loader has just disabled.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

// close() runs closeEvent before it returns, so the flag covers just this one close and lets it
// through without another Exit call to the loader.
void TForm_Loader::Close_Loader_Window()
{
    Closing_By_Loader = true;
    close();
    Closing_By_Loader = false;
}

// Storing the item, normally zero or above, tells Refresh that the quality is running, so it
// leaves the percentage alone unless the connection is lost. For example, 85 with item 36 and the
// built-in colours shows "85%" in black on green.
void TForm_Loader::Show_Loader_Link_Quality(int percent, int colour_item)
{
    Quality_Item = colour_item;
    Label_Connect_Loader_PerCent->setText(QString::number(percent) + QStringLiteral("%"));
    Set_Colours(Label_Connect_Loader_PerCent, Colour_Item(colour_item), Colour_Item(colour_item + 1));
}

// The -1 hands the percentage back to the connection's colours. While still connected the last
// figure stays and only the colours change; when disconnected, or without a loader, the text
// returns to "0%".
void TForm_Loader::Stop_Loader_Link_Quality()
{
    Quality_Item = -1;
    const int item = Loader ? Loader->View().Connection_Colour_Item : Colour_Disconnected;
    if (item == Colour_Disconnected)
        Label_Connect_Loader_PerCent->setText(QStringLiteral("0%"));
    Set_Colours(Label_Connect_Loader_PerCent, Colour_Item(item), Colour_Item(item + 1));
}

void TForm_Loader::closeEvent(QCloseEvent* event)
{
    // Closing the window is Exit: the loader gives the link back, then closes it.
    if (!Closing_By_Loader && Loader && Loader->Owns_Link()) {
        // The loader may give up the link during this call, so ownership is asked again. If it
        // still holds the link, the event is ignored and the window stays open.
        Loader->Button_Loader_ExitClick();
        if (Loader->Owns_Link()) {
            event->ignore();
            return;
        }
    }
    QDialog::closeEvent(event);
}
