// touchtuner-line-rate: sample frames through a pseudo-terminal at UART line rates and unpaced.
// Prints one line per rate: baud, frames sent, decoded, lost, reader CPU per second of stream.
#include "LineRate.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr double kDefaultSeconds = 10;
// Unpaced runs send this many line-seconds' worth of frames at 921600 baud.
constexpr int kUnpacedReferenceBaud = 921600;

// Prints one row under the heading that main writes, so the column widths must match there. An
// unpaced run shows 0 as its line rate.
void Report(const char* label, const LineRateRun& run, const LineRateResult& result)
{
    if (!result.opened) {
        std::printf("%-10s could not open the pseudo-terminal\n", label);
        return;
    }
    // A failed write can leave part of a block decoded but not counted as sent. The min then gives
    // 0 lost instead of letting the unsigned subtraction wrap.
    const size_t lost = result.sent - std::min(result.sent, result.decoded);
    // The stream time stays 0 when no frame was decoded, hence the guard. Otherwise 0.5 s of CPU
    // over a 10 s stream gives 5.
    const double cpuPercent =
        result.streamSeconds > 0 ? 100.0 * result.readerCpuSeconds / result.streamSeconds : 0;
    const double framesPerSecond =
        result.streamSeconds > 0 ? double(result.decoded) / result.streamSeconds : 0;
    std::printf("%-10s %10.0f %10zu %10zu %6zu %8zu %10.0f %8.2f\n", label,
                run.paced ? LineFramesPerSecond(run.baud) : 0.0, result.sent, result.decoded, lost,
                result.outOfSequence, framesPerSecond, cpuPercent);
}

} // namespace

int main(int argc, char** argv)
{
    double seconds = kDefaultSeconds;
    for (int i = 1; i < argc; ++i) {
        // A trailing --seconds without a value fails this test and ends in the usage message.
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: touchtuner-line-rate [--seconds S]\n");
            return 2;
        }
    }
    // Text that is not a number also ends here, as atof returns 0 for it.
    if (seconds <= 0) {
        std::fprintf(stderr, "touchtuner-line-rate: --seconds must be positive\n");
        return 2;
    }

    struct Case {
        const char* label;
        LineRateRun run;
    };
    // A frame takes 100 bits on the line, so 115200 baud carries 1152 frames a second, or 11520 in
    // the default 10 s. The unpaced run sends ten times the 921600 baud count, 921600 frames by
    // default.
    const Case cases[] = {
        {"115200", {115200, true, size_t(LineFramesPerSecond(115200) * seconds)}},
        {"921600", {921600, true, size_t(LineFramesPerSecond(921600) * seconds)}},
        {"unpaced", {921600, false, size_t(LineFramesPerSecond(kUnpacedReferenceBaud) * seconds * 10)}},
    };
    std::printf("%-10s %10s %10s %10s %6s %8s %10s %8s\n", "rate", "line-fps", "sent", "decoded",
                "lost", "out-of-seq", "fps", "cpu%");
    bool allDecoded = true;
    for (const Case& c : cases) {
        const LineRateResult result = RunLineRate(c.run);
        Report(c.label, c.run, result);
        // One failed rate makes the exit code 1, but the remaining rates still run.
        allDecoded = allDecoded && result.opened && result.decoded == result.sent &&
                     result.outOfSequence == 0;
    }
    return allDecoded ? 0 : 1;
}
