#pragma once
// A game installation built in a fresh temporary folder for one test: machine.cfg, catalogue
// folders, docked games' folders and world folders, with the services the catalogue cache needs
// pointed at it. machine.cfg is written as a game writes it and read back by a small reader of the
// test's own, afresh on every lookup, as the engine's reader does.

#include "labels/Installation.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

class InstallationTree {
public:
    InstallationTree() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorlin-install-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        root = pattern;
        engine = root / "Docking Station";
        std::filesystem::create_directories(engine);
    }
    ~InstallationTree() {
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }
    InstallationTree(const InstallationTree&) = delete;
    InstallationTree& operator=(const InstallationTree&) = delete;

    // machine.cfg lines "key" "value", in this order.
    void WriteMachineCfg(const std::map<std::string, std::string>& values) {
        std::ofstream out(engine / "machine.cfg", std::ios::binary);
        for (const auto& [key, value] : values)
            out << '"' << key << "\" \"" << value << "\"\r\n";
    }

    std::filesystem::path Folder(const std::filesystem::path& relative) {
        const std::filesystem::path path = root / relative;
        std::filesystem::create_directories(path);
        return path;
    }

    std::filesystem::path WriteFile(const std::filesystem::path& relative, const std::string& content) {
        const std::filesystem::path path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // The machine.cfg path an engine folder text gives: the folder, a backslash, machine.cfg. The
    // engine "running now" is the tree's engine unless runningEngine says otherwise.
    std::string MachineCfgPath(const std::string& folder) const {
        const std::string base = folder.empty() ? runningEngine.value_or(engine.string()) : folder;
        return base.empty() ? std::string() : base + "\\machine.cfg";
    }

    InstallationServices Services() const {
        InstallationServices services;
        services.machineCfgPath = [this](const std::string& folder) { return MachineCfgPath(folder); };
        services.machineCfgValue = [this](const std::string& key, const std::string& path) {
            ++cfgReads;
            return ReadCfgValue(key, path);
        };
        services.dockedCatalogueDirectory = [this](const std::string& game) -> std::optional<std::string> {
            const auto found = registry.find(game);
            if (found == registry.end())
                return std::nullopt;
            return found->second;
        };
        services.documentsFolder = [this]() -> std::optional<std::string> {
            if (!documents)
                return std::nullopt;
            return documents->string();
        };
        services.labelGeneration = [this] { return labelGeneration; };
        return services;
    }

    static std::string ReadCfgValue(const std::string& key, const std::string& path) {
        // Like the engine's reader, this one knows nothing of Windows paths: discovery hands it the
        // path it resolved.
        std::ifstream in(path, std::ios::binary);
        std::string line;
        std::string value;
        while (std::getline(in, line)) {
            const std::size_t open = line.find('"');
            const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
            if (close == std::string::npos || line.substr(open + 1, close - open - 1) != key)
                continue;
            std::size_t start = line.find('"', close + 1);
            const std::size_t end = start == std::string::npos ? start : line.find('"', start + 1);
            value = end == std::string::npos ? std::string() : line.substr(start + 1, end - start - 1);
        }
        return value;
    }

    std::filesystem::path root;
    std::filesystem::path engine;
    std::optional<std::string> runningEngine;
    std::map<std::string, std::string> registry;
    std::optional<std::filesystem::path> documents;
    std::uint64_t labelGeneration = 0;
    mutable int cfgReads = 0;
};
