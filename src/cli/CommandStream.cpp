// stream: one channel's raw samples as CSV until a count, a duration or a signal.
#include "cli/Commands.h"
#include "cli/CsvOutput.h"
#include "cli/LinkStream.h"

namespace {

// A stream the link cut short keeps what it received, and says how much that is.
void KeepAfterFailure(CsvOutput& csv, Reporter& reporter)
{
    // Without a row the file would only hold a header: it goes (the destructor removes it).
    if (csv.Rows() == 0 || !csv.Commit())
        return;
    const bool one = csv.Rows() == 1;
    const std::string rows = std::to_string(csv.Rows()) + (one ? " sample" : " samples") + " received before the failure ";
    reporter.Note(rows + (csv.ToFile() ? std::string(one ? "is" : "are") + " kept in " + csv.Where()
                                       : std::string(one ? "was" : "were") + " written to standard output"));
}

} // namespace

ExitCode RunStream(const CliOptions& options, Reporter& reporter)
{
    // The output is made first, so a path that cannot be written never reaches the board.
    CsvOutput csv(reporter);
    if (!csv.Open(options.csvPath))
        return csv.ReaderGone() ? ExitCode::Ok : ExitCode::File;
    const ExitCode streamed = StreamFromLink(options, reporter, csv);
    // A reader that closed the pipe (head) took what it wanted; the session has been ended.
    if (csv.ReaderGone())
        return ExitCode::Ok;
    if (streamed != ExitCode::Ok) {
        KeepAfterFailure(csv, reporter);
        return streamed;
    }
    // Whatever ended it (time, count, signal), a stream without a sample is no log.
    if (csv.Rows() == 0)
        return reporter.Fail(ExitCode::Device, kNoSamplesText);
    if (!csv.Commit())
        return csv.ReaderGone() ? ExitCode::Ok : ExitCode::File;
    // The samples written are kept; the code tells a script that the log has gaps.
    if (csv.DroppedSamples() > 0) {
        return reporter.Fail(ExitCode::SamplesDropped, std::to_string(csv.DroppedSamples()) +
                                                           " samples dropped: the output was too slow");
    }
    return ExitCode::Ok;
}
