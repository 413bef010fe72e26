#pragma once
// Everything the command line asked for, checked for usage errors before any board is touched.
#include "sim/SimFaults.h"
#include "sim/SimKeyPress.h"
#include "sim/SimPullSchedule.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class LinkKind {
    None,
    Usb,        // the HID bridge
    Serial,     // a serial port by name
    Sim,        // the simulated board behind the HID seam
    SimSerial,  // the simulated board on a pseudo-terminal, opened as a serial port
};

struct LinkOptions {
    LinkKind kind = LinkKind::None;
    std::string port;
    // The bridge to bind (--usb/--sim SERIAL-OR-PATH): serial number or path; empty = the first found.
    std::string bridge;
    bool secondSimBridge = false;  // the simulated HID link presents a second bridge
    int baud = 115200;
    std::vector<SimFault> faults;
    // The simulated board's held keys, and whether it touches its keys by itself.
    std::vector<SimKeyPress> presses;
    bool ownTouches = true;
    // --sim-pull: the simulated bridge is pulled and plugged back on this timetable.
    std::optional<SimPull> pull;
    // --sim-late-every / --sim-late-ms: every Nth sample reply of the simulated bridge comes late.
    uint32_t lateEvery = 0;
    uint32_t lateMs = 150;
    // --sim-sent-log: where the samples the simulated board put on its wire are written at the end,
    // so a script or a test can hold the output against them.
    std::string sentLogPath;
};

// An output path of "-" names standard output.
inline bool IsStandardOutput(const std::string& path)
{
    return path == "-";
}

struct CliOptions {
    std::string command;
    LinkOptions link;
    // A table typed on the command line or named by file (apply, export).
    std::string mapList;
    std::string thresholdList;
    std::string tableFile;
    // A parameter header as the export writes it (apply, export, read).
    std::string headerFile;
    bool json = false;
    bool verify = false;
    // stream
    int channel = 0;
    double seconds = 0;
    uint64_t samples = 0;
    std::string csvPath;  // empty or "-": standard output
    bool reconnect = false;
    // scan
    uint64_t dwellMs = 500;
    int rounds = 1;
    // export
    std::string outputPath;
    // summary: the recording to read
    std::string inputPath;
};
