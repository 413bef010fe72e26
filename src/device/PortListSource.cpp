/*
 * Builds the port list afresh on each Read from the ports last given and, where wanted, the
 * lister's, and finds which entry stays selected afterwards.
 */
#include "device/PortListSource.h"

#include <algorithm>
#include <utility>

PortListSource::PortListSource(Lister machinePorts) : m_machinePorts(std::move(machinePorts)) {}

void PortListSource::Give(const std::vector<std::string>& devices, bool withMachinePorts)
{
    // Replaces the earlier ports rather than adding to them.
    m_given = devices;
    m_withMachinePorts = withMachinePorts;
}

std::vector<SerialPortInfo> PortListSource::Read() const
{
    std::vector<SerialPortInfo> ports;
    // Only the device name is known for a given port; its other fields stay blank.
    for (const std::string& device : m_given)
        ports.push_back({device, "", "", "", ""});
    if (m_withMachinePorts) {
        for (const SerialPortInfo& port : m_machinePorts()) {
            // A port given by the program keeps its place and is not listed twice.
            if (std::find(m_given.begin(), m_given.end(), port.device) == m_given.end())
                ports.push_back(port);
        }
    }
    return ports;
}

int KeptSelection(const std::vector<std::string>& entries, const std::string& chosenBefore)
{
    if (entries.empty())
        return -1;
    const auto kept = std::find(entries.begin(), entries.end(), chosenBefore);
    // With entries A, B, C and B chosen before, the result is 1; once B is gone it is 0.
    return kept == entries.end() ? 0 : static_cast<int>(kept - entries.begin());
}
