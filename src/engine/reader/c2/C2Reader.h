// The reader of a running Creatures 2 game. Creatures 2 has no world identifier in its macros and a
// unid is unique only within one loaded world, so the reader ties every creature identity to the world
// its socket reports and to a connection counter, and every creature macro proves inside the game, in
// the same instant, that its creature is still the one chosen. Every macro goes through ExecuteChecked,
// which puts the build header (or the build-45 gate) in front and classifies the outcome; a macro the
// game refuses ("0000") leaves the game showing its own error dialog, and from then on the reader sends
// nothing more.
//
// The Creatures 3 / Docking Station reader owns one C2Reader per Creatures 2 connection and calls it on
// the session's worker thread only, one operation at a time; the reader takes no lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/classic/C2SmallReplies.h"
#include "engine/classic/ClassicBrain.h"
#include "engine/classic/DetailCapture.h"
#include "engine/connection/IConnection.h"
#include "engine/connection/SfcCaos.h"
#include "engine/model/CreatureIdentity.h"
#include "engine/model/EngineChoice.h"
#include "engine/model/EngineCommand.h"
#include "engine/model/EngineSnapshot.h"
#include "engine/model/InspectionRequest.h"
#include "engine/reader/c2/C2Macros.h"
#include "engine/reader/c2/C2ParseCrew.h"
#include "engine/reader/c2/C2WorldProbe.h"
#include "labels/Catalogue.h"

class C2Reader {
public:
    using CatalogueLoader = std::function<std::shared_ptr<const Catalogue>(const std::string& worldName,
                                                                           const std::string& gameName)>;
    // When set, it tells the world instead of the game's socket and fills the engine choices when there
    // are several.
    using WorldIdentifier = std::function<C2Read::WorldIdentity(std::vector<EngineChoice>& choices)>;

    // The connection is used, not owned. The catalogue comes from the Creatures 2 label files, so the
    // loader is not kept.
    C2Reader(CreatureConnection::IConnection& connection, const CatalogueLoader& catalogueLoader,
             WorldIdentifier worldIdentifier);
    // Switches the game's monitor off when the reader switched it on (and the game has not refused a
    // macro of this reader); every failure of that is ignored, the game may be gone.
    ~C2Reader();
    C2Reader(const C2Reader&) = delete;
    C2Reader& operator=(const C2Reader&) = delete;

    // One macro with the build header in front (or the build gate when `gated`), sent in the comma-joined
    // form. True: `reply` holds the game's output without the header and `build` the build it reported.
    // False: `error` says why (stop, the sticky refusal, the transport, a query error, a NUL, the header).
    class ExecuteContext {
    public:
        ExecuteContext(const std::atomic<bool>& stop, C2Reader& reader) : stop_(stop), reader_(reader) {}
        bool ExecuteChecked(const std::string& body, std::string& reply, std::string& error, bool gated);
        std::int32_t Build() const { return build_; }

        // ExecuteChecked in two halves, so that the reader can wait for another answer between them:
        // Send runs the macro and changes nothing of the reader; Classify then reads the outcome as
        // ExecuteChecked does. A sent macro that is never classified leaves no trace in the reader.
        struct Sent {
            bool attempted = false; // false: stopped or refused before sending, `error` says which
            bool delivered = false; // the transport carried it
            bool gated = false;
            std::string reply;
            std::int32_t status = 0;
            std::string error;
        };
        Sent Send(const std::string& body, bool gated);
        // Send of a macro already made by MacroForm.
        Sent SendForm(const std::string& macro, bool gated);
        // The macro Send sends for `body`: the build header (or the gate) in front, in comma-joined form.
        static std::string MacroForm(const std::string& body, bool gated);
        bool Classify(Sent& sent, std::string& reply, std::string& error);

    private:
        const std::atomic<bool>& stop_;
        C2Reader& reader_;
        std::int32_t build_ = 0;
    };

    // One reading of the game: the camera focus the request asks for, the world, the roster and the
    // creature to read (`pinned`, else the game's selection), its capture (the monitor capture from build
    // 45, the stock read before), and its dendrites when the request asks for them. Never throws: every
    // failure is a snapshot with a status and a message.
    EngineSnapshot Read(const std::atomic<bool>& stop, const std::optional<CreatureIdentity>& pinned,
                        const InspectionRequest& request);

    // Drains the game's pending events once when the recording switch changes, into the cached capture,
    // which the next reading publishes. Never throws.
    void PollEvents(bool recordEvents);

    // TogglePause toggles the pause, Step pauses and advances one tick (build 45 and later). True when the
    // game acknowledged (`error` emptied), else false with the reason.
    bool ControlSimulation(GameControl kind, std::string& error);

    // Fires a neuron, sets a chemical (and reads it back) or moves the camera to a position. True when
    // the game acknowledged (`error` emptied), else false with the reason. Throws the world
    // identification's and the guard's exceptions.
    bool RunCommand(const EngineCommand& command, std::string& error);

    // Which world the connection reaches: the world identifier's answer when there is one, else the
    // Creatures 2 socket's INFO. Appends one engine choice per Creatures 2 socket when several answer
    // (the identity is then the invalid one). Throws std::runtime_error with the reason when it cannot
    // tell.
    C2Read::WorldIdentity IdentifySocketWorld(std::vector<EngineChoice>& choices);
    // The same with the answer of an INFO probe already asked, when it was asked of the port it would
    // ask (null: it asks).
    C2Read::WorldIdentity IdentifySocketWorld(std::vector<EngineChoice>& choices, C2Read::WorldProbe* probe);
    // The world text of every creature identity made now: "C2:" + process id + ":" + connection counter +
    // ":" + world name, or "C2 connection " + counter + " (world identity unavailable)".
    std::string ConnectionKey(const C2Read::WorldIdentity& identity) const;

    // The sticky refusal, once the game refused a macro.
    const std::optional<std::string>& Rejection() const { return rejection_; }
    std::uint64_t ConnectionCounter() const { return connectionCounter_; }

private:
    friend class ExecuteContext;

    // The last camera focus the reader sent and what the game said of it.
    struct FocusOutcome {
        std::uint64_t serial = 0;
        std::int32_t agent = 0;
        std::optional<bool> found;
    };
    // What discovery found of the creature to read.
    struct Selection {
        CreatureIdentity identity;
        std::int32_t genus = 0;
        std::string name;
    };
    using Runner = std::function<bool(const std::string& body, std::string& reply, std::string& error)>;

    // The steps of one reading; each failure goes through FailReading into `output` and ends the cycle
    // (false).
    bool ReadCycle(const std::atomic<bool>& stop, const std::optional<CreatureIdentity>& pinned,
                   const InspectionRequest& request, EngineSnapshot& working, EngineSnapshot& output);
    bool SendCameraFocus(ExecuteContext& context, const InspectionRequest& request, EngineSnapshot& working,
                         EngineSnapshot& output);
    // What a monitor capture macro asked for, which the reading of its reply follows.
    struct CapturePlan {
        std::vector<std::pair<std::int32_t, std::int32_t>> neurons;
        std::vector<std::int32_t> chemicals;
        std::vector<std::int32_t> lookups;
        bool lobesSent = false;
        std::size_t lobesAsked = 0;
    };
    // The monitor capture of builds 45 and later in two halves: SendCapture runs its macro (its failure
    // into `output`), ApplyCapture reads the reply into the snapshot, the record and the cached capture.
    bool SendCapture(ExecuteContext& context, const Selection& selected, std::int32_t discoveryTick,
                     const InspectionRequest& request, CapturePlan& plan, std::string& reply,
                     EngineSnapshot& working, EngineSnapshot& output);
    bool ApplyCapture(ExecuteContext& context, const Selection& selected, const C2Read::WorldIdentity& world,
                      std::int32_t discoveryTick, std::int32_t discoveryBuild,
                      const InspectionRequest& request, const CapturePlan& plan, const std::string& reply,
                      EngineSnapshot& working, EngineSnapshot& output,
                      std::shared_ptr<C2Monitor::Snapshot>& record);
    // The stock read of builds 44 and earlier; false with the message in `error`.
    bool ReadStockCreature(EngineSnapshot& snapshot, const Selection& selected,
                           const C2Read::WorldIdentity& world, std::int32_t discoveryTick,
                           const Runner& execute, std::string& error);
    // The dendrites of the captured brain into `connections` (its error text on failure).
    void ReadConnections(BrainConnections& connections, const CreatureIdentity& identity, std::int32_t tick,
                         const C2Monitor::Snapshot& record, const Runner& execute);
    // The lobes a connection macro asks for, with what its reply could hold.
    struct LinksPlan {
        CreatureIdentity identity;
        std::vector<std::size_t> neurons;    // each lobe's
        std::vector<std::int64_t> dendrites; // each lobe's, from its properties
        std::int64_t estimate = 0;           // the largest reply, which LinksMacro sets
    };
    static std::string LinksMacro(const CreatureIdentity& identity, std::int32_t tick, LinksPlan& plan);
    // The connection macro the reading of `captureReply` would lead to if its creature's brain is as the
    // last one the connections were read of: true with it, for sending while the capture is read.
    bool LinksAhead(const CreatureIdentity& identity, const std::string& captureReply, std::string& macro);
    // The lobe sections of a connection reply that reads whole (`cursor` just after its tick) in slices
    // on the crew, into `working`'s connections with `cursor` after the last section. False, both
    // untouched, where a section is missing, a slice does not read or a dendrite comes from outside the
    // brain, so that reading it lobe by lobe names the fault; and for a reply too small to share out.
    bool ReadDendritesSliced(std::string_view& cursor, const C2Monitor::Snapshot& record,
                             BrainConnections& working);
    // The INFO probe IdentifySocketWorld would ask first, asked now of the world probe; false when it
    // would ask none (a world identifier, another transport, no port to try).
    bool AskWorldProbe();
    // The detail capture as a snapshot shares it, a copy of `capture_`.
    std::shared_ptr<const C2Details::Capture> PublishCapture();
    // Copies the focus outcome into a capture record, with its message as the "focus" failure.
    void StoreFocus(C2Details::Capture& capture) const;

    // Sends a macro already in its comma-joined form; false with the transport's message or `fallback`.
    bool SendMacro(const std::string& macro, std::string& reply, std::int32_t& status, std::string& error,
                   const char* fallback);
    // A world seen by a command or a read: on a change of the remembered one the counter rises and the
    // cached capture starts afresh.
    void NoteWorld(const C2Read::WorldIdentity& identity);

    CreatureConnection::IConnection& connection_;
    // The connection's transport, fixed when it was made: asked of its error record, which also holds
    // a copy of the last reply, it would copy that reply out at every asking.
    CreatureConnection::TransportKind transport_;
    WorldIdentifier worldIdentifier_;
    std::optional<std::int32_t> cachedSocketPort_;
    std::shared_ptr<const Catalogue> catalogue_;
    std::uint64_t catalogueLoadCount_ = 0;
    std::optional<std::string> rejection_;
    std::optional<std::int32_t> lastWorldTick_;
    std::optional<std::int32_t> lastBuild_;
    std::optional<C2Read::WorldIdentity> lastWorldIdentity_;
    std::uint64_t connectionCounter_ = 1;
    bool monitoringOn_ = false;
    bool firstCycleDone_ = false;
    std::uint64_t focusSerialHandled_ = 0;
    FocusOutcome focusOutcome_;
    std::string focusMessage_;
    bool hasFocusOutcome_ = false;
    std::optional<bool> lastRecordEvents_;
    std::size_t lobeCount_ = 0;
    bool lobeCountKnown_ = false;
    C2Details::Capture capture_;
    // Asks each cycle's INFO beside its discovery macro.
    C2Read::WorldProbe worldProbe_;
    // The neuron names of the brain read last, shared by the next reading under the same labels.
    ClassicNeuronNames neuronNames_;
    // The lobe layout and lobe property texts read last with what they parsed to: the game sends the
    // same texts cycle after cycle, and a text equal to the last is not parsed again.
    struct LayoutMemo {
        std::string text;
        bool perceptible = false;
        bool read = false;
        bool held = false;
        std::string error;
        std::vector<C2Monitor::LobeGeometry> layout;
    };
    struct LobeMetadataMemo {
        std::string text;
        bool read = false;
        bool held = false;
        std::string error;
        C2Details::LobeMetadata metadata;
    };
    LayoutMemo layoutMemo_;
    std::vector<LobeMetadataMemo> lobeMetadataMemo_;
    // The dendrite lines of a lobe as ReadConnections reads them, kept so that each cycle reads into
    // the room of the last rather than growing new lists.
    std::vector<C2Details::DendriteRecord> dendriteRecords_;
    std::vector<std::size_t> dendritePartEnds_;
    // The stretches of the lobe sections ReadDendritesSliced shares out, each with its reading, kept
    // from cycle to cycle for their room.
    struct DendriteSlice {
        std::int32_t lobe = 0;
        std::string_view section;
        std::size_t begin = 0;
        std::size_t end = 0;
        std::vector<C2Details::DendriteRecord> records;
        std::vector<std::size_t> partEnds;
        bool read = false;
        std::vector<BrainConnection> connections; // numbered from its first part
        std::size_t partBase = 0;                 // its first part's number in its lobe
    };
    std::vector<DendriteSlice> dendriteSlices_;
    // The last capture macro in the form it was sent, with what it asked for: a reading that asks the
    // same of the same creature sends it again with only its guard's tick changed, rather than making
    // the macro anew.
    struct CaptureAsk {
        std::int32_t uniqueId = 0;
        std::string moniker;
        bool memory = false;
        bool goals = false;
        bool organs = false;
        bool instincts = false;
        std::size_t lobesAsked = 0;
        std::vector<std::pair<std::int32_t, std::int32_t>> neurons;
        std::vector<std::int32_t> chemicals;
        std::vector<std::int32_t> lookups;
        bool operator==(const CaptureAsk&) const = default;
    };
    struct CaptureMacroMemo {
        bool held = false;
        CaptureAsk ask;
        std::int32_t tick = 0;
        std::string macro;
    };
    CaptureMacroMemo captureMacro_;
    // The sections of the capture reply being read, by key; views of that reply, so good only while it
    // is read.
    std::vector<std::pair<std::string_view, std::string_view>> captureSections_;
    // The discovery macro in the form it is sent, for the game's selection and for the pinned creature
    // last asked for: the same from cycle to cycle, it is made once.
    struct DiscoveryMemo {
        bool held = false;
        std::int32_t unid = 0;
        std::string macro;
    };
    // The raw names of the roster read last, and the lists its check for a creature listed twice sorts,
    // kept for their room.
    std::vector<std::string> rosterNames_;
    std::vector<std::int32_t> rosterUnids_;
    std::vector<std::string_view> rosterMonikers_;
    DiscoveryMemo unpinnedDiscovery_;
    DiscoveryMemo pinnedDiscovery_;
    const std::string& DiscoveryMacro(const std::optional<CreatureIdentity>& pinned);
    // What the last connection macro sent asked for.
    std::optional<LinksPlan> linksPlan_;
    // The helpers that read the slices.
    C2Read::ParseCrew crew_{3};
    // The detail captures every snapshot has let go, for the next readings to copy over. Shared with
    // the published copies, which may outlive the reader.
    struct CapturePool {
        static constexpr std::size_t Most = 2;
        std::mutex mutex;
        std::vector<std::unique_ptr<C2Details::Capture>> free;
    };
    std::shared_ptr<CapturePool> capturePool_ = std::make_shared<CapturePool>();
};
