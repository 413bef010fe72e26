/*
 * Holds the settings in memory as a wxFileConfig and writes them back only when their serialised
 * text has changed. Open reads the file through ReadBounded, parses it with the toolkit's log
 * redirected, and falls back to empty settings when either step rejects it. The constructor keeps
 * the serialised text in m_saved, and Flush compares against that.
 */
#include "SettingsFile.h"

#include "params/ParameterHeader.h"
#include "params/ReadableFile.h"

#include <wx/app.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/sstream.h>

#include <vector>

namespace {

// Counts the toolkit's complaints while the text is parsed, instead of showing them.
class ComplaintCount : public wxLog {
public:
    // Takes over as the active log target for its own lifetime; the destructor puts the previous
    // one back, so instances must be nested.
    ComplaintCount() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~ComplaintCount() override { wxLog::SetActiveTarget(m_previous); }
    int Complaints() const { return m_complaints; }

protected:
    void DoLogRecord(wxLogLevel level, const wxString&, const wxLogRecordInfo&) override
    {
        // Lower levels are more severe, so this counts warnings and errors but not plain messages.
        if (level <= wxLOG_Warning)
            ++m_complaints;
    }

private:
    wxLog* const m_previous;
    int m_complaints = 0;
};

// The file's text; Ignored when it cannot be settings.
SettingsFile::Load ReadBounded(const std::string& path, std::string& text)
{
    ReadableFile file;
    switch (file.Open(path)) {
    case ReadableFileError::None:
        break;
    case ReadableFileError::Missing:
        return SettingsFile::Load::Fresh;
    case ReadableFileError::NotAFile:
    case ReadableFileError::Unreadable:
        return SettingsFile::Load::Ignored;
    }
    if (file.Size() > SettingsFile::kMaxBytes)
        return SettingsFile::Load::Ignored;
    // One byte more than allowed shows a file that grew since it was measured.
    std::vector<char> buffer(SettingsFile::kMaxBytes + 1);
    size_t filled = 0;
    // A read may return less than asked, so reading goes on until 0 or a full buffer. With 65537
    // bytes filled, the test below sees more than 65536 and the file is ignored.
    for (long long got; filled < buffer.size() && (got = file.Read(buffer.data() + filled, buffer.size() - filled)) != 0;) {
        if (got < 0)
            return SettingsFile::Load::Ignored;
        filled += static_cast<size_t>(got);
    }
    if (filled > SettingsFile::kMaxBytes)
        return SettingsFile::Load::Ignored;
    text.assign(buffer.data(), filled);
    // Settings are text: a NUL byte or broken UTF-8 is some other file.
    if (text.find('\0') != std::string::npos || (!text.empty() && wxString::FromUTF8(text).empty()))
        return SettingsFile::Load::Ignored;
    // An empty file counts as read, not as ignored.
    return SettingsFile::Load::Read;
}

} // namespace

std::unique_ptr<SettingsFile> SettingsFile::Open(const std::string& path)
{
    std::string text;
    const Load loaded = ReadBounded(path, text);
    if (loaded == Load::Read) {
        ComplaintCount complaints;
        wxMemoryInputStream in(text.data(), text.size());
        std::unique_ptr<SettingsFile> settings(new SettingsFile(in, path, loaded));
        // A single warning or error rejects the whole text, and Read then becomes Ignored below;
        // Fresh stays Fresh.
        if (complaints.Complaints() == 0)
            return settings;
    }
    wxMemoryInputStream empty("", 0);
    return std::unique_ptr<SettingsFile>(new SettingsFile(empty, path, loaded == Load::Read ? Load::Ignored : loaded));
}

SettingsFile::SettingsFile(wxInputStream& text, std::string path, Load loaded)
    : wxFileConfig(text, wxConvUTF8), m_path(std::move(path)), m_loaded(loaded)
{
    // An ignored file is only replaced once something is set.
    m_saved = Text();
}

SettingsFile::~SettingsFile()
{
    // Has to be called here: once the base destructor runs, this override is out of reach.
    Flush();
}

std::string SettingsFile::Text()
{
    wxMemoryOutputStream out;
    wxFileConfig::Save(out, wxConvUTF8);
    std::string text(out.GetLength(), '\0');
    out.CopyTo(text.data(), text.size());
    return text;
}

bool SettingsFile::Flush(bool)
{
    const std::string text = Text();
    if (text == m_saved)
        return true;
    if (!WriteFileAtomically(m_path, text))
        return false;
    // Updated only after a successful write, so a failed save is tried again at the next Flush.
    m_saved = text;
    return true;
}

SettingsFile* InstallSettingsFile()
{
    const wxString path = wxFileConfig::GetLocalFileName(wxTheApp->GetAppName(), wxCONFIG_USE_LOCAL_FILE);
    SettingsFile* settings = SettingsFile::Open(path.utf8_string()).release();
    // Set hands back the store used until now, which is the caller's to delete.
    delete wxConfigBase::Set(settings);
    return settings;
}
