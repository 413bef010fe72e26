/*
 * Turns the command line into a CliOptions, or into an exit code when there is nothing to run.
 * ParseCommandLine declares the subcommands with CLI11, whose options write straight into the
 * options struct or into a LinkFlags. After the parse ResolveLink turns the flags into one
 * LinkOptions, and then the rules that span several options are checked, such as one source for
 * the table. The helpers return an error text, empty for success, and ParseCommandLine reports it
 * as a usage error.
 */
#include "cli/CliParser.h"

#include "cli/NumberOptions.h"
#include "cli/PrintableText.h"
#include "debug/TouchController.h"
#include "tuning/ChannelScan.h"

#include <CLI/CLI.hpp>

#include <climits>

namespace {

// CLI11's own range texts print the limits of a double; these say what to give instead. They carry
// no description, so the help shows only the option's value name.
CLI::Validator WholeNumber(uint64_t min, uint64_t max)
{
    // CLI11 takes an empty text from the check as a pass and anything else as the error to show.
    // The limits are captured by value because the validator is run long after this call has
    // returned.
    return CLI::Validator([min, max](std::string& text) { return CheckWholeNumber(text, min, max); }, "");
}

const CLI::Validator kSeconds(CheckSeconds, "");

// The simulated board's options are for trying the program and for tests: the help lists them
// after the real links.
const char* const kSimGroup = "Simulated board";
// A reply later than this is no late reply but a silent board.
constexpr uint64_t kMaxLateReplyMs = 60000;

// Empty when the first word is an option or one of the app's commands.
std::string CheckCommandName(CLI::App& app, int argc, char** argv)
{
    // With no word at all, or an option such as --help first, the decision is left to CLI11's own
    // parse.
    if (argc < 2 || argv[1][0] == '-')
        return {};
    std::string known;
    // The filter is needed although it accepts everything: without one CLI11 returns the
    // subcommands already parsed, and at this point there are none.
    for (const CLI::App* command : app.get_subcommands([](CLI::App*) { return true; })) {
        if (command->get_name() == argv[1])
            return {};
        known += (known.empty() ? "" : ", ") + command->get_name();
    }
    return "unknown command '" + PrintableText(argv[1]) + "'; the commands are " + known;
}

// The link options as typed, before they are resolved into one LinkOptions.
struct LinkFlags {
    // Each holds one text once given: the bridge's serial number or path, empty for the first found.
    std::vector<std::string> usb;
    // Empty means not given, so an empty name on the command line selects no serial link.
    std::string serial;
    std::vector<std::string> sim;
    bool secondSimBridge = false;
    bool simSerial = false;
    // 0 stands for not given, which the option's lower limit of 1 keeps free. ResolveLink can so
    // refuse a typed --baud without a serial link and otherwise leave the default in LinkOptions
    // alone.
    int baud = 0;
    std::vector<std::string> faults;
    std::vector<std::string> presses;
    bool noTouches = false;
    std::string pull;
    uint32_t lateEvery = 0;
    // 0 again means not given; the default of 150 ms lives in LinkOptions.
    uint32_t lateMs = 0;
    std::string sentLog;
};

// Used by the help and by the error for an unknown name, so both list the same faults. Unlike the
// list of touchtuner-sim it is not limited to the serial ones.
std::string FaultNames()
{
    std::string names;
    for (int i = 0; i < kSimFaultCount; ++i)
        names += std::string(i > 0 ? ", " : "") + SimFaultName(static_cast<SimFault>(i));
    return names;
}

// Kept apart from AddLinkOptions because ports takes these options but none of the real links.
void AddSimOptions(CLI::App& command, LinkFlags& flags)
{
    // The value may be left out, hence 0 to 1 expected. A vector holds it because an empty string
    // could not tell a bare --sim from no --sim: the bare option leaves one empty text, its
    // absence leaves no element.
    command.add_option("--sim", flags.sim, "the simulated board behind the HID link; SERIAL-OR-PATH picks one "
                                           "of two simulated bridges")
        ->expected(0, 1)
        ->allow_extra_args(false)
        ->type_name("[SERIAL-OR-PATH]")
        ->group(kSimGroup);
    command.add_flag("--sim-second-bridge", flags.secondSimBridge,
                     "a second simulated bridge (serial SIM0002, path sim:bridge2) whose board has 6 channels")
        ->group(kSimGroup);
    // A vector option would otherwise go on collecting the words after the first name; this way
    // each --sim-fault takes one, and repeating the option adds to the list.
    command.add_option("--sim-fault", flags.faults, "switch on a fault of the simulated board (repeatable): " +
                                                        FaultNames())
        ->allow_extra_args(false)
        ->type_name("NAME")
        ->group(kSimGroup);
}

void AddLinkOptions(CLI::App& command, LinkFlags& flags)
{
    // Same shape as --sim: a bare --usb leaves one empty text in the vector, which ResolveLink
    // passes on as the first bridge found.
    command.add_option("--usb", flags.usb, "the board behind the USB HID bridge (0483:E75E): the first found, or "
                                           "the one with this serial number or path")
        ->expected(0, 1)
        ->allow_extra_args(false)
        ->type_name("[SERIAL-OR-PATH]");
    command.add_option("--serial", flags.serial, "the board on this serial port (/dev/ttyUSB0, COM3)")
        ->type_name("NAME");
    // INT_MAX is the limit because the value lands in an int.
    command.add_option("--baud", flags.baud, "baud rate of the serial port (default 115200)")
        ->check(WholeNumber(1, INT_MAX))
        ->type_name("N");
    AddSimOptions(command, flags);
    command.add_flag("--sim-serial", flags.simSerial,
                     "the simulated board on a pseudo-terminal, opened as a serial port")
        ->group(kSimGroup);
    // Taken as plain text here and parsed in ResolveLink, so that a bad key gets a message naming
    // the valid range.
    command.add_option("--sim-press", flags.presses,
                       "hold key K of the simulated board (1..10, the key of channel K) from the start, or "
                       "from MS milliseconds after its first sample (repeatable)")
        ->type_name("K[@MS]")
        ->allow_extra_args(false)
        ->group(kSimGroup);
    command.add_flag("--sim-no-touches", flags.noTouches,
                     "the simulated board touches no key by itself; keys move only with --sim-press")
        ->group(kSimGroup);
    command.add_option("--sim-pull", flags.pull,
                       "with --sim: the simulated bridge is pulled AT milliseconds after its first sample and plugged "
                       "back FOR milliseconds later")
        ->type_name("AT,FOR")
        ->group(kSimGroup);
    // The upper limit is what the uint32_t behind it can hold, and the lower one keeps 0 free for
    // not given.
    command.add_option("--sim-late-every", flags.lateEvery,
                       "with --sim: every Nth sample reply of the simulated bridge comes late")
        ->check(WholeNumber(1, UINT32_MAX))
        ->type_name("N")
        ->group(kSimGroup);
    command.add_option("--sim-late-ms", flags.lateMs,
                       "how late those replies come, in milliseconds (default 150; the host waits 100)")
        ->check(WholeNumber(1, kMaxLateReplyMs))
        ->type_name("MS")
        ->group(kSimGroup);
    command.add_option("--sim-sent-log", flags.sentLog,
                       "at the end, write the samples the simulated board sent to FILE, one "
                       "'channel,sample,touch_mask' line each")
        ->type_name("FILE")
        ->group(kSimGroup);
}

void AddHeaderOption(CLI::App& command, CliOptions& options)
{
    command.add_option("--header", options.headerFile, "parameter header as the export writes it (GBK or UTF-8)")
        ->type_name("FILE");
}

// Declares the possible sources of a table without tying them to one another; that exactly one was
// given is checked by CheckTableSource after the parse.
void AddTableOptions(CLI::App& command, CliOptions& options)
{
    command.add_option("--map", options.mapList, "mappings, one per channel: 0,1,2 (TK0..TK9)")->type_name("LIST");
    command.add_option("--threshold", options.thresholdList, "thresholds, one per channel: 50,60,70")
        ->type_name("LIST");
    command.add_option("--table", options.tableFile, "table file, one 'mapping,threshold' line per channel")
        ->type_name("FILE");
    AddHeaderOption(command, options);
}

// The options of a stream's length, with stream's checks for both stream and stats.
void AddStreamLength(CLI::App& command, CliOptions& options, const char* secondsText, const char* samplesText)
{
    // Kept so that --samples can exclude it: a stream ends by time or by count, and giving both is
    // refused by CLI11. Giving neither passes here and leaves both fields at 0, meaning no limit.
    CLI::Option* seconds =
        command.add_option("--seconds", options.seconds, secondsText)->check(kSeconds)->type_name("SECONDS");
    command.add_option("--samples", options.samples, samplesText)
        ->check(WholeNumber(1, UINT64_MAX))
        ->type_name("N")
        ->excludes(seconds);
}

// Empty when the flags name at most one link; sets link.kind to the one named.
std::string ResolveLink(const LinkFlags& flags, LinkOptions& link)
{
    // Counts the links named. kind may be overwritten by a later block, but with more than one
    // link the function returns an error before kind is used.
    int chosen = 0;
    if (!flags.usb.empty()) {
        link.kind = LinkKind::Usb;
        link.bridge = flags.usb.front();
        ++chosen;
    }
    if (!flags.serial.empty()) {
        link.kind = LinkKind::Serial;
        link.port = flags.serial;
        ++chosen;
    }
    if (!flags.sim.empty()) {
        link.kind = LinkKind::Sim;
        link.bridge = flags.sim.front();
        ++chosen;
    }
    if (flags.simSerial) {
        link.kind = LinkKind::SimSerial;
        ++chosen;
    }
    if (chosen > 1)
        return "choose one of --usb, --serial, --sim and --sim-serial";
    // From here on each simulator or baud option is held against the chosen kind. With no link
    // named the kind is still None, so such an option on its own is refused too.
    link.secondSimBridge = flags.secondSimBridge;
    if (link.secondSimBridge && link.kind != LinkKind::Sim)
        return "--sim-second-bridge goes with --sim";
    if (flags.baud > 0) {
        if (link.kind != LinkKind::Serial && link.kind != LinkKind::SimSerial)
            return "--baud goes with --serial or --sim-serial";
        link.baud = flags.baud;
    }
    // Names are checked before the link, so an unknown fault is reported as such even when the
    // link would not fit either.
    for (const std::string& name : flags.faults) {
        SimFault fault;
        if (!SimFaultFromName(name, fault))
            return "--sim-fault " + name + ": unknown fault; one of " + FaultNames();
        link.faults.push_back(fault);
    }
    if (!link.faults.empty() && link.kind != LinkKind::Sim && link.kind != LinkKind::SimSerial)
        return "--sim-fault goes with --sim or --sim-serial";
    // The texts are parsed in the order typed and the first bad one ends the function.
    for (const std::string& text : flags.presses) {
        SimKeyPress press;
        if (!ParseSimKeyPress(text, press))
            return "--sim-press " + text + ": give a key 1.." + std::to_string(SimBoard::kMaxChannels) +
                   ", optionally followed by @milliseconds";
        link.presses.push_back(press);
    }
    // The flag switches touches off while the link option says whether they are on, hence the
    // negation.
    link.ownTouches = !flags.noTouches;
    if (!flags.pull.empty()) {
        SimPull pull;
        if (!ParseSimPull(flags.pull, pull))
            return "--sim-pull " + flags.pull + ": give AT,FOR in whole milliseconds, FOR above 0";
        if (link.kind != LinkKind::Sim)
            return "--sim-pull goes with --sim";
        link.pull = pull;
    }
    // noTouches is tested by itself because it leaves nothing in presses: --sim-no-touches with
    // --serial has to be refused as well.
    if ((!link.presses.empty() || flags.noTouches) && link.kind != LinkKind::Sim && link.kind != LinkKind::SimSerial)
        return "--sim-press and --sim-no-touches go with --sim or --sim-serial";
    if (!flags.sentLog.empty()) {
        if (link.kind != LinkKind::Sim && link.kind != LinkKind::SimSerial)
            return "--sim-sent-log goes with --sim or --sim-serial";
        link.sentLogPath = flags.sentLog;
    }
    // A delay without an interval would have no reply to act on. The opposite is fine:
    // --sim-late-every 5 alone delays every fifth sample reply by the default 150 ms.
    if (flags.lateMs > 0 && flags.lateEvery == 0)
        return "--sim-late-ms goes with --sim-late-every";
    if (flags.lateEvery > 0) {
        if (link.kind != LinkKind::Sim)
            return "--sim-late-every goes with --sim";
        link.lateEvery = flags.lateEvery;
        // Copied when typed, since a plain copy would replace the default of 150 with 0.
        if (flags.lateMs > 0)
            link.lateMs = flags.lateMs;
    }
    return {};
}

// Empty when the options name exactly one source of the table; a link counts as one where allowed.
std::string CheckTableSource(const CliOptions& options, bool linkAllowed)
{
    // The two lists together make one source, so one without the other is refused before the
    // counting starts.
    const bool lists = !options.mapList.empty() || !options.thresholdList.empty();
    if (lists && (options.mapList.empty() || options.thresholdList.empty()))
        return "--map and --threshold go together";
    // A link counts for export, which can read the table from a board. For apply the link is where
    // the table goes, so it is left out: --usb with --table gives 1 there but 2 for export.
    const int sources = (lists ? 1 : 0) + (options.tableFile.empty() ? 0 : 1) + (options.headerFile.empty() ? 0 : 1) +
                        (linkAllowed && options.link.kind != LinkKind::None ? 1 : 0);
    const std::string choices =
        linkAllowed ? "--map/--threshold, --table, --header or a link" : "--map/--threshold, --table or --header";
    if (sources == 0)
        return "give the table: " + choices;
    if (sources > 1)
        return "give the table once: " + choices;
    return {};
}

} // namespace

// Run means options is complete and the command may start; code is not set then. Done means the
// program ends with code, whether after a usage error or after the help or version text was
// printed.
ParseResult ParseCommandLine(int argc, char** argv, CliOptions& options, Reporter& reporter, ExitCode& code)
{
    CLI::App app("Touch-key tuning from scripts: read, apply, stream, measure and export a board's channel table, and "
                 "summarise a recording's drift.",
                 "touchtuner-cli");
    app.set_version_flag("--version", TOUCHTUNER_VERSION);
    // Exactly one subcommand, which is also what makes front() valid after the parse.
    app.require_subcommand(1);
    // Shared by the subcommands, which works because one of them is parsed per run. CLI11 keeps
    // references to these fields, so flags has to live until the parse is over.
    LinkFlags flags;

    CLI::App* ports = app.add_subcommand("ports", "List the serial ports with what is known of their adapters, and "
                                                  "every HID bridge, one per line.");
    // No --usb or --serial here: the command lists what is present and does not open a chosen
    // board.
    AddSimOptions(*ports, flags);
    ports->add_flag("--json", options.json, "print JSON for scripts");

    CLI::App* read = app.add_subcommand("read", "Print the board's channel table, or a parameter header's.");
    AddLinkOptions(*read, flags);
    // A header can stand in for the board, so the link is not mandatory for read; the check after
    // the parse accepts one or the other.
    AddHeaderOption(*read, options);
    read->add_flag("--json", options.json, "print JSON for scripts");

    CLI::App* apply = app.add_subcommand("apply", "Write a channel table to the board (thresholds 30..255).");
    apply->footer("A header is the board's whole table: its CHANNELNUM must be the board's channel count.");
    AddLinkOptions(*apply, flags);
    AddTableOptions(*apply, options);
    CLI::Option* verify =
        apply->add_flag("--verify", options.verify, "read the table back afterwards, print it and compare");
    // The JSON is the table read back, so without --verify there would be nothing to print; needs
    // makes CLI11 refuse --json alone.
    apply->add_flag("--json", options.json, "print the table read back by --verify as JSON")->needs(verify);

    CLI::App* stream = app.add_subcommand("stream", "Log one channel's samples as CSV: time_ms,channel,sample,touch_mask.");
    stream->footer("Samples are raw, as the board sends them: no spike filter is applied.\n"
                   "Without --seconds or --samples the stream runs until SIGINT, SIGTERM or SIGHUP.\n"
                   "With --reconnect a lost port or bridge is waited for (the same USB serial number,\n"
                   "by-id name or device name; for the bridge the same serial number or path); the\n"
                   "time column shows the gap, no line marks it. Time and count limits go on meanwhile.\n"
                   "A HID sample read that times out is read again; the link counts as lost when the\n"
                   "bridge is gone or nothing has answered for 300 ms.\n"
                   "Exit code 3 when no sample was received or the link failed (the samples received\n"
                   "before the failure are kept and counted), 5 when samples had to be dropped because\n"
                   "the output was too slow (the samples written are kept). A reader that closes the\n"
                   "pipe (head) ends the stream with exit code 0.");
    AddLinkOptions(*stream, flags);
    // The lower limit of 1 leaves 0 to mean the board's own channel, the default when the option
    // is not given.
    stream->add_option("--channel", options.channel, "stream this channel (1..10) instead of the board's")
        ->check(WholeNumber(1, kChannelRows))
        ->type_name("N");
    AddStreamLength(*stream, options, "stop after this many seconds", "stop after this many samples");
    stream->add_option("--csv", options.csvPath, "write the CSV to this file instead of standard output ('-')")
        ->type_name("FILE");
    stream->add_flag("--reconnect", options.reconnect,
                     "when the link is lost, wait for the same board to return and go on with the CSV");

    CLI::App* stats = app.add_subcommand("stats", "Measure one channel: baseline, noise (peak-to-peak and RMS), "
                                                  "signal (touch level minus baseline; JSON key delta), SNR and a "
                                                  "suggested threshold, idle and touched told apart by the board's "
                                                  "touch mask.");
    stats->footer("Samples outside -249..249 are spikes and are not counted; nor are the samples on the\n"
                  "ramp of a press or a release (ramp_samples), which are neither idle nor touched.");
    AddLinkOptions(*stats, flags);
    // Required, unlike in stream, so a measurement names its channel and does not depend on the
    // one the board happens to be on.
    stats->add_option("--channel", options.channel, "measure this channel (1..10)")
        ->check(WholeNumber(1, kChannelRows))
        ->type_name("N")
        ->required();
    // These options exclude each other but neither is required by CLI11; that stats got one of
    // them is checked after the parse.
    AddStreamLength(*stats, options, "measure for this many seconds", "measure this many samples");
    stats->add_flag("--json", options.json, "print JSON for scripts");

    CLI::App* scan = app.add_subcommand("scan", "Measure every channel in turn: the stream dwells on each channel "
                                                "and prints its baseline, noise (peak-to-peak and RMS), the signal "
                                                "of its last press (touch level minus baseline; column and JSON key "
                                                "delta), SNR and a suggested threshold, one line per channel.");
    scan->footer("The first samples after each switch are left out while the board settles.\n"
                 "Samples outside -249..249 are spikes and are not counted.\n"
                 "threshold is the board's; the JSON also gives its margin above the idle maximum\n"
                 "(idle_margin) and below the touch level (touch_margin).\n"
                 "Exit code 3 when no sample was received, the link failed, the board did not take a\n"
                 "channel switch within 3 s, or a channel gave no sample or no idle sample (the\n"
                 "table is printed first).");
    AddLinkOptions(*scan, flags);
    // The limits come from ScanSettings, so the parser and the scan cannot drift apart; the
    // numbers in the help text are typed by hand and have to follow them.
    scan->add_option("--dwell-ms", options.dwellMs, "time on each channel in milliseconds (200..5000, default 500)")
        ->check(WholeNumber(ScanSettings::kMinDwellMs, ScanSettings::kMaxDwellMs))
        ->type_name("N");
    CLI::Option* rounds = scan->add_option("--rounds", options.rounds, "passes over the channels (default 1)")
                              ->check(WholeNumber(1, 1000))
                              ->type_name("N");
    // A time limit takes the place of the number of passes, so the two exclude each other. rounds
    // keeps its default of 1 when --seconds is given.
    scan->add_option("--seconds", options.seconds, "go round the channels for this many seconds instead")
        ->check(kSeconds)
        ->type_name("SECONDS")
        ->excludes(rounds);
    scan->add_flag("--json", options.json, "print JSON for scripts");

    CLI::App* exporter = app.add_subcommand("export", "Write the channel table as the firmware's C parameter header.");
    // Export takes both the link and the table options, as either can supply the table.
    AddLinkOptions(*exporter, flags);
    AddTableOptions(*exporter, options);
    // Required, so writing to standard output has to be asked for with "-".
    exporter->add_option("-o,--output", options.outputPath, "header file to write ('-': standard output)")
        ->type_name("FILE")
        ->required();

    CLI::App* summary = app.add_subcommand("summary", "Summarise a recorded sample CSV: each channel's baseline "
                                                      "minute by minute, its drift and largest step, the noise "
                                                      "(peak-to-peak), and the touches.");
    summary->footer("A minute's baseline is the median of the channel's idle samples in it (the touch mask\n"
                    "tells idle from touched), its noise_pp their peak to peak; minutes count from the\n"
                    "file's first row. drift is the last measured minute's baseline minus the first's,\n"
                    "largest_step the largest change between neighbouring measured minutes, with its\n"
                    "sign; both need two measured minutes. A touch lasts from its first touched row to\n"
                    "the first row without it. The text ends with the file's markers (rows\n"
                    "TIME,marker,\"TEXT\"), when it has any; the JSON leaves them out.\n"
                    "Exit code 4 when the file cannot be read, 2 when it is no sample CSV.");
    // Without a leading dash CLI11 treats the name as a positional argument: the file is given as
    // a bare word.
    summary->add_option("file", options.inputPath, "the recording: time_ms,channel,sample,touch_mask")
        ->type_name("FILE.csv")
        ->required();
    summary->add_flag("--json", options.json, "print JSON for scripts");

    // Has to come after the subcommands are declared, as it compares with their names, and before
    // the parse, so that a mistyped command is answered with the list of commands.
    const std::string unknown = CheckCommandName(app, argc, argv);
    if (!unknown.empty()) {
        code = reporter.Fail(ExitCode::Usage, unknown);
        return ParseResult::Done;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also throws to report --help and --version, with exit code 0; app.exit prints the
        // text that was asked for. Real errors carry CLI11's own codes and are mapped to the usage
        // error below, so scripts see one code for them.
        if (e.get_exit_code() == 0) {
            code = static_cast<ExitCode>(app.exit(e));
            return ParseResult::Done;
        }
        code = reporter.Fail(ExitCode::Usage, e.what());
        return ParseResult::Done;
    }

    options.command = app.get_subcommands().front()->get_name();
    std::string error = ResolveLink(flags, options.link);
    // The first error wins: the table and link rules below are looked at when the link options
    // agree with one another.
    if (error.empty()) {
        // The order matters. Export and a read with a header come first because they can do
        // without a link. The next test refuses a missing link for the remaining board commands,
        // so the apply and stats checks after it can count on one. For example, apply with neither
        // link nor table is told to choose the board.
        if (options.command == "export")
            error = CheckTableSource(options, true);
        else if (options.command == "read" && !options.headerFile.empty())
            error = options.link.kind == LinkKind::None ? "" : "give the table once: --header or a link";
        else if (options.command != "ports" && options.command != "summary" && options.link.kind == LinkKind::None)
            error = "choose the board: --usb, --serial NAME, --sim or --sim-serial";
        else if (options.command == "apply")
            error = CheckTableSource(options, false);
        else if (options.command == "stats" && options.seconds <= 0 && options.samples == 0)
            error = "stats measures for a while: give --seconds S or --samples N";
    }
    if (!error.empty()) {
        code = reporter.Fail(ExitCode::Usage, error);
        return ParseResult::Done;
    }
    return ParseResult::Run;
}
