/*
 * Builds the control window and turns its clicks into calls on Services, while the program pushes
 * link state, injector zones and messages back in through the Show methods. Without Services the
 * clicks do nothing. Texts of changing length go through Lay_Out_Link_Area, which stacks the lower
 * panels again and grows or shrinks the window, so a method that changes one of those labels must
 * end with it. Lock_Controls disables the controls and remembers which ones, so that unlocking
 * restores just those.
 */
#include "ui3d/forms/form_3d_tools.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "ui3d/text_helpers_3d.h"
#include <QCloseEvent>
#include <QFontMetricsF>
#include <cmath>

namespace
{

// One button of the window block. Name is the object name, by which Tools_3D_Apply_Texts finds the
// button and its click handler tells it apart; Text is the design text, used when the language has
// nothing for Key.
struct Window_Button {
    const char* Name;
    const char* Text;
    const char* Key;
    int Column;
    int Row;
};

// The constructor builds the buttons from this table and Tools_3D_Apply_Texts reads it for their
// texts. A new row also needs its Name in the click handler of Add_Button, or the button does
// nothing.
constexpr std::array<Window_Button, 8> Window_Buttons { {
    { "Button_3D_Tools_CFG", "Config", "TabSheet_Configuration", 0, 0 },
    { "Button_3D_Tools_3DMap", "3D map", "Button_3D_Tools_3DMap", 0, 1 },
    { "Button_3D_Tools_OSC", "Oscilloscope", "TabSheet_Oscilloscope", 0, 2 },
    { "Button_3D_Tools_TLS", "Tools", "Tools", 0, 3 },
    { "Button_3D_Tools_GEN", "General", "Form_Loader", 1, 0 },
    { "Button_3D_Tools_Save", "Save", "Save", 1, 1 },
    { "Button_3D_Tools_Load", "Load", "Load", 1, 2 },
    { "Button_3D_Tools_Default", "Default", "Default", 1, 3 },
} };

Vector_Panel* Add_Panel(QGraphicsItem* parent, const char* name, qreal x, qreal y, qreal w, qreal h)
{
    auto* panel = new Vector_Panel(parent, QString::fromLatin1(name));
    panel->Set_Bounds(x, y, w, h);
    return panel;
}

} // namespace

QString Tools_3D_Work_Hours_Text(
    int gas_minutes, int petrol_minutes, const std::function<QString(const QString&)>& lang_text)
{
    const QString hours = lang_text(QStringLiteral("Dim_Hour_Short"));
    // Dividing by 60.0 and not 60 keeps the part of an hour: 90 minutes give 1.5 and not 1.
    const auto time = [](int minutes) { return Fixed_Text_3D(minutes / 60.0, 2); };
    return lang_text(QStringLiteral("Label_CLB_3D_Gas")) + QStringLiteral(" : ") + time(gas_minutes) + QLatin1Char(' ')
        + hours + QStringLiteral(" ; ") + lang_text(QStringLiteral("Label_CLB_3D_Petrol")) + QStringLiteral(" : ")
        + time(petrol_minutes) + QLatin1Char(' ') + hours;
}

QString Tools_3D_Port_Text(const QString& port_name)
{
    // "/dev/ttyUSB0" becomes "ttyUSB0"; a name without the prefix, such as "COM3", stays whole.
    return port_name.startsWith(QLatin1String("/dev/")) ? port_name.mid(5) : port_name;
}

TForm_3D_Tools::TForm_3D_Tools(QWidget* parent)
    : Window_3D(QStringLiteral("3D_Tools"), QStringLiteral("Control"), Design_Client, parent)
{
    setWindowTitle(QStringLiteral("Control"));
    HUD().Set_Close_Button(false);
    HUD().Set_Size_Grip(false);
    Vector_Layout& layout = Layout();
    layout.setObjectName(QStringLiteral("Layout_3D_Tools"));

    Vector_Panel* adj = Add_Panel(&layout, "HudPanel_3D_Tools_ADJ", 4, 4, 172, 30);
    auto* adj_button = new Vector_Button(adj, QStringLiteral("Button_3D_Tools_ADJ"), QStringLiteral("Adjustment"));
    adj_button->Set_Bounds(4, 4, 164, 22);
    adj_button->Stays_Pressed = true;
    connect(adj_button, &Vector_Item::Clicked, this, [this] {
        if (Services)
            Services->Toggle_Adjustment();
    });
    auto* adj_progress = new Vector_Progress_Bar(adj, QStringLiteral("ProgressBar_3D_Tools_ADJ"));
    adj_progress->Set_Bounds(7, 4, 158, 22);
    adj_progress->setVisible(false);

    Vector_Panel* petrol = Add_Panel(&layout, "HudPanel_Pet_Inject", 4, 34, 172, 130);
    Vector_Panel* gas = Add_Panel(&layout, "HudPanel_Gas_Inject", 4, 164, 172, 130);
    Vector_Panel* jets = Add_Panel(&layout, "HudPanel_Jets", 4, 294, 172, 22);
    Jet_Caption = Add_Label_3D(jets, "HudLabel_JET", QStringLiteral("Injectors"), 0, 0, 170, 15, Qt::AlignCenter);
    QFont jet_font = Jet_Caption->Font();
    jet_font.setPixelSize(9);
    jet_font.setBold(true);
    Jet_Caption->Set_Font(jet_font);
    // Shares its place with Jet_Caption, so just one of the two may be visible;
    // Tools_3D_Show_Cylinder_Note switches them.
    Cylinder_Note = Add_Label_3D(jets, "HudLabel_3D_Tools_Cylinders", {}, 0, 0, 170, 15, Qt::AlignCenter);
    Cylinder_Note->setVisible(false);
    // The zones under the label, red - yellow - green - yellow - red, and the 4-pixel marker over them.
    const char* zone_names[] = { "Rectangle_JET_Red_L", "Rectangle_JET_Yellow_L", "Rectangle_JET_Green",
        "Rectangle_JET_Yellow_R", "Rectangle_JET_Red_R" };
    const QColor zone_colours[] = { Qt::red, Qt::yellow, QColor(0x00, 0xC0, 0x00), Qt::yellow, Qt::red };
    for (size_t i = 0; i < Zones.size(); ++i) {
        Zones[i] = new Vector_Rectangle(jets, QString::fromLatin1(zone_names[i]));
        Zones[i]->Set_Fill(zone_colours[i]);
        Zones[i]->setVisible(false);
    }
    // Created after the zones, because items with the same parent are drawn in the order they were
    // added and the marker has to lie on top.
    Marker = new Vector_Rectangle(jets, QStringLiteral("Rectangle_JET_Current"));
    Marker->Set_Fill(Qt::white);
    Marker->setVisible(false);

    Vector_Panel* buttons = Add_Panel(&layout, "HudPanel_3D_Tools_Buttons", 4, 317, 172, 102);
    // Rows are 24 apart and a button is 22 high: row 3 starts at 76 and ends at 98, inside the
    // panel's 102.
    for (const Window_Button& b : Window_Buttons)
        Add_Button(buttons, b.Name, b.Text, b.Column == 0 ? 4 : 88, 4 + 24 * b.Row);

    Status_Panel = Add_Panel(&layout, "HudPanel4", 4, 420, 172, 19);
    Status = Add_Label_3D(
        Status_Panel, "HudLabel_Din_Indic", QStringLiteral("Indication"), 2, 2, 168, 15, Qt::AlignCenter);

    Link_Panel = Add_Panel(&layout, "HudPanel2", 4, 439, 86, 80);
    Vector_Panel* link = Link_Panel;
    Device = Add_Label_3D(link, "HudLabel_3D_Tools_Device", {}, 3, 1, 81, 15);
    // The version is short: the link quality takes the right end of its row.
    Version = Add_Label_3D(link, "HudLabel_3D_Tools_Version", {}, 3, 13, 56, 15);
    Date = Add_Label_3D(link, "HudLabel_3D_Tools_Date", {}, 3, 27, 81, 15);
    Search = new Vector_Button(link, QStringLiteral("HudButton_3D_Tools_SearchPort"), QStringLiteral("Select port"));
    Search->Set_Bounds(3, 45, 80, 16);
    connect(Search, &Vector_Item::Clicked, this, [this] {
        if (Services)
            Services->Start_Port_Search();
    });
    // Device paths are longer than port names of other systems: the label takes the panel's width beside the lamp.
    Port = Add_Label_3D(link, "HudLabel_3D_Tools_Port", {}, 9, 63, 76, 15);
    Port->Set_Hit_Test(true);
    QFont port_font = Port->Font();
    port_font.setPixelSize(9);
    Port->Set_Font(port_font);
    Lamp_ = new Vector_Rectangle(link, QStringLiteral("Rectangle_3D_Tools_ProtokolStatus"));
    Lamp_->Set_Bounds(2, 65, 5, 10);
    Lamp_->Set_Fill(QColor(0x40, 0x40, 0x40));
    Lamp_->setVisible(false);
    Quality = Add_Label_3D(link, "HudLabel_3D_Tools_Port_Stabil", QStringLiteral("100%"), 59, 13, 26, 15,
        Qt::AlignRight | Qt::AlignVCenter);
    Quality->Set_Font(port_font);
    // The status line and the link's texts are shown whole: they break into lines and the window makes room.
    for (Vector_Label* label : { Status, Device, Version, Date, Port }) {
        label->Set_Word_Wrap(true);
        label->Set_Break_Long_Words(true);
    }

    Pult_Panel = Add_Panel(&layout, "HudPanel_3D_Tools_Pult", 94, 439, 82, 80);
    Vector_Panel* pult = Pult_Panel;
    // P and G also get the common click handler of Add_Button, which leaves them alone because
    // their names start with HudButton; their own action is connected below. Their width of 80 is
    // cut to 35 so that both fit side by side.
    auto* pult_p = Add_Button(pult, "HudButton_3D_Tools_Pult_P", "P", 4, 4);
    pult_p->Set_Size(QSizeF(35, 22));
    auto* pult_g = Add_Button(pult, "HudButton_3D_Tools_Pult_G", "G", 43, 4);
    pult_g->Set_Size(QSizeF(35, 22));
    Firm_Name = Add_Label_3D(pult, "HudLabel_3D_Tools_FirmName", {}, 2, 60, 78, 15, Qt::AlignCenter);
    Firm_Name->Set_Hit_Test(true);

    // P and G switch the controller to petrol or automatic; the link sends it after the next reply.
    connect(pult_p, &Vector_Item::Clicked, this, [this] {
        // Without a connection, or while commands are refused, the click is dropped and not kept
        // for later.
        if (Services && Services->Link_Connected() && !Services->Command_Refused())
            Services->Set_Pending_Request(Request_Code::Petrol, Request_Cause::Control);
    });
    connect(pult_g, &Vector_Item::Clicked, this, [this] {
        if (Services && Services->Link_Connected() && !Services->Command_Refused())
            Services->Set_Pending_Request(Request_Code::Automatic, Request_Cause::Control);
    });

    // The right button opens the configuration window at the page of the control.
    Right_Button_Page(pult, 47);
    Right_Button_Page(Firm_Name, 47);
    Right_Button_Page(pult_p, 8);
    Right_Button_Page(pult_g, 8);
    Right_Button_Page(gas, 5);
    Right_Button_Page(petrol, 6);
    Right_Button_Page(Port, 39);
    Right_Button_Page(Version, 43);
    Version->Set_Hit_Test(true);
    Lay_Out_Link_Area();
}

Vector_Button* TForm_3D_Tools::Add_Button(Vector_Panel* panel, const char* name, const char* text, qreal x, qreal y)
{
    auto* button = new Vector_Button(panel, QString::fromLatin1(name), QString::fromLatin1(text));
    button->Set_Bounds(x, y, 80, 22);
    QFont font;
    font.setPixelSize(10);
    button->Set_Font(font);
    const QString id = QString::fromLatin1(name);
    // The order of the tests matters: the oscilloscope and general buttons are matched before
    // Busy() is asked, so a transfer does not block them, while the names after that test are
    // reached only when nothing is busy. The name is captured as a string of its own, and Services
    // is read at the click, so it may be set after the buttons are built.
    connect(button, &Vector_Item::Clicked, this, [this, id] {
        if (!Services)
            return;
        // The oscilloscope and the loader work during transfers; the editing windows and car files wait.
        if (id == QLatin1String("Button_3D_Tools_OSC"))
            Services->Open_OSC_Window();
        else if (id == QLatin1String("Button_3D_Tools_GEN"))
            Services->Open_General();
        else if (id.startsWith(QLatin1String("HudButton")) || Services->Busy())
            return;
        else if (id == QLatin1String("Button_3D_Tools_CFG"))
            Services->Open_CFG_Window(false);
        else if (id == QLatin1String("Button_3D_Tools_TLS"))
            Services->Open_CFG_Window(true);
        else if (id == QLatin1String("Button_3D_Tools_3DMap"))
            Services->Open_Map_Window();
        else if (id == QLatin1String("Button_3D_Tools_Save"))
            Services->Save_Car_File_As();
        else if (id == QLatin1String("Button_3D_Tools_Load"))
            Services->Open_Car_File();
        else if (id == QLatin1String("Button_3D_Tools_Default"))
            Services->Show_Defaults();
    });
    return button;
}

void TForm_3D_Tools::Right_Button_Page(Vector_Item* item, int page)
{
    // Labels and panels need the hit test switched on to receive the mouse. The left button is
    // ignored here, so a button's normal click is not disturbed.
    item->Set_Hit_Test(true);
    connect(item, &Vector_Item::Mouse_Down, this, [this, page](Qt::MouseButton button, QPointF) {
        if (button == Qt::RightButton && Services)
            Services->Open_CFG_Page(page);
    });
}

void TForm_3D_Tools::Tools_3D_Apply_Texts(const std::function<QString(const QString&)>& lang_text_or_key)
{
    // A key without a text in the language keeps the design text rather than showing the key.
    const auto lang_text = [&lang_text_or_key, this](const QString& key) {
        // The language function returns the key itself when it has no text. The table then
        // supplies the design text: "TabSheet_Oscilloscope" becomes "Oscilloscope". A key outside
        // the table comes back as it is.
        const QString text = lang_text_or_key(key);
        if (text != key)
            return text;
        for (const Window_Button& b : Window_Buttons) {
            if (key == QLatin1String(b.Key))
                return QString::fromLatin1(b.Text);
        }
        return text;
    };
    HUD().Set_Title(lang_text(QStringLiteral("Window_3D_Tools")));
    for (const Window_Button& b : Window_Buttons) {
        if (auto* button = Find_As<Vector_Button>(QString::fromLatin1(b.Name)))
            button->Set_Text(lang_text(QString::fromLatin1(b.Key)));
    }
    if (auto* adj = Find_As<Vector_Button>(QStringLiteral("Button_3D_Tools_ADJ")))
        adj->Set_Text(lang_text(QStringLiteral("TabSheet_ACB_Adjustment")));
    Search->Set_Text(lang_text(QStringLiteral("Button_3D_Tools_SearchPort")));
    Lay_Out_Link_Area();
    if (auto* jet = Find_As<Vector_Label>(QStringLiteral("HudLabel_JET")))
        jet->Set_Text(lang_text(QStringLiteral("Label_GEN_Jets")));
}

namespace
{
// The cylinder note has one line under the injectors: a long text is drawn smaller, and if still too long shortened
// in its middle; the whole text stays in the hint.
void Set_Fitted_Label(Vector_Label& label, const QString& text)
{
    QFont font = label.Font();
    QString shown = text;
    // Tries 9, 8 and 7 pixels and stops at the first size whose text fits. If none does, the font
    // is left at 7 and the text is shortened below.
    for (int size = 9; size >= 7; --size) {
        font.setPixelSize(size);
        if (QFontMetricsF(font).horizontalAdvance(text) <= label.Width())
            break;
    }
    // Measured again because the font may have changed in the loop; the shortening must use the
    // size that is drawn.
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(text) > label.Width())
        shown = metrics.elidedText(text, Qt::ElideMiddle, label.Width());
    label.Set_Font(font);
    label.Set_Text(shown);
    label.setToolTip(text);
}
} // namespace

void TForm_3D_Tools::Tools_3D_Show_Link_Status(const Tools_3D_Link_Status& s)
{
    // An open port where nobody answers is not shown as a good one.
    const bool warning = s.Port_Open && !s.Connected && !s.Port_Warning.isEmpty();
    // The warning replaces the port's name as well as its state. Otherwise the line is the short
    // name and the state, such as "ttyUSB0" followed by Open_Text.
    Port->Set_Text(warning
            ? s.Port_Warning
            : Tools_3D_Port_Text(s.Port_Name) + QLatin1Char(' ') + (s.Port_Open ? s.Open_Text : s.Close_Text));
    Port->Set_Colour(warning ? s.Warning_Colour : s.Port_Open ? s.Open_Colour : s.Close_Colour);
    if (s.Connected) {
        Date->Set_Text(s.Date);
        Version->Set_Text(s.Version);
        Device->Set_Text(s.Device);
        for (Vector_Label* label : { Date, Version, Device })
            label->Set_Colour(s.Open_Colour);
        // A valid device colour overrides the common one set just before, so this has to stay
        // after the loop.
        if (s.Device_Colour.isValid())
            Device->Set_Colour(s.Device_Colour);
    } else {
        Date->Set_Text({});
        Version->Set_Text({});
        Device->Set_Text(s.Not_Connected_Text);
        Device->Set_Colour(s.Not_Connected_Colour.isValid() ? s.Not_Connected_Colour : s.Close_Colour);
    }
    // The search button and the lamp exclude each other. Their visibility is set before
    // Lay_Out_Link_Area runs, since that method keeps room for the button only while it is
    // visible.
    Search->setVisible(!s.Connected);
    Lamp_->setVisible(s.Connected);
    // Without a percentage of its own the next valid reply sets the quality again (the loader's exchanges while it
    // owns the link).
    if (s.Loader_Owns)
        Show_Link_Quality(QString(), s.Open_Colour);
    else if (s.Percent.isEmpty())
        Show_Link_Quality(QStringLiteral("0%"), s.Close_Colour);
    else
        Show_Link_Quality(s.Percent, s.Percent_Colour);
    Lay_Out_Link_Area();
}

void TForm_3D_Tools::Tools_3D_Show_Device(const QString& text, const QColor& colour)
{
    Device->Set_Text(text);
    Device->Set_Colour(colour);
    Lay_Out_Link_Area();
}

void TForm_3D_Tools::Tools_3D_Show_Status_Message(const QString& text, const QColor& colour)
{
    // The line keeps the chosen font and breaks a long text into lines.
    Status->Set_Text(text);
    Status->Set_Colour(colour);
    Lay_Out_Link_Area();
}

void TForm_3D_Tools::Lay_Out_Link_Area()
{
    // A label as high as its text's lines, at least its design height.
    const auto height_of
        = [](const Vector_Label& label) { return std::max<qreal>(15, std::ceil(label.Wrapped_Height(label.Width()))); };
    // A status text of one line gives 15 and a panel of 19, the design size. If it needs 30, the
    // panel becomes 34 and everything below moves down by 15.
    const qreal status_height = height_of(*Status);
    Status->Set_Size(QSizeF(Status->Width(), status_height));
    Status_Panel->Set_Size(QSizeF(Status_Panel->Width(), status_height + 4));

    // From the top: the controller's name (or the connection's state), its version beside the link quality, its
    // date; from the bottom: the port search button and the port. A label of more lines than one pushes the rest
    // down, and the panel grows when the two meet.
    constexpr qreal Row = 12;
    const qreal device_height = height_of(*Device);
    Device->Set_Size(QSizeF(Device->Width(), device_height));
    // With a name of one line, 15 high, this gives 13, the version's design place; the rows
    // overlap by a few pixels on purpose of the layout's tight spacing. The version then moves the
    // next row to 27, the date's design place.
    qreal top = 1 + device_height - 3;
    Version->Set_Position(QPointF(Version->x(), top));
    Version->Set_Size(QSizeF(Version->Width(), height_of(*Version)));
    Quality->Set_Position(QPointF(Quality->x(), top));
    top += Version->Height() - 1;
    // An empty date takes no row, so the text below it may move up into the space before the panel
    // has to grow.
    Date->setVisible(!Date->Text().isEmpty());
    if (Date->isVisible()) {
        Date->Set_Position(QPointF(Date->x(), top));
        Date->Set_Size(QSizeF(Date->Width(), height_of(*Date)));
        top += Date->Height();
    }
    const qreal port_height = height_of(*Port);
    const qreal search_height = Search->isVisible() ? Search->Height() + 2 : 0;
    constexpr qreal Design_Link_Height = 80;
    // With one line each the sum is 42 for the upper rows, 18 for the button, 15 for the port and
    // 5 for margins: exactly the design height of 80. One more line of 15 makes the panel 95 high;
    // a smaller sum leaves it at 80.
    const qreal link_height = std::max(Design_Link_Height, top + search_height + port_height + 2 + Row / 4);
    // The port is placed from the bottom and the button above it: at height 80 they start at 63
    // and 45.
    const qreal port_top = link_height - 2 - port_height;
    Port->Set_Bounds(Port->x(), port_top, Port->Width(), port_height);
    Lamp_->Set_Position(QPointF(Lamp_->x(), port_top + 2));
    Search->Set_Position(QPointF(Search->x(), port_top - search_height));

    const qreal link_top = Status_Panel->y() + Status_Panel->Height();
    // Both lower panels get the same top and height, so they stay level when the left one grows.
    Link_Panel->Set_Bounds(Link_Panel->x(), link_top, Link_Panel->Width(), link_height);
    Pult_Panel->Set_Bounds(Pult_Panel->x(), link_top, Pult_Panel->Width(), link_height);
    // The layout is as high as its content needs. The window grows or shrinks with it at the scale it has, so that
    // everything above the status line, the buttons above all, keeps its place on the screen.
    const int grown = int(std::max<qreal>(0, std::ceil(link_top + link_height + 3 - Design_Layout_Height)));
    // The growth in force is read back from the design size, so no field has to hold it. That
    // works as long as the design height is the client height plus the growth, as set below.
    const int grown_before = Design_Size().height() - Design_Client.height();
    // Without a change in growth the window is not resized, so frequent status updates leave its
    // size alone.
    if (grown != grown_before) {
        // The scale and the present height are taken before Set_Design changes what they are
        // measured against.
        const qreal scale = Vector_Layout_Scale(Design_Size(), Design_Layout().size(), QSizeF(size())).y();
        QRectF layout = Design_Layout();
        // The old growth comes off before the new one goes on; otherwise each change would add to
        // the last.
        layout.setHeight(layout.height() - grown_before + grown);
        const int height_now = height();
        Set_Design(QSize(Design_Client.width(), Design_Client.height() + grown), layout);
        // Layout units become screen pixels here: 15 more units at a scale of 1.2 add 18 pixels to
        // the height.
        resize(width(), height_now + int(std::lround((grown - grown_before) * scale)));
    }
}

void TForm_3D_Tools::Tools_3D_Show_Cylinder_Note(const QString& text, const QColor& colour)
{
    Set_Fitted_Label(*Cylinder_Note, text);
    Cylinder_Note->Set_Colour(colour);
    // An empty text ends the note and brings the injector caption back.
    Cylinder_Note->setVisible(!text.isEmpty());
    Jet_Caption->setVisible(text.isEmpty());
}

void TForm_3D_Tools::Show_Port_Text(const QString& text, const QColor& colour)
{
    // Holds until the next Tools_3D_Show_Link_Status, which writes the port line anew.
    Port->Set_Text(text);
    Port->Set_Colour(colour);
    Lay_Out_Link_Area();
}

void TForm_3D_Tools::Show_Link_Quality(const QString& text, const QColor& colour)
{
    // No new layout is needed: the label keeps its fixed size and takes its row from the version.
    Quality->Set_Text(text);
    Quality->Set_Colour(colour);
}

void TForm_3D_Tools::Show_Lamp(bool request_sent)
{
    // Sets the colour alone; whether the lamp can be seen depends on the connection, in
    // Tools_3D_Show_Link_Status.
    Lamp_->Set_Fill(request_sent ? QColor(0xFF, 0xC0, 0x00) : QColor(0x00, 0xE0, 0x00));
}

void TForm_3D_Tools::Show_Zone_Bar(const Zone_Bar_3D& bar, int rpm, int live_gas)
{
    // The rectangles are used only when the bar is valid and wanted at this engine speed;
    // otherwise the zones and the marker are all hidden.
    const bool shown = bar.Valid && bar.Bar_Visible(rpm);
    const Zone_Bar_3D::Rect rects[] = { bar.Red_L, bar.Yellow_L, bar.Green, bar.Yellow_R, bar.Red_R };
    constexpr qreal Top = 15;
    // The bar starts at 15, below the caption, and ends at 22, the lower edge of the injector
    // panel.
    constexpr qreal Height = 7;
    for (size_t i = 0; i < Zones.size(); ++i) {
        Zones[i]->setVisible(shown);
        if (shown)
            Zones[i]->Set_Bounds(1 + rects[i].Left, Top, rects[i].Width, Height);
    }
    // No value means no marker, which is how a hidden bar hides it too. A left edge of 40 is drawn
    // at 41, with the same offset of 1 as the zones.
    const std::optional<int> marker = shown ? bar.Marker_Left(live_gas) : std::nullopt;
    Marker->setVisible(marker.has_value());
    if (marker)
        Marker->Set_Bounds(1 + *marker, Top, Zone_Bar_3D::Marker_Width, Height);
}

void TForm_3D_Tools::Enable_Search_Button(bool on)
{
    Search->setEnabled(on);
}

void TForm_3D_Tools::closeEvent(QCloseEvent* event)
{
    // The base class handles the event first, so Closed is called after the window's own closing
    // work.
    Window_3D::closeEvent(event);
    if (Closed)
        Closed();
}

bool TForm_3D_Tools::event(QEvent* event)
{
    // Activated is only told of the event; the base class still gets it afterwards.
    if (event->type() == QEvent::WindowActivate && Activated)
        Activated();
    return Window_3D::event(event);
}

void TForm_3D_Tools::Lock_Controls(bool locked, bool keep_loader)
{
    // Only what this lock disabled comes back: a control disabled for its own reason stays so (a disabled
    // parent keeps its children's own state).
    for (const QPointer<Vector_Item>& item : Locked_Items)
        if (item)
            item->setEnabled(true);
    Locked_Items.clear();
    Locked = locked;
    if (!locked)
        return;
    Vector_Item* loader = keep_loader ? Find(QStringLiteral("Button_3D_Tools_GEN")) : nullptr;
    // A std::function rather than a plain lambda type, because the function calls itself for the
    // panels around the loader button.
    const std::function<void(QGraphicsItem*)> lock = [&](QGraphicsItem* parent) {
        for (QGraphicsItem* child : parent->childItems()) {
            if (child == loader)
                continue;
            // Disabling a parent disables its children in effect, so a panel that holds the loader
            // button must stay enabled. The walk goes into it instead: the other seven window
            // buttons are disabled one by one, while the remaining panels are disabled whole.
            if (loader && child->isAncestorOf(loader)) {
                lock(child);
                continue;
            }
            auto* item = dynamic_cast<Vector_Item*>(child);
            // An item already disabled is left out of the list, so unlocking cannot enable it by
            // mistake.
            if (item && item->isEnabled()) {
                item->setEnabled(false);
                Locked_Items.emplace_back(item);
            }
        }
    };
    lock(&Layout());
}
