#include "cli/Reporter.h"

namespace {

const char* const kPrefix = "touchtuner-cli: ";

// The controller's texts start with a blank and may break the line before the sentence.
std::string OneLine(const std::string& text)
{
    std::string line;
    for (char c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
        if (c == ' ' && (line.empty() || line.back() == ' '))
            continue;
        line += c;
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

// The window's texts for the steps the program words differently: its range sentence is Chinese
// and names 250 for 255, and it gives a failed sample read the channel-change text.
std::string FailureText(const CommandFailure& failure)
{
    switch (failure.step) {
    case FailedStep::ThresholdRange:
        return "channel " + std::to_string(failure.channel) + ": threshold outside " + std::to_string(kMinThreshold) +
               ".." + std::to_string(kMaxThreshold);
    case FailedStep::ReadSample:
        return "no reply to the sample read";
    default:
        return DescribeFailure(failure);
    }
}

} // namespace

void Reporter::ReportFailure(const CommandFailure& failure)
{
    if (m_quiet)
        return;
    m_detail = OneLine(FailureText(failure));
}

ExitCode Reporter::Fail(ExitCode code, const std::string& text)
{
    if (!m_failed && !m_quiet) {
        m_failed = true;
        std::string line = kPrefix + text;
        if (!m_detail.empty())
            line += " (" + m_detail + ")";
        std::fprintf(m_err, "%s\n", line.c_str());
        std::fflush(m_err);
    }
    m_detail.clear();
    return code;
}

void Reporter::Note(const std::string& text)
{
    std::fprintf(m_err, "%s%s\n", kPrefix, text.c_str());
}

void Reporter::Warn(const std::string& text)
{
    if (text == m_lastWarning)
        return;
    m_lastWarning = text;
    std::fprintf(m_err, "%swarning: %s\n", kPrefix, text.c_str());
}
