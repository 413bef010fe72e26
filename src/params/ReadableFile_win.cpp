// ReadableFile for Windows: named pipes and devices do not live among the files, so the type is
// checked by name before the file is opened.
#include "params/ReadableFile.h"

#include <filesystem>
#include <fstream>

struct ReadableFile::OsFile {
    std::ifstream in;
};

ReadableFile::ReadableFile() = default;
ReadableFile::~ReadableFile() = default;

ReadableFileError ReadableFile::Open(const std::string& path)
{
    m_file.reset();
    m_size = 0;
    const std::filesystem::path file = std::filesystem::u8path(path);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    // Tested before error, because a missing name can come with error set as well.
    if (status.type() == std::filesystem::file_type::not_found)
        return ReadableFileError::Missing;
    if (error)
        return ReadableFileError::Unreadable;
    if (status.type() != std::filesystem::file_type::regular)
        return ReadableFileError::NotAFile;
    const uint64_t size = std::filesystem::file_size(file, error);
    auto opened = std::make_unique<OsFile>();
    // Binary mode delivers the bytes as stored; text mode would turn CR LF into LF, and the bytes
    // read would no longer add up to the size.
    opened->in.open(file, std::ios::binary);
    if (error || !opened->in)
        return ReadableFileError::Unreadable;
    // Set only after the checks above, so a failed Open leaves size 0 and no file, and Read
    // returns -1.
    m_size = size;
    m_file = std::move(opened);
    return ReadableFileError::None;
}

long long ReadableFile::Read(char* data, size_t size)
{
    if (!m_file)
        return -1;
    // Reading through the buffer leaves the stream's end state alone: a short last read returns
    // its count, the next one 0.
    const auto got = m_file->in.rdbuf()->sgetn(data, static_cast<std::streamsize>(size));
    return m_file->in.bad() ? -1 : static_cast<long long>(got);
}
