#pragma once
#include "ui3d/forms/window_3d.h"

// The configuration window of the 3D program and its restore-defaults dialog; their pages come later.
class TForm_3D_CFG : public Window_3D
{
    Q_OBJECT
public:
    explicit TForm_3D_CFG(QWidget* parent = nullptr);
};

class TForm_3D_Def : public Window_3D
{
    Q_OBJECT
public:
    explicit TForm_3D_Def(QWidget* parent = nullptr);
};
