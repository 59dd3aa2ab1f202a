#include "ui/app/Settings.h"

#include "platform/AtomicFile.h"
#include "platform/FileMoves.h"
#include "ui/app/RegistryConfig.h"

#include <wx/config.h>
#include <wx/mstream.h>

#include <cstring>
#include <filesystem>
#include <system_error>

namespace Settings {

namespace {

wxString PathText(const std::string& path) {
    wxString text = wxString::FromUTF8(path.data(), path.size());
    if (text.empty() && !path.empty())
        text = wxString(path.c_str(), *wxConvFileName);
    return text;
}

// UTF-8 for the toolkit's line writer, which measures each converted line with strlen: a zero character
// (only a file's garbage can hold one) would cut off the rest of its line and the line break with it,
// gluing the next line onto it. Zero characters are left out instead.
class LineConverter : public wxMBConvUTF8 {
public:
    size_t FromWChar(char* dst, size_t dstLen, const wchar_t* src, size_t srcLen = wxNO_LEN) const override {
        if (srcLen == wxNO_LEN)
            return wxMBConvUTF8::FromWChar(dst, dstLen, src, srcLen);
        std::wstring kept;
        kept.reserve(srcLen);
        for (size_t i = 0; i < srcLen; ++i) {
            if (src[i] != L'\0' || i + 1 == srcLen)
                kept.push_back(src[i]);
        }
        return wxMBConvUTF8::FromWChar(dst, dstLen, kept.data(), kept.size());
    }
    wxMBConv* Clone() const override { return new LineConverter(*this); }
};

enum class ReadResult { Absent, Read, Failed };

// Reads the whole file as bytes. A settings path that names something other than a regular file, or a
// file that cannot be read, is a failure: such a file must not be replaced by an empty configuration.
ReadResult ReadFileBytes(const std::string& path, std::string& bytes, wxString& error) {
    std::string reason;
    switch (Platform::ReadRegularFile(path, bytes, reason)) {
    case Platform::ReadResult::Read:
        return ReadResult::Read;
    case Platform::ReadResult::Absent:
        return ReadResult::Absent;
    case Platform::ReadResult::OpenFailed:
        error = wxString::Format("The settings file %s could not be opened: %s", PathText(path),
                                 wxString::FromUTF8(reason));
        return ReadResult::Failed;
    case Platform::ReadResult::NotRegularFile:
        error = wxString::Format("The settings file %s is not a regular file", PathText(path));
        return ReadResult::Failed;
    default:
        error = wxString::Format("The settings file %s could not be read: %s", PathText(path),
                                 wxString::FromUTF8(reason));
        return ReadResult::Failed;
    }
}

} // namespace

// The toolkit's parser checks malformed lines (an entry without a name) with debug assertions and then
// goes on; a damaged settings file must not bring up the assertion dialog at start-up.
struct PreferencesFile::ParseGuard {
    ParseGuard() : previous(wxSetAssertHandler(nullptr)) {}
    ~ParseGuard() { wxSetAssertHandler(previous); }
    ParseGuard(const ParseGuard&) = delete;
    ParseGuard& operator=(const ParseGuard&) = delete;
    wxAssertHandler_t previous;
};

PreferencesFile::PreferencesFile(const std::string& path, LossyFile lossy)
    : PreferencesFile(path, lossy, std::make_unique<ParseGuard>()) {}

PreferencesFile::PreferencesFile(const std::string& path, LossyFile lossy, std::unique_ptr<ParseGuard>)
    : wxFileConfig(wxEmptyString, wxEmptyString, PathText(path), wxEmptyString,
                   wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_RELATIVE_PATH, wxConvAuto()),
      path_(path) {
    // The destructor writes through Flush below; the toolkit's own write-back must not run after it.
    DisableAutoSave();
    SetExpandEnvVars(false);
    std::string bytes;
    if (ReadFileBytes(path, bytes, readError_) == ReadResult::Read && !bytes.empty()) {
        // The same detection the configuration ran while reading: a byte-order mark, else UTF-8, else
        // the fallback encoding.
        if (converter_.ToWChar(nullptr, 0, bytes.data(), bytes.size()) == wxCONV_FAILED)
            readError_ =
                wxString::Format("The settings file %s is not valid text in its encoding", PathText(path));
        else
            KeepCopyIfLossy(bytes, lossy);
    }
}

namespace {

// A text as the toolkit's file writer lays out its lines: every line break a line feed (a CR-LF pair
// read as one), no empty line, a line feed after the last line. A lone carriage return stays, since the
// reader takes it as a line break and the writer would not give it back.
std::wstring WrittenLayout(const wxString& text) {
    std::wstring lines;
    std::wstring line;
    const std::wstring all = text.ToStdWstring();
    for (std::size_t i = 0; i <= all.size(); ++i) {
        const bool end = i == all.size();
        if (!end && all[i] == L'\r' && i + 1 < all.size() && all[i + 1] == L'\n')
            continue;
        if (end || all[i] == L'\n') {
            if (!line.empty())
                lines += line + L'\n';
            line.clear();
        } else {
            line += all[i];
        }
    }
    return lines;
}

} // namespace

bool PreferencesFile::SaveAsUtf8(std::string& utf8) {
    wxMemoryOutputStream stream;
    if (!Save(stream, LineConverter()))
        return false;
    utf8.assign(stream.GetLength(), '\0');
    if (!utf8.empty())
        stream.CopyTo(utf8.data(), utf8.size());
    return true;
}

void PreferencesFile::KeepCopyIfLossy(const std::string& bytes, LossyFile lossy) {
    std::string utf8;
    if (!SaveAsUtf8(utf8))
        return;
    const wxString held(bytes.data(), converter_, bytes.size());
    if (WrittenLayout(wxString::FromUTF8(utf8.data(), utf8.size())) == WrittenLayout(held))
        return;
    if (lossy == LossyFile::Refuse) {
        readError_ =
            wxString::Format("The settings file %s holds bytes the settings cannot keep", PathText(path_));
        return;
    }
    // The next write would lose bytes of the user's file: it goes beside the file first, under a name
    // no earlier copy has.
    std::string reason = "no free name for it";
    for (int n = 0; n < 100; ++n) {
        const std::string copy = path_ + ".orig" + (n == 0 ? std::string() : "." + std::to_string(n));
        std::error_code error;
        if (std::filesystem::symlink_status(copy, error).type() != std::filesystem::file_type::not_found)
            continue;
        if (!Platform::WriteFileAtomically(copy, bytes, reason))
            break;
        keptCopyNotice_ =
            wxString::Format("The settings file %s held bytes the settings cannot keep, such as a "
                             "zero byte or a lone carriage return; the file as it was is kept as %s",
                             PathText(path_), PathText(copy));
        return;
    }
    readButNotCopied_ = true;
    readError_ =
        wxString::Format("The settings file %s holds bytes the settings cannot keep, and no copy of it "
                         "could be made (%s)",
                         PathText(path_), wxString::FromUTF8(reason));
}

PreferencesFile::~PreferencesFile() {
    Flush();
}

bool PreferencesFile::Flush(bool) {
    if (!dirty_)
        return true;
    if (!readError_.empty()) {
        writeError_ = readError_ + ", so the changed settings were not saved";
        return false;
    }
    // Serialise as UTF-8 first and convert afterwards: the toolkit's stream writer stops a line at its
    // first zero byte, which every UTF-16 text has.
    std::string utf8;
    if (!SaveAsUtf8(utf8)) {
        writeError_ =
            wxString::Format("The settings for %s could not be prepared for writing", PathText(path_));
        return false;
    }

    std::string bytes;
    const wxString text = wxString::FromUTF8(utf8.data(), utf8.size());
    if (!text.empty()) {
        const wxScopedCharBuffer encoded = text.mb_str(converter_);
        if (encoded.length() > 0) {
            std::size_t bomLength = 0;
            const wxBOM bom = converter_.GetBOM();
            const char* bomBytes = bom == wxBOM_None || bom == wxBOM_Unknown
                                       ? nullptr
                                       : wxConvAuto::GetBOMChars(bom, &bomLength);
            if (bomBytes != nullptr)
                bytes.assign(bomBytes, bomLength);
            bytes.append(encoded.data(), encoded.length());
        } else {
            // A value the file's old encoding cannot hold: UTF-8 keeps every setting, and reads back
            // as UTF-8 at the next start.
            bytes = utf8;
        }
    }

    std::string error;
    if (!Platform::WriteFileAtomically(path_, bytes, error)) {
        writeError_ = wxString::Format("The settings could not be saved: %s", wxString::FromUTF8(error));
        return false;
    }
    writeError_.clear();
    dirty_ = false;
    return true;
}

bool PreferencesFile::Changed(bool result) {
    if (result)
        dirty_ = true;
    return result;
}

bool PreferencesFile::RenameEntry(const wxString& oldName, const wxString& newName) {
    return Changed(wxFileConfig::RenameEntry(oldName, newName));
}

bool PreferencesFile::RenameGroup(const wxString& oldName, const wxString& newName) {
    return Changed(wxFileConfig::RenameGroup(oldName, newName));
}

bool PreferencesFile::DeleteEntry(const wxString& key, bool deleteGroupIfEmpty) {
    return Changed(wxFileConfig::DeleteEntry(key, deleteGroupIfEmpty));
}

bool PreferencesFile::DeleteGroup(const wxString& key) {
    return Changed(wxFileConfig::DeleteGroup(key));
}

bool PreferencesFile::DeleteAll() {
    // Removes the file at once, as the toolkit does; nothing is left to write.
    const bool result = wxFileConfig::DeleteAll();
    if (result) {
        dirty_ = false;
        readError_.clear();
        readButNotCopied_ = false;
    }
    return result;
}

bool PreferencesFile::DoWriteString(const wxString& key, const wxString& value) {
    return Changed(wxFileConfig::DoWriteString(key, value));
}

bool PreferencesFile::DoWriteLong(const wxString& key, long value) {
    return Changed(wxFileConfig::DoWriteLong(key, value));
}

bool PreferencesFile::DoWriteBinary(const wxString& key, const wxMemoryBuffer& buffer) {
    return Changed(wxFileConfig::DoWriteBinary(key, buffer));
}

std::unique_ptr<PreferencesFile> OpenPreferencesFile(const std::string& path, LossyFile lossy) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ignored;
    if (!folder.empty() && !std::filesystem::exists(folder, ignored))
        std::filesystem::create_directories(folder, ignored);
    return std::make_unique<PreferencesFile>(path, lossy);
}

wxString SettingsReadError() {
    wxConfigBase* config = wxConfigBase::Get(false);
    if (auto* file = dynamic_cast<PreferencesFile*>(config))
        return file->ReadError();
    if (auto* registry = dynamic_cast<RegistryConfig*>(config))
        return registry->LoadError();
    return wxString();
}

wxString SettingsNotice() {
    auto* file = dynamic_cast<PreferencesFile*>(wxConfigBase::Get(false));
    if (file != nullptr && file->ReadButNotCopied())
        return file->ReadError() + ". The file is left as it is, and changed settings are not saved.";
    const wxString error = SettingsReadError();
    if (!error.empty())
        return "Default settings in use: " + error + ". The file is left as it is.";
    return file != nullptr ? file->KeptCopyNotice() : wxString();
}

bool FlushSettings(wxString& error) {
    wxConfigBase* config = wxConfigBase::Get(false);
    if (config == nullptr)
        return true;
    if (auto* file = dynamic_cast<PreferencesFile*>(config)) {
        if (file->Flush())
            return true;
        error = file->WriteError();
        return false;
    }
    if (auto* registry = dynamic_cast<RegistryConfig*>(config)) {
        const wxString reason =
            registry->WriteError().empty() ? registry->LoadError() : registry->WriteError();
        if (registry->Flush())
            return true;
        error = "The settings could not be saved: " + reason;
        return false;
    }
    if (!config->Flush()) {
        error = "The settings could not be saved";
        return false;
    }
    return true;
}

std::optional<int> ReadIntegerInRange(const wxConfigBase& config, const wxString& key, int minimum,
                                      int maximum) {
    static_assert(sizeof(long) == sizeof(long long), "settings integers are read in 64 bits");
    long value = 0;
    if (!config.Read(key, &value) || value < minimum || value > maximum)
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace Settings
