// The plotting library's global records. Positions in the comments count from 1 as the records'
// users know them; the arrays are indexed from 0.
#pragma once

// Frame width and height in pixels, text columns (width/8 - 1) and rows (height/16 - 2); set by STAPRO.
extern int SIZEFRAME[4];
// Pixel width and height of the current graphics window as granted.
extern int INIGRSIZE[2];
// 1-2 pixel width and height, 3-4 text columns and rows, 5-6 the pixel height and width of one
// character of the window font.
extern int GRSIZE[8];
// The plot region's pixel corners x1, y1, x2, y2 (set by REGLIM).
extern int GRWIN[4];
// The world limits XMIN, XMAX, YMIN, YMAX of the plot region (set by REGLIM).
extern double GRLIMT[4];
