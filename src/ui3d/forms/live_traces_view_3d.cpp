#include "ui3d/forms/live_traces_view_3d.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "ui3d/forms/form_clb_3d.h"
#include <QPainter>

namespace
{
Vector_Label* Small_Label(Vector_Item* parent, const char* name, QRectF box)
{
    auto* l = new Vector_Label(parent, QString::fromLatin1(name));
    l->Set_Bounds(box.x(), box.y(), box.width(), box.height());
    QFont font = l->Font();
    font.setPixelSize(10);
    l->Set_Font(font);
    l->Set_Alignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->Set_Hit_Test(false);
    return l;
}

void Draw_Trace(QPainter& p, const Trace_Buffer_3D& t, const QColor& colour)
{
    p.setPen(QPen(colour, 2));
    for (size_t i = 0; i + 1 < t.Y.size(); ++i)
        p.drawLine(QPointF(double(i) * t.Step, t.Y[i]), QPointF(double(i + 1) * t.Step, t.Y[i + 1]));
}
}

Live_Traces_View_3D::Live_Traces_View_3D(TForm_CLB_3D& window, const Live_State& live)
    : Live(live)
{
    Vector_Item* lambda = window.Find(QStringLiteral("HudPanel_CLB_3D_OSC_Lambda"));
    Vector_Item* osc = window.Find(QStringLiteral("HudPanel_CLB_3D_OSC"));
    if (!lambda || !osc)
        return;
    Label_Lambda = window.Find_As<Vector_Label>(QStringLiteral("Label_CLB_3D_Lambda"));
    Image_Lambda = new Vector_Image(lambda, QStringLiteral("Image_CLB_3D_Lambda"));
    Image_Lambda->Set_Bounds(6, 18, lambda->Width() - 12, lambda->Height() - 22);
    Image_Lambda->Set_Hit_Test(false);
    Image_Mini_OSC = new Vector_Image(osc, QStringLiteral("Image_CLB_3D_Mini_OSC"));
    Image_Mini_OSC->Set_Bounds(6, 18, osc->Width() - 12, osc->Height() - 22);
    Image_Mini_OSC->Set_Hit_Test(false);
    Legend_1 = new Vector_Rectangle(osc, QStringLiteral("Rectangle_CLB_3D_Mini_OSC"));
    Legend_1->Set_Bounds(8, 6, 10, 6);
    Label_Mini_1 = Small_Label(osc, "Label_CLB_3D_Mini_OSC", { 20, 2, 200, 14 });
    Legend_2 = new Vector_Rectangle(osc, QStringLiteral("Rectangle_CLB_3D_Mini_OSC2"));
    Legend_2->Set_Bounds(224, 6, 10, 6);
    Label_Mini_2 = Small_Label(osc, "Label_CLB_3D_Mini_OSC2", { 236, 2, 200, 14 });
    Label_Mini_Max = Small_Label(osc, "HudLabel_CLB_3D_Mini_OSC_Max", { 440, 2, 158, 14 });
}

void Live_Traces_View_3D::Start()
{
    if (!Image_Lambda)
        return;
    Lambda.Set_Image(Image_Lambda->Width(), Image_Lambda->Height());
    Lambda.Set_Capacity(150);
    Mini.Set_Image(Image_Mini_OSC->Width(), Image_Mini_OSC->Height());
    Mini.Set_Capacity(150);
    Mini.Choose(0);
    Mini.Choose(0);
}

OSC_Words_3D Live_Traces_View_3D::Words() const
{
    OSC_Words_3D w;
    w.Gas = Text(QStringLiteral("Gas"));
    w.Petrol = Text(QStringLiteral("Petrol"));
    w.TempGas = Text(QStringLiteral("TempGas"));
    w.TempVap = Text(QStringLiteral("TempVap"));
    w.PressVap = Text(QStringLiteral("PressVap"));
    w.PressColl = Text(QStringLiteral("PressColl"));
    w.PressDiff = Text(QStringLiteral("PressDiff"));
    w.RPM = Text(QStringLiteral("RPM"));
    w.Power = Text(QStringLiteral("Power"));
    w.Ms = Text(QStringLiteral("ms"));
    w.Degree = Text(QStringLiteral("Degree"));
    w.Bar = Text(QStringLiteral("bar"));
    w.Volt = Text(QStringLiteral("Volt"));
    w.RPM_Unit = Text(QStringLiteral("RPM_Unit"));
    return w;
}

void Live_Traces_View_3D::Add_Samples()
{
    if (!Image_Lambda)
        return;
    Lambda.Add_Sample(Live.Lambda_Input);
    Draw_Lambda();
    if (Label_Lambda) {
        const int l = Live.Lambda_Input;
        Label_Lambda->Set_Text(
            QStringLiteral("%1%2%3").arg(l / 100).arg(Decimal_Point()).arg(std::abs(l % 100), 2, 10, QLatin1Char('0'))
            + QStringLiteral("  ") + Text(QStringLiteral("Lambda")) + QStringLiteral(", ")
            + Text(QStringLiteral("Volt")));
    }

    const auto [P, G] = Ranges();
    const OSC_Words_3D words = Words();
    const QChar point = Decimal_Point();
    const int v1 = Mini.First >= 0 ? Mini_OSC_Value(Mini.First, Live, P, G) : 0;
    const int v2 = Mini.Second >= 0 ? Mini_OSC_Value(Mini.Second, Live, P, G) : 0;
    auto legend = [&](int kind, Vector_Label* label, Vector_Rectangle* rect, const QString& tail) {
        label->setVisible(kind >= 0);
        rect->setVisible(kind >= 0);
        if (kind < 0)
            return;
        rect->Set_Fill(Colour(Mini_OSC_Colour_Item(kind)));
        label->Set_Text(QLatin1Char(' ') + Mini_OSC_Value_Text(kind, Live, P, G, words, point)
            + Mini_OSC_Name_Text(kind, words) + tail);
    };
    legend(Mini.First, Label_Mini_1, Legend_1, QStringLiteral("  "));
    legend(Mini.Second, Label_Mini_2, Legend_2, QString());
    if (Mini.Add_Sample(v1, v2)) {
        const int top = v1 >= v2 || Mini.Second < 0 ? Mini.First : Mini.Second;
        Label_Mini_Max->Set_Text(QStringLiteral("Max = ") + Mini_OSC_Value_Text(top, Live, P, G, words, point));
    }
    Draw_Mini_OSC();
}

void Live_Traces_View_3D::Draw_Lambda()
{
    QImage image(int(Image_Lambda->Width()), int(Image_Lambda->Height()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    Draw_Trace(p, Lambda.Trace, Colour("Color_3D_OSC_Lambda"));
    p.end();
    Image_Lambda->Set_Image(image);
}

void Live_Traces_View_3D::Draw_Mini_OSC()
{
    QImage image(int(Image_Mini_OSC->Width()), int(Image_Mini_OSC->Height()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    if (Mini.First >= 0)
        Draw_Trace(p, Mini.Trace1, Colour(Mini_OSC_Colour_Item(Mini.First)));
    if (Mini.Second >= 0)
        Draw_Trace(p, Mini.Trace2, Colour(Mini_OSC_Colour_Item(Mini.Second)));
    p.end();
    Image_Mini_OSC->Set_Image(image);
}
