/*
 * Runs CAOS scripts in Creatures 1 and 2 through OLE automation. The public methods keep the
 * settings, the last error and the connected flag on the calling thread, while the automation
 * calls go as jobs to one worker thread that owns the COM state. RunOnWorker queues a job and
 * waits with a time-out; ConnectJob finds the game and learns how it takes scripts, and ExecuteJob
 * then runs one script that way. Results travel in shared objects, so a call that outlives its
 * caller's wait still writes to live memory. Text conversion and process counting serve those
 * jobs.
 */
#include "engine/connection/OleConnection.h"

#include "engine/connection/ClassicSocketConnection.h"
#include "labels/Windows1252.h"
#include "platform/AsciiText.h"
#include "platform/Process.h"
#include "platform/RegistryStore.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace CreatureConnection {

using Platform::AutomationBackend;
using Platform::AutomationObject;
using Platform::AutomationVariant;

using Platform::HResult;
namespace Hr = Platform::Hr;

namespace {

// How scripts reach the game: FireCommand at a DISPID, or the four Creatures 1 macro methods.
struct DispatchInfo {
    // The default 10 is used as it stands for Creatures 2, and for Creatures 1 when looking up
    // FireCommand fails with anything but an unknown name.
    std::int32_t fireCommandId = 10;
    bool macroMode = false;
    std::int32_t createMacroId = -1;
    std::int32_t loadMacroId = -1;
    std::int32_t requestMacroId = -1;
    std::int32_t destroyMacroId = -1;
};

// The COM state of the worker thread; it lives on that thread's stack.
struct ComSession {
    AutomationBackend* backend = nullptr;
    HResult coinitResult = Hr::Fail;
    std::shared_ptr<AutomationObject> dispatch;
    DispatchInfo current;
    // The cached fields let a later connect to the same Creatures 1 process skip the name lookups.
    // Id and creation time are compared together, because a process id can be reused after its
    // process ends.
    std::uint32_t cachedProcessId = 0; // 0: no cache
    std::uint64_t cachedCreationTime = 0;
    DispatchInfo cached;
};

struct ConnectResult {
    bool ok = false;
    GameKind game = GameKind::None;
    std::string error;
};

// Outcome of one script. ran stays false when the worker holds no dispatch object; hr and step
// describe a failed automation call; error holds a refusal by the game; ok is the game's own
// verdict, which Execute turns into status 0 or -1.
struct InvokeResult {
    bool ran = false;
    HResult hr = Hr::Fail;
    const char* step = "Invoke";
    bool ok = false;
    std::string reply;
    std::string error;
};

struct WorkerJob {
    std::uint64_t id = 0;
    std::function<void(ComSession&)> run;
};

std::string Hex(HResult hr) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned>(hr));
    return buffer;
}

// "%s failed for %s (HRESULT: 0x%08X)"
std::string FailedFor(const std::string& step, const std::string& progId, HResult hr) {
    return step + " failed for " + progId + " (HRESULT: " + Hex(hr) + ")";
}

std::string Utf8FromWide(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate followed by a low one makes one character: D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600. A surrogate without its partner becomes U+FFFD.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        Platform::AppendUtf8(out, c);
    }
    return out;
}

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c >= 0x10000) {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
        out += static_cast<char16_t>(c);
    }
}

// UTF-8 decoding with U+FFFD for each malformed sequence, as a conversion of Windows without
// MB_ERR_INVALID_CHARS does.
std::u16string WideFromUtf8(const std::string& bytes) {
    std::u16string out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out += static_cast<char16_t>(b);
            ++i;
            continue;
        }
        std::size_t extra = 0;
        char32_t c = 0;
        if ((b & 0xE0) == 0xC0) {
            extra = 1;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            c = b & 0x07;
        }
        // extra is 0 for a stray continuation byte or an invalid lead byte. The subtraction cannot
        // wrap, because i is below the size here, and the check keeps bytes[i + k] inside the
        // string.
        bool good = extra != 0 && bytes.size() - i - 1 >= extra;
        for (std::size_t k = 1; good && k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
            good = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        static const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms, surrogates and values beyond Unicode. Only one byte is skipped,
        // so decoding resumes at the very next one: C0 80 decodes to 0, below the minimum 0x80,
        // and gives two U+FFFD, one for each byte.
        if (!good || c < minimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        AppendUtf16(out, c);
        i += extra + 1;
    }
    return out;
}

// The script as the game receives it: the text before its first NUL, through the ANSI code page.
std::u16string ScriptAsWide(const std::string& script) {
    const std::string text = script.substr(0, script.find('\0'));
    std::u16string wide;
    // An empty script, or one the code page cannot decode, becomes empty text; the failure is not
    // reported.
    if (!CodePageToWide(text, SystemAnsiCodePage(), wide)) {
        wide.clear();
    }
    return wide;
}

std::string GameName(GameKind game) {
    return ClassicGameName(game);
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Text conversion

bool CodePageToWide(const std::string& bytes, std::uint32_t codePage, std::u16string& wide) {
    // Replaces wide with the decoded bytes and returns false, with wide empty, for empty input,
    // for an unsupported code page, or for a byte of 0x80 or more in code page 20127. Callers
    // therefore cannot tell an empty input from a failed conversion by the result alone.
    wide.clear();
    if (bytes.empty()) {
        return false;
    }
    switch (codePage) {
    case 1252:
        for (const char c : bytes) {
            AppendUtf16(wide, Windows1252ToUnicode(static_cast<unsigned char>(c)));
        }
        return true;
    case 28591:
        for (const char c : bytes) {
            wide += static_cast<char16_t>(static_cast<unsigned char>(c));
        }
        return true;
    case 20127:
        for (const char c : bytes) {
            if (static_cast<unsigned char>(c) >= 0x80) {
                wide.clear();
                return false;
            }
            wide += static_cast<char16_t>(c);
        }
        return true;
    case 65001:
        wide = WideFromUtf8(bytes);
        return true;
    default:
        return false;
    }
}

std::string WideToCodePage(const std::u16string& text, std::uint32_t codePage) {
    if (text.empty()) {
        return {};
    }
    if (codePage == 65001) {
        return Utf8FromWide(text);
    }
    if (codePage != 1252 && codePage != 28591 && codePage != 20127) {
        return {};
    }
    // Characters the code page lacks become "?", the default character of a Windows conversion.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            ++i;
            out += '?';
            continue;
        }
        int byte = -1;
        if (codePage == 20127) {
            byte = c < 0x80 ? c : -1;
        } else if (codePage == 28591) {
            byte = c < 0x100 ? c : -1;
        } else if (c < 0x80 || (c >= 0xA0 && c < 0x100)) {
            byte = c;
        } else {
            // Code page 1252 differs from Latin-1 only in 0x80 to 0x9F, so those 32 bytes are
            // searched for the one that decodes to c; U+20AC is found at 0x80.
            for (int b = 0x80; b < 0xA0; ++b) {
                if (Windows1252ToUnicode(static_cast<unsigned char>(b)) == c) {
                    byte = b;
                    break;
                }
            }
        }
        out += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return out;
}

std::uint32_t ReadAnsiCodePage(const Platform::RegistryStore& store) {
    const auto value =
        store.GetValue("HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage", "ACP");
    // A text value read into a buffer of 32 bytes: a longer one does not fit and reads as absent.
    if (value &&
        (value->type == Platform::RegistryType::String ||
         value->type == Platform::RegistryType::ExpandString) &&
        value->text.size() < 32) {
        unsigned long number = 0;
        const char* first = value->text.data();
        const char* last = first + value->text.size();
        while (first != last && (*first == ' ' || *first == '\t')) {
            ++first;
        }
        // Only the leading digits count, so "1252 " reads as 1252, and text that starts with no
        // digit falls through to the default. The upper bound matters where unsigned long has 64
        // bits.
        if (std::from_chars(first, last, number).ec == std::errc() && number > 0 && number <= 0xFFFFFFFFul) {
            return static_cast<std::uint32_t>(number);
        }
    }
    // Neither the locale query nor GetACP of Windows exists here; their answer on a Western system is the
    // code page the games were made for.
    return 1252;
}

std::uint32_t SystemAnsiCodePage() {
    // Read once per process and kept, so a registry change made while the program runs has no
    // effect until it restarts. The language runs this initialisation once even when several
    // threads arrive together, which matters because worker threads call this too.
    static const std::uint32_t codePage = [] {
        const std::string path = Platform::RegistryStore::DefaultPath();
        if (path.empty()) {
            return static_cast<std::uint32_t>(1252);
        }
        Platform::RegistryStore store(path);
        std::string error;
        store.Load(error);
        return ReadAnsiCodePage(store);
    }();
    return codePage;
}

// ---------------------------------------------------------------------------------------------------
// Processes

GameProcessCount CountGameProcesses(AutomationBackend& backend, const std::string& exeName) {
    auto sameName = [](const std::string& a, const std::string& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    };
    GameProcessCount count;
    const int own = backend.OwnElevation();
    for (const Platform::AutomationProcess& process : backend.ListProcesses()) {
        bool match = sameName(process.exeName, exeName);
        // A name holding "~" may be a shortened 8.3 name, so the file name of the full image path
        // is compared as well.
        if (!match && process.exeName.find('~') != std::string::npos) {
            const std::size_t slash = process.fullImagePath.find_last_of("\\/");
            const std::string base =
                slash == std::string::npos ? process.fullImagePath : process.fullImagePath.substr(slash + 1);
            match = sameName(base, exeName);
        }
        if (!match) {
            continue;
        }
        count.count += 1;
        // The id and creation time survive only while there is exactly one match. From the second
        // match on they are 0, because it would be unclear which process answers. Elevation,
        // below, is compared only when both values are non-zero.
        if (count.count == 1) {
            count.firstProcessId = process.processId;
            count.firstCreationTime = process.creationTime;
        } else {
            count.firstProcessId = 0;
            count.firstCreationTime = 0;
        }
        if (process.elevation != 0 && own != 0 && process.elevation != own) {
            count.elevationMismatches += 1;
        }
    }
    return count;
}

// ---------------------------------------------------------------------------------------------------
// The worker

struct OLEConnection::Worker {
    // The worker is shared by the connection and the thread, each with its own reference, so that
    // either may end first. This mutex guards the queue, the ids and the two flags. Ids only rise
    // and jobs run in queue order, so a waiter can test completedJobId >= id.
    std::mutex mutex;
    std::condition_variable condition; // a job finished, or the thread exited
    std::condition_variable wake;      // a job was queued, or a stop requested
    std::deque<WorkerJob> jobs;
    std::uint64_t nextJobId = 0;
    std::uint64_t completedJobId = 0;
    bool stopRequested = false;
    bool exited = false;
    std::thread thread;
};

namespace {

using Worker = OLEConnection::Worker;

// Returns JobFinished, or one of two time-out codes that tell whether the job had started. The
// lock is released while waiting, so the worker can take the job.
int RunOnWorker(Worker& worker, std::function<void(ComSession&)> job, std::uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(worker.mutex);
    const std::uint64_t id = ++worker.nextJobId;
    worker.jobs.push_back(WorkerJob{id, std::move(job)});
    worker.wake.notify_one();
    const bool finished = worker.condition.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                                    [&] { return worker.completedJobId >= id; });
    if (finished) {
        return JobFinished;
    }
    const auto queued = std::find_if(worker.jobs.begin(), worker.jobs.end(),
                                     [id](const WorkerJob& entry) { return entry.id == id; });
    if (queued != worker.jobs.end()) {
        // A job that has not started is removed and will never run. One that is running cannot be
        // stopped, so it goes on after this returns, and whatever it captured must outlive the
        // caller.
        worker.jobs.erase(queued);
        return JobTimedOutQueued;
    }
    return JobTimedOutRunning;
}

// The thread's body. A stop is honoured only once the queue is empty, so jobs queued before it still run.
// The wait for work is the standard condition variable: this system has no window messages to pump.
void WorkerThreadMain(const std::shared_ptr<Worker>& worker,
                      const std::shared_ptr<AutomationBackend>& backend) {
    ComSession session;
    session.backend = backend.get();
    session.coinitResult = backend->InitializeThread();
    for (;;) {
        WorkerJob job;
        {
            std::unique_lock<std::mutex> lock(worker->mutex);
            worker->wake.wait(lock, [&] { return !worker->jobs.empty() || worker->stopRequested; });
            if (worker->jobs.empty()) {
                break;
            }
            job = std::move(worker->jobs.front());
            worker->jobs.pop_front();
        }
        // Runs without the lock, so callers can queue work or give up waiting while an automation
        // call is stuck.
        job.run(session);
        {
            std::lock_guard<std::mutex> lock(worker->mutex);
            worker->completedJobId = job.id;
        }
        worker->condition.notify_all();
    }
    // The object must be released on this thread and before UninitializeThread, which would
    // otherwise close COM while a reference is still held.
    session.dispatch.reset();
    session.current = DispatchInfo();
    session.cached = DispatchInfo();
    if (!Platform::Failed(session.coinitResult)) {
        backend->UninitializeThread();
    }
    {
        std::lock_guard<std::mutex> lock(worker->mutex);
        worker->exited = true;
    }
    worker->condition.notify_all();
}

// One macro method with its two by-reference arguments.
HResult InvokeMacroMethod(AutomationObject& dispatch, std::int32_t dispid, AutomationVariant& first,
                          AutomationVariant& second, bool& returnedTrue) {
    // The call works on copies; afterwards the possibly changed values go back to the caller with
    // byReference cleared, so the macro handle can be passed on to the next method. returnedTrue
    // needs both a successful call and a true Bool result.
    std::vector<AutomationVariant> arguments{first, second};
    arguments[0].byReference = true;
    arguments[1].byReference = true;
    AutomationVariant result;
    const HResult hr = dispatch.Invoke(dispid, arguments, result);
    if (arguments.size() == 2) {
        first = arguments[0];
        second = arguments[1];
        first.byReference = false;
        second.byReference = false;
    }
    returnedTrue =
        !Platform::Failed(hr) && result.type == AutomationVariant::Type::Bool && result.number != 0;
    return hr;
}

// Tries each candidate game until one connects, leaving its object in session.dispatch. Each
// failed candidate overwrites result.error, so when no game was named and both fail, the message
// is the one for Creatures 1, which is tried last. Once COM is up, any earlier object is dropped
// first, including one left by a connect whose caller had timed out.
void ConnectJob(ComSession& session, ConnectResult& result, GameKind game) {
    if (Platform::Failed(session.coinitResult)) {
        const std::string reason = session.backend->UnavailableReason();
        result.error = !reason.empty()
                           ? reason
                           : "COM initialization failed (HRESULT: " + Hex(session.coinitResult) + ")";
        return;
    }
    session.dispatch.reset();
    session.current = DispatchInfo();
    const std::vector<GameKind> candidates =
        IsClassicGame(game) ? std::vector<GameKind>{game}
                            : std::vector<GameKind>{GameKind::Creatures2, GameKind::Creatures1};
    for (const GameKind g : candidates) {
        const std::string progId = g == GameKind::Creatures1 ? "SFC.OLE" : "SFC2.OLE";
        const std::string exeName = g == GameKind::Creatures1 ? "Creatures.exe" : "Creatures2.exe";
        const std::string name = GameName(g);

        std::string classId;
        HResult hr =
            session.backend->ClassIdFromProgId(std::u16string(progId.begin(), progId.end()), classId);
        if (Platform::Failed(hr)) {
            result.error = FailedFor("CLSIDFromProgID", progId, hr);
            continue;
        }
        std::shared_ptr<AutomationObject> object;
        // Stays 0 when GetActiveObject finds the game, since that path never learns which process
        // answered; the cache is then neither used nor filled.
        std::uint32_t identityId = 0;
        std::uint64_t identityTime = 0;
        hr = session.backend->GetActiveObject(classId, object);
        if (Platform::Failed(hr) || !object) {
            // CreateLocalServer is reached only when a process of the game exists; otherwise the
            // attempt ends with "is not running".
            const GameProcessCount count = CountGameProcesses(*session.backend, exeName);
            if (count.count == 0) {
                result.error = progId + " is not running";
                continue;
            }
            if (count.count == count.elevationMismatches) {
                result.error = session.backend->OwnElevation() == 2
                                   ? "This program is running as administrator and " + name + " isn't"
                                   : name + " is running as administrator and this program isn't";
                result.error += ". Both must match. It's recommended to *not* run as administrator.";
                continue;
            }
            object.reset();
            hr = session.backend->CreateLocalServer(classId, object);
            if (Platform::Failed(hr) || !object) {
                result.error = FailedFor("CoCreateInstance", progId, Platform::Failed(hr) ? hr : Hr::Fail);
                if (hr == Hr::ElevationRequired) {
                    result.error +=
                        ". " + name +
                        " is set to run as administrator. Either run it as a normal user (recommended) or "
                        "run this program as administrator.";
                }
                continue;
            }
            identityId = count.firstProcessId;
            identityTime = count.firstCreationTime;
        }
        hr = object->Run();
        if (Platform::Failed(hr)) {
            result.error = FailedFor("OleRun", progId, hr);
            continue;
        }
        std::shared_ptr<AutomationObject> dispatch;
        hr = object->QueryDispatch(dispatch);
        object.reset();
        if (Platform::Failed(hr) || !dispatch) {
            result.error =
                FailedFor("QueryInterface(IDispatch)", progId, Platform::Failed(hr) ? hr : Hr::Fail);
            continue;
        }
        session.dispatch = dispatch;
        // Creatures 2 needs no lookup: session.current was reset above, so scripts go to the
        // default id 10.
        if (g == GameKind::Creatures2) {
            result.ok = true;
            result.game = GameKind::Creatures2;
            return;
        }
        if (identityId != 0 && identityId == session.cachedProcessId &&
            identityTime == session.cachedCreationTime) {
            session.current = session.cached;
            result.ok = true;
            result.game = GameKind::Creatures1;
            return;
        }
        session.current = DispatchInfo();
        std::int32_t dispid = 0;
        hr = dispatch->GetIdOfName("FireCommand", dispid);
        if (!Platform::Failed(hr)) {
            session.current.fireCommandId = dispid;
        } else if (hr == Hr::UnknownName) {
            // Only an unknown FireCommand leads to the macro methods. All four ids must be found,
            // or the object is dropped and the candidate fails.
            static const char* const names[] = {"CreateMacro", "LoadMacro", "RequestMacro", "DestroyMacro"};
            std::int32_t* const ids[] = {&session.current.createMacroId, &session.current.loadMacroId,
                                         &session.current.requestMacroId, &session.current.destroyMacroId};
            bool found = true;
            for (int i = 0; i < 4 && found; ++i) {
                hr = dispatch->GetIdOfName(names[i], *ids[i]);
                if (Platform::Failed(hr)) {
                    result.error = FailedFor(std::string("Looking up ") + names[i], "SFC.OLE", hr);
                    found = false;
                }
            }
            if (!found) {
                session.dispatch.reset();
                session.current = DispatchInfo();
                continue;
            }
            session.current.macroMode = true;
        } else {
            // Any other lookup error still counts as connected, with the default id 10. The cache
            // is emptied so that the next connect asks again.
            session.cachedProcessId = 0;
            session.cachedCreationTime = 0;
            result.ok = true;
            result.game = GameKind::Creatures1;
            return;
        }
        // Remember how this process takes scripts, but only when it is certainly the one asked.
        session.cachedProcessId = 0;
        session.cachedCreationTime = 0;
        if (identityId != 0) {
            // Counts again because the game may have ended or a second copy started during the
            // lookups; the result is kept only if there is one process with the same id and
            // creation time.
            const GameProcessCount again = CountGameProcesses(*session.backend, "Creatures.exe");
            if (again.count == 1 && again.firstProcessId == identityId &&
                again.firstCreationTime == identityTime) {
                session.cachedProcessId = identityId;
                session.cachedCreationTime = identityTime;
                session.cached = session.current;
            }
        }
        result.ok = true;
        result.game = GameKind::Creatures1;
        return;
    }
}

// The largest reply Creatures 1 hands back through its macro methods.
constexpr std::size_t kMacroReplyBuffer = 16384;

// Leaves ran false without an object. Outside macro mode a single Invoke sends the script and gets
// the reply in its third argument. In macro mode the script passes through CreateMacro, LoadMacro,
// RequestMacro and DestroyMacro in that order, and step names the call whose failure hr reports.
void ExecuteJob(ComSession& session, InvokeResult& result, const std::string& script) {
    if (!session.dispatch) {
        return;
    }
    result.ran = true;
    AutomationObject& dispatch = *session.dispatch;
    if (!session.current.macroMode) {
        std::vector<AutomationVariant> arguments{AutomationVariant::I2(1),
                                                 AutomationVariant::Text(ScriptAsWide(script)),
                                                 AutomationVariant::NullBstr()};
        arguments[2].byReference = true;
        AutomationVariant returned;
        result.hr = dispatch.Invoke(session.current.fireCommandId, arguments, returned);
        if (!Platform::Failed(result.hr)) {
            // The game's Boolean result is separate from the call's success: a false one still
            // delivers the reply, and Execute reports status -1.
            result.ok = returned.type == AutomationVariant::Type::Bool && returned.number != 0;
            if (arguments.size() == 3 && arguments[2].type == AutomationVariant::Type::Bstr &&
                arguments[2].bstr) {
                std::u16string text = Platform::Utf16FromBytes(*arguments[2].bstr);
                text = text.substr(0, text.find(u'\0'));
                if (!text.empty()) {
                    result.reply = Utf8FromWide(text);
                }
            }
        }
        return;
    }

    result.step = "CreateMacro";
    AutomationVariant code = AutomationVariant::I2(1);
    AutomationVariant macro = AutomationVariant::I4(0);
    bool created = false;
    result.hr = InvokeMacroMethod(dispatch, session.current.createMacroId, code, macro, created);
    if (Platform::Failed(result.hr)) {
        return;
    }
    if (!created || macro.type != AutomationVariant::Type::I4 || macro.number == 0) {
        result.error = "Creatures 1 could not create a macro to run the script";
        return;
    }
    bool requested = false;
    {
        // Here the script goes out as ANSI bytes ended by a NUL, unlike the UTF-16 text given to
        // FireCommand.
        std::string bytes = WideToCodePage(ScriptAsWide(script), SystemAnsiCodePage());
        bytes += '\0';
        AutomationVariant text = AutomationVariant::Bytes(std::move(bytes));
        result.step = "LoadMacro";
        bool accepted = false;
        result.hr = InvokeMacroMethod(dispatch, session.current.loadMacroId, macro, text, accepted);
        if (!Platform::Failed(result.hr) && accepted) {
            result.step = "RequestMacro";
            AutomationVariant buffer = AutomationVariant::Bytes(std::string(kMacroReplyBuffer, '\0'));
            result.hr = InvokeMacroMethod(dispatch, session.current.requestMacroId, macro, buffer, requested);
            if (!Platform::Failed(result.hr) && buffer.type == AutomationVariant::Type::Bstr && buffer.bstr) {
                const std::string& raw = *buffer.bstr;
                // The buffer starts as zeros, so the reply ends at the first NUL; one that fills
                // all 16384 bytes is taken whole.
                const std::string bytesOut = raw.substr(0, raw.find('\0'));
                std::u16string wide;
                if (!bytesOut.empty() && CodePageToWide(bytesOut, SystemAnsiCodePage(), wide)) {
                    result.reply = Utf8FromWide(wide);
                }
            }
        } else if (!Platform::Failed(result.hr)) {
            result.error = "Creatures 1 did not accept the script";
        }
    }
    AutomationVariant empty;
    bool destroyed = false;
    // Runs whether or not the script was loaded or requested, so that a created macro is not left
    // behind in the game. Its HRESULT is dropped and result.hr keeps the earlier one; a failed
    // destroy shows only as ok being false.
    InvokeMacroMethod(dispatch, session.current.destroyMacroId, macro, empty, destroyed);
    result.ok = requested && destroyed;
}

} // namespace

std::string WorkerTimeoutMessage(bool stillQueued, GameKind game, int timeoutMs) {
    if (stillQueued) {
        return GameName(game) + " has not answered an earlier request that timed out";
    }
    return GameName(game) + " did not respond within " + std::to_string(timeoutMs) + " ms";
}

// ---------------------------------------------------------------------------------------------------
// The connection

OLEConnection::OLEConnection(std::shared_ptr<AutomationBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) {
        backend_ = Platform::SystemAutomationBackend();
    }
}

OLEConnection::~OLEConnection() {
    if (!worker_) {
        return;
    }
    const int timeout = record_.settings.replyTimeoutMs > 0 ? record_.settings.replyTimeoutMs : 5000;
    std::unique_lock<std::mutex> lock(worker_->mutex);
    worker_->stopRequested = true;
    // Pending jobs are dropped, even a queued Disconnect, since the thread releases its object
    // when it ends. Only the job in hand can delay the exit, and the wait for it is limited to the
    // reply time-out.
    worker_->jobs.clear();
    worker_->wake.notify_all();
    const bool exited = worker_->condition.wait_for(lock, std::chrono::milliseconds(timeout),
                                                    [this] { return worker_->exited; });
    lock.unlock();
    if (exited) {
        worker_->thread.join();
    } else {
        // It finishes the call in hand on its own, holding its own reference to the worker.
        worker_->thread.detach();
    }
}

bool OLEConnection::Connect() {
    if (connected_) {
        return true;
    }
    record_.BeginConnect();
    if (!worker_) {
        // The worker starts on first use and is kept for later connects. worker_ is set only after
        // the thread has started, so a failed start is tried anew next time and the destructor
        // never joins a thread that does not exist.
        auto worker = std::make_shared<Worker>();
        try {
            worker->thread = std::thread(WorkerThreadMain, worker, backend_);
        } catch (const std::system_error&) {
            record_.Fail("Failed to start the COM worker thread");
            return false;
        }
        worker_ = std::move(worker);
    }
    const int timeout = record_.settings.connectTimeoutMs > 0 ? record_.settings.connectTimeoutMs
                        : record_.settings.replyTimeoutMs > 0 ? record_.settings.replyTimeoutMs
                                                              : 5000;
    auto result = std::make_shared<ConnectResult>();
    const GameKind game = record_.settings.classicGame;
    const int outcome = RunOnWorker(
        *worker_, [result, game](ComSession& session) { ConnectJob(session, *result, game); },
        static_cast<std::uint32_t>(timeout));
    if (outcome != JobFinished) {
        record_.Fail(WorkerTimeoutMessage(outcome == JobTimedOutQueued, game, timeout));
        return false;
    }
    if (result->ok) {
        servedGame_ = result->game;
        connected_ = true;
        record_.MarkConnected();
        return true;
    }
    record_.Fail(result->error);
    return false;
}

void OLEConnection::Disconnect() {
    if (worker_) {
        // Queues the release without waiting, because the object has to be dropped on the worker
        // thread and a stuck call must not block the caller. A following Connect queues behind it.
        std::lock_guard<std::mutex> lock(worker_->mutex);
        const std::uint64_t id = ++worker_->nextJobId;
        worker_->jobs.push_back(WorkerJob{id, [](ComSession& session) {
                                              session.dispatch.reset();
                                              session.current = DispatchInfo();
                                          }});
        worker_->wake.notify_one();
    }
    connected_ = false;
    record_.MarkIdle();
}

bool OLEConnection::IsConnected() {
    return connected_;
}

// Connects if needed, runs the script on the worker and then applies one closing rule: the
// connection stays open only if it was open before the call and keepOpen is set. A call that had
// to connect therefore also disconnects, even with keepOpen.
bool OLEConnection::Execute(const std::string& script, std::string& reply, int& status) {
    const bool wasConnected = connected_;
    if (!connected_ && !Connect()) {
        return false;
    }
    const bool keepOpen = record_.settings.keepOpen;
    auto release = [&] {
        if (!(wasConnected && keepOpen)) {
            Disconnect();
        }
    };
    const int timeout = record_.settings.replyTimeoutMs > 0 ? record_.settings.replyTimeoutMs : 5000;
    auto result = std::make_shared<InvokeResult>();
    const int outcome = RunOnWorker(
        *worker_, [result, script](ComSession& session) { ExecuteJob(session, *result, script); },
        static_cast<std::uint32_t>(timeout));
    if (outcome != JobFinished) {
        record_.error.message = WorkerTimeoutMessage(outcome == JobTimedOutQueued, servedGame_, timeout);
        status = -1;
        // After a time-out the connection is closed whatever keepOpen says, because the late job
        // may still be using the session.
        Disconnect();
        return false;
    }
    if (!result->ran) {
        // status is not touched on this path, nor when Connect fails.
        record_.error.message = "No dispatch interface";
        release();
        return false;
    }
    if (Platform::Failed(result->hr)) {
        record_.error.message = std::string(result->step) + " failed (HRESULT: " + Hex(result->hr) + ")";
        release();
        status = -1;
        return false;
    }
    if (!result->error.empty()) {
        record_.error.message = result->error;
        release();
        status = -1;
        return false;
    }
    reply = result->reply;
    lastReplySize_ = reply.size();
    record_.error.lastReply = reply;
    // A script the game answered with false is still a delivered reply: true is returned, with
    // status -1.
    status = result->ok ? 0 : -1;
    release();
    return true;
}

bool OLEConnection::Ping() {
    // Execute would connect by itself, so this check keeps a ping from opening a connection.
    if (!connected_) {
        return false;
    }
    const int previous = record_.settings.replyTimeoutMs;
    // The ping waits at most a second; Execute reads this setting, so the caller's value is put
    // back afterwards. With keepOpen off, Execute also closes the connection once the ping is
    // done.
    record_.settings.replyTimeoutMs = 1000;
    std::string reply;
    int status = -1;
    const bool ok = Execute("dde: putv 1", reply, status);
    record_.settings.replyTimeoutMs = previous;
    return ok && status == 0;
}

bool OLEConnection::ConnectWithRetry(int attempts, int initialDelayMs) {
    // With 3 attempts and 500 ms the pauses are 500 and 1000 ms, with none after the last try.
    return ConnectAndPingWithRetry(*this, attempts, initialDelayMs, ExactRetryPause);
}

ConnectionError OLEConnection::LastError() {
    return record_.error;
}

ConnectionSettings OLEConnection::GetSettings() {
    return record_.settings;
}

void OLEConnection::SetSettings(const ConnectionSettings& settings) {
    if (!connected_) {
        record_.settings = settings;
    }
}

std::uint32_t OLEConnection::MaxRequestSize() {
    return 0;
}

std::size_t OLEConnection::LastReplySize() {
    return lastReplySize_;
}

void OLEConnection::SetKeepOpen(bool keepOpen) {
    // Takes effect even while connected, unlike SetSettings.
    record_.settings.keepOpen = keepOpen;
}

bool OLEConnection::KeepOpen() {
    return record_.settings.keepOpen;
}

GameKind OLEConnection::ServedGame() {
    // Keeps the game of the last successful connect, even after Disconnect.
    return servedGame_;
}

} // namespace CreatureConnection
