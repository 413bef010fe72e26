#pragma once
// The command-line program's file calls that differ by OS, one file per OS. Paths are UTF-8; the
// Windows calls take them as UTF-16 so that Chinese names work whatever the code page.
#include <cstdio>
#include <string>

namespace fileos {

// Opens path to write bytes as they are, only when no file or link of that name exists yet.
FILE* CreateNew(const std::string& path);
// Puts what was flushed to the file on the disk.
bool FlushToDisk(FILE* file);
// Moves from over to in one step, replacing what to held; sets errno when it fails.
bool Replace(const std::string& from, const std::string& to);
void Remove(const std::string& path);
// Tells this process's temporary files from another's.
unsigned long ProcessId();

} // namespace fileos
