// The Senses tab's controls, their layout and their handlers: filtering, sorting, copying, activation
// and the pop-up menu. The renderers are in SensesRefresh.cpp.
#include "ui/tabs/senses/SensesPanel.h"

#include "engine/model/EngineSnapshot.h"
#include "labels/NumberFormat.h"
#include "ui/tabs/senses/SensesObjectMemory.h"
#include "ui/widgets/ColumnFitter.h"
#include "ui/widgets/FactText.h"
#include "ui/widgets/FilterRules.h"
#include "ui/widgets/PageWheel.h"
#include "ui/widgets/WrappedText.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>

namespace {

constexpr int kOuterBorder = 16; // device-independent pixels
constexpr int kColumnGap = 16;
constexpr int kListMinHeight = 80;
// Stacked, each list keeps room for a header and about seven rows, and the tab scrolls when the window
// is too short for both: squeezed to the tab's height they showed two rows each.
constexpr int kStackedListMinHeight = 190;
constexpr int kKeyC = 67;
const char* const kCopyLabel = "Copy selected row";

// Returns -1 when nothing is selected. MakeList creates single-selection lists, so the first
// selected row is the only one.
long FirstSelected(const wxListCtrl* list) {
    return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

wxListCtrl* MakeList(wxWindow* parent, const wxString& name, const std::vector<Senses::ColumnSpec>& columns) {
    auto* list = new wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxLC_REPORT | wxLC_SINGLE_SEL, wxDefaultValidator, name);
    // A least width of 0 lets the sizer narrow the list freely; only the height is held.
    // ApplyListsOrientation replaces this size when the lists are stacked.
    list->SetMinSize(wxSize(0, parent->FromDIP(kListMinHeight)));
    for (std::size_t index = 0; index < columns.size(); ++index) {
        list->InsertColumn(static_cast<long>(index), columns[index].title,
                           columns[index].alignRight ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT,
                           wxLIST_AUTOSIZE);
    }
    return list;
}

} // namespace

SensesPanel::SensesPanel(wxWindow* parent)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxVSCROLL | wxTAB_TRAVERSAL | wxBORDER_NONE, "Senses"),
      lifecycle_(this, {Tabs::Rendering::WhileShown, false, Tabs::ThemeWalk::WholeTree},
                 [this] { Refresh(); }) {
    // A horizontal rate of 0 turns sideways scrolling off, so the content has to fit the width;
    // that is why the lists are stacked in a narrow window.
    SetScrollRate(0, FromDIP(12));
    // Creates the lists that the next two calls use, so it has to run before them.
    BuildControls();
    InspectorUi::PassWheelToPageAtEnds(rememberedList_);
    InspectorUi::PassWheelToPageAtEnds(signalsList_);
    ApplyTheme();
}

SensesPanel::~SensesPanel() = default;

// Creates the controls, arranges them in sizers and binds the handlers, in that order. The
// controls are children of the panel, which destroys them, so the raw pointers kept here need no
// delete. The order of creation is also the default keyboard tab order, so moving a control's
// construction changes navigation.
void SensesPanel::BuildControls() {
    summaryText_ = new InspectorUi::FactText(this, {{wxString(), "Waiting for sensory data..."}});
    summaryText_->SetName("Senses summary");
    roomContextText_ = new InspectorUi::FactText(this, {});
    roomContextText_->SetName("Sensory room context");

    searchBox_ = new wxSearchCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, "Sensory search");
    searchBox_->SetDescriptiveText("Filter categories or agents");
    rememberedOnlyCheck_ =
        new wxCheckBox(this, wxID_ANY, Senses::RememberedOnlyLabel(memoryLayout_), wxDefaultPosition,
                       wxDefaultSize, 0, wxDefaultValidator, "Remembered only");

    rememberedList_ = MakeList(this, "Remembered agents", Senses::MemoryColumns(memoryLayout_));
    rememberedFitter_ = std::make_unique<InspectorUi::ColumnFitter>(rememberedList_);
    signalsList_ = MakeList(this, "Room chemical signals", Senses::SignalColumns());
    signalsFitter_ = std::make_unique<InspectorUi::ColumnFitter>(signalsList_);
    rememberedFitter_->Refit();
    signalsFitter_->Refit();

    auto* signalsTitle = new wxStaticText(this, wxID_ANY, "Room signals");
    includeZeroCheck_ = new wxCheckBox(this, wxID_ANY, "Show zero levels", wxDefaultPosition, wxDefaultSize,
                                       0, wxDefaultValidator, "Include zero room signals");
    noteText_ = new InspectorUi::WrappedText(this, wxString());
    auto* copy = new wxButton(this, wxID_COPY, kCopyLabel);

    auto* searchRow = new wxBoxSizer(wxHORIZONTAL);
    searchRow->Add(searchBox_, 1, wxRIGHT, FromDIP(16));
    searchRow->Add(rememberedOnlyCheck_, 0, wxALIGN_CENTER_VERTICAL);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(rememberedList_, 1, wxEXPAND);
    auto* header = new wxBoxSizer(wxHORIZONTAL);
    header->Add(signalsTitle, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(8));
    header->Add(includeZeroCheck_, 0, wxALIGN_CENTER_VERTICAL);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(header, 0, wxEXPAND | wxBOTTOM, FromDIP(6));
    right->Add(signalsList_, 1, wxEXPAND);
    // The remembered list is item 0 of this sizer and the signals column item 1. ListsStacked and
    // ApplyListsOrientation use this sizer, and SignalsShown and RememberedProportion fetch its
    // items by index, so the order of the two Add calls must stay.
    listsSizer_ = new wxBoxSizer(wxHORIZONTAL);
    // Side by side the lists share the width two to one: 900 pixels left after the gap become 600
    // and 300.
    listsSizer_->Add(left, 2, wxEXPAND | wxRIGHT, FromDIP(kColumnGap));
    listsSizer_->Add(right, 1, wxEXPAND);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(noteText_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(12));
    bottom->Add(copy, 0, wxALIGN_CENTER_VERTICAL);

    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(summaryText_, 0, wxEXPAND | wxBOTTOM, FromDIP(8));
    main->Add(roomContextText_, 0, wxEXPAND | wxBOTTOM, FromDIP(12));
    main->Add(searchRow, 0, wxEXPAND | wxBOTTOM, FromDIP(10));
    main->Add(listsSizer_, 1, wxEXPAND | wxBOTTOM, FromDIP(12));
    main->Add(bottom, 0, wxEXPAND);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(main, 1, wxEXPAND | wxALL, FromDIP(kOuterBorder));
    SetSizer(outer);

    // Bound after the sizers exist, because OnSize reaches listsSizer_ through
    // ApplyListsOrientation.
    Bind(wxEVT_SIZE, &SensesPanel::OnSize, this);
    searchBox_->Bind(wxEVT_TEXT, &SensesPanel::OnSearch, this);
    rememberedOnlyCheck_->Bind(wxEVT_CHECKBOX, &SensesPanel::OnRememberedOnly, this);
    includeZeroCheck_->Bind(wxEVT_CHECKBOX, &SensesPanel::OnIncludeZero, this);
    // Sorting, activation, the menu and the copy key are bound to the remembered list alone.
    rememberedList_->Bind(wxEVT_LIST_COL_CLICK, &SensesPanel::OnColumnClick, this);
    rememberedList_->Bind(wxEVT_LIST_ITEM_ACTIVATED, &SensesPanel::OnItemActivated, this);
    rememberedList_->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &SensesPanel::OnItemRightClick, this);
    rememberedList_->Bind(wxEVT_KEY_DOWN, &SensesPanel::OnListKeyDown, this);
    copy->Bind(wxEVT_BUTTON, &SensesPanel::OnCopyButton, this);
}

void SensesPanel::SetSnapshot(std::shared_ptr<const EngineSnapshot> snapshot) {
    lifecycle_.SetSnapshot(std::move(snapshot));
}

void SensesPanel::ApplyTheme() {
    lifecycle_.ApplyTheme();
}

// The sizer's orientation is itself the record of the arrangement, so there is no separate flag to
// keep in step.
bool SensesPanel::ListsStacked() const {
    return listsSizer_->GetOrientation() == wxVERTICAL;
}

bool SensesPanel::SignalsShown() const {
    return listsSizer_->GetItem(static_cast<std::size_t>(1))->IsShown();
}

int SensesPanel::RememberedProportion() const {
    return listsSizer_->GetItem(static_cast<std::size_t>(0))->GetProportion();
}

const wxString& SensesPanel::NoteText() const {
    return noteText_->Text();
}

// Chooses between stacked and side-by-side lists from the client width and rewrites the settings
// that differ. It only changes the sizer; the caller has to lay the panel out afterwards, as
// OnSize does.
void SensesPanel::ApplyListsOrientation(int clientWidth) {
    wxSizerItem* left = listsSizer_->GetItem(static_cast<std::size_t>(0));
    const bool stacked = clientWidth < FromDIP(kStackedBelowWidth);
    for (wxListCtrl* list : {rememberedList_, signalsList_})
        list->SetMinSize(wxSize(0, FromDIP(stacked ? kStackedListMinHeight : kListMinHeight)));
    if (stacked) {
        listsSizer_->SetOrientation(wxVERTICAL);
        // Stacked, both lists have proportion 1 and share the height equally, instead of the two
        // to one split of the width.
        left->SetProportion(1);
        // SetFlag replaces the whole set of flags, so wxEXPAND is given again while the gap moves
        // from the right edge to the bottom one.
        left->SetFlag(wxEXPAND | wxBOTTOM);
    } else {
        listsSizer_->SetOrientation(wxHORIZONTAL);
        left->SetProportion(2);
        left->SetFlag(wxEXPAND | wxRIGHT);
    }
    left->SetBorder(FromDIP(kColumnGap));
}

void SensesPanel::OnSize(wxSizeEvent& event) {
    // The orientation comes first because it changes the least size of the layout, from which
    // FitInside takes the virtual size that Layout then fills.
    ApplyListsOrientation(GetClientSize().GetWidth());
    // The tab lays its content out at its virtual size, which follows the least size of the layout.
    FitInside();
    Layout();
    // Lets the scrolled window's own size handling run as well.
    event.Skip();
}

void SensesPanel::OnSearch(wxCommandEvent&) {
    UpdateRememberedList();
}

void SensesPanel::OnRememberedOnly(wxCommandEvent&) {
    UpdateRememberedList();
}

// Redraws the signals from the snapshot already held, without waiting for a new one. Only the
// Agents layout looks for a complete reading; the object layouts pass null.
void SensesPanel::OnIncludeZero(wxCommandEvent&) {
    const EngineSnapshot* snapshot = Current();
    const SensesInspection* reading = nullptr;
    if (memoryLayout_ == Senses::MemoryLayout::Agents)
        reading = Senses::CompleteSensesReading(snapshot);
    UpdateRoomSignals(reading);
}

// Sorting belongs to the object layouts. In the Agents layout a header click leaves the sort
// column, the direction and the rows as they are.
void SensesPanel::ClickColumn(int column) {
    if (memoryLayout_ == Senses::MemoryLayout::Agents)
        return;
    InspectorUi::ClickSortColumn(column, sortColumn_, sortAscending_);
    UpdateObjectMemoryRows();
}

void SensesPanel::OnColumnClick(wxListEvent& event) {
    ClickColumn(event.GetColumn());
}

// Applies the current sort column and direction to two categories. Without a snapshot no row goes
// before another.
bool SensesPanel::CompareRows(std::size_t a, std::size_t b) const {
    const EngineSnapshot* snapshot = Current();
    if (snapshot == nullptr)
        return false;
    return Senses::CompareObjectRows(*snapshot, memoryLayout_, sortColumn_, sortAscending_, a, b);
}

// The key is the item's data, not its row index, so it does not depend on where filtering or
// sorting has put the row. -1 stands for no selection.
long SensesPanel::RememberedSelectionKey() const {
    const long selected = FirstSelected(rememberedList_);
    return selected < 0 ? -1 : static_cast<long>(rememberedList_->GetItemData(selected));
}

// Shows the selected row's object in the game when there is a handler and the row yields an
// object. Without a handler, or when ActivationObject gives no value, activation copies the row
// instead.
void SensesPanel::ActivateSelectedRow() {
    const long selected = FirstSelected(rememberedList_);
    if (selected >= 0 && onShowInGame) {
        const auto key = static_cast<long>(rememberedList_->GetItemData(selected));
        if (const auto object = Senses::ActivationObject(Current(), memoryLayout_, key)) {
            // A value of 0 is not the same as no value: there is nothing to show, and the return
            // skips the copy too.
            if (*object != 0)
                onShowInGame(*object);
            return;
        }
    }
    CopySelectedRow();
}

void SensesPanel::OnItemActivated(wxListEvent&) {
    ActivateSelectedRow();
}

// Builds the entries without opening a menu, and selects the row as it does so. The copy entry
// comes first, which ShowMenu relies on when it hands out identifiers. An index outside the list,
// such as -1, gives no entries and leaves the selection alone.
std::vector<SensesPanel::MenuEntry> SensesPanel::PrepareMenu(long item) {
    std::vector<MenuEntry> entries;
    if (item < 0 || item >= rememberedList_->GetItemCount())
        return entries;
    // CopySelectedRow works on the selection, so the row under the pointer has to be selected
    // before the copy entry can act on it.
    rememberedList_->SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                  wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    entries.push_back({kCopyLabel, [this] { CopySelectedRow(); }});
    const auto key = static_cast<long>(rememberedList_->GetItemData(item));
    const Senses::MenuTarget target = Senses::MenuTargetOf(Current(), memoryLayout_, key);
    if (target.agentId != 0 && onShowInGame) {
        // The action holds the identifier by value, so it still names the object the menu was
        // built for if the snapshot changes meanwhile.
        const std::uint32_t agent = target.agentId;
        entries.push_back({"Show object in game", [this, agent] {
                               // Tested again because the action runs later than the test that
                               // added the entry, and calling an empty std::function throws.
                               if (onShowInGame)
                                   onShowInGame(agent);
                           }});
    }
    if (target.position && onMoveCamera) {
        const auto [x, y] = *target.position;
        // The captures are written as x = x because a structured binding cannot be captured by
        // plain name before C++20.
        entries.push_back(
            {"Move camera to " + InspectorUi::FormatInteger(x) + ", " + InspectorUi::FormatInteger(y),
             [this, x = x, y = y] {
                 if (onMoveCamera)
                     onMoveCamera(x, y);
             }});
    }
    return entries;
}

// Opens the menu for a row and runs the chosen action only after the menu has closed and its
// identifiers are released. With no entries no menu opens.
void SensesPanel::ShowMenu(long item) {
    std::vector<MenuEntry> entries = PrepareMenu(item);
    if (entries.empty())
        return;
    wxMenu menu;
    std::vector<std::pair<int, std::function<void()>>> actions;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        // The copy entry keeps the standard Copy identifier; the others get identifiers of their own.
        const int id = index == 0 ? wxID_COPY : wxWindow::NewControlId();
        menu.Append(id, entries[index].label);
        // The action is moved out of its entry, so from here on only the actions list may be used
        // to run it.
        actions.emplace_back(id, std::move(entries[index].action));
    }
    std::function<void()> chosen;
    // The handler only notes the choice. It may refer to the locals because PopupMenu does not
    // return until the menu is dismissed.
    menu.Bind(wxEVT_MENU, [&actions, &chosen](wxCommandEvent& event) {
        for (auto& [id, action] : actions) {
            if (id == event.GetId())
                chosen = action;
        }
    });
    rememberedList_->PopupMenu(&menu);
    // Starts at 1 because entry 0 uses the standard wxID_COPY, which NewControlId did not reserve.
    // Without this release every opened menu would use up identifiers.
    for (std::size_t index = 1; index < actions.size(); ++index)
        wxWindow::UnreserveControlId(actions[index].first);
    // Stays empty when the menu is dismissed without a choice.
    if (chosen)
        chosen();
}

void SensesPanel::OnItemRightClick(wxListEvent& event) {
    ShowMenu(event.GetIndex());
}

void SensesPanel::OnListKeyDown(wxKeyEvent& event) {
    // Key-down events report a letter by its upper-case code, so one comparison serves with or
    // without Shift.
    if (event.ControlDown() && event.GetKeyCode() == kKeyC) {
        CopySelectedRow();
        return;
    }
    // Other keys go on to the list, which needs them for moving the selection; the copy key stops
    // above.
    event.Skip();
}

void SensesPanel::OnCopyButton(wxCommandEvent&) {
    CopySelectedRow();
}

// Reads the cells as the list shows them, in column order, so it follows whatever columns the
// current layout has. No selection gives an empty text.
wxString SensesPanel::SelectedRowText() const {
    const long selected = FirstSelected(rememberedList_);
    if (selected < 0)
        return wxString();
    std::vector<wxString> cells;
    for (int column = 0; column < rememberedList_->GetColumnCount(); ++column)
        cells.push_back(rememberedList_->GetItemText(selected, column));
    return Senses::CopyText(cells);
}

void SensesPanel::CopySelectedRow() {
    // Without a selection the clipboard keeps what it held, instead of being overwritten by an
    // empty text.
    if (FirstSelected(rememberedList_) < 0)
        return;
    const wxString text = SelectedRowText();
    // Opening can fail, for instance while another program holds the clipboard; the copy is then
    // dropped without a message.
    if (!wxTheClipboard->Open())
        return;
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
}
