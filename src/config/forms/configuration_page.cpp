#include "config/forms/configuration_page.h"
#include "platform/forms/named_controls.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace
{
// Controls that the reduced-model switch and the capability rules address by name.
const QStringList Option_Controls = {
    QStringLiteral("Label_CFG_PG_Pressure"),
    QStringLiteral("Edit_CFG_PG_Pressure"),
    QStringLiteral("UpDown_CFG_PG_Pressure"),
    QStringLiteral("CheckBox_CFG_PG_Preheating"),
    QStringLiteral("Label_CFG_PG_Preheating"),
    QStringLiteral("Edit_CFG_PG_Preheating"),
    QStringLiteral("UpDown_CFG_PG_Preheating"),
    QStringLiteral("Label_CFG_PG_Preheating_Temp"),
    QStringLiteral("UpDown_CFG_PG_Preheating_Temp"),
    QStringLiteral("Label_CFG_GP_Pressure"),
    QStringLiteral("Edit_CFG_GP_Pressure"),
    QStringLiteral("UpDown_CFG_GP_Pressure"),
    QStringLiteral("Label_CFG_GP_Pressure_High"),
    QStringLiteral("Edit_CFG_GP_Pressure_High"),
    QStringLiteral("UpDown_CFG_GP_Pressure_High"),
    QStringLiteral("CheckBox_CFG_Inject_Auto"),
    QStringLiteral("Label_CFG_Inject_Auto"),
    QStringLiteral("Edit_CFG_Inject_Auto"),
    QStringLiteral("UpDown_CFG_Inject_Auto"),
    QStringLiteral("GroupBox_CFG_Save_Map"),
    QStringLiteral("Label_CFG_Save_Map"),
    QStringLiteral("CheckBox_CFG_Save_Map"),
    QStringLiteral("Label_CFG_Auto_Corr_Map"),
    QStringLiteral("CheckBox_CFG_Auto_Corr_Map"),
    QStringLiteral("Label_CFG_SaveMap_TempVap"),
    QStringLiteral("Edit_CFG_SaveMap_TempVap"),
    QStringLiteral("UpDown_CFG_SaveMap_TempVap"),
    QStringLiteral("Label_CFG_SaveMap_RPM"),
    QStringLiteral("Label_CFG_SaveMap_RPM_From"),
    QStringLiteral("Edit_CFG_SaveMap_RPM_From"),
    QStringLiteral("UpDown_CFG_SaveMap_RPM_From"),
    QStringLiteral("Label_CFG_SaveMap_RPM_To"),
    QStringLiteral("Edit_CFG_SaveMap_RPM_To"),
    QStringLiteral("UpDown_CFG_SaveMap_RPM_To"),
    QStringLiteral("GroupBox_CFG_PressureSensor"),
    QStringLiteral("Label_CFG_Map_Type"),
    QStringLiteral("ComboBox_CFG_Map_Type"),
    QStringLiteral("Label_CFG_PressureVap"),
    QStringLiteral("Edit_CFG_PressureVap"),
    QStringLiteral("Label_CFG_PressureCol"),
    QStringLiteral("Edit_CFG_PressureCol"),
    QStringLiteral("Label_CFG_Pressure_1_Bar"),
    QStringLiteral("Edit_CFG_Pressure_1_Bar"),
    QStringLiteral("UpDown_CFG_Pressure_1_Bar"),
    QStringLiteral("GroupBox_CFG_DiffPress"),
    QStringLiteral("Edit_CFG_Infl_DiffPress_S"),
    QStringLiteral("UpDown_CFG_Infl_DiffPress_S"),
    QStringLiteral("Edit_CFG_Infl_DiffPress_B"),
    QStringLiteral("UpDown_CFG_Infl_DiffPress_B"),
    QStringLiteral("Label_CFG_Supp_DiffPress_Dim"),
    QStringLiteral("Edit_CFG_Supp_DiffPress"),
    QStringLiteral("UpDown_CFG_Supp_DiffPress"),
    QStringLiteral("GroupBox_CFG_TempGas"),
    QStringLiteral("Edit_CFG_Infl_TempGas_S"),
    QStringLiteral("UpDown_CFG_Infl_TempGas_S"),
    QStringLiteral("Edit_CFG_Infl_TempGas_B"),
    QStringLiteral("UpDown_CFG_Infl_TempGas_B"),
    QStringLiteral("Label_CFG_Supp_TempGas_Dim"),
    QStringLiteral("Edit_CFG_Supp_TempGas"),
    QStringLiteral("UpDown_CFG_Supp_TempGas"),
};

const QStringList Client_Edits = {
    QStringLiteral("Edit_CFG_User_Find"),
    QStringLiteral("Edit_Car_Num"),
    QStringLiteral("Edit_Car_Model"),
    QStringLiteral("Edit_Car_Engine"),
    QStringLiteral("Edit_Car_Jet"),
    QStringLiteral("Edit_Date_Mounting_set"),
    QStringLiteral("Edit_User_Name"),
    QStringLiteral("Edit_User_Phone"),
    QStringLiteral("Edit_User_Address"),
    QStringLiteral("Edit_User_eMail"),
    QStringLiteral("Memo_Car_Comments"),
};
} // namespace

Configuration_Page::Configuration_Page(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet_Configuration"));
    auto* layout = new QHBoxLayout(this);
    Panel_CFG_Options_List = Named<QListWidget>(this, QStringLiteral("Panel_CFG_Options_List"));
    Panel_CFG_Options_List->setMaximumWidth(220);
    layout->addWidget(Panel_CFG_Options_List);

    auto* right = new QVBoxLayout;
    layout->addLayout(right, 1);
    Panel_CFG_Options = Named<QWidget>(this, QStringLiteral("Panel_CFG_Options"));
    Build_Named_Controls(Panel_CFG_Options, Option_Controls);
    right->addWidget(Panel_CFG_Options, 1);

    auto* buttons = new QHBoxLayout;
    right->addLayout(buttons);
    Button_CFG_Receiv = Named<QPushButton>(this, QStringLiteral("Button_CFG_Receiv"), tr("Receive"));
    Button_CFG_Transmitt = Named<QPushButton>(this, QStringLiteral("Button_CFG_Transmitt"), tr("Transmit"));
    Button_CFG_Save = Named<QPushButton>(this, QStringLiteral("Button_CFG_Save"), tr("Save"));
    Button_CFG_Load = Named<QPushButton>(this, QStringLiteral("Button_CFG_Load"), tr("Load"));
    Button_CFG_Default = Named<QPushButton>(this, QStringLiteral("Button_CFG_Default"), tr("Default"));
    Button_CFG_User_Password = Named<QPushButton>(this, QStringLiteral("Button_CFG_User_Password"), tr("Password"));
    for (QPushButton* b : { Button_CFG_Receiv, Button_CFG_Transmitt, Button_CFG_Save, Button_CFG_Load,
             Button_CFG_Default, Button_CFG_User_Password })
        buttons->addWidget(b);
}

void Configuration_Page::Select_Options_Step(int step)
{
    const int count = Panel_CFG_Options_List->count();
    if (count == 0)
        return;
    const int row = std::clamp(Panel_CFG_Options_List->currentRow() + step, 0, count - 1);
    Panel_CFG_Options_List->setCurrentRow(row);
}

bool Configuration_Page::Client_Edit_Focused() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && isAncestorOf(focus) && Client_Edits.contains(focus->objectName());
}
