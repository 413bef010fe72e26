/*
 * Reads a held key from command-line text and puts it on the board, from a given time or as held
 * before the start.
 */
#include "sim/SimKeyPress.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace {

// A plain decimal number: no sign, no blanks, no other base.
bool ParseDecimal(const std::string& text, unsigned long long& value) {
    if (text.empty()) return false;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    // strtoull reports overflow through errno and leaves it alone on success, so a stale error
    // would refuse a good number.
    errno = 0;
    value = std::strtoull(text.c_str(), nullptr, 10);
    return errno == 0;
}

}  // namespace

bool ParseSimKeyPress(const std::string& text, SimKeyPress& press) {
    const size_t at = text.find('@');
    unsigned long long key = 0;
    unsigned long long fromMs = 0;
    if (!ParseDecimal(text.substr(0, at), key) || key < 1 || key > SimBoard::kMaxChannels) return false;
    if (at != std::string::npos && !ParseDecimal(text.substr(at + 1), fromMs)) return false;
    // Written only after both parts passed, so a refused text leaves press unchanged; "3@250"
    // gives key 2 and fromMs 250.
    press.key = static_cast<int>(key) - 1;
    press.fromMs.reset();
    if (at != std::string::npos) press.fromMs = fromMs;
    return true;
}

void ApplySimKeyPress(SimBoard& board, const SimKeyPress& press) {
    if (press.fromMs)
        board.PressKey(press.key, *press.fromMs);
    else
        board.HoldKeyFromBefore(press.key);
}
