#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_hud.h"
#include "ui3d/config_window/form_3d_def.h"
#include <QApplication>
#include <gtest/gtest.h>

namespace
{

struct Set_Case {
    const char* Name;
    bool Connected;
    Restore_Choice Choice;
    bool Answer; // to the question before the restore
    bool Asked;
    bool Restored;
    bool Stays_Open;
};

} // namespace

// The Set click: no controller leaves everything and the dialog open; nothing ticked only closes it; otherwise the
// question comes with the boxes as they are at the click: yes restores them and closes the dialog, no restores
// nothing and leaves it open.
TEST(Form_3D_Def, SetClickFollowsTheLinkAndTheBoxes)
{
    const Set_Case cases[] = {
        { "disconnected", false, { true, true, true, true }, true, false, false, true },
        { "nothing ticked", true, {}, true, false, false, false },
        { "map only", true, { false, false, false, true }, true, true, true, false },
        { "configuration and adjustment", true, { true, false, true, false }, true, true, true, false },
        { "all, answered no", true, { true, true, true, true }, false, true, false, true },
    };
    for (const Set_Case& c : cases) {
        TForm_3D_Def dialog;
        dialog.Connected = [&c] { return c.Connected; };
        std::vector<Restore_Choice> restored;
        dialog.Restore = [&restored](const Restore_Choice& choice) { restored.push_back(choice); };
        std::vector<Restore_Choice> asked;
        dialog.Confirm = [&asked, &c](const Restore_Choice& choice) {
            asked.push_back(choice);
            return c.Answer;
        };
        dialog.Set_Choice(c.Choice);
        dialog.show();
        emit dialog.Set_Button()->Clicked();
        EXPECT_EQ(dialog.isVisible(), c.Stays_Open) << c.Name;
        ASSERT_EQ(asked.size(), c.Asked ? 1u : 0u) << c.Name;
        if (c.Asked) {
            EXPECT_EQ(asked[0].RPM_Map, c.Choice.RPM_Map) << c.Name;
        }
        ASSERT_EQ(restored.size(), c.Restored ? 1u : 0u) << c.Name;
        if (c.Restored) {
            EXPECT_EQ(restored[0].Configuration, c.Choice.Configuration) << c.Name;
            EXPECT_EQ(restored[0].Diagram, c.Choice.Diagram) << c.Name;
            EXPECT_EQ(restored[0].Adjustment, c.Choice.Adjustment) << c.Name;
            EXPECT_EQ(restored[0].RPM_Map, c.Choice.RPM_Map) << c.Name;
        }
    }
}

// All four ticked at start; a box the user clicks off stays off through a close and the next showing. Each box is
// wired to its own part.
// Nobody to ask: nothing is restored.
TEST(Form_3D_Def, WithoutAQuestionNothingIsRestored)
{
    TForm_3D_Def dialog;
    dialog.Connected = [] { return true; };
    int restored = 0;
    dialog.Restore = [&restored](const Restore_Choice&) { ++restored; };
    dialog.show();
    emit dialog.Set_Button()->Clicked();
    EXPECT_EQ(restored, 0);
    EXPECT_TRUE(dialog.isVisible());
}

TEST(Form_3D_Def, BoxesStartTickedAndKeepTheirStateAcrossShowings)
{
    TForm_3D_Def dialog;
    const Restore_Choice start = dialog.Choice();
    EXPECT_TRUE(start.Configuration && start.Diagram && start.Adjustment && start.RPM_Map);
    dialog.show();
    dialog.Box_RPM()->Set_Checked(false);
    dialog.close();
    dialog.show();
    Restore_Choice now = dialog.Choice();
    EXPECT_FALSE(now.RPM_Map);
    EXPECT_TRUE(now.Configuration && now.Diagram && now.Adjustment);
    dialog.Box_CLB()->Set_Checked(false);
    EXPECT_FALSE(dialog.Choice().Diagram);
    dialog.Box_CFG()->Set_Checked(false);
    EXPECT_FALSE(dialog.Choice().Configuration);
    dialog.Box_ADJ()->Set_Checked(false);
    EXPECT_FALSE(dialog.Choice().Adjustment);
}

// The texts come from these keys; the English ones read "Default" and "Setting".
TEST(Form_3D_Def, TextsComeFromTheirKeys)
{
    TForm_3D_Def dialog;
    dialog.Set_3D_Def_Texts([](const QString& key) { return QStringLiteral("<%1>").arg(key); });
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("<Default>"));
    EXPECT_EQ(dialog.Box_CLB()->Text(), QStringLiteral("<Graph>"));
    EXPECT_EQ(dialog.Box_CFG()->Text(), QStringLiteral("<Window_3D_CFG>"));
    EXPECT_EQ(dialog.Box_RPM()->Text(), QStringLiteral("<Button_3D_Tools_3DMap>"));
    EXPECT_EQ(dialog.Box_ADJ()->Text(), QStringLiteral("<TabSheet_ACB_Adjustment>"));
    EXPECT_EQ(dialog.Set_Button()->Text(), QStringLiteral("<Error_Setting>"));
}

// The layout: the panel over the button, the boxes top to bottom (diagram, configuration, RPM map, adjustment),
// none overlapping, all inside the panel; the button centred under the panel.
TEST(Form_3D_Def, BoxesStackInsideThePanelAboveTheCentredButton)
{
    TForm_3D_Def dialog;
    auto* panel = dialog.Find_As<Vector_Item>(QStringLiteral("HudPanel_3D_Def"));
    ASSERT_NE(panel, nullptr);
    const QRectF p(panel->pos(), panel->Size());
    qreal bottom = 0;
    for (Vector_Check_Box* box : { dialog.Box_CLB(), dialog.Box_CFG(), dialog.Box_RPM(), dialog.Box_ADJ() }) {
        EXPECT_GE(box->pos().y(), bottom + 4 - 1e-9);
        bottom = box->pos().y() + box->Size().height();
        EXPECT_LE(bottom, p.height());
        EXPECT_LE(box->pos().x() + box->Size().width(), p.width());
    }
    const Vector_Button* set = dialog.Set_Button();
    EXPECT_GE(set->pos().y(), p.bottom());
    EXPECT_NEAR(set->pos().x() + set->Size().width() / 2, p.center().x(), 0.5);
    EXPECT_LE(set->pos().y() + set->Size().height(), dialog.Design_Layout().height());
}
