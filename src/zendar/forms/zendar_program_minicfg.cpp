/*
 * Joins the mini configuration window and the indicator windows to the rest of the program through
 * sets of callbacks, so that neither has to know the main, configuration or settings window
 * directly. The callbacks read the shared program context when they are called, not when they are
 * connected, so later changes of language, settings or link show through. An event filter on the
 * mini window adds stepping between groups by wheel; it shares the MiniCFG_Wheel flag and the
 * group on display with the windows themselves.
 */
#include "calibration/forms/indicator_windows.h"
#include "calibration/forms/rpm_grid_editor.h"
#include "calibration/indicator_kinds.h"
#include "config/forms/configuration_page.h"
#include "config/settings.h"
#include "link/link_session.h"
#include "link/password_lock.h"
#include "platform/forms/colour_qt.h"
#include "program/forms/form_minicfg.h"
#include "program/language_services.h"
#include "program/program_link.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_set.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_program.h"
#include "zendar/zendar_mouse_table.h"
#include <QEvent>
#include <QWheelEvent>
#include <algorithm>

namespace
{
// The mini window's own wheel: active only after the main window opened it by its wheel, until it closes.
class Zendar_MiniCFG_Wheel : public QObject
{
public:
    // The mini window is the parent and frees this filter; the other references are only borrowed
    // and must outlive it.
    Zendar_MiniCFG_Wheel(Program_Context& context, Zendar_Variable& variable, TForm_Zendar& main, TForm_MiniCFG& mini,
        Configuration_Page& page)
        : QObject(&mini)
        , Context(context)
        , Variable(variable)
        , Main(main)
        , Mini(mini)
        , Page(page)
    {
        mini.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // While a step is under way, Show and Hide events raised by Show_MiniCFG pass untouched;
        // otherwise a Hide would clear MiniCFG_Wheel and end the wheel mode after one step.
        if (watched != &Mini || Stepping)
            return false;
        if (event->type() == QEvent::Show) {
            Notches = Compensation();
        } else if (event->type() == QEvent::Hide) {
            Main.MiniCFG_Wheel = false;
        } else if (event->type() == QEvent::Wheel && Main.MiniCFG_Wheel) {
            const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
            // Each wheel event with a vertical delta counts as one, whatever its size or
            // direction; the last one decides the direction. With a compensation of 3 the count
            // goes 3, 2, 1, and the third event brings it to 0, steps and starts again at 3.
            if (delta != 0 && --Notches <= 0) {
                Notches = Compensation();
                const int next = Zendar_Wheel_Next_Group(Page.Options_List().Order(), Mini.MiniCFG_Group, delta > 0,
                    Context.Calibration.Grid.RPM_Grid_In_Use);
                Stepping = true;
                Main.Show_MiniCFG(next, true);
                Stepping = false;
            }
            // Consumed even when no step follows, so the window does not also handle the wheel
            // itself.
            return true;
        }
        return false;
    }

private:
    // A setting of zero or less counts as one, which makes every notch a step.
    int Compensation() const { return std::max(1, Variable.Settings_Own.Wheel_Compensation); }

    Program_Context& Context;
    Zendar_Variable& Variable;
    TForm_Zendar& Main;
    TForm_MiniCFG& Mini;
    Configuration_Page& Page;
    int Notches = 1;
    bool Stepping = false;
};
} // namespace

void Zendar_Program::Connect_Mini_Configuration()
{
    Program_Context& context = Context;
    TForm_Zendar* main = Windows.Form_Zendar;
    TForm_CFG* cfg = Windows.Form_CFG;
    MiniCFG_Seams seams;
    TForm_SET* set = Windows.Form_SET;
    // The groups borrow the controls of the configuration window's page; the port group those of the settings.
    seams.Find_Control = [cfg, set, main](const QString& name) -> QWidget* {
        // The first match wins, so a name on the configuration page hides the same name in the
        // later windows; null comes back if none has it.
        if (QWidget* control = cfg->Page->Control(name))
            return control;
        if (QWidget* control = set->findChild<QWidget*>(name))
            return control;
        return main->findChild<QWidget*>(name);
    };
    seams.Text = [&context](const QString& key) {
        const QString text = context.Lang_Text(key);
        // Zendar's catalogue has no English caption for the tick box, which would leave it unexplained.
        if (text.isEmpty() && key == QLatin1String("Mini_CFG_CheckBox"))
            return QStringLiteral("Close, if another window is active");
        return text;
    };
    seams.Conditions = [&context, cfg] {
        MiniCFG_Conditions conditions;
        conditions.Extended_List = cfg->Page->Options_List().Extended();
        conditions.RPM_Grid_In_Use = context.Calibration.Grid.RPM_Grid_In_Use;
        // Without a link owner or a session the controller counts as not locked.
        conditions.Locked
            = context.Link_Owner && context.Link_Owner->Session() && context.Link_Owner->Session()->Lock().Locked();
        return conditions;
    };
    seams.Main_Window = [main]() -> QWidget* { return main; };
    // Enabling concerns the panel inside the main window, not the window itself.
    seams.Main_Window_Enabled = [main] { return main->Panel_Zendar->isEnabled(); };
    seams.Enable_Main_Window = [main](bool on) { main->Panel_Zendar->setEnabled(on); };
    // Back on its page the grid shows again where the window is open on the dependence entry.
    seams.Returned = [cfg](int) { cfg->Page->CFG_Select_Option(cfg->Page->Options_List().Current()); };
    seams.RPM_Table_Shown = [cfg] {
        if (cfg->Grid_Editor)
            cfg->Grid_Editor->RPM_Grid_Show(true);
    };
    seams.Tick_Box_Caption = true;
    Windows.Form_MiniCFG->Set_Seams(std::move(seams));
    // Not stored, because the mini window owns it as its parent.
    new Zendar_MiniCFG_Wheel(Context, Variable, *main, *Windows.Form_MiniCFG, *cfg->Page);
}

void Zendar_Program::Connect_Indicators()
{
    Program_Context& context = Context;
    TForm_Zendar* main = Windows.Form_Zendar;
    ICO_Seams seams;
    seams.Text = [&context](const QString& key) { return context.Lang_Text(key); };
    seams.Colour_Item = [&context](int item) {
        // Black and the offset of 4 below stand in as long as the context has no language or
        // settings.
        return context.Language ? Colour_To_QColor(context.Language->Colors().Get_Color_Item(item)) : QColor(Qt::black);
    };
    seams.Offset = [&context] { return context.Settings ? context.Settings->ICO_Disp_OffSet : 4; };
    seams.Value_Of = [&context](int kind) {
        return ICO_Seams::Value { ICO_Live_Text(kind, context.Live), false, QString() };
    };
    seams.MiniCFG_Group = [main] { return main->MiniCFG_Group; };
    // The false marks an opening that is not a wheel step; the wheel filter passes true.
    seams.Show_MiniCFG = [main](int group) { main->Show_MiniCFG(group, false); };
    seams.Settings_Path = [&context] { return context.Settings ? context.Settings->Settings_File_Path() : QString(); };
    seams.Report = [&context](const QString& text) { context.Show_Message(4, text, 255); };
    // Owned by the main window, which frees it with the indicator windows.
    Windows.Indicators = new ICO_Windows_Manager(main, std::move(seams));
}
