// The Diagnostics tab in the running program against the stand-in game, on each of the three games: the
// field list fills from the live reading, its values are the stand-in's own (asked over a connection of
// the test's own), and they move on with the game.
#include "ui/MainWindow.h"

#include "ui/GuiTest.h"
#include "ui/mainwindow/LiveStandin.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/listctrl.h>

#include <map>
#include <string>

namespace {

using QuorlinUiTest::FindByName;
using QuorlinUiTest::LiveStandin;

// The list's rows: field to value, and the fields in their order.
struct Rows {
    std::map<wxString, wxString> values;
    std::vector<wxString> fields;

    wxString operator[](const wxString& field) const {
        const auto found = values.find(field);
        return found == values.end() ? wxString("<no row>") : found->second;
    }
    bool Has(const wxString& field) const { return values.count(field) != 0; }
};

Rows Read(wxListCtrl* list) {
    Rows rows;
    for (long i = 0; i < list->GetItemCount(); ++i) {
        const wxString field = list->GetItemText(i, 0);
        rows.fields.push_back(field);
        rows.values.emplace(field, list->GetItemText(i, 1));
    }
    return rows;
}

long Number(const wxString& text) {
    long value = -1;
    return text.ToLong(&value) ? value : -1;
}

wxButton* ButtonLabelled(wxWindow* root, const wxString& label) {
    for (wxWindow* child : root->GetChildren()) {
        if (auto* button = dynamic_cast<wxButton*>(child); button != nullptr && button->GetLabel() == label)
            return button;
        if (wxButton* found = ButtonLabelled(child, label))
            return found;
    }
    return nullptr;
}

class DiagnosticsAgainstTheStandin : public testing::TestWithParam<QuorlinUiTest::LiveGame> {};

TEST_P(DiagnosticsAgainstTheStandin, FieldsFillFromTheLiveReading) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    const int classic = QuorlinUiTest::ClassicOf(GetParam());
    LiveStandin live;
    ASSERT_TRUE(live.Start(GetParam())) << live.Error();
    live.Program().Resize(1280, 900);
    ASSERT_TRUE(live.Program().ShowPage("Diagnostics"));
    auto* list = dynamic_cast<wxListCtrl*>(FindByName(live.Frame(), "Diagnostic fields"));
    ASSERT_NE(list, nullptr);

    ASSERT_TRUE(live.Program().RunUntil([&] {
        const Rows rows = Read(list);
        return rows["Refresh status"] == "Creature data received" && rows.Has("Moniker");
    })) << "no creature reading reached the list: "
        << Read(list)["Refresh status"] << " / " << Read(list)["Message"];
    Rows rows = Read(list);

    // The head every reading has, in its order.
    ASSERT_GE(rows.fields.size(), 5u);
    EXPECT_EQ(std::vector<wxString>(rows.fields.begin(), rows.fields.begin() + 5),
              (std::vector<wxString>{"Refresh status", "World", "Selection", "Simulation paused",
                                     "Snapshot sequence"}));
    EXPECT_EQ(rows["Selection"], "Follow game selection");
    // Creatures 1 has no pause, so the reader cannot tell.
    EXPECT_EQ(rows["Simulation paused"], classic == 1 ? "Unavailable" : "No");
    // The sequence of the reading shown: the session may have published a newer one since.
    EXPECT_GT(Number(rows["Snapshot sequence"]), 0);
    EXPECT_LE(static_cast<unsigned long long>(Number(rows["Snapshot sequence"])),
              static_cast<unsigned long long>(live.Program().Session()->Latest()->sequence));

    // What the stand-in itself says of its world and its selected creature.
    if (classic == 0) {
        EXPECT_EQ(rows["World"].utf8_string(), live.Ask("outs wnam"));
        EXPECT_EQ(rows["Moniker"].utf8_string(), live.Ask("targ norn outs gtos 0"));
        EXPECT_EQ(rows["Agent ID"].utf8_string(), live.Ask("targ norn outv unid"));
        EXPECT_EQ(rows["Community Edition"], "Yes");
        EXPECT_LE(Number(rows["World tick"]), live.Tick());
        EXPECT_GT(Number(rows["World tick"]), 0);
    } else {
        EXPECT_EQ(rows["Game"], classic == 1 ? "Creatures 1" : "Creatures 2");
        EXPECT_EQ(rows["Engine build (VRSN)"].utf8_string(), live.Ask("dde: putv vrsn"));
        const wxString stage = classic == 1 ? "Age stage (CAGE)" : "Age stage";
        EXPECT_TRUE(rows[stage].EndsWith("(" + live.Ask("targ norn,dde: putv cage") + ")") ||
                    rows[stage].utf8_string() == live.Ask("targ norn,dde: putv cage"))
            << rows[stage];
        if (classic == 2) {
            EXPECT_LE(Number(rows["World tick (STIK / SysTick)"]), live.Tick());
            EXPECT_GT(Number(rows["World tick (STIK / SysTick)"]), 0);
        }
    }
    // The raw drives and chemicals of the reading, one row each.
    std::size_t drives = 0;
    std::size_t chemicals = 0;
    for (const wxString& field : rows.fields) {
        drives += field.StartsWith("Drive ") ? 1 : 0;
        chemicals += field.StartsWith("Chemical ") ? 1 : 0;
    }
    if (classic != 0) {
        EXPECT_GE(drives, classic == 1 ? 13u : 17u) << "drive rows";
        EXPECT_GE(chemicals, 255u) << "chemical rows";
    }
    EXPECT_GT(rows.fields.size(), 30u);

    // Live: a later reading's sequence and tick replace the first ones.
    const long sequence = Number(rows["Snapshot sequence"]);
    const wxString tickField = classic == 0   ? "World tick"
                               : classic == 2 ? "World tick (STIK / SysTick)"
                                              : "Snapshot sequence";
    const long tick = Number(rows[tickField]);
    EXPECT_TRUE(live.Program().RunUntil([&] {
        const Rows now = Read(list);
        return Number(now["Snapshot sequence"]) > sequence && Number(now[tickField]) > tick;
    })) << "the list did not move on: "
        << Read(list)[tickField];
}

INSTANTIATE_TEST_SUITE_P(Games, DiagnosticsAgainstTheStandin,
                         testing::Values(QuorlinUiTest::LiveGame::C3SharedMemory,
                                         QuorlinUiTest::LiveGame::C3Tcp, QuorlinUiTest::LiveGame::C2,
                                         QuorlinUiTest::LiveGame::C1),
                         QuorlinUiTest::LiveGameName);

} // namespace

namespace {

// The game refuses the pause: the list shows why, right after the head.
class DiagnosticsOfAFailedControl : public testing::TestWithParam<QuorlinUiTest::LiveGame> {};

TEST_P(DiagnosticsOfAFailedControl, ShowsTheControlError) {
    ASSERT_TRUE(QuorlinUiTest::GuiReady()) << "GUI tests need a display";
    const int classic = QuorlinUiTest::ClassicOf(GetParam());
    LiveStandin live;
    const std::vector<std::string> refuse =
        classic == 0 ? std::vector<std::string>{"--world-fault", "reject", "--fault-marker", "QLCONTROL1"}
                     : std::vector<std::string>{"--classic-refuse", "QLC2CONTROL1"};
    ASSERT_TRUE(live.Start(GetParam(), refuse)) << live.Error();
    ASSERT_TRUE(live.Program().ShowPage("Diagnostics"));
    auto* list = dynamic_cast<wxListCtrl*>(FindByName(live.Frame(), "Diagnostic fields"));
    wxButton* pause = ButtonLabelled(live.Frame(), "Pause game");
    ASSERT_TRUE(list && pause);
    ASSERT_TRUE(live.Program().RunUntil([&] { return pause->IsEnabled() && Read(list).Has("Moniker"); }));
    EXPECT_FALSE(Read(list).Has("Control error"));
    QuorlinUiTest::Click(pause);
    const wxString expected = classic == 0 ? "Engine did not acknowledge the pause/step request"
                                           : "C2 rejected the control macro. Resolve its error dialog, then "
                                             "choose Game > Reconnect.";
    ASSERT_TRUE(live.Program().RunUntil([&] { return Read(list).Has("Control error"); }))
        << "no control error: " << live.Program().Session()->Latest()->controlError;
    const Rows rows = Read(list);
    EXPECT_EQ(rows["Control error"], expected);
    ASSERT_GE(rows.fields.size(), 6u);
    EXPECT_EQ(rows.fields[5], "Control error");
    // A refused macro leaves Creatures 2 with an error dialog open: the reader reads nothing more of it
    // until the user reconnects, so its paused state is not known.
    EXPECT_EQ(rows["Simulation paused"], classic == 0 ? "No" : "Unavailable");
    EXPECT_EQ(live.Ask(classic == 0 ? "outv paws" : "dde: putv paus"), "0");
}

INSTANTIATE_TEST_SUITE_P(Games, DiagnosticsOfAFailedControl,
                         testing::Values(QuorlinUiTest::LiveGame::C3SharedMemory,
                                         QuorlinUiTest::LiveGame::C3Tcp, QuorlinUiTest::LiveGame::C2),
                         QuorlinUiTest::LiveGameName);

} // namespace
