// Sorvik's windows as the screen shows them after the start: run on an X server with a window manager (Xvfb with
// openbox) the picture is of the whole screen. VIRETO_SHOT_FONT_SIZE sets the English font size of the vector
// windows. The pointer rests on the diagram so that its position line shows. Beside the picture,
// sorvik_geometry_<size>.txt says whether the panels of the diagram window and the Control window overlap and
// whether the diagram window leaves the screen.
#include "platform/forms/vector_label.h"
#include "screenshots.h"
#include "started_sorvik.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/sorvik_placement_3d.h"
#include "ui3d/indic_docking.h"
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTextStream>
#include <gtest/gtest.h>

namespace
{
class Sorvik_Screen_Walk : public ::testing::Test, protected Started_Sorvik
{
protected:
    void TearDown() override { Program.reset(); }
};
} // namespace

TEST_F(Sorvik_Screen_Walk, MainWindows)
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    QString tag = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
    QByteArray extra;
    if (const QByteArray font = qgetenv("VIRETO_SHOT_FONT_SIZE"); !font.isEmpty()) {
        tag += QStringLiteral("_font") + QString::fromLatin1(font);
        extra = "English_S                         " + font + " {}\r\n";
    }
    ASSERT_TRUE(Write(QStringLiteral("Sorvik.ini"), "Port_Name  /dev/no_such_vireto_port {}\r\n" + extra));
    Context.Serial_Port_List = [] { return QStringList {}; };
    Start_Program();
    TForm_CLB_3D& main = *Program->Form_CLB_3D;
    TForm_3D_Tools& tools = *Program->Form_3D_Tools;
    (void)QTest::qWaitForWindowExposed(&main, 5000);
    QTest::qWait(1500);
    // The pointer over the middle of the diagram.
    if (auto* diagram = main.Find_As<Vector_Item>(QStringLiteral("Layout_CLB_3D_Diagram"))) {
        const QPoint at = main.mapFromScene(diagram->mapToScene(diagram->boundingRect().center()));
        QTest::mouseMove(main.viewport(), at);
        QTest::qWait(600);
    }
    QFile log(QDir(test_support::Screenshot_Folder()).filePath(QStringLiteral("sorvik_geometry_%1.txt").arg(tag)));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream out(&log);
    for (const bool full : { false, true }) {
        if (full) {
            Program->Placement->Toggle_Full_Screen();
            QTest::qWait(1500);
            tag += QStringLiteral("_full");
            out << "full screen\n";
        }
        const QRect area = main.screen()->availableGeometry();
        const QRect diagram = main.frameGeometry();
        const QRect control = tools.frameGeometry();
        out << "diagram window frame " << diagram.x() << "," << diagram.y() << " " << diagram.width() << "x"
            << diagram.height() << "\n";
        out << "Control window frame " << control.x() << "," << control.y() << " " << control.width() << "x"
            << control.height() << "\n";
        // The windows overlap by their transparent margins; their panels must not.
        const bool covered = diagram.marginsRemoved(HUD_Margins_3D).intersects(control.marginsRemoved(HUD_Margins_3D));
        out << "panels overlap: " << (covered ? "YES" : "no") << "\n";
        out << "diagram inside the screen: " << (area.contains(diagram) ? "yes" : "NO") << "\n";
        if (auto* position = main.Find_As<Vector_Label>(QStringLiteral("HudLabel_CLB_3D_Position")))
            out << "position line: " << position->Text() << "\n";
        const bool on_x = QGuiApplication::platformName() == QLatin1String("xcb");
        const QImage image = on_x ? main.screen()->grabWindow(0).toImage() : main.grab().toImage();
        EXPECT_TRUE(test_support::Keep_Picture(image, QStringLiteral("sorvik_main_%1.png").arg(tag)));
        EXPECT_TRUE(
            test_support::Keep_Picture(main.grab().toImage(), QStringLiteral("sorvik_diagram_%1.png").arg(tag)));
        EXPECT_TRUE(test_support::Keep_Picture(tools.grab().toImage(), QStringLiteral("sorvik_tools_%1.png").arg(tag)));
    }
}
