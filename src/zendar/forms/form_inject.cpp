/*
 * Paints gas and petrol injection bars in two stacked fields, with number boxes at their left and
 * a title bar above each. Inject_Diag_Update carries Values into the boxes and, through
 * Compute_Frame, into Frame; paintEvent draws from Frame alone, so a change shows only after
 * Compute_Frame and then update. The line check boxes are inputs of the frame too and take the
 * same path. Links that are not set are skipped or replaced by a default.
 */
#include "zendar/forms/form_inject.h"
#include "platform/forms/named_controls.h"
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace
{
constexpr int Client_Width = 601;
constexpr int Client_Height = 460;
constexpr int Field_Left = 81;
// The field reaches the right edge of the window: 81 + 520 = 601, the client width. The petrol
// field likewise ends at the bottom: 255 + 205 = 460, the client height.
constexpr int Field_Width = 520;
constexpr int Field_Height = 205;
constexpr int Gas_Field_Top = 25;
constexpr int Petrol_Field_Top = 255;
constexpr int Plot_Left = 88;
// The plots lie 7 pixels inside their fields' lower left corner.
constexpr int Gas_Plot_Top = Gas_Field_Top + Field_Height - 7 - Inject_Plot_Height;
// Works out as 255 + 205 - 7 = 453 for the plot's lower edge, less the plot height; the gas plot
// ends at 25 + 205 - 7 = 223 in the same way.
constexpr int Petrol_Plot_Top = Petrol_Field_Top + Field_Height - 7 - Inject_Plot_Height;

const QColor Lime(0, 255, 0);
const QColor Yellow(255, 255, 0);
const QColor Surface(51, 138, 217); // the clear colour 0.2, 0.54, 0.85
const QColor Olive(110, 110, 0); // 0.43, 0.43, 0
const QColor Dark_Green(0, 128, 0);

QFrame* Coloured_Panel(QWidget* parent, const char* name, const QRect& place, const QColor& colour)
{
    auto* panel = Named<QFrame>(parent, QLatin1String(name));
    panel->setGeometry(place);
    // Without this a plain child widget does not paint its Window colour, and the palette set
    // below would not show.
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::WindowText, Qt::black);
    panel->setPalette(p);
    return panel;
}

// Labels 1..8 with a read-only box each, rows 24 pixels apart.
void Number_Column(QFrame* panel, const char* prefix, std::array<QLabel*, 8>& labels, std::array<QLineEdit*, 8>& boxes,
    QObject* filter)
{
    // Row n starts at 8 + 24 * (n - 1), so row 8 starts at 176 and ends at 197, inside the panel's
    // height of 205. The arrays count from 0, the names and labels from 1.
    for (int n = 1; n <= 8; ++n) {
        auto* label = new QLabel(QString::number(n), panel);
        label->setObjectName(QStringLiteral("Label_Inject_%1%2").arg(QLatin1String(prefix)).arg(n));
        labels[size_t(n - 1)] = label;
        label->setGeometry(6, 8 + 24 * (n - 1), 12, 21);
        auto* box = Named<QLineEdit>(
            panel, QStringLiteral("Edit_Inject_%1%2_ON").arg(QLatin1String(prefix)).arg(n), QStringLiteral("0"));
        box->setGeometry(20, 8 + 24 * (n - 1), 56, 21);
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        box->setCursor(Qt::ForbiddenCursor);
        box->installEventFilter(filter);
        boxes[size_t(n - 1)] = box;
    }
}

// Bars carry their X in plot pixels and their row counted from the top, so both are shifted by the
// plot's corner. The bars come first so that the red row lines stay visible over them. The save
// and restore pair keeps the clip from cutting off what the caller paints next.
void Draw_Field(QPainter& p, int field_top, int plot_top, const QColor& background, const std::vector<Inject_Bar>& bars,
    const QColor& bar_colour)
{
    p.fillRect(Field_Left, field_top, Field_Width, Field_Height, background);
    p.save();
    p.setClipRect(Plot_Left, plot_top, Inject_Plot_Width, Inject_Plot_Height);
    for (const Inject_Bar& bar : bars) {
        const double top = plot_top + bar.Row * Inject_Row_Height;
        p.fillRect(QRectF(Plot_Left + bar.X0, top, bar.X1 - bar.X0, Inject_Row_Height), bar_colour);
    }
    p.setPen(QPen(Qt::red, 1));
    // Row lines at 1 and at every row height, counted from the plot's bottom.
    const double bottom = plot_top + Inject_Plot_Height;
    // One pixel above the lower edge, since a line drawn at the edge itself would fall outside the
    // clip.
    p.drawLine(QPointF(Plot_Left, bottom - 1), QPointF(Plot_Left + Inject_Plot_Width, bottom - 1));
    for (int k = 1; k <= 8; ++k) {
        // Should eight rows be taller than the plot, the highest line is held at the plot's top
        // instead of being clipped away.
        const double y = std::max<double>(bottom - k * Inject_Row_Height, plot_top);
        p.drawLine(QPointF(Plot_Left, y), QPointF(Plot_Left + Inject_Plot_Width, y));
    }
    p.restore();
}
} // namespace

TForm_Inject::TForm_Inject(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_Inject"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(Client_Width, Client_Height);
    // Qt then no longer clears the background before painting, so paintEvent must cover the whole
    // window itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(QStringLiteral("Injection"));

    Panel_Inject_Gas = Coloured_Panel(this, "Panel_Inject_Gas", { 0, 0, Client_Width, 25 }, Lime);
    Panel_Inject_Gas1 = Coloured_Panel(this, "Panel_Inject_Gas1", { 0, 25, 81, 205 }, Lime);
    // The four panels meet without gaps: the gas side panel ends at 25 + 205 = 230, where this bar
    // starts, and the petrol side panel follows at 255.
    Panel_Inject_Petrol = Coloured_Panel(this, "Panel_Inject_Petrol", { 0, 230, Client_Width, 25 }, Yellow);
    Panel_Inject_Petrol1 = Coloured_Panel(this, "Panel_Inject_Petrol1", { 0, 255, 81, 205 }, Yellow);

    // Title bars: the caption at the left, the line box at the right end.
    const auto title_bar = [this](QFrame* panel, QLabel*& line_label, QCheckBox*& line_box, const char* label_name,
                               const char* box_name) {
        // Only the caption and a stretch are placed here. The line label and its box are created
        // but left for the caller to add, because the petrol bar puts the period and the detect
        // button before them.
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(6, 1, 6, 1);
        auto* caption = Named<QLabel>(panel, panel->objectName() + QStringLiteral("_Caption"), {});
        caption->setStyleSheet(QStringLiteral("font-weight: bold"));
        row->addWidget(caption);
        row->addStretch(1);
        line_label = Named<QLabel>(panel, QLatin1String(label_name), QStringLiteral("Vertical line"));
        // The label is a widget apart from its check box, so a press on it reaches the box only
        // through eventFilter.
        line_label->installEventFilter(this);
        line_box = Named<QCheckBox>(panel, QLatin1String(box_name));
        line_box->setText(QString());
        return row;
    };
    QHBoxLayout* gas_row = title_bar(Panel_Inject_Gas, Label_Inject_Gas_Line, CheckBox_Inject_Gas_Line,
        "Label_Inject_Gas_Line", "CheckBox_Inject_Gas_Line");
    gas_row->addWidget(Label_Inject_Gas_Line);
    gas_row->addWidget(CheckBox_Inject_Gas_Line);
    QHBoxLayout* petrol_row = title_bar(Panel_Inject_Petrol, Label_Inject_Petrol_Line, CheckBox_Inject_Petrol_Line,
        "Label_Inject_Petrol_Line", "CheckBox_Inject_Petrol_Line");
    Label_Inject_Period = Named<QLabel>(Panel_Inject_Petrol, QStringLiteral("Label_Inject_Period"), {});
    Edit_Inject_Period = Named<QLineEdit>(Panel_Inject_Petrol, QStringLiteral("Edit_Inject_Period"), "0");
    Edit_Inject_Period->setReadOnly(true);
    Edit_Inject_Period->setAlignment(Qt::AlignRight);
    Edit_Inject_Period->setFixedWidth(70);
    Edit_Inject_Period->setCursor(Qt::ForbiddenCursor);
    Edit_Inject_Period->installEventFilter(this);
    Button_Inject_Detect = Named<QPushButton>(Panel_Inject_Petrol, QStringLiteral("Button_Inject_Detect"), {});
    Button_Inject_Detect->setCheckable(true);
    Button_Inject_Detect->setFixedHeight(21);
    petrol_row->addWidget(Label_Inject_Period);
    petrol_row->addWidget(Edit_Inject_Period);
    petrol_row->addSpacing(8);
    petrol_row->addWidget(Button_Inject_Detect);
    petrol_row->addStretch(1);
    petrol_row->addWidget(Label_Inject_Petrol_Line);
    petrol_row->addWidget(CheckBox_Inject_Petrol_Line);

    Number_Column(Panel_Inject_Gas1, "Gas", Label_Inject_Gas, Edit_Inject_Gas_ON, this);
    Number_Column(Panel_Inject_Petrol1, "Petrol", Label_Inject_Petrol, Edit_Inject_Petrol_ON, this);

    const auto line_box_changed = [this](bool gas, bool on) {
        if (L.Line_Changed)
            L.Line_Changed(gas, on);
        Compute_Frame();
        update();
    };
    // The handler is captured by copy: it is a local of the constructor, and the connections
    // outlive it.
    connect(CheckBox_Inject_Gas_Line, &QCheckBox::toggled, this,
        [line_box_changed](bool on) { line_box_changed(true, on); });
    connect(CheckBox_Inject_Petrol_Line, &QCheckBox::toggled, this,
        [line_box_changed](bool on) { line_box_changed(false, on); });
    connect(Button_Inject_Detect, &QPushButton::toggled, this, [this](bool down) {
        if (L.Detect)
            L.Detect(down);
    });
    // Must come last, as it writes to labels and buttons created above. Showing the window does
    // not repeat it, so a text link set later needs another call for its texts to appear.
    FormActivate();
}

QString TForm_Inject::Text(const char* key) const
{
    const QString k = QLatin1String(key);
    return L.Text ? L.Text(k) : k;
}

void TForm_Inject::FormActivate()
{
    setWindowTitle(Text("Form_Inject_Caption"));
    if (L.Apply_Fonts_And_Caption)
        L.Apply_Fonts_And_Caption(this);
    Label_Inject_Period->setText(Text("Label_Inject_Period"));
    // Found by the object name that title_bar builds from the panel's name plus "_Caption". The
    // result is used without a null test, so the two names must stay in step.
    findChild<QLabel*>(QStringLiteral("Panel_Inject_Gas_Caption"))->setText(Text("Panel_Inject_Gas"));
    findChild<QLabel*>(QStringLiteral("Panel_Inject_Petrol_Caption"))->setText(Text("Panel_Inject_Petrol"));
    Label_Inject_Gas_Line->setText(Text("Inject_Vertical_Line"));
    Label_Inject_Petrol_Line->setText(Text("Inject_Vertical_Line"));
    Button_Inject_Detect->setText(Text("Button_Inject_Detect"));
}

// Sets both boxes without reporting to L.Line_Changed. The blocked signals also keep the toggled
// handler from running, so the frame is computed here, once for both boxes.
void TForm_Inject::Set_Lines(bool gas, bool petrol)
{
    const QSignalBlocker g(CheckBox_Inject_Gas_Line);
    const QSignalBlocker p(CheckBox_Inject_Petrol_Line);
    CheckBox_Inject_Gas_Line->setChecked(gas);
    CheckBox_Inject_Petrol_Line->setChecked(petrol);
    Compute_Frame();
    update();
}

void TForm_Inject::Detect_Closed()
{
    // Releasing the button must not call L.Detect(false) when the detection is already closed.
    const QSignalBlocker block(Button_Inject_Detect);
    Button_Inject_Detect->setChecked(false);
}

void TForm_Inject::Inject_Diag_Update()
{
    // Nothing is lost while hidden, because showEvent fills the boxes and computes the frame from
    // Values again.
    if (!isVisible())
        return;
    Fill_Boxes();
    Compute_Frame();
    update();
}

void TForm_Inject::Fill_Boxes()
{
    // Indexes arrays of eight below, so it must not exceed 8. Without a link for the count, 4 is
    // passed on, as in Compute_Frame.
    const int rows = Inject_Rows_Shown(L.Inject_Num ? L.Inject_Num() : 4);
    const bool gas = L.Gas_Mode && L.Gas_Mode();
    // The rows beyond the cylinder count keep their last numbers, greyed as unused.
    for (int i = 0; i < 8; ++i)
        for (QWidget* w : std::initializer_list<QWidget*> { Label_Inject_Gas[size_t(i)], Label_Inject_Petrol[size_t(i)],
                 Edit_Inject_Gas_ON[size_t(i)], Edit_Inject_Petrol_ON[size_t(i)] })
            if (w->isEnabled() != (i < rows))
                w->setEnabled(i < rows);
    for (int i = 0; i < rows; ++i) {
        Edit_Inject_Petrol_ON[size_t(i)]->setText(QString::number(Values.Petrol_Time[size_t(i)]));
        // Outside gas mode the gas boxes keep their last numbers.
        if (gas)
            Edit_Inject_Gas_ON[size_t(i)]->setText(QString::number(Values.Gas_Time[size_t(i)]));
    }
    Edit_Inject_Period->setText(QString::number(Values.Period));
}

void TForm_Inject::Compute_Frame()
{
    Inject_Frame_Input in;
    in.Inject_Num = L.Inject_Num ? L.Inject_Num() : 4;
    in.Gas_Mode = L.Gas_Mode && L.Gas_Mode();
    in.Gas_Lines = CheckBox_Inject_Gas_Line->isChecked();
    in.Petrol_Lines = CheckBox_Inject_Petrol_Line->isChecked();
    // The span of the last frame goes into the next one, so the result depends on earlier calls as
    // well as on Values. It has to be read before Frame is overwritten.
    in.Previous_Span = Frame.Time_Span;
    Frame = Zendar_Inject_Frame(Values, in);
}

void TForm_Inject::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Fill_Boxes();
    Compute_Frame();
}

void TForm_Inject::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Surface);
    Draw_Field(p, Petrol_Field_Top, Petrol_Plot_Top, Yellow, Frame.Petrol_Bars, Olive);
    Draw_Field(p, Gas_Field_Top, Gas_Plot_Top, Lime, Frame.Gas_Bars, Dark_Green);
    // The marks run through both fields.
    const int top = Gas_Plot_Top;
    const int bottom = Petrol_Plot_Top + Inject_Plot_Height;
    // The clip spans both plots and the gap between them. In the gap the petrol title bar, a child
    // widget, covers the marks from 230 to 255.
    p.setClipRect(Plot_Left, top, Inject_Plot_Width, bottom - top);
    p.setPen(QPen(Qt::red, 1));
    for (const std::vector<double>* lines : { &Frame.Gas_Lines, &Frame.Petrol_Lines })
        for (double x : *lines) {
            // A mark at the full plot width would land just outside the clip and vanish; it is
            // moved to the last visible column, Inject_Plot_Width - 1.
            const double at = std::min(Plot_Left + x, double(Plot_Left + Inject_Plot_Width - 1));
            p.drawLine(QPointF(at, top), QPointF(at, bottom));
        }
}

void TForm_Inject::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
    if (L.Closed)
        L.Closed();
}

// Watches the two line labels and the number boxes, the period included. Toggling a box here emits
// its signal, so a press on the label has the same effect as a click on the box.
bool TForm_Inject::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == Label_Inject_Gas_Line)
            CheckBox_Inject_Gas_Line->toggle();
        else if (watched == Label_Inject_Petrol_Line)
            CheckBox_Inject_Petrol_Line->toggle();
        else if (qobject_cast<QLineEdit*>(watched)) {
            // Every number box hands the focus to the first gas box.
            Edit_Inject_Gas_ON[0]->setFocus();
            // Swallows the press, so the box that was hit neither takes the focus nor starts a
            // text selection.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
