#include "sim/SimPortPlug.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

SimPortPlug::SimPortPlug(std::shared_ptr<SimBoard> board, std::string linkPath, SimSerialPty::Options options)
    : m_board(std::move(board)), m_linkPath(std::move(linkPath)), m_options(options)
{
}

SimPortPlug::~SimPortPlug()
{
    Pull();
}

bool SimPortPlug::Plug()
{
    if (m_pty)
        return false;
    auto pty = std::make_unique<SimSerialPty>();
    if (!pty->Start(m_board, m_options))
        return false;
    // Made beside the link and renamed over it, so that a reader of the link never finds it missing
    // or half made.
    const fs::path staged = m_linkPath + ".new";
    std::error_code error;
    fs::remove(staged, error);
    fs::create_symlink(pty->SlavePath(), staged, error);
    if (!error)
        fs::rename(staged, m_linkPath, error);
    if (error) {
        fs::remove(staged, error);
        pty->Stop();
        return false;
    }
    m_pty = std::move(pty);
    return true;
}

void SimPortPlug::Pull()
{
    if (!m_pty)
        return;
    // The link goes first: the pulled terminal's name may soon be given to another terminal.
    std::error_code error;
    fs::remove(m_linkPath, error);
    m_pty->Unplug();
    m_pty.reset();
}
