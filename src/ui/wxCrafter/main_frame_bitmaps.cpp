// The window's bitmap resources, published through the XML resource system from memory files, so
// the program needs no image file beside it.
#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/image.h>
#include <wx/xrc/xh_bmp.h>
#include <wx/xrc/xmlres.h>

#include <cstddef>

// src/Runtime/appicon2.png, turned into a byte array in the build folder (EmbedFile.cmake).
extern const unsigned char kAppIcon2Png[];
extern const std::size_t kAppIcon2PngSize;

void InitMainFrameBitmapResources();

namespace {

const char kIconFile[] = "main_frame_bitmaps/appicon2.png";
const char kResourceFile[] = "main_frame_bitmaps/main_frame_bitmaps.xrc";
// The bitmap's file name is relative to the description's own folder in the memory file system.
const char kResourceXml[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxBitmap" name="appicon2">appicon2.png</object>
</resource>
)";

bool PublishBitmapResources()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();

    const wxString resourceUrl = wxString(wxS("memory:")) + kResourceFile;
    if (!wxFileSystem::HasHandlerForPath(resourceUrl))
        wxFileSystem::AddHandler(new wxMemoryFSHandler);
    wxMemoryFSHandler::AddFileWithMimeType(kIconFile, kAppIcon2Png, kAppIcon2PngSize, wxS("image/png"));
    wxMemoryFSHandler::AddFileWithMimeType(kResourceFile, kResourceXml, sizeof(kResourceXml) - 1, wxS("text/xml"));

    // The description holds a wxBitmap object: its handler has to be there before loading.
    wxXmlResource::Get()->AddHandler(new wxBitmapXmlHandler);
    return wxXmlResource::Get()->Load(resourceUrl);
}

} // namespace

void InitMainFrameBitmapResources()
{
    // The memory files and the loaded description live until the process ends; adding them a second
    // time would only duplicate them.
    [[maybe_unused]] static const bool published = PublishBitmapResources();
}
