// touchtuner-sim: a simulated touch board on a pseudo-terminal. Prints the slave's device name on
// the first line, then serves the serial protocol until SIGINT or SIGTERM.
#include "sim/SimBoard.h"
#include "sim/SimKeyPress.h"
#include "sim/SimSerialPty.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <getopt.h>
#include <pthread.h>

namespace {

// How long into the first session the "unplug" fault pulls the line.
constexpr int kUnplugAfterMs = 3000;

// Goes to stdout for --help and to stderr after a bad option. The fault names come from counting
// the enum up from 0, filtered by the same test ParseArguments applies, so the list shows what
// --fault accepts.
void PrintUsage(FILE* out) {
    std::fprintf(out,
                 "Usage: touchtuner-sim [options]\n"
                 "A simulated touch board on a pseudo-terminal; the first line printed is the device to open.\n"
                 "  --channels N         channels of the board, 1 to 10 (default 4)\n"
                 "  --seed S             seed of the signal (default 1)\n"
                 "  --rate R             samples per second (default 200)\n"
                 "  --no-spikes          keep every sample inside the valid band\n"
                 "  --no-touches         no touches of the board's own; keys move only when pressed\n"
                 "  --press K[@MS]       hold key K (1 to 10, the key of channel K) from the start or\n"
                 "                       from MS milliseconds after the first sample; repeatable\n"
                 "  --fault NAME         misbehave; repeatable. NAME is one of:\n");
    for (int i = 0; i < kSimFaultCount; ++i) {
        const auto fault = static_cast<SimFault>(i);
        if (SimFaultActsOnSerial(fault)) std::fprintf(out, "                         %s\n", SimFaultName(fault));
    }
    std::fprintf(out, "  --help               show this text\n");
}

// True when the whole text is one decimal number within low..high: an empty text fails on end ==
// text, "12x" on the character left over. A number too large for long comes back from strtol as
// the limit of long, which lies above the high bounds used here. value is written even when the
// result is false.
bool ParseNumber(const char* text, long low, long high, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= low && value <= high;
}

// The defaults are the ones the usage text names, so the two have to change together.
struct Settings {
    int channels = 4;
    unsigned long long seed = 1;
    int rate = 200;
    bool spikes = true;
    bool ownTouches = true;
    std::vector<SimKeyPress> presses;
    std::vector<SimFault> faults;
};

// 0 to run, otherwise the exit code.
int ParseArguments(int argc, char** argv, Settings& settings) {
    // The flag pointers below are null, so getopt_long returns these values itself. They stay
    // clear of '?', which it returns for an unknown option or a missing argument and which ends up
    // in the default case.
    enum { kChannels = 1, kSeed, kRate, kNoSpikes, kNoTouches, kPress, kFault, kHelp };
    const option options[] = {
        {"channels", required_argument, nullptr, kChannels}, {"seed", required_argument, nullptr, kSeed},
        {"rate", required_argument, nullptr, kRate},         {"no-spikes", no_argument, nullptr, kNoSpikes},
        {"no-touches", no_argument, nullptr, kNoTouches},    {"press", required_argument, nullptr, kPress},
        {"fault", required_argument, nullptr, kFault},       {"help", no_argument, nullptr, kHelp},
        {nullptr, 0, nullptr, 0},
    };
    int choice = 0;
    while ((choice = getopt_long(argc, argv, "", options, nullptr)) != -1) {
        long value = 0;
        SimFault fault{};
        SimKeyPress press;
        switch (choice) {
        case kChannels:
            if (!ParseNumber(optarg, 1, SimBoard::kMaxChannels, value)) {
                std::fprintf(stderr, "touchtuner-sim: --channels takes 1 to %d\n", SimBoard::kMaxChannels);
                return 2;
            }
            settings.channels = static_cast<int>(value);
            break;
        case kSeed: {
            char* end = nullptr;
            // Base 0 lets the prefix decide: 0x10 is 16 and 010 is 8.
            settings.seed = std::strtoull(optarg, &end, 0);
            if (end == optarg || *end != '\0') {
                std::fprintf(stderr, "touchtuner-sim: --seed takes a number\n");
                return 2;
            }
            break;
        }
        case kRate:
            if (!ParseNumber(optarg, 1, 100000, value)) {
                std::fprintf(stderr, "touchtuner-sim: --rate takes 1 to 100000 samples per second\n");
                return 2;
            }
            settings.rate = static_cast<int>(value);
            break;
        case kNoSpikes:
            settings.spikes = false;
            break;
        case kNoTouches:
            settings.ownTouches = false;
            break;
        case kPress:
            if (!ParseSimKeyPress(optarg, press)) {
                std::fprintf(stderr, "touchtuner-sim: --press takes a key 1 to %d, optionally @milliseconds\n",
                             SimBoard::kMaxChannels);
                return 2;
            }
            // Kept for later, since main creates the board after the arguments are read.
            settings.presses.push_back(press);
            break;
        case kFault:
            // A fault whose name is known is still refused when it does not act on a serial line.
            if (!SimFaultFromName(optarg, fault) || !SimFaultActsOnSerial(fault)) {
                std::fprintf(stderr, "touchtuner-sim: no serial fault named '%s' (see --help)\n", optarg);
                return 2;
            }
            settings.faults.push_back(fault);
            break;
        case kHelp:
            PrintUsage(stdout);
            // Negative to tell it from 0, which means run; main turns it into exit code 0.
            return -1;
        default:
            PrintUsage(stderr);
            return 2;
        }
    }
    // optind now stands at the first word that is neither an option nor an option's value.
    if (optind < argc) {
        std::fprintf(stderr, "touchtuner-sim: unexpected argument '%s'\n", argv[optind]);
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    const int parsed = ParseArguments(argc, argv, settings);
    if (parsed != 0) return parsed < 0 ? 0 : parsed;

    // The signals are taken by sigwait below; blocked before any thread starts so none of them
    // receives one.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Fully set up before Start hands it to the serial side, so no session begins with half of the
    // settings.
    auto board = std::make_shared<SimBoard>(settings.seed);
    board->SetChannelCount(settings.channels);
    board->SetSpikes(settings.spikes);
    board->SetOwnTouches(settings.ownTouches);
    for (const SimKeyPress& press : settings.presses) ApplySimKeyPress(*board, press);
    SimSerialPty::Options options;
    options.samplesPerSecond = settings.rate;
    for (SimFault fault : settings.faults) {
        // Pulled at once, the line would be gone before anyone opened it: pull it mid-session.
        if (fault == SimFault::Unplugged) {
            options.unplugAfterMs = kUnplugAfterMs;
        } else {
            board->Faults().Set(fault, true);
        }
    }

    SimSerialPty pty;
    if (!pty.Start(board, options)) {
        std::fprintf(stderr, "touchtuner-sim: cannot create a pseudo-terminal\n");
        return 1;
    }
    std::printf("%s\n", pty.SlavePath().c_str());
    // Into a pipe stdout is buffered in blocks: without the flush a script waiting for the device
    // name would get nothing while sigwait blocks.
    std::fflush(stdout);

    int signal = 0;
    // Blocks until one of the two signals is pending and takes it; which one it was makes no
    // difference to the exit code.
    sigwait(&stopSignals, &signal);
    pty.Stop();
    return 0;
}
