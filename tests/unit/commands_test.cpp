/*
 * Runs TouchController's commands against a scripted link and checks the exchanges they send,
 * their result, the values they store and the failures they report. The rows of one table drive
 * the main test: a row's outcomes are queued in a RecordingLink, its Run calls the controller on a
 * copy of its starting Model, and everything recorded is compared whole with what the row expects.
 * The link hands out one outcome per exchange, so a row lists them in the order the command talks
 * to the board. Two smaller tests pin the error texts on their own.
 */
#include "debug/TouchController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// One call on the link, reduced to what the rows compare. The two aux values are not kept here;
// RecordingLink folds them into a single flag.
struct Exchange {
    bool write = false;
    uint8_t opcode = 0;
    uint16_t argument = 0;
    uint32_t address = 0;
    uint16_t length = 0;
    std::vector<uint8_t> data; // payload sent (writes only)

    // EXPECT_EQ on the recorded list relies on this, so a new field has to be added here too or a
    // difference in it goes unnoticed.
    bool operator==(const Exchange& o) const
    {
        return write == o.write && opcode == o.opcode && argument == o.argument &&
               address == o.address && length == o.length && data == o.data;
    }
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of its
// type. The int casts matter because a uint8_t would be streamed as a character.
void PrintTo(const Exchange& e, std::ostream* os)
{
    *os << (e.write ? "write" : "read") << " op=0x" << std::hex << int(e.opcode)
        << " arg=" << std::dec << e.argument << " addr=0x" << std::hex << e.address << std::dec
        << " len=" << e.length << " data={";
    for (uint8_t b : e.data)
        *os << " " << int(b);
    *os << " }";
}

// What the board does for one exchange: succeed or not, and the bytes it answers to a read.
struct Outcome {
    // The defaults mean success with an empty reply, which a read sees as all zeros. A bare {} in
    // a row is therefore an accepted exchange.
    bool ok = true;
    std::vector<uint8_t> reply;
};

// Records every exchange; a read fills exactly the requested length, as the HID link does, so a
// length beyond the caller's buffer shows up under AddressSanitizer.
class RecordingLink : public CommandLink {
public:
    std::vector<Exchange> sent;
    std::deque<Outcome> outcomes;
    // Starts true and is only ever narrowed, so a single nonzero aux value in any exchange keeps
    // it false to the end.
    bool auxAlwaysZero = true;

    bool DeviceRead(uint8_t opcode, uint16_t argument, uint32_t address, uint16_t length,
                    uint8_t* data, uint8_t auxByte, uint32_t auxWord) override
    {
        // Recorded before the outcome is known, so a failed exchange shows up in sent as well.
        sent.push_back({false, opcode, argument, address, length, {}});
        auxAlwaysZero = auxAlwaysZero && auxByte == 0 && auxWord == 0;
        const Outcome outcome = Next();
        if (outcome.ok) {
            // A short reply is padded with zeros and a long one cut at length: six scripted bytes
            // for a request of four deliver the first four. On failure the caller's buffer is left
            // untouched.
            for (uint16_t i = 0; i < length; ++i)
                data[i] = i < outcome.reply.size() ? outcome.reply[i] : 0;
        }
        return outcome.ok;
    }

    bool DeviceWrite(uint8_t opcode, uint16_t argument, uint32_t address, uint16_t length,
                     const uint8_t* data, uint8_t auxByte, uint32_t auxWord) override
    {
        // The two pointers form a range, so the payload is copied and stays valid after the
        // caller's buffer is gone; length 0 gives an empty vector.
        sent.push_back({true, opcode, argument, address, length, {data, data + length}});
        auxAlwaysZero = auxAlwaysZero && auxByte == 0 && auxWord == 0;
        return Next().ok;
    }

private:
    Outcome Next()
    {
        // An exhausted queue means success, so a row scripts outcomes only where a reply or a
        // failure matters.
        if (outcomes.empty())
            return {};
        // Copied before pop_front, which destroys the element that front() refers to.
        Outcome outcome = outcomes.front();
        outcomes.pop_front();
        return outcome;
    }
};

// Keeps each failure in the controller's own words.
class RecordingStatus : public StatusSink {
public:
    std::vector<std::string> messages;
    void ReportFailure(const CommandFailure& failure) override { messages.push_back(DescribeFailure(failure)); }
};

// The window's channel model as the commands see it.
struct Model {
    int8_t channelCount = 0;
    // Counted from 1, while the board's index starts at 0: channel 4 is sent as 3, and a received
    // 2 is stored as 3.
    int32_t currentChannel = 1;
    ChannelValues channelMap{};
    ChannelValues threshold{};
    uint16_t touchMask = 0;
    int16_t sample = 0;

    bool operator==(const Model& o) const
    {
        return channelCount == o.channelCount && currentChannel == o.currentChannel &&
               channelMap == o.channelMap && threshold == o.threshold &&
               touchMask == o.touchMask && sample == o.sample;
    }
};

void PrintTo(const Model& m, std::ostream* os)
{
    *os << "count=" << int(m.channelCount) << " current=" << m.currentChannel
        << " mask=" << m.touchMask << " sample=" << m.sample << " map/threshold={";
    // Prints the whole table, not just the first channelCount entries, because the comparison also
    // covers the entries a command must leave alone.
    for (int i = 0; i < kChannelTableSize; ++i)
        *os << " " << m.channelMap[i] << "/" << m.threshold[i];
    *os << " }";
}

// Entries past the given vectors stay zero and currentChannel stays 1. The copies check no bounds,
// so neither vector may be longer than kChannelTableSize.
Model WithChannels(int8_t count, std::vector<int32_t> map, std::vector<int32_t> threshold)
{
    Model m;
    m.channelCount = count;
    std::copy(map.begin(), map.end(), m.channelMap.begin());
    std::copy(threshold.begin(), threshold.end(), m.threshold.begin());
    return m;
}

using Run = std::function<bool(TouchController&, Model&)>;

// These adapters give every command one signature, so the table can hold them side by side. The
// ones that read from the board pass the model's own fields, and what the command stores lands
// there.
const Run kEnterDebug = [](TouchController& c, Model&) { return c.EnterDebug(); };
const Run kExitDebug = [](TouchController& c, Model&) { return c.ExitDebug(); };
const Run kGetChannel = [](TouchController& c, Model& m) {
    return c.GetChannel(m.channelCount, m.currentChannel);
};
const Run kGetParameter = [](TouchController& c, Model& m) {
    return c.GetParameter(m.channelCount, m.channelMap, m.threshold);
};
const Run kSetChannel = [](TouchController& c, Model& m) { return c.SetChannel(m.currentChannel); };
const Run kSetParameter1 = [](TouchController& c, Model& m) {
    return c.SetParameter1(m.channelCount, m.channelMap, m.threshold);
};
const Run kReadSample = [](TouchController& c, Model& m) { return c.ReadSample(m.touchMask, m.sample); };
const Run kReadSampleQuietly = [](TouchController& c, Model& m) {
    // Only ReadResult::Data counts as success; any other result becomes false.
    return c.ReadSampleQuietly(m.touchMask, m.sample) == ReadResult::Data;
};

Exchange Write(uint8_t opcode, uint16_t argument, uint32_t address, std::vector<uint8_t> data)
{
    // Elements of a braced list are evaluated left to right, so size() is read before data is
    // moved from. Swapping the two would record a length of a moved-from vector.
    return {true, opcode, argument, address, static_cast<uint16_t>(data.size()), std::move(data)};
}

Exchange Read(uint8_t opcode, uint32_t address, uint16_t length)
{
    return {false, opcode, 0, address, length, {}};
}

const Outcome kFail{false, {}};

struct CommandCase {
    const char* name;
    Run run;
    Model before;
    std::vector<Outcome> outcomes;
    std::vector<Exchange> expectedSent;
    bool expectedResult;
    std::function<void(Model&)> expectedChange; // applied to before; null: model unchanged
    std::vector<std::string> expectedMessages;
};

// Builds a parameter block of mapping and threshold bytes in turn: Pairs(2) is 0, 40, 1, 41.
std::vector<uint8_t> Pairs(int count)
{
    std::vector<uint8_t> reply;
    for (int i = 0; i < count; ++i) {
        reply.push_back(static_cast<uint8_t>(i));
        reply.push_back(static_cast<uint8_t>(40 + i));
    }
    return reply;
}

std::vector<CommandCase> CommandCases()
{
    // Some values traced: the sample bytes FF 38 are big-endian 0xFF38, 65336 unsigned and -200 as
    // int16_t. A parameter block takes two bytes a channel, so two channels read 4. A GetChannel
    // reply without 55 56 sets the count to 0, whereas a failed exchange leaves it at 6. A refused
    // mapping or threshold expects no exchange at all, so nothing is sent for the valid channels
    // before it.
    return {
        {"EnterDebugAccepted", kEnterDebug, {}, {{}, {true, {0x00, 0x00}}},
         {Write(0x64, 0, 0, {0, 0}), Read(0x47, 0, 2)}, true, nullptr, {}},
        {"EnterDebugNonzeroStatus", kEnterDebug, {}, {{}, {true, {0x05, 0x00}}},
         {Write(0x64, 0, 0, {0, 0}), Read(0x47, 0, 2)}, false, nullptr,
         {" Error Code: 05.\n Enter the debug failed."}},
        {"EnterDebugExchangeFails", kEnterDebug, {}, {kFail},
         {Write(0x64, 0, 0, {0, 0})}, false, nullptr,
         {" Error Code: 00. Enter the debug failed."}},
        // A silent or late board: the status read times out.
        {"EnterDebugStatusReadFails", kEnterDebug, {}, {{}, kFail},
         {Write(0x64, 0, 0, {0, 0}), Read(0x47, 0, 2)}, false, nullptr,
         {" Error Code: 00. Enter the debug failed."}},
        {"ExitDebug", kExitDebug, {}, {}, {Write(0x65, 0, 0, {0, 0})}, true, nullptr, {}},
        {"ExitDebugFails", kExitDebug, {}, {kFail}, {Write(0x65, 0, 0, {0, 0})}, false, nullptr,
         {" Error Code: 00. Exit the debug failed."}},
        {"GetChannel", kGetChannel, {}, {{true, {0x55, 0x56, 0x04, 0x02}}},
         {Read(0x63, 0, 4)}, true,
         [](Model& m) { m.channelCount = 4; m.currentChannel = 3; }, {}},
        {"GetChannelWithoutSignature", kGetChannel, WithChannels(6, {}, {}),
         {{true, {0x00, 0x00, 0x04, 0x02}}}, {Read(0x63, 0, 4)}, false,
         [](Model& m) { m.channelCount = 0; }, {" Error Code: 00. Get the channel failed."}},
        {"GetChannelFails", kGetChannel, WithChannels(6, {}, {}), {kFail}, {Read(0x63, 0, 4)},
         false, nullptr, {" Error Code: 00. Get the channel failed."}},
        {"GetChannelCountCappedThenParameterBlockOfTen",
         [](TouchController& c, Model& m) { return kGetChannel(c, m) && kGetParameter(c, m); },
         {}, {{true, {0x55, 0x56, 12, 0x00}}, {true, Pairs(12)}},
         {Read(0x63, 0, 4), Read(0x66, 0x300E, 20)}, true,
         [](Model& m) {
             // The board claims 12 channels; the count is capped at 10, so 20 bytes are requested
             // and the last two of the twelve scripted pairs never arrive.
             m.channelCount = 10;
             for (int i = 0; i < 10; ++i) {
                 m.channelMap[i] = i;
                 m.threshold[i] = 40 + i;
             }
         },
         {}},
        {"GetParameterStoresUnsignedPairs", kGetParameter, WithChannels(2, {7, 7, 7}, {9, 9, 9}),
         {{true, {0x03, 0x28, 0x01, 0xFF, 0x05, 0x05}}}, {Read(0x66, 0x300E, 4)}, true,
         [](Model& m) {
             // 0xFF must come out as 255, not -1. The third entry keeps its 7 and 9, since a count
             // of 2 covers only the first two pairs.
             m.channelMap[0] = 3; m.threshold[0] = 40;
             m.channelMap[1] = 1; m.threshold[1] = 255;
         },
         {}},
        {"GetParameterCountZero", kGetParameter, WithChannels(0, {7}, {9}), {{true, Pairs(2)}},
         {Read(0x66, 0x300E, 0)}, true, nullptr, {}},
        {"GetParameterFails", kGetParameter, WithChannels(2, {7, 7}, {9, 9}), {kFail},
         {Read(0x66, 0x300E, 4)}, false, nullptr, {" Error Code: 00. Get the Parameter failed."}},
        {"SetChannelSendsZeroBasedIndex", kSetChannel, {}, {}, {Write(0x61, 0, 0, {0, 0})}, true,
         nullptr, {}},
        {"SetChannelFails", kSetChannel, [] { Model m; m.currentChannel = 4; return m; }(),
         {kFail}, {Write(0x61, 3, 0, {0, 0})}, false, nullptr,
         {" Error Code: 00. Set the channel failed."}},
        {"SetParameter1CountZeroStillSends", kSetParameter1, WithChannels(0, {}, {}), {},
         {Write(0x60, 0, 0x300E, {})}, true, nullptr, {}},
        {"SetParameter1NegativeCountSendsLengthZero", kSetParameter1,
         WithChannels(-3, {1, 2}, {50, 50}), {}, {Write(0x60, 0, 0x300E, {})}, true, nullptr, {}},
        {"SetParameter1RangeEdgesAccepted", kSetParameter1, WithChannels(3, {0, 1, 2}, {30, 250, 255}),
         {}, {Write(0x60, 0, 0x300E, {0, 30, 1, 250, 2, 255})}, true, nullptr, {}},
        {"SetParameter1RefusesMappingAboveNine", kSetParameter1, WithChannels(2, {1, 0x10A}, {40, 50}), {},
         {}, false, nullptr, {"通道2 : 触发阈值参数错误，请检查数值范围: 30~250！"}},
        {"SetParameter1StopsAtFirstBadThreshold", kSetParameter1,
         WithChannels(3, {0, 1, 2}, {50, 29, 300}), {}, {}, false, nullptr,
         {"通道2 : 触发阈值参数错误，请检查数值范围: 30~250！"}},
        {"SetParameter1IgnoresEntriesBeyondCount", kSetParameter1,
         WithChannels(2, {4, 5, 6}, {60, 70, 999}), {}, {Write(0x60, 0, 0x300E, {4, 60, 5, 70})},
         true, nullptr, {}},
        {"SetParameter1Fails", kSetParameter1, WithChannels(1, {1}, {50}), {kFail},
         {Write(0x60, 0, 0x300E, {1, 50})}, false, nullptr,
         {" Error Code: 00. Set the parameter 1 failed."}},
        {"ReadSampleBigEndian", kReadSample, {}, {{true, {0x00, 0x05, 0xFF, 0x38}}},
         {Read(0x62, 0, 4)}, true, [](Model& m) { m.touchMask = 5; m.sample = -200; }, {}},
        {"ReadSampleFullRange", kReadSample, {}, {{true, {0xFF, 0xFF, 0x7F, 0xFF}}},
         {Read(0x62, 0, 4)}, true, [](Model& m) { m.touchMask = 0xFFFF; m.sample = 32767; }, {}},
        {"ReadSampleFailsWithChannelText", kReadSample, {}, {kFail}, {Read(0x62, 0, 4)}, false,
         nullptr, {" Error Code: 00. Set the channel failed."}},
        {"ReadSampleQuietlyFailsWithoutAWord", kReadSampleQuietly, {}, {kFail}, {Read(0x62, 0, 4)},
         false, nullptr, {}},
        {"ReadSampleQuietly", kReadSampleQuietly, {}, {{true, {0x00, 0x05, 0xFF, 0x38}}},
         {Read(0x62, 0, 4)}, true, [](Model& m) { m.touchMask = 5; m.sample = -200; }, {}},
    };
}

TEST(TouchControllerTest, CommandsSendTheirBlocksAndReadTheirReplies)
{
    for (const CommandCase& tc : CommandCases()) {
        // Names the row in each failure message, as all rows share the same assertions.
        SCOPED_TRACE(tc.name);
        RecordingLink link;
        link.outcomes.assign(tc.outcomes.begin(), tc.outcomes.end());
        RecordingStatus status;
        TouchController controller(link, status);
        // A copy, so tc.before is still the starting state when the expected model is built from
        // it.
        Model model = tc.before;

        EXPECT_EQ(tc.run(controller, model), tc.expectedResult);

        // Compares number, order and content, so an extra exchange fails the row just as a wrong
        // one does.
        EXPECT_EQ(link.sent, tc.expectedSent);
        EXPECT_TRUE(link.auxAlwaysZero);
        // Built from the starting model, so a field the row does not change must come through
        // untouched, also when the command fails.
        Model expected = tc.before;
        // Calling an empty std::function throws, hence the test for rows that pass nullptr.
        if (tc.expectedChange)
            tc.expectedChange(expected);
        EXPECT_EQ(model, expected);
        // An empty list demands silence, which is what sets ReadSampleQuietly apart from
        // ReadSample on a failed read.
        EXPECT_EQ(status.messages, tc.expectedMessages);
    }
}

TEST(TouchControllerTest, ErrorTextsPrintTheCodeWithAtLeastTwoDigits)
{
    struct Case {
        unsigned code;
        bool lineBreak;
        const char* expected;
    };
    // Two digits are a minimum, not a width to cut to: 7 becomes 07 and 123 stays whole. The line
    // break goes after the code's full stop, ahead of the text's leading space.
    const Case cases[] = {
        {0, false, " Error Code: 00. Enter the debug failed."},
        {7, false, " Error Code: 07. Enter the debug failed."},
        {123, false, " Error Code: 123. Enter the debug failed."},
        {5, true, " Error Code: 05.\n Enter the debug failed."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatCommandError(c.code, " Enter the debug failed.", c.lineBreak), c.expected);
}

TEST(TouchControllerTest, RangeErrorNamesTheChannelCountedFromOne)
{
    // The number is printed as given, so the caller passes a channel already counted from one; a
    // bad second entry in the table above reads 通道2.
    EXPECT_EQ(FormatThresholdRangeError(10), "通道10 : 触发阈值参数错误，请检查数值范围: 30~250！");
}

} // namespace
