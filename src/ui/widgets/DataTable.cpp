/*
 * Shows rows in a virtual report list, with an optional filter box, follow box and status label,
 * and keeps the selection and scroll position while rows change. Rows live either in model_ or
 * with the owner, who hands out cell texts through a callback. An update of model rows notes the
 * selected key and the keys in sight, changes the model, and then has ApplyView bring the list in
 * line before columns are fitted. Owner rows arrive through SetOwnerRows or SetOwnerView instead.
 * While these paths move the selection, updating_ silences the selection callbacks.
 */
#include "ui/widgets/DataTable.h"

#include "ui/theme/Palette.h"
#include "ui/widgets/ToolkitLook.h"

#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>

#include <algorithm>

namespace InspectorUi {

namespace {
// Narrower than this (device-independent pixels), a filter box reads as its icons alone.
constexpr int kUsableFilterWidth = 160;
const char* const kFollowTooltip =
    "Keep the newest matching entry in view. In the default sort order, new entries appear at the bottom.";
} // namespace

// The virtual report list: texts and colours come from the table's view, on demand, for the painted
// items only.
class DataTable::List : public wxListCtrl {
public:
    List(DataTable* table, const wxString& name)
        : wxListCtrl(table, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                     wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL, wxDefaultValidator, name),
          table_(table) {}
    ~List() override = default;

    wxItemAttr* OnGetItemAttr(long item) const override {
        if (table_->options_.ownerRows)
            return nullptr;
        const DataRow* row = table_->model_.RowAtItem(item);
        if (row == nullptr || !row->colour)
            return nullptr;
        // One attribute object serves all rows, so the returned pointer carries this row's colour
        // only until the next call. It is mutable because the overridden method is const.
        attr_.SetTextColour(*row->colour);
        return &attr_;
    }

    const wxItemAttr* AttrOf(long item) const { return OnGetItemAttr(item); }

    // Each paint asks for the list's font, and without one of its own the toolkit makes a widget to
    // read its default: asked once until the look changes.
    wxVisualAttributes GetDefaultAttributes() const override {
        return look_.Get([this] { return wxListCtrl::GetDefaultAttributes(); });
    }

    wxString OnGetItemText(long item, long column) const override {
        if (column < 0)
            return wxString();
        if (table_->options_.ownerRows) {
            // An item beyond the owner's count, or a table without a callback yet, reads as empty
            // text, so the callback only ever sees indexes below ownerCount_.
            if (item < 0 || static_cast<std::size_t>(item) >= table_->ownerCount_ || !table_->ownerCell_)
                return wxString();
            return table_->ownerCell_(static_cast<std::size_t>(item), static_cast<int>(column));
        }
        const DataRow* row = table_->model_.RowAtItem(item);
        if (row == nullptr)
            return wxString();
        return row->Cell(static_cast<std::size_t>(column));
    }

private:
    DataTable* table_;
    mutable wxItemAttr attr_;
    RememberedLook look_;
};

// The model is built from options_ rather than from the parameter, which has been moved from by
// then. The options are settled before any control is made, since they decide which controls
// exist; filterBox_ and followBox_ are null when not asked for, and the methods below test for
// that.
DataTable::DataTable(wxWindow* parent, const wxString& name, std::vector<DataColumn> columns,
                     DataTableOptions options)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, name + " table"),
      columns_(std::move(columns)), options_(std::move(options)), model_(options_.filterPrefixes) {
    if (options_.ownerRows && !options_.ownerFilterAndSort) {
        // The owner orders and narrows its rows itself.
        options_.filter = false;
        options_.follow = false;
        options_.sortable = false;
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    if (options_.filter || options_.follow) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        filterRow_ = row;
        if (options_.filter) {
            filterBox_ = new wxSearchCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                          wxDefaultValidator, name + " filter");
            filterBox_->SetDescriptiveText(options_.filterHint);
            filterBox_->Bind(wxEVT_TEXT, &DataTable::OnFilterText, this);
            row->Add(filterBox_, 1, wxRIGHT, FromDIP(8));
        } else {
            // The stretch takes the place of the filter box, so that a follow box on its own still
            // sits at the right edge.
            row->AddStretchSpacer(1);
        }
        if (options_.follow) {
            followBox_ = new wxCheckBox(this, wxID_ANY, "Follow new entries", wxDefaultPosition,
                                        wxDefaultSize, 0, wxDefaultValidator, name + " follow newest");
            followBox_->SetValue(true);
            followBox_->SetToolTip(kFollowTooltip);
            row->Add(followBox_, 0, wxALIGN_CENTER_VERTICAL);
        }
        sizer->Add(row, 0, wxEXPAND | wxBOTTOM, FromDIP(5));
    }

    list_ = new List(this, name);
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        list_->AppendColumn(columns_[i].title,
                            columns_[i].alignRight ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT,
                            wxLIST_AUTOSIZE_USEHEADER);
    }
    // The generic list draws its items in a child window of its own, which gets the mouse and the
    // keys; the other child, at the top, is the header. Neither class is public and both sit at the
    // origin until the first layout, so the handlers go on every child and tell them apart when an
    // event comes.
    for (wxWindow* child : list_->GetChildren()) {
        child->Bind(wxEVT_MOTION, &DataTable::OnChildMotion, this);
        child->Bind(wxEVT_KEY_DOWN, &DataTable::OnListKey, this);
    }
    if (list_->GetChildren().empty()) {
        list_->Bind(wxEVT_MOTION, &DataTable::OnChildMotion, this);
        list_->Bind(wxEVT_KEY_DOWN, &DataTable::OnListKey, this);
    }
    // The painter reads texts and attributes through the same two methods the list paints with, so
    // what it compares is what the list would draw.
    painter_.Attach(
        *list_, [this](long line, int column) { return list_->OnGetItemText(line, column); },
        [this](long line) { return list_->AttrOf(line); });
    fitter_ = std::make_unique<ColumnFitter>(list_);
    hasHeaderTooltips_ =
        std::any_of(columns_.begin(), columns_.end(), [](const DataColumn& c) { return !c.tooltip.empty(); });
    sizer->Add(list_, 1, wxEXPAND);

    statusLabel_ = new wxStaticText(this, wxID_ANY, options_.emptyText);
    sizer->Add(statusLabel_, 0, wxTOP, FromDIP(3));
    statusLabel_->Show(options_.showStatus);
    SetSizer(sizer);

    // No rows exist yet, so this first fit has only the column titles to go by.
    FitColumns();

    list_->Bind(wxEVT_LIST_COL_CLICK, &DataTable::OnColumnClick, this);
    list_->Bind(wxEVT_LIST_COL_END_DRAG, &DataTable::OnColumnEndDrag, this);
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, &DataTable::OnItemSelected, this);
    list_->Bind(wxEVT_LIST_ITEM_DESELECTED, &DataTable::OnItemDeselected, this);
    list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, &DataTable::OnItemActivated, this);
    list_->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &DataTable::OnItemRightClick, this);
    list_->Bind(wxEVT_SIZE, &DataTable::OnListSize, this);
    // Only with both controls present can they compete for width. OnPanelSize uses followBox_ and
    // filterRow_ without a null test and relies on this condition.
    if (filterBox_ != nullptr && followBox_ != nullptr)
        Bind(wxEVT_SIZE, &DataTable::OnPanelSize, this);

    ApplyTheme();
}

DataTable::~DataTable() = default;

wxListCtrl* DataTable::GetList() const {
    return list_;
}

void DataTable::ApplyTheme() {
    const wxColour background = Theme::CurrentColour(Theme::Role::WindowBackground);
    const wxColour text = Theme::CurrentColour(Theme::Role::Text);
    SetBackgroundColour(background);
    SetForegroundColour(text);
    statusLabel_->SetForegroundColour(text);
    if (followBox_ != nullptr)
        followBox_->SetForegroundColour(text);
    // A new palette changes the look of cells whose texts stay the same, so what the painter
    // remembers no longer describes the screen.
    painter_.ForgetShown();
    list_->Refresh(true);
}

bool DataTable::FollowTicked() const {
    return followBox_ != nullptr && followBox_->GetValue();
}

long DataTable::SelectedItem() const {
    // The search walks every item of a virtual list; the count is kept.
    if (list_->GetSelectedItemCount() == 0)
        return -1;
    return list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

std::size_t DataTable::ShownCount() const {
    return options_.ownerRows ? ownerCount_ : model_.ViewSize();
}

// Returns a pointer into the model, or, for owner rows, to the single scratch row ownerRow_ filled
// anew from the callback. In the second case the next call overwrites it, so callers use or copy
// the row before anything can call this again.
const DataRow* DataTable::RowForItem(long item) const {
    if (!options_.ownerRows)
        return model_.RowAtItem(item);
    if (item < 0 || static_cast<std::size_t>(item) >= ownerCount_ || !ownerCell_)
        return nullptr;
    ownerRow_.cells.clear();
    for (std::size_t c = 0; c < columns_.size(); ++c)
        ownerRow_.cells.push_back(ownerCell_(static_cast<std::size_t>(item), static_cast<int>(c)));
    // The item index is the key unless ownerRowIdentity puts another in its place. The agent ids
    // are cleared first, so those of the previously read row cannot linger.
    ownerRow_.key = static_cast<std::uint64_t>(item);
    ownerRow_.unids.clear();
    if (ownerRowIdentity)
        ownerRowIdentity(static_cast<std::size_t>(item), ownerRow_);
    return &ownerRow_;
}

std::optional<std::uint64_t> DataTable::KeyOfItem(long item) const {
    if (const DataRow* row = RowForItem(item))
        return row->key;
    return std::nullopt;
}

wxString DataTable::FilterText() const {
    return filterBox_ != nullptr ? filterBox_->GetValue() : wxString();
}

std::optional<std::uint64_t> DataTable::SelectedKey() const {
    if (const DataRow* row = model_.RowAtItem(SelectedItem()))
        return row->key;
    return std::nullopt;
}

// Hands the box's text to the model only. The view and the list follow when the caller goes on to
// RebuildKeepingSelection or RebuildView.
void DataTable::Refilter() {
    model_.Refilter(filterBox_ != nullptr ? filterBox_->GetValue() : wxString());
}

// Lists the rows in sight from top to bottom as absolute numbers, which are a row's stored
// position plus model_.Base(). Subtracting the base gives the position back.
std::vector<std::uint64_t> DataTable::VisibleAbsoluteRows() const {
    std::vector<std::uint64_t> rows;
    if (list_->GetItemCount() <= 0 || model_.ViewSize() == 0)
        return rows;
    const long top = std::max(0L, list_->GetTopItem());
    // The range includes one item past a full page, which covers a row cut off at the bottom edge.
    // With top 10, 20 items per page and 25 rows in the view, last is min(30, 24) = 24.
    const long last =
        std::min(top + static_cast<long>(list_->GetCountPerPage()), static_cast<long>(model_.ViewSize()) - 1);
    for (long i = top; i <= last; ++i)
        rows.push_back(model_.View()[static_cast<std::size_t>(i)]);
    return rows;
}

// These keys serve as scroll anchors, topmost first. They must be read before the model changes,
// because the list's item numbers only match the view the list was last given.
std::vector<std::uint64_t> DataTable::VisibleRowKeys() const {
    std::vector<std::uint64_t> keys;
    for (const std::uint64_t absolute : VisibleAbsoluteRows()) {
        if (const DataRow* row = model_.RowAtAbsolute(absolute))
            keys.push_back(row->key);
    }
    return keys;
}

void DataTable::RebuildKeepingSelection() {
    if (options_.ownerRows) {
        ApplyAutomaticHeight();
        return;
    }
    // Both arguments are evaluated before RebuildView runs, so the selection and the anchors still
    // come from the old view.
    RebuildView(SelectedKey(), VisibleRowKeys());
}

void DataTable::RebuildView(std::optional<std::uint64_t> keepKey, const std::vector<std::uint64_t>& anchors) {
    ++counters_.rebuilds;
    model_.RebuildView();
    ApplyView(keepKey, anchors);
}

// Brings the list in line with a model view that is already up to date. keepKey names the row to
// stay selected, and anchors are the rows that were in sight, both noted before the model changed.
// changed, when given, holds the stored positions whose rows differ and limits which rows are
// compared for redrawing.
void DataTable::ApplyView(std::optional<std::uint64_t> keepKey, const std::vector<std::uint64_t>& anchors,
                          const std::vector<std::size_t>* changed) {
    // The SetItemState calls below can raise selection events. With this flag up, OnItemSelected
    // and OnItemDeselected ignore them, so owners hear of the user's choices and not of this
    // bookkeeping.
    updating_ = true;
    const long viewSize = static_cast<long>(model_.ViewSize());
    const long countBefore = list_->GetItemCount();
    const long topBefore = list_->GetTopItem();
    const DataTableModel::Placement placement = model_.Place(keepKey, anchors);
    // The generic list keeps the selection of an item beyond a shrunk item count, so the old
    // selection is cleared while its item still exists.
    const long selected = SelectedItem();
    if (selected >= 0 && selected != placement.selection)
        list_->SetItemState(selected, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    if (countBefore != viewSize) {
        list_->SetItemCount(viewSize);
        // The steps after this read item rectangles and the top item and scroll by them, so the
        // layout for the new count has to be done first.
        LayOutListNow();
    }
    if (placement.selection >= 0) {
        list_->SetItemState(placement.selection, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }

    // A ticked follow box wins over the anchor: the newest row is brought into view even if the
    // user had scrolled elsewhere.
    if (FollowTicked()) {
        if (placement.newest >= 0)
            list_->EnsureVisible(placement.newest);
    } else {
        long anchor = placement.anchor;
        // Rows were in sight before but none of them is left in the view, so the list goes to its
        // top. Without anchors the scroll position is left to the caller.
        if (anchor < 0 && !anchors.empty() && viewSize > 0)
            anchor = 0;
        const long top = list_->GetTopItem();
        if (anchor >= 0 && anchor != top) {
            wxRect rect;
            int itemHeight = 0;
            if (list_->GetItemRect(0, rect))
                itemHeight = rect.GetHeight();
            // The list scrolls by a pixel distance, not to an item. With anchor 12, top 10 and
            // rows 18 pixels high it moves 36 pixels down; an anchor above the top gives a
            // negative distance and moves up.
            if (itemHeight > 0)
                list_->ScrollList(0, static_cast<int>((anchor - top) * itemHeight));
        }
    }

    if (viewSize == countBefore && viewSize > 0) {
        const long top = std::max(0L, list_->GetTopItem());
        const long last = std::min(top + static_cast<long>(list_->GetCountPerPage()), viewSize - 1);
        // The same number of rows: only the cells in sight that changed are drawn again. Rows the
        // reading did not change show what they showed, wherever they are now, and are not compared.
        const auto mayDiffer = [&](long item) {
            // The view holds absolute numbers while changed holds stored positions, hence the base
            // is taken off. With base 500, absolute row 507 is position 7.
            const std::size_t position =
                static_cast<std::size_t>(model_.View()[static_cast<std::size_t>(item)] - model_.Base());
            // The search requires changed to be in ascending order. It is reached only when
            // changed is not null, as the lambda is passed on in that case alone.
            return std::binary_search(changed->begin(), changed->end(), position);
        };
        const int redrawn =
            top > last ? 0
                       : painter_.RefreshChanged(top, last,
                                                 changed != nullptr ? std::function<bool(long)>(mayDiffer)
                                                                    : std::function<bool(long)>());
        // Single item redraws are counted only if the list did not scroll. Once the top item
        // moved, the update counts as one whole redraw.
        if (changed != nullptr && top == topBefore) {
            counters_.itemRedraws += redrawn;
            if (redrawn > 0)
                ++counters_.redraws;
        } else {
            ++counters_.redraws;
        }
    } else if (viewSize != countBefore) {
        RedrawItems();
        ++counters_.redraws;
    }

    ShowStatus(model_.StatusText(options_.emptyText));
    // The same item number may now stand for another row. Forgetting the hovered one makes the
    // next pointer movement set the tooltip again.
    hoveredRow_ = -1;
    updating_ = false;
    ApplyAutomaticHeight();
}

void DataTable::RedrawItems() {
    // The item area alone: the list's own Refresh draws its header again too, whose titles and widths
    // a new item count leaves as they are.
    const long count = list_->GetItemCount();
    if (count > 0) {
        const long top = std::max(0L, list_->GetTopItem());
        // The whole area is about to be repainted, so the painter notes what the items in sight
        // show now; a later RefreshChanged then has something current to compare with.
        painter_.RememberShown(top, std::min(top + static_cast<long>(list_->GetCountPerPage()), count - 1));
    } else {
        painter_.ForgetShown();
    }
    ListBody()->Refresh(false);
}

// With row limits set, the panel's minimum height follows the number of shown rows; a maximum of 0
// or less turns this off. Callers run it after the status label is up to date, because a visible
// label adds to the height.
void DataTable::ApplyAutomaticHeight() {
    if (maximumRows_ <= 0)
        return;
    int rowHeight = 0;
    wxRect rect;
    if (ShownCount() > 0 && list_->GetItemRect(0, rect))
        rowHeight = rect.GetHeight();
    // An empty list has no item to measure, so the height of a row is estimated from the font.
    if (rowHeight <= 0)
        rowHeight = GetCharHeight() + FromDIP(8);
    // The count is raised to the minimum first and cut to the maximum last, so the maximum wins if
    // the two conflict. With limits 3 and 10, 25 rows give 10 and no rows give 3. At 20 pixels a
    // row and no display scaling, 10 rows need (10 + 1) * 20 + 16 = 236 pixels, before the status
    // label.
    const long shown =
        std::min<long>(std::max<long>(static_cast<long>(ShownCount()), minimumRows_), maximumRows_);
    int height = static_cast<int>(shown + 1) * rowHeight + FromDIP(16);
    if (statusLabel_->IsShown())
        height += statusLabel_->GetSize().GetHeight();
    // Laying out the parent can resize this panel again, so it is done only when the height really
    // differs.
    if (height != GetMinSize().GetHeight()) {
        SetMinSize(wxSize(-1, height));
        if (wxWindow* parent = GetParent()) {
            parent->Layout();
            // A scrolling parent must also recompute its virtual size, or its scroll range would
            // still fit the old height.
            if (dynamic_cast<wxScrollHelperBase*>(parent) != nullptr)
                parent->FitInside();
        }
    }
}

// Replaces the whole content by the cheapest way that fits: nothing for equal rows, an append for
// a rolling log, a full replacement when rows cannot be matched up or the filter text differs, and
// otherwise only the changed rows. keepView keeps the selection and scroll position; without it
// the selection is dropped and, unless following, a changed list goes to its top.
void DataTable::SetRows(std::vector<DataRow> rows, bool keepView) {
    wxCHECK_RET(!options_.ownerRows, "a table of owner rows is filled through SetOwnerRows");
    // A refresh of the same list usually changes a few rows: those are found in one pass and taken
    // over alone, so that the table's work follows the change rather than the size of the list.
    const std::optional<std::vector<std::size_t>> changed = model_.ChangedPositions(rows);
    if (changed && changed->empty()) {
        if (!keepView && SelectedItem() >= 0) {
            // The rows are the same, but a caller that does not keep the view still expects the
            // selection to go. An empty key and no anchors make ApplyView clear it.
            RebuildView(std::nullopt, {});
            if (model_.ViewSize() > 0 && !FollowTicked())
                list_->EnsureVisible(0);
        }
        return;
    }
    const wxString filterText = filterBox_ != nullptr ? filterBox_->GetValue() : wxString();
    // AppendRows does not pass a new filter text to the model, so this shortcut is taken only
    // while the box and the model agree on it.
    if (!changed && keepView && filterText == model_.FilterText()) {
        // A log read again with its oldest entries gone and new ones added: those alone are taken
        // over, as if appended, and the columns keep their widths or widen for the new entries,
        // rather than all being measured again and moving as entries come and go.
        if (const std::optional<std::size_t> dropped = model_.RollingDrop(rows)) {
            // The new rows start with those that stay, which are cut off here so that only the
            // additions are appended. With 100 rows stored and 3 dropped, 97 stay; of 100 new rows
            // the last 3 go to AppendRows.
            const std::size_t kept = model_.StoredCount() - *dropped;
            rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(kept));
            AppendRows(*dropped, std::move(rows));
            return;
        }
    }
    std::optional<std::uint64_t> keepKey;
    std::vector<std::uint64_t> anchors;
    if (keepView) {
        // Both must be read before the model is touched below, while items and view still match.
        keepKey = SelectedKey();
        anchors = VisibleRowKeys();
    }
    if (!changed || filterText != model_.FilterText()) {
        model_.ReplaceRows(std::move(rows));
        model_.Refilter(filterText);
        RebuildView(keepKey, anchors);
        if (!keepView && model_.ViewSize() > 0 && !FollowTicked())
            list_->EnsureVisible(0);
        FitColumns();
        return;
    }
    const bool viewChanged = model_.ReplaceChangedRows(std::move(rows), *changed);
    if (viewChanged)
        ++counters_.rebuilds;
    // If rows moved, appeared or vanished in the view, no positions are passed on, and each row in
    // sight is compared. Otherwise the changed positions narrow that down.
    ApplyView(keepKey, anchors, viewChanged ? nullptr : &*changed);
    if (!keepView && model_.ViewSize() > 0 && !FollowTicked())
        list_->EnsureVisible(0);
    FitChangedColumns(*changed);
}

// Takes the positions by value because it adds the rows in sight to its own copy. Columns the user
// has sized are skipped, so their texts are not gathered for nothing.
void DataTable::FitChangedColumns(std::vector<std::size_t> positions) {
    ++counters_.fits;
    const auto skip = [this](int c) { return fitter_->IsUserSized(c); };
    if (fitter_->TakeHash(model_.ContentHash())) {
        // Other first cells: the columns take their fitted widths over every row again.
        ApplyFit(model_.SampleColumns(columns_.size(), skip), true);
        return;
    }
    // The same content otherwise: columns only widen, so the rows that changed and the rows in sight
    // are what can ask for more room.
    for (const std::uint64_t absolute : VisibleAbsoluteRows())
        positions.push_back(static_cast<std::size_t>(absolute - model_.Base()));
    ApplyFit(model_.SampleColumnsAt(columns_.size(), skip, positions), false);
}

// Drops the oldest dropCount rows and adds the new ones at the end, keeping selection and scroll
// position by key. A dropCount above the stored number is allowed and counts as all of them;
// dropping none and adding none does nothing.
void DataTable::AppendRows(std::size_t dropCount, std::vector<DataRow> rows) {
    wxCHECK_RET(!options_.ownerRows, "a table of owner rows is filled through SetOwnerRows");
    const std::size_t n = std::min(dropCount, model_.StoredCount());
    if (n == 0 && rows.empty())
        return;
    const std::optional<std::uint64_t> keepKey = SelectedKey();
    const std::vector<std::uint64_t> anchors = VisibleRowKeys();
    // Counted here because the rows are moved into the model on the next line.
    const std::size_t added = rows.size();
    model_.AppendRows(dropCount, std::move(rows));
    ApplyView(keepKey, anchors);

    ++counters_.fits;
    // Only the new rows are measured, and columns may only widen for them. With 100 rows, 3
    // dropped and 5 added, 102 are stored and measuring starts at position 97.
    const std::size_t from = model_.StoredCount() - added;
    const auto samples = model_.SampleColumns(
        columns_.size(), [this](int c) { return fitter_->IsUserSized(c); }, from);
    ApplyFit(samples, false);
}

// Takes a new count and text callback but no placement, so a selection stays on its item number as
// long as that number still exists. SetOwnerView is the counterpart for owners that filter or sort
// and know where rows went.
void DataTable::SetOwnerRows(std::size_t count, CellText cell) {
    wxCHECK_RET(options_.ownerRows, "SetOwnerRows needs a table made with ownerRows");
    updating_ = true;
    // The callback and the count are set before the list learns of new items, since it may ask for
    // texts as soon as it does.
    ownerCell_ = std::move(cell);
    ownerCount_ = count;
    const long items = static_cast<long>(count);
    if (list_->GetItemCount() != items) {
        // The generic list keeps the selection of an item beyond a shrunk item count, so it is
        // cleared while its item still exists.
        const long selected = SelectedItem();
        // When the count shrinks from 10 to 5, a selection on item 7 is cleared, while one on item
        // 3 stays.
        if (selected >= items)
            list_->SetItemState(selected, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        list_->SetItemCount(items);
        LayOutListNow();
        RedrawItems();
    } else if (items > 0) {
        painter_.ForgetShown();
        // An equal count says nothing about the texts, so all items are marked for redrawing.
        list_->RefreshItems(0, items - 1);
    }
    ++counters_.redraws;
    ShowStatus(count == 0 ? options_.emptyText : wxString());
    hoveredRow_ = -1;
    updating_ = false;
    ApplyAutomaticHeight();
}

void DataTable::ShowStatus(const wxString& status) {
    if (statusLabel_->GetLabel() != status)
        statusLabel_->SetLabel(status);
    const bool visible = !status.empty() && options_.showStatus;
    if (statusLabel_->IsShown() != visible) {
        statusLabel_->Show(visible);
        // Showing or hiding the label changes the room left for the list. With row limits set, the
        // callers go on to ApplyAutomaticHeight, which lays out the parent when the height
        // changes.
        if (maximumRows_ <= 0)
            Layout();
    }
}

// The owner's counterpart of ApplyView: the owner has already filtered and sorted, and view says
// which items now hold the selection, the newest row and the scroll anchor. A negative or too
// large item number in it is ignored.
void DataTable::SetOwnerView(const OwnerView& view, CellText cell) {
    wxCHECK_RET(options_.ownerRows, "SetOwnerView needs a table made with ownerRows");
    updating_ = true;
    ++counters_.rebuilds;
    ownerCell_ = std::move(cell);
    ownerCount_ = view.count;
    const long items = static_cast<long>(view.count);
    const long countBefore = list_->GetItemCount();
    // The generic list keeps the selection of an item beyond a shrunk item count, so the old
    // selection is cleared while its item still exists.
    const long selected = SelectedItem();
    if (selected >= 0 && selected != view.selection)
        list_->SetItemState(selected, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    if (countBefore != items) {
        list_->SetItemCount(items);
        LayOutListNow();
    }
    if (view.selection >= 0 && view.selection < items)
        list_->SetItemState(view.selection, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);

    // One scroll rule applies at most: following comes first, then the request to go to the top,
    // then the anchor.
    if (FollowTicked()) {
        if (view.newest >= 0 && view.newest < items)
            list_->EnsureVisible(view.newest);
    } else if (view.toTop) {
        if (items > 0)
            list_->EnsureVisible(0);
    } else if (view.anchor >= 0 && view.anchor < items) {
        const long top = list_->GetTopItem();
        wxRect rect;
        if (view.anchor != top && list_->GetItemRect(0, rect) && rect.GetHeight() > 0)
            list_->ScrollList(0, static_cast<int>((view.anchor - top) * rect.GetHeight()));
    }

    if (items == countBefore && items > 0) {
        const long top = std::max(0L, list_->GetTopItem());
        const long last = std::min(top + static_cast<long>(list_->GetCountPerPage()), items - 1);
        if (top <= last)
            painter_.RefreshChanged(top, last);
    } else if (items != countBefore) {
        RedrawItems();
    }
    ++counters_.redraws;
    // An empty list tells apart rows that the filter hides from an owner that has none at all.
    ShowStatus(items > 0 ? wxString()
                         : (view.filteredOut ? wxString("No matching rows") : options_.emptyText));
    hoveredRow_ = -1;
    updating_ = false;
    ApplyAutomaticHeight();
}

// Owners gather the sample texts themselves. contentKey stands for what the table shows: columns
// may shrink only when the fitter takes it as new content, so that a refresh of the same content
// does not make them jump.
void DataTable::FitOwnerColumns(const std::vector<std::vector<wxString>>& samples, std::uint64_t contentKey) {
    ++counters_.fits;
    ApplyFit(samples, fitter_->TakeHash(contentKey));
}

// Returns false and changes nothing if the key has no item in the present view. Unlike the update
// paths it leaves updating_ down, so a selection event raised here reaches onRowSelected.
bool DataTable::SelectRowByKey(std::uint64_t key, bool scrollIntoView) {
    long item = -1;
    if (!options_.ownerRows)
        item = model_.FindItemByKey(key);
    else if (ownerItemOfKey)
        item = ownerItemOfKey(key);
    else
        item = key < ownerCount_ ? static_cast<long>(key) : -1;
    if (item < 0 || (options_.ownerRows && static_cast<std::size_t>(item) >= ownerCount_))
        return false;
    list_->SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                        wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    if (scrollIntoView) {
        list_->EnsureVisible(item);
        // With the box still ticked, the next update would scroll to the newest row and away from
        // the one just shown.
        if (followBox_ != nullptr)
            followBox_->SetValue(false);
    }
    return true;
}

void DataTable::SetColumnTitle(int column, const wxString& title) {
    if (column < 0 || static_cast<std::size_t>(column) >= columns_.size())
        return;
    // An unchanged title returns early and spares the layout and the measuring of all columns.
    if (columns_[static_cast<std::size_t>(column)].title == title)
        return;
    columns_[static_cast<std::size_t>(column)].title = title;
    wxListItem item;
    item.SetMask(wxLIST_MASK_TEXT);
    item.SetText(title);
    list_->SetColumn(column, item);
    LayOutListNow();
    FitColumns();
    UpdateHeaderTooltips();
}

void DataTable::SetFilterText(const wxString& text) {
    // ChangeValue sends no text event, so OnFilterText does not run and the filter is applied
    // once, by the code below.
    if (filterBox_ != nullptr)
        filterBox_->ChangeValue(text);
    if (options_.ownerRows) {
        if (onOwnerFilterChanged)
            onOwnerFilterChanged(FilterText());
        return;
    }
    Refilter();
    RebuildKeepingSelection();
}

void DataTable::SetRowLimits(int minimumRows, int maximumRows) {
    minimumRows_ = minimumRows;
    maximumRows_ = maximumRows;
    // The rebuild ends in ApplyAutomaticHeight, which puts the new limits into effect at once.
    RebuildKeepingSelection();
}

// Fits the columns over all rows of the model. Owner rows are not held here, so their owner calls
// FitOwnerColumns with samples of its own.
void DataTable::FitColumns() {
    if (options_.ownerRows)
        return;
    ++counters_.fits;
    const bool allowShrinking = fitter_->TakeHash(model_.ContentHash());
    ApplyFit(model_.SampleColumns(columns_.size(), [this](int c) { return fitter_->IsUserSized(c); }),
             allowShrinking);
}

void DataTable::ApplyFit(const std::vector<std::vector<wxString>>& samples, bool allowShrinking) {
    // False means that no width changed, so the layout and the tooltip reset are skipped.
    if (!fitter_->Fit(samples, allowShrinking))
        return;
    ++counters_.widthChanges;
    UpdateHeaderTooltips();
    LayOutListNow();
}

void DataTable::LayOutListNow() {
    // The generic list puts off its layout until idle time. Running that step now makes item
    // rectangles, the top item and the items per page right for the code that follows.
    list_->OnInternalIdle();
}

// Moves the follow box to a line of its own when the filter box would get too narrow, and back
// when there is room.
void DataTable::OnPanelSize(wxSizeEvent& event) {
    // Skipped: the panel's own handling lays the sizer out afterwards, with the follow box moved.
    event.Skip();
    const int width = GetClientSize().GetWidth();
    // With a follow box 140 pixels wide and no display scaling, both need 160 + 8 + 140 = 308
    // pixels, so a panel 300 wide puts the box below. A width of 0, before the first layout, never
    // does.
    const int both = FromDIP(kUsableFilterWidth) + FromDIP(8) + followBox_->GetBestSize().GetWidth();
    const bool below = width > 0 && width < both;
    if (below == followBelow_)
        return;
    followBelow_ = below;
    wxSizer* sizer = GetSizer();
    if (below) {
        filterRow_->Detach(followBox_);
        // Index 1 lies between the filter row and the list. The box is detached first because a
        // window may belong to only one sizer at a time.
        sizer->Insert(1, followBox_, 0, wxBOTTOM, FromDIP(5));
    } else {
        sizer->Detach(followBox_);
        filterRow_->Add(followBox_, 0, wxALIGN_CENTER_VERTICAL);
    }
}

void DataTable::OnListSize(wxSizeEvent& event) {
    event.Skip();
    // The columns give up title margin while the list is short of room and take it back once it has
    // room again; the content is the same, so no column narrows below its texts.
    if ((options_.ownerRows && !ownerColumnSamples) || roomFitPosted_ ||
        list_->GetClientSize().x == fittedRoom_)
        return;
    // Many size events can come during one drag of the window edge. The flag lets a single fit
    // wait for all of them, and fittedRoom_ then ignores events that leave the client width as it
    // was.
    roomFitPosted_ = true;
    CallAfter([this] {
        roomFitPosted_ = false;
        // The width is read when the fit runs, not when it was posted, so it is the latest one.
        fittedRoom_ = list_->GetClientSize().x;
        const auto samples =
            options_.ownerRows
                ? ownerColumnSamples()
                : model_.SampleColumns(columns_.size(), [this](int c) { return fitter_->IsUserSized(c); });
        ApplyFit(samples, false);
    });
}

// Sorting by a column, also for callers other than the header. The model turns the click into its
// sort order; with owner rows the column is only passed on, and the owner answers with new rows.
void DataTable::ClickColumn(int column) {
    if (column < 0 || !options_.sortable)
        return;
    if (options_.ownerRows) {
        if (onOwnerColumnClicked)
            onOwnerColumnClicked(column);
        return;
    }
    model_.ClickColumn(column);
    RebuildKeepingSelection();
}

wxString DataTable::FormatRows(bool selectedOnly) const {
    if (!options_.ownerRows)
        return InspectorUi::FormatRows(columns_, model_, selectedOnly, SelectedItem());
    // The namespace is spelled out because the member of the same name would otherwise hide the
    // free function. For owner rows each call of the lambda refills ownerRow_, so one row is
    // written out before the next is fetched.
    return InspectorUi::FormatRows(
        columns_, ownerCount_, [this](long item) { return RowForItem(item); }, selectedOnly, SelectedItem());
}

void DataTable::CopyToClipboard(bool selectedOnly) {
    if (!wxTheClipboard->Open())
        return;
    // The clipboard takes ownership of the data object, so it is not deleted here. The texts are
    // formatted only once the clipboard is open.
    wxTheClipboard->SetData(new wxTextDataObject(FormatRows(selectedOnly)));
    wxTheClipboard->Close();
}

// Builds the entries for a right click and selects the clicked row, so that copying the row means
// that one. An item without a row still gets a menu, built with no row and no activation.
std::vector<ContextMenuEntry> DataTable::PrepareContextMenu(long item) {
    menuActivation_ = DataActivation{};
    std::vector<std::uint32_t> unids;
    const DataRow* row = RowForItem(item);
    if (row != nullptr) {
        if (activationForRow)
            menuActivation_ = activationForRow(*row);
        // Copied before the selection changes: the selection event can call RowForItem, which
        // refills the scratch row that row points to. Afterwards row is only tested for null.
        unids = row->unids;
        list_->SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    return BuildContextMenu(row != nullptr, menuActivation_, unids, static_cast<bool>(showAgentInGame),
                            agentLabel);
}

// Runs an entry of the menu prepared last, since the action is taken from menuActivation_ rather
// than from the entry itself.
void DataTable::RunMenuEntry(const ContextMenuEntry& entry) {
    switch (entry.kind) {
    case ContextMenuEntry::Kind::Action:
        if (menuActivation_.action)
            menuActivation_.action();
        break;
    case ContextMenuEntry::Kind::CopyRow:
        CopyToClipboard(true);
        break;
    case ContextMenuEntry::Kind::CopyTable:
        CopyToClipboard(false);
        break;
    case ContextMenuEntry::Kind::ShowAgent:
        if (showAgentInGame)
            showAgentInGame(entry.unid);
        break;
    case ContextMenuEntry::Kind::Separator:
        break;
    }
}

void DataTable::ShowMenu(long item) {
    const std::vector<ContextMenuEntry> entries = PrepareContextMenu(item);
    wxMenu menu;
    // One id is reserved per entry, separators included, so that an id minus firstId is the
    // entry's index. For an action, a separator and a copy entry, the last has firstId + 2. The
    // same number is released at the end.
    const int firstId = wxWindow::NewControlId(static_cast<int>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].kind == ContextMenuEntry::Kind::Separator)
            menu.AppendSeparator();
        else
            menu.Append(firstId + static_cast<int>(i), entries[i].label);
    }
    const int chosen = GetPopupMenuSelectionFromUser(menu);
    // Closing the menu without a choice gives wxID_NONE, which runs nothing.
    if (chosen != wxID_NONE && chosen >= firstId && chosen < firstId + static_cast<int>(entries.size()))
        RunMenuEntry(entries[static_cast<std::size_t>(chosen - firstId)]);
    wxWindow::UnreserveControlId(firstId, static_cast<int>(entries.size()));
}

wxString DataTable::RowTooltipFor(long item) const {
    const DataRow* row = RowForItem(item);
    return row != nullptr ? RowTooltip(columns_, *row) : wxString();
}

// Runs on each change the user makes in the box. onFilterApplied is raised last, once the list
// already shows the filtered rows.
void DataTable::OnFilterText(wxCommandEvent& event) {
    if (options_.ownerRows) {
        if (onOwnerFilterChanged)
            onOwnerFilterChanged(FilterText());
    } else {
        Refilter();
        RebuildKeepingSelection();
        if (onFilterApplied)
            onFilterApplied();
    }
    event.Skip();
}

void DataTable::OnColumnClick(wxListEvent& event) {
    ClickColumn(event.GetColumn());
}

void DataTable::OnColumnEndDrag(wxListEvent& event) {
    // The reset is put off until the event has been handled, so that it comes after the list has
    // taken over the dragged width.
    CallAfter([this] { UpdateHeaderTooltips(); });
    event.Skip();
}

void DataTable::OnItemSelected(wxListEvent& event) {
    if (updating_)
        return;
    if (onRowSelected) {
        if (const DataRow* row = RowForItem(event.GetIndex()))
            onRowSelected(*row);
    }
}

void DataTable::OnItemDeselected(wxListEvent& event) {
    if (updating_)
        return;
    if (onSelectionCleared)
        onSelectionCleared();
}

void DataTable::OnItemActivated(wxListEvent& event) {
    const DataRow* row = RowForItem(event.GetIndex());
    if (row == nullptr || !activationForRow)
        return;
    // The activation is held in a local object, so its function stays alive while it runs, even if
    // it refills the table.
    const DataActivation activation = activationForRow(*row);
    if (activation.action)
        activation.action();
}

void DataTable::OnItemRightClick(wxListEvent& event) {
    ShowMenu(event.GetIndex());
}

void DataTable::OnListMotion(wxMouseEvent& event) {
    event.Skip();
    // The generic list's hit test has taken points of its item area in one version and of the whole
    // control in another; the item's rectangle tells which reading is right.
    auto* body = static_cast<wxWindow*>(event.GetEventObject());
    const wxPoint inBody = event.GetPosition();
    const wxPoint inList = body == list_ ? inBody : list_->ScreenToClient(body->ClientToScreen(inBody));
    long item = -1;
    // Item rectangles are in list coordinates, so inList is what a hit is checked against. Take a
    // header 24 pixels high and a pointer 10 pixels into the body: inList.y is 34, which lies in a
    // first row spanning 24 to 43. If the hit test misreads the first point, its answer fails this
    // check and the second point is tried.
    for (const wxPoint& point : {inBody, inList}) {
        int flags = 0;
        const long hit = list_->HitTest(point, flags);
        wxRect rect;
        if (hit >= 0 && list_->GetItemRect(hit, rect) && inList.y >= rect.GetTop() &&
            inList.y <= rect.GetBottom()) {
            item = hit;
            break;
        }
    }
    // The tooltip is worked out only when the pointer enters another item; -1 stands for no item
    // and clears it.
    if (item == hoveredRow_)
        return;
    hoveredRow_ = item;
    const wxString tip = RowTooltipFor(item);
    if (tip.empty())
        body->UnsetToolTip();
    else
        body->SetToolTip(tip);
}

void DataTable::OnListKey(wxKeyEvent& event) {
    if (event.ControlDown() && (event.GetKeyCode() == 'C' || event.GetKeyCode() == 'c')) {
        CopyToClipboard(true);
        // The event is not skipped here, so the list does not handle the key as well.
        return;
    }
    event.Skip();
}

// Finds the header as the upper of exactly two children. Before the first layout both are at the
// same height, and the less tall one is taken. With any other number of children there is no
// telling, and the result is null.
wxWindow* DataTable::HeaderWindow() const {
    const wxWindowList& children = list_->GetChildren();
    if (children.size() != 2)
        return nullptr;
    wxWindow* a = children[0];
    wxWindow* b = children[1];
    if (a->GetPosition().y != b->GetPosition().y)
        return a->GetPosition().y < b->GetPosition().y ? a : b;
    return a->GetSize().GetHeight() <= b->GetSize().GetHeight() ? a : b;
}

// Falls back to the first child if no header was found, and to the list itself if it has no
// children, so the result is never null.
wxWindow* DataTable::ListBody() const {
    wxWindow* header = HeaderWindow();
    for (wxWindow* child : list_->GetChildren()) {
        if (child != header)
            return child;
    }
    return list_;
}

void DataTable::OnChildMotion(wxMouseEvent& event) {
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (window != nullptr && window == HeaderWindow())
        OnHeaderMotion(event);
    else
        OnListMotion(event);
}

wxString DataTable::HeaderTooltipAt(int x) const {
    std::vector<int> widths;
    for (int c = 0; c < list_->GetColumnCount(); ++c)
        widths.push_back(list_->GetColumnWidth(c));
    // The header scrolls sideways with the items while widths count from the left end of all
    // columns. With the list scrolled 100 pixels right, x 30 becomes 130, which lies in the second
    // of two columns 80 and 60 wide.
    const int unscrolledX = list_->CalcUnscrolledPosition(wxPoint(x, 0)).x;
    const int column = ColumnAtX(widths, unscrolledX);
    if (column < 0 || static_cast<std::size_t>(column) >= columns_.size())
        return wxString();
    return columns_[static_cast<std::size_t>(column)].tooltip;
}

void DataTable::UpdateHeaderTooltips() {
    if (!hasHeaderTooltips_)
        return;
    // Column rectangles moved: the next pointer movement picks the tooltip afresh.
    headerTipColumn_ = -1;
}

void DataTable::OnHeaderMotion(wxMouseEvent& event) {
    event.Skip();
    if (!hasHeaderTooltips_)
        return;
    auto* header = static_cast<wxWindow*>(event.GetEventObject());
    std::vector<int> widths;
    for (int c = 0; c < list_->GetColumnCount(); ++c)
        widths.push_back(list_->GetColumnWidth(c));
    const int column = ColumnAtX(widths, list_->CalcUnscrolledPosition(wxPoint(event.GetX(), 0)).x);
    // Setting a tooltip on every movement would be wasted work, so it is done only when the
    // pointer enters another column or UpdateHeaderTooltips has reset the remembered one.
    if (column == headerTipColumn_)
        return;
    headerTipColumn_ = column;
    const wxString tip = HeaderTooltipAt(event.GetX());
    if (tip.empty())
        header->UnsetToolTip();
    else
        header->SetToolTip(tip);
}

} // namespace InspectorUi
