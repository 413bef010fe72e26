#pragma once
// What a session asks of its link, whichever it is: the link is chosen once and then used through
// this. Samples go onto the sample feed the link was made with; failures go to its status sink as
// codes; a lost link is told to the receiver given at its making, on the link's worker thread.
#include "debug/BoardTable.h"
#include "device/DeviceIdentity.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// How a table read ended. A streaming board sends its table as frames once the session has
// started; the link hands them to its owner as they come.
enum class TableRead {
    Read,
    NoCount,       // the board did not say how many channels it has
    NoParameters,  // the count came, the parameters did not
    Streamed,
};

// Where sessions on the links differ in what the operator sees.
struct SessionTraits {
    FailedStep lost;  // the message of a link lost mid-session
    // The bridge's stop ends the chart updates; after a serial stop the last window keeps refreshing.
    bool chartStopsWithSession;
};

class SessionLink {
public:
    // Told each time the board confirms a write of the table; last is the write that decides.
    using WriteTaken = std::function<void(bool last)>;

    virtual ~SessionLink() = default;
    virtual SessionTraits Traits() const = 0;

    // The devices of the link's kind present now (bridges or ports), as a returning one is known.
    virtual std::vector<DeviceIdentity> DevicesPresent() = 0;
    // The device the next Enter opens, as it is known now; nothing when none is chosen or present.
    virtual std::optional<DeviceIdentity> ChosenDevice() = 0;
    // Makes the device of this name (a DeviceIdentity's device) the one the next Enter opens.
    virtual void ChooseDevice(const std::string& device) = 0;
    // The link for people and reports: "USB", or "UART" with the port and its rate.
    virtual std::string Description() const = 0;

    // Brings the board into its debug session: the controller's debug mode on the bridge, the port
    // opened on the serial line. False when it failed (reported).
    virtual bool Enter() = 0;
    // Takes the board out of it and releases the link; false when the board could not be told
    // (reported). The link is released all the same.
    virtual bool Leave() = 0;
    // Releases the link without a word to the board (it is gone).
    virtual void Close() = 0;

    // Inside an entered session. ReadTable writes what it learns into table step by step, so a read
    // that fails half-way leaves the parts it got. WriteTable checks the table first (reported)
    // and is true when the board has it, as far as the link can know.
    virtual TableRead ReadTable(BoardTable& table) = 0;
    virtual bool WriteTable(const BoardTable& table, const WriteTaken& taken) = 0;
    // A whole write for a board outside a session: entered, written, left.
    virtual bool ApplyTable(const BoardTable& table, const WriteTaken& taken) = 0;

    // The board streams samples of its current channel onto the feed until Stop; the time stamps
    // count from this start.
    virtual bool Start() = 0;
    // Start for a session that goes on after its link was lost and found again: the time stamps run
    // on from the start before, so the time the link was away shows as a gap.
    virtual bool Resume() = 0;
    virtual void Stop() = 0;
    // The time now as the stream's samples are stamped: what a marker set now is placed at.
    virtual uint64_t SessionTimeMs() const = 0;
    // Switches the streamed channel (1-based); false when the board could not be told, and the
    // stream then stays stopped on the HID link.
    virtual bool SelectChannel(int32_t channel) = 0;
};
