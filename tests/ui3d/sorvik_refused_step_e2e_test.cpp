// A node step that a class-0x35 controller's map cannot take: the fitter is told, and the diagram is exactly what
// it was before the step, in the model and on the screen (every node, both axes).
#include "controller_emulator/controller_emulator.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/forms/diagram_view_3d.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/sorvik_diagram_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include <QGraphicsItem>
#include <gtest/gtest.h>

using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

// What the diagram holds and shows: the map's points and ranges, each node's place, the scale labels' texts and
// places.
struct Diagram_Picture {
    std::vector<int> Petrol, Gas;
    int Petrol_Range = 0, Gas_Range = 0;
    std::vector<QPointF> Nodes;
    std::vector<std::pair<QString, QPointF>> Scale;
    bool operator==(const Diagram_Picture&) const = default;
};

std::string Describe(const Diagram_Picture& p)
{
    std::string s = "ranges " + std::to_string(p.Petrol_Range) + "/" + std::to_string(p.Gas_Range) + " nodes";
    for (size_t i = 0; i < p.Nodes.size(); ++i)
        s += " " + std::to_string(i) + ":(" + std::to_string(p.Petrol[i]) + "," + std::to_string(p.Gas[i]) + ")@("
            + std::to_string(p.Nodes[i].x()) + "," + std::to_string(p.Nodes[i].y()) + ")";
    s += " scale";
    for (const auto& [text, at] : p.Scale)
        s += " " + text.toStdString() + "@" + std::to_string(int(at.x())) + "," + std::to_string(int(at.y()));
    return s;
}

class Sorvik_Refused_Step_E2E : public ::testing::Test, protected Started_Sorvik
{
protected:
    void TearDown() override
    {
        Program.reset();
        Controller.reset();
    }
    Diagram_Picture Picture() const
    {
        Diagram_Picture p;
        const Diagram_View_3D& view = *Program->Diagram->View;
        const Calibration_Map_Class& map = Context.Calibration.Map;
        p.Petrol_Range = map.CLB_Petrol_Range;
        p.Gas_Range = map.CLB_Gas_Range;
        for (size_t i = 0; i < view.Node_Circles.size(); ++i) {
            p.Petrol.push_back(map.CLB_Petrol_Points[i]);
            p.Gas.push_back(map.CLB_Gas_Points[i]);
            p.Nodes.push_back(view.Node_Circles[i]->isVisible() ? view.Node_Circles[i]->pos() : QPointF(-1, -1));
        }
        if (!view.Node_Circles.empty())
            for (QGraphicsItem* child : view.Node_Circles[0]->parentItem()->childItems())
                if (auto* label = dynamic_cast<Vector_Label*>(child);
                    label && label->objectName() == QLatin1String("Label_CLB_3D_Scale") && label->isVisible())
                    p.Scale.emplace_back(label->Text(), label->pos());
        std::sort(p.Scale.begin(), p.Scale.end(), [](const auto& a, const auto& b) {
            return std::pair(a.second.x(), a.second.y()) < std::pair(b.second.x(), b.second.y());
        });
        return p;
    }
};

} // namespace

// Buttons of the point cluster on a middle and on the last node (the one that sets the petrol axis).
TEST_F(Sorvik_Refused_Step_E2E, TheCurveAndItsAxesAreAsBeforeTheStep)
{
    ASSERT_TRUE(Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 450, Protocol_Class::Chained)))
        << Plug_Error.toStdString();
    ASSERT_TRUE(Name_Port());
    Controller->State().Live_Frozen = true;
    Start_Program();
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 20000));
    Diagram_View_3D& diagram = *Program->Diagram->View;
    {
        // What is drawn is the map in memory: the last node sits on the petrol axis at its own time.
        const Calibration_Map_Class& map = Context.Calibration.Map;
        const int last = map.CLB_Last_Point;
        ASSERT_EQ(int(diagram.Node_Circles.size()), last + 1);
        EXPECT_NEAR(diagram.Node_Circles[size_t(last)]->pos().x() + 7,
            diagram.Size().W * map.CLB_Petrol_Points[size_t(last)] / map.CLB_Petrol_Range, 1e-6);
    }
    const char* buttons[] = { "Button_CLB_3D_Up", "Button_CLB_3D_Right", "Button_CLB_3D_Down" };
    for (const int node : { 3, Context.Calibration.Map.CLB_Last_Point }) {
        for (const char* name : buttons) {
            SCOPED_TRACE(std::string(name) + " on node " + std::to_string(node));
            auto* button = Program->Form_CLB_3D->Find_As<Vector_Button>(QString::fromLatin1(name));
            ASSERT_TRUE(button);
            // The diagram takes a step again once the lock after the last (refused) send is over.
            ASSERT_TRUE(test_support::Wait_Until([&] { return !diagram.Phases.Input_Locked(); }, 5000));
            const Diagram_Picture before = Picture();
            Program->Last_Message_Kind = 0;
            Program->Last_Message_Text.clear();
            diagram.Key(Qt::Key_0 + node);
            emit button->Clicked();
            ASSERT_TRUE(test_support::Wait_Until([&] { return Program->Last_Message_Kind == 13; }, 5000));
            EXPECT_TRUE(Program->Last_Message_Text.endsWith(Context.Lang_Text(QStringLiteral("CLB_3D_Map_Not_Served"))))
                << Program->Last_Message_Text.toStdString();
            // The replies after the refusal change nothing either.
            const int polls = Controller->Count_Received('#');
            ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 3; }, 5000));
            diagram.Key(Qt::Key_Escape);
            const Diagram_Picture after = Picture();
            EXPECT_TRUE(after == before) << "before " << Describe(before) << "\nafter  " << Describe(after);
        }
    }
}
