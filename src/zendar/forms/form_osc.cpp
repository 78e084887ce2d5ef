/*
 * Hosts the shared oscilloscope page in its own window and connects it to the rest of the program.
 * Attach hands over the settings, the seams and the services; from then on FormActivate can
 * translate the controls and set their hints, which happens again at each show. Live replies enter
 * through OSC_Current_Data, are limited to 16 bits and go on to the page. Mouse presses on the
 * value boxes pass through eventFilter, which turns the box's position into a channel and asks the
 * services to open a window for it. Without services the presses go to the boxes as usual.
 */
#include "zendar/forms/form_osc.h"
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace
{
// Indicator kinds and mini-configuration groups of the channels, in channel order (RPM's group steps).
constexpr int Indicator_Kind[OSC_Channel_Count] = { 1, 3, 2, 4, 5, 9, 8, 11 };
// Both tables are indexed by a box's position in Page->Value_Boxes, so their order must follow
// that array.
constexpr int MiniCFG_Group[OSC_Channel_Count] = { 19, 27, 5, 23, 22, 21, 26, 10 };
} // namespace

// Builds a window that works before Attach: design texts, no services. The page is a child of the
// dialog and is deleted with it.
TForm_OSC::TForm_OSC(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_OSC"));
    // This call replaces the whole set of flags, so a button not named here, such as maximize, is
    // not asked for.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Oscilloscope"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    Page = new Oscilloscope_Page(this);
    layout->addWidget(Page);
    resize(780, 460);
    // The filter sees a box's mouse events before the box does, so eventFilter can take a press
    // away from it.
    for (QLineEdit* box : Page->Value_Boxes)
        box->installEventFilter(this);
    Page->Label_OSC_Record->setText(QStringLiteral("rec"));
}

// Static and free of window state, so that Attach can hand it to the page as a plain function. An
// item not listed comes out black.
QColor TForm_OSC::Fixed_Colour(int item)
{
    switch (item) {
    case 0: // RPM
        return Qt::red;
    case 22: // gas time
        return QColor(0, 160, 0);
    case 20: // petrol time
    case 21: // the time axis
        return QColor(0, 0, 255);
    case 9: // vaporizer temperature
        return QColor(255, 0, 255);
    case 10: // gas temperature
        return QColor(128, 0, 128);
    case 8: // the temperature axis
        return QColor(128, 0, 64);
    case 7: // pressure difference
        return QColor(0, 128, 128);
    case 6: // manifold pressure
        return QColor(128, 128, 0);
    case 4: // the pressure axis
        return QColor(0, 96, 96);
    case 3: // lambda
        return QColor(255, 128, 0);
    default:
        return Qt::black;
    }
}

// Takes over the services and gives the page its seams. The settings are passed by reference and
// changed in place, so they stay the caller's and have to live as long as the page uses them.
void TForm_OSC::Attach(
    Settings_Class* settings, Oscilloscope_Seams seams, std::unique_ptr<OSC_Window_Services> services)
{
    Services = std::move(services);
    // Replaces any colour function the caller supplied, and must come before the seams are moved
    // into the page.
    seams.Colour = &TForm_OSC::Fixed_Colour;
    if (settings)
        Page->OSC_Attach(*settings, std::move(seams));
    else
        Page->OSC_Attach_Seams(std::move(seams));
}

void TForm_OSC::OSC_Current_Data(const OSC_Values& values, bool temperatures_known)
{
    // Works on a copy because the caller's values are const. For example 40000 becomes 32767 and
    // -40000 becomes -32768, where a plain cut to 16 bits would change the sign.
    OSC_Values held = values;
    for (int& v : held)
        v = std::clamp<int>(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
    Page->OSC_Current_Data(held, temperatures_known);
}

// May run any number of times, as it only sets texts again. Without services the texts stay as
// they are and the hints are cleared.
void TForm_OSC::FormActivate()
{
    if (Services) {
        setWindowTitle(Services->Text(QStringLiteral("Form_OSC")));
        // Each control's text from its language key (a channel's caption sits on its check box).
        static const std::pair<const char*, const char*> Texts[] = {
            { "Label_OSC_Step_Grid", "Label_OSC_Step_Grid" },
            { "GroupBox_OSC_RPM", "GroupBox_OSC_RPM" },
            { "GroupBox_OSC_Injection", "GroupBox_OSC_Injection" },
            { "GroupBox_OSC_Temperature", "GroupBox_OSC_Temperature" },
            { "GroupBox_OSC_Pressure", "GroupBox_OSC_Pressure" },
            { "GroupBox_OSC_Voltage", "GroupBox_OSC_Voltage" },
            { "CheckBox_OSC_RPM", "CheckBox_OSC_RPM" },
            { "CheckBox_OSC_Gas", "CheckBox_OSC_Gas" },
            { "CheckBox_OSC_Petrol", "CheckBox_OSC_Petrol" },
            { "CheckBox_OSC_TempVap", "CheckBox_OSC_TempVap" },
            { "CheckBox_OSC_TempGas", "CheckBox_OSC_TempGas" },
            { "CheckBox_OSC_Differential", "CheckBox_OSC_Differential" },
            { "CheckBox_OSC_Collector", "CheckBox_OSC_Collector" },
            { "CheckBox_OSC_Liambda", "CheckBox_OSC_Liambda" },
            { "CheckBox_OSC_File_Both", "CheckBox_OSC_File_Both" },
            { "Button_OSC_Record", "Button_OSC_Record" },
            { "Button_OSC_FromFile", "Button_OSC_FromFile" },
            { "Button_OSC_Test_Drive", "Button_OSC_Test_Drive" },
            { "Button_OSC_Clear", "Button_OSC_Clear" },
        };
        for (const auto& [name, key] : Texts) {
            const QString text = Services->Text(QLatin1String(key));
            // A lookup that gives nothing, or the key itself, has no text for this control, so its
            // present caption stays.
            if (text.isEmpty() || text == QLatin1String(key))
                continue;
            // A name the page does not have gives null; every cast below then gives null too and
            // the entry is passed over.
            QWidget* control = Page->findChild<QWidget*>(QLatin1String(name));
            if (auto* group = qobject_cast<QGroupBox*>(control))
                group->setTitle(text);
            else if (auto* label = qobject_cast<QLabel*>(control))
                label->setText(text);
            else if (auto* button = qobject_cast<QAbstractButton*>(control))
                button->setText(text);
        }
        // The caption names what the next press will do: a checked button is running and offers
        // Stop.
        const char* start_stop = Page->Button_OSC_StartStop->isChecked() ? "Button_OSC_Stop" : "Button_OSC_Start";
        const QString caption = Services->Text(QLatin1String(start_stop));
        if (!caption.isEmpty() && caption != QLatin1String(start_stop))
            Page->Button_OSC_StartStop->setText(caption);
    }
    // Outside the services test on purpose of its own null check: Apply_Hints treats missing
    // services as hints switched off.
    Apply_Hints();
    if (Services)
        Services->Apply_Fonts_And_Caption(this);
}

void TForm_OSC::Apply_Hints()
{
    static const std::pair<const char*, const char*> Hints[] = {
        { "UpDown_OSC_Scale_mls", "OSC_Max_Mls_Hint" },
        { "UpDown_OSC_Scale_RPM", "OSC_Max_RPM_Hint" },
        { "UpDown_OSC_Scale_Bar", "OSC_Max_Bar_Hint" },
        { "UpDown_OSC_Scale_Degree", "OSC_Max_Deg_Hint" },
        { "CheckBox_OSC_Differential", "OSC_View_PressDiff_Hint" },
        { "Label_OSC_Differential", "OSC_View_PressDiff_Hint" },
        { "CheckBox_OSC_Collector", "OSC_View_PressColl_Hint" },
        { "Label_OSC_Collector", "OSC_View_PressColl_Hint" },
        { "CheckBox_OSC_Liambda", "OSC_View_Liamb_Hint" },
        { "Label_OSC_Liambda", "OSC_View_Liamb_Hint" },
        { "CheckBox_OSC_Gas", "OSC_View_Gas_Hint" },
        { "Label_OSC_Gas", "OSC_View_Gas_Hint" },
        { "CheckBox_OSC_Petrol", "OSC_View_Petrol_Hint" },
        { "Label_OSC_Petrol", "OSC_View_Petrol_Hint" },
        { "CheckBox_OSC_TempGas", "OSC_View_DegGas_Hint" },
        { "Label_OSC_TempGas", "OSC_View_DegGas_Hint" },
        { "CheckBox_OSC_TempVap", "OSC_View_DegVap_Hint" },
        { "Label_OSC_TempVap", "OSC_View_DegVap_Hint" },
        { "CheckBox_OSC_RPM", "OSC_View_RPM_Hint" },
        { "Label_OSC_RPM", "OSC_View_RPM_Hint" },
        { "CheckBox_OSC_View_Grid", "OSC_View_Grid_Hint" },
        { "TrackBar_OSC_Step_Grid", "OSC_Step_Grid_Hint" },
        { "Edit_OSC_One_Pixel", "OSC_Step_Grid_Hint" },
        { "Button_OSC_FromFile", "Button_OSC_FromFile_Hint" },
        { "Button_OSC_Record", "Button_OSC_Record_Hint" },
        { "Button_OSC_Test_Drive", "Button_OSC_Test_Drive_Hint" },
        { "Button_OSC_Clear", "Button_OSC_Clear_Hint" },
        { "Button_OSC_StartStop", "Button_OSC_StartStop_Hint" },
    };
    const bool on = Services && Services->Show_Hint();
    for (const auto& [name, key] : Hints) {
        QWidget* control = Page->findChild<QWidget*>(QLatin1String(name));
        if (!control)
            continue;
        // Left empty when hints are off, which removes a tooltip set earlier.
        QString hint;
        if (on) {
            hint = Services->Wrap_Hint(Services->Text(QLatin1String(key)));
            // The key prefix is added after wrapping, so it does not count towards the wrapped
            // length.
            if (control == Page->Button_OSC_StartStop)
                hint = QStringLiteral("\"S\" - ") + hint;
        }
        control->setToolTip(hint);
    }
}

// Texts and hints are renewed at each show, so a language or hint change made while hidden appears
// now.
void TForm_OSC::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
    Page->OSC_Redraw();
}

// Gives a fixed group for each channel but RPM, and 0 for a channel out of range.
int TForm_OSC::MiniCFG_Group_For(int channel) const
{
    if (channel < 0 || channel >= OSC_Channel_Count)
        return 0;
    if (channel != OSC_RPM)
        return MiniCFG_Group[channel];
    // For RPM the answer depends on the group now showing. With the RPM grid, repeated presses
    // step 19, 20, 28 and back to 19; without it, 20 goes straight back to 19. Anything else
    // showing, or nothing, starts at 19.
    const int showing = Services ? Services->MiniCFG_Group() : 0;
    if (showing == 19)
        return 20;
    // Services needs no test here: without it showing is 0, never 20.
    if (showing == 20 && Services->RPM_Grid())
        return 28;
    return 19;
}

bool TForm_OSC::eventFilter(QObject* watched, QEvent* event)
{
    const auto found = std::find(Page->Value_Boxes.begin(), Page->Value_Boxes.end(), watched);
    if (found != Page->Value_Boxes.end()) {
        const int channel = int(found - Page->Value_Boxes.begin());
        // Returning true keeps the double press from the edit box, which would otherwise select
        // text.
        if (event->type() == QEvent::MouseButtonDblClick && Services) {
            Services->Show_Indicator(Indicator_Kind[channel]);
            return true;
        }
        // The type is tested first because the cast to QMouseEvent holds only for mouse events. A
        // left press falls through to the box.
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton
            && Services) {
            Services->Show_MiniCFG(MiniCFG_Group_For(channel));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
