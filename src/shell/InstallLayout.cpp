/*
 * Builds the paths of the manual and the message catalogues from the program's folder; only
 * FindManual looks at the disk.
 */
#include "shell/InstallLayout.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kManualName = "help.pdf";

bool EntryExists(const fs::path& path)
{
    // The error code keeps a failed lookup from throwing, and a symbolic link counts even when its
    // target is gone.
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

} // namespace

fs::path FindManual(const fs::path& programFolder)
{
    // A manual beside the program wins over the installed one.
    for (const fs::path& manual : {programFolder / kManualName, InstalledManual(programFolder)}) {
        if (EntryExists(manual))
            return manual.lexically_normal();
    }
    return {};
}

fs::path InstalledManual(const fs::path& programFolder)
{
    return (programFolder / TOUCHTUNER_DOC_FROM_BINDIR / kManualName).lexically_normal();
}

std::vector<fs::path> CatalogFolders(const fs::path& programFolder)
{
    std::vector<fs::path> folders{(programFolder / TOUCHTUNER_LOCALE_FROM_BINDIR).lexically_normal()};
    const fs::path buildTreeFolder = TOUCHTUNER_BUILD_LOCALE_DIR;
    if (!buildTreeFolder.empty())
        folders.push_back(buildTreeFolder);
    return folders;
}
