#include "fuzz_folder.h"
#include "ui2d/forms/skin_manager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdint>
#include <cstdlib>

// A skin is a style sheet that a fitter may copy into the skin folder from anywhere. The input is such a file; it
// is chosen by its name as the settings choose a skin, laid on a window of the usual controls, and the window is
// drawn at its size. Reading, laying on and drawing must not crash; a name that is no plain file name never reads a
// file. Fonts are found once per process through the system's font library, which keeps what it found to the end.
// This target is a crash check, not a learner: the sheet is parsed and applied by Qt, which is not built with the
// fuzzer's coverage, so a run finds nothing new past its seeds (the project's own code around the sheet is only the
// skin folder and the name check). It throws the seeds and random sheets at Qt and watches for a crash.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_skin_sheet";
    static char* argv[] = { name, nullptr };
    static QApplication* application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)application;
    static const QString folder = Fuzz_Path(QStringLiteral("Skins"));
    if (!Fuzz_Write(
            folder + QStringLiteral("/Chosen.qss"), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))))
        std::abort();

    Skin_Manager skins(folder);
    if (!skins.Skin_Names().contains(QStringLiteral("Chosen")))
        std::abort();
    // Names the settings file may hold that lead out of the folder give the built-in sheet.
    for (const QString& outside : { QStringLiteral("../Skins/Chosen"), QStringLiteral("/etc/passwd") })
        if (skins.Sheet_Of(outside) != Skin_Manager::Default_Sheet())
            std::abort();

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Label")));
    layout->addWidget(new QPushButton(QStringLiteral("Button")));
    layout->addWidget(new QLineEdit(QStringLiteral("Text")));
    auto* box = new QComboBox;
    box->addItems({ QStringLiteral("One"), QStringLiteral("Two") });
    layout->addWidget(box);
    layout->addWidget(new QCheckBox(QStringLiteral("Check")));
    layout->addWidget(new QSpinBox);
    window.resize(240, 200);
    skins.Set_Skin_Name(QStringLiteral("Chosen"));
    skins.Add_Window(&window);
    skins.Set_Active(true);
    // Drawn into a picture of the window's own size: a sheet may ask for any size, the screen gives what it has.
    QImage picture(240, 200, QImage::Format_ARGB32_Premultiplied);
    window.render(&picture);
    skins.Set_Active(false);
    return 0;
}
