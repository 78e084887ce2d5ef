/*
 * Builds the main window's texts in one pass: first the plain words are looked up through the
 * caller's language function, then the longer labels are joined from them. The joined labels read
 * fields filled earlier in the same function, so the look-ups have to stay above them. Nothing is
 * kept between calls, so a change of language needs a new call.
 */
#include "ui3d/clb_3d_texts.h"
#include "ui3d/text_helpers_3d.h"

CLB_3D_Texts CLB_3D_Make_Texts(const std::function<QString(const QString&)>& lang_text, bool kr_model)
{
    auto t = [&](const char* key) { return lang_text(QString::fromLatin1(key)); };
    CLB_3D_Texts x;
    x.Title = t(kr_model ? "Form_CLB_3D_KR" : "Form_CLB_3D");
    x.ACB_Button = t("TabSheet_ACB_AutoCalibration");
    x.MS = t("Dim_MS_Short");
    x.Degree = t("Dim_Degree_Short");
    x.Bar = t("Dim_Bar_Long");
    x.RPM_Unit = t("Dim_RPM_Short");
    x.Volt = t("Dim_Volt_Short");
    x.Hour = t("Dim_Hour_Short");
    x.Gas = t("Label_CLB_3D_Gas");
    x.Petrol = t("Label_CLB_3D_Petrol");
    x.Temp_Gas = t("Label_CLB_3D_TempGas");
    x.Temp_Vap = t("Label_CLB_3D_TempVap");
    x.Press_Vap = t("Label_CLB_3D_PressVap");
    x.Press_Coll = t("Label_CLB_3D_PressColl");
    x.Press_Diff = t("Label_CLB_3D_PressDiff");
    x.RPM = t("Label_CLB_3D_RPM");
    x.Power = t("Label_CLB_3D_Power");
    x.Temp_Inside = t("Label_CLB_3D_TempInside");
    x.Lambda = t("Label_CLB_3D_Lambda");
    x.Point = t("Label_CLB_3D_Point");
    x.Min_Petrol = t("Label_CLB_3D_Min_Petrol");
    x.Max_RPM = t("Label_CLB_3D_Max_RPM");
    x.History_Diagram = t("Label_CLB_3D_History_Diagram");
    x.History_Back = t("Button_CLB_3D_History_Back");
    x.History_Forward = t("Button_CLB_3D_History_Forward");

    const QString sep = QStringLiteral(", ");
    const QString zero = Fixed_Text_3D(0, 2);
    // With the words "Gas", "Petrol" and "ms" this gives "Gas, ms = 0; Petrol, ms = 0;", where 0
    // stands for the zero text made above.
    x.Position = x.Gas + sep + x.MS + QStringLiteral(" = ") + zero + QStringLiteral("; ") + x.Petrol + sep + x.MS
        + QStringLiteral(" = ") + zero + QLatin1Char(';');
    // The reduced controller has no collector-pressure axis, so its position line ends after
    // petrol. The axis and legend labels for that pressure are still filled for both models.
    if (!kr_model)
        x.Position += QLatin1Char(' ') + x.Press_Coll + sep + x.Bar + QStringLiteral(" = ") + zero + QLatin1Char(';');
    x.Axis_Gas = x.Gas + sep + x.MS;
    x.Axis_Petrol = x.Petrol + sep + x.MS;
    x.Axis_Press_Coll = x.Press_Coll + sep + x.Bar;
    x.Axis_Lambda = x.Lambda + sep + x.Volt;
    x.Legend_Gas = QStringLiteral("    ") + x.Gas;
    x.Legend_Vacuum = QStringLiteral("    ") + x.Press_Coll;
    x.Check_Idle = QStringLiteral("   ") + t("Label_CLB_3D_Idling");
    x.Check_Map_Points = QStringLiteral("       ") + t("Label_CLB_3D_Map_Points");
    x.Check_Min_Petrol = QStringLiteral("   ") + x.Min_Petrol;
    x.Check_Max_RPM = QStringLiteral("   ") + x.Max_RPM;
    x.Clear_MAP = t("Label_MAP_3D_Clear");
    x.Clear_MAP_Gas = x.Gas;
    x.Clear_MAP_Petrol = x.Petrol;
    x.Count = t("Button_CLB_3D_To_Count");
    return x;
}
