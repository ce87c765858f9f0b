#pragma once
// The search over every entry of the client: a sheet on the main window with
// a search field over the scratch list (tempItemsController), and a detail
// sheet of the selected entry. The window (reports/searchwindow.h) is a thin
// view over SearchSheetState.
#include "model/listcontroller.h"
#include "platform/services.h"

#include <QObject>

#include <memory>

namespace selvano {

class SearchTextIndex;

// What the search sheet and its detail sheet show.
struct SearchSheetState {
    bool visible = false;      // the search sheet, on the main window
    bool tableHidden = false;  // the result table, hidden while the entries are gathered
    bool indicatorHidden = true;
    bool indicatorRunning = false;
    int fieldFocused = 0;      // times the search field was made the sheet's first responder
    QString searchText;        // the search field
    bool detailVisible = false; // the detail sheet, on the search sheet
};

class EntrySearch : public QObject {
    Q_OBJECT
public:
    // Gathers from the client's years into the scratch list.
    EntrySearch(const Services& services, ArrayController* years, ArrayController* scratch, QObject* parent = nullptr);
    ~EntrySearch() override;

    // The hidden button `searchButton`: empties the scratch list and the search
    // text, shows the sheet and gathers every entry of every year into the
    // scratch list (years as the year list arranges them, tabs in stored
    // order, each by date) in one step; nothing is selected afterwards.
    void openSearchSheet();
    // Ends the sheet and empties the scratch list and the search text.
    void closeSearchSheet();
    // The detail sheet of the selected entry; a beep without a selection.
    void openDetailSheet();
    void closeDetailSheet();
    // The selected entry's attached file in the file manager, or opened with
    // its program; nothing without a selection or without a file.
    void revealFile();
    void openFile();
    // The search field changed: the scratch list shows the entries holding the text.
    void setSearchText(const QString& text);
    const SearchSheetState& searchState() const { return m_search; }
    // The first selected entry of the scratch list, or null.
    RecordPtr searchScratchSelection() const;

signals:
    void searchStateChanged();

private:
    void emptyScratchList();
    QString selectedFilePath() const;
    void searchChanged() { emit searchStateChanged(); }

    Services m_s;
    ArrayController* m_years;
    ArrayController* m_scratch;
    SearchSheetState m_search;
    std::shared_ptr<const SearchTextIndex> m_searchIndex;
};

} // namespace selvano
