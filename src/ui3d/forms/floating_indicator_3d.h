#pragma once
#include "ui3d/floating_indicators.h"
#include "ui3d/forms/window_3d.h"
#include <QColor>
#include <array>
#include <functional>
#include <memory>

class Vector_Label;
struct Font_3D_Settings;

// One floating indicator: a small window with one value in large digits, its name as caption and its unit below.
class Floating_Indicator_3D : public Window_3D
{
    Q_OBJECT
public:
    explicit Floating_Indicator_3D(int kind, QWidget* parent = nullptr);
    const int Kind;
    Vector_Label* Data = nullptr;
    Vector_Label* Dim = nullptr;
    Vector_Label* Num = nullptr;
    QColor Colour() const { return Colour_; }
    // Caption, value and unit take the colour.
    void Set_Colour(const QColor& colour);
    std::function<void()> Closed;
    std::function<void()> Activated;
    // A right press on the value or the unit.
    std::function<void()> Colour_Wanted;

protected:
    void closeEvent(QCloseEvent* event) override;
    // However it is resized, the window stays at least 120 x 100.
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    QColor Colour_ { 0xDF, 0xE5, 0x60 };
};

// The 3D font's family and style on the caption, the value and the unit; the indicator keeps its own colour and
// its large digits.
void Font_3D_Apply_Indicator(Floating_Indicator_3D& window, const Font_3D_Settings& font);

// What the floating indicators ask of the program.
class Indicators_3D_Services
{
public:
    virtual ~Indicators_3D_Services() = default;
    virtual QString Text(const QString& key) const = 0;
    // The colour an indicator starts with (the font colour or its oscilloscope colour item).
    virtual QColor Start_Colour(int kind) const = 0;
    // The colour dialog (invalid: cancelled).
    virtual QColor Pick_Colour(QColor initial) = 0;
    // Where the main window is and the screens' work areas.
    virtual QRect Main_Place() const = 0;
    virtual QList<QRect> Screens() const = 0;
    // Runs the change on the settings file (the six keys of a closed kind are deleted at once).
    virtual void Change_Settings_File(const std::function<void(Key_File&)>& change) = 0;
    // The other stay-on-top windows step back so that an indicator can come in front.
    virtual void Drop_Stay_On_Top() = 0;

    // Each new window (the program copies the main window's look and applies the fonts).
    virtual void Created(Floating_Indicator_3D& /*window*/) { }
};

// The open indicators, at most one per kind; closing one forgets it at once (its keys go from the settings file).
class Floating_Indicators_3D
{
public:
    explicit Floating_Indicators_3D(Indicators_3D_Services& services);
    ~Floating_Indicators_3D();
    Floating_Indicators_3D(const Floating_Indicators_3D&) = delete;
    Floating_Indicators_3D& operator=(const Floating_Indicators_3D&) = delete;

    // Opens the kind unless it is open, at its saved place and colour when given.
    Floating_Indicator_3D* Open(int kind, const IND_3D_Saved& saved = {});
    Floating_Indicator_3D* Window(int kind) const { return Windows[size_t(kind)].get(); }
    // The Indication texts by kind 1..9 and the work state.
    void Update(const std::array<QString, 10>& indication, int work_state);
    void Save(Key_File& file) const;
    void Load(Key_File& file);
    IND_3D_Values Values;
    // The program ends: the windows closing with it stay in the settings file, to open again at the next start.
    bool Program_Ending = false;

private:
    void Forget(int kind);
    QString Text(const QString& key) const { return Services.Text(key); }

    Indicators_3D_Services& Services;
    std::array<std::unique_ptr<Floating_Indicator_3D>, IND_3D_Kinds + 1> Windows;
};
