#include "ui3d/forms/form_3d_indic.h"
#include "platform/forms/vector_label.h"
#include "ui3d/indication_values.h"

namespace
{

// Where each value sits in its panel: the data label's box before its enlargement and the enlargement, and the
// text label's box. Large values carry their text below, the small ones beside them.
struct Value_Place {
    int Panel; // 1 or 2
    qreal X, Y, Data_Width, Scale;
    qreal Text_X, Text_Y, Text_Width, Text_Height;
    bool Text_Below;
};

// In the order of the value table: speed, power, inside temperature, differential pressure, collector pressure,
// vaporizer and gas temperature, gas and petrol time.
constexpr std::array<Value_Place, Indication_Value_Count> Places { {
    { 1, 4, 4, 48, 2.5, 4, 48, 120, 32, true },
    { 1, 128, 2, 36, 1.5, 184, 1, 88, 26, false },
    { 1, 270, 2, 36, 1.5, 326, 1, 88, 26, false },
    { 1, 128, 30, 36, 1.5, 184, 29, 88, 26, false },
    { 2, 2, 4, 32, 2.0, 2, 40, 64, 42, true },
    { 1, 270, 30, 36, 1.5, 326, 29, 88, 26, false },
    { 1, 128, 58, 36, 1.5, 184, 57, 88, 26, false },
    { 2, 66, 4, 32, 2.0, 66, 40, 64, 42, true },
    { 2, 130, 4, 32, 2.0, 130, 40, 64, 42, true },
} };

} // namespace

TForm_3D_Indic::TForm_3D_Indic(QWidget* parent)
    : Vector_Window(QStringLiteral("3D_Indic"), Design_Client, QRectF(12, 30, 614, 86), parent)
{
    setWindowTitle(QStringLiteral("Indication"));
    Vector_Layout& layout = Layout();
    auto* panel_1 = new Vector_Panel(&layout, QStringLiteral("HudPanel_3D_Indic1"));
    panel_1->Set_Bounds(0, 0, 414, 86);
    auto* panel_2 = new Vector_Panel(&layout, QStringLiteral("HudPanel_3D_Indic2"));
    panel_2->Set_Bounds(418, 0, 196, 86);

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

void TForm_3D_Indic::Apply_Texts(const std::function<QString(const QString&)>& lang_text)
{
    const auto& values = Indication_Values();
    for (size_t i = 0; i < values.size(); ++i) {
        const QString name = lang_text(QString::fromLatin1(values[i].Name_Key));
        const QString unit = QString::fromLatin1(values[i].Unit_Key);
        Text[i]->Set_Text(unit.isEmpty() ? name : lang_text(unit) + QStringLiteral(", ") + name);
    }
}

void TForm_3D_Indic::Set_Caption(const QString& caption)
{
    HUD().Set_Title(caption);
}
