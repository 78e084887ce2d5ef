/*
 * Tests that an index built once over a widget tree gives the same answers as Qt's own findChild
 * and findChildren. One tree is laid out by hand so that names repeat at different depths; others
 * are grown from fixed random seeds. Both go through Expect_Same_As_Qt, which takes Qt's result as
 * the right one.
 */
#include "platform/forms/control_index.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace
{

QWidget* Child(QWidget* parent, const char* name)
{
    // The parent deletes it, so a root on the stack clears the whole tree.
    auto* w = new QLabel(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// Every name answers as findChild and findChildren would, on a tree whose names repeat at several depths.
void Expect_Same_As_Qt(const QWidget& root, const QStringList& names, const QStringList& prefixes)
{
    // Read from the tree as it stands now; nothing is added to it before the comparisons end.
    const Control_Index index(root);
    for (const QString& name : names)
        EXPECT_EQ(index.First(name), root.findChild<QWidget*>(name)) << name.toStdString();
    for (const QString& prefix : prefixes) {
        QList<QWidget*> want;
        for (QWidget* w : root.findChildren<QWidget*>())
            if (w->objectName().startsWith(prefix))
                want << w;
        // List equality compares order too, so matches must come in the order findChildren gives.
        EXPECT_EQ(index.Starting_With(prefix), want) << prefix.toStdString();
    }
}

TEST(Control_Index, ANameFindsTheWidgetFindChildFindsWhereNamesRepeat)
{
    QWidget root;
    QWidget* a = Child(&root, "Panel_A");
    QWidget* a_x = Child(a, "Label_X");
    QWidget* b = Child(a, "Panel_B");
    Child(b, "Label_Y");
    QWidget* c = Child(&root, "Panel_C");
    Child(c, "Label_X");
    QWidget* d = Child(c, "Panel_D");
    Child(d, "Label_W");
    QWidget* y = Child(&root, "Label_Y");
    QWidget* w = Child(&root, "Label_W");
    Child(&root, "Label_W");
    new QVBoxLayout(c); // a layout is an object below the panel, but no widget
    new QLabel(&root); // unnamed

    const Control_Index index(root);
    // All of a level before the levels below it; the first of a level in creation order; depth first below.
    EXPECT_EQ(index.First("Label_Y"), y);
    // The Label_W below Panel_D was created earlier but lies deeper, so the one directly under the
    // root wins.
    EXPECT_EQ(index.First("Label_W"), w);
    EXPECT_EQ(index.First("Label_X"), a_x);
    EXPECT_EQ(index.First("Panel_D"), d);
    EXPECT_EQ(index.First("Label_Missing"), nullptr);
    EXPECT_EQ(index.First(""), nullptr);
    EXPECT_EQ(index.Starting_With(QStringLiteral("Panel_")), (QList<QWidget*> { a, b, c, d }));
    EXPECT_EQ(index.All(), root.findChildren<QWidget*>());
    Expect_Same_As_Qt(root, { "Panel_A", "Panel_B", "Panel_C", "Panel_D", "Label_X", "Label_Y", "Label_W" },
        { "Label_", "Panel_", "Label_X", "" });
}

TEST(Control_Index, ALargeTreeOfRepeatedNamesAnswersAsQtDoes)
{
    const char* const pool[] = { "Label_A", "Label_B", "Label_C", "Edit_A", "Edit_B", "Panel_A", "Panel_B", "" };
    for (unsigned seed : { 1u, 2u, 3u }) {
        // std::mt19937 gives the same sequence everywhere, so a failing tree can be built again
        // from its seed.
        std::mt19937 random(seed);
        QWidget root;
        QList<QWidget*> widgets { &root };
        for (int i = 0; i < 400; ++i) {
            // The root is in the list too, and each new widget joins it, so the tree grows both
            // wide and deep.
            QWidget* parent = widgets[int(random() % unsigned(widgets.size()))];
            widgets << Child(parent, pool[random() % std::size(pool)]);
        }
        QStringList names;
        for (const char* name : pool)
            if (*name)
                names << QLatin1String(name);
        Expect_Same_As_Qt(root, names, { "Label_", "Edit_", "Panel_A", "Label_C" });
    }
}

} // namespace
