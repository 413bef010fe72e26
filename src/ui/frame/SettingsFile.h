#pragma once
// The window's settings file (~/.touchtuner on Linux: the window geometry, the language, automatic
// reconnection). It is read once at start, at most kMaxBytes of it; a file that is too big, not a
// regular file or not settings text is ignored as a whole, and the caller says so once in the
// window. Saving goes through the writer that replaces a file whole and follows a symbolic link to
// its target; a failed save leaves the old file and no stray temporary file, and never brings up
// the toolkit's own error dialogs, at exit least of all.
#include <wx/fileconf.h>

#include <memory>
#include <string>

class SettingsFile : public wxFileConfig {
public:
    // Settings are a few dozen lines; anything much larger is not this program's file.
    static constexpr size_t kMaxBytes = 64 * 1024;

    enum class Load { Fresh, Read, Ignored };

    // path is the file's name as the system takes it.
    static std::unique_ptr<SettingsFile> Open(const std::string& path);
    // Saves what changed.
    ~SettingsFile() override;

    Load Loaded() const { return m_loaded; }
    const std::string& Path() const { return m_path; }
    // Writes the settings when they changed since the last save; false when that failed.
    bool Flush(bool currentOnly = false) override;

private:
    SettingsFile(wxInputStream& text, std::string path, Load loaded);

    std::string Text();

    const std::string m_path;
    const Load m_loaded;
    std::string m_saved;  // the text the file holds, as far as this program knows
};

// Makes the settings file of this user the toolkit's configuration store; returns it (owned by
// the toolkit) so that the window can say when it was ignored.
SettingsFile* InstallSettingsFile();
