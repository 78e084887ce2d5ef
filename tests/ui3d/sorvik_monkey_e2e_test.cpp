// Seeded monkey runs over Sorvik on an emulated controller: random keys and random clicks on every enabled item of
// every vector window and every enabled control of its dialogs; every write the controller hears follows an item,
// control or command key that exists to make it.
#include "monkey_run.h"
#include "platform/forms/vector_item.h"
#include "started_sorvik.h"
#include "test_support.h"
#include <QGraphicsView>
#include <gtest/gtest.h>

using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

// Every visible, enabled item of the program's visible vector windows, clicked as the fitter clicks it.
std::vector<std::pair<QString, std::function<void()>>> Vector_Items()
{
    std::vector<std::pair<QString, std::function<void()>>> items;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* view = qobject_cast<QGraphicsView*>(window);
        if (!view || !view->isVisible() || !view->isEnabled() || !view->scene())
            continue;
        for (QGraphicsItem* graphics : view->scene()->items()) {
            auto* item = dynamic_cast<Vector_Item*>(graphics);
            if (!item || !item->isVisible() || !item->isEnabled() || item->objectName().isEmpty())
                continue;
            QPointer<Vector_Item> guarded(item);
            items.emplace_back(item->objectName(), [guarded] {
                if (guarded)
                    emit guarded->Clicked();
            });
        }
    }
    return items;
}

// The writes of Sorvik's items, controls and keys, each with what it writes.
Monkey_Options Sorvik_Write_Actions()
{
    Monkey_Options options;
    options.Writers = {
        { QStringLiteral("HudButton_3D_Tools_Pult_"), QStringLiteral("the work mode ('\"')") },
        { QStringLiteral("Button_3D_Tools_Equalise"), QStringLiteral("the injector factors") },
        { QStringLiteral("Button_3D_Tools_Save"), QStringLiteral("Save: the car name, and with it the configuration") },
        { QStringLiteral("HudButton_3D_ACB"), QStringLiteral("automatic calibration run") },
        { QStringLiteral("HudButton_3D_PSW_"), QStringLiteral("the password write") },
        { QStringLiteral("HudButton_Inject"), QStringLiteral("forcing of its injectors ('\"')") },
        { QStringLiteral("Button_CLB_3D_"),
            QStringLiteral("a diagram node step: the map, and with it the configuration") },
    };
    // Z X C V B N M , force cylinders 1-8, A all.
    options.Mode_Writers = { QStringLiteral("HudButton_3D_Tools_Pult_"), QStringLiteral("HudButton_Inject"),
        QStringLiteral("HudButton_3D_ACB") };
    options.Mode_Keys
        = { Qt::Key_Z, Qt::Key_X, Qt::Key_C, Qt::Key_V, Qt::Key_B, Qt::Key_N, Qt::Key_M, Qt::Key_Comma, Qt::Key_A };
    options.Write_Keys
        = { Qt::Key_Z, Qt::Key_X, Qt::Key_C, Qt::Key_V, Qt::Key_B, Qt::Key_N, Qt::Key_M, Qt::Key_Comma, Qt::Key_A };
    // The configuration window steps and enters the selected element's value by keys (its marked values go out
    // when the page is left); the correction-map window steps the selected cells by keys.
    options.Value_Windows = { QStringLiteral("3D_CFG"), QStringLiteral("3D_MapRPM") };
    // The port is out of the run.
    options.Excluded
        = { QStringLiteral("Button_3D_Tools_SearchPort"), QStringLiteral("HudButton_3D_Tools_SearchPort") };
    options.Other_Controls = Vector_Items;
    options.Duration_Ms = 10000;
    return options;
}

struct Sorvik_Under_Monkey : Started_Sorvik {
    void Start()
    {
        ASSERT_TRUE(Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Scripted)))
            << Plug_Error.toStdString();
        ASSERT_TRUE(Name_Port());
        Start_Program();
        // A start that stalls is told from a slow one by what the link was doing when the wait gave up.
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 20000))
            << "current-data requests heard: " << Controller->Count_Received('#') << "; the link: "
            << (Context.Link_Owner ? Context.Link_Owner->Loop().Idle_Link_State().toStdString()
                                   : std::string("no link"));
    }
};

} // namespace

TEST(Sorvik_Monkey_E2E, EveryWriteFollowsAnItemThatExistsToMakeIt)
{
    Run_Monkey_Seeds<Sorvik_Under_Monkey>("Sorvik", Sorvik_Write_Actions(), { 80, 1980 });
}
