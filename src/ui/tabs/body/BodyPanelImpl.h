// The Body tab's state and controls, shared by the files that build it (BodyPanel.cpp), render its
// summary, organs and locus (BodyRender.cpp), and its chemicals, sources, injections and set row
// (BodyChemicals.cpp).
#pragma once

#include "ui/tabs/TabLifecycle.h"
#include "ui/tabs/body/BodyPanel.h"
#include "ui/tabs/body/BodyRules.h"
#include "ui/widgets/ColumnFitter.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class wxBoxSizer;
class wxButton;
class wxCommandEvent;
class wxFocusEvent;
class wxMouseEvent;
class wxListEvent;
class wxSizeEvent;
class wxCheckBox;
class wxChoice;
class wxListCtrl;
namespace Body {
class TextList;
}
class wxScrolledWindow;
class wxSearchCtrl;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

namespace InspectorUi {
class DataTable;
class FactText;
class WrappedText;
} // namespace InspectorUi

struct BodyPanel::Impl {
    explicit Impl(BodyPanel* owner, LocusHandler onLocusQuery);

    // Construction (BodyPanel.cpp).
    void BuildControls();
    wxStaticText* MakeStaticText(wxWindow* parent, const wxString& label, bool heading);
    void BindEvents();

    // The snapshot flow and the handlers (BodyPanel.cpp).
    void SetSnapshot(std::shared_ptr<const EngineSnapshot> next);
    void OnLocusChoice();
    void OnChemicalSelected(long item);
    void OnSize();
    void FocusConcentration();
    InspectorUi::DataActivation EditConcentrationActivation();
    const EngineSnapshot* Snapshot() const;
    void OnOrganItemSelected(wxListEvent& event);
    void OnLocusChoiceEvent(wxCommandEvent& event);
    void OnChemicalItemSelected(wxListEvent& event);
    void OnChemicalActivated(wxListEvent& event);
    void OnSearchText(wxCommandEvent& event);
    void OnSearchCancel(wxCommandEvent& event);
    void OnShowZero(wxCommandEvent& event);
    void OnSetCommand(wxCommandEvent& event);
    void OnPanelSize(wxSizeEvent& event);
    void OnConcentrationEdited(wxCommandEvent& event);
    void OnConcentrationClick(wxMouseEvent& event);
    void OnConcentrationFocus(wxFocusEvent& event);
    void OnChemicalListLeave(wxMouseEvent& event);

    // Summary, organs and locus (BodyRender.cpp).
    void Render();
    void RebuildLayout(const EngineSnapshot* shown);
    void FillOrganList(const EngineSnapshot* shown);
    void RenderOrganValues();
    void RenderLocus();
    void Relayout();
    // Lays the scrolled area out again when a window in it was shown, hidden or asks for another size
    // since it was last laid out.
    void RelayoutIfChanged();
    // Rewrites a list in place; `selected` (may be null: the selection is left alone) picks the row
    // selected by its key. True when a cell or the row count changed.
    bool WriteRows(Body::TextList* list, const std::vector<Body::ListRow>& rows,
                   const std::optional<unsigned>* selected);
    bool WriteCell(Body::TextList* list, long row, int column, const wxString& text);

    // Chemicals, sources, injections and the set row (BodyChemicals.cpp). `fromReading`: a new reading
    // rather than the user's filter or toggle, which keeps the rows under the pointer in place.
    void RenderChemicals(bool fromReading = false);
    bool PointerOverChemicals() const;
    void RenderChemicalSources();
    void RenderInjections();
    void UpdateCommandControls();
    void SetChemical();
    bool ChemicalListed(unsigned chemical) const;
    GameKind ListGame() const;

    BodyPanel* owner;
    LocusHandler onLocusQuery;
    std::optional<LocusQuery> locusQuery;
    std::optional<unsigned> selectedOrgan;

    wxScrolledWindow* scrolled = nullptr;
    InspectorUi::FactText* summary = nullptr;
    wxStaticText* organValuesHeading = nullptr;
    InspectorUi::FactText* locusValue = nullptr;
    wxStaticText* locusDescription = nullptr;
    wxStaticText* locusHeading = nullptr;
    Body::TextList* organList = nullptr;
    Body::TextList* organValueList = nullptr;
    Body::TextList* chemicalList = nullptr;
    wxChoice* locusChoice = nullptr;
    wxSearchCtrl* chemicalSearch = nullptr;
    wxCheckBox* showZeroChemicals = nullptr;
    wxBoxSizer* columnsSizer = nullptr;
    wxWindow* organPanel = nullptr;
    wxStaticText* injectionsHeading = nullptr;
    InspectorUi::FactText* injectionStatus = nullptr;
    InspectorUi::WrappedText* injectionNote = nullptr;
    InspectorUi::DataTable* injectionTable = nullptr;
    wxStaticText* sourcesHeading = nullptr;
    InspectorUi::FactText* sourceStatus = nullptr;
    InspectorUi::DataTable* sourceTable = nullptr;
    std::unique_ptr<InspectorUi::ColumnFitter> organListFitter;
    std::unique_ptr<InspectorUi::ColumnFitter> organValueListFitter;
    std::unique_ptr<InspectorUi::ColumnFitter> chemicalListFitter;
    std::optional<unsigned> selectedChemical;
    wxStaticText* setLabel = nullptr;
    wxTextCtrl* concentrationText = nullptr;
    wxButton* setButton = nullptr;
    wxStaticText* commandNote = nullptr;
    CommandSender sendCommand;
    std::optional<unsigned> lastCommandChemical;
    wxString commandStatus;
    std::uint64_t lastCommandId = 0;
    // Why the value typed for the selected chemical was refused, until the user types, sends or picks
    // another chemical.
    wxString rejection;
    // The creature whose chemicals the list shows, and whether the last reading kept its rows in place.
    std::optional<Body::CreatureKey> listedKey;
    bool rowsKept = false;
    // Where the pointer is on screen; tests give their own.
    std::function<wxPoint()> pointerPosition;
    std::function<void()> onChemicalSelected;
    std::function<void(unsigned)> onShowInGame;
    bool updating = false;
    bool wideLayout = true;
    // The layout last built; game None: never laid out.
    Body::LayoutKey layout;
    std::optional<Body::CreatureKey> creatureKey;
    Counters counters;
    // What the scrolled area was last laid out for: each window in it, shown or not, and its minimum
    // size.
    struct Placed {
        wxWindow* window = nullptr;
        bool shown = false;
        wxSize minSize;
        friend bool operator==(const Placed&, const Placed&) = default;
    };
    std::vector<Placed> laidOutFor;
    // Holds the snapshot and renders it now or when the page is next shown. Made last: it may render.
    std::unique_ptr<Tabs::TabLifecycle> lifecycle;
};
