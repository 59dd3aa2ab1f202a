// What the main window asks of the engine session. The window reaches the game only through these
// operations; the application object hands it the real session behind this interface, and the tests a
// scripted one that publishes the snapshots they choose.
#pragma once

#include "engine/model/CreatureIdentity.h"
#include "engine/model/EngineCommand.h"
#include "engine/model/EngineSnapshot.h"
#include "engine/model/EngineTarget.h"
#include "engine/model/InspectionRequest.h"
#include "engine/model/Vocabulary.h"

#include <cstdint>
#include <memory>
#include <optional>

class MainWindowSession {
public:
    virtual ~MainWindowSession() = default;

    virtual void RequestRefresh(bool force) = 0;
    virtual void SetPinnedCreature(std::optional<CreatureIdentity> creature) = 0;
    virtual void SetInspection(InspectionRequest request) = 0;
    virtual void SetUpdatesPaused(bool paused) = 0;
    // Throws std::invalid_argument (and changes nothing) for a target the connection layer refuses.
    virtual void ChangeTarget(CreatureConnection::EngineTarget target, bool discover) = 0;
    virtual CreatureConnection::EngineTarget CurrentTarget() const = 0;
    // Never null.
    virtual std::shared_ptr<const EngineSnapshot> Latest() const = 0;
    virtual bool IsBusy() const = 0;
    virtual bool QueueGameControl(GameControl control) = 0;
    // The command's id, 0 when the session refuses it.
    virtual std::uint64_t EnqueueCommand(EngineCommand command) = 0;
    // Sets the stop flag and wakes the worker without waiting for it.
    virtual void RequestStop() = 0;
};

// The interface over any session class with these operations (the engine session among them).
template <typename Session> class SessionFor final : public MainWindowSession {
public:
    explicit SessionFor(std::shared_ptr<Session> session) : session_(std::move(session)) {}

    void RequestRefresh(bool force) override { session_->RequestRefresh(force); }
    void SetPinnedCreature(std::optional<CreatureIdentity> creature) override {
        session_->SetPinnedCreature(std::move(creature));
    }
    void SetInspection(InspectionRequest request) override { session_->SetInspection(std::move(request)); }
    void SetUpdatesPaused(bool paused) override { session_->SetUpdatesPaused(paused); }
    void ChangeTarget(CreatureConnection::EngineTarget target, bool discover) override {
        session_->ChangeTarget(std::move(target), discover);
    }
    CreatureConnection::EngineTarget CurrentTarget() const override { return session_->CurrentTarget(); }
    std::shared_ptr<const EngineSnapshot> Latest() const override { return session_->Latest(); }
    bool IsBusy() const override { return session_->IsBusy(); }
    bool QueueGameControl(GameControl control) override { return session_->QueueGameControl(control); }
    std::uint64_t EnqueueCommand(EngineCommand command) override {
        return session_->EnqueueCommand(std::move(command));
    }
    void RequestStop() override { session_->RequestStop(); }

private:
    std::shared_ptr<Session> session_;
};
