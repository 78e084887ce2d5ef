#include "link/link_quality.h"
#include "program/program_context.h"
#include "started_zendar.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_program.h"
#include "zendar/forms/zendar_status_bar.h"
#include "zendar/forms/zendar_widgets.h"
#include <QApplication>
#include <QHash>
#include <QStringList>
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

} // namespace
