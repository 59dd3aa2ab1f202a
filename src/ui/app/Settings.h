#pragma once
// The settings file, "preferences.ini": the toolkit's file configuration, read with automatic encoding
// detection and written back so that a crash or a full disk never leaves a half-written file.

#include <wx/convauto.h>
#include <wx/fileconf.h>
#include <wx/string.h>

#include <memory>
#include <optional>
#include <string>

namespace Settings {

// A file configuration whose changes reach the disk only through a temporary file in the same folder
// that is flushed, synced and renamed over the settings file, the folder synced after it. The toolkit's
// own write-back replaces the file without syncing it, so a crash soon after exit could leave it empty.
// What reading does with a file whose bytes cannot all be written back as they were.
enum class LossyFile {
    KeepCopy, // the user's file: copied beside itself, so that nothing of it is lost
    Refuse,   // a file of the program's own making: a read error, never copied
};

class PreferencesFile : public wxFileConfig {
public:
    // Reads the file when it exists; nothing is created until a setting is written and flushed.
    explicit PreferencesFile(const std::string& path, LossyFile lossy = LossyFile::KeepCopy);
    // Writes pending changes, as the toolkit does when it deletes its configuration object at exit.
    ~PreferencesFile() override;

    // Writes the whole configuration when anything changed since it was read or last written. False on
    // failure, with the reason in WriteError(); the file on disk is then as it was before.
    bool Flush(bool currentOnly = false) override;

    const std::string& Path() const { return path_; }
    // Empty when the file was absent or read; otherwise why it could not be read. Such a file is never
    // replaced by this object: what it held would be lost for the settings of one run.
    const wxString& ReadError() const { return readError_; }
    // Empty unless the file held what this object cannot write back as it was (a zero byte or a lone
    // carriage return, say): the file was then copied beside itself before anything could replace it,
    // and this says where.
    const wxString& KeptCopyNotice() const { return keptCopyNotice_; }
    // The read error is that such a file could not be copied: its settings are in force, but the file
    // is never replaced.
    bool ReadButNotCopied() const { return readButNotCopied_; }
    const wxString& WriteError() const { return writeError_; }
    bool HasUnsavedChanges() const { return dirty_; }
    // Forgets the pending changes, so that destroying the object writes nothing.
    void DiscardChanges() { dirty_ = false; }

    bool RenameEntry(const wxString& oldName, const wxString& newName) override;
    bool RenameGroup(const wxString& oldName, const wxString& newName) override;
    bool DeleteEntry(const wxString& key, bool deleteGroupIfEmpty = true) override;
    bool DeleteGroup(const wxString& key) override;
    // Empties the configuration; the file is emptied at the next flush rather than removed at once.
    bool DeleteAll() override;

protected:
    bool DoWriteString(const wxString& key, const wxString& value) override;
    bool DoWriteLong(const wxString& key, long value) override;
    bool DoWriteBinary(const wxString& key, const wxMemoryBuffer& buffer) override;

private:
    struct ParseGuard;
    // Reads the file while the guard is alive.
    PreferencesFile(const std::string& path, LossyFile lossy, std::unique_ptr<ParseGuard> guard);
    bool Changed(bool result);
    // The configuration as the file writer gives it, as UTF-8 before the file's own encoding is applied.
    bool SaveAsUtf8(std::string& utf8);
    // When what would be written differs from what the file holds in more than line ends and empty lines,
    // copies the file's bytes beside it (or, failing that, makes the file a read error).
    void KeepCopyIfLossy(const std::string& bytes, LossyFile lossy);

    std::string path_;
    // Primed with the file's bytes, so it has detected the same encoding the configuration was read with
    // and writes the file back in it (UTF-8 for a new file).
    wxConvAuto converter_;
    wxString readError_;
    wxString keptCopyNotice_;
    bool readButNotCopied_ = false;
    wxString writeError_;
    bool dirty_ = false;
};

// Creates the folder of the path with every missing parent when it does not exist, then opens the
// configuration over the path: no application or vendor name, no global file, the local file only, the
// automatic encoding converter. Environment references in values are kept as written, never expanded,
// so that every value reads back as it was stored. The caller owns the object.
std::unique_ptr<PreferencesFile> OpenPreferencesFile(const std::string& path,
                                                     LossyFile lossy = LossyFile::KeepCopy);

// Why the current configuration could not read its source at start-up (the settings file, or the
// registry store in a run that uses the registry); empty when it could. Start-up shows nothing itself,
// so the main window can tell the user that the settings in force are the defaults.
wxString SettingsReadError();

// What start-up tells the user about the settings in the status line: why they could not be read (the
// defaults are then in force and the file is left alone), or where a copy of a file that could not be
// written back as it was was kept. Empty when there is nothing to say.
wxString SettingsNotice();

// Writes the current configuration object's pending changes now. For the settings file, false with the
// reason when the write failed (the old file is then kept); the caller reports it to the user.
bool FlushSettings(wxString& error);

// An integer setting that lies within [minimum, maximum], checked in 64 bits before it is narrowed, so
// that a stored 4294972296 is refused rather than read as 5000. Empty when the entry is absent, is not a
// number or lies outside the range.
std::optional<int> ReadIntegerInRange(const wxConfigBase& config, const wxString& key, int minimum,
                                      int maximum);

} // namespace Settings
