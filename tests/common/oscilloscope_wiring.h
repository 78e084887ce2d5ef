#pragma once
#include "calibration/forms/oscilloscope_page.h"
#include "ui2d/forms/form_viretogas.h"
#include "viretogas_live_replies.h"
#include <QLineEdit>
#include <gtest/gtest.h>

// ViretoGAS taking the emulator's replies in process and connected, with the Oscilloscope page of its main window.
class Oscilloscope_Wiring : public ::testing::Test, protected ViretoGAS_Live_Replies
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start_For_Replies("Show_New_Car   True {}\n"));
        Context.Link.Link_Connected = true;
    }
    TForm_ViretoGAS& Window() { return *Program->Windows.Form_ViretoGAS; }
    Oscilloscope_Page& Page() { return *Window().TabSheet_Oscilloscope; }
    QString Edit(const char* name) { return Page().findChild<QLineEdit*>(QLatin1String(name))->text(); }
};
