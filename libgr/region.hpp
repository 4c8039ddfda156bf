// The plot region, line attributes and pen moves of the plotting library.
#pragma once

// Sets the plot region as fractions FX, FY, FW, FH of the window (GRWIN), its world limits
// (GRLIMT) and the world window of the viewport: exactly the limits for IFRAME = -2, otherwise with
// margins of 6 and 4 character widths left and right and 3 character heights below and above for
// the labels. IFRAME = 1 draws the region's border. A range of zero width is widened around its
// value (by a tenth of it, or by 1 around 0) so that the window can still be drawn.
void REGLIM(double FX, double FY, double FW, double FH, int IFRAME, double XMIN, double XMAX, double YMIN,
            double YMAX);
// Sets the plot region as REGLIM does with IFRAME = -2, but with one scale on both axes (a world
// unit as many pixels across as up): the world window is the smallest of the region's shape
// centred on the box XMIN..XMAX, YMIN..YMAX that holds it whole, so that the box spans the
// region's width or its height and has room to spare the other way. GRLIMT holds that window.
void region_holding_box(double FX, double FY, double FW, double FH, double XMIN, double XMAX, double YMIN,
                        double YMAX);
// Line style 1..4 (solid, dashed, dash-dotted, dotted; any other value solid) and colour 0..15 (any
// other value black).
void ATTRIB(int ISTYLE, int ICOLOR);
// Sets the line style; an out-of-range ISTYLE is corrected to 1 in place.
void STYLE(int& ISTYLE);
// Sets the colour; an out-of-range ICOLOR is corrected to 0 in place.
void COLOR(int& ICOLOR);
// Moves (IDRAW not 1) or draws (IDRAW = 1) to the world point (X, Y), relative to the current
// position when IREL is not 0.
void MOVE_W(int IREL, double X, double Y, int IDRAW);
// The same in viewport pixels.
void MOVE(int IREL, int IX, int IY, int IDRAW);
