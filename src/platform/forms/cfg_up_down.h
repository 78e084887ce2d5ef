#pragma once
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <functional>

class QAbstractSpinBox;

// An up-down: the arrows of a value editor whose number is shown in an edit
// beside it. Position, Min, Max and Increment as the page's tables give them;
// Clicked fires only when the fitter changes it (arrows, wheel, keys, a typed
// value), never when the program sets the position.
class CFG_Up_Down : public QSpinBox
{
    Q_OBJECT
public:
    explicit CFG_Up_Down(QWidget* parent = nullptr);

    int Position() const { return value(); }
    // Sets the position (clamped to Min..Max) without running the change handler.
    void Set_Position(int position);
    int Increment() const { return singleStep(); }
    void Set_Increment(int increment) { setSingleStep(increment); }
    // Steps as the fitter would: by the increment, clamped, then Clicked.
    void Step(bool up);

    // The edit beside it takes typed numbers: Enter or leaving the edit applies the number, held within Min..Max
    // as the arrows are; Esc shows the position again. Text_Of gives the edit's text for a position (the page's
    // display rule); a typed number goes to the position whose text is nearest to it.
    void Associate(QLineEdit* edit, std::function<QString(int)> text_of);
    QLineEdit* Associated() const { return Edit; }
    // Applies a typed text as Enter does: a number moves the position and runs Clicked when it changed; any text
    // ends with the edit showing the position. False when the text was no number.
    bool Enter_Text(const QString& text);
    // The edit's text for a position.
    QString Text_At(int position) const { return Text_Of ? Text_Of(position) : QString::number(position); }
    // The position whose text is nearest to the number.
    int Position_Of(double number) const;
    // True while Clicked runs for a typed value (which may jump over other editors' positions).
    bool Typed() const { return Typing; }

    void stepBy(int steps) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The editor's range as its edit shows it, lowest first ("0 - 10").
    QString Range_Text() const;

signals:
    void Clicked(bool up);
    // A typed number lay outside the range: the position went to the nearest end, and the fitter is told so.
    void Typed_Out_Of_Range(const QString& typed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show_Position();
    // The number the edit shows for a position, and whether a number lies beyond both ends of the range.
    double Shown_Number(int position) const;
    bool Outside(double number) const;
    QPointer<QLineEdit> Edit;
    std::function<QString(int)> Text_Of;
    bool Typing = false;
};

// A number typed into a value editor, with "," or "." as decimal separator; nullopt-like false when not a number.
double Typed_Number(const QString& text, bool* ok);

// Spin boxes whose own edit shows the number: a typed value is applied on Enter or when the fitter leaves the box
// (not at every keystroke), held within the box's range, and Esc shows the value again.
void Typed_Spin_Entry(QAbstractSpinBox* box);
// Shows a value in such a box without disturbing what the fitter is typing when the value did not change.
void Show_Spin_Value(QSpinBox* box, int value);
