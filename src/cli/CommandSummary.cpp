// summary: the drift of each channel of a recorded sample CSV, minute by minute.
#include "cli/CommandTable.h"
#include "cli/Commands.h"
#include "cli/PrintableText.h"
#include "cli/SummaryFormat.h"
#include "record/RecordingReader.h"
#include "record/SampleCsv.h"

namespace {

// What is wrong with a file that could not be loaded: "FILE:LINE: ..." as for a table file.
std::string LoadFailureText(const std::string& path, const RecordingLoad& load)
{
    const std::string where = PrintableText(path) + ":" + std::to_string(load.line) + ": ";
    switch (load.error) {
    // Neither value names a fault in the file, so both fall out to the general text at the end.
    case RecordingError::None:
    case RecordingError::Cancelled:
        break;
    // This fault and the next concern the file as a whole, so their texts leave out the line
    // number.
    case RecordingError::Unreadable:
        return "cannot read recording " + PrintableText(path);
    case RecordingError::NotAFile:
        return PrintableText(path) + " is not a regular file";
    case RecordingError::Empty:
        return where + "no samples in the file";
    case RecordingError::BadHeader:
        return where + "the header should be " + std::string(kSampleCsvHeader);
    case RecordingError::FieldCount:
        return where + "a row should have four fields";
    case RecordingError::NotANumber:
        return where + "not a number";
    case RecordingError::OutOfRange:
        return where + "a value out of range";
    case RecordingError::BadQuotes:
        return where + "a marker's text is not a properly quoted field";
    case RecordingError::TimeGoesBack:
        return where + "the time is earlier than the row before";
    case RecordingError::TooLong:
        return where + "more samples than a recording may hold";
    }
    return where + "cannot load the recording";
}

} // namespace

ExitCode RunSummary(const CliOptions& options, Reporter& reporter)
{
    const RecordingLoad load = RecordingReader().Read(options.inputPath);
    // The exit code separates a file that could not be read at all (File) from one whose contents
    // are wrong (Usage).
    if (load.error == RecordingError::Unreadable || load.error == RecordingError::NotAFile)
        return reporter.Fail(ExitCode::File, LoadFailureText(options.inputPath, load));
    if (load.error != RecordingError::None)
        return reporter.Fail(ExitCode::Usage, LoadFailureText(options.inputPath, load));
    // The records are dereferenced only here, once every load error has returned.
    const std::vector<ChannelDrift> drifts = SummarizeDrift(*load.records);
    if (options.json)
        return PrintText(FormatSummaryJson(drifts), reporter);
    // The markers are added to the text form only; the JSON is built from the drifts alone.
    return PrintText(FormatSummaryText(drifts) + FormatMarkersText(load.markers), reporter);
}
