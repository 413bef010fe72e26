/*
 * Keeps measured text sizes and drawn text pictures between repaints. Both stores are bounded by
 * being emptied whole when full, so the texts asked for after that are measured or drawn afresh.
 */
#include "TextDrawing.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>

#include <algorithm>

namespace {

// Labels carry changing numbers; past this many texts the kept ones are dropped and made afresh.
constexpr size_t kMostKeptSizes = 256;
constexpr size_t kMostKeptPictures = 64;

} // namespace

wxSize TextExtents::Of(wxDC& dc, const wxString& text)
{
    // The sizes hold for one font only, so another font empties them.
    if (!dc.GetFont().IsSameAs(m_font) || m_sizes.size() >= kMostKeptSizes) {
        m_font = dc.GetFont();
        m_sizes.clear();
    }
    const auto [kept, added] = m_sizes.try_emplace(text);
    if (added)
        kept->second = dc.GetTextExtent(text);
    return kept->second;
}

void TextPictures::Draw(wxDC& dc, const wxString& text, const wxColour& colour, const wxColour& background,
                        const wxRect& box, const wxPoint& inset)
{
    if (box.IsEmpty())
        return;
    const wxFont& font = dc.GetFont();
    const double density = dc.GetContentScaleFactor();
    // Everything that shapes the picture is compared; the box's position is not, so the same
    // picture serves a label that moves.
    auto kept = std::find_if(m_pictures.begin(), m_pictures.end(), [&](const Picture& p) {
        return p.text == text && p.font.IsSameAs(font) && p.colour == colour && p.background == background &&
               p.size == box.GetSize() && p.inset == inset && p.density == density;
    });
    if (kept == m_pictures.end()) {
        if (m_pictures.size() >= kMostKeptPictures)
            m_pictures.clear();
        Picture picture{text, font, colour, background, box.GetSize(), inset, density, {}};
        // At the DC's own density, so that a scaled screen gets sharp text.
        picture.bitmap.CreateWithDIPSize(box.GetSize(), density);
        {
            // The inner scope ends the memory DC, which releases the bitmap before the picture is
            // moved and drawn.
            wxMemoryDC drawing(picture.bitmap);
            drawing.SetBackground(wxBrush(background));
            drawing.Clear();
            drawing.SetFont(font);
            drawing.SetTextForeground(colour);
            drawing.DrawText(text, inset);
        }
        m_pictures.push_back(std::move(picture));
        // push_back may have moved the storage, so the iterator is taken anew.
        kept = m_pictures.end() - 1;
    }
    dc.DrawBitmap(kept->bitmap, box.GetTopLeft(), false);
}
