#pragma once
#include <QFile>
#include <QObject>
#include <cstdint>

class QApplication;

// Counts how often the program's windows are painted, for tools/screen_cost.py: with VIRETO_PAINT_COUNTER set to
// a file name, the counts live in that file (mapped, so the tool reads them while the program runs) and are printed
// at exit. A pass is one synchronisation of a window's backing store (its paint events, then one flush); the paint
// events are counted by widget. Without the variable nothing is installed and nothing is counted.
class Paint_Pass_Counter : public QObject
{
public:
    // The counts in the file, in this order, each a native 64-bit unsigned number.
    enum Count : int {
        Window_Passes, // backing-store synchronisations of any window
        Translucent_Passes, // of them, those of a window with a translucent background
        Paint_Events, // paint events delivered to widgets
        Count_Number
    };
    static constexpr const char* Variable = "VIRETO_PAINT_COUNTER";

    // Installs a counter on `application` (owned by it) when the variable names a file that can be written.
    static Paint_Pass_Counter* Install_From_Environment(QApplication& application);

    Paint_Pass_Counter(QApplication& application, const QString& file_name);
    ~Paint_Pass_Counter() override;

    std::uint64_t Value(Count count) const { return Counts[count]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFile File;
    // Into the mapping when there is one, else into Fallback.
    std::uint64_t* Counts = nullptr;
    std::uint64_t Fallback[Count_Number] = {};
};
