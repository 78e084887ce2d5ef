#pragma once
#include "controller_emulator/controller_emulator.h"
#include "link/pending_requests.h"
#include "link/request_loop.h"
#include "platform/forms/key_gate.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include "test_support.h"
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <vector>

// A seeded "monkey" over a running program and its emulated controller: random keys (with and without Shift, Ctrl,
// Alt and Meta) and random use of every enabled control in every window the program shows. The writes a control
// exists to make are named in the test; every frame that would change the controller must follow, within a few
// seconds, the use of such a control (or a plain command key with the focus on the program's own window). A write
// after anything else, a key with Ctrl, Alt or Meta that writes, or a write the link's gate had to drop for want of
// a cause fails the run, which names its seed and its last actions.

// Whether a frame the emulator received changes the controller: the mode and forcing request, the clears, the
// parameter, map, name, grid, password and service-timer writes, the special command and the loader's records.
inline bool Monkey_Is_Write_Frame(const QByteArray& frame)
{
    if (frame.size() < 3)
        return false;
    const uint8_t cls = uint8_t(frame[0]);
    const uint8_t command = uint8_t(frame[1]);
    if (cls == 0xF1)
        return command == 0x83 || command == 0x86;
    switch (command) {
    case '"':
    case '&':
    case ')':
    case '*':
    case '-':
    case '.':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '8':
    case ':':
        return true;
    default:
        break;
    }
    return frame.size() == 5
        && ((command >= 0x41 && command <= 0x5F) || (command >= 0x61 && command <= 0x7F)
            || (command >= 0x80 && command <= 0xAD));
}

struct Monkey_Options {
    // Controls whose use may write, by the start of their objectName ("CheckBox_CFG_" names every box of the
    // configuration editors), with what they write.
    std::vector<std::pair<QString, QString>> Writers;
    // Plain keys that are command keys writing with the focus on the program's own window (forcing, mode, Transmit).
    std::vector<int> Write_Keys;
    // Of the writers, the controls (prefixes) and plain command keys that may send the work-mode and forcing request
    // ('"'): that frame goes out at once, so only they, used just before it, explain it.
    QStringList Mode_Writers;
    std::vector<int> Mode_Keys;
    // The mode request must follow the action just taken (or the click before it), within this time.
    int Mode_Attribution_Ms = 6000;
    // Controls that start a run writing on its own for as long as it lasts (a scaler, a calibration), with the
    // commands it writes (empty: any); after their use those frames are the run's.
    std::vector<std::pair<QString, QByteArray>> Run_Writers;
    // A run the program is in whose steps the controller's replies drive (Zendar's installation check): it asks for
    // its own requests some replies after the action that started it, so while it runs (or ran up to Run_End_Ms
    // before the frames' check began), frames of these commands are its steps: its last step (back to petrol) goes
    // out at the next turn of the loop after the run has ended. The program under the monkey sets Run_Active.
    std::function<bool()> Run_Active;
    QByteArray Run_Active_Commands;
    int Run_End_Ms = 2000;
    // Windows that are value editors as a whole: there every plain key may step or enter a value.
    QStringList Value_Windows;
    // Controls never used: they end the program, give the port away or open the desktop's viewer.
    QStringList Excluded;
    // Controls that are no widgets (the vector windows' buttons): a name and what using it does.
    std::function<std::vector<std::pair<QString, std::function<void()>>>()> Other_Controls;
    // Questions answered Yes as well as No (chosen by the seed).
    bool Answer_Yes = false;
    int Duration_Ms = 30000;
    // A write may come this long after the control that caused it (the transmit-now delay, a queued program).
    int Attribution_Ms = 6000;
};

class Monkey_Run
{
public:
    Monkey_Run(uint32_t seed, emulator::Controller_Emulator& controller, std::function<Pending_Requests*()> pending,
        Monkey_Options options)
        : Seed(seed)
        , Random(seed)
        , Controller(controller)
        , Pending(std::move(pending))
        , Options(std::move(options))
    {
        // Every question is answered Yes or No as the seed chose for the last action, every other dialog and pop-up
        // cancelled.
        QObject::connect(&Closer, &QTimer::timeout, [this] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                for (const auto answer : { Answer_Yes ? QMessageBox::Yes : QMessageBox::No, QMessageBox::No,
                         QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Close })
                    if (QAbstractButton* button = box->button(answer)) {
                        button->click();
                        return;
                    }
            }
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        });
        Closer.start(10);
    }

    // Runs the monkey; the empty text when every write had its cause, else what failed.
    QString Run()
    {
        QElapsedTimer& clock = Action_Clock;
        clock.start();
        Frames_Seen = Controller.Received_Frames().size();
        const int dropped_before = Dropped();
        while (clock.elapsed() < Options.Duration_Ms && Failure.isEmpty()) {
            Answer_Yes = Options.Answer_Yes && std::uniform_int_distribution<int>(0, 3)(Random) == 0;
            if (std::uniform_int_distribution<int>(0, 2)(Random) == 0)
                Press_Key(clock.elapsed());
            else
                Use_Control(clock.elapsed());
            Settle();
            Check_Writes(clock.elapsed());
            if (Failure.isEmpty() && Dropped() != dropped_before)
                Fail(QStringLiteral("the link's gate dropped a write asked for without the fitter's cause"));
        }
        return Failure;
    }

    int Actions() const { return Action_Count; }
    int Writes() const { return Write_Count; }

private:
    struct Action {
        qint64 At;
        QString Name;
        bool Writer;
        bool Mode;
        bool Key = false;
        // A key with Ctrl or Meta, or Alt with a letter no button shows: no mode request may follow from what came
        // before it.
        bool Barrier = false;
        size_t Records = 0; // the emulator's log length when the action was taken
    };

    int Dropped() const
    {
        Pending_Requests* pending = Pending();
        return pending ? pending->Dropped_Writes() : 0;
    }

    bool Excluded(const QWidget* widget) const
    {
        for (const QWidget* w = widget; w; w = w->parentWidget())
            for (const QString& name : Options.Excluded)
                if (!w->objectName().isEmpty() && w->objectName().startsWith(name))
                    return true;
        return false;
    }

    QString Writer_Of(const QWidget* widget) const
    {
        for (const QWidget* w = widget; w; w = w->parentWidget())
            for (const auto& [prefix, what] : Options.Writers)
                if (!w->objectName().isEmpty() && w->objectName().startsWith(prefix))
                    return what;
        return {};
    }

    QString Writer_Of_Name(const QString& name) const
    {
        for (const auto& [prefix, what] : Options.Writers)
            if (name.startsWith(prefix))
                return what;
        return {};
    }

    static QList<QWidget*> Windows()
    {
        QList<QWidget*> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !qobject_cast<QMenu*>(w) && !qobject_cast<QMessageBox*>(w))
                windows << w;
        return windows;
    }

    template <typename T> T Pick(const QList<T>& list)
    {
        return list.at(std::uniform_int_distribution<qsizetype>(0, list.size() - 1)(Random));
    }

    bool Mode_Writer(const QString& name) const
    {
        return std::any_of(Options.Mode_Writers.begin(), Options.Mode_Writers.end(),
            [&name](const QString& prefix) { return name.startsWith(prefix); });
    }

    bool Mode_Writer_Widget(const QWidget* widget) const
    {
        for (const QWidget* w = widget; w; w = w->parentWidget())
            if (!w->objectName().isEmpty() && Mode_Writer(w->objectName()))
                return true;
        return false;
    }

    void Start_Runs(const QString& name)
    {
        for (const auto& [prefix, commands] : Options.Run_Writers)
            if (name.startsWith(prefix)) {
                Run_Any = Run_Any || commands.isEmpty();
                Run_Commands += commands;
            }
    }

    void Record(qint64 at, const QString& name, bool writer, bool mode, bool key = false, bool barrier = false)
    {
        ++Action_Count;
        Log.push_back({ at, name, writer, writer && mode, key, barrier, Controller.Records().size() });
        if (Log.size() > 40)
            Log.pop_front();
    }

    void Press_Key(qint64 at)
    {
        const QList<QWidget*> windows = Windows();
        if (windows.isEmpty())
            return;
        QWidget* window = Pick(windows);
        window->activateWindow();
        // Half the keys go to the window itself, half to one of its focusable controls.
        QWidget* target = window;
        const QList<QWidget*> focusable = Focusable(window);
        if (!focusable.isEmpty() && std::uniform_int_distribution<int>(0, 1)(Random) == 1) {
            target = Pick(focusable);
            target->setFocus();
        } else {
            window->setFocus();
        }
        static const int keys[] = { Qt::Key_A, Qt::Key_B, Qt::Key_C, Qt::Key_D, Qt::Key_E, Qt::Key_G, Qt::Key_H,
            Qt::Key_I, Qt::Key_L, Qt::Key_M, Qt::Key_N, Qt::Key_P, Qt::Key_R, Qt::Key_S, Qt::Key_T, Qt::Key_V,
            Qt::Key_X, Qt::Key_Z, Qt::Key_1, Qt::Key_3, Qt::Key_5, Qt::Key_Up, Qt::Key_Down, Qt::Key_Space,
            Qt::Key_Return, Qt::Key_Asterisk, Qt::Key_F2, Qt::Key_F3, Qt::Key_F5, Qt::Key_F7 };
        static const Qt::KeyboardModifiers modifiers[]
            = { Qt::NoModifier, Qt::NoModifier, Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier,
                  Qt::MetaModifier, Qt::ControlModifier | Qt::ShiftModifier };
        // Half the keys on the window itself are its own command keys, the ones a stray modifier must not turn
        // into a write.
        const bool command
            = target == window && !Options.Write_Keys.empty() && std::uniform_int_distribution<int>(0, 1)(Random) == 1;
        const int key = command
            ? Options.Write_Keys[std::uniform_int_distribution<size_t>(0, Options.Write_Keys.size() - 1)(Random)]
            : keys[std::uniform_int_distribution<size_t>(0, std::size(keys) - 1)(Random)];
        const Qt::KeyboardModifiers mods
            = modifiers[std::uniform_int_distribution<size_t>(0, std::size(modifiers) - 1)(Random)];
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : target;
        // Alt with a button's underlined letter is that button's click.
        if (QAbstractButton* button = (mods & (Qt::ControlModifier | Qt::MetaModifier)) ? nullptr
                : (mods & Qt::AltModifier) ? Accelerator_Button(window, key)
                                           : nullptr) {
            const QString writer_of = Writer_Of(button);
            Record(at,
                QStringLiteral("key Alt+%1: click of %2%3")
                    .arg(QKeySequence(key).toString(), button->objectName(),
                        writer_of.isEmpty() ? QString() : QStringLiteral(": ") + writer_of),
                !writer_of.isEmpty(), Mode_Writer_Widget(button), true);
            Start_Runs(button->objectName());
            QTest::keyClick(focus, Qt::Key(key), mods);
            return;
        }
        const bool editing = mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        // Without Ctrl, Alt or Meta a key may write: a command key on the window, or a key that steps, ticks or
        // presses the writing control that has the focus.
        // The gate passes command keys from the window, its panels and its buttons (only fields, lists and combo
        // boxes keep their keys).
        const bool on_window = focus == window || !Focusable(window).contains(focus)
            || qobject_cast<QAbstractButton*>(focus) || !Key_Gate::Keeps_Its_Keys(focus);
        const bool writer = !editing
            && (Options.Value_Windows.contains(window->objectName())
                || (on_window
                    && std::find(Options.Write_Keys.begin(), Options.Write_Keys.end(), key) != Options.Write_Keys.end())
                || !Writer_Of(focus).isEmpty());
        const bool mode
            = (on_window
                  && std::find(Options.Mode_Keys.begin(), Options.Mode_Keys.end(), key) != Options.Mode_Keys.end())
            || Mode_Writer_Widget(focus);
        Record(at,
            QStringLiteral("key %1 mods %2 on %3 (%4)")
                .arg(QKeySequence(key).toString())
                .arg(int(mods))
                .arg(focus->objectName(), QString::fromLatin1(focus->metaObject()->className())),
            writer, mode, true, editing);
        QTest::keyClick(focus, Qt::Key(key), mods);
    }

    // The one shown, enabled button of the window whose caption underlines the key's letter.
    static QAbstractButton* Accelerator_Button(QWidget* window, int key)
    {
        if (key < Qt::Key_A || key > Qt::Key_Z)
            return nullptr;
        const QString mark = QStringLiteral("&") + QChar(key);
        QAbstractButton* found = nullptr;
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled() && b->text().contains(mark, Qt::CaseInsensitive)) {
                if (found)
                    return nullptr;
                found = b;
            }
        return found;
    }

    static QList<QWidget*> Focusable(QWidget* window)
    {
        QList<QWidget*> list;
        for (QWidget* w : window->findChildren<QWidget*>())
            if (w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus)
                list << w;
        return list;
    }

    void Use_Control(qint64 at)
    {
        QList<QWidget*> controls;
        for (QWidget* window : Windows())
            for (QWidget* w : window->findChildren<QWidget*>())
                if (w->isVisible() && w->isEnabled() && !Excluded(w)
                    && (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)
                        || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QTabWidget*>(w)))
                    controls << w;
        std::vector<std::pair<QString, std::function<void()>>> others;
        if (Options.Other_Controls)
            others = Options.Other_Controls();
        const size_t total = size_t(controls.size()) + others.size();
        if (total == 0)
            return;
        const size_t chosen = std::uniform_int_distribution<size_t>(0, total - 1)(Random);
        if (chosen >= size_t(controls.size())) {
            const auto& [name, use] = others[chosen - size_t(controls.size())];
            const QString writer = Writer_Of_Name(name);
            Record(at,
                QStringLiteral("use %1%2").arg(name, writer.isEmpty() ? QString() : QStringLiteral(": ") + writer),
                !writer.isEmpty(), Mode_Writer(name));
            Start_Runs(name);
            use();
            return;
        }
        QWidget* control = controls.at(qsizetype(chosen));
        const QString writer = Writer_Of(control);
        Record(at,
            QStringLiteral("use %1 (%2)%3")
                .arg(control->objectName(), QString::fromLatin1(control->metaObject()->className()),
                    writer.isEmpty() ? QString() : QStringLiteral(": ") + writer),
            !writer.isEmpty(), Mode_Writer_Widget(control));
        Start_Runs(control->objectName());
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            button->click();
        } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
            if (combo->count() > 0)
                combo->setCurrentIndex(std::uniform_int_distribution<int>(0, combo->count() - 1)(Random));
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) {
            spin->stepBy(std::uniform_int_distribution<int>(0, 1)(Random) == 0 ? -1 : 1);
        } else if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
            if (tabs->count() > 0)
                tabs->setCurrentIndex(std::uniform_int_distribution<int>(0, tabs->count() - 1)(Random));
        }
    }

    // Lets what the action asked for go out: the requests taken and two more polls (a request taken goes out before
    // the second), within a bound.
    void Settle()
    {
        const int polls = Controller.Count_Received('#');
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 3000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            Note_Run();
            Note_Admitted();
            Pending_Requests* pending = Pending();
            if ((!pending || pending->Count() == 0) && Controller.Count_Received('#') > polls + 1)
                break;
        }
    }

    void Note_Run()
    {
        if (Options.Run_Active && Options.Run_Active())
            Run_Last_Seen = Action_Clock.elapsed();
    }

    // What the link's gate let through, as far as the monkey sees it between its looks: a failure names the requests
    // (code and cause) behind the writes it could not explain.
    void Note_Admitted()
    {
        Pending_Requests* pending = Pending();
        if (!pending)
            return;
        const Pending_Requests::Admitted_Request last = pending->Last_Admitted();
        if (last.Code == Last_Seen.Code && last.Cause == Last_Seen.Cause)
            return;
        Last_Seen = last;
        Admitted.push_back(QStringLiteral("%1 ms after the action \"%2\": request %3 with cause %4")
                               .arg(Log.empty() ? 0 : Action_Clock.elapsed() - Log.back().At)
                               .arg(Log.empty() ? QString() : Log.back().Name)
                               .arg(int(last.Code))
                               .arg(int(last.Cause)));
        if (Admitted.size() > 8)
            Admitted.pop_front();
    }

    void Check_Writes(qint64 now)
    {
        Note_Run();
        Note_Admitted();
        const std::vector<QByteArray> frames = Controller.Received_Frames();
        for (size_t i = Frames_Seen; i < frames.size() && Failure.isEmpty(); ++i) {
            if (!Monkey_Is_Write_Frame(frames[i]))
                continue;
            ++Write_Count;
            const bool mode = uint8_t(frames[i][1]) == '"';
            const bool run = Run_Any || Run_Commands.contains(frames[i][1])
                || (Run_Last_Seen >= 0 && Run_Last_Seen >= Last_Check_At - Options.Run_End_Ms
                    && Options.Run_Active_Commands.contains(frames[i][1]));
            // The mode request goes out before the next action (Settle waits for it): the action just taken explains
            // it, or, on a loaded machine, the one before when the last was no key (a key is what a stray modifier
            // could turn into forcing). Other writes may follow their control by the transmit-now delay or a
            // queued program.
            // A key with Ctrl or Meta (or Alt with a letter no button shows) taken last leaves the mode request
            // unexplained. It does not end the time of a delayed write: a map step or a configuration change goes
            // out after the transmit-now delay whatever keys come in between.
            const bool caused
                = run || (mode ? Explains_Mode(now) : std::any_of(Log.begin(), Log.end(), [&](const Action& a) {
                      return a.Writer && now - a.At <= Options.Attribution_Ms;
                  }));
            if (!caused) {
                QString before;
                for (size_t k = Frames_Seen; k < i; ++k)
                    before += QStringLiteral(" [%1]").arg(QString::fromLatin1(frames[k].left(4).toHex(' ')));
                Fail(
                    QStringLiteral("write frame %1 without a writing action before it (frames before it since the last "
                                   "action:%2)")
                        .arg(QString::fromLatin1(frames[i].toHex(' ')), before)
                    + Timeline(i));
            }
        }
        Frames_Seen = frames.size();
        Last_Check_At = now;
        Note_Run();
    }

    bool Explains_Mode(qint64 now) const
    {
        if (Log.empty())
            return false;
        const Action& last = Log.back();
        if (last.Mode)
            return now - last.At <= Options.Mode_Attribution_Ms;
        if (Log.size() < 2 || last.Key || last.Barrier)
            return false;
        const Action& before = Log[Log.size() - 2];
        return before.Mode && now - before.At <= Options.Mode_Attribution_Ms;
    }

    // The emulator's log up to the received frame `frame` (its index among the valid received frames), with the
    // monkey's actions where they were taken: what a late write followed.
    QString Timeline(size_t frame) const
    {
        const std::vector<emulator::Frame_Record>& records = Controller.Records();
        size_t end = 0;
        for (size_t received = 0; end < records.size(); ++end)
            if (records[end].Received && records[end].Valid && received++ == frame)
                break;
        const size_t begin = end > 40 ? end - 40 : 0;
        QString text = QStringLiteral("; the emulator's log before it:");
        for (size_t r = begin; r <= end && r < records.size(); ++r) {
            for (const Action& a : Log)
                if (a.Records == r)
                    text += QStringLiteral("\n    -- %1").arg(a.Name);
            text += QStringLiteral("\n    %1 ms %2 %3")
                        .arg(records[r].Time_Us / 1000)
                        .arg(records[r].Received ? QStringLiteral("<-") : QStringLiteral("->"),
                            QString::fromLatin1(records[r].Bytes.left(6).toHex(' ')));
        }
        return text;
    }

    void Fail(const QString& what)
    {
        QString text = QStringLiteral("seed %1: %2; last actions:").arg(Seed).arg(what);
        for (const Action& a : Log)
            text += QStringLiteral("\n  %1 ms %2%3")
                        .arg(a.At)
                        .arg(a.Name,
                            a.Mode         ? QStringLiteral(" [writes, mode]")
                                : a.Writer ? QStringLiteral(" [writes]")
                                           : "");
        text += QStringLiteral(
            "\nrequests the gate let through last (a repeat of the same code and cause is not seen):");
        for (const QString& admitted : Admitted)
            text += QStringLiteral("\n  ") + admitted;
        Failure = text;
    }

    const uint32_t Seed;
    std::mt19937 Random;
    emulator::Controller_Emulator& Controller;
    std::function<Pending_Requests*()> Pending;
    Monkey_Options Options;
    QTimer Closer;
    std::deque<Action> Log;
    size_t Frames_Seen = 0;
    int Action_Count = 0;
    int Write_Count = 0;
    QString Failure;
    QElapsedTimer Action_Clock;
    Pending_Requests::Admitted_Request Last_Seen;
    std::deque<QString> Admitted;
    bool Run_Any = false;
    QByteArray Run_Commands;
    // When the run was last seen going (the action clock's time), or never; when the writes were last checked (the
    // frames checked next came after it).
    qint64 Run_Last_Seen = -1;
    qint64 Last_Check_At = 0;
    bool Answer_Yes = false;
};

// The seeds of a monkey test: a fixed list, then one new seed per run (printed with every failure).
inline std::vector<uint32_t> Monkey_Seeds(std::initializer_list<uint32_t> fixed)
{
    std::vector<uint32_t> seeds(fixed);
    seeds.push_back(test_support::Run_Seed("MONKEY_SEED", "monkey"));
    return seeds;
}

// Runs the monkey over a fresh program for each seed; `Under_Monkey` starts the program connected (Start()) and holds
// the Context, the Program and the Controller of a started program of the family.
template <typename Under_Monkey>
void Run_Monkey_Seeds(const char* program_name, const Monkey_Options& options, std::initializer_list<uint32_t> fixed)
{
    for (const uint32_t seed : Monkey_Seeds(fixed)) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Under_Monkey program;
        ASSERT_NO_FATAL_FAILURE(program.Start());
        Monkey_Options run_options = options;
        if constexpr (requires { program.Run_Active(); })
            run_options.Run_Active = [&program] { return program.Run_Active(); };
        Monkey_Run monkey(
            seed, *program.Controller,
            [&program]() -> Pending_Requests* {
                return program.Context.Link_Owner ? &program.Context.Link_Owner->Loop().Pending() : nullptr;
            },
            run_options);
        const QString failure = monkey.Run();
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        std::printf(
            "%s monkey seed %u: %d actions, %d write frames\n", program_name, seed, monkey.Actions(), monkey.Writes());
        program.Program.reset();
    }
}
