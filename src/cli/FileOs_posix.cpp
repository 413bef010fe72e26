#include "cli/FileOs.h"

#include <unistd.h>

namespace fileos {

FILE* CreateNew(const std::string& path)
{
    // "x": O_EXCL, so an existing name (or a planted link) is never followed.
    return std::fopen(path.c_str(), "wx");
}

bool FlushToDisk(FILE* file)
{
    return fsync(fileno(file)) == 0;
}

bool Replace(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

void Remove(const std::string& path)
{
    std::remove(path.c_str());
}

unsigned long ProcessId()
{
    return static_cast<unsigned long>(getpid());
}

} // namespace fileos
