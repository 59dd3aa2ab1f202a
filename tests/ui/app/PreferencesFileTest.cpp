/*
 * Exercises the preferences file from opening to writing back, mostly by comparing bytes on disk.
 * OpenPreferencesFile reads the file and may already copy it or record a ReadError; Write changes
 * a setting in memory; Flush or destruction puts it on disk, unless the read failed or
 * DiscardChanges dropped the change. Tests of the Settings functions that take no configuration
 * first install theirs through wxConfigBase::Set. Several tests put a folder, a pipe or damaged
 * bytes where the file should be and check that it survives.
 */
#include "ui/app/Settings.h"
#include "ui/app/UserFolders.h"

#include "ui/app/SettingsTestSupport.h"

#include <wx/log.h>

#include <csignal>
#include <functional>
#include <memory>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using SettingsTest::Fixture;
using SettingsTest::ReadBytes;
using SettingsTest::WriteBytes;

class PreferencesFileTest : public SettingsTest::TemporaryHome {
protected:
    std::string Path() const { return PreferencesFile().string(); }
};

// Runs `step` under a file size limit of 1 KiB, which stands in for a full disk (root ignores
// permissions); a write past it fails rather than ending the test. Call it in ASSERT_NO_FATAL_FAILURE.
void WithAFullDisk(const std::function<void()>& step) {
    // An assertion returns from this function alone, so the caller has to check for fatal failures
    // itself.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ ends the process by default; ignored, it lets the write return an error (EFBIG)
    // instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Lowering just the soft limit leaves the hard one in place, so an ordinary user can raise it
    // again.
    limited.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    step();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
}

TEST_F(PreferencesFileTest, FolderIsMadeAtOnceButTheFileOnlyWhenASettingIsWritten) {
    auto config = Settings::OpenPreferencesFile(Path());
    EXPECT_TRUE(std::filesystem::is_directory(DataFolder()));
    EXPECT_FALSE(std::filesystem::exists(PreferencesFile()));
    EXPECT_TRUE(config->Flush());
    EXPECT_FALSE(std::filesystem::exists(PreferencesFile()));

    config->Write("Engine/C3Port", 20001L);
    // Destroying the configuration writes the pending setting, with no call to Flush.
    config.reset();
    EXPECT_EQ(ReadBytes(PreferencesFile()), "[Engine]\nC3Port=20001\n");
    EXPECT_EQ(FilesIn(DataFolder()), std::vector<std::string>{"preferences.ini"});
}

TEST_F(PreferencesFileTest, ValuesReadBackAsWrittenWithoutExpandingEnvironmentReferences) {
    {
        auto config = Settings::OpenPreferencesFile(Path());
        // wxConfig expands such references on reading unless told otherwise, which would alter a
        // path that really contains a dollar sign.
        config->Write("Engine/C3Path", wxString("$HOME/Creatures 3"));
        // Outer spaces and quotes are what a plain key=value line would lose, so this checks they
        // are escaped and restored.
        config->Write("Engine/C3GameName", wxString("  padded \"quoted\"  "));
        config->Write("Engine/Windows", wxString("%APPDATA%\\Docking Station"));
        config->Write("Engine/ClassicSocket", true);
        // 2^32 + 5000, which would read back as 5000 if it passed through a 32-bit integer.
        config->Write("History/Wide", 4294972296L);
    }
    auto config = Settings::OpenPreferencesFile(Path());
    EXPECT_EQ(config->Read("Engine/C3Path", ""), "$HOME/Creatures 3");
    EXPECT_EQ(config->Read("Engine/C3GameName", ""), "  padded \"quoted\"  ");
    EXPECT_EQ(config->Read("Engine/Windows", ""), "%APPDATA%\\Docking Station");
    EXPECT_TRUE(config->ReadBool("Engine/ClassicSocket", false));
    EXPECT_EQ(config->ReadLong("History/Wide", 0), 4294972296L);
}

TEST_F(PreferencesFileTest, NewFileIsUtf8WithoutByteOrderMark) {
    {
        auto config = Settings::OpenPreferencesFile(Path());
        config->Write("Engine/C3GameName", wxString::FromUTF8("Cr\xC3\xA9"
                                                              "atures \xE2\x98\x83"));
    }
    // The whole file is compared, so a mark in front (EF BB BF) would show, as would é written as
    // the single byte E9.
    EXPECT_EQ(ReadBytes(PreferencesFile()), "[Engine]\nC3GameName=Cr\xC3\xA9"
                                            "atures \xE2\x98\x83\n");
}

struct EncodingCase {
    const char* fixture;
    const char* key;
    // Value expected under key, spelled in UTF-8 whatever encoding the sample uses.
    const char* utf8Value;
};

class PreferencesEncodingTest : public PreferencesFileTest,
                                public testing::WithParamInterface<EncodingCase> {};

// A file is read in the encoding it was found in and written back in it, so an unrelated change never
// turns its other values into something else.
TEST_P(PreferencesEncodingTest, FileReadsInItsEncodingAndIsWrittenBackInIt) {
    const EncodingCase& c = GetParam();
    const std::string original = Fixture(c.fixture);
    WriteBytes(PreferencesFile(), original);
    {
        auto config = Settings::OpenPreferencesFile(Path());
        EXPECT_TRUE(config->ReadError().empty());
        EXPECT_EQ(config->Read(c.key, ""), wxString::FromUTF8(c.utf8Value));
        // The value is unchanged, so a difference after the flush comes from the encoding or the
        // writing.
        config->Write(c.key, config->Read(c.key, ""));
        ASSERT_TRUE(config->Flush()) << config->WriteError();
    }
    const std::string written = ReadBytes(PreferencesFile());
    // In a UTF-16 little-endian file these two bytes are the mark FF FE, which tells the next
    // reader the encoding.
    EXPECT_EQ(written.substr(0, 2), original.substr(0, 2));
    auto again = Settings::OpenPreferencesFile(Path());
    EXPECT_EQ(again->Read(c.key, ""), wxString::FromUTF8(c.utf8Value));
}

INSTANTIATE_TEST_SUITE_P(Encodings, PreferencesEncodingTest,
                         testing::Values(EncodingCase{"utf8_non_ascii.ini", "Engine/C3GameName",
                                                      "Docking Station \xC3\xA9t\xC3\xA9 \xE2\x98\x83"},
                                         EncodingCase{"latin1_without_bom.ini", "Engine/C3Path",
                                                      "/home/b\xC3\xA9"
                                                      "b\xC3\xA9/Creatures"},
                                         EncodingCase{"utf16le_with_bom.ini", "Engine/C3GameName",
                                                      "Cr\xC3\xA9"
                                                      "atures 3"}));

TEST_F(PreferencesFileTest, LatinOneFileKeepsItsBytesAndTakesUtf8WhenAValueDoesNotFit) {
    const std::string original = Fixture("latin1_without_bom.ini");
    WriteBytes(PreferencesFile(), original);
    {
        auto config = Settings::OpenPreferencesFile(Path());
        // é is the single byte E9 in Latin-1, so writing the path back must not turn it into C3
        // A9.
        config->Write("Engine/C3Path", config->Read("Engine/C3Path", ""));
    }
    EXPECT_EQ(ReadBytes(PreferencesFile()), original);
    {
        auto config = Settings::OpenPreferencesFile(Path());
        // U+2603 lies beyond Latin-1's last character, U+00FF, so the file has to change its
        // encoding.
        config->Write("Engine/C3GameName", wxString::FromUTF8("\xE2\x98\x83"));
    }
    auto config = Settings::OpenPreferencesFile(Path());
    // The untouched path has to be converted along with it: a leftover E9 byte would not be valid
    // UTF-8 here.
    EXPECT_EQ(config->Read("Engine/C3Path", ""), wxString::FromUTF8("/home/b\xC3\xA9"
                                                                    "b\xC3\xA9/Creatures"));
    EXPECT_EQ(config->Read("Engine/C3GameName", ""), wxString::FromUTF8("\xE2\x98\x83"));
}

TEST_F(PreferencesFileTest, UnreadableFileIsReportedAndNeverReplaced) {
    // Silences logging while it lives, as the read and write errors are expected.
    wxLogNull quiet;
    const std::string original = Fixture("utf8_bom_with_invalid_bytes.ini");
    WriteBytes(PreferencesFile(), original);
    auto config = Settings::OpenPreferencesFile(Path());
    EXPECT_FALSE(config->ReadError().empty());
    EXPECT_EQ(config->Read("Engine/C3Port", 0L), 0L);
    config->Write("Engine/C3Port", 1L);
    EXPECT_FALSE(config->Flush());
    EXPECT_NE(config->WriteError().Find("were not saved"), wxNOT_FOUND) << config->WriteError();

    wxString error;
    // The Settings functions below work on the installed configuration, so ownership passes to
    // wxWidgets; Set returns the earlier one, to be deleted.
    delete wxConfigBase::Set(config.release());
    EXPECT_NE(Settings::SettingsReadError().Find("preferences.ini"), wxNOT_FOUND);
    EXPECT_EQ(Settings::SettingsNotice(),
              "Default settings in use: " + Settings::SettingsReadError() + ". The file is left as it is.");
    EXPECT_FALSE(Settings::FlushSettings(error));
    EXPECT_FALSE(error.empty());
    // Uninstalling destroys the configuration with its change still pending, so the comparison
    // below also covers a write by the destructor.
    delete wxConfigBase::Set(nullptr);
    EXPECT_EQ(ReadBytes(PreferencesFile()), original);
}

TEST_F(PreferencesFileTest, FolderInPlaceOfTheFileIsAReadError) {
    wxLogNull quiet;
    // The inner folder shows whether the tree was removed and made anew.
    std::filesystem::create_directories(PreferencesFile() / "inside");
    auto config = Settings::OpenPreferencesFile(Path());
    EXPECT_FALSE(config->ReadError().empty());
    config->Write("View/Appearance", wxString("dark"));
    EXPECT_FALSE(config->Flush());
    // Drops the change, so that destroying the configuration has nothing left to write.
    config->DiscardChanges();
    config.reset();
    EXPECT_TRUE(std::filesystem::is_directory(PreferencesFile() / "inside"));
}

TEST_F(PreferencesFileTest, PipeInPlaceOfTheFileNeitherBlocksNorIsReplaced) {
    wxLogNull quiet;
    std::filesystem::create_directories(DataFolder());
    ASSERT_EQ(::mkfifo(PreferencesFile().c_str(), 0600), 0);
    // No process opens the other end of the pipe, so a plain blocking open for reading would hang
    // the test here.
    auto config = Settings::OpenPreferencesFile(Path());
    EXPECT_FALSE(config->ReadError().empty());
    config->Write("View/Appearance", wxString("dark"));
    EXPECT_FALSE(config->Flush());
    config->DiscardChanges();
    EXPECT_TRUE(std::filesystem::is_fifo(PreferencesFile()));
}

TEST_F(PreferencesFileTest, FailedWriteIsReportedAndKeepsTheChangesPending) {
    auto config = Settings::OpenPreferencesFile(Path());
    config->Write("View/Appearance", wxString("dark"));
    // The folder is gone and a plain file stands in its place: nothing can be written below it.
    std::filesystem::remove_all(DataFolder());
    WriteBytes(DataFolder(), "not a folder");
    wxString error;
    delete wxConfigBase::Set(config.release());
    EXPECT_FALSE(Settings::FlushSettings(error));
    EXPECT_NE(error.Find("could not be saved"), wxNOT_FOUND) << error;
    auto* installed = dynamic_cast<Settings::PreferencesFile*>(wxConfigBase::Get(false));
    ASSERT_NE(installed, nullptr);
    EXPECT_TRUE(installed->HasUnsavedChanges());
    installed->DiscardChanges();
    EXPECT_EQ(ReadBytes(DataFolder()), "not a folder");
}

// A write cut short (here by a file size limit, as a full disk would) leaves the old file whole and no
// temporary file behind.
TEST_F(PreferencesFileTest, WriteCutShortLeavesTheOldFileWhole) {
    const std::string original = "[View]\nAppearance=dark\n";
    WriteBytes(PreferencesFile(), original);
    auto config = Settings::OpenPreferencesFile(Path());
    // 4096 characters are well past the 1024-byte limit, so the write fails partway.
    config->Write("Engine/C3Path", wxString('x', 4096));

    bool flushed = true;
    ASSERT_NO_FATAL_FAILURE(WithAFullDisk([&] { flushed = config->Flush(); }));

    EXPECT_FALSE(flushed);
    EXPECT_FALSE(config->WriteError().empty());
    EXPECT_EQ(ReadBytes(PreferencesFile()), original);
    EXPECT_EQ(FilesIn(DataFolder()), std::vector<std::string>{"preferences.ini"});
    // With the limit lifted, the change that stayed pending is written by a plain second flush.
    EXPECT_TRUE(config->Flush());
    EXPECT_EQ(Settings::OpenPreferencesFile(Path())->Read("Engine/C3Path", "").length(), 4096u);
}

// A file whose bytes the configuration cannot write back as they were (beyond line ends and empty
// lines, which carry no setting) is copied beside itself before anything replaces it; one it writes back
// as it was is not.
TEST_F(PreferencesFileTest, AFileThatCannotBeWrittenBackAsItWasIsCopiedFirst) {
    wxLogNull quiet;
    struct Case {
        // A std::string, because some cases hold a zero byte, which would end a C string.
        std::string bytes;
        bool copied;
    };
    // CRLF line ends, a missing last line end, blank lines, spaces around a key and a byte order
    // mark need no copy. A zero byte or a carriage return without a line feed does. The literal
    // with a zero byte is given a length, since the constructor would otherwise stop at that byte.
    const Case cases[] = {
        {"[Engine]\nC3Port=5\n", false},
        {"[Engine]\r\nC3Port=5\r\n", false},
        {"[Engine]\nC3Port=5", false},
        {"# mine\n\n\n[Engine]\n  C3Port = 5  \n\n", false},
        {"\xEF\xBB\xBF[Engine]\nC3Port=5\n", false},
        {Fixture("utf16le_with_bom.ini"), false},
        {Fixture("latin1_without_bom.ini"), false},
        {std::string("[Engine]\nC3GameName=Al\0bia\nC3Port=5\n", 37), true},
        {"[Engine]\nC3GameName=Al\rbia\nC3Port=5\n", true},
        {"[Engine]\rC3Port=5\n", true},
        {Fixture("malformed_lines.ini"), true}, // it holds a zero byte
    };
    for (const Case& c : cases) {
        // A copy left by the previous case would take the name .orig and spoil the file lists.
        std::filesystem::remove_all(DataFolder());
        WriteBytes(PreferencesFile(), c.bytes);
        {
            auto config = Settings::OpenPreferencesFile(Path());
            EXPECT_TRUE(config->ReadError().empty()) << c.bytes;
            config->Write("View/Appearance", wxString("dark"));
            ASSERT_TRUE(config->Flush()) << config->WriteError();
            if (c.copied) {
                EXPECT_EQ(config->KeptCopyNotice(),
                          "The settings file " + Path() +
                              " held bytes the settings cannot keep, such as a zero byte or a lone carriage "
                              "return; the file as it was is kept as " +
                              Path() + ".orig")
                    << c.bytes;
            } else {
                EXPECT_TRUE(config->KeptCopyNotice().empty()) << c.bytes;
            }
        }
        if (c.copied) {
            EXPECT_EQ(FilesIn(DataFolder()),
                      (std::vector<std::string>{"preferences.ini", "preferences.ini.orig"}));
            EXPECT_EQ(ReadBytes(PreferencesFile().string() + ".orig"), c.bytes);
        } else {
            EXPECT_EQ(FilesIn(DataFolder()), std::vector<std::string>{"preferences.ini"}) << c.bytes;
        }
        // Written back, the file reads clean at the next start: no second copy.
        auto again = Settings::OpenPreferencesFile(Path());
        EXPECT_EQ(again->Read("View/Appearance", ""), "dark");
        EXPECT_TRUE(again->KeptCopyNotice().empty()) << c.bytes;
    }
}

// An earlier copy is never replaced; and when no copy can be made, the file is never replaced either.
TEST_F(PreferencesFileTest, AnEarlierCopyIsKeptAndNoCopyMeansNoWrite) {
    wxLogNull quiet;
    const std::string lossy("[Engine]\nC3GameName=A\0b\n", 23);
    WriteBytes(PreferencesFile().string() + ".orig", "first copy");
    WriteBytes(PreferencesFile(), lossy);
    {
        auto config = Settings::OpenPreferencesFile(Path());
        // The copy already exists after opening, before a setting is written; .orig is taken, so
        // it gets the next free name.
        EXPECT_TRUE(config->KeptCopyNotice().EndsWith(" kept as " + Path() + ".orig.1"))
            << config->KeptCopyNotice();
        config->DiscardChanges();
    }
    EXPECT_EQ(ReadBytes(PreferencesFile().string() + ".orig"), "first copy");
    EXPECT_EQ(ReadBytes(PreferencesFile().string() + ".orig.1"), lossy);

    // A disk that takes no more bytes (a file size limit stands in for it, as root ignores permissions).
    std::filesystem::remove(PreferencesFile().string() + ".orig.1");
    // Needs a copy because of its zero byte, and at over 4096 bytes cannot get one under the
    // limit. substr(9) cuts off "[Engine]" and its line end, so the group is not opened twice.
    const std::string big = "[Engine]\nC3Path=" + std::string(4096, 'p') + "\n" + lossy.substr(9);
    WriteBytes(PreferencesFile(), big);
    std::unique_ptr<Settings::PreferencesFile> config;
    // Just the opening runs under the limit. By the time of Flush below the disk would take the
    // bytes, so its refusal comes from the missing copy.
    ASSERT_NO_FATAL_FAILURE(WithAFullDisk([&] { config = Settings::OpenPreferencesFile(Path()); }));
    // Unlike an unreadable file, this one was read: its settings apply, but saving is blocked.
    EXPECT_TRUE(config->ReadButNotCopied());
    EXPECT_NE(config->ReadError().Find("no copy of it could be made (Cannot write "), wxNOT_FOUND)
        << config->ReadError();
    EXPECT_EQ(config->Read("Engine/C3Path", "").length(), 4096u) << "its settings are still in force";
    config->Write("View/Appearance", wxString("dark"));
    EXPECT_FALSE(config->Flush());
    delete wxConfigBase::Set(config.release());
    EXPECT_TRUE(Settings::SettingsNotice().EndsWith(
        ". The file is left as it is, and changed settings are not saved."))
        << Settings::SettingsNotice();
    wxString error;
    EXPECT_FALSE(Settings::FlushSettings(error));
    EXPECT_EQ(ReadBytes(PreferencesFile()), big);
    EXPECT_EQ(FilesIn(DataFolder()), (std::vector<std::string>{"preferences.ini", "preferences.ini.orig"}));
    dynamic_cast<Settings::PreferencesFile*>(wxConfigBase::Get(false))->DiscardChanges();
}

TEST_F(PreferencesFileTest, MalformedLinesAreSkippedAndTheRestReads) {
    wxLogNull quiet;
    WriteBytes(PreferencesFile(), Fixture("malformed_lines.ini"));
    auto config = Settings::OpenPreferencesFile(Path());
    EXPECT_TRUE(config->ReadError().empty());
    EXPECT_EQ(config->ReadLong("Engine/ClassicPort", 0), 5000L);
    EXPECT_EQ(config->Read("View/Appearance", "system"), "dark");
    config->Write("Engine/C3Port", 1L);
    ASSERT_TRUE(config->Flush());
    auto again = Settings::OpenPreferencesFile(Path());
    EXPECT_EQ(again->ReadLong("Engine/C3Port", 0), 1L);
}

// Whatever bytes the file holds, opening, reading, writing and reading back give values or defaults.
TEST_F(PreferencesFileTest, ArbitraryBytesNeverBreakReadingOrWriting) {
    wxLogNull quiet;
    // A fixed seed gives the same bytes on each run, so a reported round can be repeated.
    std::mt19937 random(20240531);
    // Characters with a meaning in the file format, letters of group names, and bytes of broken or
    // genuine encodings, including those of byte order marks.
    const std::string alphabet = "[]=/\\\"#;\n\r\t %$ abcEngineView\xC3\xA9\xFF\xFE\xEF\xBB\xBF";
    for (int round = 0; round < 80; ++round) {
        std::string bytes;
        const int length = static_cast<int>(random() % 300);
        // About a quarter of the bytes are arbitrary; the rest come from the alphabet, so that the
        // parser meets brackets, equals signs and line ends often.
        for (int i = 0; i < length; ++i) {
            bytes += (random() % 4 == 0) ? static_cast<char>(random() % 256)
                                         : alphabet[random() % alphabet.size()];
        }
        WriteBytes(PreferencesFile(), bytes);
        auto config = Settings::OpenPreferencesFile(Path());
        (void)config->Read("View/Appearance", "system");
        (void)config->ReadLong("Engine/ClassicPort", 0);
        // The round number differs each time, so a value left from an earlier round cannot pass
        // for this one.
        config->Write("Engine/C3Port", static_cast<long>(round));
        const bool flushed = config->Flush();
        // Saving succeeds exactly when reading did: bytes that could not be read must not be
        // overwritten.
        EXPECT_EQ(flushed, config->ReadError().empty()) << "round " << round;
        config.reset();
        if (flushed) {
            auto again = Settings::OpenPreferencesFile(Path());
            // -1 is no round number, so a missing entry fails too.
            EXPECT_EQ(again->ReadLong("Engine/C3Port", -1), round) << "round " << round;
        }
    }
}

TEST_F(PreferencesFileTest, IntegersAreCheckedAgainstTheirRangeBeforeTheyAreNarrowed) {
    // The range asked for below is 0 to 5. B is 2^32 + 3, which would turn into a valid 3 if
    // narrowed first; C lies below the range and F above it; D is no number and E does not fit in
    // 64 bits.
    SettingsTest::WriteBytes(PreferencesFile(),
                             "[History]\nA=3\nB=4294967299\nC=-1\nD=three\nE=99999999999999999999\nF=7\n");
    auto config = Settings::OpenPreferencesFile(Path());
    EXPECT_EQ(Settings::ReadIntegerInRange(*config, "History/A", 0, 5), 3);
    EXPECT_EQ(Settings::ReadIntegerInRange(*config, "History/B", 0, 5), std::nullopt);
    EXPECT_EQ(Settings::ReadIntegerInRange(*config, "History/C", 0, 5), std::nullopt);
    EXPECT_EQ(Settings::ReadIntegerInRange(*config, "History/D", 0, 5), std::nullopt);
    EXPECT_EQ(Settings::ReadIntegerInRange(*config, "History/E", 0, 5), std::nullopt);
    EXPECT_EQ(Settings::ReadIntegerInRange(*config, "History/F", 0, 5), std::nullopt);
    EXPECT_EQ(Settings::ReadIntegerInRange(*config, "History/Missing", 0, 5), std::nullopt);
}

} // namespace
