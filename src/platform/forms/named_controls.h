#pragma once
#include <QFrame>
#include <QGroupBox>
#include <QString>
#include <QStringList>
#include <QWidget>

// Controls are known by their names: the name is the objectName, and a control of the kind its prefix says
// (Label_, Edit_, UpDown_, CheckBox_, ComboBox_, Button_, GroupBox_, Panel_, Image_, RadioButton_) is made
// for it. Pages use this for the controls that rules address by name only.
QWidget* Make_Named_Control(const QString& name, QWidget* parent);

// A readable caption from a control name until the language texts are applied ("Label_CFG_PG_Pressure" ->
// "PG Pressure").
QString Caption_From_Name(const QString& name);

// The caption of the control of that name below parent, whatever its kind (label text, group-box title, button
// text); false when there is none.
bool Set_Named_Caption(QWidget* parent, const QString& name, const QString& caption);

// Builds the named controls into a two-column grid on parent. A "GroupBox_..." name opens a group box that
// takes the following names up to the next group box or a "|" entry.
void Build_Named_Controls(QWidget* parent, const QStringList& names);

template <class T> T* Named(QWidget* parent, const QString& name, const QString& text = {})
{
    auto* w = new T(parent);
    w->setObjectName(name);
    if constexpr (requires { w->setText(text); })
        w->setText(text.isEmpty() ? Caption_From_Name(name) : text);
    return w;
}

template <> inline QGroupBox* Named<QGroupBox>(QWidget* parent, const QString& name, const QString& text)
{
    auto* w = new QGroupBox(text.isEmpty() ? Caption_From_Name(name) : text, parent);
    w->setObjectName(name);
    return w;
}

// The control keeps its place in its layout while hidden: showing or hiding it moves nothing around it.
void Keep_Place_When_Hidden(QWidget* control);

// A framed panel of the given name with its caption centred on top; the page adds the value beneath.
QFrame* Named_Value_Panel(QWidget* parent, const QString& name, const QString& caption);
