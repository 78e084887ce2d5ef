/*
 * Builds the diagram window from named panels, labels, check boxes and buttons, and turns link
 * notifications, timer ticks and window events into calls on Services_, each made only while one
 * is set. The constructor creates the items; later code finds them again by name, so those strings
 * tie the creation, the text update and the legend plates together. A text update stores the new
 * texts, puts them into the controls, repaints the plates and then fits the position line between
 * the two axis names. Closing also runs through Services_, which can keep the window open.
 */
#include "ui3d/forms/form_clb_3d.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_label.h"
#include "ui3d/indic_docking.h"
#include <QCloseEvent>
#include <QDebug>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <functional>

namespace
{

// The plates under the diagram's legends: each one a rounded box in the window's fill round the texts of its
// group, as wide as the texts now are, so that the MAP points and the curve pass under the legend and leave it
// readable. It lies over the diagram image and under the legends' own controls.
class Legend_Plates : public Vector_Item
{
public:
    // The fill is held as a function and asked at each paint, so the plates follow a later change
    // of the window's fill. It must not be empty, since Paint calls it unchecked.
    Legend_Plates(QGraphicsItem* parent, std::function<QColor()> fill)
        : Vector_Item(parent, QStringLiteral("Rectangle_CLB_3D_Legend"))
        , Fill(std::move(fill))
    {
        // The item covers the whole diagram panel, so it must not take the mouse from the diagram
        // image beneath it.
        Set_Hit_Test(false);
    }
    // The pointers are not owned and are used unchecked: each must be non-null and its item must
    // live as long as the plates are painted.
    std::vector<std::vector<const Vector_Item*>> Groups;

    // The plates in this item's coordinates, one per group with a shown text.
    std::vector<QRectF> Plates() const
    {
        // The boxes are worked out afresh from the present texts, fonts and visibility, so a
        // changed text needs only a repaint. A group without ink gives no plate, so an index in
        // the result need not match the index in Groups.
        std::vector<QRectF> plates;
        for (const auto& group : Groups) {
            QRectF plate;
            for (const Vector_Item* item : group) {
                if (!item->isVisible())
                    continue;
                QRectF ink;
                const auto text_box = [&](const QString& text, const QFont& font, qreal left, Qt::Alignment align) {
                    // An empty text leaves the ink empty, so its label does not widen the plate.
                    if (text.isEmpty())
                        return;
                    const qreal width = std::min(item->Width() - left, QFontMetricsF(font).horizontalAdvance(text));
                    // A text 50 wide in a right-aligned box of 160 starts at x = 110; centred it
                    // starts at 55. The width was cut to the box beforehand, so x does not go
                    // negative.
                    const qreal x = align & Qt::AlignRight ? item->Width() - width
                        : align & Qt::AlignHCenter         ? (item->Width() - width) / 2
                                                           : left;
                    ink = QRectF(x, 0, width, item->Height());
                };
                // A label counts by its text alone. A check box counts by its square, a gap of 4
                // and its text, so at 15 high with a text 60 wide it is 13 + 4 + 60 = 77 wide.
                // Anything else, such as a button, counts with its full size.
                if (const auto* label = dynamic_cast<const Vector_Label*>(item))
                    text_box(label->Text(), label->Font(), 0, label->Alignment_Of());
                else if (const auto* box = dynamic_cast<const Vector_Check_Box*>(item))
                    // The box itself, then its text.
                    ink = QRectF(0, 0,
                        std::min(item->Width(),
                            std::min<qreal>(13, item->Height()) + 4
                                + QFontMetricsF(box->Font()).horizontalAdvance(box->Text())),
                        item->Height());
                else
                    ink = QRectF(QPointF(0, 0), item->Size());
                // A box with a height but no width is not null to QRectF, and uniting it would
                // still stretch the plate, hence the test for empty.
                if (!ink.isEmpty())
                    plate |= item->mapRectToItem(this, ink);
            }
            if (!plate.isEmpty())
                plates.push_back(plate.adjusted(-4, -2, 4, 2));
        }
        return plates;
    }

protected:
    void Paint(QPainter& painter) override
    {
        QColor fill = Fill();
        // The plates stay at least this opaque even in a more transparent window: an alpha of 0xD8
        // is raised to 0xE0, while 0xFF stays.
        fill.setAlpha(std::max(fill.alpha(), 0xE0));
        painter.setPen(QPen(QColor(255, 255, 255, 60), 1));
        painter.setBrush(fill);
        for (const QRectF& plate : Plates())
            painter.drawRoundedRect(plate, 3, 3);
    }

private:
    std::function<QColor()> Fill;
};

} // namespace

TForm_CLB_3D::TForm_CLB_3D(QWidget* parent)
    : Vector_Window(QStringLiteral("CLB_3D"), Design_Client, QRectF(16, 36, 604, 515), HUD_Margins_3D, parent)
{
    setWindowTitle(QStringLiteral("General"));
    HUD().Set_Title(QStringLiteral("Diagram"));
    HUD().Set_Close_Button(true);
    HUD().Set_Size_Grip(true);
    // The design look: a solid fill, with a gradient of two points ready for the "vgBrushGradient" style.
    Vector_Fill fill;
    fill.Gradient = { QColor(0x30, 0x48, 0x70, 0xD8), QColor(0x08, 0x10, 0x20, 0xD8) };
    HUD().Set_Fill(fill);
    // The button goes through QWidget::close, so closeEvent still decides whether the window may
    // go.
    connect(&HUD(), &Vector_HUD_Window::Close_Clicked, this, &QWidget::close);

    // The panels fill the layout's height of 515 with gaps of 4: 0 to 300, 304 to 332, 336 to 416,
    // 420 to 487 and 491 to 515. A changed height means moving the panels below it.
    Vector_Layout& layout = Layout();
    auto* diagram = new Vector_Panel(&layout, QStringLiteral("HudPanel_CLB_3D_Diagram"));
    diagram->Set_Bounds(0, 0, 604, 300);
    auto* diagram_image = new Vector_Layout(diagram, QStringLiteral("Layout_CLB_3D_Diagram"));
    diagram_image->Set_Bounds(36, 8, 535, 280);
    // Sibling graphics items stack in the order of their creation, so the plates must be made
    // after the image and before the legend's labels, boxes and buttons.
    auto* plates = new Legend_Plates(diagram, [this] { return HUD().Fill().Colour; });
    plates->Set_Bounds(0, 0, 604, 300);
    auto label = [](Vector_Item* parent, const char* name, QRectF box, Qt::Alignment alignment = Qt::AlignLeft) {
        auto* l = new Vector_Label(parent, QString::fromLatin1(name));
        l->Set_Bounds(box.x(), box.y(), box.width(), box.height());
        // Vertical centring is added here, so callers pass only the horizontal alignment.
        l->Set_Alignment(alignment | Qt::AlignVCenter);
        QFont font = l->Font();
        // The size is set in pixels because Fit_Position_Line reads pixelSize(), which is -1 for a
        // font sized in points.
        font.setPixelSize(10);
        l->Set_Font(font);
        return l;
    };
    label(diagram, "HudLabel_CLB_3D_Position", { 40, 4, 527, 14 }, Qt::AlignHCenter);
    label(diagram, "Label_CLB_3D_Gas", { 4, 4, 110, 14 });
    label(diagram, "Label_CLB_3D_Petrol", { 450, 272, 118, 12 }, Qt::AlignRight);
    label(diagram, "Label_CLB_3D_PressColl", { 450, 4, 150, 14 }, Qt::AlignRight);
    label(diagram, "HudLabel_CLB_3D_Gas", { 44, 40, 160, 14 });
    label(diagram, "HudLabel_CLB_3D_Vacuum", { 44, 54, 160, 14 });
    const std::array<const char*, 4> boxes { "CheckBox_CLB_3D_Idle", "CheckBox_CLB_3D_Map_Points",
        "CheckBox_CLB_3D_Min_Petrol", "CheckBox_CLB_3D_Max_RPM" };
    for (size_t i = 0; i < boxes.size(); ++i) {
        auto* box = new Vector_Check_Box(diagram, QString::fromLatin1(boxes[i]));
        // The rows start at 72, 88, 104 and 120; a height of 15 leaves one pixel between them.
        box->Set_Bounds(44, 72 + 16 * qreal(i), 210, 15);
    }
    label(diagram, "HudLabel_CLB_3D_Clear_MAP", { 404, 40, 160, 14 }, Qt::AlignRight);
    const std::array<std::pair<const char*, QRectF>, 5> buttons { {
        { "Button_CLB_3D_Clear_MAP_Gas", { 440, 56, 60, 18 } },
        { "Button_CLB_3D_Clear_MAP_Petrol", { 504, 56, 60, 18 } },
        { "Button_CLB_3D_Count", { 440, 78, 124, 18 } },
        { "HudButton_3D_ACB", { 237, 22, 130, 20 } },
        { "HudButton_CLB_3D_Max", { 578, 40, 20, 18 } },
    } };
    for (const auto& [name, box] : buttons) {
        auto* button = new Vector_Button(diagram, QString::fromLatin1(name));
        button->Set_Bounds(box.x(), box.y(), box.width(), box.height());
    }
    // The result is used unchecked, so this name must match the one in the table above.
    Find_As<Vector_Button>(QStringLiteral("HudButton_CLB_3D_Max"))->Set_Text(QStringLiteral("^"));
    const auto group = [this](std::initializer_list<const char*> names) {
        std::vector<const Vector_Item*> items;
        for (const char* name : names)
            items.push_back(Find(QString::fromLatin1(name)));
        return items;
    };
    // This must follow the creation of the controls, since the lookup results are stored as they
    // are and Plates() uses them unchecked.
    plates->Groups = { group({ "HudLabel_CLB_3D_Gas", "HudLabel_CLB_3D_Vacuum", "CheckBox_CLB_3D_Idle",
                           "CheckBox_CLB_3D_Map_Points", "CheckBox_CLB_3D_Min_Petrol", "CheckBox_CLB_3D_Max_RPM" }),
        group({ "HudLabel_CLB_3D_Clear_MAP", "Button_CLB_3D_Clear_MAP_Gas", "Button_CLB_3D_Clear_MAP_Petrol",
            "Button_CLB_3D_Count" }) };

    auto* colour_panel = new Vector_Panel(&layout, QStringLiteral("HudPanel_CLB_3D_Color"));
    colour_panel->Set_Bounds(0, 304, 604, 28);
    const std::array<std::pair<const char*, const char*>, 4> views { {
        { "HudButton_Flip", "Flip" },
        { "HudButton_Left", "<" },
        { "HudButton_Center", "o" },
        { "HudButton_Right", ">" },
    } };
    // The starting value also marks the first button: at x = 4 it is 60 wide and the step is 64,
    // after that 28 and 32. The buttons therefore stand at 4, 68, 100 and 132.
    qreal x = 4;
    for (const auto& [name, text] : views) {
        auto* button = new Vector_Button(colour_panel, QString::fromLatin1(name), QString::fromLatin1(text));
        button->Set_Bounds(x, 4, x == 4 ? 60 : 28, 20);
        x += x == 4 ? 64 : 32;
    }

    auto* lambda = new Vector_Panel(&layout, QStringLiteral("HudPanel_CLB_3D_OSC_Lambda"));
    lambda->Set_Bounds(0, 336, 604, 80);
    label(lambda, "Label_CLB_3D_Lambda", { 6, 2, 200, 14 });
    auto* osc = new Vector_Panel(&layout, QStringLiteral("HudPanel_CLB_3D_OSC"));
    osc->Set_Bounds(0, 420, 604, 67);
    auto* errors = new Vector_Panel(&layout, QStringLiteral("HudPanel_CLB_3D_Error"));
    errors->Set_Bounds(0, 491, 604, 24);
    HudLabel_3D_Errors = new Vector_Label(errors, QStringLiteral("HudLabel_3D_Errors"));
    HudLabel_3D_Errors->Set_Bounds(6, 2, 592, 20);

    // The callbacks look at Services_ when clicked, so it may be set after construction; until
    // then a click does nothing.
    Minimise = std::make_unique<Title_Button_3D>(
        HUD(), QStringLiteral("Circle_CLB_3D_Minimise"), Title_Button_3D::Kind::Minimise, [this] {
            if (Services_)
                Services_->Minimise_Pressed();
        });
    Maximise = std::make_unique<Title_Button_3D>(
        HUD(), QStringLiteral("Circle_CLB_3D_Maximise"), Title_Button_3D::Kind::Maximise, [this] {
            if (Services_)
                Services_->Maximise_Pressed();
        });
    Maximise->Set_Look(false);
    Smallest_Size = QSize(400, 300);

    // Only the interval is set here; the ticks begin with Start_Status_Timer.
    Timer_Error.setInterval(Status_Rotation_Ms);
    connect(&Timer_Error, &QTimer::timeout, this, [this] {
        if (Services_)
            Services_->Status_Tick();
    });
}

void TForm_CLB_3D::Show_Connected_State()
{
    // The flag is set before the call, so a handler that reads it back sees the new state.
    Connected_Shown = true;
    if (Services_)
        Services_->Link_State_Changed();
}

void TForm_CLB_3D::Show_Disconnected_State()
{
    Connected_Shown = false;
    if (Services_)
        Services_->Link_State_Changed();
}

// Neither argument is kept or passed on; the call only announces that something changed.
void TForm_CLB_3D::Show_Port_Status(const QString&, int)
{
    // The port's supervision looks at every change of the port.
    if (Services_)
        Services_->Link_State_Changed();
}

void TForm_CLB_3D::Show_Link_Status(const Link_Status& status)
{
    // The Control window shows the status line; until it exists the state stays readable here.
    Status_Shown = status;
    // The status is stored first, so whoever reacts to this call can already read it.
    if (Services_)
        Services_->Link_State_Changed();
}

void TForm_CLB_3D::Show_Protocol_Activity(int colour_item)
{
    // Any colour item other than the one for sending is reported as false.
    if (Services_)
        Services_->Protocol_Activity(colour_item == Colour_Protocol_Sent);
}

void TForm_CLB_3D::Show_Link_Quality(int percent, int)
{
    if (Services_)
        Services_->Link_Quality(percent);
}

void TForm_CLB_3D::Stop_Link_Quality_Display()
{
    // -1 lies outside the range of a percentage and stands for no quality to show.
    if (Services_)
        Services_->Link_Quality(-1);
}

void TForm_CLB_3D::Show_Link_Message(const QString& key)
{
    // Without services the message goes to the log, so it is not lost.
    if (Services_)
        Services_->Link_Message(key);
    else
        qInfo().noquote() << "Sorvik link:" << key;
}

void TForm_CLB_3D::Show_Write_Given_Up(const QString& key, const QString& what)
{
    if (Services_)
        Services_->Write_Given_Up(key, what);
    else
        qInfo().noquote() << "Sorvik link:" << key << what;
}

void TForm_CLB_3D::Show_Transfer_Failed() { }

// Sorvik's link host refreshes the live views at every current-data reply.
void TForm_CLB_3D::Refresh_Live_Displays() { }

// The device label follows the link's state (Show_Link_Status).
void TForm_CLB_3D::Show_Live_Data_State(Live_Data_State) { }

void TForm_CLB_3D::Show_No_Current_Data(const QString&) { }

void TForm_CLB_3D::Close_Main_Window()
{
    // This takes the same way as a close by the user: closeEvent may refuse, and the window is
    // then still open after the call.
    close();
}

// The status messages go to the Control window's status line: the error line here holds the controller's errors.
void TForm_CLB_3D::Show_Status(const Status_Colour& colour, const QString& text)
{
    if (Services_)
        Services_->Status_Text(text, colour.Item);
}

void TForm_CLB_3D::Hide_Status()
{
    // Hiding is passed on as an empty text with colour item 0.
    if (Services_)
        Services_->Status_Text(QString(), 0);
}

void TForm_CLB_3D::Start_Status_Timer()
{
    // Starting a running timer begins its interval anew, so calls that come faster than the
    // interval put off the tick.
    Timer_Error.start();
}

void TForm_CLB_3D::Stop_Status_Timer()
{
    Timer_Error.stop();
}

void TForm_CLB_3D::CLB_3D_Apply_Texts(const CLB_3D_Texts& texts)
{
    Texts_ = texts;
    HUD().Set_Title(texts.Title);
    // The three helpers skip a name that is not found, so a misspelt name shows only as a control
    // that keeps its old text.
    auto set_label = [this](const char* name, const QString& text) {
        if (auto* l = Find_As<Vector_Label>(QString::fromLatin1(name)))
            l->Set_Text(text);
    };
    auto set_button = [this](const char* name, const QString& text) {
        if (auto* b = Find_As<Vector_Button>(QString::fromLatin1(name)))
            b->Set_Text(text);
    };
    auto set_box = [this](const char* name, const QString& text) {
        if (auto* b = Find_As<Vector_Check_Box>(QString::fromLatin1(name)))
            b->Set_Text(text);
    };
    set_button("HudButton_3D_ACB", texts.ACB_Button);
    set_label("HudLabel_CLB_3D_Position", texts.Position);
    set_label("Label_CLB_3D_Gas", texts.Axis_Gas);
    set_label("Label_CLB_3D_Petrol", texts.Axis_Petrol);
    set_label("Label_CLB_3D_PressColl", texts.Axis_Press_Coll);
    set_label("Label_CLB_3D_Lambda", texts.Axis_Lambda);
    set_label("HudLabel_CLB_3D_Gas", texts.Legend_Gas);
    set_label("HudLabel_CLB_3D_Vacuum", texts.Legend_Vacuum);
    set_box("CheckBox_CLB_3D_Idle", texts.Check_Idle);
    set_box("CheckBox_CLB_3D_Map_Points", texts.Check_Map_Points);
    set_box("CheckBox_CLB_3D_Min_Petrol", texts.Check_Min_Petrol);
    set_box("CheckBox_CLB_3D_Max_RPM", texts.Check_Max_RPM);
    set_label("HudLabel_CLB_3D_Clear_MAP", texts.Clear_MAP);
    set_button("Button_CLB_3D_Clear_MAP_Gas", texts.Clear_MAP_Gas);
    set_button("Button_CLB_3D_Clear_MAP_Petrol", texts.Clear_MAP_Petrol);
    set_button("Button_CLB_3D_Count", texts.Count);
    // The plates are measured while painting, and new texts change their widths, so they need a
    // repaint of their own.
    if (Vector_Item* plates = Find(QStringLiteral("Rectangle_CLB_3D_Legend")))
        plates->update();
    // This comes last because it measures the texts set above.
    Fit_Position_Line();
}

// Gives the position line the room between the axis names and shrinks its font until the text
// fits. With a gas name 50 wide at x = 4, the line starts at 4 + 50 + 8 = 62; with a pressure name
// 80 wide ending at 600, it ends at 600 - 80 - 8 = 512, which leaves a width of 450.
void TForm_CLB_3D::Fit_Position_Line()
{
    auto* position = Find_As<Vector_Label>(QStringLiteral("HudLabel_CLB_3D_Position"));
    auto* gas = Find_As<Vector_Label>(QStringLiteral("Label_CLB_3D_Gas"));
    auto* pressure = Find_As<Vector_Label>(QStringLiteral("Label_CLB_3D_PressColl"));
    auto* diagram = Find_As<Vector_Item>(QStringLiteral("HudPanel_CLB_3D_Diagram"));
    if (!position || !gas || !pressure || !diagram)
        return;
    constexpr qreal gap = 8;
    // A hidden or empty name counts as 0 wide, which frees its room for the position line.
    const auto text_width = [](const Vector_Label* label) {
        return label->isVisible() && !label->Text().isEmpty()
            ? QFontMetricsF(label->Font()).horizontalAdvance(label->Text())
            : 0.0;
    };
    // The gas name stands at the left, the pressure name at the right (right-aligned in its box); each box holds its
    // whole name.
    if (text_width(gas) > gas->Width())
        gas->Set_Bounds(gas->x(), gas->y(), text_width(gas) + 2, gas->Height());
    // The box grows to the left and keeps its right edge: from 450 with a width of 150, a name 170
    // wide gives x = 600 - 170 - 2 = 428 and a width of 172.
    if (text_width(pressure) > pressure->Width()) {
        const qreal end = pressure->x() + pressure->Width();
        pressure->Set_Bounds(
            end - text_width(pressure) - 2, pressure->y(), text_width(pressure) + 2, pressure->Height());
    }
    const qreal left = gas->x() + text_width(gas) + gap;
    const qreal right = std::min(pressure->x() + pressure->Width(), diagram->Width()) - text_width(pressure) - gap;
    // Long names can meet in the middle; the width then stays at 0 instead of turning negative.
    const qreal width = std::max<qreal>(0, right - left);
    position->Set_Bounds(left, position->y(), width, position->Height());
    QFont font = position->Font();
    if (font.pixelSize() <= 0)
        return;
    // A size other than the last fitted one was set elsewhere and becomes the new full size.
    // Otherwise the font still carries this method's own result: with full 10 and fitted 8, the
    // next call starts from 10 again, so the text can grow back when there is more room.
    if (font.pixelSize() != Position_Fitted_Px)
        Position_Full_Px = font.pixelSize();
    int px = Position_Full_Px;
    // The size stops at 7 without another measurement, so a very long text may still be wider than
    // its box. A full size of 7 or less is left as it is.
    for (; px > 7; --px) {
        font.setPixelSize(px);
        if (QFontMetricsF(font).horizontalAdvance(position->Text()) <= width)
            break;
    }
    font.setPixelSize(px);
    Position_Fitted_Px = px;
    if (font != position->Font())
        position->Set_Font(font);
}

void TForm_CLB_3D::changeEvent(QEvent* event)
{
    Vector_Window::changeEvent(event);
    // Qt sends this event when the window loses activation as well, so isActiveWindow() picks out
    // the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && Services_)
        Services_->Activated();
}

void TForm_CLB_3D::resizeEvent(QResizeEvent* event)
{
    Vector_Window::resizeEvent(event);
    // The title buttons keep their place from the window's right edge: minimise 73, maximise 53 from it.
    const QMargins m = HUD_Margins();
    // The margins turn window coordinates into those of the HUD: at a width of 640 and a left
    // margin of 10, minimise stands at 640 - 73 - 10 = 557. Both buttons are used unchecked, so
    // they must exist before the first resize event.
    Minimise->Place(QPointF(width() - 73 - m.left(), 15 - m.top()));
    Maximise->Place(QPointF(width() - 53 - m.left(), 15 - m.top()));
    if (Services_)
        Services_->Position_Changed();
}

void TForm_CLB_3D::moveEvent(QMoveEvent* event)
{
    Vector_Window::moveEvent(event);
    if (Services_)
        Services_->Position_Changed();
}

void TForm_CLB_3D::closeEvent(QCloseEvent* event)
{
    // Close_Allowed is asked only when Close_Refused returned false, and Close_Requested follows
    // only when the close goes ahead. Without services the window simply closes.
    if (Services_ && (Services_->Close_Refused() || !Services_->Close_Allowed())) {
        event->ignore();
        return;
    }
    if (Services_)
        Services_->Close_Requested();
    event->accept();
}
