/*
 * Builds the firmware loader window, shows the loader core's state in it and passes the fitter's
 * clicks back to that core. Changes come in through Loader_Changed, and Refresh then copies the
 * whole view state into the controls, with a flag that keeps those changes from returning as
 * clicks. The window's own steps (fonts, taking the link, maximising) go through a delayed queue
 * that ends in Run_Action. Showing the window resets that queue and queues the fonts and the link.
 * Closing first has to get the link released by the core, and only then enables the main window
 * again.
 */
#include "ui3d/forms/form_ldr.h"
#include "platform/colour_number.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_list_box.h"
#include "ui3d/forms/font_apply_3d.h"
#include "ui3d/forms/frames_3d.h"
#include "ui3d/forms/title_buttons_3d.h"
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace
{

// Heights of the rows, top to bottom, 2 px apart; the file list takes what they leave.
constexpr qreal Row_Gap = 2;
constexpr qreal Connect_Height = 24;
constexpr qreal Caption_Height = 20;
constexpr qreal Prompt_Height = 50;
constexpr qreal Progress_Height = 26;
constexpr qreal Group_Height = 84;
constexpr qreal Load_Height = 44;
// The file group and the filter group both have this width and stand side by side; the Exit button
// takes what is left of the row, from x = 2 * (250 + 2) = 504 on.
constexpr qreal Group_Width = 250;
constexpr qreal Connect_Value_Width = 300;
constexpr qreal Stabil_Width = 60;

// QColor would read a plain number as 0xRRGGBB, while Windows keeps red in the lowest byte, so the
// parts are taken out one by one.
QColor From_Windows(uint32_t colour)
{
    return QColor(Colour_Red(colour), Colour_Green(colour), Colour_Blue(colour));
}

// A row starts at the left edge of its parent; the panels that share a line are moved with setX
// afterwards.
Vector_Layout* Row(Vector_Item* parent, const char* name, qreal y, qreal width, qreal height)
{
    auto* row = new Vector_Layout(parent, QString::fromLatin1(name));
    row->Set_Bounds(0, y, width, height);
    return row;
}

// The name matters beyond debugging: Apply_Font picks out its exceptions by these names, so a
// renamed label there loses its special treatment.
Vector_Label* Text_Label(Vector_Item* parent, const char* name, QRectF place, Qt::Alignment alignment)
{
    auto* label = new Vector_Label(parent, QString::fromLatin1(name));
    label->Set_Bounds(place.x(), place.y(), place.width(), place.height());
    label->Set_Alignment(alignment);
    QFont font = label->Font();
    font.setPixelSize(11);
    label->Set_Font(font);
    return label;
}

} // namespace

// Queue_ keeps working on the timer chosen here, so Own_Timer has to be declared before Queue_ in
// the class: members are built in declaration order, and *Own_Timer must exist by then. A timer
// passed in stays the caller's, and Own_Timer is then empty.
TForm_LDR::TForm_LDR(QWidget* parent, Event_Timer* timer)
    : Window_3D(QStringLiteral("LDR"), QStringLiteral("Loader"), Design_Client, parent)
    , Own_Timer(timer ? nullptr : std::make_unique<QTimer_Event_Timer>())
    , Queue_(timer ? *timer : *Own_Timer, [this](uint8_t action) { Run_Action(action); })
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Only the window's own timer is connected here, and the cast holds because Own_Timer is never
    // made as another type. Whoever passes a timer has to run the queue's actions through Queue()
    // himself.
    if (Own_Timer) {
        QObject::connect(&static_cast<QTimer_Event_Timer&>(*Own_Timer).Timer(), &QTimer::timeout, this,
            [this] { Queue_.Run_Queued_Action(); });
    }
    Smallest_Size = Smallest;

    // The 8 px are a 4 px margin on each side; `inner` below takes off the same again for what
    // stands inside a row.
    const qreal width = Design_Layout().width() - 8;
    const qreal height = Design_Layout().height() - 8;
    Panel_LDR = new Vector_Layout(&Layout(), QStringLiteral("Panel_LDR"));
    Panel_LDR->Set_Bounds(4, 4, width, height);
    const qreal inner = width - 8;

    qreal y = 0;
    Panel_LDR_Connect = Row(Panel_LDR, "Panel_LDR_Connect", y, width, Connect_Height);
    // The 16 px are four gaps of 4: before the caption, on both sides of the connection text, and
    // after the quality field.
    const qreal caption_width = width - Connect_Value_Width - Stabil_Width - 16;
    Label_LDR_Connect = Text_Label(
        Panel_LDR_Connect, "Label_LDR_Connect", { 4, 4, caption_width, 16 }, Qt::AlignLeft | Qt::AlignVCenter);
    Edit_LDR_Connect = Text_Label(
        Panel_LDR_Connect, "Edit_LDR_Connect", { 4 + caption_width + 4, 4, Connect_Value_Width, 16 }, Qt::AlignCenter);
    Edit_LDR_Connect_Stabil = Text_Label(Panel_LDR_Connect, "Edit_LDR_Connect_Stabil",
        { 4 + caption_width + 4 + Connect_Value_Width + 4, 4, Stabil_Width, 16 }, Qt::AlignCenter);
    y += Connect_Height + Row_Gap;

    Panel_LDR_File_List = Row(Panel_LDR, "Panel_LDR_File_List", y, width, Caption_Height);
    Label_LDR_File_List
        = Text_Label(Panel_LDR_File_List, "Label_LDR_File_List", { 4, 2, inner, 16 }, Qt::AlignLeft | Qt::AlignVCenter);
    // With the present heights the list starts at 24 + 2 + 20 + 2 = 48, and the rows below it need
    // 50 + 26 + 84 + 44 plus gaps, 214 in all. The list therefore gets height - 262, and 2 px stay
    // free under the Load button. A row added or made higher must be entered in this sum too, or
    // the last row runs out of the panel.
    const qreal list_top = y + Caption_Height + Row_Gap;
    const qreal list_height
        = height - list_top - (Prompt_Height + Progress_Height + Group_Height + Load_Height + 4 * Row_Gap) - Row_Gap;
    ListBox_LDR_File_List = new Vector_List_Box(Panel_LDR, QStringLiteral("ListBox_LDR_File_List"));
    ListBox_LDR_File_List->Set_Bounds(0, list_top, width, list_height);
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPixelSize(10);
    ListBox_LDR_File_List->Set_Font(fixed);
    ListBox_LDR_File_List->Set_Item_Height(19);
    y = list_top + list_height + Row_Gap;

    Panel_LDR_Prompt = Row(Panel_LDR, "Panel_LDR_Prompt", y, width, Prompt_Height);
    // Both places of the prompt are worked out once, in layout units. The large one reaches from
    // the top of the list caption to the bottom of the prompt's own row, so it covers caption,
    // list and prompt together; Place_Prompt switches between them.
    Prompt_Place = QRectF(0, y, width, Prompt_Height);
    Prompt_Over_List_Place = QRectF(0, Panel_LDR_File_List->y(), width, y + Prompt_Height - Panel_LDR_File_List->y());
    Label_LDR_Prompt
        = Text_Label(Panel_LDR_Prompt, "Label_LDR_Prompt", { 4, 4, inner, Prompt_Height - 8 }, Qt::AlignCenter);
    Label_LDR_Prompt->Set_Word_Wrap(true);
    QFont bold = Label_LDR_Prompt->Font();
    bold.setBold(true);
    bold.setPixelSize(13);
    Label_LDR_Prompt->Set_Font(bold);
    y += Prompt_Height + Row_Gap;

    Panel_LDR_ProgressBar = Row(Panel_LDR, "Panel_LDR_ProgressBar", y, width, Progress_Height);
    ProgressBar_LDR = new Vector_Progress_Bar(Panel_LDR_ProgressBar, QStringLiteral("ProgressBar_LDR"));
    ProgressBar_LDR->Set_Bounds(4, 4, inner, Progress_Height - 8);
    y += Progress_Height + Row_Gap;

    Panel_LDR_File = Row(Panel_LDR, "Panel_LDR_File", y, Group_Width, Group_Height);
    Panel_LDR_File->setX(0);
    GroupBox_LDR_File = new Vector_Group_Box(Panel_LDR_File, QStringLiteral("GroupBox_LDR_File"));
    GroupBox_LDR_File->Set_Bounds(4, 4, Group_Width - 8, Group_Height - 8);
    // The values start at 74 and are 250 - 8 - 80 = 162 wide, so they end at 236 and leave 6 px to
    // the right edge of the 242 px box. The combo boxes of the filter end at 236 as well.
    const qreal value_width = Group_Width - 8 - 80;
    Label_LDR_File_Name
        = Text_Label(GroupBox_LDR_File, "Label_LDR_File_Name", { 6, 16, 66, 16 }, Qt::AlignLeft | Qt::AlignVCenter);
    Label_LDR_File_Date
        = Text_Label(GroupBox_LDR_File, "Label_LDR_File_Date", { 6, 36, 66, 16 }, Qt::AlignLeft | Qt::AlignVCenter);
    Label_LDR_File_Version
        = Text_Label(GroupBox_LDR_File, "Label_LDR_File_Version", { 6, 56, 66, 16 }, Qt::AlignLeft | Qt::AlignVCenter);
    Edit_LDR_File_Name
        = Text_Label(GroupBox_LDR_File, "Edit_LDR_File_Name", { 74, 16, value_width, 16 }, Qt::AlignCenter);
    Edit_LDR_File_Date
        = Text_Label(GroupBox_LDR_File, "Edit_LDR_File_Date", { 74, 36, value_width, 16 }, Qt::AlignCenter);
    Edit_LDR_File_Version
        = Text_Label(GroupBox_LDR_File, "Edit_LDR_File_Version", { 74, 56, value_width, 16 }, Qt::AlignCenter);

    Panel_LDR_Filter = Row(Panel_LDR, "Panel_LDR_Filter", y, Group_Width, Group_Height);
    Panel_LDR_Filter->setX(Group_Width + Row_Gap);
    GroupBox_LDR_Filter = new Vector_Group_Box(Panel_LDR_Filter, QStringLiteral("GroupBox_LDR_Filter"));
    GroupBox_LDR_Filter->Set_Bounds(4, 4, Group_Width - 8, Group_Height - 8);
    Label_LDR_Filter_Device = Text_Label(
        GroupBox_LDR_Filter, "Label_LDR_Filter_Device", { 6, 18, 100, 20 }, Qt::AlignLeft | Qt::AlignVCenter);
    ComboBox_LDR_Filter_Device
        = new Vector_Combo_Box(GroupBox_LDR_Filter, QStringLiteral("ComboBox_LDR_Filter_Device"));
    ComboBox_LDR_Filter_Device->Set_Bounds(110, 18, Group_Width - 8 - 116, 20);
    // These entries only fill the box until the first Refresh puts in the device list of the core.
    ComboBox_LDR_Filter_Device->Items = { QStringLiteral("All") };
    ComboBox_LDR_Filter_Device->Set_Item_Index(0);
    Label_LDR_Filter_Cylinder = Text_Label(
        GroupBox_LDR_Filter, "Label_LDR_Filter_Cylinder", { 6, 46, 150, 20 }, Qt::AlignLeft | Qt::AlignVCenter);
    ComboBox_LDR_Filter_Cylinder
        = new Vector_Combo_Box(GroupBox_LDR_Filter, QStringLiteral("ComboBox_LDR_Filter_Cylinder"));
    ComboBox_LDR_Filter_Cylinder->Set_Bounds(Group_Width - 8 - 66, 46, 60, 20);
    ComboBox_LDR_Filter_Cylinder->Items
        = { QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("8") };
    ComboBox_LDR_Filter_Cylinder->Set_Item_Index(0);

    const qreal exit_x = 2 * (Group_Width + Row_Gap);
    Panel_LDR_Button_Exit = Row(Panel_LDR, "Panel_LDR_Button_Exit", y, width - exit_x, Group_Height);
    Panel_LDR_Button_Exit->setX(exit_x);
    Button_LDR_Exit
        = new Vector_Button(Panel_LDR_Button_Exit, QStringLiteral("Button_LDR_Exit"), QStringLiteral("Exit"));
    Button_LDR_Exit->Set_Bounds(4, 4, width - exit_x - 8, Group_Height - 8);
    y += Group_Height + Row_Gap;

    Panel_LDR_Button_Load = Row(Panel_LDR, "Panel_LDR_Button_Load", y, width, Load_Height);
    Button_LDR_Load = new Vector_Button(Panel_LDR_Button_Load, QStringLiteral("Button_LDR_Load"));
    Button_LDR_Load->Set_Bounds(4, 4, inner, Load_Height - 8);
    // Stays off until a Refresh finds that the core allows a load and has not locked the controls.
    Button_LDR_Load->setEnabled(false);

    connect(Button_LDR_Load, &Vector_Item::Clicked, this, [this] {
        if (Loader_ && Button_LDR_Load->isEnabled())
            Loader_->Button_Loader_LoadClick();
    });
    connect(Button_LDR_Exit, &Vector_Item::Clicked, this, [this] { close(); });
    // While Refresh sets the controls, Refreshing is true and a change is not handed on; otherwise
    // the core would take its own state for a choice by the fitter. An index below 0 means that no
    // line is chosen. The filter boxes below follow the same rule.
    connect(ListBox_LDR_File_List, &Vector_List_Box::Changed, this, [this](int index) {
        if (Loader_ && !Refreshing && index >= 0)
            Loader_->ListBox_Loader_File_ListClick(index);
    });
    // A press on the line already chosen shows its file again (the core checks it again).
    connect(ListBox_LDR_File_List, &Vector_List_Box::Item_Clicked, this, [this](int index) {
        if (Loader_ && !Refreshing && index == Loader_->View().Selected)
            Loader_->ListBox_Loader_File_ListClick(index);
    });
    connect(ComboBox_LDR_Filter_Device, &Vector_Combo_Box::Changed, this, [this](int index) {
        if (Loader_ && !Refreshing && index >= 0)
            Loader_->ComboBox_Loader_Filter_DeviceChange(index);
    });
    // The core gets the text and not the index, because Refresh can append further counts to this
    // box and a position alone would not tell the number of cylinders.
    connect(ComboBox_LDR_Filter_Cylinder, &Vector_Combo_Box::Changed, this, [this](int index) {
        if (Loader_ && !Refreshing && index >= 0)
            Loader_->ComboBox_Loader_Filter_CylinderChange(ComboBox_LDR_Filter_Cylinder->Items.value(index));
    });
    HUD().Set_Close_Button(true);
    connect(&HUD(), &Vector_HUD_Window::Close_Clicked, this, [this] { close(); });
}

// The core holds a pointer to this window and must drop it before the window is gone. The window
// does not own the loader, so a loader destroyed earlier has to be taken off with
// Set_Loader(nullptr) first, or this call reaches a dead object.
TForm_LDR::~TForm_LDR()
{
    if (Loader_)
        Loader_->Set_Window(nullptr);
    Maximise.reset();
}

// The old loader lets go before the new one is told, which also works when both are the same: it
// ends up attached. Nothing is redrawn here; the new state shows with the next Refresh.
void TForm_LDR::Set_Loader(Firmware_Loader* loader)
{
    if (Loader_)
        Loader_->Set_Window(nullptr);
    Loader_ = loader;
    if (Loader_)
        Loader_->Set_Window(this);
}

// The links are replaced on every call, but the frames are added only with the first non-null
// `frames`. The opacity is read at that moment, so a later call with another Panels_Opacity does
// not change frames that exist already. `frames` is not owned and has to outlive its use in
// Place_Prompt.
void TForm_LDR::Attach(LDR_3D_Links links, Frames_3D* frames)
{
    Links = std::move(links);
    if (frames && !Frames) {
        Frames = frames;
        const qreal opacity = Links.Panels_Opacity;
        Frames->Add_Panel_Frame(*Panel_LDR_Connect, opacity);
        // The numbers of this frame and the next are kept because Place_Prompt has to hide the one
        // and resize the other.
        Frame_List_Caption = Frames->Add_Panel_Frame(*Panel_LDR_File_List, opacity);
        Frame_Prompt = Frames->Add_Panel_Frame(*Panel_LDR_Prompt, opacity);
        Frame_Progress = Frames->Add_Panel_Frame(*Panel_LDR_ProgressBar, opacity);
        Frames->Add_Panel_Frame(*Panel_LDR_File, opacity);
        Frames->Add_Panel_Frame(*Panel_LDR_Filter, opacity);
        Frames->Add_Panel_Frame(*Panel_LDR_Button_Exit, opacity);
        Frames->Add_Panel_Frame(*Panel_LDR_Button_Load, opacity);
        for (Vector_Label* label : { Edit_LDR_Connect, Edit_LDR_Connect_Stabil, Edit_LDR_File_Name, Edit_LDR_File_Date,
                 Edit_LDR_File_Version })
            Frames->Add_Callout_Frame(*label, 1, 3, 3);
    }
}

// The program's texts come first, then those of the loader core; with neither, the key itself
// shows, so a label is not left blank for want of a source.
QString TForm_LDR::Text(const QString& key) const
{
    if (Links.Text)
        return Links.Text(key);
    return Loader_ ? Loader_->Text(key) : key;
}

// The fixed size at the end serves only when there is no screen to ask, so that Toggle_Maximised
// still has a rectangle to centre in.
QRect TForm_LDR::Work_Area() const
{
    if (Links.Work_Area)
        return Links.Work_Area();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
}

// With a loader the core leads, and the window comes up when the core asks for it; without one
// there is no controller to switch and the window shows at once.
void TForm_LDR::LDR_3D_Open()
{
    if (Loader_)
        Loader_->Open_Loader();
    else
        Show_Loader_Window();
}

// The queue calls this when an action is due. The numbers are those of the enum Action, and a
// number outside it is ignored.
void TForm_LDR::Run_Action(uint8_t action)
{
    switch (action) {
    case Prepare_Link:
        // The core takes the link (if the switch into the loader has not already given it), stops the
        // connection program's timers and shows the not-connected prompts.
        if (Links.Enable_Main)
            Links.Enable_Main(false);
        // When the link was already taken on the way into the loader, calling Show again would
        // start that step a second time.
        if (Loader_ && !Loader_->Owns_Link())
            Loader_->Show();
        Refresh();
        break;
    case Minimise:
        if (Links.Minimise)
            Links.Minimise();
        break;
    case Toggle_Maximise:
        Toggle_Maximised();
        break;
    case Apply_Fonts:
        Apply_Font();
        break;
    case Rescale:
        // The window scales its layout on every resize; a queued rescale only has to lay the title out again.
        Place_Maximise_Button();
        break;
    case Open:
        LDR_3D_Open();
        break;
    default:
        break;
    }
}

// Undoes what showEvent set up, so the next show builds the button anew and starts with a fresh
// queue.
void TForm_LDR::LDR_3D_Cleanup()
{
    Maximise.reset();
    Queue_.Reset();
}

// A window already visible gets no new show event, so it is refreshed here and keeps its size and
// place. A hidden one goes through showEvent, which refreshes it itself and centres it.
void TForm_LDR::Show_Loader_Window()
{
    if (isVisible()) {
        raise();
        Refresh();
        return;
    }
    show();
    raise();
}

// The core closes the window when it is done with the link. The flag makes closeEvent skip the
// exit steps, which would otherwise ask the core to exit once more. close() delivers its event
// before it returns, so it is enough to hold the flag around this one call.
void TForm_LDR::Close_Loader_Window()
{
    Closing_By_Loader = true;
    close();
    Closing_By_Loader = false;
}

// A running load counts only while the loader also owns the link; without a loader the answer is
// false.
bool TForm_LDR::Sending() const
{
    return Loader_ && Loader_->Owns_Link() && Loader_->Load_Running();
}

// Order matters here: the queue is reset before anything is queued, and the button is made before
// Toggle_Maximised so that it gets the right look.
void TForm_LDR::showEvent(QShowEvent* event)
{
    Queue_.Reset();
    if (!Maximise) {
        Maximise = std::make_unique<Title_Button_3D>(HUD(), QStringLiteral("Circle_LDR_Maximise"),
            Title_Button_3D::Kind::Maximise, [this] { LDR_3D_Queue_Action(Toggle_Maximise, 100); });
    }
    // Shown at its designed size, centred in the work area.
    Maximised_ = true;
    // Maximised_ was just set to true, so this toggle takes the restoring branch whatever the
    // state was at the last close, and leaves Maximised_ false.
    Toggle_Maximised();
    Place_Maximise_Button();
    Window_3D::showEvent(event);
    Apply_Texts();
    Refresh();
    // Fonts and link are queued rather than handled here, so the show event ends first and the
    // window can appear before the core starts on the link.
    LDR_3D_Queue_Action(Apply_Fonts, 100);
    LDR_3D_Queue_Action(Prepare_Link, 100);
}

// There are three outcomes. While records go out the close is refused. If the loader owns the link
// but is idle, the core is asked to exit, and the window stays if the core needs longer. In the
// other cases, and whenever the core closes the window itself, it closes at once.
void TForm_LDR::closeEvent(QCloseEvent* event)
{
    if (!Closing_By_Loader && Loader_ && Loader_->Owns_Link()) {
        // Records are going out: the load must finish (the prompt says so and stays).
        if (Loader_->Load_Running()) {
            event->ignore();
            return;
        }
        // Exit: a connected loader is left on its next reply, which closes the window through the core.
        if (Loader_->Loader_Connected_Mark() && Links.Left_Answering_Loader)
            Links.Left_Answering_Loader();
        Loader_->Button_Loader_ExitClick();
        // The exit may release the link immediately or only later. If it is still owned here, this
        // close is dropped, and the core ends the matter later through Close_Loader_Window.
        if (Loader_->Owns_Link()) {
            event->ignore();
            return;
        }
    }
    // Counterpart of Enable_Main(false) in Prepare_Link, reached only when the window really
    // closes. The cleanup that follows resets the queue, so that a Prepare_Link still waiting does
    // not disable the main window after the loader has gone.
    if (Links.Enable_Main)
        Links.Enable_Main(true);
    LDR_3D_Cleanup();
    Window_3D::closeEvent(event);
}

// Maximised, the window reaches 12 px past the work area on every side: an area of 1920 x 1040 at
// 0,0 gives -12,-12 and 1944 x 1064. Restoring goes back to the designed 640 x 480 in the centre,
// here at 640,280, and not to a size the fitter had chosen before.
void TForm_LDR::Toggle_Maximised()
{
    // Setting the geometry brings resize events back into resizeEvent. Those must not be taken for
    // the fitter dragging the border, which would change Maximised_ in the middle of the switch.
    Resize_Suppressed = true;
    const QRect area = Work_Area();
    if (!Maximised_) {
        Placement().Set_Geometry(QRect(area.left() - 12, area.top() - 12, area.width() + 24, area.height() + 24));
        Maximised_ = true;
    } else {
        const QSize size = Design_Client;
        Placement().Set_Geometry(QRect(area.left() + (area.width() - size.width()) / 2,
            area.top() + (area.height() - size.height()) / 2, size.width(), size.height()));
        Maximised_ = false;
    }
    // There is no button before the first show or after a cleanup; showEvent sets the look of a
    // new one.
    if (Maximise)
        Maximise->Set_Look(Maximised_);
    Resize_Suppressed = false;
}

// The button is placed even when the rest is suppressed, since its place depends on the width.
void TForm_LDR::resizeEvent(QResizeEvent* event)
{
    Window_3D::resizeEvent(event);
    Place_Maximise_Button();
    if (Resize_Suppressed)
        return;
    const QRect geometry = Placement().Geometry();
    // A side that is too short is widened and the other kept: 350 x 500 becomes 400 x 500. The
    // resize that follows from this already meets the limit, so it does not repeat.
    if (geometry.width() < Smallest.width() || geometry.height() < Smallest.height()) {
        Placement().Set_Geometry(QRect(geometry.topLeft(), geometry.size().expandedTo(Smallest)));
    }
    // A maximised window that was made smaller than the work area plus its 24 px no longer counts
    // as maximised. Only the mark and the button's look change; the size stays as dragged, and the
    // next press maximises again.
    if (Maximised_) {
        const QRect area = Work_Area();
        const QSize now = Placement().Geometry().size();
        if (now.width() < area.width() + 24 || now.height() < area.height() + 24) {
            Maximised_ = false;
            if (Maximise)
                Maximise->Set_Look(false);
        }
    }
}

// The place is reckoned from the window's edges, 54 px from the right and 15 px from the top, and
// the HUD's margins are taken off because the button sits inside the HUD. With a width of 640 and
// margins of 8, that gives 578 and 7.
void TForm_LDR::Place_Maximise_Button()
{
    if (Maximise)
        Maximise->Place(QPointF(Placement().Geometry().width() - 54 - HUD_Margins().left(), 15 - HUD_Margins().top()));
}

// The language keys differ from the names of the controls, so neither can be derived from the
// other. The prompt and the value fields are not set here: their texts come from the core in
// Refresh.
void TForm_LDR::Apply_Texts()
{
    HUD().Set_Title(Text(QStringLiteral("Form_Loader")));
    setWindowTitle(HUD().Title());
    Label_LDR_Connect->Set_Text(Text(QStringLiteral("Label_Connect_Loader")));
    Label_LDR_File_List->Set_Text(Text(QStringLiteral("Label_Loader_File_List")));
    GroupBox_LDR_File->Set_Text(Text(QStringLiteral("GroupBox_Loader")));
    Label_LDR_File_Name->Set_Text(Text(QStringLiteral("Label_Loader_File_Name")));
    Label_LDR_File_Date->Set_Text(Text(QStringLiteral("Label_Loader_File_Data")));
    Label_LDR_File_Version->Set_Text(Text(QStringLiteral("Label_Loader_File_Ver")));
    GroupBox_LDR_Filter->Set_Text(Text(QStringLiteral("GroupBox_Loader_Filter")));
    Label_LDR_Filter_Device->Set_Text(Text(QStringLiteral("Label_Loader_Filter_Device")));
    Label_LDR_Filter_Cylinder->Set_Text(Text(QStringLiteral("Label_Loader_Filter_Cylinder")));
    Button_LDR_Load->Set_Text(Text(QStringLiteral("Button_Loader_Load")));
    Button_LDR_Exit->Set_Text(Text(QStringLiteral("Button_Loader_Exit")));
}

void TForm_LDR::Apply_Font()
{
    if (!Links.Font)
        return;
    const Font_3D_Settings font = Links.Font();
    // Keep_Colour is for the connection fields, whose colour Refresh sets by state or which keep
    // their own; Keep_Size is for the prompt and the two large buttons, whose text size is not the
    // common one.
    constexpr Font_3D_Parts Keep_Colour { true, true, true, false };
    constexpr Font_3D_Parts Keep_Size { true, false, true, true };
    Font_3D_Apply_Below(HUD(), font, Font_3D_All,
        { { "Edit_LDR_Connect", Keep_Colour }, { "Edit_LDR_Connect_Stabil", Keep_Colour },
            { "Label_LDR_Prompt", Keep_Size }, { "Button_LDR_Load", Keep_Size }, { "Button_LDR_Exit", Keep_Size } });
    // The prompt keeps its colour too: it tells the state.
    Refresh();
    const QColor colour = QColor::fromRgba(font.Colour);
    // Group boxes and combo boxes are done by hand and take only the family and the colour, so
    // their text keeps the size that suits their fixed boxes.
    for (Vector_Group_Box* box : { GroupBox_LDR_File, GroupBox_LDR_Filter }) {
        QFont f = box->Font();
        f.setFamily(font.Family);
        box->Set_Font(f);
        box->Set_Text_Colour(colour);
    }
    for (Vector_Combo_Box* combo : { ComboBox_LDR_Filter_Device, ComboBox_LDR_Filter_Cylinder }) {
        QFont f = combo->Font();
        f.setFamily(font.Family);
        combo->Set_Font(f);
        combo->Set_Text_Colour(colour);
    }
}

// The label is sized along with its panel, 4 px in from each edge, so that its text wraps and
// centres in the new place.
void TForm_LDR::Place_Prompt(bool over_list)
{
    const QRectF place = over_list ? Prompt_Over_List_Place : Prompt_Place;
    Panel_LDR_Prompt->Set_Bounds(place.x(), place.y(), place.width(), place.height());
    Label_LDR_Prompt->Set_Bounds(4, 4, place.width() - 8, place.height() - 8);
    Panel_LDR_File_List->setVisible(!over_list);
    ListBox_LDR_File_List->setVisible(!over_list);
    // The frames are panels of their own and do not follow the rows, so they are moved and hidden
    // here as well. Before Attach has added them the number is 0 and there is nothing to move.
    if (Frames && Frame_Prompt > 0) {
        if (Vector_Panel* frame = Frames->Panel(Frame_Prompt))
            frame->Set_Bounds(place.x(), place.y(), place.width(), place.height());
        if (Vector_Panel* frame = Frames->Panel(Frame_List_Caption))
            frame->setVisible(!over_list);
    }
}

void TForm_LDR::Show_Link_Quality(int percent)
{
    // Below 0 the link has no quality to show yet: 0 %, as on the Control window.
    Edit_LDR_Connect_Stabil->Set_Text(QString::number(std::max(0, percent)) + QStringLiteral("%"));
}

// A hidden window skips the update without losing anything, because showEvent refreshes it from
// the complete state.
void TForm_LDR::Loader_Changed()
{
    if (isVisible())
        Refresh();
}

// Copies everything from the core's view, so it can run at any time and as often as needed.
// Refreshing must be false again at the end: a return added in between would leave the list and
// the filters dead to the fitter.
void TForm_LDR::Refresh()
{
    if (!Loader_)
        return;
    Refreshing = true;
    const Loader_View_State& v = Loader_->View();
    Edit_LDR_Connect->Set_Text(v.Connection_Text);
    Edit_LDR_Connect->Set_Colour(v.Connection_Colour_Item == 36 ? QColor(0, 255, 0) : QColor(255, 0, 0));

    const Loader_Prompt& p = v.Prompt;
    Place_Prompt(p.Over_List);
    // The update prompt's line break comes as "\n\r"; the label breaks once.
    QString prompt = p.Text;
    prompt.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    Label_LDR_Prompt->Set_Text(prompt);
    Label_LDR_Prompt->Set_Colour(From_Windows(p.Colour));
    Label_LDR_Prompt->Set_Alignment(p.Left_Aligned ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignCenter);
    // The font starts from the label's present one, so the family set by Apply_Font survives and
    // only the size follows the kind of prompt.
    QFont font = Label_LDR_Prompt->Font();
    font.setPixelSize(p.Large ? 19 : (p.Left_Aligned ? 12 : 13));
    Label_LDR_Prompt->Set_Font(font);

    QStringList lines;
    for (const Loader_File_Entry& entry : v.Files)
        lines.append(entry.Line);
    // The lines are replaced only when they differ, so a refresh that merely moves the progress
    // bar leaves the list alone.
    if (lines != ListBox_LDR_File_List->Items())
        ListBox_LDR_File_List->Set_Items(lines);
    ListBox_LDR_File_List->Set_Item_Index(v.Selected);
    ListBox_LDR_File_List->setEnabled(!v.Controls_Locked);

    Edit_LDR_File_Name->Set_Text(v.File_Name_Field);
    Edit_LDR_File_Date->Set_Text(v.File_Date_Field);
    Edit_LDR_File_Version->Set_Text(v.File_Version_Field);
    Button_LDR_Load->setEnabled(v.Load_Enabled && !v.Controls_Locked);

    // The maximum is kept at 1 or more, so the bar never has an empty range and the clamp below
    // has valid limits. With a maximum of 0 and a progress of 5 the bar gets 1 of 1.
    ProgressBar_LDR->Max = std::max(1, v.Gauge_Maximum);
    ProgressBar_LDR->Bar_Colour
        = v.Gauge_Colour == Loader_Gauge_Colour::Lime ? QColor(0, 255, 0) : QColor(0x30, 0x60, 0xFF);
    ProgressBar_LDR->Set_Value(std::clamp(v.Gauge_Progress, 0, std::max(1, v.Gauge_Maximum)));

    const Loader_Filter_View& f = v.Filter;
    GroupBox_LDR_Filter->setEnabled(f.Group_Enabled && !v.Controls_Locked);
    if (ComboBox_LDR_Filter_Device->Items != f.Devices) {
        ComboBox_LDR_Filter_Device->Items = f.Devices;
        // Drops the index that belonged to the old list, so that the index set next counts as new
        // even when it is the same number.
        ComboBox_LDR_Filter_Device->Set_Item_Index(-1);
    }
    ComboBox_LDR_Filter_Device->Set_Item_Index(f.Device_Index);
    ComboBox_LDR_Filter_Device->setEnabled(f.Device_Enabled);
    // A count missing from the list is appended instead of showing nothing: "12" becomes the fifth
    // entry, index 4. Appended entries stay in the box.
    if (ComboBox_LDR_Filter_Cylinder->Items.indexOf(f.Cylinder_Text) < 0)
        ComboBox_LDR_Filter_Cylinder->Items.append(f.Cylinder_Text);
    ComboBox_LDR_Filter_Cylinder->Set_Item_Index(ComboBox_LDR_Filter_Cylinder->Items.indexOf(f.Cylinder_Text));
    ComboBox_LDR_Filter_Cylinder->setEnabled(f.Cylinder_Enabled);
    Refreshing = false;
}
