// Where the main window's tabs are made and registered. Each tab joins here: create its panel as a
// child of the notebook and register it under its tab id with its hooks; the tab's entry in the tab
// table (MainWindowRules.cpp) gives its label, the page modes it appears in, whether it takes every
// snapshot or the request-dependent ones, and its capture needs in its initial state. The frame shows
// the pages of the current game's page mode in notebook order, whatever the order of registration.
// The README's layout section says how a tab is built around its Tabs::TabLifecycle.
#include "ui/MainWindow.h"

#include "ui/tabs/behavior/BehaviorPanel.h"
#include "ui/tabs/body/BodyCapture.h"
#include "ui/tabs/body/BodyPanel.h"
#include "ui/tabs/brain/BrainCapture.h"
#include "ui/tabs/brain/BrainPanel.h"
#include "ui/tabs/brain/BrainPanelImpl.h"
#include "ui/tabs/c3events/C3EventsCapture.h"
#include "ui/tabs/c3events/C3EventsPanel.h"
#include "ui/tabs/c3learning/C3LearningCapture.h"
#include "ui/tabs/c3learning/C3LearningPanel.h"
#include "ui/tabs/connections/ConnectionsCapture.h"
#include "ui/tabs/connections/TractPanel.h"
#include "ui/tabs/diagnostics/DiagnosticsPanel.h"
#include "ui/tabs/events/EventsCapture.h"
#include "ui/tabs/events/EventsPanel.h"
#include "ui/tabs/history/HistoryPanel.h"
#include "ui/tabs/learning/LearningPanel.h"
#include "ui/tabs/overview/OverviewPanel.h"
#include "ui/tabs/senses/SensesCapture.h"
#include "ui/tabs/senses/SensesPanel.h"

// Builds twelve tabs by the same steps: create the panel with the notebook as parent, point any
// handlers it has at the frame, fill a TabHooks and move it into RegisterTab. The notebook owns
// the panels as their wxWidgets parent, so nothing here deletes them, and the hooks hold plain
// pointers that are good only while the panels live. Capturing frame by reference binds to the
// frame object, not to this function's parameter, so the handlers can run after the function has
// returned, as long as the frame exists.
void QuorlinFrame::RegisterProgramTabs(QuorlinFrame& frame, wxWindow* notebook) {
    using MainWindowRules::TabId;

    auto* overview = new OverviewPanel(notebook);
    overview->onShowInGame = [&frame](std::int32_t agent) {
        // This panel reports the agent as a signed number, while the frame is called with an
        // unsigned one; agent 7 passes as 7. The other tabs' handlers already receive an unsigned
        // id and need no cast.
        frame.ShowInGame(static_cast<std::uint32_t>(agent));
    };
    TabHooks overviewHooks;
    // The hook receives its own shared_ptr and moves it on, which saves a second change of the
    // reference count. The snapshot is const because several tabs may hold the same one, so a
    // panel must not expect to alter it.
    overviewHooks.setSnapshot = [overview](std::shared_ptr<const EngineSnapshot> snapshot) {
        overview->SetSnapshot(std::move(snapshot));
    };
    overviewHooks.applyTheme = [overview] { overview->ApplyTheme(); };
    // The hooks are moved away here, so they have to be complete before this call; a hook set on
    // the local variable afterwards would never reach the frame.
    frame.RegisterTab(TabId::Overview, overview, std::move(overviewHooks));

    auto* brain = new BrainPanel(notebook);
    // One half of a loop with captureNeeds below: a changed view makes the frame look at its
    // request again, and the hook then tells it what the view needs now.
    brain->Internals().onViewChanged = [&frame] { frame.UpdateInspection(); };
    // The result of SubmitCommand is handed back, so the panel learns how the frame answered its
    // command.
    brain->SetCommandSender([&frame](const EngineCommand& command) { return frame.SubmitCommand(command); });
    TabHooks brainHooks;
    brainHooks.setSnapshot = [brain](std::shared_ptr<const EngineSnapshot> snapshot) {
        brain->SetSnapshot(std::move(snapshot));
    };
    // The theme goes first so that the redraw asked for by Refresh uses the new colours. This is
    // the only tab whose theme hook asks for a refresh itself.
    brainHooks.applyTheme = [brain] {
        brain->ApplyTheme();
        brain->Refresh();
    };
    // Needs() is read when the hook is called, not at registration, so the answer follows the
    // panel's present view. The game kind is ignored, as in the other captureNeeds hooks here.
    brainHooks.captureNeeds = [brain](GameKind) { return Brain::CaptureNeedsOf(brain->Internals().Needs()); };
    // Runs on pausing and on resuming alike. The flag is stored first, so that ResolvePendingMenu
    // already finds the new state. No other tab here sets this hook.
    brainHooks.setUpdatesPaused = [brain](bool paused) {
        brain->Internals().updatesPaused = paused;
        brain->Internals().ResolvePendingMenu();
    };
    frame.RegisterTab(TabId::Brain, brain, std::move(brainHooks));

    // Sets no captureNeeds hook, like Overview, Diagnostics, Learning and Behavior: nothing chosen
    // in these panels changes a request through their hooks.
    auto* history = new HistoryPanel(notebook);
    TabHooks historyHooks;
    historyHooks.setSnapshot = [history](std::shared_ptr<const EngineSnapshot> snapshot) {
        history->SetSnapshot(std::move(snapshot));
    };
    historyHooks.applyTheme = [history] { history->ApplyTheme(); };
    frame.RegisterTab(TabId::History, history, std::move(historyHooks));

    auto* diagnostics = new DiagnosticsPanel(notebook);
    TabHooks diagnosticsHooks;
    diagnosticsHooks.setSnapshot = [diagnostics](std::shared_ptr<const EngineSnapshot> snapshot) {
        diagnostics->SetSnapshot(std::move(snapshot));
    };
    diagnosticsHooks.applyTheme = [diagnostics] { diagnostics->ApplyTheme(); };
    frame.RegisterTab(TabId::Diagnostics, diagnostics, std::move(diagnosticsHooks));

    // The selected tract passed to the callback is dropped on purpose: it serves as a signal, and
    // the captureNeeds hook below asks the panel for SelectedTract() itself, so the selection is
    // kept in one place.
    auto* connections =
        new TractPanel(notebook, [&frame](std::optional<std::int32_t>) { frame.UpdateInspection(); });
    connections->onInspectNeuron = [&frame](std::int32_t lobe, std::int32_t neuron) {
        frame.OpenNeuron(lobe, neuron);
    };
    TabHooks connectionsHooks;
    connectionsHooks.setSnapshot = [connections](std::shared_ptr<const EngineSnapshot> snapshot) {
        connections->SetSnapshot(std::move(snapshot));
    };
    connectionsHooks.applyTheme = [connections] { connections->ApplyTheme(); };
    connectionsHooks.captureNeeds = [connections](GameKind) {
        return Connections::CaptureNeedsOf(connections->SelectedTract());
    };
    frame.RegisterTab(TabId::Connections, connections, std::move(connectionsHooks));

    // The Learning and Behavior tabs share one set of handlers.
    const ClassicTabs::OpenEventHandler openEvent = [&frame](char kind, std::uint32_t sequence) {
        // The frame's answer is returned to the tab that asked, whereas the C3 Learning tab's
        // handler further down returns nothing.
        return frame.OpenClassicEvent(kind, sequence);
    };
    const ClassicTabs::ShowAgentHandler showAgent = [&frame](std::uint32_t agent) {
        frame.ShowInGame(agent);
    };
    const ClassicTabs::InspectNeuronHandler inspectNeuron = [&frame](std::int32_t lobe, std::int32_t neuron) {
        frame.OpenNeuron(lobe, neuron);
    };

    auto* learning = new LearningPanel(notebook);
    // The shared handlers are const and are used again for the Behavior tab at the end, so they
    // must not be moved from here. They capture the frame alone and know nothing of the panel that
    // calls them.
    learning->SetOpenEventHandler(openEvent);
    learning->SetShowAgentHandler(showAgent);
    learning->SetInspectNeuronHandler(inspectNeuron);
    TabHooks learningHooks;
    learningHooks.setSnapshot = [learning](std::shared_ptr<const EngineSnapshot> snapshot) {
        learning->SetSnapshot(std::move(snapshot));
    };
    learningHooks.applyTheme = [learning] { learning->ApplyTheme(); };
    frame.RegisterTab(TabId::Learning, learning, std::move(learningHooks));

    auto* events = new EventsPanel(notebook);
    // Starting or stopping a recording changes what captureNeeds below returns, so the frame has
    // to be told; without this call it would not learn of the change from the panel.
    events->SetRecordingChangedHandler([&frame] { frame.UpdateInspection(); });
    events->SetShowAgentHandler([&frame](std::uint32_t agent) { frame.ShowInGame(agent); });
    events->SetInspectNeuronHandler(
        [&frame](std::int32_t lobe, std::int32_t neuron) { frame.OpenNeuron(lobe, neuron); });
    TabHooks eventsHooks;
    eventsHooks.setSnapshot = [events](std::shared_ptr<const EngineSnapshot> snapshot) {
        events->SetSnapshot(std::move(snapshot));
    };
    eventsHooks.applyTheme = [events] { events->ApplyTheme(); };
    eventsHooks.captureNeeds = [events](GameKind) { return Events::CaptureNeedsOf(events->IsRecording()); };
    frame.RegisterTab(TabId::Events, events, std::move(eventsHooks));

    auto* c3Events = new C3EventsPanel(notebook);
    // Works as in the Events tab: the recording state alone decides the needs, and a change of it
    // makes the frame look at its request again.
    c3Events->SetRecordingChangedHandler([&frame] { frame.UpdateInspection(); });
    c3Events->SetShowAgentHandler([&frame](std::uint32_t agent) { frame.ShowInGame(agent); });
    TabHooks c3EventsHooks;
    c3EventsHooks.setSnapshot = [c3Events](std::shared_ptr<const EngineSnapshot> snapshot) {
        c3Events->SetSnapshot(std::move(snapshot));
    };
    c3EventsHooks.applyTheme = [c3Events] { c3Events->ApplyTheme(); };
    c3EventsHooks.captureNeeds = [c3Events](GameKind) {
        return C3Events::CaptureNeedsOf(c3Events->IsRecording());
    };
    frame.RegisterTab(TabId::C3Events, c3Events, std::move(c3EventsHooks));

    auto* c3Learning = new C3LearningPanel(notebook);
    c3Learning->SetShowAgentHandler([&frame](std::uint32_t agent) { frame.ShowInGame(agent); });
    c3Learning->SetInspectNeuronHandler(
        [&frame](std::int32_t lobe, std::int32_t neuron) { frame.OpenNeuron(lobe, neuron); });
    // Whether the event is still in the log makes no difference here: the Events tab shows its log.
    c3Learning->SetOpenEventHandler([&frame](std::uint64_t logId, std::uint64_t captureIndex) {
        frame.OpenC3Event(logId, captureIndex);
    });
    // The frame skips the request while it is handing out a snapshot itself.
    c3Learning->SetViewChangedHandler([&frame] { frame.UpdateInspection(); });
    TabHooks c3LearningHooks;
    c3LearningHooks.setSnapshot = [c3Learning](std::shared_ptr<const EngineSnapshot> snapshot) {
        c3Learning->SetSnapshot(std::move(snapshot));
    };
    c3LearningHooks.applyTheme = [c3Learning] { c3Learning->ApplyTheme(); };
    // The needs hang on whether migrating tracts are shown, which is why the view-changed handler
    // above reports to the frame.
    c3LearningHooks.captureNeeds = [c3Learning](GameKind) {
        return C3Learning::CaptureNeedsOf(c3Learning->ShowsMigratingTracts());
    };
    frame.RegisterTab(TabId::C3Learning, c3Learning, std::move(c3LearningHooks));

    // The tab's handlers only ask the frame to look at its request again; the frame ignores them while it
    // hands the tab a snapshot and looks once the hand-off is over.
    auto* body = new BodyPanel(notebook, [&frame](std::optional<LocusQuery>) { frame.UpdateInspection(); });
    body->SetCommandSender([&frame](const EngineCommand& command) { return frame.SubmitCommand(command); });
    body->SetChemicalSelectionHandler([&frame] { frame.UpdateInspection(); });
    body->SetShowInGameHandler([&frame](unsigned agent) { frame.ShowInGame(agent); });
    TabHooks bodyHooks;
    bodyHooks.setSnapshot = [body](std::shared_ptr<const EngineSnapshot> snapshot) {
        body->SetSnapshot(std::move(snapshot));
    };
    bodyHooks.applyTheme = [body] { body->ApplyTheme(); };
    bodyHooks.captureNeeds = [body](GameKind) {
        // Read once into a local, so that the test and the value used below come from the same
        // selection.
        const std::optional<unsigned> chemical = body->SelectedChemical();
        // The request joins two independent choices, the locus query and the chemical. The test
        // asks whether a chemical is selected, not whether its number is nonzero: chemical 0
        // becomes an optional holding 0, and no selection becomes nullopt. The optional type is
        // spelled out because a plain integer and nullopt have no common type for the conditional.
        return Body::CaptureNeedsOf(
            body->CurrentLocusQuery(),
            chemical ? std::optional<std::int32_t>(static_cast<std::int32_t>(*chemical)) : std::nullopt);
    };
    frame.RegisterTab(TabId::Body, body, std::move(bodyHooks));

    auto* senses = new SensesPanel(notebook);
    senses->onShowInGame = [&frame](std::uint32_t agent) { frame.ShowInGame(agent); };
    senses->onMoveCamera = [&frame](std::int32_t x, std::int32_t y) { frame.MoveCamera(x, y); };
    TabHooks sensesHooks;
    sensesHooks.setSnapshot = [senses](std::shared_ptr<const EngineSnapshot> snapshot) {
        senses->SetSnapshot(std::move(snapshot));
    };
    sensesHooks.applyTheme = [senses] { senses->ApplyTheme(); };
    // Captures no panel, since the needs of this tab are the same whatever it shows; so no handler
    // has to call UpdateInspection either.
    sensesHooks.captureNeeds = [](GameKind) { return Senses::CaptureNeedsOf(); };
    frame.RegisterTab(TabId::Senses, senses, std::move(sensesHooks));

    auto* behavior = new BehaviorPanel(notebook);
    // Takes the same three handlers as the Learning tab, so opening an event, showing an agent or
    // inspecting a neuron ends in the same frame methods from both tabs.
    behavior->SetOpenEventHandler(openEvent);
    behavior->SetShowAgentHandler(showAgent);
    behavior->SetInspectNeuronHandler(inspectNeuron);
    TabHooks behaviorHooks;
    behaviorHooks.setSnapshot = [behavior](std::shared_ptr<const EngineSnapshot> snapshot) {
        behavior->SetSnapshot(std::move(snapshot));
    };
    behaviorHooks.applyTheme = [behavior] { behavior->ApplyTheme(); };
    frame.RegisterTab(TabId::Behavior, behavior, std::move(behaviorHooks));
}
