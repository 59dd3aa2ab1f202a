// A temporary home folder for one test: HOME, XDG_DATA_HOME and XDG_CONFIG_HOME point into a fresh
// folder, and the toolkit's current configuration is empty, so no test sees the user's own settings or
// another test's files.
#pragma once

#include <gtest/gtest.h>
#include <wx/config.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace SettingsTest {

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string Fixture(const std::string& name) {
    return ReadBytes(std::filesystem::path(QUORLIN_FIXTURES) / "settings" / name);
}

class TemporaryHome : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorlin-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        home = root / "home";
        dataHome = root / "data";
        configHome = root / "config";
        std::filesystem::create_directories(home);
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            const char* value = std::getenv(name);
            saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
        }
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        delete wxConfigBase::Set(nullptr);
    }

    void TearDown() override {
        delete wxConfigBase::Set(nullptr);
        for (const auto& [name, value] : saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // The user data folder and the files in it, as the program finds them through the environment.
    std::filesystem::path DataFolder() const { return dataHome / "Quorlin"; }
    std::filesystem::path PreferencesFile() const { return DataFolder() / "preferences.ini"; }
    std::filesystem::path RegistryFile() const { return configHome / "Quorlin" / "registry.txt"; }

    // Names of the files in a folder, for checking that no temporary file was left behind.
    static std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path root;
    std::filesystem::path home;
    std::filesystem::path dataHome;
    std::filesystem::path configHome;

private:
    std::map<std::string, std::optional<std::string>> saved;
};

} // namespace SettingsTest
