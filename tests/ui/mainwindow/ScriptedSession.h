// A session for the main window's tests: it publishes the snapshots a test hands it and records what
// the window asks of it.
#pragma once

#include "ui/MainWindowSession.h"

#include <stdexcept>
#include <vector>

// Does no work of its own: requests are kept in public members in the order they came, for the
// test to compare, and readings change only through Publish. Nothing is locked.
class ScriptedSession : public MainWindowSession {
public:
    // Latest() is therefore never null at the start; this empty snapshot has sequence 1.
    ScriptedSession() { Publish(EngineSnapshot{}); }

    // Stamps the next sequence number and makes the snapshot the latest.
    std::shared_ptr<const EngineSnapshot> Publish(EngineSnapshot snapshot) {
        // Overwrites whatever number the caller set. Each snapshot is a new const object, so one a
        // reader still holds does not change.
        snapshot.sequence = ++sequence;
        latest = std::make_shared<const EngineSnapshot>(std::move(snapshot));
        return latest;
    }

    void RequestRefresh(bool force) override { refreshes.push_back(force); }
    void SetPinnedCreature(std::optional<CreatureIdentity> creature) override { pins.push_back(creature); }
    void SetInspection(InspectionRequest request) override { inspections.push_back(std::move(request)); }
    void SetUpdatesPaused(bool paused) override { updatesPaused = paused; }
    void ChangeTarget(CreatureConnection::EngineTarget next, bool discover) override {
        // Checked before anything is stored, so a throw leaves target, count and snapshot as they
        // were. Ports 1 and 65535 pass, 0 and 65536 throw, and a target without a port is not
        // checked.
        if (next.classicPort && (*next.classicPort < 1 || *next.classicPort > 65535))
            throw std::invalid_argument("Invalid CAOS socket port");
        target = next;
        discovering = discover;
        ++targetChanges;
        // The new target's first snapshot carries only its game kind, with nothing left from the
        // previous one.
        EngineSnapshot placeholder;
        placeholder.game = GameKindFromTargetGame(next.game);
        Publish(placeholder);
    }
    CreatureConnection::EngineTarget CurrentTarget() const override { return target; }
    std::shared_ptr<const EngineSnapshot> Latest() const override { return latest; }
    bool IsBusy() const override { return busy; }
    bool QueueGameControl(GameControl control) override {
        controls.push_back(control);
        return true;
    }
    std::uint64_t EnqueueCommand(EngineCommand command) override {
        // A refused command is recorded too, but returns 0. The number is the list's length: after
        // one refusal, the next accepted command gets 2.
        commands.push_back(command);
        return acceptCommands ? commands.size() : 0;
    }
    void RequestStop() override { ++stopRequests; }

    std::shared_ptr<const EngineSnapshot> latest;
    std::uint64_t sequence = 0;
    CreatureConnection::EngineTarget target;
    bool discovering = false;
    int targetChanges = 0;
    bool busy = false;
    bool updatesPaused = false;
    bool acceptCommands = true;
    int stopRequests = 0;
    std::vector<bool> refreshes;
    std::vector<std::optional<CreatureIdentity>> pins;
    std::vector<InspectionRequest> inspections;
    std::vector<GameControl> controls;
    std::vector<EngineCommand> commands;
};
