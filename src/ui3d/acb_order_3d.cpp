/*
 * Reads, edits and rebuilds a calibration order held as text, and works out the length of a run.
 * An edit takes one group out, changes it and joins all groups again, so each function returns a
 * new order and leaves its argument alone.
 */
#include "ui3d/acb_order_3d.h"
#include <QList>
#include <Qt>
#include <algorithm>

QByteArray ACB_3D_Get_Order_Step(const QByteArray& order, int n)
{
    const QList<QByteArray> groups = order.split('+');
    // For "1+12+123", n = 2 gives "12"; 0, 4 or 7 gives an empty group.
    return n >= 1 && n <= std::min<int>(int(groups.size()), ACB_3D_Order_Steps) ? groups[n - 1] : QByteArray();
}

QByteArray ACB_3D_Set_Order_Step(const QByteArray& order, int n, const QByteArray& text)
{
    // Clearing step 2 of "1+12+123" gives "1+123".
    QList<QByteArray> kept;
    for (int step = 1; step <= ACB_3D_Order_Steps; ++step) {
        const QByteArray group = step == n ? text : ACB_3D_Get_Order_Step(order, step);
        if (!group.isEmpty())
            kept.append(group);
    }
    return kept.join('+');
}

QByteArray ACB_3D_Edit_Order_Step(const QByteArray& order, int key, int n, int cylinders)
{
    QByteArray group = ACB_3D_Get_Order_Step(order, n);
    if (key == Qt::Key_Backspace) {
        group.chop(1);
    } else if (key == '.') {
        group.clear();
    } else {
        int cylinder = 0;
        if (key >= '1' && key <= '8')
            cylinder = key - '0';
        else if (key >= 0x61 && key <= 0x68)
            cylinder = key - 0x60;
        // A refused digit returns the order exactly as it came, without rebuilding it.
        if (cylinder == 0 || cylinder > cylinders || group.contains(char('0' + cylinder)))
            return order;
        group += char('0' + cylinder);
    }
    return ACB_3D_Set_Order_Step(order, n, group);
}

QByteArray ACB_3D_Default_Order(int cylinders)
{
    switch (cylinders) {
    case 4:
        return "1+12+123+1234";
    case 5:
        return "1+12+123+1234+12345";
    case 6:
        return "14+1245+123456";
    case 8:
        return "15+1256+123567+12345678";
    default:
        return {};
    }
}

int ACB_3D_Progress_Maximum(const int* pause_counts, const int* stabil_counts, int groups, int compare_count)
{
    int maximum = 0;
    // With one group, counts 3 and 5 and a comparison count of 10, the result is 2 * 8 + 30 = 46.
    for (int g = 0; g < std::min(groups, ACB_3D_Order_Steps); ++g)
        maximum += 2 * (pause_counts[g] + stabil_counts[g]);
    return maximum + 3 * compare_count;
}
