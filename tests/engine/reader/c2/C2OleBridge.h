#pragma once
// A fake of Creatures 2's OLE automation server behind the platform's automation interface that hands
// every FireCommand script on to the stand-in's Creatures 2 socket, so that the reader can be tested over
// the OLE transport against the same game as over the socket.

#include "engine/connection/SfcCaos.h"
#include "platform/Automation.h"

#include <memory>
#include <string>

namespace C2Test {

class BridgeObject : public Platform::AutomationObject, public std::enable_shared_from_this<BridgeObject> {
public:
    explicit BridgeObject(int port) : port_(port) {}

    Platform::HResult Run() override { return Platform::Hr::Ok; }
    Platform::HResult QueryDispatch(std::shared_ptr<Platform::AutomationObject>& dispatch) override {
        dispatch = shared_from_this();
        return Platform::Hr::Ok;
    }
    Platform::HResult GetIdOfName(const std::string&, std::int32_t&) override {
        return Platform::Hr::UnknownName;
    }
    // FireCommand (dispatch id 10): code, script, reply written back; true when the script ran.
    Platform::HResult Invoke(std::int32_t dispid, std::vector<Platform::AutomationVariant>& arguments,
                             Platform::AutomationVariant& result) override {
        if (dispid != 10 || arguments.size() != 3 || !arguments[1].bstr) {
            return Platform::Hr::Fail;
        }
        const std::u16string wide = Platform::Utf16FromBytes(*arguments[1].bstr);
        const std::string script(wide.begin(), wide.end()); // the reader's macros are ASCII
        std::string raw;
        std::string error;
        bool reached = false;
        CreatureConnection::SfcCaosReply reply;
        if (!CreatureConnection::SendSfcCaosRequest(
                port_, CreatureConnection::BuildSfcCaosRequest("EXEC", script, GameKind::Creatures2), 1000,
                5000, raw, error, reached) ||
            !CreatureConnection::ParseSfcCaosReply(raw, reply, error)) {
            return Platform::Hr::Fail; // the game went away
        }
        arguments[2] =
            Platform::AutomationVariant::Text(std::u16string(reply.body.begin(), reply.body.end()));
        arguments[2].byReference = true;
        result = Platform::AutomationVariant::Bool(reply.status == "OK");
        return Platform::Hr::Ok;
    }

private:
    int port_;
};

class BridgeBackend : public Platform::AutomationBackend {
public:
    explicit BridgeBackend(int port) : port_(port) {}

    std::string UnavailableReason() const override { return ""; }
    Platform::HResult InitializeThread() override { return Platform::Hr::Ok; }
    void UninitializeThread() override {}
    Platform::HResult ClassIdFromProgId(const std::u16string& progId, std::string& classId) override {
        if (progId != u"SFC2.OLE") {
            return Platform::Hr::InvalidClassString;
        }
        classId = "SFC2.OLE";
        return Platform::Hr::Ok;
    }
    Platform::HResult GetActiveObject(const std::string&,
                                      std::shared_ptr<Platform::AutomationObject>& object) override {
        object = std::make_shared<BridgeObject>(port_);
        return Platform::Hr::Ok;
    }
    Platform::HResult CreateLocalServer(const std::string&,
                                        std::shared_ptr<Platform::AutomationObject>&) override {
        return Platform::Hr::ClassNotRegistered;
    }
    std::vector<Platform::AutomationProcess> ListProcesses() override { return {}; }
    int OwnElevation() override { return 1; }

private:
    int port_;
};

} // namespace C2Test
