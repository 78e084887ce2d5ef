#include "grab_checks.h"
#include "link/link_view.h"
#include "link/status_ring.h"
#include "platform/forms/vector_item.h"
#include "screenshots.h"
#include "started_sorvik.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/live_traces_view_3d.h"
#include "ui3d/forms/osc_3d_view.h"
#include "ui3d/forms/sorvik_link_host.h"
#include "ui3d/forms/sorvik_main_views_3d.h"
#include "ui3d/forms/sorvik_placement_3d.h"
#include "ui3d/forms/sorvik_scope_3d.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include "vector_fit.h"
#include <QApplication>
#include <QListWidget>
#include <gtest/gtest.h>

namespace
{

class Sorvik_Window_Fit : public ::testing::Test, protected Started_Sorvik
{
protected:
    void Start_On(QSize screen)
    {
        Context.Install_Folder = Base.path();
        Program = std::make_unique<Sorvik_Program>(Context, QStringList { Base.filePath(Name) });
        Program->Placement->Screen_Work_Area = [screen] { return QRect(QPoint(0, 0), screen); };
        Program->Start();
        // Live values as a running engine gives them.
        Context.Live.Valid = true;
        Context.Live.Engine_Speed = 2450;
        Context.Live.Average_Gas_Time = 5250;
        Context.Live.Average_Petrol_Time = 4100;
        Context.Live.Manifold_Pressure = 64;
        Context.Live.Lambda_Input = 72;
        for (int i = 0; i < 5; ++i)
            Program->Host()->Refresh_Page();
    }
    // The window's findings, its picture kept for a look by eye; a picture of controls is not one flat colour.
    void Judge(Vector_Window& window, const QString& name)
    {
        QApplication::processEvents();
        const QStringList findings = Vector_Fit_Findings(window);
        EXPECT_TRUE(findings.isEmpty()) << name.toStdString() << ":\n" << findings.join('\n').toStdString();
        const QImage image = window.Render();
        EXPECT_GT(Differing_Pixels(image), 50) << name.toStdString();
        test_support::Keep_Picture(image, QStringLiteral("fit_%1.png").arg(name));
    }
};

} // namespace

// The diagram window, the oscilloscope and every configuration page at the smallest and the largest screen the
// workshop PCs have, in their own size and maximised: every text fits its box and every control lies inside its
// window.
TEST_F(Sorvik_Window_Fit, EveryTextFitsAndEveryControlLiesInsideItsWindow)
{
    for (const QSize screen : { QSize(1366, 768), QSize(1920, 1080) }) {
        SCOPED_TRACE(screen.width());
        Program.reset();
        Start_On(screen);
        const QString size = QString::number(screen.width());
        TForm_CLB_3D& main = *Program->Form_CLB_3D;
        Judge(main, QStringLiteral("main_") + size);
        Program->Placement->Toggle_Full_Screen();
        Judge(main, QStringLiteral("main_full_") + size);
        Program->Placement->Toggle_Full_Screen();

        Program->Tools_3D->Open_OSC_Window();
        OSC_3D_View& osc = Program->Scope->OSC();
        Judge(osc.Window, QStringLiteral("osc_") + size);
        osc.Toggle_Maximised();
        Judge(osc.Window, QStringLiteral("osc_max_") + size);
        osc.Toggle_Maximised();
        osc.Window.close();

        TForm_3D_CFG& cfg = *Program->Form_3D_CFG;
        cfg.Open_3D_CFG_Window(true, true, 1);
        for (int page = 1; page <= cfg.Menu_Item_Count(); ++page) {
            cfg.Select_Menu_Item(page);
            Judge(cfg, QStringLiteral("cfg_%1_").arg(page) + size);
        }
        cfg.close();
    }
}

// The Control window in each state of the link, on a port whose path is as long as a test folder's, and with a long
// warning on its status line, at both screen sizes: every text is shown whole, none cut short, and the window's
// buttons keep their places (a second click on one place opens what the first opened).
TEST_F(Sorvik_Window_Fit, TheControlWindowShowsTheLinksTextsWhole)
{
    using S = Link_Status::State;
    const QString port = QStringLiteral("/tmp/test_e2e-UafHxw/ttyUSB0");
    struct Row {
        const char* Name;
        Link_Status Status;
        bool Connected;
    };
    const Row rows[] = {
        { "closed", { S::Port_Closed, port }, false },
        { "searching", { S::Searching, port }, false },
        { "nobody", { S::No_Controller, port }, false },
        { "loader", { S::Loader, port }, false },
        { "late", { S::No_Data, port, Link_Fault::Late_Reply, 20 }, true },
        { "unanswered", { S::No_Data, port, Link_Fault::No_Reply, 10 }, true },
        { "live", { S::Live, port, Link_Fault::None, 100 }, true },
    };
    for (const QSize screen : { QSize(1366, 768), QSize(1920, 1080) }) {
        SCOPED_TRACE(screen.width());
        Program.reset();
        Start_On(screen);
        Context.Settings->Set_Port(port);
        TForm_3D_Tools& tools = *Program->Form_3D_Tools;
        // Where the window's buttons lie on the screen: a text of more lines grows the window below them.
        const auto buttons_place = [&tools] {
            Vector_Item* panel = tools.Find_As<Vector_Item>(QStringLiteral("HudPanel_3D_Tools_Buttons"));
            if (!panel)
                return QRect();
            const QRect inside = tools.mapFromScene(panel->sceneBoundingRect()).boundingRect();
            return QRect(tools.mapToGlobal(inside.topLeft()), inside.size());
        };
        const QRect buttons = buttons_place();
        ASSERT_FALSE(buttons.isEmpty());
        for (const Row& row : rows) {
            SCOPED_TRACE(row.Name);
            Context.Link.Port_Open = row.Status.Now != S::Port_Closed;
            Context.Link.Link_Connected = row.Connected;
            Context.Link.Controller_Name = QStringLiteral("Dunmar 4");
            Program->Form_CLB_3D->Show_Link_Status(row.Status);
            Judge(tools, QStringLiteral("control_%1_%2").arg(QLatin1String(row.Name)).arg(screen.width()));
            EXPECT_EQ(buttons_place(), buttons);
        }
        Program->Tools_3D_Show_Status_Message(
            QStringLiteral("A temperature was not written: the temperature table %1 is missing, so the controller "
                           "keeps its own value. Put the table back and send again.")
                .arg(Base.filePath(QStringLiteral("Sorvik.dat"))),
            Status_Colour_Warning);
        Judge(tools, QStringLiteral("control_status_%1").arg(screen.width()));
        EXPECT_EQ(buttons_place(), buttons);
    }
}
