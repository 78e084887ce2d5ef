// The command-line emulator as a fitter starts it: its help, the README's list of its options, the options that
// cannot be combined, and the firmware file it writes.
#include "controller_emulator/controller_state.h"
#include "controller_emulator/firmware_file.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

struct Run_Result {
    // Stays -1 unless the run ends by itself, so a hung or crashed emulator can match neither the
    // 0 nor the 2 the tests expect.
    int Exit_Code = -1;
    QString Out;
    QString Err;
};

// Runs the emulator with these arguments; only for runs that end by themselves.
Run_Result Run_Emulator(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(EMULATOR_EXECUTABLE), arguments);
    Run_Result result;
    // A run that has not ended after 30 s is killed, and the second wait lets the process end
    // before its QProcess is destroyed. The caller then gets -1 and empty texts.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // The exit code means something only after a normal exit, so a crash is mapped to -1.
    result.Exit_Code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.Out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.Err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

// Every "--name" that starts an option line of the help (Qt's layout: "  --name <value>  text", continued lines
// indented further).
QStringList Help_Options(const QString& help)
{
    // The multiline option lets ^ match at every line start. Exactly two spaces must precede the
    // dash, which leaves out the deeper continuation lines; a short form is skipped, so "  -v,
    // --version" gives "--version".
    static const QRegularExpression pattern(
        QStringLiteral("^ {2}(?:-\\w, )?(--[a-z-]+)"), QRegularExpression::MultilineOption);
    QStringList options;
    for (auto it = pattern.globalMatch(help); it.hasNext();)
        options << it.next().captured(1);
    return options;
}

// Every "--name" in the first column of the README's option table.
QStringList Readme_Options()
{
    QFile file(QStringLiteral(VIRETO_README));
    // An unreadable README gives an empty list, which the comparison with the help then reports.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression cell(QStringLiteral("`(--[a-z-]+)"));
    QStringList options;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.startsWith("| `--"))
            continue;
        // Keeps only the text between the first two bars: in "| `--log` | text" the second bar is
        // at 10, so nine characters from 1 on are taken. Options mentioned in the description
        // column are not counted.
        const QString first = QString::fromUtf8(line.mid(1, line.indexOf('|', 1) - 1));
        for (auto it = cell.globalMatch(first); it.hasNext();)
            options << it.next().captured(1);
    }
    return options;
}

} // namespace

TEST(Controller_Emulator_Command_Line, HelpAndReadmeListEachOptionOnce)
{
    const Run_Result help = Run_Emulator({ QStringLiteral("--help") });
    ASSERT_EQ(help.Exit_Code, 0) << help.Err.toStdString();
    QStringList from_help = Help_Options(help.Out);
    // Taken out of the help's list only, so a README row for either of them would fail the
    // comparison.
    from_help.removeAll(QStringLiteral("--help"));
    from_help.removeAll(QStringLiteral("--help-all"));
    QStringList from_readme = Readme_Options();
    // Checked for each list by itself, because two lists that both repeat an option would still
    // compare equal.
    for (const QStringList* list : { &from_help, &from_readme }) {
        QStringList unique = *list;
        unique.removeDuplicates();
        EXPECT_EQ(unique.size(), list->size()) << list->join(' ').toStdString();
    }
    // Guards against a pattern that no longer fits the help: two empty lists would be equal too.
    ASSERT_GE(from_help.size(), 18) << help.Out.toStdString();
    // Sorted because the order in the help and in the table may differ.
    from_help.sort();
    from_readme.sort();
    EXPECT_EQ(from_help, from_readme);
    for (const char* option : { "--petrol-jitter", "--saved", "--loader-letter", "--write-hex" })
        EXPECT_TRUE(from_help.contains(QLatin1String(option))) << option;
}

// Options that do not go together, and values out of range, end the emulator with a reason and exit code 2.
TEST(Controller_Emulator_Command_Line, RefusesWhatCannotBeCombinedOrPlayed)
{
    QTemporaryDir dir;
    const QString hex = dir.filePath(QStringLiteral("x.hex"));
    struct Case {
        QStringList arguments;
        // A part of the error text, enough to show that the run was refused for the intended
        // reason.
        const char* says;
    };
    const Case cases[] = {
        { { "--petrol-jitter", "5" }, "--idle-engine" },
        { { "--idle-engine", "--petrol-jitter", "-1" }, "Petrol jitter" },
        { { "--loader-letter", "D" }, "Loader letter" },
        { { "--controller-error", "flat-tyre" }, "leakage" },
        { { "--write-hex", hex, "--controller-error", "leakage" }, "--controller-error" },
        { { "--loader-letter", "EE" }, "Loader letter" },
        { { "--write-hex", hex, "--log" }, "--log" },
        { { "--write-hex", hex, "--idle-engine" }, "--idle-engine" },
        { { "--write-hex", hex, "--firmware", "12.00" }, "X.YY" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Run_Result result = Run_Emulator(c.arguments);
        EXPECT_EQ(result.Exit_Code, 2);
        EXPECT_TRUE(result.Err.contains(QLatin1String(c.says))) << result.Err.toStdString();
        EXPECT_TRUE(result.Out.isEmpty()) << "no device was opened";
    }
    // Checked once for all cases with --write-hex: the refusal has to come before the file is
    // written.
    EXPECT_FALSE(QFile::exists(hex));
}

// Compares the written file byte for byte with one built in the test from the same model, version,
// class and letter.
TEST(Controller_Emulator_Command_Line, WritesTheFirmwareFileOfTheControllerItWouldPlay)
{
    QTemporaryDir dir;
    const QString hex = dir.filePath(QStringLiteral("halvex450.hex"));
    const Run_Result result = Run_Emulator(
        { "--model", "Halvex4", "--firmware", "4.50", "--loader-letter", "t", "--class", "35", "--write-hex", hex });
    ASSERT_EQ(result.Exit_Code, 0) << result.Err.toStdString();
    EXPECT_TRUE(result.Out.isEmpty());
    QFile file(hex);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    emulator::Controller_State state
        = emulator::Controller_State::Defaults(QStringLiteral("Halvex4"), 450, emulator::Protocol_Class::Chained);
    // The command line gave a small "t"; the file must carry the capital letter.
    state.Loader_Device_Letter = 'T';
    EXPECT_EQ(file.readAll(), emulator::Firmware_File(state, 450));
}
