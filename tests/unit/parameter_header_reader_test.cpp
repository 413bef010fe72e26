/*
 * Builds a parameter header from a board table, changes or re-encodes its text, and reads it back
 * into a table filled beforehand with known values. A passing read is judged by exporting the
 * result again and comparing the text, so the reader is held to what the builder writes. A refused
 * read must report the fault and its place while the prefilled table stays as it was. Most cases
 * work on strings in memory; the last one uses files in the temporary folder of the atomic-write
 * fixture.
 */
#include "atomic_write_fixture.h"
#include "params/GbkText.h"
#include "params/ParameterHeader.h"
#include "params/ParameterHeaderReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The count comes from the mapping list alone, so the threshold list should have the same length.
// Neither list may be longer than the table's arrays, since the copies check no bound.
BoardTable Table(std::vector<int32_t> mapping, std::vector<int32_t> threshold)
{
    BoardTable table;
    table.count = static_cast<int8_t>(mapping.size());
    std::copy(mapping.begin(), mapping.end(), table.mapping.begin());
    std::copy(threshold.begin(), threshold.end(), table.threshold.begin());
    return table;
}

// Covers only the rows below the count and leaves out the current channel, so tests that compare
// headers check those separately.
std::string Header(const BoardTable& table)
{
    return BuildParameterHeader(table.count, table.mapping, table.threshold);
}

// Entries no read may touch: a failed read must leave all of them, a passing one those past the count.
BoardTable Untouched()
{
    // The values differ from those the cases read in, so an overwritten entry shows.
    BoardTable table;
    table.count = 7;
    table.mapping.fill(8);
    table.threshold.fill(99);
    table.current = 3;
    return table;
}

// Makes the copy an editor might save: the same text in UTF-8, with every CR dropped so that lines
// end in LF alone.
std::string Utf8WithLf(const std::string& gbkCrLf)
{
    std::string utf8;
    EXPECT_TRUE(GbkToUtf8(gbkCrLf, utf8));
    std::string lf;
    for (char c : utf8) {
        if (c != '\r')
            lf += c;
    }
    return lf;
}

// Changes the first match only. A missing match fails the test, because the case would otherwise
// run on an unedited header; the second check keeps replace() from throwing on npos.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

struct RoundTripCase {
    const char* name;
    BoardTable table;
};

// The thresholds run from 30 to 30 + 25 * 9 = 255, both ends of the accepted range. The reversed
// mapping shows a reader that stores the row number in place of the mapped channel.
std::vector<RoundTripCase> RoundTripCases()
{
    std::vector<int32_t> identity;
    std::vector<int32_t> reversed;
    std::vector<int32_t> thresholds;
    for (int i = 0; i < 10; ++i) {
        identity.push_back(i);
        reversed.push_back(9 - i);
        thresholds.push_back(30 + 25 * i);
    }
    return {
        {"OneChannelIdentity", Table({0}, {30})},
        {"OneChannelMapped", Table({7}, {255})},
        {"TenChannelsIdentity", Table(identity, thresholds)},
        {"TenChannelsReversed", Table(reversed, thresholds)},
    };
}

// Export, open, export again: the same bytes, from the GBK file and from its UTF-8 copy alike.
TEST(ParameterHeaderReaderTest, RoundTripIsExact)
{
    for (const RoundTripCase& tc : RoundTripCases()) {
        SCOPED_TRACE(tc.name);
        const std::string exported = Header(tc.table);
        // The UTF-8 copy differs from the export in encoding and line ends, yet must give the same
        // table and the same export again.
        for (const std::string& bytes : {exported, Utf8WithLf(exported)}) {
            BoardTable read = Untouched();
            const HeaderRead result = ReadParameterHeader(bytes, read);
            ASSERT_TRUE(result.Passed()) << result.line;
            EXPECT_EQ(read.count, tc.table.count);
            for (int i = 0; i < tc.table.count; ++i) {
                EXPECT_EQ(read.mapping[i], tc.table.mapping[i]) << i;
                EXPECT_EQ(read.threshold[i], tc.table.threshold[i]) << i;
            }
            // Rows past the count keep their prefilled 99: a read of one channel leaves the other
            // rows alone.
            for (int i = tc.table.count; i < kChannelRows; ++i)
                EXPECT_EQ(read.threshold[i], 99) << i;
            EXPECT_EQ(read.current, 3);
            EXPECT_EQ(Header(read), exported);
        }
    }
}

// A copy edited by hand: comments of both kinds and blanks, as GBK and as UTF-8 with a byte-order mark.
TEST(ParameterHeaderReaderTest, CommentsAndSpacingAreIgnored)
{
    // The inner replacement spreads the two rows out and the outer one the count. The pattern
    // "{5,40,\n2,41};" matches only after the CRs are gone, so the conversion to LF has to come
    // first.
    const std::string edited = "/* 参数 */" +
                               Replaced(Replaced(Utf8WithLf(Header(Table({5, 2}, {40, 41}))), "{5,40,\n2,41};",
                                                 "{ 5 , 40 , // 第一个\n\t2,/* 阈值 */41 } ;"),
                                        "#define CHANNELNUM 2", "#  define CHANNELNUM   2 // 当前");
    for (const std::string& bytes : {Utf8ToGbk(edited), "\xEF\xBB\xBF" + edited}) {
        BoardTable read = Untouched();
        ASSERT_TRUE(ReadParameterHeader(bytes, read).Passed());
        EXPECT_EQ(Header(read), Header(Table({5, 2}, {40, 41})));
    }
}

struct RefusalCase {
    const char* name;
    std::function<std::string(const std::string&)> edit;  // applied to the two-channel header
    // The fields are given in the order fault, line, expected, found, channel, value, count. The
    // channel is counted from 1, with 0 when the fault belongs to no row. For a list of the wrong
    // length, the value is the number of entries found and the count the number declared.
    HeaderRead expected;
};

// Lines of the two-channel header {0,50},{1,60}: 20 "#define CHANNELNUM 2", 34 "{0,50,", 35
// "1,60};", 37 "#endif".
std::vector<RefusalCase> RefusalCases()
{
    using F = HeaderFault;
    return {
        {"TableFileNotAHeader", [](const std::string&) { return std::string("0,50\n1,60\n"); },
         {F::Unexpected, 1, {"#"}, "0", 0, 0, 0}},
        {"Empty", [](const std::string&) { return std::string(); }, {F::Truncated, 1, {"#"}, "", 0, 0, 0}},
        {"OtherGuard", [](const std::string& h) { return Replaced(h, "#define __PARA_H_", "#define PARA_H"); },
         {F::Unexpected, 2, {"__PARA_H_"}, "PARA_H", 0, 0, 0}},
        {"PcModeCommentedOut", [](const std::string& h) { return Replaced(h, "#define PC_MODE", "//#define PC_MODE"); },
         {F::Unexpected, 20, {"PC_MODE"}, "CHANNELNUM", 0, 0, 0}},
        {"CountAboveRows", [](const std::string& h) { return Replaced(h, "CHANNELNUM 2", "CHANNELNUM 3"); },
         {F::ListLength, 20, {"INER_PARA"}, "", 0, 2, 3}},
        {"RowMissing", [](const std::string& h) { return Replaced(h, "{0,50,\r\n1,60};", "{0,50};"); },
         {F::ListLength, 34, {"Para_Config_CH"}, "", 0, 1, 2}},
        {"CountAboveTen", [](const std::string& h) { return Replaced(h, "CHANNELNUM 2", "CHANNELNUM 11"); },
         {F::ChannelCount, 20, {}, "", 0, 11, 0}},
        {"CountZero", [](const std::string& h) { return Replaced(h, "CHANNELNUM 2", "CHANNELNUM 0"); },
         {F::ChannelCount, 20, {}, "", 0, 0, 0}},
        {"ThresholdAbove255", [](const std::string& h) { return Replaced(h, "1,60};", "1,256};"); },
         {F::Threshold, 35, {}, "", 2, 256, 0}},
        {"ThresholdBelow30", [](const std::string& h) { return Replaced(h, "{0,50,", "{0,29,"); },
         {F::Threshold, 34, {}, "", 1, 29, 0}},
        {"HugeThreshold", [](const std::string& h) { return Replaced(h, "1,60};", "1,99999999999999999999};"); },
         {F::Threshold, 35, {}, "", 2, 1000000000, 0}},
        {"MappingAbove9", [](const std::string& h) { return Replaced(h, "1,60};", "10,60};"); },
         {F::Mapping, 35, {}, "", 2, 10, 0}},
        {"NegativeMapping", [](const std::string& h) { return Replaced(h, "{0,50,", "{-1,50,"); },
         {F::Unexpected, 34, {"0..9"}, "-", 0, 0, 0}},
        {"HexThreshold", [](const std::string& h) { return Replaced(h, "{0,50,", "{0,0x32,"); },
         {F::Unexpected, 34, {"30..255"}, "0x32", 0, 0, 0}},
        {"RowWithoutSeparator", [](const std::string& h) { return Replaced(h, "{0,50,", "{0,50"); },
         {F::Unexpected, 35, {",", "}"}, "1", 0, 0, 0}},
        {"TruncatedInRows", [](const std::string& h) { return h.substr(0, h.find("1,60};")); },
         {F::Truncated, 35, {"0..9"}, "", 0, 0, 0}},
        {"TruncatedBeforeEndif", [](const std::string& h) { return h.substr(0, h.find("#endif")); },
         {F::Truncated, 37, {"#"}, "", 0, 0, 0}},
        {"CommentLeftOpen", [](const std::string& h) { return Replaced(h, "#endif", "/* #endif"); },
         {F::Truncated, 37, {"*/"}, "", 0, 0, 0}},
        {"TextAfterEndif", [](const std::string& h) { return h + "\r\nint x;"; }, {F::Unexpected, 38, {}, "int", 0, 0, 0}},
        {"NeitherUtf8NorGbk", [](const std::string& h) { return Replaced(h, "//PC", "//\xFF\xFF"); },
         {F::Encoding, 14, {}, "", 0, 0, 0}},
        {"Utf16", [](const std::string&) { return std::string("\xFF\xFE#\0i\0f\0", 8); }, {F::Encoding, 1, {}, "", 0, 0, 0}},
    };
}

// Anything else is refused where it departs from the layout, and the table stays as it was.
TEST(ParameterHeaderReaderTest, RefusesWithTheLineAndWhatWasExpected)
{
    // The edits search for exact text such as "{0,50,", so they depend on these two channels and
    // thresholds.
    const std::string header = Header(Table({0, 1}, {50, 60}));
    for (const RefusalCase& tc : RefusalCases()) {
        SCOPED_TRACE(tc.name);
        BoardTable read = Untouched();
        const HeaderRead result = ReadParameterHeader(tc.edit(header), read);
        EXPECT_EQ(result.fault, tc.expected.fault);
        EXPECT_EQ(result.line, tc.expected.line);
        EXPECT_EQ(result.expected, tc.expected.expected);
        EXPECT_EQ(result.found, tc.expected.found);
        EXPECT_EQ(result.channel, tc.expected.channel);
        EXPECT_EQ(result.value, tc.expected.value);
        EXPECT_EQ(result.count, tc.expected.count);
        // With a count of 7, this compares the count and the first seven rows. The current channel
        // is not part of a header, hence the check after it.
        EXPECT_EQ(Header(read), Header(Untouched()));
        EXPECT_EQ(read.current, 3);
    }
}

using ParameterHeaderFileTest = AtomicWriteTest;

TEST_F(ParameterHeaderFileTest, FilesThatCannotBeHeadersAreRefusedUnread)
{
    ASSERT_TRUE(WriteFileAtomically(PathOf("para.h"), Header(Table({4}, {77}))));
    // One byte over the limit. The content is only blanks, so a reader that went on to parse it
    // would report a different fault.
    ASSERT_TRUE(WriteFileAtomically(PathOf("large.h"), std::string(kMaxHeaderBytes + 1, ' ')));
    fs::create_directory(fs::u8path(PathOf("folder.h")));

    BoardTable read = Untouched();
    for (const char* name : {"missing.h", "folder.h"})
        EXPECT_EQ(ReadParameterHeaderFile(PathOf(name), read).fault, HeaderFault::Unreadable) << name;
    EXPECT_EQ(ReadParameterHeaderFile(PathOf("large.h"), read).fault, HeaderFault::TooLarge);
    // Checked before the passing read below, which overwrites the same table.
    EXPECT_EQ(read.count, 7);
    ASSERT_TRUE(ReadParameterHeaderFile(PathOf("para.h"), read).Passed());
    EXPECT_EQ(Header(read), Header(Table({4}, {77})));
}

} // namespace
