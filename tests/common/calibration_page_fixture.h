/*
 * Shows the calibration page on its own and lets a test drag map points with simulated mouse
 * events. The fixture fills the map, attaches it with a fake of the page's services, and shows and
 * redraws the page, so that chart positions are usable as soon as it is constructed. At turns a
 * map point into a chart position, Drag sends the mouse events there, and the test reads the
 * outcome from Map or from the lists in Services.
 */
#pragma once
#include "calibration/calibration_map.h"
#include "calibration/forms/calibration_page.h"
#include <QApplication>
#include <QMouseEvent>
#include <QStringList>
#include <QTest>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// A fitter's drag on the calibration chart: the pointer hovers the point, presses, moves and lets go.
inline void Drag_On_Chart(QWidget* chart, QPoint from, QPoint to)
{
    // The two moves are built by hand so that they carry the button state: none here, the left
    // button held in the second. sendEvent delivers at once, which keeps hover, press, move and
    // release in order.
    QMouseEvent hover(QEvent::MouseMove, from, chart->mapToGlobal(from), Qt::NoButton, {}, {});
    QApplication::sendEvent(chart, &hover);
    QTest::mousePress(chart, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, chart->mapToGlobal(to), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(chart, &move);
    QTest::mouseRelease(chart, Qt::LeftButton, {}, to);
}

// The program as the Calibration page sees it: a connected controller at firmware 3.00 with four cylinders;
// what the page asks is recorded.
struct Calibration_Page_Services_Fake : Calibration_Page_Services {
    bool Connected() const override { return Is_Connected; }
    int Firmware_Version() const override { return 300; }
    bool Save_Load_Data() const override { return Save_Load; }
    bool Transmit_Now() const override { return Now; }
    bool Main_Window_Active() const override { return true; }
    void Set_Pending_Request(Request_Code code, Request_Cause) override { Pending.push_back(int(code)); }
    void CFG_Transmit() override { Calls << QStringLiteral("CFG_Transmit"); }
    void Save_Car_File() override { Calls << QStringLiteral("Save"); }
    void Load_Car_File() override { Calls << QStringLiteral("Load"); }
    // Leaves two traces, its name in Calls and code 4 in Pending, whereas CFG_Transmit leaves only
    // its name.
    void CLB_Transmit() override
    {
        Calls << QStringLiteral("CLB_Transmit");
        Pending.push_back(4);
    }
    Default_Map_Conditions Default_Conditions() const override { return {}; }
    int Inject_Range_Ms() const override { return 25; }
    uint32_t Color_Item(int item) const override { return Items(item); }
    // Evenly spaced bins, 6 apart: bin 0 gives 6 and bin 9 gives 60.
    int MAP_Bin_Pressure(int bin) const override { return (bin + 1) * 6; }
    void Warning(const QString& text, QPoint) override { Calls << QStringLiteral("Warning ") + text; }
    // Answers at once from Answer, so no dialog holds up the test; to play a refusal, set Answer
    // to false before the action that asks.
    bool Ask(const QString& text, QPoint at) override
    {
        Calls << QStringLiteral("Ask ") + text;
        Asked_At = at;
        return Answer;
    }
    bool Sound_ON() const override { return true; }
    bool Non_Sequential() const override { return Non_Seq; }
    bool Petrol_Pass() const override { return Pass; }
    bool Mono_Inject() const override { return Mono; }
    int Cylinder_Count() const override { return Cylinders; }
    void Set_Trace(bool on, int cylinder) override { Trace.push_back({ on, cylinder }); }
    void Play_Sound(int event) override { Sounds.push_back(event); }

    // Items 65, 66 and 67 get colours that differ from each other and from the 0 of the rest.
    // Being a std::function, the table can be replaced by a test.
    std::function<uint32_t(int)> Items = [](int item) {
        return item == 66 ? 0x008000FFu : item == 67 ? 0x000000FFu : item == 65 ? 0x00C0DCC0u : 0u;
    };
    bool Non_Seq = false;
    bool Pass = false;
    bool Mono = false;
    int Cylinders = 4;
    std::vector<std::pair<bool, int>> Trace;
    bool Is_Connected = true;
    bool Save_Load = false;
    bool Now = false;
    bool Answer = true;
    QPoint Asked_At;
    std::vector<int> Pending;
    std::vector<int> Sounds;
    QStringList Calls;
};

// The page shown with the default map.
struct Calibration_Page_Fixture {
    Calibration_Page_Fixture()
    {
        // The map is filled before the page is attached to it, and the events of show are
        // processed before the redraw, so the chart is drawn at its shown size.
        Map.CLB_Set_Default_Map({});
        Page.resize(1000, 600);
        Page.Attach(Map, &Services);
        Page.show();
        QApplication::processEvents();
        Page.Image_CLB->Redraw();
    }
    // Widget position of a map point.
    QPoint At(int point) const
    {
        // Worked out from the map's present values, so ask again after a drag has moved the point.
        // The index must lie within the map's point arrays.
        return Page.Image_CLB->Pixel_Of(
            Map.CLB_Petrol_Points[std::size_t(point)], Map.CLB_Gas_Points[std::size_t(point)]);
    }
    void Drag(QPoint from, QPoint to) { Drag_On_Chart(Page.Image_CLB, from, to); }

    // Map and Services are handed to the page but belong to the fixture; declared before Page,
    // they outlive it.
    Calibration_Map_Class Map;
    Calibration_Page_Services_Fake Services;
    Calibration_Page Page;
};
