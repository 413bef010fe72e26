// Where the installed program finds its manual: beside itself first, then in the documentation
// folder of the install prefix.
#include "shell/InstallLayout.h"

#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// An install prefix of its own per test: bin/ and share/doc/touchtuner/.
class ManualLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time apart. Tests within one
        // process share the path, so each one clears it first.
        prefix = fs::temp_directory_path() / ("touchtuner-layout-" + std::to_string(getpid()));
        fs::remove_all(prefix);
        fs::create_directories(Bin());
        fs::create_directories(Doc());
    }
    void TearDown() override { fs::remove_all(prefix); }

    fs::path Bin() const { return prefix / "bin"; }
    fs::path Doc() const { return prefix / "share" / "doc" / "touchtuner"; }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // lookup runs. The parent folder must already exist.
    static void Touch(const fs::path& path) { std::ofstream(path) << "%PDF"; }

    fs::path prefix;
};

TEST_F(ManualLookupTest, BesideTheProgramComesFirstThenTheDocumentationFolder)
{
    EXPECT_EQ(FindManual(Bin()), fs::path()) << "no manual anywhere";

    Touch(Doc() / "help.pdf");
    EXPECT_EQ(FindManual(Bin()), Doc() / "help.pdf");

    // The copy in the documentation folder stays in place, so this result proves the order of the
    // search.
    Touch(Bin() / "help.pdf");
    EXPECT_EQ(FindManual(Bin()), Bin() / "help.pdf");
}

TEST_F(ManualLookupTest, AnEntryOfAnyKindBesideTheProgramCounts)
{
    Touch(Doc() / "help.pdf");
    fs::create_directory(Bin() / "help.pdf");
    EXPECT_EQ(FindManual(Bin()), Bin() / "help.pdf") << "a folder";
    // The name must be free again, or creating the link would fail and the test would be skipped.
    fs::remove(Bin() / "help.pdf");

    std::error_code linkError;
    // The target is never created, so a lookup that followed the link would find nothing here and
    // fall back to the documentation folder.
    fs::create_symlink(prefix / "nowhere.pdf", Bin() / "help.pdf", linkError);
    if (linkError)
        GTEST_SKIP() << "this system makes no symbolic links: " << linkError.message();
    EXPECT_EQ(FindManual(Bin()), Bin() / "help.pdf") << "a dangling link";
}

TEST(CatalogFolders, InstalledCatalogsLieUnderThePrefixOfTheProgram)
{
    const std::vector<fs::path> folders = CatalogFolders("/opt/tool/bin");
    ASSERT_FALSE(folders.empty());
    // The last part of the program's folder, bin, gives way to share/locale. Only the first entry
    // is fixed here.
    EXPECT_EQ(folders.front(), fs::path("/opt/tool/share/locale"));
}

} // namespace
