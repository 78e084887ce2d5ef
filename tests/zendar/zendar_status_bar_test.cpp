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

} // namespace
