#pragma once
// Where the program finds the files installed with it: the manual and the message catalogs.
#include <filesystem>
#include <vector>

// The manual beside the program if there is one (an entry of any kind), else the one in the
// installed documentation folder; an empty path when neither exists.
std::filesystem::path FindManual(const std::filesystem::path& programFolder);
// Where the installed manual belongs, whether it is there or not.
std::filesystem::path InstalledManual(const std::filesystem::path& programFolder);

// Folders that may hold <language>/LC_MESSAGES/<domain>.mo: the installed one, then the build tree's
// (none in a packaged program).
std::vector<std::filesystem::path> CatalogFolders(const std::filesystem::path& programFolder);
