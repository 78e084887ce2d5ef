#include "ui3d/forms/form_clb_3d.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_label.h"
#include "ui3d/indic_docking.h"
#include <QCloseEvent>
#include <QDebug>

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
    connect(&HUD(), &Vector_HUD_Window::Close_Clicked, this, &QWidget::close);

    Vector_Layout& layout = Layout();
    auto* diagram = new Vector_Panel(&layout, QStringLiteral("HudPanel_CLB_3D_Diagram"));
    diagram->Set_Bounds(0, 0, 604, 300);
    auto* diagram_image = new Vector_Layout(diagram, QStringLiteral("Layout_CLB_3D_Diagram"));
    diagram_image->Set_Bounds(36, 8, 535, 280);

    auto* colour_panel = new Vector_Panel(&layout, QStringLiteral("HudPanel_CLB_3D_Color"));
    colour_panel->Set_Bounds(0, 304, 604, 28);
    const std::array<std::pair<const char*, const char*>, 4> views { {
        { "HudButton_Flip", "Flip" },
        { "HudButton_Left", "<" },
        { "HudButton_Center", "o" },
        { "HudButton_Right", ">" },
    } };
    qreal x = 4;
    for (const auto& [name, text] : views) {
        auto* button = new Vector_Button(colour_panel, QString::fromLatin1(name), QString::fromLatin1(text));
        button->Set_Bounds(x, 4, x == 4 ? 60 : 28, 20);
        x += x == 4 ? 64 : 32;
    }

    auto* lambda = new Vector_Panel(&layout, QStringLiteral("HudPanel_CLB_3D_OSC_Lambda"));
    lambda->Set_Bounds(0, 336, 604, 80);
    auto* osc = new Vector_Panel(&layout, QStringLiteral("HudPanel_CLB_3D_OSC"));
    osc->Set_Bounds(0, 420, 604, 67);
    auto* errors = new Vector_Panel(&layout, QStringLiteral("HudPanel_CLB_3D_Error"));
    errors->Set_Bounds(0, 491, 604, 24);
    HudLabel_3D_Errors = new Vector_Label(errors, QStringLiteral("HudLabel_3D_Errors"));
    HudLabel_3D_Errors->Set_Bounds(6, 2, 592, 20);

    Timer_Error.setInterval(Status_Rotation_Ms);
    connect(&Timer_Error, &QTimer::timeout, this, [this] {
        if (Status_Tick)
            Status_Tick();
    });
}

void TForm_CLB_3D::Show_Connected_State()
{
    Connected_Shown = true;
}

void TForm_CLB_3D::Show_Disconnected_State()
{
    Connected_Shown = false;
}

void TForm_CLB_3D::Show_Port_Status(const QString& text, int)
{
    // The Control window shows the port; until it exists the status stays readable here.
    Port_Status = text;
}

void TForm_CLB_3D::Show_Protocol_Activity(int) { }

void TForm_CLB_3D::Show_Link_Quality(int, int) { }

void TForm_CLB_3D::Stop_Link_Quality_Display() { }

void TForm_CLB_3D::Show_Link_Message(const QString& key)
{
    qInfo().noquote() << "Sorvik link:" << key;
}

void TForm_CLB_3D::Show_Transfer_Failed() { }

void TForm_CLB_3D::Refresh_Live_Displays()
{
    if (Live_Refresh)
        Live_Refresh();
}

void TForm_CLB_3D::Close_Main_Window()
{
    close();
}

void TForm_CLB_3D::Show_Status(const Status_Colour& colour, const QString& text)
{
    Q_UNUSED(colour);
    HudLabel_3D_Errors->Set_Text(text);
}

void TForm_CLB_3D::Hide_Status()
{
    HudLabel_3D_Errors->Set_Text(QString());
}

void TForm_CLB_3D::Start_Status_Timer()
{
    Timer_Error.start();
}

void TForm_CLB_3D::Stop_Status_Timer()
{
    Timer_Error.stop();
}

void TForm_CLB_3D::closeEvent(QCloseEvent* event)
{
    if (Close_Requested)
        Close_Requested();
    event->accept();
}
