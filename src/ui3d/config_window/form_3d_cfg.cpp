/*
 * Runs the settings window, which shows one configuration or tools page at a time above a help
 * panel and a range line, with or without a side menu. A page change copies panel sizes and
 * service data into Model_, lets Model_ pick the page, and then After_Model_Change turns the table
 * of controls into items, values, captions and bindings. Opening takes down the old page and menu
 * before the panels are laid out, because both layouts start from the created sizes. Keys,
 * splitter drags and the two timers come in through callbacks set in the constructor. Closing
 * stops the timers and frees the items again.
 */
#include "ui3d/config_window/form_3d_cfg.h"
#include "platform/forms/key_gate.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "platform/forms/vector_text_box.h"
#include "ui3d/config_window/client_search_3d.h"
#include "ui3d/config_window/quiet_config_3d_services.h"
#include <QCloseEvent>
#include <QDebug>
#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QTimer>

namespace
{

constexpr QSize Design_Client { 425, 525 };
// Height of both horizontal splitters. The splitter drags place the panel behind at the border
// plus a literal 5, so a new value here has to be carried over there as well.
constexpr int Splitter_Height = 5;

// A panel that reports double presses (the page and help panels switch the fit mode).
class Double_Press_Panel : public Vector_Panel
{
public:
    using Vector_Panel::Vector_Panel;
    // May stay empty; a double press is then accepted and has no further effect.
    std::function<void()> Double_Pressed;

protected:
    // Accepting the event keeps the double press from travelling on to the items under the panel.
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override
    {
        event->accept();
        if (Double_Pressed)
            Double_Pressed();
    }
};

// Styles other than left and right, whatever their value, come out centred. Left and right are
// also centred vertically, so a one-line text sits in the middle of its box.
Qt::Alignment Alignment_Of(uint8_t style)
{
    switch (style) {
    case Style_Left:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case Style_Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignCenter;
    }
}

// Ties a menu page to the icon name asked from the services and to the text key of its label. The
// order of the table does not matter, since Menu_Look searches it by page number.
struct Menu_Item_Look {
    uint8_t Page;
    const char* Icon;
    const char* Key;
};
constexpr Menu_Item_Look Menu_Looks[] = {
    { 1, "CFG_RPM", "CFG_RPM_Source_Hint" },
    { 2, "CFG_Petrol_Gas", "CFG_SwitchPG_Hint" },
    { 3, "CFG_Gas_Petrol", "CFG_SwitchGP_Hint" },
    { 4, "CFG_Gas_Petrol_Gas", "CFG_SwitchGP_RPM_Hint" },
    { 5, "CFG_Gas_Inject", "CFG_Gas_Injection_Hint" },
    { 6, "CFG_Petrol_Inject", "CFG_Petrol_Inject_Hint" },
    { 7, "CFG_Map", "CFG_Save_Map_Hint" },
    { 8, "CFG_Gas_Level", "CFG_Gas_Level_Hint" },
    { 9, "CFG_MAP_Sensor", "CFG_PressureSensor_Hint" },
    { 10, "CFG_Lamda", "CFG_Liambda_Sensor_Hint" },
    { 11, "CFG_LPG_CNG", "CFG_GasType_Hint" },
    { 12, "CFG_Infl", "CFG_Influence_Hint" },
    { 13, "CFG_Check_Sensor", "CFG_Check_Sensors_Hint" },
    { 14, "CFG_Car", "CFG_DTB_Car_Hint" },
    { 15, "CFG_Comments", "CFG_DTB_User_Hint" },
    { 16, "CFG_Owner", "CFG_DTB_Comments_Hint" },
    { 30, "TLS_Ports", "GroupBox_Setup_Ports" },
    { 31, "TLS_Language", "GroupBox_Language" },
    { 32, "TLS_Password", "Password" },
    { 33, "TLS_Help", "Help" },
    { 34, "TLS_ACB_Script", "TabSheet_ACB_AutoCalibration" },
    { 35, "TLS_Colors", "Color" },
    { 36, "TLS_About", "About" },
    { 133, "TLS_Loader", "Loader" },
};

// Returns null for a page without an entry. The menu builder then leaves out the icon, and
// Apply_Texts leaves the label's text alone, so callers have to test the result.
const Menu_Item_Look* Menu_Look(uint8_t page)
{
    for (const Menu_Item_Look& look : Menu_Looks)
        if (look.Page == page)
            return &look;
    return nullptr;
}

// A single-shot timer of the window that runs its handler when due.
class Window_Timer : public Event_Timer
{
public:
    // The handler is connected without a receiver object, so the connection lives as long as the
    // timer. Whatever the handler captures must therefore outlive this object or at least not be
    // used after it.
    explicit Window_Timer(std::function<void()> handler)
    {
        Timer.setSingleShot(true);
        QObject::connect(&Timer, &QTimer::timeout, std::move(handler));
    }
    // Starting a timer that is already running begins the interval anew, so repeated starts put
    // the handler off until they cease for the whole interval.
    void Start(int interval_ms) override { Timer.start(interval_ms); }
    void Stop() override { Timer.stop(); }
    bool Is_Active() const override { return Timer.isActive(); }

private:
    QTimer Timer;
};

// On these pages Enter steps through the fields or on to the next page instead of toggling the
// edit mode, and the F key is left to the text instead of maximising the window.
bool Is_Text_Page(int page)
{
    return page == 14 || page == 15 || page == 16 || page == 32 || page == 41;
}

// Height as it appears on the layout. The splitter drags change only the scale and leave Height()
// as it was, so a stacking sum made from Height() alone would be wrong after a drag.
qreal Visual_Height(const Vector_Item& item)
{
    return item.Height() * item.Scale_Y();
}

} // namespace

// Tries sizes from the largest downwards on a copy of the label's font, so the label itself stays
// unchanged. With largest 12 and a text that first fits at 10, it measures 12, 11 and 10 and
// returns 10. The smallest size is returned without being measured, so a very long text may still
// exceed its box at that size. The half pixel of tolerance keeps rounding in the font metrics from
// rejecting a text that just fits.
int Fitted_3D_Label_Size(const Vector_Label& label, int largest, bool wrap)
{
    QFont font = label.Font();
    const QRectF box(QPointF(0, 0), label.Size());
    int size = largest;
    for (; size > Smallest_3D_Label_Size; --size) {
        font.setPixelSize(size);
        const QRectF needed
            = QFontMetricsF(font).boundingRect(box, Qt::AlignCenter | (wrap ? Qt::TextWordWrap : 0), label.Text());
        if (needed.width() <= box.width() + 0.5 && needed.height() <= box.height() + 0.5)
            break;
    }
    return size;
}

void Fit_3D_Label_Font(Vector_Label& label, int largest, bool wrap)
{
    QFont font = label.Font();
    font.setPixelSize(Fitted_3D_Label_Size(label, largest, wrap));
    label.Set_Font(font);
}

TForm_3D_CFG::TForm_3D_CFG(QWidget* parent)
    : Window_3D(QStringLiteral("3D_CFG"), QStringLiteral("Configuration"), Design_Client, parent)
    , Default_Services(std::make_unique<Quiet_Config_3D_Services>())
{
    // The created sizes are kept because each opening computes its design from them. Starting from
    // the current design instead would add up the changes of one opening after another.
    Created_Window = Design_Size();
    Created_Layout = Design_Layout();
    Smallest_Size = QSize(400, 300);
    // The window's close button; Esc closes only a window without its side menu (its key handler says which).
    Make_Closable_3D();
    Close_On_Escape = false;
    // The close button must not close the window directly: the press has to pass through
    // Close_By_Fitter, which asks the services first.
    disconnect(&HUD(), &Vector_HUD_Window::Close_Clicked, this, &QWidget::close);
    connect(&HUD(), &Vector_HUD_Window::Close_Clicked, this, [this] { Close_By_Fitter(); });
    Vector_Layout& layout = Layout();

    auto* page = new Double_Press_Panel(&layout, QStringLiteral("HudPanel_3D_CFG"));
    // The vertical positions given to the panels here are provisional. Stack_Panels, called
    // further down, sets them anew from the heights and also recomputes the height of the help
    // panel.
    page->Set_Bounds(3, 1, 384, 359);
    page->Double_Pressed = [this] { Toggle_Fit_Mode(); };
    Page_Panel_ = page;
    Help_Splitter = new Vector_Panel(&layout, QStringLiteral("HudPanel_3D_CFG_Splitter_Help"));
    Help_Splitter->Set_Bounds(3, 362, 382, Splitter_Height);
    auto* help = new Double_Press_Panel(&layout, QStringLiteral("HudPanel_3D_CFG_Help"));
    help->Set_Bounds(3, 373, 385, 61);
    help->Double_Pressed = [this] { Toggle_Fit_Mode(); };
    Help_Panel = help;
    Help_Label_ = new Vector_Label(Help_Panel, QStringLiteral("HudLabel_3D_CFG_Help"));
    Indic_Label = new Vector_Label(Help_Panel, QStringLiteral("HudLabel_3D_CFG_Indic"));
    Range_Splitter = new Vector_Panel(&layout, QStringLiteral("HudPanel_3D_CFG_Splitter_Range"));
    Range_Splitter->Set_Bounds(2, 437, 383, Splitter_Height);
    auto* range = new Double_Press_Panel(&layout, QStringLiteral("HudPanel_3D_CFG_Range"));
    range->Set_Bounds(3, 449, 384 - 15, 20);
    range->Double_Pressed = [this] { Toggle_Fit_Mode(); };
    Range_Panel = range;
    Range_Label_ = new Vector_Label(Range_Panel, QStringLiteral("HudLabel_3D_CFG_Range"));
    for (auto [label, size] : { std::pair { Help_Label_, 13 }, std::pair { Indic_Label, 16 } }) {
        QFont font = label->Font();
        font.setPixelSize(size);
        label->Set_Font(font);
        label->Set_Alignment(Qt::AlignCenter);
        label->Set_Word_Wrap(true);
    }
    QFont range_font = Range_Label_->Font();
    range_font.setPixelSize(13);
    Range_Label_->Set_Font(range_font);
    Range_Label_->Set_Alignment(Qt::AlignCenter);
    Indic_Label->setVisible(false);
    // Keeps a label as large as its panel. The signal reports only later changes, so the size is
    // also copied once at the start.
    const auto follow = [](Vector_Item* panel, Vector_Label* label) {
        connect(panel, &Vector_Item::Resized, label, [panel, label] { label->Set_Size(panel->Size()); });
        label->Set_Size(panel->Size());
    };
    follow(Help_Panel, Help_Label_);
    follow(Help_Panel, Indic_Label);
    follow(Range_Panel, Range_Label_);

    // The splitters: a drag moves the border by the pointer's distance from the splitter.
    const auto splitter = [this](Vector_Item* panel, bool (TForm_3D_CFG::*drag)(qreal), bool vertical) {
        // The three handlers share this flag, which lives as long as they do. Moves that arrive
        // without a press on the splitter are ignored. As the splitter moves along with the
        // border, the next event measures only the distance still left to go.
        auto dragging = std::make_shared<bool>(false);
        connect(panel, &Vector_Item::Mouse_Down, this, [dragging](Qt::MouseButton, QPointF) { *dragging = true; });
        connect(panel, &Vector_Item::Mouse_Up, this, [dragging](Qt::MouseButton, QPointF) { *dragging = false; });
        connect(panel, &Vector_Item::Mouse_Move, this, [this, dragging, drag, vertical](Qt::MouseButtons, QPointF at) {
            if (*dragging)
                (this->*drag)(vertical ? at.y() : at.x());
        });
    };
    splitter(Help_Splitter, &TForm_3D_CFG::Drag_Help_Splitter, true);
    splitter(Range_Splitter, &TForm_3D_CFG::Drag_Range_Splitter, true);
    Stack_Panels();

    // The window's own keys move the selection and step or type the values; an editing shortcut is none of them.
    Key_Preview = [this](int key, Qt::KeyboardModifiers modifiers) {
        // True tells the caller that the window has used the key. With an editing modifier held
        // the result is false and Key_Down is not reached, so a copy or paste shortcut does not
        // change a value.
        return !Key_Gate::Editing_Modifiers(modifiers) && Key_Down(key);
    };
    Move_Selection = [this](int step) { Move_3D_CFG_Selection(step); };
    Step_Value = [this](int direction) { Step_3D_CFG_Value(direction); };
    Type_Key = [this](int key) { Type_3D_Tools_Key(key); };

    // Both timers must exist before Config_Timers is given references to them. Their handlers go
    // through Timers_, which is set only two lines later; that works because nothing starts a
    // timer before then.
    Transmit_Timer = std::make_unique<Window_Timer>([this] { Timers_->Transmit_Tick(); });
    Save_Timer = std::make_unique<Window_Timer>([this] { Timers_->Save_Tick(); });
    Timers_ = std::make_unique<Config_Timers>(*Transmit_Timer, *Save_Timer);
    Timers_->Lock_Page = [this] { Lock_3D_CFG_Page(true); };
    Timers_->Unlock_Page = [this] { Lock_3D_CFG_Page(false); };
    Timers_->Indicator_Changed = [this] { Show_Indicator(); };

    Max_Button_ = std::make_unique<Title_Button_3D>(HUD(), QStringLiteral("Circle_3D_CFG_Maximise"),
        Title_Button_3D::Kind::Maximise, [this] { Place_3D_CFG_Window(!Maximised_); });
    Max_Button_->Set_Look(false);
    // The fit button shows a plus while the page keeps its size and a minus while it fills the panel.
    Fit_Button_ = std::make_unique<Title_Button_3D>(
        HUD(), QStringLiteral("Circle_3D_CFG_Fit"), Title_Button_3D::Kind::Plus, [this] { Toggle_Fit_Mode(); });
}

// The indicator and the help text fill the same panel, so exactly one of them is visible at a
// time. With the text state None the label keeps its last words and only the visibility and the
// colour are updated.
void TForm_3D_CFG::Show_Indicator()
{
    const bool visible = Timers_->Indicator_Visible();
    Indic_Label->setVisible(visible);
    Help_Label_->setVisible(!visible);
    switch (Timers_->Text()) {
    case Config_Timers::Indicator_Text::Transmitting:
        Indic_Label->Set_Text(Help.Transmitting);
        break;
    case Config_Timers::Indicator_Text::Saved:
        Indic_Label->Set_Text(Help.Saved);
        break;
    case Config_Timers::Indicator_Text::Not_Saved:
        Indic_Label->Set_Text(Help.Not_Saved);
        break;
    case Config_Timers::Indicator_Text::None:
        break;
    }
    // Colour items Color_3D_Txt_Information and Color_3D_Txt_Attention at their factory values.
    Indic_Label->Set_Colour(Timers_->Colour() == Config_Timers::Indicator_Colour::Attention ? QColor(0xFF, 0x60, 0x60)
                                                                                            : QColor(0x80, 0xFF, 0x80));
}

void TForm_3D_CFG::Restart_3D_CFG_Timer()
{
    Timers_->Restart(Model_.Page_Building, Services().Link_Connected(), Model_.Current_Page_Id);
}

void TForm_3D_CFG::Show_3D_CFG_Save_State(bool unsaved)
{
    Timers_->Show_Save_State(unsaved);
}

TForm_3D_CFG::~TForm_3D_CFG() = default;

void TForm_3D_CFG::Set_Services(Config_3D_Services* services)
{
    Services_ = services;
}

// Falls back to the built-in quiet services when none are set, so the window can be used before
// Set_Services is called and after it is called with null.
Config_3D_Services& TForm_3D_CFG::Services()
{
    return Services_ ? *Services_ : *Default_Services;
}

// Null means that the page has no such control. Callers rely on this: a dynamic_cast of null gives
// null again, so an absent control is simply passed over.
Vector_Item* TForm_3D_CFG::Item_Of(Pool_Kind pool, uint8_t index) const
{
    const auto it = Items.find({ pool, index });
    return it == Items.end() ? nullptr : it->second;
}

// Positions count from 1 while the vector counts from 0, so position 3 reads Menu_Labels[2].
// Position 0 and positions past the last item give null.
Vector_Label* TForm_3D_CFG::Menu_Label(int position) const
{
    return position >= 1 && position <= Menu_Item_Count() ? Menu_Labels[static_cast<size_t>(position - 1)] : nullptr;
}

Vector_Panel* TForm_3D_CFG::Menu_Highlight(int position) const
{
    return position >= 1 && position <= Menu_Item_Count() ? Menu_Highlights[static_cast<size_t>(position - 1)]
                                                          : nullptr;
}

// Must run before each call that makes Model_ build a page, because the page is laid out for the
// panel size found here. The unscaled width and height are passed on purpose: a splitter drag
// alters only the scales, so the page keeps its own proportions and is stretched as a whole.
void TForm_3D_CFG::Sync_Build_Input()
{
    Model_.Build_Input.Panel_Width = Page_Panel_->Width();
    Model_.Build_Input.Panel_Height = Page_Panel_->Height();
    Model_.Build_Input.Firmware_Version = Services().Firmware_Version();
    Model_.Tech_Box_Show = Services().Tech_Box_Show();
    Model_.Firm_Box_Show = Services().Firm_Box_Show();
    Model_.About = Services().About_Texts();
}

// Lays the five panels under each other from y = 3 and lets the help panel take whatever height is
// left. The 6 stands for 3 above the page and 3 below the range line. With a page of 359, a range
// line of 20 and two splitters of 5 at scale 1, the help panel gets the layout height less 395.
void TForm_3D_CFG::Stack_Panels()
{
    Page_Panel_->Set_Position(QPointF(Page_Panel_->x(), 3));
    const qreal layout_height = Design_Layout().height();
    const qreal help_height = layout_height - Visual_Height(*Page_Panel_) - Visual_Height(*Range_Panel)
        - Visual_Height(*Help_Splitter) - Visual_Height(*Range_Splitter) - 6;
    // The remaining height is a visible one, so it is divided by the scale to get the item's own
    // height. When the other panels use up the layout, the result is held at 0 rather than going
    // negative.
    Help_Panel->Set_Size(QSizeF(Help_Panel->Width(), std::max<qreal>(help_height / Help_Panel->Scale_Y(), 0)));
    qreal y = 3;
    for (Vector_Item* item : { static_cast<Vector_Item*>(Page_Panel_), static_cast<Vector_Item*>(Help_Splitter),
             static_cast<Vector_Item*>(Help_Panel), static_cast<Vector_Item*>(Range_Splitter),
             static_cast<Vector_Item*>(Range_Panel) }) {
        item->Set_Position(QPointF(item->x(), y));
        y += Visual_Height(*item);
    }
}

// Shrinks the window to the page and 3 on either side: a page 384 wide gives a layout of 390. The
// margin between window and layout is taken from the created sizes, so the frame around the layout
// keeps its width.
void TForm_3D_CFG::Page_Only_Layout()
{
    Model_.Side_Menu_Built = false;
    const qreal layout_width = Page_Panel_->Width() + 6;
    const int margin = Created_Window.width() - static_cast<int>(Created_Layout.width());
    Set_Design(QSize(static_cast<int>(layout_width) + margin, Created_Window.height()),
        QRectF(Created_Layout.topLeft(), QSizeF(layout_width, Created_Layout.height())));
    Page_Panel_->Set_Position(QPointF(3, 3));
    for (Vector_Item* item : { static_cast<Vector_Item*>(Help_Splitter), static_cast<Vector_Item*>(Help_Panel),
             static_cast<Vector_Item*>(Range_Splitter), static_cast<Vector_Item*>(Range_Panel) })
        item->Set_Position(QPointF(3, item->y()));
    Help_Panel->Set_Size(QSizeF(Page_Panel_->Width(), Help_Panel->Height()));
    Stack_Panels();
}

// The entries are deleted before the panel they sit on, and the lists are emptied, so that no
// pointer to a deleted item is left. Deleting a null panel does nothing, which lets this run on a
// window that has no menu.
void TForm_3D_CFG::Free_Side_Menu()
{
    for (std::vector<Vector_Item*> items : { std::vector<Vector_Item*>(Menu_Highlights.begin(), Menu_Highlights.end()),
             Menu_Icons, std::vector<Vector_Item*>(Menu_Labels.begin(), Menu_Labels.end()) })
        for (Vector_Item* item : items)
            delete item;
    Menu_Highlights.clear();
    Menu_Icons.clear();
    Menu_Labels.clear();
    delete Menu_Splitter;
    Menu_Splitter = nullptr;
    delete Menu_Panel;
    Menu_Panel = nullptr;
}

// Widens the design to the main window's width plus 3 and gives the menu all that the page does
// not need. For a layout of 1000 and a page of 384 the menu is 605 wide, its splitter starts at
// 608, and the page, now 382, runs from 613 to 995.
void TForm_3D_CFG::Build_Side_Menu()
{
    const QRect main = Services().Main_Window_Geometry();
    const int margin = Created_Window.width() - static_cast<int>(Created_Layout.width());
    const int window_width = main.width() + 3;
    const qreal layout_width = window_width - margin;
    Set_Design(QSize(window_width, Created_Window.height()),
        QRectF(Created_Layout.topLeft(), QSizeF(layout_width, Created_Layout.height())));
    const qreal menu_width = layout_width - Page_Panel_->Width() - 11;
    // Takes 2 off the current width on each call. Open_Window_Now restores the created width
    // beforehand; without that the page would become narrower with every opening.
    Page_Panel_->Set_Size(QSizeF(Page_Panel_->Width() - 2, Page_Panel_->Height()));
    const qreal menu_height = Created_Layout.height() - 6;
    Menu_Panel = new Vector_Panel(&Layout(), QStringLiteral("HudPanel_3D_CFG_Menu"));
    Menu_Panel->Set_Bounds(3, 3, menu_width, menu_height);
    Menu_Splitter = new Vector_Panel(&Layout(), QStringLiteral("HudPanel_3D_CFG_Splitter_Menu"));
    Menu_Splitter->Set_Bounds(3 + menu_width, 3, 5, menu_height);
    auto dragging = std::make_shared<bool>(false);
    connect(Menu_Splitter, &Vector_Item::Mouse_Down, this, [dragging](Qt::MouseButton, QPointF) { *dragging = true; });
    connect(Menu_Splitter, &Vector_Item::Mouse_Up, this, [dragging](Qt::MouseButton, QPointF) { *dragging = false; });
    connect(Menu_Splitter, &Vector_Item::Mouse_Move, this, [this, dragging](Qt::MouseButtons, QPointF at) {
        if (*dragging)
            Drag_Menu_Splitter(at.x());
    });
    const qreal page_x = 3 + menu_width + 5;
    Page_Panel_->Set_Position(QPointF(page_x, 3));
    for (Vector_Item* item : { static_cast<Vector_Item*>(Help_Splitter), static_cast<Vector_Item*>(Help_Panel),
             static_cast<Vector_Item*>(Range_Splitter), static_cast<Vector_Item*>(Range_Panel) }) {
        item->Set_Position(QPointF(page_x, item->y()));
        item->Set_Size(QSizeF(Page_Panel_->Width(), item->Height()));
    }
    // The range line stays 15 narrower than the page, so it is corrected after the loop has given
    // all the panels the page's width.
    Range_Panel->Set_Size(QSizeF(Page_Panel_->Width() - 15, Range_Panel->Height()));
    Stack_Panels();
}

void TForm_3D_CFG::Show_Menu_Selection()
{
    for (size_t i = 0; i < Menu_Highlights.size(); ++i)
        Menu_Highlights[i]->setVisible(static_cast<int>(i) + 1 == Model_.Side_Menu_Position);
}

// Once the map is empty Item_Of gives null for every control until Build_Items runs. The car
// number box is left first, while the page's controls still exist.
void TForm_3D_CFG::Free_Items()
{
    // The page goes: its car number box is left.
    Leave_3D_Car_Number(false);
    for (auto& [key, item] : Items)
        delete item;
    Items.clear();
}

// Turns the table of the current page into items on the page panel and files them by pool and
// index, which is how the texts find them later. The old items go first, so the map describes one
// page only.
void TForm_3D_CFG::Build_Items()
{
    Free_Items();
    const Element_Table_3D& table = Model_.Table;
    // Element backgrounds are faint; value panels are drawn in full.
    std::vector<bool> background(Pool_Capacity(Pool_Kind::Panels) + 1, false);
    // Marks the panels that serve as the background of an element. Panel index 0 means that the
    // element has none, and the list has one entry more than the pool's capacity because indexes
    // start at 1.
    for (int i = 1; i <= table.Element_Count; ++i)
        if (table.Record(i).Object_Count > 0 && table.Record(i).Panel_Index)
            background[table.Record(i).Panel_Index] = true;
    // The meaning of a control's Style depends on its pool: labels and text boxes read it as an
    // alignment, tracks as an orientation and circles as a lamp colour.
    for (const Page_Control& control : table.Controls) {
        const QString name = QStringLiteral("CFG_%1_%2").arg(static_cast<int>(control.Pool)).arg(control.Pool_Index);
        Vector_Item* item = nullptr;
        switch (control.Pool) {
        case Pool_Kind::Panels:
            item = new Vector_Panel(Page_Panel_, name);
            if (background[control.Pool_Index])
                item->setOpacity(0.2);
            break;
        case Pool_Kind::Frames: {
            auto* frame = new Vector_Rectangle(Page_Panel_, name);
            frame->Set_Corner_Radius(5);
            frame->Set_Fill(QColor::fromRgba(0xFFE684D3u));
            // Frames start out invisible. The Hidden flag further down can only hide an item and
            // does not show one, so a frame stays hidden until other code reveals it.
            frame->setVisible(false);
            item = frame;
            break;
        }
        case Pool_Kind::Labels: {
            auto* label = new Vector_Label(Page_Panel_, name);
            label->Set_Alignment(Alignment_Of(control.Style));
            label->Set_Word_Wrap(true);
            label->Set_Hit_Test(true);
            item = label;
            break;
        }
        case Pool_Kind::Combos:
            item = new Vector_Combo_Box(Page_Panel_, name);
            break;
        case Pool_Kind::Checks:
            item = new Vector_Check_Box(Page_Panel_, name);
            break;
        case Pool_Kind::Text_Boxes: {
            auto* box = new Vector_Text_Box(Page_Panel_, name);
            box->Set_Alignment(Alignment_Of(control.Style));
            item = box;
            break;
        }
        case Pool_Kind::Radios:
            item = new Vector_Radio_Button(Page_Panel_, name);
            break;
        case Pool_Kind::Tracks: {
            auto* track = new Vector_Track_Bar(Page_Panel_, name);
            track->Vertical = control.Style == Style_Vertical;
            track->Frequency = 1;
            item = track;
            break;
        }
        case Pool_Kind::Buttons: {
            auto* button = new Vector_Button(Page_Panel_, name);
            // The element's id is copied into the handler, since the loop's reference must not be
            // used once the loop has ended. The mode is read from the table only at the moment of
            // the press.
            connect(button, &Vector_Item::Clicked, this, [this, id = control.Element_Id] {
                if (Element_Pressed)
                    Element_Pressed(Model_.Table.Mode, id);
            });
            item = button;
            break;
        }
        case Pool_Kind::Circles: {
            auto* circle = new Vector_Circle(Page_Panel_, name);
            circle->Set_Fill(QColor::fromRgba(Lamp_Colour(control.Style)));
            item = circle;
            break;
        }
        case Pool_Kind::Images:
            item = new Vector_Image(Page_Panel_, name);
            break;
        case Pool_Kind::Memos:
            item = new Vector_Memo(Page_Panel_, name);
            break;
        case Pool_Kind::Progress_Bars:
            item = new Vector_Progress_Bar(Page_Panel_, name);
            break;
        case Pool_Kind::Group_Boxes:
            item = new Vector_Group_Box(Page_Panel_, name);
            break;
        case Pool_Kind::Count:
            break;
        }
        if (!item)
            continue;
        // A box in the table may work out with a negative width or height on a narrow panel; such
        // a control is given size 0 instead.
        item->Set_Bounds(control.Box.x(), control.Box.y(), std::max<qreal>(control.Box.width(), 0),
            std::max<qreal>(control.Box.height(), 0));
        item->Set_Scale(control.Scale.x(), control.Scale.y());
        item->Tag = control.Tag;
        if (control.Hidden)
            item->setVisible(false);
        Items[{ control.Pool, control.Pool_Index }] = item;
    }
}

// Writes captions, hints, the title, the menu names and the help texts, and fits the fonts last,
// when the words are known. The whole pass runs between Begin_Texts and End_Texts of the services,
// so an early return added here would have to call End_Texts too.
void TForm_3D_CFG::Apply_Texts()
{
    Config_3D_Services& services = Services();
    services.Begin_Texts();
    // This is a copy, so the level type text set below affects only this pass and not the
    // services' own texts.
    Caption_Inputs in = services.Texts();
    // Reads what the combo box shows at this moment. The lists and values must therefore be in
    // place before this method runs, or the captions would be made for an empty level type.
    if (auto* level_type = dynamic_cast<Vector_Combo_Box*>(
            Item_Of(Pool_Kind::Combos, Model_.Table.Find_Object(Element_Level_Type, Object_Kind::Combo))))
        in.Level_Type_Text = level_type->Text();
    const Page_Texts texts = Make_3D_CFG_Texts(Model_.Table, Model_.Current_Page_Id, in);
    Fitted_Captions.clear();
    for (const auto& [key, caption] : texts.Captions) {
        Vector_Item* item = Item_Of(key.first, key.second);
        if (auto* label = dynamic_cast<Vector_Label*>(item))
            label->Set_Text(caption);
        else if (auto* check = dynamic_cast<Vector_Check_Box*>(item))
            check->Set_Text(caption);
        else if (auto* button = dynamic_cast<Vector_Button*>(item))
            button->Set_Text(caption);
        else if (auto* group = dynamic_cast<Vector_Group_Box*>(item))
            group->Set_Text(caption);
        // Kept so that Fit_Texts can be run without composing the captions again. Items of other
        // kinds may get into the list too; the fitting loop takes no notice of them.
        if (item)
            Fitted_Captions.push_back(item);
    }
    for (const auto& [key, hint] : texts.Hints)
        if (Vector_Item* item = Item_Of(key.first, key.second))
            item->setToolTip(hint);
    // A page may come without a title, and the window then keeps the one it has.
    if (texts.Title) {
        HUD().Set_Title(*texts.Title);
        setWindowTitle(*texts.Title);
    }
    for (int position = 1; position <= Menu_Item_Count(); ++position)
        if (const Menu_Item_Look* look = Menu_Look(Model_.Side_Menu_Items[static_cast<size_t>(position - 1)])) {
            Menu_Label(position)->Set_Word_Wrap(true);
            Menu_Label(position)->Set_Text(in.Text(QString::fromLatin1(look->Key)));
        }
    Fit_Texts(11, 12);
    Set_Help_Texts();
    services.End_Texts();
}

void TForm_3D_CFG::Fit_Texts(int caption_largest, int menu_largest)
{
    // A caption longer than its box is drawn smaller, on two lines where its box is high enough, rather than cut.
    for (QPointer<Vector_Item> item : Fitted_Captions) {
        // A QPointer becomes null when its object is deleted, so an entry whose item has gone is
        // passed over.
        if (!item)
            continue;
        if (auto* label = qobject_cast<Vector_Label*>(item.data()))
            Fit_3D_Label_Font(*label, caption_largest, true);
        else if (auto* check = qobject_cast<Vector_Check_Box*>(item.data())) {
            QFont font = check->Font();
            // The width left for the text after the tick box, at most 13 wide, and a gap of 4. A
            // check box of 100 by 20 leaves 83, and one only 10 high leaves 86. The text has to
            // fit on one line here.
            const qreal room = check->Width() - std::min<qreal>(13, check->Height()) - 4;
            for (int size = caption_largest; size >= Smallest_3D_Label_Size; --size) {
                font.setPixelSize(size);
                if (QFontMetricsF(font).horizontalAdvance(check->Text()) <= room)
                    break;
            }
            check->Set_Font(font);
        } else if (auto* button = qobject_cast<Vector_Button*>(item.data())) {
            QFont font = button->Font();
            // The text keeps 3 clear on the left and right and 1 at the top and bottom. Each size
            // is tried on one line first and then wrapped, so a larger font on two lines is
            // preferred to a smaller one on a single line. When nothing fits, the font stays at
            // the smallest size.
            const QRectF box(0, 0, button->Width() - 6, button->Height() - 2);
            for (int size = caption_largest; size >= Smallest_3D_Label_Size; --size) {
                font.setPixelSize(size);
                const QFontMetricsF metrics(font);
                if (metrics.horizontalAdvance(button->Text()) <= box.width())
                    break;
                const QRectF wrapped = metrics.boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap, button->Text());
                if (wrapped.width() <= box.width() + 0.5 && wrapped.height() <= box.height() + 0.5)
                    break;
            }
            button->Set_Font(font);
        }
    }
    // A long category name takes two lines rather than losing its ends; every item then shows in the size that
    // fits the longest, so the menu reads as one list.
    int menu_size = menu_largest;
    // Two passes are needed because the common size is known only after every label has been
    // measured. If the labels fit at 12, 10 and 11, all of them are shown at 10.
    for (int position = 1; position <= Menu_Item_Count(); ++position)
        if (Vector_Label* label = Menu_Label(position))
            menu_size = std::min(menu_size, Fitted_3D_Label_Size(*label, menu_largest, true));
    for (int position = 1; position <= Menu_Item_Count(); ++position)
        if (Vector_Label* label = Menu_Label(position)) {
            QFont font = label->Font();
            font.setPixelSize(menu_size);
            label->Set_Font(font);
        }
}

// Fetches the fixed texts once, so that Show_Indicator and the range line can use them without
// asking the services again. The exit text names Enter or Esc depending on whether the side menu
// is built, so Model_ must already be open in its final form. Ends by showing the general help.
void TForm_3D_CFG::Set_Help_Texts()
{
    const auto t = [this](const char* key) { return Services().Texts().Text(QString::fromLatin1(key)); };
    Help.General = t("Label_3D_CFG_Help_Select") + QStringLiteral("\n\r") + t("Label_3D_CFG_Help_Edit");
    Help.Transmitting = t("Label_3D_CFG_Help_Tr");
    Help.Not_Saved = t("Label_3D_CFG_Help_NoSave");
    Help.Saved = t("Label_3D_CFG_Help_Save");
    Help.Exit = Model_.Side_Menu_Built ? t("Label_3D_CFG_Help_Exit1") + QStringLiteral(" - <Enter>")
                                       : t("Label_3D_CFG_Help_Exit2") + QStringLiteral(" - <Esc>");
    Help.Factory = t("Label_3D_CFG_Help_Fact");
    Show_3D_CFG_Help_Range(false);
}

// Composes the line from the parts that are present. With minimum 0, factory 5 and maximum 10 it
// reads Min = 0, then the factory word = 5, then Max = 10, with four blanks between the parts.
// Without help, or with all three values empty, the exit text takes its place.
void TForm_3D_CFG::Show_3D_CFG_Help_Range(
    bool with_help, const QString& element_help, const QString& minimum, const QString& factory, const QString& maximum)
{
    // The element's help shows even when it has no range; only the range line falls back to the exit text.
    Help_Label_->Set_Text(with_help ? element_help : Help.General);
    if (!with_help || (minimum.isEmpty() && maximum.isEmpty() && factory.isEmpty())) {
        Range_Label_->Set_Text(Help.Exit);
        return;
    }
    // The blanks belong to the part after them: a line without a minimum starts with them.
    QString line;
    if (!minimum.isEmpty())
        line += QStringLiteral("Min = ") + minimum;
    if (!factory.isEmpty())
        line += QStringLiteral("    ") + Help.Factory + QStringLiteral(" = ") + factory;
    if (!maximum.isEmpty())
        line += QStringLiteral("    Max = ") + maximum;
    Range_Label_->Set_Text(line);
}

// Has to follow every change of page in Model_, since the items on the panel belong to the
// previous table until then. The steps depend on each other: items, lists, values, captions,
// values again, and the bindings last, when the controls are complete.
void TForm_3D_CFG::After_Model_Change()
{
    Build_Items();
    // The old selection counted elements of the page just removed, so it goes back to 0, which
    // means that the new page has nothing selected yet.
    Selection = 0;
    Search_Mode_ = false;
    Last_Level_Mode = -1;
    // The car folder is read once here, so that typing into the search box never waits for the disk.
    if (Model_.Mode() == Window_Mode_3D::Configuration
        && (Model_.Current_Page_Id == Client_Search_3D::Car_Page
            || Model_.Current_Page_Id == Client_Search_3D::Owner_Page))
        if (Client_Search_3D* search = Services().Client_Search())
            search->Prime();
    Fill_3D_CFG_Lists();
    // The values first: the caption pass reads the level type the box shows; then again over the captions the
    // pass set, for the composed ones.
    Refresh_3D_CFG_Page();
    Apply_Texts();
    Refresh_3D_CFG_Page();
    Bind_Selection();
    Bind_Editing();
    // The tools pages have buttons and texts of their own: they change settings, never the controller.
    if (Model_.Mode() == Window_Mode_3D::Tools)
        Finish_Tools_Page();
    else
        Bind_Actions();
    Show_Menu_Selection();
    Timers_->Page_Built();
    Services().Page_Built();
}

// The entry for opening the window as a whole. It does nothing while the services report the
// interface as blocked; Open_Window_Now has no such test of its own.
void TForm_3D_CFG::Open_3D_CFG_Window(bool with_menu, bool compressed, uint8_t mode)
{
    if (Services().UI_Blocked())
        return;
    Placement().Set_Stay_On_Top(true);
    Open_Window_Now(with_menu, compressed, mode);
}

// Rebuilds the window from nothing, whether or not it was open before. The mode is 1 for
// configuration and 2 for tools, as Open_3D_CFG_Page_Now passes it. The sizes and scales are
// restored before the layout is made, because both layouts compute from the panels as they find
// them.
void TForm_3D_CFG::Open_Window_Now(bool with_menu, bool compressed, uint8_t mode)
{
    Free_Items();
    Free_Side_Menu();
    Model_.Close();
    // Fit mode ends; the panels take back their sizes and scales.
    Page_Panel_->Set_Size(QSizeF(Page_Width_Created, Page_Panel_->Height()));
    Help_Panel->Set_Size(QSizeF(Help_Panel->Width(), Help_Height_Created));
    for (Vector_Item* item : { static_cast<Vector_Item*>(Page_Panel_), static_cast<Vector_Item*>(Help_Splitter),
             static_cast<Vector_Item*>(Help_Panel), static_cast<Vector_Item*>(Range_Splitter),
             static_cast<Vector_Item*>(Range_Panel) })
        item->Set_Scale(1, 1);
    if (with_menu)
        Build_Side_Menu();
    else
        Page_Only_Layout();
    // Comes after the layout, which may have changed the width of the page panel, and before
    // Model_ builds its first page for that width.
    Sync_Build_Input();
    Model_.Open_Window(with_menu, compressed, static_cast<Window_Mode_3D>(mode));

    if (with_menu) {
        // The items fill the menu's height; compressed, or when they would not fit, they are squeezed.
        const qreal menu_width = Menu_Panel->Width();
        const qreal menu_height = Menu_Panel->Height();
        // A quarter of the usable width goes to the icon, rounded down, and the icon is a third as
        // high as it is wide. A menu 309 wide gives an icon of 75 by 25 and a label of 225.
        const int icon_width = static_cast<int>(menu_width - 9) * 25 / 100;
        const qreal label_width = menu_width - icon_width - 9;
        const qreal unit = icon_width / 3;
        const int n = static_cast<int>(Model_.Side_Menu_Items.size());
        // Centres the list, counting one pixel of gap for each item. With a menu 420 high, a unit
        // of 25 and 5 items, the list takes 160 and starts at 126. With 16 items the start would
        // be -50, so the branch below is taken.
        qreal start = (menu_height - 6 - n * (unit + 7)) / 2 - 1;
        qreal scale = 1;
        if (compressed || start < 3) {
            // Chooses the scale at which the items and the gaps of one pixel fill the height
            // exactly. For 16 items in a menu 420 high, (414 - 15) / 16 is about 24.9 per item,
            // and divided by 31 that is a scale of about 0.80. The list then runs from 3 to 417.
            scale = ((menu_height - 6 - (n - 1)) / n) / (unit + 6);
            start = 3;
        }
        for (int k = 1; k <= n; ++k) {
            const qreal y = ((unit + 6) * scale + 1) * (k - 1) + start;
            auto* highlight = new Vector_Panel(Menu_Panel, QStringLiteral("CFG_Menu_Highlight_%1").arg(k));
            highlight->Set_Bounds(3, y, menu_width - 6, unit + 6);
            highlight->Set_Scale(1, scale);
            highlight->setVisible(false);
            // Null for a page without an entry in the table. The image then stays null as well,
            // and the label is widened over the icon's place.
            const Menu_Item_Look* look = Menu_Look(Model_.Side_Menu_Items[static_cast<size_t>(k - 1)]);
            auto* icon = new Vector_Image(Menu_Panel, QStringLiteral("CFG_Menu_Icon_%1").arg(k));
            icon->Set_Bounds(6, y + 3 * scale, icon_width, unit);
            icon->Set_Scale(1, scale);
            const QImage image = look ? Services().Menu_Icon(QString::fromLatin1(look->Icon)) : QImage();
            if (!image.isNull())
                icon->Set_Image(image);
            auto* label = new Vector_Label(Menu_Panel, QStringLiteral("CFG_Menu_Label_%1").arg(k));
            // Without its icon the label takes the icon's room too. It is as high as its item, so that a name on
            // two lines fits.
            if (image.isNull())
                label->Set_Bounds(6, y, icon_width + 3 + label_width, unit + 6);
            else
                label->Set_Bounds(6 + icon_width + 3, y, label_width, unit + 6);
            label->Set_Scale(1, scale);
            label->Set_Hit_Test(true);
            label->Set_Alignment(Qt::AlignCenter);
            QFont font = label->Font();
            font.setBold(true);
            font.setPixelSize(12);
            label->Set_Font(font);
            label->Tag = k;
            // The position is captured by value and counts from 1, as Select_Menu_Item and
            // Menu_Label expect.
            connect(label, &Vector_Item::Clicked, this, [this, k] { Select_Menu_Item(k); });
            Menu_Highlights.push_back(highlight);
            Menu_Icons.push_back(icon);
            Menu_Labels.push_back(label);
        }
    }
    After_Model_Change();
    show();
    Place_3D_CFG_Window(false);
}

// Same guard as for the whole window: while the interface is blocked the request is dropped, not
// put off until later.
void TForm_3D_CFG::Open_3D_CFG_Page(uint8_t page)
{
    if (Services().UI_Blocked())
        return;
    Open_3D_CFG_Page_Now(page);
}

// Opens a single page in a window without a menu. A visible window is closed first, even if the
// page number then proves to lie outside both ranges: page 27, for example, closes the window and
// opens nothing.
void TForm_3D_CFG::Open_3D_CFG_Page_Now(uint8_t page)
{
    // Saved because closing and reopening both go through Model_.Close(), and the page should come
    // back in the same fit mode.
    const bool fit = Model_.Fit_Mode;
    if (isVisible())
        close();
    const bool configuration = page >= 1 && page <= 25;
    const bool tools = page >= 30 && page <= 51;
    if (!configuration && !tools)
        return;
    Open_Window_Now(false, false, configuration ? 1 : 2);
    // Set before the page is opened, so that it is already built in this mode. Open_Window_Now has
    // changed the panel sizes in between, hence the fresh copy of the build input on the next
    // line.
    Model_.Fit_Mode = fit;
    Sync_Build_Input();
    Model_.Open_Page_Now(page);
    After_Model_Change();
    Services().Copy_Look(*this);
    show();
    Place_3D_CFG_Window(false);
}

// A step of 0 rebuilds the current page, which is how Toggle_Fit_Mode applies the new mode.
// Without a side menu there is no list to step through and the call does nothing.
void TForm_3D_CFG::Step_3D_CFG_Page(int delta)
{
    if (!Model_.Side_Menu_Built)
        return;
    Sync_Build_Input();
    Model_.Step_Page(delta);
    After_Model_Change();
}

// Rebuilds the page even when the position is already the selected one. Values that are shown come
// from the refresh in After_Model_Change.
void TForm_3D_CFG::Select_Menu_Item(int position)
{
    Sync_Build_Input();
    Model_.Select_Menu_Item(position);
    After_Model_Change();
}

// Flips the mode first and then has the page built again in whichever way suits the window: in
// place with a menu, by reopening without one. With no page open only the flag and the button
// change.
void TForm_3D_CFG::Toggle_Fit_Mode()
{
    Model_.Fit_Mode = !Model_.Fit_Mode;
    // Hiding the upright stroke turns the plus into a minus, so the button needs no second
    // drawing.
    if (Vector_Line* vertical = Fit_Button_->Second_Line())
        vertical->setVisible(!Model_.Fit_Mode);
    if (Model_.Side_Menu_Built) {
        Step_3D_CFG_Page(0);
    } else if (Model_.Current_Page_Id) {
        // Reopened at the same page; the close in between must not end the fit state.
        Open_3D_CFG_Page(Model_.Current_Page_Id);
    }
}

// Unless maximised, the window lies over the main window, starting 22 below its top. For a main
// window from 100 to 700 it runs from 122 to 702. The width with a menu must agree with the one
// used in Build_Side_Menu, main width plus 3, or the layout would be scaled.
void TForm_3D_CFG::Place_3D_CFG_Window(bool maximised)
{
    Maximised_ = maximised;
    Max_Button_->Set_Look(maximised);
    if (maximised) {
        Placement().Set_Geometry(Services().Free_Work_Area());
        return;
    }
    const QRect main = Services().Main_Window_Geometry();
    const int width = Model_.Side_Menu_Built ? main.width() + 3 : Design_Size().width();
    Placement().Set_Geometry(QRect(main.left(), main.top() + 22, width, main.height() - 20));
}

// Text pages are exempt: the missing configuration matters only for pages that show controller
// settings, and only while the link is up.
bool TForm_3D_CFG::Settings_Not_Served() const
{
    return Model_.Table.Mode == Window_Mode_3D::Configuration && !Is_Text_Page(Model_.Current_Page_Id)
        && Services_->Link_Connected() && !Services_->Configuration_Served();
}

// Returns true when the key has been used up and false when it should go on to others. A locked
// page refuses everything, Esc included. The edit mode decides whether the arrows up and down move
// between the elements or between the pages.
bool TForm_3D_CFG::Key_Down(int key)
{
    if (Page_Locked_)
        return false;
    const bool text_page = Is_Text_Page(Model_.Current_Page_Id);
    // While a transmission is pending the arrows up and down and typing wait.
    const bool timer_running = Timers_->Transmit_Running();
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_0:
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
    case Qt::Key_4:
    case Qt::Key_5:
    case Qt::Key_6:
    case Qt::Key_7:
    case Qt::Key_8:
    case Qt::Key_9:
        // False lets the digit pass on. The arrows up and down behave differently while a
        // transmission is pending: they report true and are swallowed.
        if (timer_running || !Model_.Edit_Mode)
            return false;
        if (Type_Key)
            Type_Key(key);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (text_page) {
            if (Model_.Edit_Mode) {
                if (Move_Selection)
                    Move_Selection(+1);
            } else {
                Step_3D_CFG_Page(+1);
            }
        } else if (Model_.Side_Menu_Built) {
            // With a menu, Enter switches between the page list and the elements of the page.
            // Entering the edit mode also moves the selection on by one; on a freshly built page
            // that is a step from 0.
            Model_.Edit_Mode = !Model_.Edit_Mode;
            if (Model_.Edit_Mode && Move_Selection)
                Move_Selection(+1);
        } else {
            // Without a menu there is no page list to go back to, so Enter turns the edit mode on
            // and does not turn it off again.
            Model_.Edit_Mode = true;
        }
        return true;
    case Qt::Key_Escape:
        // With a menu Esc does nothing but still counts as used, so no other handler acts on it.
        if (!Model_.Side_Menu_Built)
            Close_By_Fitter();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (Step_Value)
            Step_Value(key == Qt::Key_Left ? -1 : +1);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (timer_running)
            return true;
        const int delta = key == Qt::Key_Up ? -1 : +1;
        if (Model_.Edit_Mode) {
            if (Move_Selection)
                Move_Selection(delta);
        } else {
            Step_3D_CFG_Page(delta);
        }
        return true;
    }
    case Qt::Key_F:
        if (text_page)
            return false;
        Place_3D_CFG_Window(!Maximised_);
        return true;
    default:
        return false;
    }
}

// Moves the border by changing scales, so the items on the panels stretch and nothing is rebuilt.
// A menu 300 wide at x = 3, dragged by 30, gets a scale of 1.1 and ends at 333; a page 380 wide
// gives up the same 30 and gets 350 / 380. False means that nothing was changed.
bool TForm_3D_CFG::Drag_Menu_Splitter(qreal x)
{
    if (!Menu_Panel)
        return false;
    const qreal width = Menu_Panel->Width();
    const qreal scale = (width * Menu_Panel->Scale_X() + x) / width;
    const qreal right = Menu_Panel->x() + width * scale;
    // The menu keeps more than 70 and the part to its right more than 150. The test comes before
    // any change, so a refused drag leaves all the panels where they were.
    if (!(right > Menu_Panel->x() + 70 && right < Design_Layout().width() - 150))
        return false;
    Menu_Panel->Set_Scale(scale, Menu_Panel->Scale_Y());
    const qreal page_scale = (Page_Panel_->Width() * Page_Panel_->Scale_X() - x) / Page_Panel_->Width();
    for (Vector_Item* item : { static_cast<Vector_Item*>(Page_Panel_), static_cast<Vector_Item*>(Help_Splitter),
             static_cast<Vector_Item*>(Help_Panel), static_cast<Vector_Item*>(Range_Splitter),
             static_cast<Vector_Item*>(Range_Panel) }) {
        item->Set_Position(QPointF(right + 5, item->y()));
        item->Set_Scale(page_scale, item->Scale_Y());
    }
    Menu_Splitter->Set_Position(QPointF(right, Menu_Splitter->y()));
    return true;
}

// Moves the border between page and help. A page 359 high at y = 3, dragged down by 20, gets a
// scale of 379 / 359 and ends at 382, and the help panel starts at 387. The help panel loses the
// same 20, so its lower edge stays put and the range line need not move.
bool TForm_3D_CFG::Drag_Help_Splitter(qreal y)
{
    const qreal height = Page_Panel_->Height();
    const qreal scale = (height * Page_Panel_->Scale_Y() + y) / height;
    const qreal bottom = Page_Panel_->y() + height * scale;
    // The page keeps more than 150 and the border stays more than 20 above the range splitter, so
    // the help panel cannot be dragged shut.
    if (!(bottom > Page_Panel_->y() + 150 && bottom < Range_Splitter->y() - 20))
        return false;
    Page_Panel_->Set_Scale(Page_Panel_->Scale_X(), scale);
    const qreal help_scale = (Help_Panel->Height() * Help_Panel->Scale_Y() - y) / Help_Panel->Height();
    Help_Panel->Set_Position(QPointF(Help_Panel->x(), bottom + 5));
    Help_Panel->Set_Scale(Help_Panel->Scale_X(), help_scale);
    Help_Splitter->Set_Position(QPointF(Help_Splitter->x(), bottom));
    return true;
}

// The same exchange between the help panel and the range line, with the page left alone. Dragging
// up by 10 turns a help panel of 60 into 50 and a range line of 20 into 30, a scale of 1.5, so the
// lower edge of the window's content does not shift.
bool TForm_3D_CFG::Drag_Range_Splitter(qreal y)
{
    const qreal height = Help_Panel->Height();
    const qreal scale = (height * Help_Panel->Scale_Y() + y) / height;
    const qreal bottom = Help_Panel->y() + height * scale;
    if (!(bottom > Help_Panel->y() + 20 && bottom < Design_Layout().height() - 20))
        return false;
    Help_Panel->Set_Scale(Help_Panel->Scale_X(), scale);
    const qreal range_scale = (Range_Panel->Height() * Range_Panel->Scale_Y() - y) / Range_Panel->Height();
    Range_Panel->Set_Position(QPointF(Range_Panel->x(), bottom + 5));
    Range_Panel->Set_Scale(Range_Panel->Scale_X(), range_scale);
    Range_Splitter->Set_Position(QPointF(Range_Splitter->x(), bottom));
    return true;
}

void TForm_3D_CFG::showEvent(QShowEvent* event)
{
    Window_3D::showEvent(event);
    Model_.Window_Shown = true;
}

// The way out for the close button and Esc. A close made by the program itself calls close()
// directly and is not put to the services.
void TForm_3D_CFG::Close_By_Fitter()
{
    if (Services().Fitter_May_Close())
        close();
}

// A spontaneous event comes from the window system and is refused unless the services agree. Calls
// of close() within the program are not spontaneous, so reopening a page is not held up by the
// question.
void TForm_3D_CFG::closeEvent(QCloseEvent* event)
{
    // The window manager's close is the fitter's.
    if (event->spontaneous() && !Services().Fitter_May_Close()) {
        event->ignore();
        return;
    }
    // A change made within the last second would otherwise wait behind the closed window.
    if (Timers_->Transmit_Running() && !Model_.Changed_List.empty() && Services().Link_Connected())
        Services().Request_Transmission();
    // Stopping the timers must come after the test for a pending transmission, since it would end
    // the very state that is tested. Model_ is closed after it too, while its list of changes is
    // no longer needed.
    Timers_->Stop_All();
    // Key_Down refuses every key while the page is locked, so a lock left over from this session
    // would make the window deaf when it is opened again.
    Page_Locked_ = false;
    Model_.Close();
    Free_Items();
    Free_Side_Menu();
    Window_3D::closeEvent(event);
}

// Puts the two title buttons back at fixed distances from the right edge and enforces the smallest
// size. A window of 380 by 500 is brought to 400 by 500, as each dimension is raised on its own.
void TForm_3D_CFG::resizeEvent(QResizeEvent* event)
{
    Window_3D::resizeEvent(event);
    const QMargins m = HUD_Margins();
    Max_Button_->Place(QPointF(width() - 55 - m.left(), 15 - m.top()));
    Fit_Button_->Place(QPointF(width() - 75 - m.left(), 15 - m.top()));
    const QSize now = size();
    if (now.width() < Smallest_Size.width() || now.height() < Smallest_Size.height()) {
        QRect geometry = Placement().Geometry();
        geometry.setSize(now.expandedTo(Smallest_Size));
        // Deferred until control returns to the event loop, so the window is not resized again
        // from inside its own resize event. With this as the context object the call is dropped if
        // the window is destroyed first.
        QTimer::singleShot(0, this, [this, geometry] { Placement().Set_Geometry(geometry); });
    }
}
