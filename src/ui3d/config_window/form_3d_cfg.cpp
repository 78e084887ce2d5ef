#include "ui3d/config_window/form_3d_cfg.h"

TForm_3D_CFG::TForm_3D_CFG(QWidget* parent)
    : Window_3D(QStringLiteral("3D_CFG"), QStringLiteral("Configuration"), QSize(638, 569), parent)
{
}

TForm_3D_Def::TForm_3D_Def(QWidget* parent)
    : Window_3D(QStringLiteral("3D_Def"), QStringLiteral("Default"), QSize(360, 200), parent)
{
}
