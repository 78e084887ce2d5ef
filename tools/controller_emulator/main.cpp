// Plays a gas-injection controller on a pseudo-terminal until stopped.
#include "controller_emulator/car_file.h"
#include "controller_emulator/controller_emulator.h"
#include "controller_emulator/firmware_file.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

// Index 0 is the end the event loop reads, index 1 the end the handler writes. Both stay -1 until
// main creates the pair, so the handlers must not be installed before that.
int Signal_Pipe[2] = { -1, -1 }; // written by the signal handler only

// Passes the signal number as one byte to the event loop and does nothing else. A signal can
// interrupt the program anywhere, even inside malloc or Qt, so a handler may call just
// async-signal-safe functions such as write.
void On_Signal(int signal_number)
{
    const char byte = char(signal_number);
    [[maybe_unused]] const ssize_t n = ::write(Signal_Pipe[1], &byte, 1);
}

// Turns "4.48" into 4 x 100 + 48 = 448 and takes "448" as it stands. The digits behind the point
// are read as a whole number, so "4.05" and "4.5" both give 405. Text that is not a number, or
// nothing behind the point, gives -1, which main refuses together with 0.
int Parse_Version(const QString& text)
{
    const int point = int(text.indexOf(QLatin1Char('.')));
    bool ok = false;
    if (point < 0) {
        const int v = text.toInt(&ok);
        return ok ? v : -1;
    }
    const int x = text.left(point).toInt(&ok);
    if (!ok)
        return -1;
    const int y = text.mid(point + 1).toInt(&ok);
    return ok ? x * 100 + y : -1;
}

// Writes the bytes as upper-case pairs with a space between them, so the bytes 0x0A 0xFF become
// "0A FF" in the log.
QString Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

} // namespace

// Checks the options, fills a Controller_State from them, then either writes a firmware file and
// ends or hands the state to the emulator and runs the event loop. Bad option values return 2; a
// file, pseudo-terminal or socket pair that fails returns 1. Otherwise the result of the event
// loop is returned.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("controller_emulator"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Plays a gas-injection controller on a pseudo-terminal until stopped. Give the printed device path to the "
        "program as its serial port. SIGUSR1 and SIGUSR2 play the ignition turned off and on: into the resident "
        "loader and back."));
    parser.addHelpOption();
    const QCommandLineOption model_option(QStringLiteral("model"),
        QStringLiteral("The controller's name as it identifies itself (Dunmar, Dunmar6, DunmarKR, Halvex4 ...; a 6 "
                       "in the name gives six cylinders)."),
        QStringLiteral("name"), QStringLiteral("Dunmar"));
    const QCommandLineOption firmware_option(QStringLiteral("firmware"),
        QStringLiteral("Firmware version, 4.48 or 448."), QStringLiteral("version"), QStringLiteral("4.48"));
    const QCommandLineOption class_option(QStringLiteral("class"),
        QStringLiteral("Protocol class: 17 (scripted) or 35 (chained)."), QStringLiteral("class"),
        QStringLiteral("17"));
    const QCommandLineOption check_option(QStringLiteral("check-byte"),
        QStringLiteral("The firmware check byte of the identification."), QStringLiteral("byte"), QStringLiteral("32"));
    const QCommandLineOption car_option(QStringLiteral("car-file"),
        QStringLiteral("Take the configuration from this car file (.cfg) instead of the factory settings."),
        QStringLiteral("file"));
    const QCommandLineOption engine_option(QStringLiteral("idle-engine"),
        QStringLiteral("A steady idle whose control unit trims petrol by the gas the map gives (for the automatic "
                       "calibration and the injector adjustment)."));
    // The help text and the default both come from a default-constructed Engine_Model, so a new
    // default in the struct shows up here without an edit.
    const QCommandLineOption jitter_option(QStringLiteral("petrol-jitter"),
        QStringLiteral("How many microseconds the idle engine's petrol times alternate by (default %1); 0 holds "
                       "them still, which a program reads as a fuel cut-off. Only with --idle-engine.")
            .arg(emulator::Engine_Model().Petrol_Jitter_Us),
        QStringLiteral("us"), QString::number(emulator::Engine_Model().Petrol_Jitter_Us));
    const QCommandLineOption saved_option(QStringLiteral("saved"),
        QStringLiteral("A controller whose data are already stored: the saved bit is on from the start (otherwise it "
                       "comes on only when the controller stores a change)."));
    const QCommandLineOption saved_hold_option(QStringLiteral("saved-hold"),
        QStringLiteral("After the '5' that starts an injection-type detection the saved bit stays on this many "
                       "milliseconds (a controller slow to clear it); 0 clears it at once."),
        QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption password_option(QStringLiteral("password"),
        QStringLiteral("A controller locked with this password (up to 8 Latin-1 characters)."), QStringLiteral("text"));
    const QCommandLineOption password_info_option(QStringLiteral("password-info"),
        QStringLiteral("The password block's information text, e.g. \"05.01.2026/Name//Phone///Comment\" (up to 56 "
                       "Latin-1 characters)."),
        QStringLiteral("text"));
    const QCommandLineOption loader_option(
        QStringLiteral("loader"), QStringLiteral("Start in the resident loader (class 0xF1), as after the ignition."));
    const QCommandLineOption letter_option(QStringLiteral("loader-letter"),
        QStringLiteral("The processor letter the loader reports, one of E, L, M, P, S, T; only firmware files of this "
                       "letter are listed."),
        QStringLiteral("letter"), QStringLiteral("E"));
    const QCommandLineOption hex_option(QStringLiteral("write-hex"),
        QStringLiteral("Write a firmware file for --model, --firmware and --loader-letter (e.g. run/HEX/dunmar450.hex) "
                       "and end; takes no option that plays."),
        QStringLiteral("file"));
    const QCommandLineOption table_option(QStringLiteral("temperature-table"),
        QStringLiteral("Write the temperature table that matches the emulated sensors (e.g. run/ViretoGAS.dat)."),
        QStringLiteral("file"));
    const QCommandLineOption fault_option(QStringLiteral("fault"),
        QStringLiteral("Switch a fault on (repeatable): no-reply, second-try, late, bad-sum, wrong-echo, garbage, "
                       "short, vanish, loader or duplicate (the reply sent twice), written "
                       "kind[:count][@command][+ms or bytes], e.g. late:3@#+900. A late reply holds back the "
                       "replies after it, as a controller answers in order."),
        QStringLiteral("fault"));
    const QCommandLineOption map_bins_option(QStringLiteral("map-bins"),
        QStringLiteral("Manifold-pressure bins of each MAP table, 1 to 32 (default 32): the MAP block length the "
                       "identification announces and the length of a MAP reply."),
        QStringLiteral("count"), QStringLiteral("32"));
    const QCommandLineOption error_option(QStringLiteral("controller-error"),
        QStringLiteral("Raise a controller error in the current data (repeatable), until the program clears the "
                       "errors: vaporizer-temperature, gas-temperature, vaporizer-pressure, manifold-pressure, "
                       "injector-link, leakage or short-circuit."),
        QStringLiteral("error"));
    const QCommandLineOption delay_option(QStringLiteral("reply-delay"),
        QStringLiteral("Milliseconds before every reply."), QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption line_option(QStringLiteral("line-time"),
        QStringLiteral("Delay each reply by its time on a 9600-baud line; replies follow one another on the "
                       "line, and a frame received while a reply is on its way cuts that reply."));
    const QCommandLineOption log_option(QStringLiteral("log"), QStringLiteral("Print every frame received and sent."));
    parser.addOptions({ model_option, firmware_option, class_option, check_option, car_option, engine_option,
        jitter_option, saved_option, saved_hold_option, password_option, password_info_option, loader_option,
        letter_option, hex_option, table_option, fault_option, map_bins_option, error_option, delay_option, line_option,
        log_option });
    // Handles --help and unknown options itself by printing a message and ending the process, so
    // the code below sees known options with their values or defaults.
    parser.process(app);

    const int version = Parse_Version(parser.value(firmware_option));
    // This range is wider than the one Firmware_File accepts. A version such as 1234 can be
    // played, but --write-hex refuses it further down.
    if (version <= 0 || version > 9999) {
        std::fprintf(
            stderr, "Firmware version \"%s\" is not X.YY or a number.\n", qPrintable(parser.value(firmware_option)));
        return 2;
    }
    // Lower case lets "0X17" and "Scripted" match as well. The loader class cannot be chosen here;
    // --loader sets In_Loader and leaves the application's class as given.
    const QString cls = parser.value(class_option).toLower();
    emulator::Protocol_Class protocol;
    if (cls == QLatin1String("17") || cls == QLatin1String("0x17") || cls == QLatin1String("scripted"))
        protocol = emulator::Protocol_Class::Scripted;
    else if (cls == QLatin1String("35") || cls == QLatin1String("0x35") || cls == QLatin1String("chained"))
        protocol = emulator::Protocol_Class::Chained;
    else {
        std::fprintf(stderr, "Protocol class \"%s\" is neither 17 nor 35.\n", qPrintable(cls));
        return 2;
    }
    bool ok = false;
    // Base 0 takes the base from the prefix: "0x20" and "32" both give 32, and a leading zero
    // means octal, so "010" gives 8.
    const int check = parser.value(check_option).toInt(&ok, 0);
    if (!ok || check < 0 || check > 255) {
        std::fprintf(stderr, "Check byte \"%s\" is not 0 .. 255.\n", qPrintable(parser.value(check_option)));
        return 2;
    }
    const QString letter = parser.value(letter_option).trimmed().toUpper();
    // The size test comes first because letter[0] needs a character to be there; an empty value
    // ends here too.
    if (letter.size() != 1 || !emulator::Is_Firmware_Device_Letter(char(letter[0].unicode()))) {
        std::fprintf(
            stderr, "Loader letter \"%s\" is not one of E, L, M, P, S, T.\n", qPrintable(parser.value(letter_option)));
        return 2;
    }
    const int jitter = parser.value(jitter_option).toInt(&ok);
    if (!ok || jitter < 0 || jitter > 1000) {
        std::fprintf(
            stderr, "Petrol jitter \"%s\" is not 0 .. 1000 microseconds.\n", qPrintable(parser.value(jitter_option)));
        return 2;
    }
    const int map_bins = parser.value(map_bins_option).toInt(&ok);
    if (!ok || map_bins < 1 || map_bins > 32) {
        std::fprintf(stderr, "MAP bins \"%s\" is not 1 .. 32.\n", qPrintable(parser.value(map_bins_option)));
        return 2;
    }
    // The option has a default, so its value alone cannot tell whether the user gave it; isSet
    // can.
    if (parser.isSet(jitter_option) && !parser.isSet(engine_option)) {
        std::fprintf(stderr, "--petrol-jitter goes with --idle-engine.\n");
        return 2;
    }

    // The factory configuration comes first because the assignments after it replace single fields
    // of it.
    emulator::Controller_State state
        = emulator::Controller_State::Defaults(parser.value(model_option), version, protocol);
    state.Check_Byte = uint8_t(check);
    state.Loader_Device_Letter = char(letter[0].unicode());

    // This branch stands before the playing options are applied, as the file depends on nothing
    // they set. It returns on every path, so no pseudo-terminal is opened.
    if (parser.isSet(hex_option)) {
        // Options that would have no effect on the file are refused rather than silently ignored.
        // A new option that plays a controller belongs in this list too. --class and --check-byte
        // are not in it and are let through.
        for (const QCommandLineOption* playing : { &car_option, &engine_option, &jitter_option, &saved_option,
                 &saved_hold_option, &password_option, &password_info_option, &loader_option, &table_option,
                 &fault_option, &map_bins_option, &error_option, &delay_option, &line_option, &log_option })
            if (parser.isSet(*playing)) {
                std::fprintf(stderr, "--write-hex writes a file and ends; --%s plays a controller.\n",
                    qPrintable(playing->names().constFirst()));
                return 2;
            }
        const QByteArray bytes = emulator::Firmware_File(state, version);
        // The letter has already passed its check, so an empty result here means a version outside
        // 100 to 999, which is what the message says.
        if (bytes.isEmpty()) {
            std::fprintf(stderr, "A firmware file carries a version X.YY from 1.00 to 9.99.\n");
            return 2;
        }
        // QSaveFile writes to a temporary file and puts it in place at commit. The conditions run
        // from left to right, so commit is reached just when the whole content was written and
        // flushed; after an earlier failure an existing file of that name stays as it was.
        QSaveFile file(parser.value(hex_option));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size()
            || !file.flush() || file.error() != QFileDevice::NoError || !file.commit()) {
            std::fprintf(stderr, "Cannot write the firmware file %s: %s\n", qPrintable(file.fileName()),
                qPrintable(file.errorString()));
            return 1;
        }
        std::fprintf(stderr, "Wrote %s: %s firmware %s for loader letter %c.\n", qPrintable(file.fileName()),
            qPrintable(state.Model), qPrintable(state.Version_Text()), state.Loader_Device_Letter);
        return 0;
    }

    state.In_Loader = parser.isSet(loader_option);
    state.Map_Bins = map_bins;
    state.Engine.On = parser.isSet(engine_option);
    state.Engine.Petrol_Jitter_Us = jitter;
    state.Config_Saved = parser.isSet(saved_option);
    bool hold_ok = false;
    state.Saved_Bit_Hold_Ms = parser.value(saved_hold_option).toInt(&hold_ok);
    // toInt gives 0 for text that is not a number, and 0 is a valid time here, so hold_ok is
    // needed to tell "abc" from "0".
    if (!hold_ok || state.Saved_Bit_Hold_Ms < 0 || state.Saved_Bit_Hold_Ms > 600000) {
        std::fprintf(stderr, "--saved-hold takes milliseconds from 0 to 600000.\n");
        return 2;
    }
    // The car file is loaded before the errors and the password are applied, so those options work
    // on top of the configuration it brings.
    if (parser.isSet(car_option)) {
        QString error;
        if (!emulator::Load_Car_File(parser.value(car_option), state, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    // Several errors can be raised at once, one for each time the option is given. The first
    // unknown name ends the program before a pseudo-terminal is opened.
    for (const QString& name : parser.values(error_option)) {
        QString error;
        if (!emulator::Raise_Controller_Error(state, name, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 2;
        }
    }
    // Either option is enough to build the block; the one not given counts as empty text, so
    // --password-info alone leaves the eight password bytes at 0xFF.
    if (parser.isSet(password_option) || parser.isSet(password_info_option)) {
        const QByteArray password = parser.value(password_option).toLatin1();
        const QByteArray info = parser.value(password_info_option).toLatin1();
        // 0xFF marks the end of the text in the block, so it may not occur inside it. The size
        // limits also keep the padding counts below from going negative.
        if (password.size() > 8 || info.size() > 56 || password.contains(char(0xFF)) || info.contains(char(0xFF))) {
            std::fprintf(stderr, "The password takes up to 8 characters and its information up to 56.\n");
            return 2;
        }
        // As the controller keeps it: the password and the information, each padded with 0xFF.
        state.Password_Block = password + QByteArray(8 - password.size(), char(0xFF)) + info;
        // Fills the block to its 64 bytes. A password of 4 characters takes 8 bytes with its
        // padding, information of 10 characters makes that 18, and 46 bytes of 0xFF follow.
        state.Password_Block.append(QByteArray(64 - state.Password_Block.size(), char(0xFF)));
    }
    // Unlike --write-hex, this goes on to play the controller once the table is written.
    if (parser.isSet(table_option)) {
        // Unbuffered and flushed before commit: a full disk must fail here, not replace the old table.
        QSaveFile table(parser.value(table_option));
        const QByteArray bytes = emulator::Temperature_Table();
        if (!table.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || table.write(bytes) != bytes.size()
            || !table.flush() || table.error() != QFileDevice::NoError || !table.commit()) {
            std::fprintf(stderr, "Cannot write the temperature table %s: %s\n", qPrintable(table.fileName()),
                qPrintable(table.errorString()));
            return 1;
        }
    }

    // The state is filled in completely before the emulator is built from it; the settings after
    // this line go to the emulator itself.
    emulator::Controller_Emulator controller(state);
    for (const QString& text : parser.values(fault_option)) {
        // A fresh rule for each text keeps the settings of one fault from leaking into the next.
        // Rules are added in the order of the command line.
        emulator::Fault_Rule rule;
        QString error;
        if (!emulator::Parse_Fault_Rule(text, &rule, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 2;
        }
        controller.Add_Fault(rule);
    }
    controller.Set_Reply_Delay_Ms(parser.value(delay_option).toInt());
    controller.Set_Line_Time(parser.isSet(line_option));

    QString error;
    if (!controller.Open(&error)) {
        std::fprintf(stderr, "Cannot open a pseudo-terminal: %s\n", qPrintable(error));
        return 1;
    }

    // The pair must exist before the handlers are installed below, as On_Signal writes to it
    // without a check.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, Signal_Pipe) != 0) {
        std::perror("socketpair");
        return 1;
    }
    // Wakes the event loop when the handler has written. The connected function then runs as
    // ordinary code, so it may call the emulator, Qt and stdio, which the handler may not.
    QSocketNotifier signal_notifier(Signal_Pipe[0], QSocketNotifier::Read);
    // SIGUSR1 and SIGUSR2 stand for the ignition turned off and on: into the loader and back.
    QObject::connect(&signal_notifier, &QSocketNotifier::activated, &app, [&controller] {
        char byte = 0;
        // Takes one byte, hence one signal, at a time. If more are waiting, the socket stays
        // readable and the notifier fires again.
        if (::read(Signal_Pipe[0], &byte, 1) != 1)
            return;
        if (byte == SIGUSR1) {
            controller.Reboot_Into_Loader();
            std::fprintf(stderr, "Now in the resident loader.\n");
        } else if (byte == SIGUSR2) {
            controller.Leave_Loader();
            std::fprintf(stderr, "Back in the application.\n");
        } else {
            // SIGINT and SIGTERM come here: the event loop ends with 0 and main returns normally,
            // so destructors run.
            QCoreApplication::quit();
        }
    });
    struct sigaction action = {};
    action.sa_handler = On_Signal;
    sigemptyset(&action.sa_mask);
    // System calls that a signal interrupts and that can be restarted then continue instead of
    // failing with EINTR.
    action.sa_flags = SA_RESTART;
    // Without a handler each of these four signals would end the process by default, SIGUSR1 and
    // SIGUSR2 included. They are installed before the device path and process id are printed, so a
    // script may send a signal as soon as it has read them.
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGUSR1, &action, nullptr);
    sigaction(SIGUSR2, &action, nullptr);

    if (parser.isSet(log_option)) {
        QObject::connect(&controller, &emulator::Controller_Emulator::Frame_Received, [](const QByteArray& frame) {
            std::printf("<- %s\n", qPrintable(Hex(frame)));
            // Standard output is fully buffered when it goes to a pipe or file; the flush lets a
            // reader follow the frames as they happen.
            std::fflush(stdout);
        });
        QObject::connect(&controller, &emulator::Controller_Emulator::Bytes_Sent, [](const QByteArray& bytes) {
            std::printf("-> %s\n", qPrintable(Hex(bytes)));
            std::fflush(stdout);
        });
    }
    // When the emulator reports that it has vanished, the program ends with the same result as
    // after Ctrl+C.
    QObject::connect(&controller, &emulator::Controller_Emulator::Vanished, &app, &QCoreApplication::quit);

    // The path stands alone on its line on standard output, while messages for people go to
    // standard error, so a script can read the path without parsing text. It is printed after Open
    // has succeeded.
    std::printf("%s\n", qPrintable(controller.Device_Path()));
    std::fflush(stdout);
    // The class shown is the one chosen with --class even when the controller starts in the
    // loader; " (loader)" is then added. The process id is there for sending SIGUSR1 and SIGUSR2
    // with kill.
    std::fprintf(stderr,
        "Playing %s firmware %s, class 0x%02X%s, loader letter %c, process id %lld. Stop with Ctrl+C; SIGUSR1 "
        "reboots into the loader, SIGUSR2 leaves it.\n",
        qPrintable(state.Model), qPrintable(state.Version_Text()), unsigned(protocol),
        state.In_Loader ? " (loader)" : "", state.Loader_Device_Letter, QCoreApplication::applicationPid());
    // The sockets are closed after the loop has ended, because the notifier watches one of them
    // while it runs.
    const int result = app.exec();
    ::close(Signal_Pipe[0]);
    ::close(Signal_Pipe[1]);
    return result;
}
