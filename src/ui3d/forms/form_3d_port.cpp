/*
 * Draws the progress of a port search and leaves the search itself to the caller, which drives the
 * window through Port_Search_View. Two views share one panel: the list with its progress bar, and
 * a coloured text beside a turning arc; Set_Search_View shows one and hides the other. Apply_Texts
 * stores the texts of the search view, so it has to run before the calls that show them. Closing
 * ends in closeEvent, which reports it through Closed.
 */
#include "ui3d/forms/form_3d_port.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include <QCloseEvent>
#include <QPainter>

namespace
{

// The busy animation: an arc turning a step with each frame.
class Busy_Indicator : public Vector_Item
{
public:
    using Vector_Item::Vector_Item;
    // Each call turns the arc by 30 degrees, so twelve calls make a full turn: after 330 the
    // remainder brings it back to 0. No timer runs here; the arc stands still between calls of
    // Show_Wait_Frame.
    void Step()
    {
        Angle = (Angle + 30) % 360;
        update();
    }

protected:
    void Paint(QPainter& painter) override
    {
        const QSizeF s = Size();
        // The 6 pixels taken off leave 3 on each side, room for the half of the 3-pixel pen that
        // falls outside the box.
        const qreal side = std::min(s.width(), s.height()) - 6;
        const QRectF box((s.width() - side) / 2, (s.height() - side) / 2, side, side);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(255, 255, 255, 60), 3));
        painter.drawEllipse(box);
        painter.setPen(QPen(QColor(0xDF, 0xE5, 0x60), 3, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles anticlockwise in sixteenths of a degree; the minus sign makes the
        // arc turn clockwise. At Angle 30 it starts at -480 and spans 1440, a quarter circle.
        painter.drawArc(box, -Angle * 16, 90 * 16);
    }

private:
    int Angle = 0;
};

} // namespace

TForm_3D_Port::TForm_3D_Port(QWidget* parent)
    : Window_3D(QStringLiteral("3D_Port"), QStringLiteral("Find ports"), Design_Client, parent)
{
    setWindowTitle(QStringLiteral("Find ports"));
    HUD().Set_Size_Grip(false);
    // Closing the window (its close button or Esc) ends the search.
    Make_Closable_3D();
    Panel = new Vector_Panel(&Layout(), QStringLiteral("HudPanel_3D_Port"));
    Panel->Set_Bounds(0, 0, 258, 80);
    auto* count_caption
        = Add_Label_3D(Panel, "HudLabel_3D_Port_Num", {}, 6, 7, 105, 15, Qt::AlignRight | Qt::AlignVCenter);
    auto* count_panel = new Vector_Panel(Panel, QStringLiteral("HudPanel_3D_Port_Num"));
    count_panel->Set_Bounds(118, 7, 54, 15);
    Count = Add_Label_3D(count_panel, "HudLabel_3D_Port_Num_Data", {}, 0, 0, 54, 15, Qt::AlignCenter);
    auto* name_caption
        = Add_Label_3D(Panel, "HudLabel_3D_Port_Name", {}, 6, 24, 105, 15, Qt::AlignRight | Qt::AlignVCenter);
    auto* name_panel = new Vector_Panel(Panel, QStringLiteral("HudPanel_3D_Port_Name"));
    name_panel->Set_Bounds(118, 24, 54, 15);
    Name = Add_Label_3D(name_panel, "HudLabel_3D_Port_Name_Data", {}, 0, 0, 54, 15, Qt::AlignCenter);
    Number = Add_Label_3D(Panel, "HudLabel_3D_Port_Number", {}, 6, 39, 28, 15);
    Progress_ = new Vector_Progress_Bar(Panel, QStringLiteral("ProgressBar_3D_Port"));
    Progress_->Set_Bounds(6, 54, 166, 20);
    Memo_ = Add_Label_3D(Panel, "HudMemo_3D_Port", {}, 177, 4, 75, 70, Qt::AlignLeft | Qt::AlignTop);
    Memo_->Set_Word_Wrap(true);
    // Count and Name are left out because they are children of count_panel and name_panel and are
    // hidden with them. An item put straight on Panel for the list has to be entered here, or it
    // stays visible under the search text.
    List_Items = { count_caption, count_panel, name_caption, name_panel, Number, Progress_, Memo_ };

    // The search view: the text left, the animation (30 % of the panel's width, square) right of it.
    const qreal side = 258 * 0.3;
    Search_Text = Add_Label_3D(Panel, "HudLabel_3D_Port_Search", {}, 0, 0, 258 - side, 80, Qt::AlignCenter);
    Search_Text->Set_Word_Wrap(true);
    QFont font = Search_Text->Font();
    font.setPixelSize(13);
    Search_Text->Set_Font(font);
    Indicator = new Busy_Indicator(Panel, QStringLiteral("AniIndicator_3D_Port"));
    Indicator->Set_Bounds(258 - side, (80 - side) / 2, side, side);
    Set_Search_View(false);
    Search_Text->setVisible(false);
    Indicator->setVisible(false);
}

void TForm_3D_Port::Apply_Texts(const std::function<QString(const QString&)>& lang_text)
{
    HUD().Set_Title(lang_text(QStringLiteral("Button_Find_Ports")));
    if (auto* l = Find_As<Vector_Label>(QStringLiteral("HudLabel_3D_Port_Num")))
        l->Set_Text(lang_text(QStringLiteral("Label_Port_Quantity")));
    if (auto* l = Find_As<Vector_Label>(QStringLiteral("HudLabel_3D_Port_Name")))
        l->Set_Text(lang_text(QStringLiteral("Label_Port_Name")));
    Waiting_Text = lang_text(QStringLiteral("Search_Port"));
    Found_Text = lang_text(QStringLiteral("Finds_Port"));
    const QString pass = lang_text(QLatin1String(Search_Pass_Ended_Key));
    // A key that comes back empty or unchanged has no translation; the English text then stands in
    // for it.
    Pass_Text = pass.isEmpty() || pass == QLatin1String(Search_Pass_Ended_Key)
        ? QLatin1String(Search_Pass_Ended_English)
        : pass;
}

void TForm_3D_Port::Set_Search_View(bool on)
{
    Searching = on;
    for (Vector_Item* item : List_Items)
        item->setVisible(!on);
    Search_Text->setVisible(on);
    Indicator->setVisible(on);
}

void TForm_3D_Port::Show_Search_Window()
{
    if (!isVisible())
        show();
    raise();
}

void TForm_3D_Port::Close_Search_Window()
{
    // close() leads to closeEvent, so Closed is called here too, not just when the user closes the
    // window.
    close();
}

void TForm_3D_Port::Show_Listed_Ports(const QStringList& names)
{
    Memo_->Set_Text(names.join(QLatin1Char('\n')));
    Count->Set_Text(QString::number(names.size()));
}

void TForm_3D_Port::Show_Trying_Ports(int list_length)
{
    Set_Search_View(false);
    Progress_->Min = 0;
    // The bar ends at the list's length and Show_Current_Port sets it to the port's number: port 3
    // of 12 fills a quarter.
    Progress_->Max = list_length;
    Progress_->Set_Value(0);
}

void TForm_3D_Port::Show_Waiting_For_Ports()
{
    Set_Search_View(true);
    Search_Text->Set_Text(Waiting_Text);
    Search_Text->Set_Colour(Information_Colour);
}

void TForm_3D_Port::Show_Ports_Found()
{
    Set_Search_View(true);
    Search_Text->Set_Text(Found_Text);
    Search_Text->Set_Colour(Complete_Colour);
}

void TForm_3D_Port::Show_Current_Port(int number, const QString& name)
{
    Number->Set_Text(number > 0 ? QString::number(number) : QString());
    Name->Set_Text(name);
    Progress_->Set_Value(number);
}

void TForm_3D_Port::Show_Pass_Ended(int ports)
{
    // Shown between the passes, in the place of the list; while no port is listed the waiting text says it.
    if (ports == 0)
        return;
    Set_Search_View(true);
    Search_Text->Set_Text(Pass_Text.arg(ports));
    Search_Text->Set_Colour(Warning_Colour);
}

void TForm_3D_Port::Show_Wait_Frame()
{
    // The cast holds because the constructor alone sets Indicator, to a Busy_Indicator; the header
    // knows it as Vector_Item since the class is local to this source.
    static_cast<Busy_Indicator*>(Indicator)->Step();
}

void TForm_3D_Port::closeEvent(QCloseEvent* event)
{
    Window_3D::closeEvent(event);
    Search_Text->setVisible(false);
    if (Closed)
        Closed();
}
