#pragma once
#include "link/live_state.h"
#include "platform/forms/vector_window.h"
#include <functional>

class Vector_Label;
struct Colors_3D;

// The Indication window: a wide low bar with the controller's nine live values under a caption with the
// program's name and version.
class TForm_3D_Indic : public Vector_Window
{
    Q_OBJECT
public:
    explicit TForm_3D_Indic(QWidget* parent = nullptr);

    // Writes every value from the live data.
    void Show_Indic_3D_Values(const Live_State& live);
    // Puts the names and units (language texts) on the text labels.
    void Apply_Texts(const std::function<QString(const QString&)>& lang_text);
    // The averaged values' names carry `mark` (empty: none, as while nothing is shown or averaging is off).
    void Show_Average_Mark(const QString& mark);
    void Set_Caption(const QString& caption);
    // Values and their captions in the oscilloscope channels' colours when the colours say so, else in the font
    // colour.
    void Colors_3D_Apply_Indic(const Colors_3D& colours, uint32_t font_colour);

    Vector_Label* Data_Label(int index) const { return Data[size_t(index)]; }
    Vector_Label* Text_Label(int index) const { return Text[size_t(index)]; }

    static constexpr QSize Design_Client { 638, 128 };
    // Its show step (it sets the main window's one-shot activation skip).
    std::function<void()> Shown;
    // The user closed it (the program ends with it).
    std::function<void()> Closed;
    // The window became the active one (its texts follow the language chosen since).
    std::function<void()> Activated;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::array<Vector_Label*, 9> Data {};
    std::array<Vector_Label*, 9> Text {};
    std::array<QString, 9> Names;
    QString Average_Mark;
    void Show_Name(size_t index);
};
