// Sorvik's loader window filling its list from a HEX folder of 200 firmware files (half of them for another
// device letter), with the loader of an emulated controller connected: every file read and checked, each step
// shown in the window. The timer's own 100 ms steps are left out: the figure is the work the fitter waits for on
// top of them. Budget: 2 ms a file, so that no step lags.
#include "controller_emulator/controller_emulator.h"
#include "hex_file_builder.h"
#include "link/firmware_loader.h"
#include "link/firmware_session.h"
#include "link/link_timer.h"
#include "platform/forms/vector_list_box.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include "ui3d/forms/form_ldr.h"
#include "ui3d/forms/sorvik_program.h"
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace
{

bool Wait_For(const std::function<bool()>& condition, int timeout_ms)
{
    QDeadlineTimer deadline(timeout_ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void BM_Loader_List_Fill(benchmark::State& state)
{
    QTemporaryDir base;
    const QString old = QDir::currentPath();
    QDir::setCurrent(base.path());
    const int files = static_cast<int>(state.range(0));
    QDir(base.path()).mkpath(QStringLiteral("HEX"));
    for (int i = 0; i < files; ++i) {
        Hex_File_Builder file(i % 2 ? 'E' : 'D');
        file.Program(2, 12, uint8_t(i)).Info("Dunmar", "2014.03.25", "4.49").Program(120, 40, uint8_t(i));
        if (!file.Write(base.filePath(QStringLiteral("HEX/f%1.hex").arg(i, 3, 10, QLatin1Char('0')))))
            state.SkipWithError("cannot write the firmware files");
    }
    emulator::Controller_Emulator controller(
        emulator::Controller_State::Defaults(QStringLiteral("Dunmar"), 448, emulator::Protocol_Class::Scripted));
    QString error;
    if (!controller.Open(&error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    controller.State().Loader_Device_Letter = 'E';
    controller.Reboot_Into_Loader();
    const QString port = controller.Device_Path();
    QFile ini(base.filePath(QStringLiteral("Sorvik.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        state.SkipWithError("cannot write the settings");
    ini.write("Port_Name  " + port.toLocal8Bit() + " {}\nSearch_Port False {}\n");
    ini.close();

    Program_Context context { Program_Variant::Sorvik };
    context.Install_Folder = base.path();
    context.Serial_Port_List = [port] { return QStringList { port }; };
    auto program = std::make_unique<Sorvik_Program>(context, QStringList { base.filePath(QStringLiteral("Sorvik")) });
    program->Start();
    Firmware_Loader& loader = context.Link_Owner->Firmware()->Loader();
    TForm_LDR* form = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* ldr = dynamic_cast<TForm_LDR*>(widget))
            form = ldr;
    // No controller answers its application frames: "General" opens the window with the filters, and the
    // loader answers.
    loader.Button_HEX_LoaderClick();
    if (!form || !Wait_For([&] { return loader.Loader_Connected_Mark(); }, 10000)) {
        state.SkipWithError("the loader did not connect");
        return;
    }
    int listed = 0;
    for (auto _ : state) {
        loader.ComboBox_Loader_Filter_CylinderChange(QStringLiteral("4"));
        while (loader.List_Timer().Enabled() && loader.List_Timer().Interval() != 500)
            loader.Timer_Loader_ListTimer();
        loader.Timer_Loader_ListTimer();
        listed = form->ListBox_LDR_File_List->Count();
    }
    state.counters["listed"] = listed;
    program.reset();
    QDir::setCurrent(old);
}
BENCHMARK(BM_Loader_List_Fill)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace
