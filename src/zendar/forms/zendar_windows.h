#pragma once
#include "program/program_context.h"

class TForm_Zendar;
class TForm_DTB;
class TForm_Loader;
class TForm_RPM;
class TForm_QG_Drive;
class TForm_RPM_Scaler;
class TForm_Inject_Detect;
class TForm_History;
class TForm_Port;
class TForm_Lambda;
class TForm_ICO;
class TForm_MSG;
class TForm_NY;
class TForm_CFG;
class TForm_SET;
class TForm_About;
class TForm_ERR;
class TForm_PSW;
class TForm_MiniCFG;
class TForm_Inject;
class TForm_CLB;
class TForm_OSC;
class ICO_Windows_Manager;
class QDialog;

// The windows of Zendar, created once by the program block in this order and kept until exit. The windows of
// Zendar's own that are still to be built are plain dialogs under their names.
struct Zendar_Windows : Program_Windows_Services {
    TForm_Zendar* Form_Zendar = nullptr;
    TForm_DTB* Form_DTB = nullptr;
    TForm_Loader* Form_Loader = nullptr;
    TForm_RPM* Form_RPM = nullptr;
    TForm_Inject* Form_Inject = nullptr;
    TForm_QG_Drive* Form_QG_Drive = nullptr;
    TForm_RPM_Scaler* Form_RPM_Scaler = nullptr;
    TForm_Inject_Detect* Form_Inject_Detect = nullptr;
    TForm_CFG* Form_CFG = nullptr;
    TForm_SET* Form_SET = nullptr;
    TForm_CLB* Form_CLB = nullptr;
    TForm_About* Form_About = nullptr;
    TForm_OSC* Form_OSC = nullptr;
    QDialog* Form_RPM_set = nullptr;
    QDialog* Form_Injection_Set = nullptr;
    TForm_ERR* Form_ERR = nullptr;
    TForm_History* Form_History = nullptr;
    TForm_Port* Form_Port = nullptr;
    TForm_PSW* Form_PSW = nullptr;
    TForm_Lambda* Form_Lambda = nullptr;
    TForm_ICO* Form_ICO = nullptr;
    // The floating indicator windows of the left presses, one per value kind (owned by the main window).
    ICO_Windows_Manager* Indicators = nullptr;
    TForm_MiniCFG* Form_MiniCFG = nullptr;
    TForm_MSG* Form_MSG = nullptr;
    TForm_NY* Form_NY = nullptr;

    void Show_Message(int kind, const QString& text_or_key, uint32_t colour) override;
    void Enable_Main_Window(bool enabled) override;
    bool Ask_Yes_No(const QString& question) override;
};
