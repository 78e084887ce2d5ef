#include "platform/forms/scoped_connection.h"
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace
{

// What the entry's slot saw: whether the form was still whole when it ran.
struct Probe {
    bool Form_Whole = false;
    int Calls_On_A_Dying_Form = 0;
};

// A form with an editable combo box whose typed text is taken when its editing ends; the connection is held as the
// project's forms hold it, or made plainly.
class Entry_Form : public QDialog
{
public:
    Entry_Form(Probe& probe, bool scoped)
        : Seen(probe)
    {
        auto* layout = new QVBoxLayout(this);
        Box = new QComboBox(this);
        Box->setEditable(true);
        layout->addWidget(Box);
        auto taken = [&probe] {
            if (!probe.Form_Whole)
                ++probe.Calls_On_A_Dying_Form;
        };
        if (scoped)
            Entry_Edited = connect(Box->lineEdit(), &QLineEdit::editingFinished, this, taken);
        else
            connect(Box->lineEdit(), &QLineEdit::editingFinished, this, taken);
        Seen.Form_Whole = true;
    }
    ~Entry_Form() override { Seen.Form_Whole = false; }
    QComboBox* Box = nullptr;

private:
    Probe& Seen;
    Scoped_Connection Entry_Edited;
};

} // namespace

// A form destroyed while the fitter's typing sits in its focused combo box: the box's editing ends as the dying
// window takes its focus away. A plain connection runs the form's slot then, on a form whose own part is gone; the
// held one is cut before.
TEST(Scoped_Connection, AFormsEntryEndingAsTheFormIsDestroyedDoesNotReachIt)
{
    for (const bool scoped : { false, true }) {
        SCOPED_TRACE(scoped ? "held connection" : "plain connection");
        Probe probe;
        auto* form = new Entry_Form(probe, scoped);
        form->show();
        form->activateWindow();
        QApplication::setActiveWindow(form);
        form->Box->setFocus();
        QTest::keyClicks(form->Box->lineEdit(), QStringLiteral("typed"));
        ASSERT_TRUE(form->Box->hasFocus());
        delete form;
        EXPECT_EQ(probe.Calls_On_A_Dying_Form, scoped ? 0 : 1);
    }
}
