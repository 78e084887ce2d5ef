#include "link/link_health.h"
#include "link/link_quality.h"
#include "link/status_ring.h"
#include "platform/forms/colour_qt.h"
#include "program/color_items.h"
#include "program/language_services.h"
#include "program/program_context.h"
#include "started_zendar.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_program.h"
#include "zendar/forms/zendar_status_bar.h"
#include "zendar/forms/zendar_widgets.h"
#include <QApplication>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace
{

class Zendar_Status_Bar : public ::testing::Test, protected Started_Zendar
{
protected:
    void SetUp() override
    {
        Context.Serial_Port_List = [] { return QStringList {}; };
        Start_Program();
        Window = Program->Windows.Form_Zendar;
        Window->resize(1366, 768);
        Window->show();
        QApplication::processEvents();
    }
    void TearDown() override { Program.reset(); }
    void Show_Quality(int percent)
    {
        Window->Show_Link_Quality(percent, Quality_Colour_Item(percent));
        QApplication::processEvents();
    }
    // Where every panel of the bar is.
    QHash<QString, QRect> Bar() const
    {
        QHash<QString, QRect> places;
        for (const Zendar_Status_Panel* panel : Window->findChildren<Zendar_Status_Panel*>())
            places.insert(panel->objectName(), QRect(panel->mapTo(Window, QPoint()), panel->size()));
        return places;
    }
    TForm_Zendar* Window = nullptr;
};

// The link quality falls between replies and is back at 100 % with the next: the bar stays where it is (a panel that
// followed its value's width moved its neighbours and laid out the window twice per reply), and every value shows
// whole.
TEST_F(Zendar_Status_Bar, TheLinkQualityChangesWithoutMovingTheBar)
{
    Show_Quality(100);
    const QHash<QString, QRect> at_full = Bar();
    ASSERT_TRUE(at_full.contains(QStringLiteral("Panel_ConnectStatus_PerCent")));
    for (int percent : { 99, 87, 100, 5, 0, 64, 100 }) {
        Show_Quality(percent);
        EXPECT_EQ(Bar(), at_full) << percent;
        EXPECT_EQ(Window->Panel_Status_Bar->Panel_ConnectStatus_PerCent->Shown_Text(), QString::number(percent) + u'%')
            << percent;
    }
}

// The status ring's texts on the bar, each in the colours it was given: a warning never looks like good news.
TEST_F(Zendar_Status_Bar, TheStatusPanelDrawsEachTextInItsOwnColours)
{
    ViretoMSG_Class& ring = *Context.Status_Ring;
    const Color_Items& colours = Context.Language->Colors();
    const struct {
        int Item;
        const char* Text;
    } cases[] = {
        { Status_Colour_Warning, "Go idling RPM" },
        { Status_Colour_Transmission, "Transmission" },
        { Status_Colour_Service, "Technical service" },
    };
    for (const auto& c : cases)
        ring.Add_Status_Message(c.Item, QString::fromLatin1(c.Text));
    ring.Show_Status_Message(Status_Colour_Good_News, QStringLiteral("Save data in memory"));
    Zendar_Status_Panel* panel = Window->Panel_Status_Bar->Panel_ErrorStatus;
    const auto check = [&](int item) {
        const QPalette palette = panel->palette();
        const std::string shown = panel->text().toStdString();
        EXPECT_TRUE(panel->isVisibleTo(Window)) << shown;
        EXPECT_TRUE(panel->autoFillBackground()) << shown;
        EXPECT_EQ(palette.color(QPalette::Window), Colour_To_QColor(colours.Get_Color_Item(item))) << shown;
        EXPECT_EQ(palette.color(QPalette::WindowText), Colour_To_QColor(colours.Get_Color_Item(item + 1))) << shown;
    };
    EXPECT_EQ(panel->text(), QStringLiteral("Save data in memory"));
    check(Status_Colour_Good_News);
    for (int turn = 0; turn < 2 * int(std::size(cases)); ++turn) {
        ring.Show_Next_Status_Message();
        const QString shown = panel->text();
        const auto it = std::find_if(
            std::begin(cases), std::end(cases), [&](const auto& c) { return shown == QLatin1String(c.Text); });
        ASSERT_NE(it, std::end(cases)) << shown.toStdString();
        check(it->Item);
    }
    EXPECT_NE(colours.Get_Color_Item(Status_Colour_Warning), colours.Get_Color_Item(Status_Colour_Good_News));
}

// The connection's state is read whole, its cause with it, whatever the window's size: the smallest it may be,
// a window not maximised on the large screen, and both screens maximised. The panels beside it give way.
TEST_F(Zendar_Status_Bar, TheConnectionsStateShowsWholeAtEverySize)
{
    Zendar_Status_Panel* connection = Window->Panel_Status_Bar->Panel_ConnectStatus;
    for (const QSize size :
        { QSize(1, 1), QSize(1024, 700), QSize(1280, 800), QSize(1366, 768), QSize(1600, 900), QSize(1920, 1080) }) {
        Window->resize(size);
        QApplication::processEvents();
        for (const Link_Fault fault :
            { Link_Fault::None, Link_Fault::No_Reply, Link_Fault::Bad_Sum, Link_Fault::Late_Reply }) {
            Link_Status status { Link_Status::State::No_Data, QStringLiteral("/dev/ttyUSB0") };
            status.Fault = fault;
            Window->Panel_Status_Bar->Show_Link_Status(status);
            // The controller's panels beside it as an identified controller fills them.
            auto& bar = *Window->Panel_Status_Bar;
            bar.Panel_ProgramVersion->setText(QStringLiteral("Version : 4.48"));
            bar.Panel_ProgramDate->setText(QStringLiteral("Date : 2013.03.21"));
            bar.Panel_WorkGasStatus->setText(QStringLiteral("Gas : 205.7 h"));
            bar.Panel_WorkPetrolStatus->setText(QStringLiteral("Petrol : 39.0 h"));
            bar.Panel_ModeStatus->setText(QStringLiteral("Automatic"));
            // Laid out anew (only that: the program's own link, without a port, would tell its state meanwhile).
            for (int i = 0; i < 4; ++i)
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            const QString text = connection->text();
            EXPECT_TRUE(text.startsWith(Context.Lang_Text(QStringLiteral("Panel_ConnectStatus_No_Data"))))
                << text.toStdString();
            EXPECT_EQ(connection->Shown_Text(), text)
                << "window " << Window->width() << "x" << Window->height() << ", panel " << connection->width();
            EXPECT_LE(connection->mapTo(Window, QPoint(connection->width(), 0)).x(), Window->width());
        }
    }
}

} // namespace
