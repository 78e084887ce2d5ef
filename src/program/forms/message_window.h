#pragma once
#include "config/program_variant.h"
#include "program/color_items.h"
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>

class Language_Layer;
class Ui_Settings_Access;
class QLabel;
class QPushButton;
class QWidget;

// What the message window reaches in the rest of the program; an empty entry
// does nothing (a missing Link_Connected counts as not connected).
struct MSG_Window_Links {
    std::function<bool()> Link_Connected;
    // "Yes" to the new-firmware question while connected.
    std::function<void()> Open_Loader;
    // The version error was closed: the program closes after the next reply.
    std::function<void()> Set_Exit_On_Next_Reply;
    // Zendar: "Yes" to the confirmation question.
    std::function<void()> Start_Stop_Check_Script;
};

// The one small non-modal window through which every module reports a failure,
// a warning or a question.  A caller hands over one message; the window shows
// it 100 ms later, laid out by its type with buttons, an optional self-closing
// countdown and a wait spinner.  The last message handed over wins, except that
// the version error (which leaves the program to close) is never pushed aside:
// a message that arrives while it is pending or shown follows it.
// A Yes/No question box over the active window of the program (else over `fallback`), No the default; true for Yes.
bool Ask_Yes_No_Box(QWidget* fallback, const QString& question);

class TForm_MSG : public QDialog
{
    Q_OBJECT

public:
    enum Button_Kind : uint8_t { No_Button = 0, Button_OK = 1, Button_Yes = 2, Button_No = 3 };

    TForm_MSG(Program_Variant variant, Language_Layer& language, Ui_Settings_Access& settings,
        MSG_Window_Links links = {}, QWidget* parent = nullptr);

    // Types: 2 old-program note, 3 temperature table missing, 4 the text itself,
    // 6 configuration saved to Temp.cfg (3 s), 7 the text of a language key,
    // 9 new firmware (Yes/No), 10 version error (Zendar: confirmation), 11 the
    // text itself (3 s); Zendar also 13/14 port blocked/free, 15 version error.
    // Zendar takes the text's font size (16 by default).
    void Show_MSG_Window(uint8_t type, const QString& text, Color_Value color, int font_size = 16);
    // The program's answers to the questions, set once the link exists.
    void Set_Open_Loader(std::function<void()> open) { Links.Open_Loader = std::move(open); }
    void Set_Exit_On_Next_Reply(std::function<void()> exit) { Links.Set_Exit_On_Next_Reply = std::move(exit); }
    // Ends the window 200 ms later.
    void Close_MSG_Window();

    void Build_MSG_Text();
    // The text the pending message shows.
    QString Shown_Text();
    void Layout_MSG_Buttons(uint8_t kind_1, uint8_t kind_2, uint8_t kind_3, int countdown_ms, int width_percent);

    // Handlers, public so that the program's timers and tests can drive them.
    void Timer_MSGTimer();
    void Timer_MSG_runTimer();
    void Button_Click(uint8_t kind);

    uint8_t MSG_Type() const { return Pending.Type; }
    const QString& MSG_Text() const { return Pending.Text; }
    bool Is_Shown() const { return Shown; }
    bool Has_Follow_Up() const { return Follow_Up_Type != 0; }
    QLabel* Text_Label() const { return Label_Text; }
    QLabel* Countdown_Label() const { return Label_Countdown; }
    QPushButton* Button(int slot) const; // slots 1..3
    int Countdown_Remaining() const { return Remaining_ms; }
    int Countdown_Ticks() const { return Ticks; }

    QTimer Timer_MSG;
    QTimer Timer_MSG_run;
    QWidget* Panel_MSG;
    QWidget* Panel_MSG_Txt;
    QWidget* Panel_MSG_Btn;
    QLabel* Image_MSG;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Message {
        uint8_t Type = 0;
        QString Text;
        Color_Value Color = 0;
        int Font_Size = 16;
    };

    void FormShow();
    void FormClose();
    void Lay_Out_By_Type();
    QFont Text_Font() const;
    // The window's size for the text and a button panel of the given height.
    void Fit_Window_To(const QString& text, int buttons_height);
    void Free_Run_Time_Controls();
    void Draw_Spinner();
    uint8_t Version_Error_Type() const;

    Program_Variant Program;
    Language_Layer& Language;
    Ui_Settings_Access& Settings;
    MSG_Window_Links Links;

    Message Pending;
    // A message handed over while the version error is pending or shown.
    uint8_t Follow_Up_Type = 0;
    Message Follow_Up;
    uint32_t Message_Serial = 0; // counts the messages handed over
    uint32_t Laid_Out_Serial = 0; // the message on screen
    bool Shown = false;
    bool In_Show = false;
    int Remaining_ms = 0;
    int Ticks = 0;
    int Spinner_Position = 0;

    QString Countdown_Prefix;
    QString Unit_Word;
    QString Yes_Text;
    QString No_Text;

    std::array<QPointer<QPushButton>, 3> Buttons {};
    QPointer<QLabel> Label_Countdown;
    QPointer<QLabel> Label_Text;
};
