#pragma once
// Where the port choice's entries come from each time it is read: ports given by the program (the
// demo's pseudo-terminal, a test's) listed first, then the machine's own ports where wanted.
#include "device/SerialPortList.h"

#include <functional>
#include <string>
#include <vector>

class PortListSource {
public:
    using Lister = std::function<std::vector<SerialPortInfo>()>;

    explicit PortListSource(Lister machinePorts = ListSerialPorts);

    void Give(const std::vector<std::string>& devices, bool withMachinePorts);
    std::vector<SerialPortInfo> Read() const;

private:
    Lister m_machinePorts;
    std::vector<std::string> m_given;
    bool m_withMachinePorts = true;
};

// The entry to select after a list is read again: the one chosen before while it is still listed,
// else the first; -1 for an empty list.
int KeptSelection(const std::vector<std::string>& entries, const std::string& chosenBefore);
