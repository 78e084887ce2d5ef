/*
 * Counts window repaints and widget paint events through an event filter on the whole application.
 * The counts are written through one pointer, which leads into a memory-mapped file or, when
 * mapping fails, into an array in the object. The destructor prints the totals and releases the
 * mapping.
 */
#include "platform/forms/paint_pass_counter.h"
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>

// Returns null when the variable is unset or empty. A file that cannot be mapped still yields a
// counter.
Paint_Pass_Counter* Paint_Pass_Counter::Install_From_Environment(QApplication& application)
{
    const QString file_name = qEnvironmentVariable(Variable);
    if (file_name.isEmpty())
        return nullptr;
    return new Paint_Pass_Counter(application, file_name);
}

Paint_Pass_Counter::Paint_Pass_Counter(QApplication& application, const QString& file_name)
    : QObject(&application)
    , File(file_name)
    , Counts(Fallback)
{
    constexpr qint64 size = sizeof(Fallback);
    // The truncated file is empty, so it must get its full size, three 8-byte counts or 24 bytes,
    // before it can be mapped.
    if (File.open(QIODevice::ReadWrite | QIODevice::Truncate) && File.resize(size)) {
        if (uchar* mapped = File.map(0, size)) {
            Counts = reinterpret_cast<std::uint64_t*>(mapped);
            for (int i = 0; i < Count_Number; ++i)
                Counts[i] = 0;
        }
    }
    if (Counts == Fallback)
        std::fprintf(
            stderr, "paint counter: %s cannot be mapped; the counts are printed at exit only\n", qPrintable(file_name));
    application.installEventFilter(this);
}

Paint_Pass_Counter::~Paint_Pass_Counter()
{
    std::fprintf(stderr, "paint counter: %llu window passes (%llu translucent), %llu paint events\n",
        static_cast<unsigned long long>(Counts[Window_Passes]),
        static_cast<unsigned long long>(Counts[Translucent_Passes]),
        static_cast<unsigned long long>(Counts[Paint_Events]));
    // The counts are copied out before the unmapping, after which the old pointer is invalid, and
    // Value then reads them from Fallback.
    if (Counts != Fallback) {
        std::uint64_t last[Count_Number];
        for (int i = 0; i < Count_Number; ++i)
            last[i] = Counts[i];
        File.unmap(reinterpret_cast<uchar*>(Counts));
        Counts = Fallback;
        for (int i = 0; i < Count_Number; ++i)
            Fallback[i] = last[i];
    }
}

bool Paint_Pass_Counter::eventFilter(QObject* watched, QEvent* event)
{
    // The widgets' repaint manager sends a window an update request when something in it needs painting; the
    // window then paints what is dirty and flushes its backing store once.
    if (event->type() == QEvent::UpdateRequest) {
        // A QWindow can receive update requests too; only widgets are counted, which also makes
        // the cast below valid.
        if (watched->isWidgetType()) {
            const auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow()) {
                ++Counts[Window_Passes];
                if (widget->testAttribute(Qt::WA_TranslucentBackground))
                    ++Counts[Translucent_Passes];
            }
        }
    } else if (event->type() == QEvent::Paint && watched->isWidgetType()) {
        // One pass that repaints a window and three children adds one window pass and four paint
        // events.
        ++Counts[Paint_Events];
    }
    return QObject::eventFilter(watched, event);
}
