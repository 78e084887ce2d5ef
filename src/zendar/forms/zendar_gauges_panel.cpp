/*
 * Builds the live-data panel on one three-column grid and refreshes it from the values it is
 * handed. The constructor creates the dials, captions, figures and the lambda trend as children of
 * the panel; the later calls change only values, needles and grid places. Show_Live_Data fills the
 * dials and figures, while the trend is fed separately, one sample for each Take_Live_Sample call,
 * and emptied by Reset_Lambda_Trend. Show_Reduced_Model moves parts between two layouts through
 * the grid, the power figure's slot and the lambda box, which the constructor keeps for it.
 */
#include "zendar/forms/zendar_gauges_panel.h"
#include "calibration/lambda_trend.h"
#include "link/live_state.h"
#include "platform/forms/value_slot.h"
#include "platform/forms/wrapped_label.h"
#include "zendar/forms/zendar_panel_parts.h"
#include "zendar/forms/zendar_widgets.h"
#include "zendar/zendar_display_rules.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using Zendar_Panel_Parts::Named;

namespace
{
// The lambda trend's design size.
constexpr int Lambda_Trend_Width = 300;
constexpr int Lambda_Trend_Height = 60;
} // namespace

Zendar_Gauges_Panel::Zendar_Gauges_Panel(QWidget* parent)
    : QFrame(parent)
{
    // The grid installed below belongs to the panel; Grid is a second pointer to it and must not
    // be deleted separately.
    Zendar_Panel_Parts::Frame_Panel(this, "Panel_Display");
    auto* layout = new QGridLayout(this);
    Grid = layout;
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    // A child widget paints its own Window colour only with auto-fill on; without it the white set
    // below could stay unseen.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // One row of the table that drives the loop below. The first three fields point at the panel's
    // member pointers, so the loop both creates each widget and stores it in its member.
    struct Dial_Place {
        Zendar_Dial** Dial;
        QLabel** Caption;
        QLabel** Digits;
        const char* Name;
        Dial_Scale Scale;
        int Size;
        int Row, Column, Span;
        QColor Colour;
    };
    const QColor teal(0x00, 0x80, 0x80), maroon(0x80, 0x00, 0x00);
    // Row is the top of a block of three grid rows: caption, dial, figure. PressDiff with row 3
    // therefore takes rows 3, 4 and 5 of column 0, and the next block down starts at row 6.
    const Dial_Place dials[] = {
        { &Image_TempVap, &Label_TempVap, &Label_TempVap_Dig, "TempVap", Zendar_Dials::Temperature, 105, 0, 0, 1,
            maroon },
        { &Image_RPM, &Label_RPM, &Label_RPM_Dig, "RPM", Zendar_Dials::RPM, 117, 0, 1, 1, Qt::blue },
        { &Image_TempGas, &Label_TempGas, &Label_TempGas_Dig, "TempGas", Zendar_Dials::Temperature, 105, 0, 2, 1,
            maroon },
        { &Image_PressDiff, &Label_PressDiff, &Label_PressDiff_Dig, "PressDiff", Zendar_Dials::Pressure, 105, 3, 0, 1,
            teal },
        { &Image_PressVap, &Label_PressVap, &Label_PressVap_Dig, "PressVap", Zendar_Dials::Pressure, 73, 3, 1, 1,
            teal },
        { &Image_PressColl, &Label_PressColl, &Label_PressColl_Dig, "PressColl", Zendar_Dials::Pressure, 73, 6, 0, 1,
            teal },
        { &Image_Power, &Label_Power, &Label_Power_Dig, "Power", Zendar_Dials::Power, 105, 3, 2, 1, teal },
    };
    for (const Dial_Place& d : dials) {
        const QByteArray name(d.Name);
        *d.Dial = new Zendar_Dial(d.Scale, d.Size, this);
        (*d.Dial)->setObjectName(QStringLiteral("Image_") + QLatin1String(name));
        (*d.Dial)->Set_Needle_Colour(d.Colour);
        // Captions wrap, and take a smaller font rather than clip, in the smallest window.
        *d.Caption = new Zendar_Caption(this);
        (*d.Caption)->setObjectName(QStringLiteral("Label_") + QLatin1String(name));
        *d.Digits = Named<QLabel>(this, ("Label_" + name + "_Dig").constData());
        // Caption and figure take the needle's colour, so the three parts of one reading are seen
        // as a group.
        for (QLabel* label : { *d.Caption, *d.Digits }) {
            label->setAlignment(Qt::AlignCenter);
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, d.Colour);
            label->setPalette(palette);
        }
        layout->addWidget(*d.Caption, d.Row, d.Column);
        layout->addWidget(*d.Dial, d.Row + 1, d.Column);
        // The grid holds the slot and not the label inside it, so a figure is moved by moving its
        // slot.
        auto* digits = new Value_Slot(*d.Digits);
        layout->addWidget(digits, d.Row + 2, d.Column);
        // Show_Reduced_Model has to move the power figure's grid item, which is this slot;
        // Label_Power_Dig alone would not reach it.
        if (*d.Dial == Image_Power)
            Power_Digits = digits;
    }
    Label_Lambda = Named<Wrapped_Label>(this, "Label_Lambda");
    Label_lambda_Dig = Named<QLabel>(this, "Label_lambda_Dig");
    Image_Lambda = new Zendar_Trend(this);
    Image_Lambda->setObjectName(QStringLiteral("Image_Lambda"));
    // The trend's own width hint is ignored, so it takes the width its two columns give it and
    // does not widen them.
    Image_Lambda->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    const QColor purple(0x80, 0x00, 0x80);
    for (QLabel* label : { Label_Lambda, Label_lambda_Dig }) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, purple);
        label->setPalette(palette);
    }
    Label_Lambda->setWordWrap(true);
    Label_Lambda->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The caption and the figure share the row in fixed parts: a figure that comes, goes or grows moves nothing.
    Label_lambda_Dig->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Label_lambda_Dig->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* lambda_head = new QHBoxLayout;
    lambda_head->addWidget(Label_Lambda, 3);
    lambda_head->addWidget(new Value_Slot(Label_lambda_Dig), 1);
    auto* lambda = new QVBoxLayout;
    lambda->addLayout(lambda_head);
    lambda->addWidget(Image_Lambda, 1);
    // Kept so that the caption row and the trend can change place together as one item.
    Lambda_Box = lambda;
    // Starts at row 6, column 1 and covers three rows and two columns, beside the PressColl block
    // in column 0.
    layout->addLayout(lambda, 6, 1, 3, 2);
    // These are the dial rows of the three blocks: extra height goes to the dials, while captions
    // and figures keep theirs.
    for (int row : { 1, 4, 7 })
        layout->setRowStretch(row, 1);
    for (int column : { 0, 1, 2 })
        layout->setColumnStretch(column, 1);
}

void Zendar_Gauges_Panel::Show_Live_Data(const Live_State& live)
{
    // Gives an empty string while the state is not valid, so the callers below need no check of
    // their own. The figure is scaled by the caller, not here.
    const auto text
        = [&live](double value, int decimals) { return live.Valid ? Fixed_Text(value, decimals) : QString(); };
    // No needle without a value: a dial at rest would read 0, or the top of its scale.
    const auto needle = [&live](Zendar_Dial* dial, double value) {
        if (live.Valid)
            dial->Set_Value(value);
        else
            dial->Set_No_Value();
    };
    needle(Image_RPM, live.Engine_Speed);
    Label_RPM_Dig->setText(live.Valid ? QString::number(live.Engine_Speed) : QString());
    const std::pair<Zendar_Dial*, QLabel*> pressures[] = { { Image_PressVap, Label_PressVap_Dig },
        { Image_PressColl, Label_PressColl_Dig }, { Image_PressDiff, Label_PressDiff_Dig } };
    // Must stay in the order of the pressures table above, because the loop pairs the two by
    // index.
    const int pressure_values[] = { live.Vaporizer_Pressure, live.Manifold_Pressure, live.Pressure_Difference };
    for (int i = 0; i < 3; ++i) {
        needle(pressures[i].first, pressure_values[i]);
        // The dial takes the raw integer and the figure a hundredth of it: 135 moves the needle to
        // 135 and is written as 1.35.
        pressures[i].second->setText(text(pressure_values[i] / 100.0, 2));
    }
    // Without the temperature table (or a reading) the temperatures are no values: blank figures, dials without a
    // needle (at rest a needle would read 0 degrees).
    const std::pair<Zendar_Dial*, QLabel*> temperatures[]
        = { { Image_TempVap, Label_TempVap_Dig }, { Image_TempGas, Label_TempGas_Dig } };
    const int temperature_values[] = { live.Vaporizer_Temperature, live.Gas_Temperature };
    for (int i = 0; i < 2; ++i) {
        // The temperatures have their own condition instead of live.Valid, so they can be blank
        // while the other readings show. The figure is a tenth of the raw value: 253 is written as
        // 25.3.
        if (live.Temperatures_Shown()) {
            temperatures[i].first->Set_Value(temperature_values[i]);
            temperatures[i].second->setText(Fixed_Text(temperature_values[i] / 10.0, 1));
        } else {
            temperatures[i].first->Set_No_Value();
            temperatures[i].second->clear();
        }
    }
    needle(Image_Power, live.Power_Input);
    Label_Power_Dig->setText(text(live.Power_Input / 100.0, 2));
    Label_lambda_Dig->setText(text(live.Lambda_Input / 100.0, 2));
}

void Zendar_Gauges_Panel::Take_Live_Sample(int lambda_input)
{
    // The sample is stored at once, but update only schedules the repaint, so several samples
    // taken before control returns to the event loop share one.
    Image_Lambda->Trend.Add(lambda_input);
    Image_Lambda->update();
}

void Zendar_Gauges_Panel::Reset_Lambda_Trend(int lambda_scale)
{
    Image_Lambda->Trend.Reset(Lambda_Trend_Width, Lambda_Trend_Height, Lambda_Trend::Valid_Lambda_Factor(lambda_scale));
}

// Only moves parts and hides nothing. In the reduced layout the power parts lie in the cells of
// the gas-temperature dial and the lambda box covers those of the pressure dials, so these must be
// hidden elsewhere.
void Zendar_Gauges_Panel::Show_Reduced_Model(bool reduced)
{
    // Repeated calls with the same model leave the layout alone. Reduced starts as false, matching
    // the places the constructor gives.
    if (reduced == Reduced)
        return;
    Reduced = reduced;
    // Top row of the power block, always in column 2: caption, dial and slot go to rows 0, 1 and 2
    // when reduced, otherwise to rows 3, 4 and 5.
    const int top = reduced ? 0 : 3;
    const std::pair<QWidget*, int> power[] = { { Label_Power, 0 }, { Image_Power, 1 }, { Power_Digits, 2 } };
    for (const auto& [part, row] : power) {
        Grid->removeWidget(part);
        Grid->addWidget(part, top + row, 2);
    }
    // Removing the box detaches it from the grid without deleting it. That has to come first, as
    // Qt refuses to add a layout that still has a parent.
    Grid->removeItem(Lambda_Box);
    // Reduced, the box fills rows 3 to 8 across all three columns; otherwise it returns to the
    // constructor's place, and the two sets of numbers must agree.
    if (reduced)
        Grid->addLayout(Lambda_Box, 3, 0, 6, 3);
    else
        Grid->addLayout(Lambda_Box, 6, 1, 3, 2);
}
