#pragma once
#include <QString>
#include <functional>

// The texts of the main window for the current language, and the unit and quantity words that other routines
// of the 3D windows take from it.
struct CLB_3D_Texts {
    QString Title;
    QString ACB_Button;
    // Unit words.
    QString MS, Degree, Bar, RPM_Unit, Volt, Hour;
    // Quantity words.
    QString Gas, Petrol, Temp_Gas, Temp_Vap, Press_Vap, Press_Coll, Press_Diff, RPM, Power, Temp_Inside, Lambda, Point,
        Min_Petrol, Max_RPM;
    QString History_Diagram, History_Back, History_Forward;
    // The position line before a point is chosen, axis and legend labels, check boxes and MAP-point controls.
    QString Position;
    QString Axis_Gas, Axis_Petrol, Axis_Press_Coll, Axis_Lambda;
    QString Legend_Gas, Legend_Vacuum;
    QString Check_Idle, Check_Map_Points, Check_Min_Petrol, Check_Max_RPM;
    QString Clear_MAP, Clear_MAP_Gas, Clear_MAP_Petrol, Count;
};

// `lang_text` gives the text of a language key; `kr_model`: the reduced controller without a collector-pressure
// axis is connected.
CLB_3D_Texts CLB_3D_Make_Texts(const std::function<QString(const QString&)>& lang_text, bool kr_model);
