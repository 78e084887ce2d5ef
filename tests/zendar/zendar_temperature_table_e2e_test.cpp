#include "config/configuration.h"
#include "controller_emulator/controller_emulator.h"
#include "program/forms/message_window.h"
#include "screenshots.h"
#include "started_zendar.h"
#include "test_support.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_gauges_panel.h"
#include "zendar/forms/zendar_program.h"
#include "zendar/forms/zendar_widgets.h"
#include "zendar/zendar_display_rules.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace
{

// The colour of a temperature dial's picture halfway between its centre and where the needle of 0 degrees ends:
// the needle's colour where one is drawn, the face's where none is.
// With a picture folder named, the screen with the main window over all of it.
void Keep_Screen(QWidget& window, const char* name)
{
    if (!test_support::Screenshots_Wanted())
        return;
    window.showMaximized();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(300);
    const QSize screen = window.screen()->size();
    EXPECT_TRUE(test_support::Keep_Picture(window.screen()->grabWindow(0),
        QStringLiteral("zendar_%1_%2x%3.png").arg(QLatin1String(name)).arg(screen.width()).arg(screen.height())));
}

QColor Halfway_To_Zero(Zendar_Dial& dial)
{
    const QImage picture = dial.grab().toImage();
    const int side = std::min(dial.width(), dial.height());
    const double scale = side / 105.0;
    const QPointF origin((dial.width() - side) / 2.0, (dial.height() - side) / 2.0);
    const QPoint tip = Needle_Points(Zendar_Dials::Temperature, 0, 105)[0];
    const QPointF halfway = origin + (QPointF(52.5, 52.5) + QPointF(tip)) / 2 * scale;
    return picture.pixelColor((halfway * picture.devicePixelRatio()).toPoint());
}

} // namespace

// Zendar without its temperature table, connected: its message window says so (kind 3, the table's name first), and
// the configuration read keeps the start-up car file's temperatures rather than 0. The live temperatures are no
// values: the main window's figures show them blank, not 0.0, and their dials no needle (a needle at rest would read
// 0 degrees), until the table is back.
TEST(Zendar_Temperature_Table_E2E, WithoutTheTableTheMessageSaysSoAndTheTemperaturesStay)
{
    Started_Zendar zendar;
    ASSERT_TRUE(QFile::remove(zendar.Base.filePath(QStringLiteral("Zendar.dat"))));
    QDir(zendar.Base.path()).mkpath(QStringLiteral("Config"));
    ASSERT_TRUE(zendar.Write(QStringLiteral("Config/CAR9.cfg"),
        "PG_Temper                    30 {}\r\nGP_TempVap                   35 {}\r\n"));
    ASSERT_TRUE(zendar.Plug(QStringLiteral("Dunmar"), 448, emulator::Protocol_Class::Scripted))
        << zendar.Plug_Error.toStdString();
    ASSERT_TRUE(zendar.Name_Port("Full_Screen False {}\nCFG_File_Name CAR9.cfg {}\n"));
    zendar.Start_Program();
    TForm_MSG& message = *zendar.Program->Windows.Form_MSG;
    ASSERT_TRUE(test_support::Wait_Until([&] { return message.MSG_Type() == 3; }, 20000));
    EXPECT_TRUE(message.Shown_Text().startsWith(QStringLiteral("Zendar.dat "))) << message.Shown_Text().toStdString();
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return zendar.Context.Link.Link_Connected && zendar.Controller->Count_Received('#') >= 3; }, 20000));
    EXPECT_EQ(zendar.Context.Configuration->PG_Temper, 30);
    EXPECT_EQ(zendar.Context.Configuration->GP_TempVap, 35);

    Zendar_Gauges_Panel& figures = *zendar.Program->Windows.Form_Zendar->Panel_Display;
    const auto temperatures
        = [&] { return figures.Label_TempVap_Dig->text() + u'|' + figures.Label_TempGas_Dig->text(); };
    ASSERT_TRUE(test_support::Wait_Until([&] { return !figures.Label_RPM_Dig->text().isEmpty(); }, 10000));
    EXPECT_EQ(temperatures().toStdString(), "|");
    const int polls = zendar.Controller->Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return zendar.Controller->Count_Received('#') >= polls + 2; }, 10000));
    EXPECT_EQ(temperatures().toStdString(), "|");
    const QColor face(0xF4, 0xF4, 0xF4);
    Keep_Screen(*zendar.Program->Windows.Form_Zendar, "no_temperature_table");
    QList<QImage> bare;
    for (Zendar_Dial* dial : { figures.Image_TempVap, figures.Image_TempGas }) {
        ASSERT_GT(std::min(dial->width(), dial->height()), 40);
        EXPECT_EQ(Halfway_To_Zero(*dial).name().toStdString(), face.name().toStdString()) << "a needle at 0 degrees";
        bare << dial->grab().toImage();
    }
    // The other dials rest as they are.
    EXPECT_TRUE(figures.Image_RPM->Has_Value());
    // The table back: the next reply shows the temperatures.
    ASSERT_TRUE(zendar.Write(QStringLiteral("Zendar.dat"), emulator::Temperature_Table()));
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return !figures.Label_TempVap_Dig->text().isEmpty() && !figures.Label_TempGas_Dig->text().isEmpty(); },
        10000))
        << temperatures().toStdString();
    // And their dials their needles, at the temperatures shown.
    int i = 0;
    for (Zendar_Dial* dial : { figures.Image_TempVap, figures.Image_TempGas }) {
        EXPECT_TRUE(dial->Has_Value());
        EXPECT_NE(dial->grab().toImage(), bare[i++]) << "no needle drawn";
    }
    Keep_Screen(*zendar.Program->Windows.Form_Zendar, "temperature_table_back");
}
