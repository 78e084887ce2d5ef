#pragma once
#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <functional>

// A floating indicator window: one live value in digits as large as the window allows, its unit line below and
// an "OSC" mark while a recording plays. The program block keeps one unopened instance; the indicator windows'
// manager creates one more per open value kind.
// The tint of the digits' field while a recording drives the value.
inline constexpr QRgb ICO_Recording_Tint = 0xFFFFE8B0;

class TForm_ICO : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_ICO(QWidget* parent = nullptr);

    // The client area the window is designed for.
    static constexpr int Design_Width = 160;
    static constexpr int Design_Height = 120;

    QFrame* Panel_ICO;
    QFrame* Panel_ICO_Dig;
    QLabel* Label_ICO_Dig;
    QLabel* Label_ICO_OSC;
    QFrame* Panel_ICO_Dim;
    QLabel* Label_ICO_Dim;
    QLabel* Label_ICO_Num; // invisible; holds the value kind
    QLabel* Label_ICO_Width; // invisible; the digit text width after the last fit
    QTimer Timer_ICO;

    int Kind() const { return Label_ICO_Num->property("Tag").toInt(); }
    void Set_Kind(int n);
    // The value and whether it comes from a recording; only the value label changes, the layout stays. While a
    // recording drives the value the title names it (`recording`, e.g. "recording rec1.osc") and the digits'
    // field is tinted, so it cannot be taken for a live value.
    void Set_Value(const QString& text, bool from_recording, const QString& recording = {});
    // The window's own caption (the value kind's name). The window is kept wide enough for the title bar to show
    // it whole beside its buttons.
    void Set_Caption(const QString& caption);
    // The width a window needs for `caption` in its title bar: the text in the title's bold font and the room of the
    // window menu, minimise, maximise and close buttons a window manager puts beside it; never below the smallest
    // window.
    int Caption_Width(const QString& caption) const;
    // The room title-bar buttons and margins take beside the caption.
    static constexpr int Title_Bar_Room = 104;
    void Set_Unit_Line(const QString& text);
    void Set_Colour(const QColor& colour);
    // Font sizes of the digits and of the unit line (kept within the fitting bounds).
    void Set_Font_Sizes(int digit_size, int unit_size);
    int Digit_Size() const { return Digit_Font_Size; }
    int Unit_Size() const { return Unit_Font_Size; }
    // Places the panels for the indicator offset and fits both fonts to them.
    void ICO_Layout(int offset);
    // The last size the resize rule accepted.
    QSize Accepted_Size() const { return Accepted; }
    void Accept_Size(QSize size) { Accepted = size; }
    // The re-layout a resize started (Timer_ICO's tick).
    void Timer_ICOTimer();
    // Zendar's form of the window: value and unit drawn straight on their panels, without the two labels.
    void Set_Draw_On_Panels(bool on);
    bool Draw_On_Panels() const { return On_Panels; }

    // Set by the manager: whether resizes count yet, the re-layout, a right press on the digits, closing.
    std::function<bool()> Ready;
    std::function<void()> Relayout;
    std::function<void()> Right_Press;
    std::function<void()> Closed;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape closes the window as its close box does (a dialog would only hide it).
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ICO_Fit_Fonts();

    void Show_Title();

    QSize Accepted;
    bool On_Panels = false;
    QString Caption;
    QString Recording;
    bool Tinted = false;
    int Digit_Font_Size = 40;
    int Unit_Font_Size = 10;
};
