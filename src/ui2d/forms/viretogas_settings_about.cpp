/*
 * Connects the Settings page, the About page and the font and colour dialogs to the main window,
 * the language layer and the link session. Wire_Settings_And_About is the way in: it fills the
 * callbacks of the dialogs and pages and gives the Settings page a ViretoGAS_Settings_Services
 * object, through which the page acts on the program. The callbacks keep references to the context
 * and the windows structure, so both have to outlive the pages and dialogs. Font passes share one
 * switch, Font_Full_Apply(), which a language change lowers for a single pass and raises again.
 * Settings, Language and Link_Owner can be null and are tested at the call or when the callback is
 * wired.
 */
#include "ui2d/forms/viretogas_settings_about.h"
#include "calibration/forms/autocalibration_page.h"
#include "calibration/forms/calibration_page.h"
#include "calibration/forms/form_rpm.h"
#include "calibration/forms/general_page.h"
#include "calibration/forms/oscilloscope_page.h"
#include "config/forms/configuration_page.h"
#include "link/link_session.h"
#include "platform/forms/colour_qt.h"
#include "program/program_context.h"
#include "program/program_start_up.h"
#include "ui2d/forms/about_page.h"
#include "ui2d/forms/form_color.h"
#include "ui2d/forms/form_font.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/main_window_fonts.h"
#include "ui2d/forms/main_window_texts.h"
#include "ui2d/forms/settings_page.h"
#include "ui2d/forms/skin_manager.h"
#include "ui2d/forms/viretogas_general.h"
#include "ui2d/forms/viretogas_windows.h"
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QLayout>
#include <QUrl>

namespace
{
// Index of the PageControl_ACB tab that is prepared by ADJ_Page_Init(); it has to follow the order
// of the tabs.
constexpr int Adjustment_Tab = 1;

// An opener set in the context takes the path; without one the desktop opens it with its own
// program for that type. The path is turned into a file URL, so it has to be a local path.
void Open_Document(Program_Context& context, const QString& path)
{
    if (context.Opener)
        context.Opener->Open_Document(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// The language text of a key, or the English given when the language has none.
QString Text_Or(Program_Context& context, const QString& key, const QString& english)
{
    // A missing text can come back empty or as the key itself, and both give the English.
    // "GroupBox_About_Program" returned unchanged, for example, ends up as "Program".
    const QString text = context.Lang_Text(key);
    return text.isEmpty() || text == key ? english : text;
}

// Carries new link timings to what was already prepared with the old ones: the autocalibration
// page when it is in front, and the RPM window when it is open.
void Timing_Changed(Program_Context& context, ViretoGAS_Windows& windows)
{
    TForm_ViretoGAS* main = windows.Form_ViretoGAS;
    AutoCalibration_Page* acb = main->TabSheet_AutoCalibration;
    // A run in progress is left alone, because preparing again would disturb it midway. A page
    // that is not in front is skipped as well.
    if (main->PageControl_ViretoGAS->currentWidget() == acb && acb->Engine() && !acb->Running()) {
        if (acb->PageControl_ACB->currentIndex() == Adjustment_Tab)
            acb->Engine()->ADJ_Page_Init();
        else
            acb->Engine()->ACB_Prepare_Run();
    }
    // The poll period is the sum of the two settings: a delay of 20 with a compensation of 5 polls
    // at 25.
    if (windows.Form_RPM && windows.Form_RPM->isVisible() && context.Settings)
        windows.Form_RPM->Set_Poll_Period(context.Settings->Reply_Delay + context.Settings->Delay_Compensation);
}

// Declared ahead because Apply_Language() calls it before its definition. It is a different
// function from the global one of the same name, which takes three arguments.
void Apply_Font_Main_Window(Program_Context& context, ViretoGAS_Windows& windows);

// Puts the chosen language on the window in a fixed order: fonts first, then the configuration
// page with the language layer open, then the remaining pages, the caption, the hints and the
// group captions.
void Apply_Language(Program_Context& context, ViretoGAS_Windows& windows)
{
    TForm_ViretoGAS* main = windows.Form_ViretoGAS;
    // The language's own font; once the window is shown a language change leaves sizes and colours alone.
    if (main->isVisible())
        Font_Full_Apply() = false;
    // Runs while the switch may be lowered; the next line raises it again, so that a later font
    // change is once more applied in full.
    Apply_Font_Main_Window(context, windows);
    Font_Full_Apply() = true;
    if (context.Language) {
        // The layer is open just for the configuration page's texts. Open_Language() and
        // Close_Language() have to stay paired, so no early return belongs between them.
        Language_Layer& layer = context.Language->Language();
        layer.Open_Language();
        main->TabSheet_Configuration->Apply_Language();
        layer.Close_Language();
        // The captions replaced the texts that show the page's state: the page shows it again.
        main->TabSheet_Configuration->Editor().CFG_Show();
    }
    main->TabSheet_Oscilloscope->OSC_Redraw();
    main->TabSheet_Calibration->CLB_Apply_Texts();
    // The error list in the new language.
    if (context.Link_Owner && context.Link_Owner->Session())
        context.Link_Owner->Session()->Reactions().Show_Error_Memo();
    main->Show_Main_Caption();
    main->Apply_Bar_Hints();
    main->TabSheet_About->Apply_Texts(
        [&context](const QString& key, const QString& english) { return Text_Or(context, key, english); });
    // The controller's name goes into the caption only while the link is up; otherwise the empty
    // string keeps an earlier name from staying there.
    main->TabSheet_About->Show_About_Program_Caption(
        Text_Or(context, QStringLiteral("GroupBox_About_Program"), QStringLiteral("Program")),
        context.Link.Link_Connected ? context.Link.Controller_Name : QString());
    Apply_Main_Texts(context, windows);
    // Does nothing before the window was first shown. It opens and closes the language layer
    // itself, so it comes after the Close_Language() above.
    main->Refresh_Group_Captions();
}

// The configured font on the main window, each group of its controls taking its own parts of it.
void Apply_Font_Main_Window(Program_Context& context, ViretoGAS_Windows& windows)
{
    // Without settings there is no configured font and the controls keep what they have. The
    // leading :: names the global function that does the work.
    if (context.Settings)
        ::Apply_Font_Main_Window(
            windows.Form_ViretoGAS, Configured_Control_Font(*context.Settings), context.Settings->Tools_Bar);
}

// Gives 0 when no configuration exists, so callers need no test of their own.
int Configured_Cylinders(const Program_Context& context)
{
    return context.Configuration ? context.Configuration->Inject_Num : 0;
}

// The design fonts of the value displays with the configured text offset on them.
void Reset_Fonts(Program_Context& context, ViretoGAS_Windows& windows)
{
    // The order matters: the design fonts wipe out an earlier offset before the configured one
    // goes on, so repeated calls do not add up.
    if (!context.Settings)
        return;
    Reset_Main_Window_Fonts(windows.Form_ViretoGAS, Configured_Cylinders(context));
    Apply_Graph_Text_Size(windows.Form_ViretoGAS, context.Settings->Graph_Text_Size, context.Settings->Tools_Bar);
}

// Leaves the dialog unwired when it or the settings are missing. That early return is what lets
// the callbacks below use context.Settings. The last part gives the main window its first fonts,
// so it needs Form_ViretoGAS to be built.
void Wire_Font_Dialog(Program_Context& context, ViretoGAS_Windows& windows)
{
    TForm_Font* dialog = windows.Form_Font;
    if (!dialog || !context.Settings)
        return;
    dialog->Attach(*context.Settings);
    // A chooser that is already set is kept; the standard Qt dialog only fills the gap.
    if (!dialog->Choose_Font)
        dialog->Choose_Font = [dialog](const QFont& font) -> std::optional<QFont> {
            bool ok = false;
            const QFont chosen = QFontDialog::getFont(&ok, font, dialog);
            // On cancel getFont() still returns the font it was opened with, so only the flag
            // tells a choice from a cancel.
            return ok ? std::optional<QFont>(chosen) : std::nullopt;
        };
    if (!dialog->Choose_Colour)
        dialog->Choose_Colour = [dialog](const QColor& colour) -> std::optional<QColor> {
            const QColor chosen = QColorDialog::getColor(colour, dialog);
            // A cancelled colour dialog returns an invalid colour, which becomes "no choice" here.
            return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
        };
    // Raises the switch first, so that sizes and colours follow too and not the font name alone.
    // Skin_Apply_End() also calls this when the plain look comes back.
    dialog->Font_Changed = [&context, &windows] {
        Font_Full_Apply() = true;
        Apply_Font_Main_Window(context, windows);
    };
    dialog->Reset_Fonts = [&context, &windows] { Reset_Fonts(context, windows); };
    dialog->Bar_Fonts_Plain = [&windows] { Set_Bar_Fonts_Plain(windows.Form_ViretoGAS); };
    // Uses the step handed over, not the stored Graph_Text_Size, so the result does not depend on
    // when the dialog stores it.
    dialog->Graph_Text_Size_Changed = [&context, &windows](int step) {
        Apply_Graph_Text_Size(windows.Form_ViretoGAS, step, context.Settings->Tools_Bar);
    };
    dialog->ICO_Layout_All = [&windows] {
        // General is tested at each call, since this callback can run while there is none.
        if (windows.Form_ViretoGAS->General)
            windows.Form_ViretoGAS->General->Indicators().ICO_Layout_All();
    };
    dialog->Text = [&context](const QString& key, bool english) {
        if (!context.Language)
            return QString();
        Language_Layer& layer = context.Language->Language();
        return english ? layer.Get_English_Text(key) : layer.Get_Lang_Text_Once(key);
    };
    dialog->English_Menu = [&context] { return context.Settings && context.Settings->English_Menu; };
    Install_Dialog_Fonts(context, windows);
    // The first fonts of the main window are whole; later language changes set the names alone.
    Font_Full_Apply() = true;
    // The design fonts and the text offset go on first and the configured font over them; the
    // other way round the reset would undo the configured font.
    Reset_Fonts(context, windows);
    Apply_Font_Main_Window(context, windows);
    // The window's texts grow as it fills a larger screen and shrink back with it.
    Follow_Text_Scale(windows.Form_ViretoGAS, [&context, &windows] { Apply_Font_Main_Window(context, windows); });
}

// Needs the language layer besides the settings, because the dialog is attached to the layer's
// colour items.
void Wire_Color_Dialog(Program_Context& context, ViretoGAS_Windows& windows)
{
    TForm_Color* dialog = windows.Form_Color;
    if (!dialog || !context.Settings || !context.Language)
        return;
    TForm_ViretoGAS* main = windows.Form_ViretoGAS;
    dialog->Attach(*context.Settings, context.Language->Colors());
    if (!dialog->Choose_Colour)
        dialog->Choose_Colour = [dialog](const QColor& colour) -> std::optional<QColor> {
            const QColor chosen = QColorDialog::getColor(colour, dialog);
            return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
        };
    dialog->Text = [&context](const QString& key) { return context.Lang_Text(key); };
    dialog->Apply_Colors = [main] { main->Apply_Colors_Main_Window(); };
    dialog->Set_Colors_Box = [main](bool on) {
        Settings_Page* page = main->TabSheet_Settings;
        // setChecked() does not emit clicked(), so the page's click handler is called by hand to
        // make the switch take effect.
        page->CheckBox_Colors->setChecked(on);
        page->CheckBox_ColorsClick();
    };
    dialog->Colors_Box_Caption = [main] { return main->TabSheet_Settings->Label_Colors->text(); };
}

// The dealer's texts are stored as bytes in the program's code page and are decoded here into
// QString; the two show flags pass through unchanged.
About_Dealer Dealer_Of(const Settings_Class& settings)
{
    const Code_Page page = settings.Program_Code_Page();
    About_Dealer dealer;
    dealer.Firm_Box_Show = settings.Firm_Box_Show;
    dealer.Firm_Box_Name = page.Decode(settings.Firm_Box_Name);
    dealer.Firm_Address = page.Decode(settings.Firm_Address);
    dealer.Firm_Phone = page.Decode(settings.Firm_Phone);
    dealer.Firm_eMail = page.Decode(settings.Firm_eMail);
    dealer.Firm_Site = page.Decode(settings.Firm_Site);
    dealer.Tech_Box_Show = settings.Tech_Box_Show;
    dealer.Tech_Box_Name = page.Decode(settings.Tech_Box_Name);
    return dealer;
}
// The Settings page's view of the 2D program: the main window, its pages and dialogs, the link session's
// averaging, the loader filter, the language layer's colours and the message window.
class ViretoGAS_Settings_Services : public Settings_Page_Services
{
public:
    // The two dialogs are null when they have no controls, and Show() then does nothing. The main
    // window is taken from the windows structure once, so it has to exist by now.
    ViretoGAS_Settings_Services(
        Program_Context& context, ViretoGAS_Windows& windows, QDialog* font_dialog, QDialog* color_dialog)
        : Context(context)
        , Windows(windows)
        , Main(windows.Form_ViretoGAS)
        , Font_Dialog(font_dialog)
        , Color_Dialog(color_dialog)
    {
    }

    bool Main_Window_Shown() override { return Main->isVisible(); }
    QStringList Skin_Names() override { return Main->Skins().Skin_Names(); }
    QString Current_Skin() override { return Main->Skins().Skin_Name(); }
    QString Choose_CFG_File(const QString& folder, const QString& name) override
    {
        // Relies on Main->Choose_File being set, which Wire_Settings_And_About() does before it
        // creates this object.
        return Main->Choose_File(folder, name, QStringLiteral("configuration files (*.cfg)"), QStringLiteral("cfg"));
    }
    QColor Colour_Item(int item) override
    {
        // Yellow stands in while there is no language layer to ask for the colour items.
        return Context.Language ? Colour_To_QColor(Context.Language->Colors().Get_Color_Item(item))
                                : QColor(Qt::yellow);
    }
    // The leading :: reaches the free function, which the member of the same name hides.
    void Timing_Changed() override { ::Timing_Changed(Context, Windows); }
    void Stay_On_Top(bool on) override
    {
        // Read before the flag changes, so that a window not yet shown stays hidden.
        const bool visible = Main->isVisible();
        Main->setWindowFlag(Qt::WindowStaysOnTopHint, on);
        // Changing a window flag hides the window.
        if (visible)
            Main->show();
    }
    // The argument is not used; the context carries the setting.
    void Show_Hints(bool) override { Apply_Show_Hint_Setting(Context, Windows); }
    void Apply_Language() override { ::Apply_Language(Context, Windows); }
    void Show_Font_Dialog() override { Show(Font_Dialog); }
    void Show_Color_Dialog() override { Show(Color_Dialog); }
    void Colors_Changed() override { Main->Apply_Colors_Main_Window(); }
    void Averaging_Switched(bool on) override
    {
        // Only switching on restarts the averaging, and only with a session; switching off does
        // nothing here.
        if (on && Context.Link_Owner && Context.Link_Owner->Session())
            Context.Link_Owner->Session()->Reactions().Averaging.Restart_Averaging(true);
    }
    void Averaging_Button_Down(bool down) override
    {
        Main->TabSheet_General->Button_GEN_Averaging_Petrol_Gas->setChecked(down);
    }
    void Loader_Auto_Filter(bool on) override { Context.Loader_Auto_Filter = on; }
    // The kind is cut to eight bits, so it has to lie within 0 to 255; 256 would arrive as 0.
    void Queue_Event(int kind, int delay_ms) override { Main->Queue_Event(uint8_t(kind), delay_ms); }
    void Use_Skin(const QString& name) override
    {
        // The skin comes first, because the text colour is then read from the look it produces.
        Main->Skins().Set_Skin_Name(name);
        Main->Take_Skin_Text_Color();
    }
    // A sentence, not a language key: kind 4 shows it as it stands.
    void Report(const QString& error) override { Context.Show_Message(4, error, 255); }
    void Language_Chosen() override
    {
        // An empty string means the language file was accepted; any other text is the reason,
        // shown to the fitter as it is.
        if (const QString refused = Language_File_Refusal(Context); !refused.isEmpty())
            Report(refused);
    }
    void Show_Module_Settings() override
    {
        // Loaded or default settings bring their own text offset: the design sizes first, so that it is not added
        // to the offset already on the captions; the design colours then give way to the colour items again.
        Reset_Fonts(Context, Windows);
        Main->Apply_Colors_Main_Window();
        Main->TabSheet_AutoCalibration->ACB_Page_Show_Settings();
        Main->TabSheet_AutoCalibration->ADJ_Page_Show_Settings();
        Main->TabSheet_Oscilloscope->OSC_Settings_Reloaded();
        Main->TabSheet_Calibration->CLB_Settings_Reloaded();
    }

private:
    // A dialog without its controls does not open (its button is disabled).
    static void Show(QDialog* dialog)
    {
        if (!dialog)
            return;
        dialog->show();
        // show() alone does not bring forward a dialog that is already open behind the main
        // window.
        dialog->raise();
    }

    Program_Context& Context;
    ViretoGAS_Windows& Windows;
    TForm_ViretoGAS* Main;
    QDialog* Font_Dialog;
    QDialog* Color_Dialog;
};

} // namespace

// Sets the file chooser before anything that calls it, and wires both dialogs before their
// pointers go to the Settings page's services. The texts and hints at the end give the pages their
// first state.
void Wire_Settings_And_About(Program_Context& context, ViretoGAS_Windows& windows)
{
    TForm_ViretoGAS* main = windows.Form_ViretoGAS;
    if (!main->Choose_File)
        main->Choose_File
            = [main](const QString& folder, const QString& name, const QString& filter, const QString& suffix) {
                  // With an empty name, as the About page passes it, the path is the folder alone
                  // and no file is preselected.
                  QFileDialog dialog(main, QString(), QDir(folder).filePath(name), filter);
                  dialog.setDefaultSuffix(suffix);
                  dialog.setAcceptMode(QFileDialog::AcceptOpen);
                  dialog.setFileMode(QFileDialog::ExistingFile);
                  // A cancelled dialog gives an empty string, as does an accepted one without a
                  // file.
                  return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                      ? dialog.selectedFiles().first()
                      : QString();
              };

    Install_Hint_Flags(windows);
    main->Page_Change_Hints_Step = [&context, &windows] { Page_Change_Hints(context, windows); };
    // The font and colour dialogs open once they have their controls.
    const auto built = [](QDialog* dialog, QPushButton* button) -> QDialog* {
        // A dialog without a layout counts as having no controls. The button's state and the
        // returned pointer come from the same test, so an enabled button has a dialog behind it.
        const bool has_controls = dialog && dialog->layout();
        button->setEnabled(has_controls);
        return has_controls ? dialog : nullptr;
    };
    Wire_Font_Dialog(context, windows);
    Wire_Color_Dialog(context, windows);
    QDialog* font_dialog = built(windows.Form_Font, main->TabSheet_Settings->Button_Setup_Font);
    QDialog* color_dialog = built(windows.Form_Color, main->TabSheet_Settings->Button_Colors);
    // The page takes ownership of the services object.
    main->TabSheet_Settings->Set_Services(
        std::make_unique<ViretoGAS_Settings_Services>(context, windows, font_dialog, color_dialog));

    About_Page_Links about;
    about.Open_Document = [&context](const QString& path) { Open_Document(context, path); };
    // Looks up Choose_File when it is called, so a chooser replaced after the wiring is used here
    // too.
    about.Choose_File = [main](const QString& folder, const QString& filter, const QString& suffix) {
        return main->Choose_File(folder, QString(), filter, suffix);
    };
    about.Model_Name = [&context] { return context.Configuration ? context.Configuration->Program_Name : QString(); };
    // Read at each call, so a language chosen later is seen; "English" serves when there are no
    // settings.
    about.Language = [&context] {
        return context.Settings ? QString::fromLocal8Bit(context.Settings->Language) : QStringLiteral("English");
    };
    about.Report = [&context](const QString& text) { context.Show_Message(4, text, 255); };
    // The folders are set once here, whereas the callbacks above ask the context each time.
    about.Language_Folder = context.Paths.Language_Folder;
    about.Help_Folder = context.Paths.Help_Folder;
    main->TabSheet_About->Set_Links(std::move(about));
    if (context.Settings)
        main->TabSheet_About->Show_Dealer(Dealer_Of(*context.Settings));
    main->Apply_Bar_Hints();
    main->TabSheet_About->Apply_Texts(
        [&context](const QString& key, const QString& english) { return Text_Or(context, key, english); });
    // No controller name is given at this point; Apply_Language() adds it when it runs with the
    // link up.
    main->TabSheet_About->Show_About_Program_Caption(
        Text_Or(context, QStringLiteral("GroupBox_About_Program"), QStringLiteral("Program")), QString());
    Apply_Main_Texts(context, windows);
    Apply_Show_Hint_Setting(context, windows);
    Page_Change_Hints(context, windows);
}
