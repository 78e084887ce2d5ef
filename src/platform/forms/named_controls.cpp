/*
 * Turns lists of control names into widgets and finds them again by name. Build_Named_Controls
 * lays a list out in cells and has Make_Named_Control create each widget, which takes its kind
 * from the name's prefix and, for some kinds, a provisional caption from Caption_From_Name. The
 * full name becomes the objectName, and Set_Named_Caption later looks controls up by it to replace
 * that caption.
 */
#include "platform/forms/named_controls.h"
#include "platform/forms/cached_look.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{
const QStringList Known_Prefixes = { QStringLiteral("Label_"), QStringLiteral("Edit_"), QStringLiteral("UpDown_"),
    QStringLiteral("CheckBox_"), QStringLiteral("ComboBox_"), QStringLiteral("Button_"), QStringLiteral("GroupBox_"),
    QStringLiteral("Panel_"), QStringLiteral("Image_"), QStringLiteral("RadioButton_") };
}

// Removes at most one kind prefix and then at most one area prefix: "Button_OSC_Start_Now" gives
// "Start Now", while "Label_GEN_CFG_Mode" keeps its second area and gives "CFG Mode".
QString Caption_From_Name(const QString& name)
{
    QString text = name;
    for (const QString& prefix : Known_Prefixes)
        if (text.startsWith(prefix)) {
            text = text.mid(prefix.size());
            break;
        }
    for (const char* area : { "CFG_", "CLB_", "OSC_", "GEN_", "ACB_", "ERR_", "INI_", "About_" })
        if (text.startsWith(QLatin1String(area))) {
            text = text.mid(qsizetype(qstrlen(area)));
            break;
        }
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    return text;
}

// Never returns null: a name with no branch of its own, "Panel_" and "Image_" included, becomes a
// framed panel. Check boxes start without a caption, unlike radio buttons.
QWidget* Make_Named_Control(const QString& name, QWidget* parent)
{
    QWidget* w = nullptr;
    if (name.startsWith(QLatin1String("Label_")))
        w = new QLabel(Caption_From_Name(name), parent);
    else if (name.startsWith(QLatin1String("Edit_")))
        w = new QLineEdit(parent);
    else if (name.startsWith(QLatin1String("UpDown_"))) {
        auto* spin = new QSpinBox(parent);
        // QSpinBox starts with a range of 0 to 99 and would clamp values outside it.
        spin->setRange(-32768, 65535);
        w = spin;
    } else if (name.startsWith(QLatin1String("CheckBox_")))
        w = new QCheckBox(parent);
    else if (name.startsWith(QLatin1String("RadioButton_")))
        w = new QRadioButton(Caption_From_Name(name), parent);
    else if (name.startsWith(QLatin1String("ComboBox_")))
        w = new QComboBox(parent);
    else if (name.startsWith(QLatin1String("Button_"))) {
        auto* button = new QPushButton(Caption_From_Name(name), parent);
        w = button;
    } else if (name.startsWith(QLatin1String("GroupBox_")))
        w = new QGroupBox(Caption_From_Name(name), parent);
    else {
        auto* frame = new QFrame(parent);
        frame->setFrameShape(QFrame::StyledPanel);
        w = frame;
    }
    w->setObjectName(name);
    return w;
}

void Build_Named_Controls(QWidget* parent, const QStringList& names)
{
    // Each group box, and each run of names outside a group, is one cell of a two-column grid.
    auto* outer = qobject_cast<QGridLayout*>(parent->layout());
    // The parent must have no layout yet or a grid, since a widget holds only one layout.
    if (!outer)
        outer = new QGridLayout(parent);
    // Counting on from the items already there lets a second call append: with three present, the
    // next cell is row 1, column 1.
    int cell = outer->count();
    QGridLayout* grid = nullptr;
    QWidget* target = nullptr;
    int index = 0;
    // Box, inner grid and index change together here, so a grid always belongs to the current
    // target.
    auto open_cell = [&](QWidget* box) {
        outer->addWidget(box, cell / 2, cell % 2);
        ++cell;
        target = box;
        grid = new QGridLayout(box);
        index = 0;
    };
    for (const QString& name : names) {
        // Only closes the cell. The next loose name opens a new one, so repeated bars leave no
        // empty cells.
        if (name == QLatin1String("|")) {
            target = nullptr;
            continue;
        }
        if (name.startsWith(QLatin1String("GroupBox_"))) {
            open_cell(Make_Named_Control(name, parent));
            continue;
        }
        if (!target)
            open_cell(new QWidget(parent));
        // Four controls to a row: the sixth name in a cell has index 5 and lands in row 1, column
        // 1.
        grid->addWidget(Make_Named_Control(name, target), index / 4, index % 4);
        ++index;
    }
}

QFrame* Named_Value_Panel(QWidget* parent, const QString& name, const QString& caption)
{
    // Its value changes at every reply: the frame beneath is not drawn again for it.
    QFrame* panel = new Cached_Look<QFrame>(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(panel);
    // The label gets no objectName of its own, so Set_Named_Caption does not reach it through the
    // panel's name.
    auto* label = new QLabel(caption, panel);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return panel;
}

// Searches all levels below parent, but not parent itself. A null parent, an unknown name and a
// control of another kind, such as a line edit, all give false. The button case also covers check
// boxes and radio buttons.
bool Set_Named_Caption(QWidget* parent, const QString& name, const QString& caption)
{
    QWidget* w = parent ? parent->findChild<QWidget*>(name) : nullptr;
    if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(caption);
    else if (auto* group = qobject_cast<QGroupBox*>(w))
        group->setTitle(caption);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(caption);
    else
        return false;
    return true;
}

void Keep_Place_When_Hidden(QWidget* control)
{
    // sizePolicy() returns a copy, so the changed policy has to be set back.
    QSizePolicy policy = control->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    control->setSizePolicy(policy);
}
