#pragma once
#include <QByteArray>

// The calibration order of the auto-calibration panel: up to six '+'-separated groups of cylinder digits, edited
// step by step on the configuration window.

inline constexpr int ACB_3D_Order_Steps = 6;

// The n-th group (1..6) of an order; empty when there is none.
QByteArray ACB_3D_Get_Order_Step(const QByteArray& order, int n);
// The order with group n replaced by `text`; empty groups drop out and the later ones move up.
QByteArray ACB_3D_Set_Order_Step(const QByteArray& order, int n, const QByteArray& text);
// A key on step n: Backspace removes the last digit, '.' empties the group, '1'..'8' (and the keypad's 0x61..0x68)
// add a cylinder not above `cylinders` and not yet in the group; any other key changes nothing.
QByteArray ACB_3D_Edit_Order_Step(const QByteArray& order, int key, int n, int cylinders);
// The default order of 4, 5, 6 and 8 cylinders; empty for other counts (the order stays).
QByteArray ACB_3D_Default_Order(int cylinders);
// The progress maximum of a calibration run: per group 2 x (pause + stabilisation counts of its step), plus
// 3 x the comparison count.
int ACB_3D_Progress_Maximum(const int* pause_counts, const int* stabil_counts, int groups, int compare_count);
