#pragma once
// Text on the chart and the strip under it, drawn at every repaint of the live chart, where laying
// out text is the dearest step of a paint: each string is measured once, and drawn once into a
// picture that later repaints copy.
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <map>
#include <vector>

class wxDC;

// The sizes of texts in the DC's font, each measured once while the font stays the same.
class TextExtents {
public:
    wxSize Of(wxDC& dc, const wxString& text);

private:
    wxFont m_font;
    std::map<wxString, wxSize> m_sizes;
};

// Text in a box of its own background: the box is filled, the text written in the DC's font at
// `inset` from the box's top-left corner. The first time a text is asked for in its font, colours,
// box size and the DC's pixel density, it is drawn into a picture; later it is copied from there.
class TextPictures {
public:
    void Draw(wxDC& dc, const wxString& text, const wxColour& colour, const wxColour& background, const wxRect& box,
              const wxPoint& inset);

private:
    struct Picture {
        wxString text;
        wxFont font;
        wxColour colour;
        wxColour background;
        wxSize size;
        wxPoint inset;
        double density;
        wxBitmap bitmap;
    };
    std::vector<Picture> m_pictures;
};
