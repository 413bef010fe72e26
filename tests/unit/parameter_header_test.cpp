#include "params/ParameterHeader.h"

#include "atomic_write_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

ChannelValues Values(std::vector<int32_t> values)
{
    ChannelValues table{};
    std::copy(values.begin(), values.end(), table.begin());
    return table;
}

// Splits at CR LF; fails the test on a lone CR or LF.
std::vector<std::string> CrLfLines(const std::string& bytes)
{
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            lines.emplace_back();
            ++i;
        } else {
            EXPECT_TRUE(bytes[i] != '\r' && bytes[i] != '\n') << "lone line end at byte " << i;
            lines.back() += bytes[i];
        }
    }
    return lines;
}

struct HeaderCase {
    const char* name;
    int channelCount;
    ChannelValues channelMap;
    ChannelValues threshold;
    size_t expectedLines;
    size_t expectedBytes; // 0: not fixed by the case
    std::map<size_t, std::string> expectedText; // 1-based line number -> text
};

HeaderCase TenChannels()
{
    HeaderCase tc{"TenChannels", 10, {}, {}, 53, 0, {}};
    for (int i = 0; i < 10; ++i) {
        tc.channelMap[i] = 9 - i;
        tc.threshold[i] = 30 + 25 * i;
        const std::string id = "INERPARA" + std::to_string(i + 1) + "_CONFIG";
        tc.expectedText[10 + i] = (i == 0 ? "{" : "") + id + (i == 9 ? "};" : ",");
        const std::string row = std::to_string(9 - i) + "," + std::to_string(30 + 25 * i);
        tc.expectedText[42 + i] = (i == 0 ? "{" : "") + row + (i == 9 ? "};" : ",");
    }
    tc.expectedText[28] = "#define CHANNELNUM 10";
    tc.expectedText[53] = "#endif";
    return tc;
}

std::vector<HeaderCase> HeaderCases()
{
    return {
        {"TwoChannels", 2, Values({0, 1}), Values({50, 60}), 37, 782,
         {{10, "{INERPARA1_CONFIG,"},
          {11, "INERPARA2_CONFIG};"},
          {20, "#define CHANNELNUM 2"},
          {34, "{0,50,"},
          {35, "1,60};"},
          {37, "#endif"}}},
        {"NoChannels", 0, Values({4}), Values({99}), 35, 0,
         {{10, "{};"}, {19, "#define CHANNELNUM 0"}, {33, "{};"}, {35, "#endif"}}},
        {"OneChannel", 1, Values({3}), Values({255}), 35, 0,
         {{10, "{INERPARA1_CONFIG};"}, {19, "#define CHANNELNUM 1"}, {33, "{3,255};"}}},
        // The firmware keeps bytes: whatever the table holds goes out as its low 8 bits.
        {"LowBytesUnsigned", 2, Values({0x10A, 5}), Values({300, -7}), 37, 0,
         {{34, "{10,44,"}, {35, "5,249};"}}},
        // Entries past the ten rows never reach the file.
        {"CountAboveTenCapped", 12, Values({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}),
         Values({50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50}), 53, 0,
         {{19, "INERPARA10_CONFIG};"}, {28, "#define CHANNELNUM 10"}, {51, "1,50};"}}},
        {"NegativeCountEmpty", -1, Values({1}), Values({50}), 35, 0,
         {{10, "{};"}, {19, "#define CHANNELNUM 0"}, {33, "{};"}}},
        TenChannels(),
    };
}

TEST(ParameterHeaderTest, WritesTheTemplateWithTheTable)
{
    for (const HeaderCase& tc : HeaderCases()) {
        SCOPED_TRACE(tc.name);
        const std::string bytes = BuildParameterHeader(tc.channelCount, tc.channelMap, tc.threshold);
        if (tc.expectedBytes != 0) {
            EXPECT_EQ(bytes.size(), tc.expectedBytes);
        }
        const std::vector<std::string> lines = CrLfLines(bytes);
        ASSERT_EQ(lines.size(), tc.expectedLines);
        EXPECT_EQ(lines[0], "#ifndef __PARA_H_"); // no byte-order mark either
        EXPECT_EQ(lines[3], "#include \"tsc.h\"");
        EXPECT_EQ(lines.back(), "#endif"); // and nothing after it
        for (const auto& [number, text] : tc.expectedText)
            EXPECT_EQ(lines[number - 1], text) << "line " << number;
    }
}

TEST(ParameterHeaderTest, CommentsAreGbk)
{
    const std::string bytes = BuildParameterHeader(2, Values({0, 1}), Values({50, 60}));
    const std::vector<std::string> lines = CrLfLines(bytes);
    ASSERT_EQ(lines.size(), 37u);
    // "//内部参数据," and "//激活上位机模式" in code page 936.
    EXPECT_EQ(lines[6], "//\xC4\xDA\xB2\xBF\xB2\xCE\xCA\xFD\xBE\xDD,");
    EXPECT_EQ(lines[15], "//\xBC\xA4\xBB\xEE\xC9\xCF\xCE\xBB\xBB\xFA\xC4\xA3\xCA\xBD");
}

TEST_F(AtomicWriteTest, WritesAndReplacesWholeFiles)
{
    const std::string path = PathOf("para.h");
    ASSERT_TRUE(WriteFileAtomically(path, std::string("first version, longer than the second")));
    const std::string bytes("#endif\r\n\0\xFF", 10);
    ASSERT_TRUE(WriteFileAtomically(path, bytes));
    EXPECT_EQ(Contents(path), bytes);
    EXPECT_EQ(Names(), std::set<std::string>{"para.h"});
}

TEST_F(AtomicWriteTest, Utf8AndLongFileNamesWork)
{
    const std::string names[] = {
        "参数文件.h",
        std::string(250, 'p') + ".h", // a temporary name built from it would pass the limit
    };
    for (const std::string& name : names) {
        ASSERT_TRUE(WriteFileAtomically(PathOf(name), "#endif")) << name;
        EXPECT_EQ(Contents(PathOf(name)), "#endif");
        EXPECT_EQ(Names(), std::set<std::string>{name});
        fs::remove(fs::u8path(PathOf(name)));
    }
}

TEST_F(AtomicWriteTest, UnwritableFolderFailsAndLeavesNothing)
{
    ASSERT_TRUE(WriteFileAtomically(PathOf("plain"), "not a folder"));
    const std::string badPaths[] = {
        PathOf("missing/para.h"), // parent does not exist
        PathOf("plain/para.h"),   // parent is a regular file
    };
    for (const std::string& path : badPaths) {
        EXPECT_FALSE(WriteFileAtomically(path, "#endif")) << path;
        EXPECT_EQ(Names(), std::set<std::string>{"plain"}) << path;
        EXPECT_EQ(Contents(PathOf("plain")), "not a folder");
    }
}

// The target is a folder: nothing is written into it and no temporary file is left.
TEST_F(AtomicWriteTest, FolderAtThePathIsNotWritten)
{
    fs::create_directory(m_folder / "para.h");
    EXPECT_FALSE(WriteFileAtomically(PathOf("para.h"), "#endif"));
    EXPECT_EQ(Names(), std::set<std::string>{"para.h"});
    EXPECT_TRUE(fs::is_directory(m_folder / "para.h"));
}

} // namespace
