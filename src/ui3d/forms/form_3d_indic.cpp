/*
 * Shows live values in two panels, each as an enlarged number with a name label. Places, the table
 * from Indication_Values and the arrays Data, Text and Names share one index, so their orders must
 * agree. The constructor makes the labels; later calls rewrite their texts and colours. Names
 * keeps the translated name without the average mark, so a new language and a new mark can both
 * rebuild a label through Show_Name.
 */
#include "ui3d/forms/form_3d_indic.h"
#include "platform/forms/vector_label.h"
#include "ui3d/colours_3d.h"
#include "ui3d/indic_docking.h"
#include "ui3d/indication_values.h"
#include <QCloseEvent>

namespace
{

// Where each value sits in its panel: the data label's box before its enlargement and the enlargement, and the
// text label's box. Large values carry their text below, the small ones beside them.
struct Value_Place {
    // 1 picks the left panel, 408 wide; another number picks the right one, 192 wide.
    int Panel; // 1 or 2
    // Data_Width counts before the scale: the first value is 48 x 16, times 2.5 gives 120 x 40, so
    // from Y 2 it ends at 42, just above its text at 44.
    qreal X, Y, Data_Width, Scale;
    qreal Text_X, Text_Y, Text_Width, Text_Height;
    bool Text_Below;
};

// In the order of the value table: speed, power, inside temperature, differential pressure, collector pressure,
// vaporizer and gas temperature, gas and petrol time.
constexpr std::array<Value_Place, Indication_Value_Count> Places { {
    { 1, 4, 2, 48, 2.5, 4, 44, 116, 30, true },
    { 1, 124, 1, 36, 1.5, 180, 1, 86, 24, false },
    { 1, 264, 1, 36, 1.5, 320, 1, 86, 24, false },
    { 1, 124, 26, 36, 1.5, 180, 26, 86, 24, false },
    { 2, 2, 3, 32, 2.0, 2, 37, 62, 38, true },
    { 1, 264, 26, 36, 1.5, 320, 26, 86, 24, false },
    { 1, 124, 51, 36, 1.5, 180, 51, 86, 24, false },
    { 2, 65, 3, 32, 2.0, 65, 37, 62, 38, true },
    { 2, 128, 3, 32, 2.0, 128, 37, 62, 38, true },
} };

} // namespace

TForm_3D_Indic::TForm_3D_Indic(QWidget* parent)
    : Vector_Window(QStringLiteral("3D_Indic"), Design_Client, QRectF(16, 35, 604, 76), HUD_Margins_3D, parent)
{
    setWindowTitle(QStringLiteral("Indication"));
    Vector_Layout& layout = Layout();
    auto* panel_1 = new Vector_Panel(&layout, QStringLiteral("HudPanel_3D_Indic1"));
    panel_1->Set_Bounds(0, 0, 408, 76);
    auto* panel_2 = new Vector_Panel(&layout, QStringLiteral("HudPanel_3D_Indic2"));
    // 408, a gap of 4 and 192 fill the layout's width of 604.
    panel_2->Set_Bounds(412, 0, 192, 76);

    const auto& values = Indication_Values();
    for (size_t i = 0; i < values.size(); ++i) {
        const Value_Place& place = Places[i];
        Vector_Panel* panel = place.Panel == 1 ? panel_1 : panel_2;
        auto* data = new Vector_Label(panel, QString::fromLatin1(values[i].Data_Label), QStringLiteral("0"));
        data->Set_Bounds(place.X, place.Y, place.Data_Width, 16);
        data->Set_Scale(place.Scale, place.Scale);
        data->Set_Alignment(Qt::AlignCenter);
        data->Set_Hit_Test(true);
        auto* text = new Vector_Label(panel, QString::fromLatin1(values[i].Text_Label));
        text->Set_Bounds(place.Text_X, place.Text_Y, place.Text_Width, place.Text_Height);
        text->Set_Alignment(place.Text_Below ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignVCenter);
        text->Set_Word_Wrap(true);
        QFont font = text->Font();
        font.setPixelSize(place.Text_Below ? 10 : 9);
        text->Set_Font(font);
        // A starting colour until Colors_3D_Apply_Indic sets the configured one.
        text->Set_Colour(QColor(255, 255, 255, 200));
        text->Set_Hit_Test(true);
        Data[i] = data;
        Text[i] = text;
    }
}

void TForm_3D_Indic::Show_Indic_3D_Values(const Live_State& live)
{
    const auto& values = Indication_Values();
    for (size_t i = 0; i < values.size(); ++i)
        Data[i]->Set_Text(Indication_Value_Text(values[i], live));
}

// Needs a callable `lang_text`, as an empty std::function throws when called. The unit goes first:
// unit "V" and name "Power" give "V, Power".
void TForm_3D_Indic::Apply_Texts(const std::function<QString(const QString&)>& lang_text)
{
    const auto& values = Indication_Values();
    for (size_t i = 0; i < values.size(); ++i) {
        const QString name = lang_text(QString::fromLatin1(values[i].Name_Key));
        const QString unit = QString::fromLatin1(values[i].Unit_Key);
        Names[i] = unit.isEmpty() ? name : lang_text(unit) + QStringLiteral(", ") + name;
        Show_Name(i);
    }
}

void TForm_3D_Indic::Show_Average_Mark(const QString& mark)
{
    // An unchanged mark returns early, so repeated calls do not rewrite the labels.
    if (mark == Average_Mark)
        return;
    Average_Mark = mark;
    for (size_t i = 0; i < Text.size(); ++i)
        Show_Name(i);
}

// Adds the mark to averaged values alone: "V, Power" with the mark "avg" becomes "V, Power, avg".
void TForm_3D_Indic::Show_Name(size_t index)
{
    const bool marked = Indication_Values()[index].Averaged && !Average_Mark.isEmpty();
    Text[index]->Set_Text(marked ? Names[index] + QStringLiteral(", ") + Average_Mark : Names[index]);
}

void TForm_3D_Indic::Set_Caption(const QString& caption)
{
    HUD().Set_Title(caption);
}

void TForm_3D_Indic::Colors_3D_Apply_Indic(const Colors_3D& colours, uint32_t font_colour)
{
    for (size_t i = 0; i < Data.size(); ++i) {
        // fromRgba keeps the alpha byte, which the plain QColor constructor would drop. The number
        // and its name get the same colour.
        const QColor colour = QColor::fromRgba(Colors_3D_Indic_Colour(colours, i, font_colour));
        Data[i]->Set_Colour(colour);
        Text[i]->Set_Colour(colour);
    }
}

void TForm_3D_Indic::showEvent(QShowEvent* event)
{
    Vector_Window::showEvent(event);
    if (Shown)
        Shown();
}

void TForm_3D_Indic::closeEvent(QCloseEvent* event)
{
    // The base class finishes with the event first, as the callback may end the program.
    Vector_Window::closeEvent(event);
    if (Closed)
        Closed();
}

bool TForm_3D_Indic::event(QEvent* event)
{
    // Only listens: the event still goes on to the base class.
    if (event->type() == QEvent::WindowActivate && Activated)
        Activated();
    return Vector_Window::event(event);
}
