// A file of touchtuner-cli's stream loads as a recording with the same samples, in the same order.
#include "cli_process.h"
#include "record/RecordingReader.h"
#include "record/SampleCsv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace clitest;

TEST(RecordingRoundTripTest, CliStreamFileLoadsWithEverySampleInOrder)
{
    if (std::string(CliProgram()).empty())
        GTEST_SKIP() << "touchtuner-cli was not built";
    TempFolder folder;
    const std::string path = folder.Path("stream.csv");
    constexpr size_t kSamples = 400;
    // The command-line program writes the file itself, so the reader is tested against real output
    // and not against a text made up here.
    const CliOutcome outcome =
        RunCli({"stream", "--sim", "--channel", "3", "--samples", std::to_string(kSamples), "--csv", path});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;

    const RecordingLoad load = RecordingReader().Read(path);
    ASSERT_EQ(load.error, RecordingError::None) << "line " << load.line;
    std::vector<SampleRecord> records;
    load.records->Read(0, SIZE_MAX, records);
    const std::vector<std::string> lines = Lines(ReadWholeFile(path));
    // The extra line is the header, which is why sample i is compared with lines[i + 1].
    ASSERT_EQ(lines.size(), kSamples + 1);
    ASSERT_EQ(records.size(), kSamples);
    for (size_t i = 0; i < records.size(); ++i) {
        char row[kSampleCsvRowMax];
        // Formatting the loaded record again and comparing the text covers all fields at once. The
        // formatter returns the length of the row including its line feed, which Lines has taken
        // off and which is added back here.
        ASSERT_EQ(std::string(row, FormatSampleCsvRow(records[i], row)), lines[i + 1] + "\n") << "sample " << i;
        ASSERT_EQ(records[i].channel, 3) << "sample " << i;
    }
}

} // namespace
