#pragma once
#include "link/firmware_loader.h"
#include "program/delayed_event_queue.h"
#include "ui3d/fonts_3d.h"
#include "ui3d/forms/window_3d.h"
#include "ui3d/window_action_queue_3d.h"
#include <QColor>
#include <QRect>
#include <functional>
#include <memory>

class Frames_3D;
class Title_Button_3D;
class Vector_Button;
class Vector_Combo_Box;
class Vector_Group_Box;
class Vector_Label;
class Vector_Layout;
class Vector_List_Box;
class Vector_Progress_Bar;

// What the 3D loader window reaches in the program; an empty entry does nothing.
struct LDR_3D_Links {
    std::function<QString(const QString&)> Text;
    // The main window's layout, the Control and the Indication window.
    std::function<void(bool)> Enable_Main;
    std::function<Font_3D_Settings()> Font;
    // The screen's work area (the window maximises over it).
    std::function<QRect()> Work_Area;
    std::function<void()> Minimise;
    // Exit while the controller's loader answers: the controller stays in its loader until the ignition is
    // switched off and on (no frame makes it leave), which the fitter is told.
    std::function<void()> Left_Answering_Loader;
    // Panels_Opacity, 0..1.
    qreal Panels_Opacity = 1.0;
};

// The firmware loader window of the 3D program. The loader core does the work (link, file list, transfer); the
// window shows its state and hands it the fitter's actions, and runs its own steps through a six-place queue:
// 1 take the link for the loader, 2 minimise the program, 3 maximise or restore, 4 fonts, 5 rescale, 6 open.
class TForm_LDR : public Window_3D, public Loader_Window
{
    Q_OBJECT
public:
    static constexpr QSize Design_Client { 640, 480 };
    static constexpr QSize Smallest { 400, 300 };
    enum Action : uint8_t {
        Prepare_Link = 1,
        Minimise = 2,
        Toggle_Maximise = 3,
        Apply_Fonts = 4,
        Rescale = 5,
        Open = 6,
    };

    // `timer` drives the queue (tests pass one they fire by hand); a Qt timer without.
    explicit TForm_LDR(QWidget* parent = nullptr, Event_Timer* timer = nullptr);
    ~TForm_LDR() override;

    // What the window reaches of its program, and the frames its panels get (added once).
    void Attach(LDR_3D_Links links, Frames_3D* frames);
    // The loader this window shows (none: the window lets go of it).
    void Set_Loader(Firmware_Loader* loader);
    Firmware_Loader* Loader() const { return Loader_; }

    // Opens the loader: a scripted controller is switched into its loader first, the window shows afterwards.
    void LDR_3D_Open();
    void LDR_3D_Queue_Action(uint8_t action, int32_t delay_ms) { Queue_.Queue_Action(action, delay_ms); }
    void LDR_3D_Cleanup();
    Window_Action_Queue_3D& Queue() { return Queue_; }
    void Run_Action(uint8_t action);

    // Loader_Window
    void Loader_Changed() override;
    void Show_Loader_Window() override;
    void Close_Loader_Window() override;

    // The link quality while the loader owns the link.
    void Show_Link_Quality(int percent);
    // Records are going out: nothing may close the loader or the program now.
    bool Sending() const;

    bool Maximised() const { return Maximised_; }
    void Toggle_Maximised();
    Title_Button_3D* Maximise_Button() const { return Maximise.get(); }
    // Frame numbers of the list caption, the prompt and the progress bar (0 before frames were added).
    int List_Caption_Frame() const { return Frame_List_Caption; }
    int Prompt_Frame() const { return Frame_Prompt; }
    int Progress_Frame() const { return Frame_Progress; }

    Vector_Layout* Panel_LDR = nullptr;
    Vector_Layout* Panel_LDR_Connect = nullptr;
    Vector_Label* Label_LDR_Connect = nullptr;
    Vector_Label* Edit_LDR_Connect = nullptr;
    Vector_Label* Edit_LDR_Connect_Stabil = nullptr;
    Vector_Layout* Panel_LDR_File_List = nullptr;
    Vector_Label* Label_LDR_File_List = nullptr;
    Vector_List_Box* ListBox_LDR_File_List = nullptr;
    Vector_Layout* Panel_LDR_Prompt = nullptr;
    Vector_Label* Label_LDR_Prompt = nullptr;
    Vector_Layout* Panel_LDR_ProgressBar = nullptr;
    Vector_Progress_Bar* ProgressBar_LDR = nullptr;
    Vector_Layout* Panel_LDR_File = nullptr;
    Vector_Group_Box* GroupBox_LDR_File = nullptr;
    Vector_Label* Label_LDR_File_Name = nullptr;
    Vector_Label* Label_LDR_File_Date = nullptr;
    Vector_Label* Label_LDR_File_Version = nullptr;
    Vector_Label* Edit_LDR_File_Name = nullptr;
    Vector_Label* Edit_LDR_File_Date = nullptr;
    Vector_Label* Edit_LDR_File_Version = nullptr;
    Vector_Layout* Panel_LDR_Filter = nullptr;
    Vector_Group_Box* GroupBox_LDR_Filter = nullptr;
    Vector_Label* Label_LDR_Filter_Device = nullptr;
    Vector_Combo_Box* ComboBox_LDR_Filter_Device = nullptr;
    Vector_Label* Label_LDR_Filter_Cylinder = nullptr;
    Vector_Combo_Box* ComboBox_LDR_Filter_Cylinder = nullptr;
    Vector_Layout* Panel_LDR_Button_Exit = nullptr;
    Vector_Button* Button_LDR_Exit = nullptr;
    Vector_Layout* Panel_LDR_Button_Load = nullptr;
    Vector_Button* Button_LDR_Load = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString Text(const QString& key) const;
    void Apply_Texts();
    void Apply_Font();
    void Refresh();
    void Place_Prompt(bool over_list);
    void Place_Maximise_Button();
    QRect Work_Area() const;

    Firmware_Loader* Loader_ = nullptr;
    LDR_3D_Links Links;
    std::unique_ptr<Event_Timer> Own_Timer;
    Window_Action_Queue_3D Queue_;
    std::unique_ptr<Title_Button_3D> Maximise;
    Frames_3D* Frames = nullptr;
    bool Maximised_ = true;
    bool Resize_Suppressed = false;
    bool Refreshing = false;
    bool Closing_By_Loader = false;
    int Frame_List_Caption = 0;
    int Frame_Prompt = 0;
    int Frame_Progress = 0;
    // The prompt's own place, and the place it takes over the list.
    QRectF Prompt_Place;
    QRectF Prompt_Over_List_Place;
};
