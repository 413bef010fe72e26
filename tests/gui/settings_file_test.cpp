// The window's settings file: read bounded, ignored whole when it is not settings, written through a
// link to its target, and a failed save that leaves nothing behind and says nothing in dialogs.
#include "ScratchFolder.h"
#include "SettingsFile.h"

#include <gtest/gtest.h>

#include <wx/log.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whatever the toolkit would have shown in a dialog or printed while the test ran.
class ShownMessages : public wxLog {
public:
    ShownMessages() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~ShownMessages() override { wxLog::SetActiveTarget(m_previous); }
    int count = 0;

protected:
    void DoLogRecord(wxLogLevel level, const wxString&, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Message)
            ++count;
    }

private:
    wxLog* const m_previous;
};

TEST(SettingsFileTest, SettingsAreKeptAcrossStartsAndWrittenThroughALink)
{
    ScratchFolder folder;
    const std::string target = folder.Path("settings-target");
    const std::string link = folder.Path(".touchtuner");
    std::filesystem::create_symlink("settings-target", link);
    {
        auto settings = SettingsFile::Open(link);
        EXPECT_EQ(settings->Loaded(), SettingsFile::Load::Fresh);
        settings->Write("/Interface/Language", "en");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link stays a link";
    EXPECT_NE(ReadText(target).find("Language=en"), std::string::npos);

    auto again = SettingsFile::Open(link);
    EXPECT_EQ(again->Loaded(), SettingsFile::Load::Read);
    EXPECT_EQ(again->Read("/Interface/Language", wxString()), "en");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{".touchtuner", "settings-target"}));
}

// What is not this program's settings is ignored as a whole, without a message of the toolkit's;
// the window says it once. Settings set afterwards replace the file.
TEST(SettingsFileTest, AFileThatIsNotSettingsIsIgnoredQuietly)
{
    struct Case {
        const char* name;
        std::string text;  // empty: a folder of that name
    };
    const Case cases[] = {
        {"Folder", ""},
        {"TooBig", std::string(SettingsFile::kMaxBytes + 1, 'x')},
        {"Binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10)},
        {"BrokenUtf8", "[Interface]\nLanguage=\xff\xfe\n"},
        {"BrokenGroup", "[Interface\nLanguage=en\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const std::string path = folder.Path(".touchtuner");
        if (c.text.empty())
            std::filesystem::create_directory(path);
        else
            WriteText(path, c.text);
        ShownMessages shown;
        auto settings = SettingsFile::Open(path);
        EXPECT_EQ(settings->Loaded(), SettingsFile::Load::Ignored);
        EXPECT_EQ(settings->Read("/Interface/Language", wxS("none")), "none");
        EXPECT_EQ(shown.count, 0);
        if (!c.text.empty()) {
            settings->Write("/Interface/Language", "en");
            EXPECT_TRUE(settings->Flush());
            EXPECT_EQ(SettingsFile::Open(path)->Read("/Interface/Language", wxString()), "en");
        }
    }
}

// A folder in the file's place, or a full disk: the save fails, the old state stays, no temporary
// file is left beside it, and closing says nothing (the toolkit's dialogs at exit crashed the window).
TEST(SettingsFileTest, FailedSaveLeavesNothingBehindAndClosesQuietly)
{
    ScratchFolder folder;
    const std::string blocked = folder.Path(".touchtuner");
    std::filesystem::create_directory(blocked);
    std::filesystem::create_symlink("/dev/full", folder.Path(".full"));
    for (const std::string& path : {blocked, folder.Path(".full")}) {
        SCOPED_TRACE(path);
        ShownMessages shown;
        auto settings = SettingsFile::Open(path);
        settings->Write("/MainFrameBase/x", 10L);
        EXPECT_FALSE(settings->Flush());
        settings.reset();
        EXPECT_EQ(shown.count, 0);
    }
    EXPECT_TRUE(std::filesystem::is_directory(blocked));
    EXPECT_TRUE(std::filesystem::is_empty(blocked));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{".full", ".touchtuner"}));
}

} // namespace
