/*
 * Plays the two games' OLE servers for tests: a test fills in the FakeGame fields, hands the
 * backend to the code under test and reads back what was called. A ProgID gives a class id, the
 * class id gives a FakeObject, and that object logs its calls in the backend and answers from the
 * same FakeGame. The log and the recorded arguments sit behind one mutex, so a test can read them
 * while another thread is calling. The settings have no lock and should be set before the calls
 * start. The backend must be held by a shared_ptr, since the objects it gives out share ownership
 * of it.
 */
#pragma once
// A fake of the games' automation servers behind the platform's automation interface: registered or not,
// running or not, with processes of chosen elevation, and calls that answer, go slowly or hang until the
// test lets them go.

#include "platform/Automation.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace OleTest {

using Platform::AutomationProcess;
using Platform::AutomationVariant;
using Platform::HResult;
namespace Hr = Platform::Hr;

// Decides what happens between the logging of an Invoke and its answer. Slow and Hang only delay:
// the call then goes on to the same result as Answer.
enum class CallMode { Answer, Slow, Hang };

// The defaults describe a game that is registered, running and answers everything, so a test
// changes only the step it wants to fail.
struct FakeGame {
    HResult classIdResult = Hr::Ok;
    bool running = true;                         // GetActiveObject finds it
    HResult createResult = Hr::Ok;               // CoCreateInstance
    HResult runResult = Hr::Ok;                  // OleRun
    HResult queryResult = Hr::Ok;                // QueryInterface(IDispatch)
    // When false, the lookup fails with fireCommandLookup and Invoke takes 10 as the command's id
    // in place of fireCommandId.
    bool knowsFireCommand = true;                // Creatures 1 only: GetIDsOfNames("FireCommand")
    HResult fireCommandLookup = Hr::UnknownName; // its answer when it does not know it
    std::int32_t fireCommandId = 7;
    // Taking a name out makes its lookup fail with UnknownName. Adding one has no effect unless
    // GetIdOfName also has an id for it.
    std::set<std::string> macroNames = {"CreateMacro", "LoadMacro", "RequestMacro", "DestroyMacro"};
    CallMode mode = CallMode::Answer; // for every Invoke
    int slowMs = 0;
    // A failure here is returned after the call has been logged and delayed, but before anything
    // is recorded or any argument is written.
    HResult invokeResult = Hr::Ok;
    std::u16string reply = u"done";
    bool fireResult = true;
    std::int32_t macroId = 5;
    bool createMacroResult = true;
    bool loadAccepts = true;
    std::string requestReply = "macro reply";
    bool requestResult = true;
    bool destroyResult = true;
};

class FakeBackend : public Platform::AutomationBackend, public std::enable_shared_from_this<FakeBackend> {
public:
    FakeGame c1;
    FakeGame c2;
    std::vector<AutomationProcess> processes;
    int ownElevation = 1;
    HResult initResult = Hr::Ok;
    std::string unavailable;
    // Separate from CallMode, which covers only Invoke: this one blocks the search for a running
    // game, before any object exists.
    bool hangInGetActiveObject = false;

    // Lets every hanging call go on.
    void Release() {
        {
            // The flag is set under the mutex so that a thread just about to wait cannot miss the
            // wake-up. It is not set back, so after one Release later calls in Hang mode go
            // straight through.
            std::lock_guard<std::mutex> lock(mutex_);
            released_ = true;
        }
        releasedCondition_.notify_all();
    }
    std::vector<std::string> Calls() {
        // Returns a copy, so the caller can walk through it without the lock while more calls are
        // being logged.
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }
    int CountCalls(const std::string& prefix) {
        int n = 0;
        for (const std::string& call : Calls()) {
            // rfind from position 0 can match only at the start of the entry. Mind short prefixes:
            // "Invoke 2" counts "Invoke 21 ..." and "Invoke 22 ..." alike, while "Invoke 21 "
            // counts just the first.
            n += call.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }
    // What the last FireCommand got as its script, and the bytes of the last LoadMacro.
    std::u16string LastScript() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lastScript_;
    }
    std::string LastMacroBytes() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lastMacroBytes_;
    }
    std::string LastArguments() {
        std::lock_guard<std::mutex> lock(mutex_);
        return lastArguments_;
    }
    // The worker's thread ended COM.
    bool Uninitialized() {
        std::lock_guard<std::mutex> lock(mutex_);
        return uninitialized_;
    }

    std::string UnavailableReason() const override { return unavailable; }
    HResult InitializeThread() override { return initResult; }
    void UninitializeThread() override {
        std::lock_guard<std::mutex> lock(mutex_);
        uninitialized_ = true;
    }
    HResult ClassIdFromProgId(const std::u16string& progId, std::string& classId) override {
        // Narrows each UTF-16 unit to one char, which is enough for the plain ASCII ProgIDs that
        // Game knows.
        const std::string name(progId.begin(), progId.end());
        Log("CLSIDFromProgID " + name);
        FakeGame* game = Game(name);
        if (game == nullptr) {
            return Hr::InvalidClassString;
        }
        if (Platform::Failed(game->classIdResult)) {
            return game->classIdResult;
        }
        // The ProgID itself serves as the class id, so the later calls can find the game by
        // passing it to Game again.
        classId = name;
        return Hr::Ok;
    }
    HResult GetActiveObject(const std::string& classId,
                            std::shared_ptr<Platform::AutomationObject>& object) override;
    HResult CreateLocalServer(const std::string& classId,
                              std::shared_ptr<Platform::AutomationObject>& object) override;
    std::vector<AutomationProcess> ListProcesses() override { return processes; }
    int OwnElevation() override { return ownElevation; }

    FakeGame* Game(const std::string& progId) {
        // Gives null for any other name. GetActiveObject, CreateLocalServer and FakeObject
        // dereference the result unchecked, so they must be given an id that ClassIdFromProgId has
        // accepted.
        return progId == "SFC.OLE" ? &c1 : progId == "SFC2.OLE" ? &c2 : nullptr;
    }
    void Log(const std::string& call) {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(call);
    }
    // Must be called without the mutex held: a sleep under the lock would block Calls, and
    // WaitForRelease takes the same lock itself.
    void Behave(const FakeGame& game) {
        if (game.mode == CallMode::Slow) {
            std::this_thread::sleep_for(std::chrono::milliseconds(game.slowMs));
        } else if (game.mode == CallMode::Hang) {
            WaitForRelease();
        }
    }
    void WaitForRelease() {
        std::unique_lock<std::mutex> lock(mutex_);
        // Waiting gives the mutex up, so Log, Calls and Release keep working while a call hangs.
        // The condition covers stray wake-ups and a Release that came first.
        releasedCondition_.wait(lock, [this] { return released_; });
    }
    void Record(const std::u16string& script, const std::string& macroBytes, const std::string& arguments) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Both kinds of call end up here. FireCommand passes no macro bytes, so its script is
        // stored even when empty; LoadMacro passes an empty script with its bytes, which leaves
        // the last script as it was.
        if (!script.empty() || macroBytes.empty()) {
            lastScript_ = script;
        }
        if (!macroBytes.empty()) {
            lastMacroBytes_ = macroBytes;
        }
        lastArguments_ = arguments;
    }

private:
    std::mutex mutex_;
    std::condition_variable releasedCondition_;
    bool released_ = false;
    bool uninitialized_ = false;
    std::vector<std::string> calls_;
    std::u16string lastScript_;
    std::string lastMacroBytes_;
    std::string lastArguments_;
};

// Keeps only the ProgID and looks the game up on each call, so a changed setting also applies to
// objects already given out. Its share in the backend keeps that alive as long as the object.
class FakeObject : public Platform::AutomationObject, public std::enable_shared_from_this<FakeObject> {
public:
    FakeObject(std::shared_ptr<FakeBackend> backend, std::string progId)
        : backend_(std::move(backend)), progId_(std::move(progId)) {}

    HResult Run() override {
        backend_->Log("OleRun " + progId_);
        return Game().runResult;
    }
    HResult QueryDispatch(std::shared_ptr<Platform::AutomationObject>& dispatch) override {
        backend_->Log("QueryInterface " + progId_);
        if (Platform::Failed(Game().queryResult)) {
            return Game().queryResult;
        }
        // The same object serves as its own dispatch interface. This needs the object to be owned
        // by a shared_ptr, as the make_shared calls below see to.
        dispatch = shared_from_this();
        return Hr::Ok;
    }
    HResult GetIdOfName(const std::string& name, std::int32_t& dispid) override {
        backend_->Log("GetIDsOfNames " + name);
        const FakeGame& game = Game();
        if (name == "FireCommand") {
            if (!game.knowsFireCommand) {
                return game.fireCommandLookup;
            }
            dispid = game.fireCommandId;
            return Hr::Ok;
        }
        // These ids must match the cases in the switch in Invoke; a number changed in one place
        // only would make the call end in Hr::Fail.
        static const std::map<std::string, std::int32_t> ids = {
            {"CreateMacro", 21}, {"LoadMacro", 22}, {"RequestMacro", 23}, {"DestroyMacro", 24}};
        const auto found = ids.find(name);
        if (found == ids.end() || game.macroNames.count(name) == 0) {
            return Hr::UnknownName;
        }
        dispid = found->second;
        return Hr::Ok;
    }
    HResult Invoke(std::int32_t dispid, std::vector<AutomationVariant>& arguments,
                   AutomationVariant& result) override;

private:
    FakeGame& Game() { return *backend_->Game(progId_); }
    std::shared_ptr<FakeBackend> backend_;
    std::string progId_;
};

inline HResult FakeBackend::GetActiveObject(const std::string& classId,
                                            std::shared_ptr<Platform::AutomationObject>& object) {
    Log("GetActiveObject " + classId);
    // The wait comes after the logging, so a test can see that the call has begun before it lets
    // it go on.
    if (hangInGetActiveObject) {
        WaitForRelease();
    }
    if (!Game(classId)->running) {
        return Hr::ObjectUnavailable;
    }
    object = std::make_shared<FakeObject>(shared_from_this(), classId);
    return Hr::Ok;
}

inline HResult FakeBackend::CreateLocalServer(const std::string& classId,
                                              std::shared_ptr<Platform::AutomationObject>& object) {
    Log("CoCreateInstance " + classId);
    // The running flag is not looked at: a game that GetActiveObject cannot find can still be
    // created here.
    FakeGame& game = *Game(classId);
    if (Platform::Failed(game.createResult)) {
        return game.createResult;
    }
    object = std::make_shared<FakeObject>(shared_from_this(), classId);
    return Hr::Ok;
}

// Gives one argument as short text for the log. A by-reference I4 of 5 becomes "&i4:5". Strings
// show their size in bytes and not their text, so "hi" in UTF-16 is "bstr[4]", and a null string
// differs from an empty one, "bstr[0]".
inline std::string Describe(const AutomationVariant& v) {
    std::string text = v.byReference ? "&" : "";
    switch (v.type) {
    case AutomationVariant::Type::Empty:
        return text + "empty";
    case AutomationVariant::Type::Bool:
        return text + "bool:" + std::to_string(v.number);
    case AutomationVariant::Type::I2:
        return text + "i2:" + std::to_string(v.number);
    case AutomationVariant::Type::I4:
        return text + "i4:" + std::to_string(v.number);
    case AutomationVariant::Type::Bstr:
        return text + (v.bstr ? "bstr[" + std::to_string(v.bstr->size()) + "]" : "bstr:null");
    }
    return text;
}

inline HResult FakeObject::Invoke(std::int32_t dispid, std::vector<AutomationVariant>& arguments,
                                  AutomationVariant& result) {
    const FakeGame& game = Game();
    std::string described;
    // Described before the call writes to any argument, so the log and LastArguments show what the
    // caller passed in, not what it got back.
    for (const AutomationVariant& argument : arguments) {
        described += (described.empty() ? "" : " ") + Describe(argument);
    }
    backend_->Log("Invoke " + std::to_string(dispid) + " " + described);
    backend_->Behave(game);
    if (Platform::Failed(game.invokeResult)) {
        return game.invokeResult;
    }
    const bool c1 = progId_ == "SFC.OLE";
    // Creatures 2 takes the command at the fixed id 10. Creatures 1 takes it at fireCommandId, or
    // at 10 when it does not know the name. With the defaults, id 7 works for Creatures 1 while 10
    // falls through to the switch and fails.
    if ((!c1 && dispid == 10) || (c1 && game.knowsFireCommand && dispid == game.fireCommandId) ||
        (c1 && !game.knowsFireCommand && dispid == 10)) {
        backend_->Record(
            arguments.size() > 1 && arguments[1].bstr ? Platform::Utf16FromBytes(*arguments[1].bstr) : u"",
            "", described);
        // Only the form with three arguments has a place for the reply. It is written as UTF-16
        // bytes, so the default "done" takes 8 of them.
        if (arguments.size() == 3) {
            arguments[2].bstr = Platform::Utf16Bytes(game.reply);
        }
        result = AutomationVariant::Bool(game.fireResult);
        return Hr::Ok;
    }
    switch (dispid) {
    case 21:
        arguments[1] = AutomationVariant::I4(game.macroId);
        // The assignment above replaces the whole variant, so the by-reference mark has to be set
        // again.
        arguments[1].byReference = true;
        result = AutomationVariant::Bool(game.createMacroResult);
        return Hr::Ok;
    case 22:
        backend_->Record(u"", arguments[1].bstr.value_or(""), described);
        result = AutomationVariant::Bool(game.loadAccepts);
        return Hr::Ok;
    case 23: {
        // The caller must pass a string that is not null; its buffer is filled in place and keeps
        // its size. The default reply of 11 characters gives "macr" in a buffer of 4, and in one
        // of 16 the last 5 bytes stay as they were.
        std::string& buffer = *arguments[1].bstr;
        const std::size_t n = std::min(buffer.size(), game.requestReply.size());
        std::copy(game.requestReply.begin(), game.requestReply.begin() + static_cast<std::ptrdiff_t>(n),
                  buffer.begin());
        result = AutomationVariant::Bool(game.requestResult);
        return Hr::Ok;
    }
    case 24:
        result = AutomationVariant::Bool(game.destroyResult);
        return Hr::Ok;
    default:
        return Hr::Fail;
    }
}

// An exe name alone gives a path under C:\Games. The creation time is the same for every process
// by default, so a test that depends on which is newer must pass it.
inline AutomationProcess Process(std::uint32_t id, const std::string& exeName, int elevation,
                                 std::uint64_t created = 1000, const std::string& path = "") {
    AutomationProcess process;
    process.processId = id;
    process.exeName = exeName;
    process.fullImagePath = path.empty() ? "C:\\Games\\" + exeName : path;
    process.creationTime = created;
    process.elevation = elevation;
    return process;
}

} // namespace OleTest
