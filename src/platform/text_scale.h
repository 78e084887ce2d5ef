#pragma once

// The texts of a window grow with its client area beyond the smallest screen the programs are made for, 1366 x 768
// (a client of 1366 x 740 below the title bar): by the smaller of the two ratios, in tenths, from 1.0 up to 2.0. A
// window on the small screen keeps its design sizes; one maximised on 1920 x 1080 shows them 1.4 times as large.
int Text_Scale_Tenths(int client_width, int client_height);

// A design size in points at that scale.
double Text_Scaled_Points(double points, int tenths);
