// The main window's pages: the page control, the eight pages and what follows a page switch.
#include "ui2d/forms/viretogas_pages.h"
#include "calibration/forms/autocalibration_page.h"
#include "calibration/forms/calibration_page.h"
#include "calibration/forms/general_page.h"
#include "calibration/forms/oscilloscope_page.h"
#include "calibration/forms/rpm_grid_editor.h"
#include "config/cfg_page_rules.h"
#include "config/forms/configuration_page.h"
#include "platform/forms/cached_look.h"
#include "platform/forms/tab_layout_filter.h"
#include "platform/paths.h"
#include "program/program_context.h"
#include "ui2d/forms/about_page.h"
#include "ui2d/forms/errors_page.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/settings_page.h"
#include <QDesktopServices>
#include <QUrl>

ViretoGAS_Pages::ViretoGAS_Pages(Program_Context& context)
    : Pages_Context(context)
{
}

// Creates the page control first and gives it to each page as parent, so Qt deletes the pages
// along with it.
void ViretoGAS_Pages::Build_Pages(QWidget* parent)
{
    // The pages' live values change at every reply: the pane beneath them is not drawn again for them.
    PageControl_ViretoGAS = new Cached_Look<QTabWidget>(parent);
    PageControl_ViretoGAS->setObjectName(QStringLiteral("PageControl_ViretoGAS"));
    new Tab_Layout_Filter(PageControl_ViretoGAS);
    TabSheet_General = new General_Page(PageControl_ViretoGAS);
    TabSheet_Configuration = new Configuration_Page(Program_Variant::ViretoGAS, PageControl_ViretoGAS);
    TabSheet_Calibration = new Calibration_Page(PageControl_ViretoGAS);
    TabSheet_Oscilloscope = new Oscilloscope_Page(PageControl_ViretoGAS);
    TabSheet_AutoCalibration = new AutoCalibration_Page(PageControl_ViretoGAS);
    TabSheet_Errors = new Errors_Page(PageControl_ViretoGAS);
    TabSheet_Settings = new Settings_Page(PageControl_ViretoGAS);
    TabSheet_About = new About_Page(PageControl_ViretoGAS);
    // The order of this table is the order of the tabs, and page indexes elsewhere are compared
    // with Main_Page values. Moving a row means changing those values too.
    const std::pair<QWidget*, const char*> pages[] = {
        { TabSheet_General, "F1 General" },
        { TabSheet_Configuration, "F2 Configuration" },
        { TabSheet_Calibration, "F3 Calibration" },
        { TabSheet_Oscilloscope, "F4 Oscilloscope" },
        { TabSheet_AutoCalibration, "F5 AutoCalibration" },
        { TabSheet_Errors, "F6 Errors" },
        { TabSheet_Settings, "F7 Settings" },
        { TabSheet_About, "F8 About" },
    };
    for (const auto& [page, caption] : pages)
        PageControl_ViretoGAS->addTab(page, QString::fromLatin1(caption));
}

void ViretoGAS_Pages::Reset_To_Factory_Settings()
{
    TabSheet_Configuration->CFG_Restore_Defaults();
    TabSheet_Calibration->CLB_Restore_Default_Map();
}

// Needs a loaded configuration, which it dereferences untested. The lambda type is applied before
// the scale is read, so all three plots restart with the factor that goes with the type.
void ViretoGAS_Pages::Lambda_Plots_Reset()
{
    Configuration_Class& cfg = *Pages_Context.Configuration;
    CFG_Apply_Lambda_Type(cfg);
    // Records the type the plots were reset for, which Lambda_Plots_Follow_Type compares with
    // later.
    Lambda_Plots_Type = cfg.Liambda_Type;
    const int factor = cfg.Lambda_Scale;
    TabSheet_General->Lambda_Plot_GEN_Reset(factor);
    TabSheet_Calibration->Lambda_Plot_CLB_Reset(factor);
    TabSheet_AutoCalibration->Lambda_Plot_ACB_Reset(factor);
}

// Cheap to call repeatedly: nothing happens without a configuration or while the type is
// unchanged, so the plots keep their history.
void ViretoGAS_Pages::Lambda_Plots_Follow_Type()
{
    if (Pages_Context.Configuration && Pages_Context.Configuration->Liambda_Type != Lambda_Plots_Type)
        Lambda_Plots_Reset();
}

void ViretoGAS_Pages::Select_Start_Page()
{
    TabSheet_AutoCalibration->PageControl_ACB->setCurrentIndex(0);
    const Settings_Class& settings = *Pages_Context.Settings;
    // Without Select_Page the first page opens. Otherwise the stored number is held within the
    // valid tabs: -1 gives 0, and a number past the end gives the last page.
    const int page = settings.Select_Page ? std::clamp(settings.Page_Number, 0, Main_Page::Count - 1) : 0;
    PageControl_ViretoGAS->setCurrentIndex(page);
    Page_Remembered = page;
}

void ViretoGAS_Pages::Page_Changed_Hints()
{
    // The step is optional and runs before the autocalibration page selects its tab.
    if (Page_Change_Hints_Step)
        Page_Change_Hints_Step();
    if (PageControl_ViretoGAS->currentIndex() == Main_Page::AutoCalibration)
        TabSheet_AutoCalibration->ACB_Select_Tab();
}

void ViretoGAS_Pages::Page_Switched(int index)
{
    // Leaving the page hides the grid and gives the keys back; back on the page its entry shows it again.
    if (Grid_Editor) {
        // A shown grid is hidden on every switch, even one that leads to the Configuration page.
        // It comes back only if that page is the target, the grid is in use and entry 14 of the
        // options list is current.
        if (Grid_Editor->RPM_Grid_Shown())
            Grid_Editor->RPM_Grid_Show(false);
        if (index == Main_Page::Configuration && Pages_Context.Calibration.Grid.RPM_Grid_In_Use
            && TabSheet_Configuration->Options_List().Current() == 14)
            Grid_Editor->RPM_Grid_Show(true);
    }
    // Stored before the hints run, so a step that reads the remembered page sees the new one.
    Page_Remembered = index;
    Page_Changed_Hints();
}

void ViretoGAS_Pages::Remember_Page()
{
    Page_Remembered = PageControl_ViretoGAS->currentIndex();
}

// Opens nothing when the language name is refused. Otherwise the document is chosen from the main
// tab, the autocalibration page's inner tab and the language.
void ViretoGAS_Pages::Open_Help_Document()
{
    // A language name with a folder part names no document of the help folder.
    if (!Plain_Name(QString::fromLocal8Bit(Pages_Context.Settings->Language).left(3)))
        return;
    const QString path = Help_Document_Path(Pages_Context.Paths.Help_Folder, PageControl_ViretoGAS->currentIndex(),
        TabSheet_AutoCalibration->PageControl_ACB->currentIndex(),
        QString::fromLocal8Bit(Pages_Context.Settings->Language));
    // A supplied opener takes the path itself; without one the desktop opens it as a local file
    // URL.
    if (Pages_Context.Opener)
        Pages_Context.Opener->Open_Document(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
