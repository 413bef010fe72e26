// A label copied from its kept picture looks exactly as the label drawn afresh, and another text or
// colour is drawn anew, never served from the picture of the last.
#include "ChartDrawing.h"
#include "TextDrawing.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <functional>

namespace {

wxImage Drawn(const wxFont& font, const std::function<void(wxDC&)>& draw)
{
    wxBitmap bitmap(120, 40);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(font);
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

TEST(TextPicturesTest, KeptPictureLooksAsTheTextDrawnAfreshAndAnotherTextOrColourIsDrawnAnew)
{
    const wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    const wxRect box(10, 5, 90, 24);
    const wxPoint inset(2, 2);
    const wxColour background(250, 240, 200);
    struct Case {
        const char* text;
        wxColour colour;
    };
    const Case cases[] = {
        {"最大 177", *wxRED},
        {"最大 178", *wxRED},  // another text
        {"最大 177", *wxBLUE}, // another colour
        {"最大 177", *wxRED},  // the first again, from its picture
    };
    TextPictures pictures;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const wxString text = wxString::FromUTF8(c.text);
        const wxImage copied =
            Drawn(font, [&](wxDC& dc) { pictures.Draw(dc, text, c.colour, background, box, inset); });
        const wxImage direct = Drawn(font, [&](wxDC& dc) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(background));
            dc.DrawRectangle(box);
            dc.SetTextForeground(c.colour);
            dc.DrawText(text, box.GetTopLeft() + inset);
        });
        EXPECT_TRUE(SamePixels(copied, direct));
    }
}

} // namespace
