#include "calibration/forms/general_page.h"
#include "calibration/injector_panels.h"
#include "config/text_utilities.h"
#include "platform/forms/named_controls.h"
#include <QEvent>
#include <QGridLayout>
#include <QVBoxLayout>

General_Page::General_Page(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet_General"));
    auto* grid = new QGridLayout(this);

    Panel_GEN_Pressure_Panel = Named_Value_Panel(this, QStringLiteral("Panel_GEN_Pressure_Panel"), tr("Pressure"));
    Panel_GEN_Temp_Panel = Named_Value_Panel(this, QStringLiteral("Panel_GEN_Temp_Panel"), tr("Temperature"));
    Panel_GEN_Temp_KR_Panel
        = Named_Value_Panel(this, QStringLiteral("Panel_GEN_Temp_KR_Panel"), tr("Vaporizer temperature"));
    Panel_GEN_Temp_KR_Panel->setVisible(false);
    grid->addWidget(Panel_GEN_Pressure_Panel, 0, 0);
    grid->addWidget(Panel_GEN_Temp_Panel, 0, 1);
    grid->addWidget(Panel_GEN_Temp_KR_Panel, 0, 2);

    Image_GEN_Lambda = new Lambda_Trend_Image(QStringLiteral("Image_GEN_Lambda"), 100, this);
    grid->addWidget(Image_GEN_Lambda, 1, 0, 1, 3);

    Panel_GEN_Jets = Named<QFrame>(this, QStringLiteral("Panel_GEN_Jets"));
    auto* jets = new QVBoxLayout(Panel_GEN_Jets);
    jets->setContentsMargins(0, 0, 0, 0);
    Image_GEN_Jets = Named<QLabel>(Panel_GEN_Jets, QStringLiteral("Image_GEN_Jets"), QStringLiteral(" "));
    Image_GEN_Jets->setFixedSize(300, 16);
    jets->addWidget(Image_GEN_Jets);
    Panel_GEN_Jets->setVisible(false);
    grid->addWidget(Panel_GEN_Jets, 2, 0, 1, 3, Qt::AlignHCenter);

    auto* averaging = new QHBoxLayout;
    CheckBox_GEN_Averaging = Named<QCheckBox>(this, QStringLiteral("CheckBox_GEN_Averaging"), tr("Averaging"));
    Button_GEN_Averaging_Petrol_Gas
        = Named<QPushButton>(this, QStringLiteral("Button_GEN_Averaging_Petrol_Gas"), tr("Averaging"));
    Button_GEN_Averaging_Petrol_Gas->setCheckable(true);
    averaging->addWidget(CheckBox_GEN_Averaging);
    averaging->addWidget(Button_GEN_Averaging_Petrol_Gas);
    averaging->addStretch();
    Button_GEN_Inject_Set = Named<QPushButton>(this, QStringLiteral("Button_GEN_Inject_Set"), tr("Inject manual"));
    Button_GEN_Inject_Set->setCheckable(true);
    // Only firmware with the injector-set capability enables it.
    Button_GEN_Inject_Set->setEnabled(false);
    averaging->addWidget(Button_GEN_Inject_Set);
    grid->addLayout(averaging, 3, 0, 1, 3);

    auto* injectors = new QHBoxLayout;
    Panel_GEN_Gas_Injectors = Named<QFrame>(this, QStringLiteral("Panel_GEN_Gas_Injectors"));
    Panel_GEN_Petrol_Injectors = Named<QFrame>(this, QStringLiteral("Panel_GEN_Petrol_Injectors"));
    for (QFrame* panel : { Panel_GEN_Gas_Injectors, Panel_GEN_Petrol_Injectors }) {
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setMinimumSize(360, 220);
        panel->setAutoFillBackground(true);
        injectors->addWidget(panel);
    }
    grid->addLayout(injectors, 4, 0, 1, 3);
    Panel_GEN_Inject_Set = Named<QLabel>(this, QStringLiteral("Panel_GEN_Inject_Set"));
    Panel_GEN_Inject_Set->setAlignment(Qt::AlignCenter);
    Panel_GEN_Inject_Set->setWordWrap(true);
    Panel_GEN_Inject_Set->setMinimumHeight(220);
    Panel_GEN_Inject_Set->setAutoFillBackground(true);
    {
        QPalette red = Panel_GEN_Inject_Set->palette();
        red.setColor(QPalette::Window, Qt::red);
        red.setColor(QPalette::WindowText, Qt::white);
        Panel_GEN_Inject_Set->setPalette(red);
        QFont font = Panel_GEN_Inject_Set->font();
        font.setPointSize(18);
        font.setBold(true);
        Panel_GEN_Inject_Set->setFont(font);
    }
    Panel_GEN_Inject_Set->hide();
    grid->addWidget(Panel_GEN_Inject_Set, 5, 0, 1, 3);
    Panel_GEN_Petrol_Injectors->installEventFilter(this);
    Panel_GEN_Gas_Injectors->installEventFilter(this);
    grid->setRowStretch(1, 1);
}

void General_Page::GEN_Inject_Set_Mode(const QString& panel_text)
{
    Inject_Set_Down = Button_GEN_Inject_Set->isChecked();
    Panel_GEN_Inject_Set->setText(panel_text);
    Panel_GEN_Inject_Set->setVisible(Inject_Set_Down);
    Panel_GEN_Gas_Injectors->setVisible(!Inject_Set_Down);
    Panel_GEN_Petrol_Injectors->setVisible(!Inject_Set_Down);
    CheckBox_GEN_Averaging->setEnabled(!Inject_Set_Down);
    Button_GEN_Averaging_Petrol_Gas->setEnabled(!Inject_Set_Down);
}

void General_Page::GEN_Create_Injector_Panels(int cylinders, const QString& preheating_text)
{
    if (Inject_Set_Down)
        return;
    if (!preheating_text.isEmpty())
        Preheating_Text = preheating_text;
    for (const Injector_Row& row : Rows)
        for (QWidget* w : std::initializer_list<QWidget*> { row.Gas_Time ? row.Gas_Time->parentWidget() : nullptr,
                 row.Gas_Gauge, row.Preheating, row.Petrol_Time ? row.Petrol_Time->parentWidget() : nullptr,
                 row.Petrol_Time_Gas ? row.Petrol_Time_Gas->parentWidget() : nullptr, row.Petrol_Gauge })
            delete w;
    Rows.clear();
    QPalette gas = Panel_GEN_Gas_Injectors->palette();
    gas.setColor(QPalette::Window, Qt::green);
    Panel_GEN_Gas_Injectors->setPalette(gas);
    QPalette petrol = Panel_GEN_Petrol_Injectors->palette();
    petrol.setColor(QPalette::Window, Qt::yellow);
    Panel_GEN_Petrol_Injectors->setPalette(petrol);

    const int width = Panel_GEN_Petrol_Injectors->width();
    const Injector_Panel_Layout layout
        = GEN_Injector_Panel_Layout(cylinders, width, Panel_GEN_Petrol_Injectors->height());
    const int w = layout.Side_Width;
    auto bevel = [&](QWidget* parent, int left, int top, int panel_width) {
        auto* frame = new QFrame(parent);
        frame->setFrameShape(QFrame::Panel);
        frame->setFrameShadow(QFrame::Raised);
        frame->setGeometry(left, top, panel_width, layout.Row_Height);
        auto* label = new QLabel(frame);
        label->setAlignment(Qt::AlignCenter);
        QFont font = label->font();
        font.setPointSize(layout.Font_Size);
        font.setBold(true);
        label->setFont(font);
        label->setGeometry(frame->rect());
        frame->show();
        return label;
    };
    auto gauge = [&](QWidget* parent, int left, int top, int gauge_width) {
        auto* bar = new QProgressBar(parent);
        bar->setTextVisible(false);
        bar->setRange(0, 25000);
        bar->setGeometry(left, top, std::max(0, gauge_width), layout.Row_Height);
        bar->show();
        return bar;
    };
    for (int i = 1; i <= cylinders; ++i) {
        const int top = layout.Row_Top(i);
        Injector_Row row;
        row.Gas_Time = bevel(Panel_GEN_Gas_Injectors, 8, top, w);
        row.Gas_Time->setObjectName(QStringLiteral("Label_GEN_Gas_Time%1").arg(i));
        const int gas_width = Panel_GEN_Gas_Injectors->width();
        row.Gas_Gauge = gauge(Panel_GEN_Gas_Injectors, w + 16, top, gas_width - 8 - (w + 16));
        row.Preheating = new QLabel(Preheating_Text, Panel_GEN_Gas_Injectors);
        row.Preheating->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row.Preheating->setGeometry(row.Gas_Gauge->geometry());
        row.Preheating->hide();
        row.Petrol_Time = bevel(Panel_GEN_Petrol_Injectors, 8, top, w);
        row.Petrol_Time_Gas = bevel(Panel_GEN_Petrol_Injectors, w + 16, top, w);
        row.Petrol_Gauge = gauge(Panel_GEN_Petrol_Injectors, 2 * w + 24, top, width - 8 - (2 * w + 24));
        Rows.push_back(row);
    }
    Built_Cylinders = cylinders;
}

void General_Page::GEN_Show_Injector_Values(const std::vector<Injector_Values>& values, bool on_gas, bool diagram_down)
{
    for (size_t i = 0; i < Rows.size() && i < values.size(); ++i) {
        const Injector_Row& row = Rows[i];
        const Injector_Values& v = values[i];
        row.Preheating->setVisible(v.Preheating);
        row.Gas_Time->setText(Format_Inject_Time(v.Gas_Time));
        row.Gas_Gauge->setValue(std::clamp(v.Gas_Time, 0, row.Gas_Gauge->maximum()));
        (on_gas ? row.Petrol_Time_Gas : row.Petrol_Time)->setText(Format_Inject_Time(v.Petrol_Time));
        row.Petrol_Gauge->setValue(
            diagram_down ? row.Petrol_Gauge->maximum() : std::clamp(v.Petrol_Time, 0, row.Petrol_Gauge->maximum()));
    }
}

void General_Page::GEN_Jets_Prepare(int range_min, int range_max)
{
    Jet_Zones = ::GEN_Jets_Prepare(range_min, range_max, Image_GEN_Jets->width());
}

void General_Page::GEN_Jets_Draw(int rpm, int average_gas_time)
{
    // A type without a recommended range has no zones: the bar stays hidden.
    if (rpm >= GEN_Jets_Hide_RPM || !Jet_Zones.Valid) {
        Panel_GEN_Jets->setVisible(false);
        return;
    }
    Image_GEN_Jets->setPixmap(
        QPixmap::fromImage(Draw_Injector_Size_Bar(Jet_Zones, Image_GEN_Jets->height(), average_gas_time, Jet_Colours)));
    Panel_GEN_Jets->setVisible(true);
}

// The rows follow the panels' size.
bool General_Page::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == Panel_GEN_Petrol_Injectors || watched == Panel_GEN_Gas_Injectors) && event->type() == QEvent::Resize
        && Built_Cylinders > 0)
        GEN_Create_Injector_Panels(Built_Cylinders);
    return QWidget::eventFilter(watched, event);
}
