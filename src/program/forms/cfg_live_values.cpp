/*
 * Turns one set of live readings into what the configuration page displays: the level goes through
 * a computed display state, the pressures and engine speed become texts for line edits found by
 * name.
 */
#include "program/forms/cfg_live_values.h"
#include "config/forms/configuration_page.h"
#include "config/text_utilities.h"
#include "link/current_data_reactions.h"
#include "link/live_state.h"
#include <QLineEdit>
#include <utility>

void Show_CFG_Live_Values(Configuration_Page& page, const Live_State& live, const Configuration_Class& config)
{
    page.CFG_Show_Level_Live(Compute_Level_Display(live, config));
    const std::pair<const char*, QString> values[] = {
        { "Edit_CFG_PressureVap", Format_Pressure_Value(live.Vaporizer_Pressure) },
        { "Edit_CFG_PressureCol", Format_Pressure_Value(live.Manifold_Pressure) },
        { "Edit_CFG_RPM_Source", QString::number(live.Engine_Speed) },
        { "Edit_CFG_GP_RPM_Current", QString::number(live.Engine_Speed) },
    };
    // An edit the page does not have is skipped, and the remaining values are still written.
    for (const auto& [name, text] : values)
        if (auto* edit = page.Control_As<QLineEdit>(QLatin1String(name)))
            edit->setText(text);
}
