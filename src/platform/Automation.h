#pragma once
// The automation calls the Creatures 1 and 2 transport makes of the games' OLE automation servers, as an
// interface of our own: the Windows implementation is a thin layer over COM, and this system, which has
// no COM, answers that automation is not available. Tests give the transport a fake backend.
//
// Every call of a backend and of the objects it hands out is made on the one thread that called
// InitializeThread (the transport's worker), as COM's single-threaded apartments require.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// HRESULT values, with the numbers COM gives them so that messages read the same on both systems.
using HResult = std::int32_t;
namespace Hr {
constexpr HResult Ok = 0;
constexpr HResult NotImplemented = static_cast<HResult>(0x80004001);     // E_NOTIMPL
constexpr HResult Fail = static_cast<HResult>(0x80004005);               // E_FAIL
constexpr HResult OutOfMemory = static_cast<HResult>(0x8007000E);        // E_OUTOFMEMORY
constexpr HResult UnknownName = static_cast<HResult>(0x80020006);        // DISP_E_UNKNOWNNAME
constexpr HResult Exception = static_cast<HResult>(0x80020009);          // DISP_E_EXCEPTION
constexpr HResult ClassNotRegistered = static_cast<HResult>(0x80040154); // REGDB_E_CLASSNOTREG
constexpr HResult InvalidClassString = static_cast<HResult>(0x800401F3); // CO_E_CLASSSTRING
constexpr HResult ObjectUnavailable = static_cast<HResult>(0x800401E3);  // MK_E_UNAVAILABLE
constexpr HResult ElevationRequired = static_cast<HResult>(0x800702E4);  // ERROR_ELEVATION_REQUIRED
} // namespace Hr
inline bool Failed(HResult hr) {
    return hr < 0;
}

// A VARIANT of the kinds the games' servers take and give.
struct AutomationVariant {
    enum class Type { Empty, Bool, I2, I4, Bstr };
    Type type = Type::Empty;
    bool byReference = false;        // passed so that the callee may write it back
    std::int64_t number = 0;         // Bool (non-zero: true), I2, I4
    std::optional<std::string> bstr; // Bstr: the string's bytes (a text: UTF-16LE); none: a null BSTR

    static AutomationVariant Bool(bool value);
    static AutomationVariant I2(std::int16_t value);
    static AutomationVariant I4(std::int32_t value);
    static AutomationVariant Text(const std::u16string& text); // a BSTR of UTF-16 text
    static AutomationVariant Bytes(std::string bytes);         // a BSTR made from bytes
    static AutomationVariant NullBstr();
};

// UTF-16LE bytes of a text and back (an odd last byte is dropped).
std::string Utf16Bytes(const std::u16string& text);
std::u16string Utf16FromBytes(const std::string& bytes);

// A game's automation object (IUnknown and, after QueryDispatch, IDispatch).
class AutomationObject {
public:
    virtual ~AutomationObject() = default;
    virtual HResult Run() = 0; // OleRun
    virtual HResult QueryDispatch(std::shared_ptr<AutomationObject>& dispatch) = 0;
    // GetIDsOfNames of one name (IID_NULL, LOCALE_USER_DEFAULT).
    virtual HResult GetIdOfName(const std::string& name, std::int32_t& dispid) = 0;
    // Invoke with DISPATCH_METHOD, arguments in the method's own order; by-reference arguments come back
    // written. The backend frees whatever an exception record held.
    virtual HResult Invoke(std::int32_t dispid, std::vector<AutomationVariant>& arguments,
                           AutomationVariant& result) = 0;
};

// One running process as the process snapshot lists it.
struct AutomationProcess {
    std::uint32_t processId = 0;
    std::string exeName;            // as listed; on Windows possibly a short 8.3 name
    std::string fullImagePath;      // the long path of its image; empty when it cannot be read
    std::uint64_t creationTime = 0; // 0 when it cannot be read
    int elevation = 0;              // 0 undetermined, 1 not elevated, 2 elevated
};

class AutomationBackend {
public:
    virtual ~AutomationBackend() = default;
    // Not empty when this system has no automation at all: the reason, for the user.
    virtual std::string UnavailableReason() const = 0;
    // CoInitializeEx (apartment threaded) and CoUninitialize, on the calling thread.
    virtual HResult InitializeThread() = 0;
    virtual void UninitializeThread() = 0;
    virtual HResult ClassIdFromProgId(const std::u16string& progId, std::string& classId) = 0;
    virtual HResult GetActiveObject(const std::string& classId,
                                    std::shared_ptr<AutomationObject>& object) = 0;
    // CoCreateInstance as a local server.
    virtual HResult CreateLocalServer(const std::string& classId,
                                      std::shared_ptr<AutomationObject>& object) = 0;
    virtual std::vector<AutomationProcess> ListProcesses() = 0;
    // This program's own elevation: 0 undetermined, 1 not elevated, 2 elevated.
    virtual int OwnElevation() = 0;
};

// "OLE automation is not available on this system".
extern const char* const kAutomationUnavailable;

// The backend of this system. Here it has no automation: every connect reports kAutomationUnavailable.
// Its process list and elevation are real (/proc, effective user id 0 as elevated).
std::shared_ptr<AutomationBackend> SystemAutomationBackend();

} // namespace Platform
