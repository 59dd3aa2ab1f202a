// The Brain tab of the running program against the stand-in game over the real transports: setting a
// Creatures 3 / Docking Station neuron's state variable changes the stand-in's neuron and the tab shows
// the new value; firing a Creatures 2 neuron sets its output in the stand-in's world.
#include "ui/MainWindow.h"
#include "ui/tabs/brain/BrainPanel.h"
#include "ui/tabs/brain/BrainPanelImpl.h"

#include "common/StandinProcess.h"
#include "engine/connection/OwnEngines.h"
#include "engine/model/FireTarget.h"
#include "labels/NumberFormat.h"
#include "session/EngineSession.h"
#include "ui/GuiTest.h"
#include "ui/MainWindowSession.h"
#include "ui/brain/BrainStandinFixture.h"
#include "ui/widgets/WrappedText.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

namespace {

using QuorlinUiTest::FindByName;
using QuorlinUiTest::Pump;

// The fixture's window, with only the test's own engines to be found.
class BrainTabStandin : public BrainStandinFixture {
protected:
    // The base's TearDown runs first, so the OwnEngines that Open made before the base opened
    // anything is released only once the base has finished. A test that fails before Open leaves
    // own null, and the reset then does nothing.
    void TearDown() override {
        BrainStandinFixture::TearDown();
        own.reset();
    }

    // Hides the fixture's Open to put OwnEngines in place before the base opens the target. A
    // Creatures 3 target contributes its game name; a classic target has no c3Instance, so the
    // list stays empty.
    void Open(const CreatureConnection::EngineTarget& target) {
        std::vector<std::string> names;
        if (target.c3Instance)
            names.push_back(target.c3Instance->gameName);
        own = std::make_unique<QuorlinTest::OwnEngines>(names);
        BrainStandinFixture::Open(target);
        ASSERT_NE(brain, nullptr);
    }

    std::unique_ptr<QuorlinTest::OwnEngines> own;
};

TEST_F(BrainTabStandin, SettingAStateVariableChangesTheGamesNeuron) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    // A paused world: its neurons change only by the command.
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith({"--paused"}))) << standin.Error();
    CreatureConnection::EngineTarget target;
    target.game = TargetGame::Creatures3;
    target.c3Instance = CreatureConnection::C3Instance{0, standin.GameName(), ""};
    Open(target);
    ASSERT_TRUE(WaitFor([&] { return ShowsABrain(); }))
        << (Shown() ? Shown()->creature.error : "no snapshot");
    const std::optional<std::int32_t> decision = BrainView::FindLobeByToken(Shown(), "decn");
    ASSERT_TRUE(decision);
    frame->OpenNeuron(*decision, 2);
    Pump(2);
    ASSERT_NE(Neuron(*decision, 2), nullptr);
    // The neuron must not hold the wanted value yet, or the wait below could pass without the
    // command doing anything. -0.75 has an exact float form, so comparing with == is sound here
    // and in that wait.
    ASSERT_NE(Neuron(*decision, 2)->values[5], -0.75f);

    auto* variable = dynamic_cast<wxChoice*>(FindByName(brain, "Brain neuron state variable"));
    auto* value = dynamic_cast<wxTextCtrl*>(FindByName(brain, "Brain neuron state value"));
    ASSERT_NE(variable, nullptr);
    ASSERT_NE(value, nullptr);
    // Entry 5 of the choice has to line up with values[5], with "state 5" in the message and with
    // the "State 5" reading, all of which are checked below.
    variable->SetSelection(5);
    // ChangeValue sets the text without sending a text event, so the button press has to pick the
    // value up from the control.
    value->ChangeValue("-0.75");
    Click("Brain set neuron state");
    ASSERT_TRUE(brain->Internals().lastCommand);
    // The id is kept so that the wait can ask for the answer to this very command.
    const std::uint64_t id = brain->Internals().lastCommand->id;
    ASSERT_NE(id, 0u);
    EXPECT_EQ(brain->Internals().lastCommand->message, "Requested state 5 = -0.75");

    // Both conditions are needed: the new value must have come back in a reading and the command
    // must have been answered. The neuron is looked up afresh at each poll, and a null one just
    // means waiting longer.
    ASSERT_TRUE(WaitFor([&] {
        const BrainNeuron* neuron = Neuron(*decision, 2);
        return neuron != nullptr && neuron->values[5] == -0.75f && Answered(id);
    })) << "the stand-in's neuron did not change";
    EXPECT_EQ(Reading("State 5"), "-0.75");
    auto* note = dynamic_cast<InspectorUi::WrappedText*>(FindByName(brain, "Brain stimulus note"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->Text(), "Requested state 5 = -0.75");
}

TEST_F(BrainTabStandin, FiringACreatures2NeuronSetsItsOutput) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    ASSERT_TRUE(standin.Start(QuorlinTest::StandinWith(
        {"--classic", "2", "--classic-port", "0", "--classic-build", "45", "--classic-tick-ms", "0"})))
        << standin.Error();
    CreatureConnection::EngineTarget target;
    target.game = TargetGame::Creatures2;
    target.socket = true;
    target.classicPort = standin.Port();
    Open(target);
    ASSERT_TRUE(WaitFor([&] { return ShowsABrain(); }))
        << (Shown() ? Shown()->creature.error : "no snapshot");

    // The first neuron the game's grid lets FIRE reach, and whose output is not already the strength.
    std::optional<BrainView::Selection> target_neuron;
    const std::vector<BrainLobe>& lobes = Shown()->brain.lobes;
    for (std::size_t l = 0; l < lobes.size() && !target_neuron; ++l) {
        for (std::size_t n = 0; n < lobes[l].neurons.size() && !target_neuron; ++n) {
            std::string error;
            // 200 is the strength fired below. A neuron already at 200 would satisfy the final
            // wait without being fired, so it is passed over before ResolveFireNeuron is asked.
            if (lobes[l].neurons[n].output != 200 &&
                ResolveFireNeuron(Shown()->brain, static_cast<std::int32_t>(l), static_cast<std::int32_t>(n),
                                  error))
                target_neuron =
                    BrainView::Selection{static_cast<std::int32_t>(l), static_cast<std::int32_t>(n)};
        }
    }
    ASSERT_TRUE(target_neuron) << "no neuron can be fired";
    frame->OpenNeuron(target_neuron->lobe, target_neuron->neuron);
    Pump(2);
    auto* fire = dynamic_cast<wxButton*>(FindByName(brain, "Brain fire neuron"));
    auto* strength = dynamic_cast<wxSpinCtrl*>(FindByName(brain, "Brain fire strength"));
    ASSERT_NE(fire, nullptr);
    ASSERT_NE(strength, nullptr);
    EXPECT_TRUE(fire->IsShown());
    // IsThisEnabled looks at the button's own state and ignores its parents, so a disabled parent
    // would not make this check fail.
    EXPECT_TRUE(fire->IsThisEnabled());
    strength->SetValue(200);
    Click("Brain fire neuron");
    ASSERT_TRUE(brain->Internals().lastCommand);
    const std::uint64_t id = brain->Internals().lastCommand->id;
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(WaitFor([&] {
        const BrainNeuron* neuron = Neuron(target_neuron->lobe, target_neuron->neuron);
        return neuron != nullptr && neuron->output == 200 && Answered(id);
    })) << "the stand-in's neuron was not fired";
    EXPECT_EQ(Reading("Output"), "200");
}

} // namespace
