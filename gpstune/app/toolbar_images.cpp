#include "gpstune/app/toolbar_images.h"

#include <wx/dcmemory.h>

#include <functional>
#include <vector>

namespace {

const wxColour kInk(0, 0, 0);
const wxColour kFolder(224, 192, 64);
const wxColour kDisk(48, 64, 160);
const wxColour kPaper(255, 255, 255);
const wxColour kPlug(64, 128, 64);
const wxColour kCut(192, 32, 32);
const wxColour kArrow(0, 96, 192);
const wxColour kBoard(0, 128, 96);
const wxColour kMetal(160, 160, 160);

// An image drawn on a transparent background by draw.
wxBitmap Draw(const std::function<void(wxDC&)>& draw) {
    wxBitmap bitmap(kToolBarImageWidth, kToolBarImageHeight, 24);
    const wxColour mask(255, 0, 255);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(mask));
        dc.Clear();
        dc.SetPen(wxPen(kInk));
        draw(dc);
    }
    bitmap.SetMask(new wxMask(bitmap, mask));
    return bitmap;
}

void Polygon(wxDC& dc, const wxColour& fill, std::initializer_list<wxPoint> corners) {
    const std::vector<wxPoint> points(corners);
    dc.SetBrush(wxBrush(fill));
    dc.DrawPolygon(static_cast<int>(points.size()), points.data());
}

void Box(wxDC& dc, const wxColour& fill, int x, int y, int width, int height) {
    dc.SetBrush(wxBrush(fill));
    dc.DrawRectangle(x, y, width, height);
}

// A plug entering from the left towards a socket at the right.
void Plug(wxDC& dc, int gap) {
    Box(dc, kPlug, 1, 5, 6 - gap, 5);
    dc.DrawLine(7 - gap, 6, 10 - gap, 6);
    dc.DrawLine(7 - gap, 8, 10 - gap, 8);
    Box(dc, kMetal, 11, 3, 4, 9);
}

// A chip with an arrow: down into it (get) or up out of it (send).
void ChipArrow(wxDC& dc, bool down) {
    Box(dc, kBoard, 2, 9, 12, 5);
    for (int x = 3; x < 14; x += 3) dc.DrawLine(x, 13, x, 15);
    if (down) {
        Polygon(dc, kArrow, {{6, 0}, {10, 0}, {10, 4}, {12, 4}, {8, 8}, {4, 4}, {6, 4}});
    } else {
        Polygon(dc, kArrow, {{8, 0}, {12, 4}, {10, 4}, {10, 8}, {6, 8}, {6, 4}, {4, 4}});
    }
}

}  // namespace

std::array<wxBitmap, 8> ToolBarImages() {
    return {
        Draw([](wxDC& dc) {  // open: a folder with its lid up
            Box(dc, kFolder, 1, 4, 11, 9);
            Polygon(dc, kFolder, {{3, 7}, {15, 7}, {12, 13}, {1, 13}});
        }),
        Draw([](wxDC& dc) {  // save: a disk
            Box(dc, kDisk, 1, 1, 14, 13);
            Box(dc, kPaper, 4, 2, 8, 5);
            Box(dc, kMetal, 5, 9, 6, 5);
        }),
        Draw([](wxDC& dc) { Plug(dc, 0); }),  // connect: the plug in its socket
        Draw([](wxDC& dc) {                   // disconnect: the plug pulled out, a red cut
            Plug(dc, 3);
            dc.SetPen(wxPen(kCut, 2));
            dc.DrawLine(8, 2, 10, 12);
        }),
        Draw([](wxDC& dc) { ChipArrow(dc, true); }),   // get configuration
        Draw([](wxDC& dc) { ChipArrow(dc, false); }),  // send configuration
        Draw([](wxDC& dc) {  // sensor configuration: an antenna on the board
            Box(dc, kBoard, 1, 10, 14, 4);
            dc.DrawLine(8, 10, 8, 4);
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawArc(4, 4, 12, 4, 8, 4);
            dc.DrawArc(2, 2, 14, 2, 8, 2);
        }),
        Draw([](wxDC& dc) {  // print: a printer with a sheet
            Box(dc, kPaper, 4, 1, 8, 5);
            Box(dc, kMetal, 1, 5, 14, 6);
            Box(dc, kPaper, 4, 10, 8, 4);
        }),
    };
}
