#pragma once
// A fresh folder per test for the whole-file writer, with its names read back as UTF-8.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

namespace fs = std::filesystem;

class AtomicWriteTest : public testing::Test {
protected:
    // Names are UTF-8 throughout (u8path, u8string), as the writer takes them on every system.
    void SetUp() override
    {
        std::random_device random;
        for (int attempt = 0; attempt < 100 && m_folder.empty(); ++attempt) {
            const fs::path candidate =
                fs::u8path(testing::TempDir()) / ("atomic-write-" + std::to_string(random()));
            if (fs::create_directory(candidate))
                m_folder = candidate;
        }
        ASSERT_FALSE(m_folder.empty());
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string PathOf(const std::string& name) const { return (m_folder / fs::u8path(name)).u8string(); }

    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder))
            names.insert(entry.path().filename().u8string());
        return names;
    }

    static std::string Contents(const std::string& path)
    {
        std::ifstream in(fs::u8path(path), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path m_folder;
};

