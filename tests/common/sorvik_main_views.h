#pragma once
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_hud.h"
#include "platform/random_source.h"
#include "started_sorvik.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/live_traces_view_3d.h"
#include "ui3d/forms/sorvik_diagram_3d.h"
#include "ui3d/forms/sorvik_main_views_3d.h"
#include "ui3d/forms/view_turns_3d.h"
#include <QStringList>
#include <deque>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

// Hands out the numbers it was given, in order.
class Numbers_In_Order : public Random_Source
{
public:
    explicit Numbers_In_Order(std::deque<int> numbers)
        : Numbers(std::move(numbers))
    {
    }
    int Next(int low, int high) override
    {
        Asked.emplace_back(low, high);
        const int n = Numbers.empty() ? low : Numbers.front();
        if (!Numbers.empty())
            Numbers.pop_front();
        return n;
    }
    std::deque<int> Numbers;
    std::vector<std::pair<int, int>> Asked;
};

// Sorvik offline with its main window shown; animations jump unless a test lets them run.
class Sorvik_Main_Views : public ::testing::Test, protected Started_Sorvik
{
protected:
    void SetUp() override
    {
        Start_Program();
        Program->Main_Views->Animator.Duration_Factor = 0;
        Program->Main_Views->Turns->Random = &Random;
    }
    TForm_CLB_3D& Main() { return *Program->Form_CLB_3D; }
    Vector_Item* Item(const char* name) { return Main().Find(QString::fromLatin1(name)); }
    Vector_Button* Button(const char* name) { return Main().Find_As<Vector_Button>(QString::fromLatin1(name)); }
    // A click as the pointer gives it (press and release of the left button over the item).
    static void Click(Vector_Item* item) { emit item->Clicked(); }
    Vector_Layer_3D& Layer() { return Program->Main_Views->Turns->Layer(); }
    Live_Traces_View_3D& Traces() { return *Program->Diagram->Traces; }
    QStringList Combo_Items() { return Traces().Combo_Mini_OSC->Items; }

    Numbers_In_Order Random { { 10, 20, 30, 200, 100, 50 } };
};
