/*
 * Writes one whole buffer through AtomicFileStream; if a step fails, the stream's destructor
 * abandons it.
 */
#include "params/AtomicFileStream.h"
#include "params/ParameterHeader.h"

bool WriteFileAtomically(const std::string& path, const std::string& bytes)
{
    AtomicFileStream file;
    return file.Open(path) && file.Write(bytes.data(), bytes.size()) && file.Commit();
}
