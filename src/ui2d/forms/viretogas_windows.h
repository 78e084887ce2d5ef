/*
 * Gathers the pointers to the 2D program's windows in one struct that is passed by reference to
 * the wiring functions, and supplies the message, enabling and question services of its base. The
 * window classes are only declared here, so code that calls into a window must include that
 * window's own header.
 */
#pragma once
#include "program/program_context.h"

class TForm_ViretoGAS;
class TForm_Sim;
class TForm_QG_Input;
class TForm_DTB;
class TForm_Loader;
class TForm_RPM;
class TForm_QG_Error;
class TForm_QG_Drive;
class TForm_RPM_Scaler;
class TForm_Inject_Detect;
class TForm_History;
class TForm_Port;
class TForm_PSW;
class TForm_Lambda;
class TForm_Min_Max;
class TForm_Sound;
class TForm_ICO;
class TForm_MiniCFG;
class TForm_MSG;
class TForm_Font;
class TForm_NY;
class TForm_Color;

// The windows of ViretoGAS, created once by the program block in this order and kept until exit; the shared
// program base reaches them through the services.
struct ViretoGAS_Windows : Program_Windows_Services {
    // The pointers start null and this struct does not delete what they point to. Wiring that may
    // run without a certain window tests its pointer first, as Button_InputClick does with
    // Form_QG_Input.
    TForm_ViretoGAS* Form_ViretoGAS = nullptr;
    TForm_Sim* Form_Sim = nullptr;
    TForm_QG_Input* Form_QG_Input = nullptr;
    TForm_DTB* Form_DTB = nullptr;
    TForm_Loader* Form_Loader = nullptr;
    TForm_RPM* Form_RPM = nullptr;
    TForm_QG_Error* Form_QG_Error = nullptr;
    TForm_QG_Drive* Form_QG_Drive = nullptr;
    TForm_RPM_Scaler* Form_RPM_Scaler = nullptr;
    TForm_Inject_Detect* Form_Inject_Detect = nullptr;
    TForm_History* Form_History = nullptr;
    TForm_Port* Form_Port = nullptr;
    TForm_PSW* Form_PSW = nullptr;
    TForm_Lambda* Form_Lambda = nullptr;
    TForm_Min_Max* Form_Min_Max = nullptr;
    TForm_Sound* Form_Sound = nullptr;
    TForm_ICO* Form_ICO = nullptr;
    TForm_MiniCFG* Form_MiniCFG = nullptr;
    TForm_MSG* Form_MSG = nullptr;
    TForm_Font* Form_Font = nullptr;
    TForm_NY* Form_NY = nullptr;
    TForm_Color* Form_Color = nullptr;

    void Show_Message(int kind, const QString& text_or_key, uint32_t colour) override;
    void Enable_Main_Window(bool enabled) override;
    bool Ask_Yes_No(const QString& question) override;
};
