#include "zendar/forms/form_zendar.h"
#include "calibration/forms/form_inject_detect.h"
#include "calibration/forms/indicator_windows.h"
#include "calibration/forms/rpm_grid_editor.h"
#include "config/forms/form_dtb.h"
#include "config/injector_types.h"
#include "config/option_lists.h"
#include "config/text_utilities.h"
#include "config/unsaved_settings_note.h"
#include "link/firmware_session.h"
#include "link/forms/form_port.h"
#include "link/request_loop.h"
#include "link/transmit_now.h"
#include "platform/forms/cfg_up_down.h"
#include "platform/forms/colour_qt.h"
#include "platform/forms/hot_keys.h"
#include "platform/forms/value_slot.h"
#include "platform/forms/wrapped_label.h"
#include "platform/separate_programs.h"
#include "program/forms/form_minicfg.h"
#include "program/forms/message_window.h"
#include "program/forms/program_shell.h"
#include "program/program_context.h"
#include "program/program_start_up.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_clb.h"
#include "zendar/forms/form_osc.h"
#include "zendar/forms/zendar_check_host.h"
#include "zendar/forms/zendar_link_host.h"
#include "zendar/forms/zendar_widgets.h"
#include "zendar/forms/zendar_windows.h"
#include "zendar/zendar_fonts.h"
#include "zendar/zendar_mouse_table.h"
#include "zendar/zendar_quick_setup.h"
#include "zendar/zendar_scripts.h"
#include "zendar/zendar_texts.h"
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace
{
constexpr uint8_t Request_Gas_Injectors_Forced = 6;
constexpr uint8_t Request_Petrol = 7;
constexpr uint8_t Request_Automatic = 8;
const char* const Version_Text = Zendar_Version_Text;
const char* const Version_Date = Zendar_Version_Date;
// The lambda trend's design size.
constexpr int Lambda_Trend_Width = 300;
constexpr int Lambda_Trend_Height = 60;

template <class T> T* Named(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel* Status_Label(QWidget* parent, const char* name, int width)
{
    auto* label = Named<QLabel>(parent, name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAutoFillBackground(true);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(width);
    return label;
}

QWidget* Framed(QWidget* parent, const char* name)
{
    auto* frame = Named<QFrame>(parent, name);
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

QString Decimal(double value, int decimals)
{
    return Fixed_Text(value, decimals);
}
} // namespace

TForm_Zendar::TForm_Zendar(
    Program_Context& context, Zendar_Constant& constant, Zendar_Variable& variable, QWidget* parent)
    : QMainWindow(parent)
    , Context(context)
    , Constant(constant)
    , Variable(variable)
{
    setObjectName(QStringLiteral("Form_Zendar"));
    Panel_Zendar = Named<QWidget>(this, "Panel_Zendar");
    setCentralWidget(Panel_Zendar);
    QFont bold = font();
    bold.setBold(true);
    Panel_Zendar->setFont(bold);

    auto* grid = new QGridLayout(Panel_Zendar);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(2);
    Panel_Display = Framed(Panel_Zendar, "Panel_Display");
    Build_Display(Panel_Display);
    Panel_Start = Framed(Panel_Zendar, "Panel_Start");
    Build_Start(Panel_Start);
    Panel_Diagram = Framed(Panel_Zendar, "Panel_Diagram");
    Build_Diagram(Panel_Diagram);
    Panel_Config = Framed(Panel_Zendar, "Panel_Config");
    Build_Config(Panel_Config);
    Panel_Button = Framed(Panel_Zendar, "Panel_Button");
    Build_Buttons(Panel_Button);
    auto* injectors = Named<QWidget>(Panel_Zendar, "Panel_Injectors");
    Build_Injectors(injectors);
    auto* bar = Named<QWidget>(Panel_Zendar, "Panel_Status_Bar");
    Build_Status_Bar(bar);

    // Left: the dials over the injector panels; right: start, diagram and buttons, then the quick setup
    // beside the switch panel.
    auto* right_top = new QHBoxLayout;
    auto* right_left = new QVBoxLayout;
    right_left->addWidget(Panel_Diagram, 1);
    right_left->addWidget(Panel_Config, 1);
    auto* right_right = new QVBoxLayout;
    right_right->addWidget(Panel_Button, 1);
    right_right->addWidget(Panel_Control);
    right_top->addLayout(right_left, 1);
    right_top->addLayout(right_right);
    auto* right = new QVBoxLayout;
    right->addWidget(Panel_Start);
    right->addLayout(right_top, 1);
    grid->addWidget(Panel_Display, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->addWidget(injectors, 1, 0, 1, 2);
    grid->addWidget(bar, 2, 0, 1, 2);
    grid->setColumnStretch(0, 433);
    grid->setColumnStretch(1, 347);
    // The live data takes what the window gains; the injector panels keep their height.
    grid->setRowStretch(0, 1);

    Timer_Error.setInterval(Status_Rotation_Ms);
    connect(&Timer_Error, &QTimer::timeout, this, [this] {
        if (Context.Status_Ring)
            Context.Status_Ring->Show_Next_Status_Message();
    });
    connect(&Timer_Pult, &QTimer::timeout, this, [this] {
        Panel_Pult->Panel.Tick(Context.Live.Work_State);
        Pult_Changed();
    });
    qApp->installEventFilter(this);
    FormCreate();
    Connect_Quick_Setup();
    Watch_Mouse_Table();
    // The window's keys work from the start; a press on the window's background takes the focus from a combo.
    Panel_Zendar->setFocusPolicy(Qt::ClickFocus);
    Panel_Zendar->setFocus();
    const std::pair<QPushButton*, void (TForm_Zendar::*)()> actions[] = {
        { Label_Btn_About, &TForm_Zendar::Label_Btn_AboutClick },
        { Label_Btn_Scheme, &TForm_Zendar::Zendar_Show_Scheme },
        { Label_Btn_Setting, &TForm_Zendar::Label_Btn_SettingClick },
        { Label_Btn_Loader, &TForm_Zendar::Label_Btn_LoaderClick },
        { Label_Btn_Errors, &TForm_Zendar::Label_Btn_ErrorsClick },
        { Label_Btn_Password, &TForm_Zendar::Label_Btn_PasswordClick },
        { Label_Btn_Injection, &TForm_Zendar::Label_Btn_InjectionClick },
        { Label_Btn_OSC, &TForm_Zendar::Label_Btn_OSCClick },
        { Label_Btn_CLB_Default, &TForm_Zendar::Label_Btn_CLB_DefaultClick },
    };
    Label_Btn_Injection->setCheckable(true);
    for (const auto& [button, action] : actions)
        connect(button, &QPushButton::clicked, this, [this, action = action] { (this->*action)(); });
}

TForm_Zendar::~TForm_Zendar()
{
    qApp->removeEventFilter(this);
}

void TForm_Zendar::Build_Display(QWidget* parent)
{
    auto* layout = new QGridLayout(parent);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    parent->setAutoFillBackground(true);
    QPalette white = parent->palette();
    white.setColor(QPalette::Window, Qt::white);
    parent->setPalette(white);
    struct Dial_Place {
        Zendar_Dial** Dial;
        QLabel** Caption;
        QLabel** Digits;
        const char* Name;
        Dial_Scale Scale;
        int Size;
        int Row, Column, Span;
        QColor Colour;
    };
    const QColor teal(0x00, 0x80, 0x80), maroon(0x80, 0x00, 0x00);
    const Dial_Place dials[] = {
        { &Image_TempVap, &Label_TempVap, &Label_TempVap_Dig, "TempVap", Zendar_Dials::Temperature, 105, 0, 0, 1,
            maroon },
        { &Image_RPM, &Label_RPM, &Label_RPM_Dig, "RPM", Zendar_Dials::RPM, 117, 0, 1, 1, Qt::blue },
        { &Image_TempGas, &Label_TempGas, &Label_TempGas_Dig, "TempGas", Zendar_Dials::Temperature, 105, 0, 2, 1,
            maroon },
        { &Image_PressDiff, &Label_PressDiff, &Label_PressDiff_Dig, "PressDiff", Zendar_Dials::Pressure, 105, 3, 0, 1,
            teal },
        { &Image_PressVap, &Label_PressVap, &Label_PressVap_Dig, "PressVap", Zendar_Dials::Pressure, 73, 3, 1, 1,
            teal },
        { &Image_PressColl, &Label_PressColl, &Label_PressColl_Dig, "PressColl", Zendar_Dials::Pressure, 73, 6, 0, 1,
            teal },
        { &Image_Power, &Label_Power, &Label_Power_Dig, "Power", Zendar_Dials::Power, 105, 3, 2, 1, teal },
    };
    for (const Dial_Place& d : dials) {
        const QByteArray name(d.Name);
        *d.Dial = new Zendar_Dial(d.Scale, d.Size, parent);
        (*d.Dial)->setObjectName(QStringLiteral("Image_") + QLatin1String(name));
        (*d.Dial)->Set_Needle_Colour(d.Colour);
        // Captions wrap, and take a smaller font rather than clip, in the smallest window.
        *d.Caption = new Zendar_Caption(parent);
        (*d.Caption)->setObjectName(QStringLiteral("Label_") + QLatin1String(name));
        *d.Digits = Named<QLabel>(parent, ("Label_" + name + "_Dig").constData());
        for (QLabel* label : { *d.Caption, *d.Digits }) {
            label->setAlignment(Qt::AlignCenter);
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, d.Colour);
            label->setPalette(palette);
        }
        layout->addWidget(*d.Caption, d.Row, d.Column);
        layout->addWidget(*d.Dial, d.Row + 1, d.Column);
        layout->addWidget(new Value_Slot(*d.Digits), d.Row + 2, d.Column);
    }
    Label_Lambda = Named<Wrapped_Label>(parent, "Label_Lambda");
    Label_lambda_Dig = Named<QLabel>(parent, "Label_lambda_Dig");
    Image_Lambda = new Zendar_Trend(parent);
    Image_Lambda->setObjectName(QStringLiteral("Image_Lambda"));
    Image_Lambda->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    const QColor purple(0x80, 0x00, 0x80);
    for (QLabel* label : { Label_Lambda, Label_lambda_Dig }) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, purple);
        label->setPalette(palette);
    }
    Label_Lambda->setWordWrap(true);
    Label_Lambda->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* lambda_head = new QHBoxLayout;
    lambda_head->addWidget(Label_Lambda, 1);
    lambda_head->addWidget(new Value_Slot(Label_lambda_Dig));
    auto* lambda = new QVBoxLayout;
    lambda->addLayout(lambda_head);
    lambda->addWidget(Image_Lambda, 1);
    layout->addLayout(lambda, 6, 1, 3, 2);
    for (int row : { 1, 4, 7 })
        layout->setRowStretch(row, 1);
    for (int column : { 0, 1, 2 })
        layout->setColumnStretch(column, 1);
}

void TForm_Zendar::Build_Start(QWidget* parent)
{
    auto* layout = new QVBoxLayout(parent);
    auto* head = new QHBoxLayout;
    Label_Btn_Start = Named<QPushButton>(parent, "Label_Btn_Start");
    Label_Btn_Start->setMinimumSize(110, 40);
    QFont big = Label_Btn_Start->font();
    big.setPointSize(big.pointSize() + 4);
    Label_Btn_Start->setFont(big);
    head->addWidget(Label_Btn_Start);
    Image_Wait_Time = new Zendar_Wait_Spinner(parent);
    Image_Wait_Time->setObjectName(QStringLiteral("Image_Wait_Time"));
    Image_Wait_Time->hide();
    head->addWidget(Image_Wait_Time);
    // The check step's two measured values.
    Panel_Msg_Data = Named<QWidget>(parent, "Panel_Msg_Data");
    auto* data = new QHBoxLayout(Panel_Msg_Data);
    data->setContentsMargins(0, 0, 0, 0);
    Panel_Msg_Data1 = Status_Label(Panel_Msg_Data, "Panel_Msg_Data1", 60);
    Panel_Msg_Data2 = Status_Label(Panel_Msg_Data, "Panel_Msg_Data2", 60);
    data->addWidget(Panel_Msg_Data1);
    data->addWidget(Panel_Msg_Data2);
    Panel_Msg_Data->hide();
    head->addWidget(Panel_Msg_Data, 1);
    head->addStretch();
    Panel_Btn_Ignore = Named<QWidget>(parent, "Panel_Btn_Ignore");
    auto* ignore = new QHBoxLayout(Panel_Btn_Ignore);
    ignore->setContentsMargins(0, 0, 0, 0);
    Label_Btn_Ignore = Named<QPushButton>(Panel_Btn_Ignore, "Label_Btn_Ignore");
    Label_Btn_Ignore->setMinimumSize(90, 40);
    ignore->addWidget(Label_Btn_Ignore);
    Panel_Btn_Ignore->hide();
    head->addWidget(Panel_Btn_Ignore);
    layout->addLayout(head);
    Gauge_ACB_Process = Named<QProgressBar>(parent, "Gauge_ACB_Process");
    Gauge_ACB_Process->setRange(0, 50000);
    Gauge_ACB_Process->setTextVisible(false);
    Gauge_ACB_Process->setMaximumHeight(8);
    Gauge_ACB_Process->hide();
    layout->addWidget(Gauge_ACB_Process);
    Label_MSG = Named<Wrapped_Label>(parent, "Label_MSG");
    Label_MSG->setWordWrap(true);
    Label_MSG->setAutoFillBackground(true);
    Label_MSG->setFrameShape(QFrame::Panel);
    Label_MSG->setMargin(6);
    Label_MSG->setAlignment(Qt::AlignCenter);
    Label_MSG->setMinimumHeight(56);
    layout->addWidget(Label_MSG, 1);
}

void TForm_Zendar::Build_Diagram(QWidget* parent)
{
    auto* layout = new QGridLayout(parent);
    Label_Diagram = Named<QLabel>(parent, "Label_Diagram");
    Label_D_Offset = Named<QLabel>(parent, "Label_D_Offset");
    Panel_D_Offset = Status_Label(parent, "Panel_D_Offset", 50);
    Label_D_Angl = Named<QLabel>(parent, "Label_D_Angl");
    Panel_D_Angl = Status_Label(parent, "Panel_D_Angl", 50);
    Label_Btn_CLB_Default = Named<QPushButton>(parent, "Label_Btn_CLB_Default");
    Image_Diagram = new Zendar_Diagram(parent);
    Image_Diagram->setObjectName(QStringLiteral("Image_Diagram"));
    Image_Diagram->Map = &Context.Calibration.Map;
    layout->addWidget(Label_Diagram, 0, 0, 1, 3);
    layout->addWidget(Image_Diagram, 1, 0, 4, 1);
    Map_Arrows = std::make_unique<Zendar_Map_Arrows>(Context.Calibration.Map);
    UpDown_D_Offset = Build_Map_Arrows(parent, "UpDown_D_Offset", Zendar_Map_Arrows::Arrow::Offset);
    UpDown_D_Angl = Build_Map_Arrows(parent, "UpDown_D_Angl", Zendar_Map_Arrows::Arrow::Angle);
    layout->addWidget(Label_D_Offset, 1, 1);
    layout->addWidget(Panel_D_Offset, 1, 2);
    layout->addWidget(UpDown_D_Offset, 1, 3);
    layout->addWidget(Label_D_Angl, 2, 1);
    layout->addWidget(Panel_D_Angl, 2, 2);
    layout->addWidget(UpDown_D_Angl, 2, 3);
    layout->addWidget(Label_Btn_CLB_Default, 3, 1, 1, 3);
    layout->setRowStretch(4, 1);
    layout->setColumnStretch(0, 1);
}

QWidget* TForm_Zendar::Build_Map_Arrows(QWidget* parent, const char* name, Zendar_Map_Arrows::Arrow arrow)
{
    auto* arrows = Named<QWidget>(parent, name);
    auto* layout = new QHBoxLayout(arrows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const bool right : { false, true }) {
        auto* button = new QToolButton(arrows);
        button->setObjectName(QLatin1String(name) + (right ? QStringLiteral("_Right") : QStringLiteral("_Left")));
        button->setArrowType(right ? Qt::RightArrow : Qt::LeftArrow);
        button->setAutoRepeat(true);
        button->setFixedSize(18, 18);
        layout->addWidget(button);
        // While held the button repeats its press; only the last release ends the hold.
        connect(button, &QToolButton::pressed, this, [this, arrow, right] {
            Map_Arrows->Step(arrow, right, Context.Link.Firmware_Version);
            Zendar_Show_Map_Offset_Angle();
        });
        connect(button, &QToolButton::released, this, [this, button] {
            if (button->isDown())
                return;
            const int code = Map_Arrows->Release();
            if (code == 0)
                return;
            Variable.Map_Edit_Pending_Zendar = true;
            Transmit_Item(uint8_t(code));
        });
    }
    return arrows;
}

void TForm_Zendar::Build_Config(QWidget* parent)
{
    auto* layout = new QGridLayout(parent);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setVerticalSpacing(3);
    Label_Config = Named<QLabel>(parent, "Label_Config");
    Label_Inject_Type = Named<QLabel>(parent, "Label_Inject_Type");
    ComboBox_Inject_Type = Named<QComboBox>(parent, "ComboBox_Inject_Type");
    Label_Inject_Num = Named<QLabel>(parent, "Label_Inject_Num");
    UpDown_Inject_Num = Named<QSpinBox>(parent, "UpDown_Inject_Num");
    Typed_Spin_Entry(UpDown_Inject_Num);
    Label_Level_Type = Named<QLabel>(parent, "Label_Level_Type");
    ComboBox_Level_Type = Named<QComboBox>(parent, "ComboBox_Level_Type");
    Image_CheckBox_Virtual_RPM_Check = Named<QCheckBox>(parent, "Image_CheckBox_Virtual_RPM_Check");
    Label_Virtual_RPM = Named<QLabel>(parent, "Label_Virtual_RPM");
    Image_CheckBox_GasType_CNG_Check = Named<QCheckBox>(parent, "Image_CheckBox_GasType_CNG_Check");
    Label_GasType_CNG = Named<QLabel>(parent, "Label_GasType_CNG");
    Label_GasType_CNG->setText(QStringLiteral("CNG"));
    Label_ACB_Script_Mode = Named<QLabel>(parent, "Label_ACB_Script_Mode");
    ComboBox_ACB_Script = Named<QComboBox>(parent, "ComboBox_ACB_Script");
    layout->addWidget(Label_Config, 0, 0, 1, 2);
    layout->addWidget(Label_Inject_Type, 1, 0);
    layout->addWidget(ComboBox_Inject_Type, 1, 1);
    layout->addWidget(Label_Inject_Num, 2, 0);
    layout->addWidget(UpDown_Inject_Num, 2, 1);
    layout->addWidget(Label_Level_Type, 3, 0);
    layout->addWidget(ComboBox_Level_Type, 3, 1);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(Image_CheckBox_Virtual_RPM_Check);
    boxes->addWidget(Label_Virtual_RPM);
    boxes->addStretch();
    boxes->addWidget(Image_CheckBox_GasType_CNG_Check);
    boxes->addWidget(Label_GasType_CNG);
    layout->addLayout(boxes, 4, 0, 1, 2);
    layout->addWidget(Label_ACB_Script_Mode, 5, 0);
    layout->addWidget(ComboBox_ACB_Script, 5, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(6, 1);
    UpDown_Inject_Num->setRange(4, 8);
    // Clicking the label toggles its box.
    for (QLabel* label : { Label_Virtual_RPM, Label_GasType_CNG })
        label->installEventFilter(this);
}

void TForm_Zendar::Build_Buttons(QWidget* parent)
{
    auto* layout = new QVBoxLayout(parent);
    layout->setSpacing(2);
    const std::pair<QPushButton**, const char*> buttons[] = {
        { &Label_Btn_About, "Label_Btn_About" },
        { &Label_Btn_Scheme, "Label_Btn_Scheme" },
        { &Label_Btn_Setting, "Label_Btn_Setting" },
        { &Label_Btn_Loader, "Label_Btn_Loader" },
        { &Label_Btn_Injection, "Label_Btn_Injection" },
        { &Label_Btn_OSC, "Label_Btn_OSC" },
        { &Label_Btn_Errors, "Label_Btn_Errors" },
        { &Label_Btn_Password, "Label_Btn_Password" },
    };
    for (const auto& [slot, name] : buttons) {
        *slot = Named<QPushButton>(parent, name);
        (*slot)->setMinimumWidth(90);
        layout->addWidget(*slot);
    }
    layout->addStretch();

    Panel_Control = Named<QWidget>(Panel_Zendar, "Panel_Control");
    auto* control = new QVBoxLayout(Panel_Control);
    control->setContentsMargins(0, 0, 0, 0);
    Panel_Pult = new Zendar_Pult(Panel_Control);
    Panel_Pult->setObjectName(QStringLiteral("Panel_Pult"));
    Label_Pult_Vireto = Named<QLabel>(Panel_Pult, "Label_Pult_Vireto");
    Label_Pult_Vireto->setAlignment(Qt::AlignCenter);
    auto* pult_layout = new QVBoxLayout(Panel_Pult);
    pult_layout->setContentsMargins(2, 2, 2, 2);
    pult_layout->addStretch();
    pult_layout->addWidget(Label_Pult_Vireto);
    auto* pult_buttons = new QHBoxLayout;
    Label_Btn_Pult_Gas = Named<QPushButton>(Panel_Control, "Label_Btn_Pult_Gas");
    Label_Btn_Pult_Gas->setText(QStringLiteral("G"));
    Label_Btn_Pult_Petrol = Named<QPushButton>(Panel_Control, "Label_Btn_Pult_Petrol");
    Label_Btn_Pult_Petrol->setText(QStringLiteral("P"));
    pult_buttons->addWidget(Label_Btn_Pult_Gas);
    pult_buttons->addWidget(Label_Btn_Pult_Petrol);
    control->addWidget(Panel_Pult, 1);
    control->addLayout(pult_buttons);
    connect(Label_Btn_Pult_Gas, &QPushButton::clicked, this, [this] {
        if (Context.Live.Work_State != Work_State_Gas)
            Set_Pending_Request(Request_Automatic);
    });
    connect(Label_Btn_Pult_Petrol, &QPushButton::clicked, this, [this] { Set_Pending_Request(Request_Petrol); });
}

void TForm_Zendar::Build_Injectors(QWidget* parent)
{
    auto* layout = new QHBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    Panel_Petrol = Framed(parent, "Panel_Petrol");
    Panel_Gas = Framed(parent, "Panel_Gas");
    Panel_GEN_Jets = Framed(parent, "Panel_GEN_Jets");
    QWidget* jets = Panel_GEN_Jets;
    Label_Petrol = Named<QLabel>(Panel_Petrol, "Label_Petrol");
    Label_Gas = Named<QLabel>(Panel_Gas, "Label_Gas");
    auto* petrol = new QGridLayout(Panel_Petrol);
    auto* gas = new QGridLayout(Panel_Gas);
    // Tight rows: the quick setup above needs the height in the smallest window.
    for (QGridLayout* grid : { petrol, gas }) {
        grid->setContentsMargins(6, 3, 6, 3);
        grid->setVerticalSpacing(2);
    }
    petrol->addWidget(Label_Petrol, 0, 0, 1, 4);
    gas->addWidget(Label_Gas, 0, 0, 1, 4);
    for (int i = 0; i < 8; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        Panel_Petrol_Time[size_t(i)] = Status_Label(Panel_Petrol, ("Panel_Petrol_Time" + n).constData(), 44);
        Panel_Gas_Time[size_t(i)] = Status_Label(Panel_Gas, ("Panel_Gas_Time" + n).constData(), 44);
        Button_Gas_Inject[size_t(i)] = Named<QPushButton>(Panel_Gas, ("Button_Gas_Inject" + n).constData());
        Button_Gas_Inject[size_t(i)]->setCheckable(true);
        Button_Gas_Inject[size_t(i)]->setText(QString::number(i + 1));
        Button_Gas_Inject[size_t(i)]->setMinimumWidth(30);
        const int row = 1 + (i / 4) * 2;
        petrol->addWidget(new Value_Slot(Panel_Petrol_Time[size_t(i)]), row, i % 4);
        gas->addWidget(new Value_Slot(Panel_Gas_Time[size_t(i)]), row, i % 4);
        gas->addWidget(Button_Gas_Inject[size_t(i)], row + 1, i % 4);
        connect(Button_Gas_Inject[size_t(i)], &QPushButton::clicked, this, [this] { Zendar_Gas_Injector_Pressed(); });
        // Every way a button goes down or up (a press, a hot key, the check, the link's own state) tells the link
        // which injectors a forcing request names.
        connect(
            Button_Gas_Inject[size_t(i)], &QPushButton::toggled, this, [this] { Zendar_Injector_Buttons_Changed(); });
    }
    // The panels keep their rows together at the top when the window grows.
    petrol->setRowStretch(5, 1);
    gas->setRowStretch(5, 1);
    Button_Gas_Inject_All = Named<QPushButton>(Panel_Gas, "Button_Gas_Inject_All");
    Button_Gas_Inject_All->setCheckable(true);
    Button_Gas_Inject_All->setText(QStringLiteral("A"));
    gas->addWidget(Button_Gas_Inject_All, 0, 4, 5, 1);
    connect(Button_Gas_Inject_All, &QPushButton::clicked, this, [this] { Zendar_Toggle_All_Gas_Injectors(); });
    auto* jets_layout = new QVBoxLayout(jets);
    Label_GEN_Jets = Named<Wrapped_Label>(jets, "Label_GEN_Jets");
    Label_GEN_Jets->setWordWrap(true);
    Label_GEN_Jets->setAlignment(Qt::AlignCenter);
    Image_GEN_Jets = Named<QLabel>(jets, "Image_GEN_Jets");
    Image_GEN_Jets->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    Image_GEN_Jets->setFixedHeight(24);
    // A hidden bar keeps its place, so the panels beside it do not move.
    QSizePolicy keep = Image_GEN_Jets->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    Image_GEN_Jets->setSizePolicy(keep);
    Image_GEN_Jets->installEventFilter(this);
    jets_layout->addWidget(Label_GEN_Jets);
    jets_layout->addWidget(Image_GEN_Jets);
    jets_layout->addStretch();
    layout->addWidget(Panel_Petrol, 4);
    layout->addWidget(Panel_Gas, 5);
    layout->addWidget(jets, 2);
}

void TForm_Zendar::Build_Status_Bar(QWidget* parent)
{
    auto* layout = new QHBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    Button_Select_ComPort = Named<QPushButton>(parent, "Button_Select_ComPort");
    Button_Select_ComPort->setText(QStringLiteral("I"));
    Button_Select_ComPort->setFixedWidth(22);
    auto panel = [parent](const char* name, int width, Qt::TextElideMode elide = Qt::ElideRight) {
        auto* label = new Zendar_Status_Panel(parent, elide);
        label->setObjectName(QLatin1String(name));
        label->setMinimumWidth(width);
        return label;
    };
    // The status bar's texts keep their own font size in every window size; each panel is as wide as its text
    // needs, and the port (a device path) gives way first, keeping the device's name.
    QFont plain = parent->font();
    plain.setBold(false);
    parent->setFont(plain);
    Panel_ProtokolStatus = panel("Panel_ProtokolStatus", 22);
    Panel_ProtokolStatus->setFixedWidth(22);
    Panel_PortStatus = panel("Panel_PortStatus", 60, Qt::ElideLeft);
    Panel_ConnectStatus = panel("Panel_ConnectStatus", 70);
    Panel_ConnectStatus_PerCent = panel("Panel_ConnectStatus_PerCent", 40);
    Panel_ConnectStatus_PerCent->Set_Widest_Text(QStringLiteral("100%"));
    Panel_ProgramVersion = panel("Panel_ProgramVersion", 50);
    Panel_ProgramDate = panel("Panel_ProgramDate", 50);
    Panel_WorkGasStatus = panel("Panel_WorkGasStatus", 50);
    Panel_WorkPetrolStatus = panel("Panel_WorkPetrolStatus", 50);
    Panel_ErrorStatus = panel("Panel_ErrorStatus", 160);
    Panel_ErrorStatus->hide();
    Gauge_Transmit = Named<QProgressBar>(parent, "Gauge_Transmit");
    Gauge_Transmit->setRange(0, 50);
    Gauge_Transmit->setMaximumWidth(80);
    Gauge_Transmit->hide();
    Panel_ModeStatus = panel("Panel_ModeStatus", 50);
    layout->addWidget(Button_Select_ComPort);
    layout->addWidget(Panel_ProtokolStatus);
    layout->addWidget(Panel_PortStatus, 1);
    layout->addWidget(Panel_ConnectStatus);
    layout->addWidget(new Value_Slot(Panel_ConnectStatus_PerCent));
    layout->addWidget(Panel_ProgramVersion);
    layout->addWidget(Panel_ProgramDate);
    layout->addWidget(Panel_WorkGasStatus);
    layout->addWidget(Panel_WorkPetrolStatus);
    layout->addWidget(Panel_ErrorStatus, 2);
    layout->addWidget(Gauge_Transmit);
    layout->addWidget(Panel_ModeStatus);
    connect(Button_Select_ComPort, &QPushButton::clicked, this,
        [this] { Context.Link_Control_Ptr()->Start_Port_Search(); });
}

void TForm_Zendar::FormCreate()
{
    Program_Start_Up start_up(Program_Variant::Zendar);
    start_up.Base_Folder = QDir::currentPath();
    start_up.Capture_Window_State = [this](Settings_Class& s) {
        s.Position_Top = y();
        s.Position_Left = x();
    };
    start_up.Display = this;
    start_up.Timer = this;
    Start_Up_Program(Context, start_up);
    Zendar_Settings_Create(*Context.Settings, Variable.Settings_Own, Zendar_Constant::Model_Display_Names);
    Title = Context.Paths.Program_Name + QStringLiteral("  Version ") + QLatin1String(Version_Text)
        + QStringLiteral("  Date ") + QLatin1String(Version_Date);
    setWindowTitle(Title);
    QApplication::setApplicationDisplayName(
        Context.Paths.Program_Name + QStringLiteral("  V") + QLatin1String(Version_Text));
    setMinimumSize(780, 520);
    resize(780, 520);

    QStringList types = Injector_Type_List();
    types.removeLast(); // "ANOTHER" is not offered here
    ComboBox_Inject_Type->addItems(types);
    QStringList levels = Level_Type_List(true);
    levels.removeAt(Software_Level_Sensor_Index - 1);
    ComboBox_Level_Type->addItems(levels);

    Zendar_Init_Pult();
    Colour_Panel(Panel_Petrol, Qt::yellow, Qt::black);
    Colour_Panel(Panel_Gas, Qt::green, Qt::black);
    CFG_Apply_Lambda_Type(*Context.Configuration);
    Image_Lambda->Trend.Reset(Lambda_Trend_Width, Lambda_Trend_Height,
        Lambda_Trend::Valid_Lambda_Factor(Context.Configuration->Lambda_Scale));
    Zendar_Apply_Main_Captions();
    Zendar_Enable_Main_Controls(false);
    Zendar_Show_Live_Data();
    Zendar_Show_Map_Offset_Angle();
    Zendar_Draw_Wait_Animation();
    Context.Status_Ring->Last_Status = 0xC0;
    Show_Check_Message(Text_Of(QStringLiteral("MSG_Start")));
    Check = std::make_unique<Zendar_Check_Window_Host>(*this, Context);
    connect(Label_Btn_Start, &QPushButton::clicked, this, [this] { Ask_Start_Stop_Check_Script(); });
    connect(Label_Btn_Ignore, &QPushButton::clicked, this, [this] {
        Check->Script.Ignore_Check_Step();
        Check->Sync_Running();
    });
    Show_Disconnected_State();
    Start_Maximised = Context.Settings->Full_Screen;
    if (!Start_Maximised)
        move(Context.Settings->Position_Left, Context.Settings->Position_Top);
}

void TForm_Zendar::Show_Placed()
{
    if (Start_Maximised)
        showMaximized();
    else
        show();
}

void TForm_Zendar::Post_Start_Step()
{
    const Program_Paths& paths = Context.Paths;
    const QString icon_file = paths.Base_Folder + QLatin1Char('/') + paths.Program_Name + QStringLiteral(".ico");
    if (paths.Is_Other_Edition() && QFile::exists(icon_file)) {
        const QIcon icon(icon_file);
        if (!icon.isNull())
            QApplication::setWindowIcon(icon);
    }
    const Settings_Class& settings = *Context.Settings;
    // A listed port goes before the search; a busy port, or one the system does not list yet (an adapter plugged
    // in later), is tried again every second.
    Configured_Port_Rules rules;
    rules.Search_First = false;
    rules.Retry_Absent = true;
    Program_Shell::Open_Configured_Port(*Context.Link_Control_Ptr(), settings, rules);
    if (settings.UpDate)
        Start_Updater(Context.Install_Folder, paths.Program_Name, paths.Product_Name, *Context.Starter);
}

void TForm_Zendar::Zendar_Exit()
{
    if (Exited)
        return;
    Exited = true;
    if (Check)
        Check->Stop_Before_Exit();
    // The samples recorded since the last block are kept.
    if (Windows && Windows->Form_OSC)
        Windows->Form_OSC->OSC_Exit();
    Link_Control& link = *Context.Link_Control_Ptr();
    link.Stop_Link_Timers();
    // Zendar writes its settings at every exit, whatever Save_by_Closed says.
    const bool written = !Context.Settings || Zendar_Settings_Exit_Write(*Context.Settings, Variable.Settings_Own);
    if (!written) {
        qWarning("Settings not written: %s", qUtf8Printable(Context.Settings->Settings_Error));
        Leave_Unsaved_Settings_Note(Context.Settings->Settings_File_Path(), Context.Settings->Settings_Error);
    }
    Port_Watch.Port_Closed_On_Purpose();
    if (link.Port_Is_Open())
        link.Close_Port();
    QString error;
    if (Replace_Loader_Program(Context.Paths.Install_Folder, &error) == Loader_Replace_Result::Failed)
        qWarning("Loader not replaced: %s", qUtf8Printable(error));
}

QString TForm_Zendar::Text_Of(const QString& key) const
{
    return Context.Lang_Text(key);
}

void TForm_Zendar::Set_Pending_Request(uint8_t code)
{
    if (Context.Link_Owner)
        Context.Link_Owner->Loop().Set_Pending_Request(code);
}

void TForm_Zendar::Colour_Label(QWidget* label, int colour_item)
{
    if (!Context.Language)
        return;
    const Color_Items& colours = Context.Language->Colors();
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, Colour_To_QColor(colours.Get_Color_Item(colour_item), palette));
    palette.setColor(QPalette::WindowText, Colour_To_QColor(colours.Get_Color_Item(colour_item + 1), palette));
    label->setPalette(palette);
}

void TForm_Zendar::Colour_Panel(QWidget* panel, const QColor& background, const QColor& text)
{
    QPalette palette = panel->palette();
    if (background.isValid()) {
        palette.setColor(QPalette::Window, background);
        palette.setColor(QPalette::WindowText, text);
    } else {
        palette = QPalette();
    }
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
}

void TForm_Zendar::Show_Check_Message(const QString& text)
{
    Label_MSG->setText(text);
    Colour_Panel(Label_MSG, QColor(0xDD, 0xEE, 0xFF), Qt::black);
}

void TForm_Zendar::Zendar_Apply_Main_Captions()
{
    const Text_Of_Key text = [this](const QString& key) { return Text_Of(key); };
    for (const Caption_Entry& entry : Zendar_Main_Captions())
        if (auto* label = findChild<QLabel*>(QLatin1String(entry.Control)))
            label->setText(Compose_Caption(entry, text));
        else if (auto* button = findChild<QPushButton*>(QLatin1String(entry.Control)))
            button->setText(Compose_Caption(entry, text));
    Label_Btn_Start->setText(Start_Caption(Check_Running(), text));
    ACB_Fill_Script_List();
    Zendar_Show_Link_State();
    Zendar_Apply_Main_Hints();
}

void TForm_Zendar::Zendar_Apply_Font_To_Control(QWidget* control, bool name, bool, bool, bool, bool) const
{
    if (!control || !name || !Context.Settings)
        return;
    const Settings_Class& settings = *Context.Settings;
    const QString family = settings.Program_Code_Page().Decode(settings.Language_Font_Name);
    if (family.isEmpty())
        return;
    QFont font = control->font();
    font.setFamily(family);
    control->setFont(font);
}

void TForm_Zendar::Zendar_Apply_Font_Windows()
{
    for (const Zendar_Font_Window& entry : Zendar_Font_Windows()) {
        QWidget* window = entry.Window == std::string_view("Form_Zendar") ? this : nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (!window && top->objectName() == QLatin1String(entry.Window))
                window = top;
        if (!window)
            continue;
        if (entry.Window_Itself)
            Zendar_Set_Control_Font(window);
        for (const char* name : entry.Controls)
            if (auto* control = window->findChild<QWidget*>(QLatin1String(name)))
                Zendar_Set_Control_Font(control);
    }
}

void TForm_Zendar::Zendar_Set_Caption_English_Menu(QWidget* window, const QString& key) const
{
    if (!window || !Context.Language)
        return;
    if (const std::optional<QString> caption = Context.Language->Language().English_Menu_Caption(key))
        window->setWindowTitle(*caption);
}

void TForm_Zendar::Zendar_Apply_Menu_Language()
{
    if (Windows && Windows->Form_DTB && Context.Language)
        Windows->Form_DTB->setWindowTitle(Context.Language->Language().Get_Menu_Text_Once(QStringLiteral("DTB_Form")));
    Zendar_Apply_Main_Hints();
}

void TForm_Zendar::Zendar_Apply_Main_Hints()
{
    // Hints follow the "English menu" option; the captions stay in the chosen language.
    const Text_Of_Key text = [this](const QString& key) {
        return Context.Language ? Context.Language->Language().Get_Menu_Text_Once(key) : key;
    };
    const Settings_Class& settings = *Context.Settings;
    // Hints show only while the setting is on; wrapped to its line length.
    auto hint = [&](QWidget* control, const QString& hint_text) {
        control->setToolTip(settings.Show_Hint ? Wrap_Hint_Text(hint_text, settings.Hint_Length) : QString());
    };
    for (const Hint_Entry& entry : Zendar_Main_Hints())
        if (auto* control = findChild<QWidget*>(QLatin1String(entry.Control)))
            hint(control, text(QLatin1String(entry.Key)));
    hint(Button_Gas_Inject_All, All_Injectors_Hint(text));
    for (QWidget* control : std::initializer_list<QWidget*> { Label_GasType_CNG, Image_CheckBox_GasType_CNG_Check })
        hint(control, Gas_Type_Hint(text));
    // Each injector button names its hot key.
    static const char* const Hot_Keys = "ZXCVBN";
    const QString injector = text(QStringLiteral("Button_Gas_Fors_Hint"));
    for (int i = 0; i < 8; ++i) {
        const QString key
            = i < 6 ? QStringLiteral("\"") + QLatin1Char(Hot_Keys[i]) + QStringLiteral("\" - ") : QString();
        hint(Button_Gas_Inject[size_t(i)], key + QString::number(i + 1) + QLatin1Char(' ') + injector);
    }
}

// ---- Controls and states ----

void TForm_Zendar::Zendar_Enable_Main_Controls(bool enabled)
{
    for (QWidget* control : std::initializer_list<QWidget*> { Label_Btn_Start, Label_Virtual_RPM,
             Image_CheckBox_Virtual_RPM_Check, Label_GasType_CNG, Image_CheckBox_GasType_CNG_Check, Panel_D_Offset,
             Label_D_Offset, UpDown_D_Offset, Panel_D_Angl, Label_D_Angl, UpDown_D_Angl, Label_Btn_CLB_Default,
             Label_Btn_Pult_Gas, Label_Btn_Pult_Petrol, Label_Btn_Injection })
        control->setEnabled(enabled);
    const bool virtual_rpm = enabled && Quick_Setup().Virtual_RPM_Enabled;
    for (QWidget* control : std::initializer_list<QWidget*> { Label_Virtual_RPM, Image_CheckBox_Virtual_RPM_Check })
        control->setEnabled(virtual_rpm);
    // The check step's data, spinner and progress belong to a running automatic calibration.
    const bool calibrating = enabled && Context.Run.ACB_Run;
    for (QWidget* control : std::initializer_list<QWidget*> { Panel_Msg_Data, Image_Wait_Time, Gauge_ACB_Process })
        control->setVisible(calibrating);
    Zendar_Enable_Gas_Injector_Buttons(enabled);
    if (Windows) {
        if (Variable.CLB_Window_Open && Windows->Form_CLB)
            Windows->Form_CLB->close();
        if (Variable.CFG_Window_Open && Windows->Form_CFG)
            Windows->Form_CFG->close();
    }
}

void TForm_Zendar::Zendar_Jets_Prepare()
{
    int minimum = 0;
    int maximum = 0;
    if (Context.Configuration)
        Injector_Idle_Time_Range(
            Option_Index(Context.Configuration->Inject_Type, Injector_Type_List()), minimum, maximum);
    Jet_Zones = GEN_Jets_Prepare(minimum, maximum, Image_GEN_Jets->width());
    Jets_Drawn = {};
    Image_GEN_Jets->clear();
}

void TForm_Zendar::Zendar_Jets_Draw()
{
    // Only at idle, and only for a type with a recommended range.
    const Live_State& live = Context.Live;
    if (live.Engine_Speed >= GEN_Jets_Hide_RPM || !Jet_Zones.Valid) {
        Image_GEN_Jets->setVisible(false);
        return;
    }
    // Drawn again only when the marker or the zones moved, not at every reply.
    const std::array<int, 4> drawn
        = { live.Average_Gas_Time, Jet_Zones.Width, Jet_Zones.Base, Image_GEN_Jets->height() };
    if (drawn != Jets_Drawn || Image_GEN_Jets->pixmap().isNull()) {
        Jets_Drawn = drawn;
        Image_GEN_Jets->setPixmap(QPixmap::fromImage(
            Draw_Injector_Size_Bar(Jet_Zones, Image_GEN_Jets->height(), live.Average_Gas_Time, Jet_Colours)));
    }
    Image_GEN_Jets->setVisible(true);
}

Quick_Setup_Query TForm_Zendar::Quick_Setup() const
{
    if (Link_Host)
        return Link_Host->Quick_Setup();
    const bool petrol_pass = Context.Configuration && Context.Configuration->Petrol_Pass_ON;
    return Zendar_Quick_Setup_Query(nullptr, Context.Link.Firmware_Version, petrol_pass);
}

void TForm_Zendar::Zendar_Draw_Wait_Animation()
{
    Variable.Spinner_Step = Next_Spinner_Step(Variable.Spinner_Step);
    Image_Wait_Time->Step = Variable.Spinner_Step;
    Image_Wait_Time->update();
}

void TForm_Zendar::Zendar_Enable_Quick_Setup(bool enabled)
{
    for (QWidget* control :
        std::initializer_list<QWidget*> { ComboBox_Inject_Type, ComboBox_Level_Type, UpDown_Inject_Num })
        control->setEnabled(enabled);
}

void TForm_Zendar::Zendar_Enable_Gas_Injector_Buttons(bool enabled)
{
    Button_Gas_Inject_All->setEnabled(enabled);
    for (QPushButton* button : Button_Gas_Inject)
        button->setEnabled(enabled);
}

void TForm_Zendar::Zendar_Enable_Param_Control(int code, bool enabled)
{
    Label_Btn_CLB_Default->setEnabled(enabled);
    switch (code) {
    case 70:
        ComboBox_Inject_Type->setEnabled(enabled);
        UpDown_Inject_Num->setEnabled(enabled);
        break;
    case 83:
        ComboBox_Level_Type->setEnabled(enabled);
        break;
    case 92:
        Label_GasType_CNG->setEnabled(enabled);
        Image_CheckBox_GasType_CNG_Check->setEnabled(enabled);
        break;
    case Zendar_Map_Arrows::Offset_Code:
        UpDown_D_Offset->setEnabled(enabled);
        break;
    case Zendar_Map_Arrows::Angle_Code:
        UpDown_D_Angl->setEnabled(enabled);
        break;
    case 159:
        Label_Virtual_RPM->setEnabled(enabled);
        Image_CheckBox_Virtual_RPM_Check->setEnabled(enabled);
        break;
    default:
        break;
    }
}

void TForm_Zendar::Zendar_Set_Gas_Injector_Buttons(bool down)
{
    Button_Gas_Inject_All->setChecked(down);
    const int count = Injector_Buttons_For(Context.Configuration ? Context.Configuration->Inject_Num : 4);
    for (int i = 0; i < count; ++i)
        Button_Gas_Inject[size_t(i)]->setChecked(down);
}

bool TForm_Zendar::Zendar_Any_Gas_Injector_On()
{
    const int count = Injector_Buttons_For(Context.Configuration ? Context.Configuration->Inject_Num : 4);
    bool any = false;
    for (int i = 0; i < count; ++i)
        any = any || Button_Gas_Inject[size_t(i)]->isChecked();
    Button_Gas_Inject_All->setChecked(any);
    return any;
}

void TForm_Zendar::Zendar_Injector_Buttons_Changed()
{
    if (!Context.Link_Owner)
        return;
    const int count = Injector_Buttons_For(Context.Configuration ? Context.Configuration->Inject_Num : 4);
    Link_Controls& controls = Context.Link_Owner->Controls();
    for (size_t i = 0; i < controls.Gas_Force_Down.size(); ++i)
        controls.Gas_Force_Down[i] = int(i) < count && Button_Gas_Inject[i]->isChecked();
}

void TForm_Zendar::Zendar_Toggle_All_Gas_Injectors()
{
    if (!Context.Link.Link_Connected)
        return;
    const bool down = Button_Gas_Inject_All->isChecked();
    Zendar_Set_Gas_Injector_Buttons(down);
    Set_Pending_Request(down ? Request_Gas_Injectors_Forced : Request_Petrol);
}

void TForm_Zendar::Zendar_Gas_Injector_Pressed()
{
    if (!Zendar_Any_Gas_Injector_On())
        Set_Pending_Request(Request_Petrol);
    else if (Context.Link.Link_Connected)
        Set_Pending_Request(Request_Gas_Injectors_Forced);
}

void TForm_Zendar::Zendar_Injector_Hot_Key(int key)
{
    if (key == Qt::Key_A || key == Qt::Key_Asterisk) {
        if (Button_Gas_Inject_All->isEnabled()) {
            Button_Gas_Inject_All->toggle();
            Zendar_Toggle_All_Gas_Injectors();
        }
        return;
    }
    const int n = Injector_Hot_Key_Button(key);
    if (n == 0)
        return;
    const int count = Injector_Buttons_For(Context.Configuration ? Context.Configuration->Inject_Num : 4);
    QPushButton* button = Button_Gas_Inject[size_t(n - 1)];
    if (n > count || !button->isEnabled())
        return;
    button->toggle();
    Zendar_Gas_Injector_Pressed();
}

void TForm_Zendar::Toggle_Maximized()
{
    if (windowState().testFlag(Qt::WindowMaximized))
        showNormal();
    else
        showMaximized();
}

bool TForm_Zendar::RPM_Grid_Has_Keys() const
{
    return Windows && Windows->Form_CFG && Windows->Form_CFG->Grid_Editor
        && Windows->Form_CFG->Grid_Editor->RPM_Grid_Has_Keys();
}

bool TForm_Zendar::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // The RPM-dependence grid keeps the keys from its first edit until it is hidden.
    if (RPM_Grid_Has_Keys())
        return false;
    if (key == Qt::Key_Asterisk && !modifiers.testFlag(Qt::KeypadModifier))
        return false;
    switch (key) {
    case Qt::Key_Z:
    case Qt::Key_X:
    case Qt::Key_C:
    case Qt::Key_V:
    case Qt::Key_B:
    case Qt::Key_N:
    case Qt::Key_A:
    case Qt::Key_Asterisk:
        Zendar_Injector_Hot_Key(key);
        return true;
    case Qt::Key_F:
        Toggle_Maximized();
        return true;
    case Qt::Key_G:
        if (Context.Live.Work_State != Work_State_Gas)
            Set_Pending_Request(Request_Automatic);
        return true;
    case Qt::Key_P:
        Set_Pending_Request(Request_Petrol);
        return true;
    case Qt::Key_I:
        Zendar_Show_Scheme();
        return true;
    case Qt::Key_S:
        if (Label_Btn_Start->isEnabled())
            Ask_Start_Stop_Check_Script();
        return true;
    case Qt::Key_F10:
        Zendar_Exit();
        close();
        return true;
    default:
        return false;
    }
}

// ---- Displays ----

void TForm_Zendar::Zendar_Show_Live_Data()
{
    const Live_State& live = Context.Live;
    if (live.Work_State == Work_State_Gas && Panel_Pult->Panel.Follows_Level() && Context.Configuration) {
        const Configuration_Class& cfg = *Context.Configuration;
        // The SOFTWARE sensor lights the LEDs through the configuration window's level pictures instead.
        if (Level_Type_Index(cfg.Level_Type) != Software_Level_Sensor_Index) {
            const Pult_Level lit = Pult_Level_For(
                live.Level_Input, { cfg.Level1, cfg.Level2, cfg.Level3, cfg.Level4, cfg.Level5 }, cfg.Level_Invert);
            Zendar_Show_Level_LEDs(lit.Red, lit.Green);
        }
    }
    // Cleared values are no reading: the figures are blank and the needles rest.
    const auto text = [&live](double value, int decimals) { return live.Valid ? Decimal(value, decimals) : QString(); };
    Image_RPM->Set_Value(live.Engine_Speed);
    Label_RPM_Dig->setText(live.Valid ? QString::number(live.Engine_Speed) : QString());
    const std::pair<Zendar_Dial*, QLabel*> pressures[] = { { Image_PressVap, Label_PressVap_Dig },
        { Image_PressColl, Label_PressColl_Dig }, { Image_PressDiff, Label_PressDiff_Dig } };
    const int pressure_values[] = { live.Vaporizer_Pressure, live.Manifold_Pressure, live.Pressure_Difference };
    for (int i = 0; i < 3; ++i) {
        pressures[i].first->Set_Value(pressure_values[i]);
        pressures[i].second->setText(text(pressure_values[i] / 100.0, 2));
    }
    Image_TempVap->Set_Value(live.Vaporizer_Temperature);
    Label_TempVap_Dig->setText(text(live.Vaporizer_Temperature / 10.0, 1));
    Image_TempGas->Set_Value(live.Gas_Temperature);
    Label_TempGas_Dig->setText(text(live.Gas_Temperature / 10.0, 1));
    Image_Power->Set_Value(live.Power_Input);
    Label_Power_Dig->setText(text(live.Power_Input / 100.0, 2));
    Label_lambda_Dig->setText(text(live.Lambda_Input / 100.0, 2));

    const int count = Injector_Buttons_For(Context.Configuration ? Context.Configuration->Inject_Num : 4);
    for (int i = 0; i < 8; ++i) {
        const bool used = i < count;
        Panel_Petrol_Time[size_t(i)]->setVisible(used);
        Panel_Gas_Time[size_t(i)]->setVisible(used);
        Button_Gas_Inject[size_t(i)]->setVisible(used);
        Panel_Petrol_Time[size_t(i)]->setText(text(live.Shown_Petrol_Time[size_t(i)] / 1000.0, 2));
        Panel_Gas_Time[size_t(i)]->setText(text(live.Shown_Gas_Time[size_t(i)] / 1000.0, 2));
    }
    Zendar_Jets_Draw();
}

void TForm_Zendar::Zendar_Take_Live_Sample()
{
    Image_Lambda->Trend.Add(Context.Live.Lambda_Input);
    Image_Lambda->update();
}

void TForm_Zendar::Zendar_Show_Link_State()
{
    const bool open = Context.Link.Port_Open;
    const bool connected = Context.Link.Link_Connected;
    Colour_Panel(Panel_PortStatus, open ? Qt::green : Qt::red, open ? Qt::blue : Qt::white);
    if (connected) {
        Colour_Panel(Panel_ConnectStatus, Qt::green, Qt::blue);
        Colour_Panel(Panel_ProgramVersion, Qt::green, Qt::blue);
        Colour_Panel(Panel_ProgramDate, Qt::green, Qt::blue);
        Colour_Panel(Panel_WorkGasStatus, Qt::green, Qt::black);
        Colour_Panel(Panel_WorkPetrolStatus, Qt::yellow, Qt::black);
    } else {
        Colour_Panel(Panel_ConnectStatus, Qt::red, Qt::white);
        for (QWidget* panel : std::initializer_list<QWidget*> { Panel_ProgramVersion, Panel_ProgramDate,
                 Panel_WorkGasStatus, Panel_WorkPetrolStatus, Panel_ModeStatus })
            Colour_Panel(panel, QColor(), QColor());
        Panel_Pult->Panel.Off();
        Pult_Changed();
    }
    Stop_Link_Quality_Display();
    Status_Panel_Inputs in;
    in.Port_Name = Context.Settings ? QString::fromLocal8Bit(Context.Settings->Port_Name) : QString();
    in.Connected = connected;
    in.Work_State = Context.Live.Work_State;
    if (const Configuration_Class* cfg = Context.Configuration.get()) {
        in.Program_Name = cfg->Program_Name;
        in.Program_Version = cfg->Program_Version;
        in.Program_Date = cfg->Program_Date;
        in.Work_Gas_Minutes = cfg->Work_Gas;
        in.Work_Petrol_Minutes = cfg->Work_Petrol;
    }
    const Status_Panel_Texts texts = Zendar_Status_Panel_Texts(in, [this](const QString& key) { return Text_Of(key); });
    const QString port_text = Port_Watch.Blocked() ? QStringLiteral("Block") : texts.Port;
    Panel_PortStatus->setText(port_text);
    Panel_PortStatus->setToolTip(port_text);
    Panel_ConnectStatus->setText(texts.Connect);
    Panel_ProgramVersion->setText(texts.Version);
    Panel_ProgramDate->setText(texts.Date);
    Panel_WorkGasStatus->setText(texts.Work_Gas);
    Panel_WorkPetrolStatus->setText(texts.Work_Petrol);
    if (!texts.Keep_Mode)
        Panel_ModeStatus->setText(texts.Mode);
    Zendar_Show_Work_Mode();
}

void TForm_Zendar::Zendar_Show_Work_Mode()
{
    if (!Context.Link.Link_Connected) {
        Panel_ModeStatus->clear();
        Colour_Panel(Panel_ModeStatus, QColor(), QColor());
        return;
    }
    Switch_Panel& pult = Panel_Pult->Panel;
    switch (Context.Live.Work_State) {
    case Work_State_Petrol:
        if (pult.Current_Mode() != Switch_Panel::Mode::Petrol)
            pult.Petrol();
        Zendar_Set_Gas_Injector_Buttons(false);
        Panel_ModeStatus->setText(Text_Of(QStringLiteral("Panel_WorkMode_Petrol")));
        Colour_Panel(Panel_ModeStatus, Qt::yellow, Qt::black);
        break;
    case Work_State_Automatic:
        if (pult.Current_Mode() != Switch_Panel::Mode::Automatic)
            pult.Automatic();
        Zendar_Set_Gas_Injector_Buttons(false);
        Panel_ModeStatus->setText(Text_Of(QStringLiteral("Panel_WorkMode_Automat")));
        Colour_Panel(Panel_ModeStatus, Qt::cyan, Qt::black);
        break;
    case Work_State_Gas:
        if (pult.Current_Mode() != Switch_Panel::Mode::Gas)
            pult.Gas();
        Panel_ModeStatus->setText(Text_Of(QStringLiteral("Panel_WorkMode_Gas")));
        Colour_Panel(Panel_ModeStatus, Qt::green, Qt::black);
        break;
    default:
        break;
    }
    Pult_Changed();
}

void TForm_Zendar::Pult_Changed()
{
    const int interval = Panel_Pult->Panel.Timer_Ms();
    if (interval == 0)
        Timer_Pult.stop();
    else if (!Timer_Pult.isActive() || Timer_Pult.interval() != interval)
        Timer_Pult.start(interval);
    Panel_Pult->update();
}

void TForm_Zendar::Zendar_Init_Pult()
{
    const Settings_Class& settings = *Context.Settings;
    Label_Pult_Vireto->setText(settings.Program_Code_Page().Decode(Variable.Settings_Own.Name_Pult));
    Colour_Panel(Label_Pult_Vireto, QColor(0x20, 0x20, 0x28), Qt::white);
    for (QPushButton* letter : { Label_Btn_Pult_Gas, Label_Btn_Pult_Petrol }) {
        QPalette palette = letter->palette();
        palette.setColor(QPalette::ButtonText, Qt::black);
        letter->setPalette(palette);
    }
    Panel_Pult->Panel.Off();
    Pult_Changed();
}

void TForm_Zendar::Zendar_Show_Level_LEDs(bool red, const std::array<bool, 5>& green)
{
    if (!Panel_Pult->Panel.Follows_Level())
        return;
    Panel_Pult->Panel.Show_Level(red, green);
    Panel_Pult->update();
}

void TForm_Zendar::Zendar_Show_Quick_Setup()
{
    if (!Context.Configuration)
        return;
    const Configuration_Class& cfg = *Context.Configuration;
    Variable.Controls_Settled_Zendar = false;
    ComboBox_Inject_Type->setCurrentText(cfg.Inject_Type);
    // The configuration window's editors decide the count's range and the virtual-RPM option; until it exists the
    // program answers from the capability rules.
    const Quick_Setup_Query query = Quick_Setup();
    {
        const QSignalBlocker block(UpDown_Inject_Num);
        UpDown_Inject_Num->setRange(query.Inject_Num_Min, query.Inject_Num_Max);
        UpDown_Inject_Num->setSingleStep(query.Inject_Num_Step);
    }
    // The main controls' state (link, served firmware) still rules.
    const bool usable = Label_Btn_Pult_Petrol->isEnabled();
    for (QWidget* control : std::initializer_list<QWidget*> { Label_Virtual_RPM, Image_CheckBox_Virtual_RPM_Check })
        control->setEnabled(usable && query.Virtual_RPM_Enabled);
    Image_CheckBox_Virtual_RPM_Check->setChecked(cfg.RPM_Virtual);
    Image_CheckBox_GasType_CNG_Check->setChecked(!cfg.LPG_on);
    Variable.Pressure_Windows = Set_Check_Pressure_Windows(cfg.LPG_on);
    ComboBox_Level_Type->setCurrentText(cfg.Level_Type);
    UpDown_Inject_Num->setValue(cfg.Inject_Num);
    Shown_Inject_Num = UpDown_Inject_Num->value();
    Zendar_Jets_Prepare();
    Variable.Controls_Settled_Zendar = true;
}

void TForm_Zendar::Transmit_Item(uint8_t code)
{
    if (Context.Transmit_Now && Variable.Controls_Settled_Zendar && Context.Link.Link_Connected)
        Context.Transmit_Now->Transmit_Item_Now_Direct(code);
}

void TForm_Zendar::Connect_Quick_Setup()
{
    connect(ComboBox_Inject_Type, &QComboBox::activated, this, [this] {
        if (!Variable.Controls_Settled_Zendar)
            return;
        Configuration_Class& cfg = *Context.Configuration;
        const QString text = ComboBox_Inject_Type->currentText();
        if (Option_Index(text, Injector_Type_List()) == 0) {
            ComboBox_Inject_Type->setCurrentText(cfg.Inject_Type);
            return;
        }
        cfg.Inject_Type = text;
        CFG_Default_Inject_Timing(cfg, Context.Link.Firmware_Version);
        CFG_Apply_Injector_Type_Timing(cfg, Context.Link.Firmware_Version);
        Variable.Map_Edit_Pending_Zendar = false;
        Zendar_Jets_Prepare();
        Zendar_Jets_Draw();
    });
    connect(UpDown_Inject_Num, &QSpinBox::valueChanged, this, [this](int value) {
        if (!Variable.Controls_Settled_Zendar)
            return;
        // No engine has seven cylinders: the arrows pass over it.
        if (value == 7) {
            const QSignalBlocker block(UpDown_Inject_Num);
            value = Shown_Inject_Num < 7 ? 8 : 6;
            UpDown_Inject_Num->setValue(value);
        }
        Shown_Inject_Num = value;
        Context.Configuration->Inject_Num = value;
        Variable.Map_Edit_Pending_Zendar = false;
        Zendar_Show_Live_Data();
        Transmit_Item(70);
    });
    connect(ComboBox_Level_Type, &QComboBox::activated, this, [this] {
        if (!Variable.Controls_Settled_Zendar)
            return;
        Configuration_Class& cfg = *Context.Configuration;
        const int index = Level_Type_Index(ComboBox_Level_Type->currentText());
        if (index == 0) {
            ComboBox_Level_Type->setCurrentText(cfg.Level_Type);
            return;
        }
        cfg.Level_Type = ComboBox_Level_Type->currentText();
        CFG_Apply_Level_Type(cfg, index);
        Transmit_Item(83);
    });
    // A script chosen from the list is stored for the next calibration run; the box shows the stored one.
    connect(ComboBox_ACB_Script, &QComboBox::activated, this, [this](int index) {
        const QString name = ComboBox_ACB_Script->itemData(index).toString();
        if (Context.Settings && Zendar_Script_Names().contains(name))
            Context.Settings->ACB_SCR_Type = name.toLatin1();
        ACB_Select_Script_Item();
    });
    connect(Image_CheckBox_Virtual_RPM_Check, &QCheckBox::toggled, this, [this](bool on) {
        if (!Variable.Controls_Settled_Zendar)
            return;
        Context.Configuration->RPM_Virtual = on;
        Context.Configuration->RPM_AutoFilter = !on;
        Transmit_Item(159);
    });
    connect(Image_CheckBox_GasType_CNG_Check, &QCheckBox::toggled, this, [this](bool cng) {
        if (!Variable.Controls_Settled_Zendar)
            return;
        Configuration_Class& cfg = *Context.Configuration;
        cfg.LPG_on = !cng;
        CFG_Apply_Gas_Type(cfg);
        Variable.Pressure_Windows = Set_Check_Pressure_Windows(cfg.LPG_on);
        Transmit_Item(92);
    });
}

void TForm_Zendar::ACB_Fill_Script_List()
{
    const QSignalBlocker block(ComboBox_ACB_Script);
    ComboBox_ACB_Script->clear();
    const bool english = !Context.Settings || Context.Settings->Language == "English";
    const auto text = [this](const QString& key) { return Text_Of(key); };
    for (const QString& name : Zendar_Script_Names())
        ComboBox_ACB_Script->addItem(Zendar_Script_Display_Name(name, english, text), name);
    ACB_Select_Script_Item();
}

void TForm_Zendar::ACB_Select_Script_Item()
{
    const QSignalBlocker block(ComboBox_ACB_Script);
    const QString stored = Context.Settings ? QString::fromLatin1(Context.Settings->ACB_SCR_Type) : QString();
    ComboBox_ACB_Script->setCurrentIndex(ComboBox_ACB_Script->findData(stored));
}

void TForm_Zendar::Zendar_Show_Map_Offset_Angle()
{
    const bool settled = Variable.Controls_Settled_Zendar;
    Variable.Controls_Settled_Zendar = false;
    Image_Diagram->update();
    Panel_D_Offset->setText(Map_Offset_Text(Context.Calibration.Map));
    Panel_D_Angl->setText(Map_Angle_Text(Context.Calibration.Map));
    Variable.Controls_Settled_Zendar = settled;
}

// ---- Link unit ----

void TForm_Zendar::Zendar_Set_Connected()
{
    if (Windows && Windows->Form_Port)
        Windows->Form_Port->close();
    // A controller this program does not serve is known before anything is enabled: no stop of a check that
    // ran before may give Start back to it.
    Variable.Unsupported_Firmware_Zendar = !Zendar_Serves_Firmware(Context.Link.Firmware_Version);
    Zendar_Enable_Main_Controls(true);
    Zendar_Enable_Quick_Setup(true);
    // A check that ran when the link dropped ends before the firmware test, which then has the last word.
    if (Check) {
        Check->Script.Reconnected();
        Check->Sync_Running();
    }
    Zendar_Show_Link_State();
    if (Variable.Unsupported_Firmware_Zendar) {
        Zendar_Enable_Main_Controls(false);
        Zendar_Enable_Quick_Setup(false);
        Context.Show_Message(2, Text_Of(QStringLiteral("MSG_OLD_Version")) + QStringLiteral(" <<ViretoGAS>>"), 255);
    }
    Panel_ProtokolStatus->setVisible(true);
    Button_Select_ComPort->setVisible(false);
}

void TForm_Zendar::Zendar_Set_Disconnected()
{
    Variable.Unsupported_Firmware_Zendar = false;
    Gauge_Transmit->setVisible(false);
    if (Check)
        Check->Link_Lost();
    if (Check_Running())
        Check->Script.Show_Check_Message(
            Text_Of(QStringLiteral("MSG_Failed")) + QLatin1Char(' ') + Text_Of(QStringLiteral("MSG_ERR_Connect")), 3,
            53);
    {
        // The shown count may clamp; the configuration keeps its own.
        const QSignalBlocker block(UpDown_Inject_Num);
        UpDown_Inject_Num->setMaximum(6);
    }
    Zendar_Enable_Main_Controls(false);
    Zendar_Enable_Quick_Setup(false);
    Zendar_Show_Link_State();
    Panel_ProtokolStatus->setVisible(false);
    Button_Select_ComPort->setVisible(true);
    if (Windows && Windows->Form_MiniCFG)
        Windows->Form_MiniCFG->close();
}

// ---- Status ring ----

void TForm_Zendar::Show_Status(const Status_Colour&, const QString& text)
{
    Panel_ErrorStatus->setText(text);
    Panel_ErrorStatus->setVisible(true);
    Panel_WorkGasStatus->setVisible(false);
    Panel_WorkPetrolStatus->setVisible(false);
}

void TForm_Zendar::Hide_Status()
{
    Panel_ErrorStatus->clear();
    Panel_ErrorStatus->setVisible(false);
    Panel_WorkGasStatus->setVisible(true);
    Panel_WorkPetrolStatus->setVisible(true);
}

// ---- The link's view of the window ----

void TForm_Zendar::Show_Connected_State()
{
    Zendar_Set_Connected();
}

void TForm_Zendar::Show_Disconnected_State()
{
    Zendar_Set_Disconnected();
}

void TForm_Zendar::Show_Port_Status(const QString& text, int colour_item)
{
    Zendar_Port_Watch::Event event = Zendar_Port_Watch::Event::None;
    if (colour_item == Colour_Port_Open)
        event = Port_Watch.Port_Opened();
    else if (colour_item == Colour_Port_Closed)
        event = Port_Watch.Port_Failed();
    // The port panel shows the stored port name in the colours of the port's state.
    if (!text.isEmpty())
        Panel_PortStatus->setText(text);
    Zendar_Show_Link_State();
    if (event != Zendar_Port_Watch::Event::None && Windows && Windows->Form_MSG)
        Windows->Form_MSG->Show_MSG_Window(event == Zendar_Port_Watch::Event::Blocked ? 13 : 14, QString(), 255);
}

void TForm_Zendar::Show_Protocol_Activity(int colour_item)
{
    Colour_Panel(Panel_ProtokolStatus, colour_item == Colour_Protocol_Reply ? Qt::green : Qt::blue, Qt::white);
}

void TForm_Zendar::Show_Link_Quality(int percent, int colour_item)
{
    Panel_ConnectStatus_PerCent->setText(QString::number(percent) + QLatin1Char('%'));
    Colour_Label(Panel_ConnectStatus_PerCent, colour_item);
}

void TForm_Zendar::Stop_Link_Quality_Display()
{
    Panel_ConnectStatus_PerCent->setPalette(Panel_ConnectStatus->palette());
    if (!Context.Link.Link_Connected)
        Panel_ConnectStatus_PerCent->setText(QStringLiteral("0%"));
}

void TForm_Zendar::Show_Link_Message(const QString& key)
{
    if (Windows && Windows->Form_MSG)
        Windows->Form_MSG->Show_MSG_Window(7, key, 255);
}

void TForm_Zendar::Show_Transfer_Failed()
{
    Gauge_Transmit->setVisible(false);
    // A detection waiting for the controller's answer ends with the link.
    if (Windows && Windows->Form_Inject_Detect)
        Windows->Form_Inject_Detect->Link_Lost();
}

void TForm_Zendar::Refresh_Live_Displays()
{
    // The live displays follow the decoded current data (the link host's page refresh), not every block.
    if (Check)
        Check->Reply();
    if (!Check_Running() && Reply_Windows)
        Reply_Windows();
}

void TForm_Zendar::Show_Live_Data_State(Live_Data_State state)
{
    if (!Context.Link.Link_Connected)
        return;
    if (state == Live_Data_State::No_Data) {
        // Identified, but without current data: not the connected green.
        Panel_ConnectStatus->setText(Text_Of(QStringLiteral("Panel_ConnectStatus_No_Data")));
        Colour_Panel(Panel_ConnectStatus, QColor(0xFF, 0xAC, 0x00), Qt::black);
        return;
    }
    Panel_ConnectStatus->setText(Context.Configuration ? Context.Configuration->Program_Name : QString());
    Colour_Panel(Panel_ConnectStatus, Qt::green, Qt::blue);
}

void TForm_Zendar::Ask_Start_Stop_Check_Script()
{
    if (Windows && Windows->Form_MSG)
        Windows->Form_MSG->Show_MSG_Window(10, QString(), 0xFF0000, 34);
    else
        Start_Stop_Check_Script();
}

bool TForm_Zendar::Check_Running() const
{
    return Check ? Check->Script.Check_Script_Running : Variable.Check_Script_Running;
}

void TForm_Zendar::Start_Stop_Check_Script()
{
    if (!Check)
        return;
    // A check starts only on a served controller (key S and a late Yes come here with Start disabled).
    if (!Check->Script.Check_Script_Running && !Check->Connected())
        return;
    Check->Script.Start_Stop_Check_Script();
    Check->Sync_Running();
}

void TForm_Zendar::Close_Main_Window()
{
    close();
}

void TForm_Zendar::Reset_Status_Messages()
{
    if (Context.Status_Ring)
        Context.Status_Ring->Reset_Status_Messages();
}

void TForm_Zendar::Show_No_Port()
{
    Panel_PortStatus->setText(Text_Of(QStringLiteral("No_port")));
    Colour_Panel(Panel_PortStatus, Qt::red, Qt::white);
    Button_Select_ComPort->setVisible(true);
}

void TForm_Zendar::Log_Exchange(Exchange_Event event, int sum, int last_byte, int count, int expected)
{
    if (Context.Link_Owner)
        if (Firmware_Session* firmware = Context.Link_Owner->Firmware())
            firmware->Log_Exchange(event, sum, last_byte, count, expected);
}

bool TForm_Zendar::eventFilter(QObject* watched, QEvent* event)
{
    // The bar's zones are in pixels of its width.
    if (watched == Image_GEN_Jets && event->type() == QEvent::Resize) {
        Zendar_Jets_Prepare();
        Zendar_Jets_Draw();
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Label_Virtual_RPM && Image_CheckBox_Virtual_RPM_Check->isEnabled()) {
            Image_CheckBox_Virtual_RPM_Check->toggle();
            return true;
        }
        if (watched == Label_GasType_CNG && Image_CheckBox_GasType_CNG_Check->isEnabled()) {
            Image_CheckBox_GasType_CNG_Check->toggle();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == Label_Config) {
            Label_ConfigDblClick();
            return true;
        }
        if (watched == Label_Diagram) {
            Label_DiagramDblClick();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonPress && (watched == Label_Config || watched == Label_Diagram)) {
        // One press: the hint that a double press opens the window, shown at once.
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton)
            QToolTip::showText(press->globalPosition().toPoint(),
                Text_Of(watched == Label_Config ? QStringLiteral("Config_Hint") : QStringLiteral("Diagram_Hint")),
                static_cast<QWidget*>(watched));
    }
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const QString name = watched->objectName();
        if (press->button() == Qt::LeftButton && Zendar_Indicator_Kind(name) > 0) {
            Show_Indicator(Zendar_Indicator_Kind(name));
            // A button still gets its own press.
            if (!qobject_cast<QPushButton*>(watched))
                return true;
        } else if (press->button() == Qt::RightButton) {
            Zendar_MiniCFG_State state;
            const bool shown = Windows && Windows->Form_MiniCFG && Windows->Form_MiniCFG->isVisible();
            state.Open_Group = shown ? MiniCFG_Group : 0;
            state.RPM_Grid = Context.Link.Firmware_Version > 0 && Link_Host && Link_Host->Set_Up().RPM_Grid;
            state.Work_State = Context.Live.Work_State;
            if (const int group = Zendar_MiniCFG_Group(name, state); group > 0) {
                Show_MiniCFG(group, false);
                return true;
            }
        }
    }
    if (event->type() == QEvent::KeyPress && isActiveWindow()) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Keys typed into a field or a dialog are theirs, not the window's; a combo box also takes letters to
            // pick its entries.
            const bool letter = key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z;
            if (!Hot_Keys_Allowed() || (letter && Text_Entry_Has_Focus()))
                return QMainWindow::eventFilter(watched, event);
            if (!key->isAutoRepeat() && FormKeyDown(key->key(), key->modifiers()))
                return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TForm_Zendar::Text_Entry_Has_Focus() const
{
    const QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return false;
    // A combo box takes letters to pick its entries.
    return qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QComboBox*>(focus);
}

void TForm_Zendar::closeEvent(QCloseEvent* event)
{
    if (Windows && Windows->Form_MiniCFG && Windows->Form_MiniCFG->isVisible())
        Windows->Form_MiniCFG->close();
    QMainWindow::closeEvent(event);
}
