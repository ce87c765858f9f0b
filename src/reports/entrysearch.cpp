// The search over every entry of the client (reports/entrysearch.h).
#include "reports/entrysearch.h"

#include "model/recordviews.h"
#include "reports/allentriessearch.h"
#include "reports/customreport.h"

#include "platform/alerts.h"
#include "platform/workspace.h"

namespace selvano {

// Both list controllers are only pointed at, not owned. Either may be null, and each use checks
// for that.
EntrySearch::EntrySearch(const Services& services, ArrayController* years, ArrayController* scratch, QObject* parent)
    : QObject(parent), m_s(services), m_years(years), m_scratch(scratch)
{
}

EntrySearch::~EntrySearch() = default;

void EntrySearch::emptyScratchList()
{
    // The whole list, also what a search text hides, and the text with it:
    // otherwise hidden entries stay and show twice after the next gathering.
    m_search.searchText.clear();
    // The index belongs to one gathering, so it goes together with the entries it was built from.
    m_searchIndex.reset();
    if (ArrayController* scratch = m_scratch) {
        // Lifted before the content is cleared, so no filter from an old search text is left on
        // the next list.
        scratch->setFilterPredicate({});
        if (const RecordListPtr content = scratch->content(); content && !content->isEmpty()) {
            content->clear();
            // The list was changed behind the controller's back, through the shared pointer, so it
            // has to be told.
            scratch->contentDidChange();
        }
    }
}

// Runs in two announced phases: first the busy state with an empty list, then the filled table.
// Gathering happens in between within this same call, so a listener must show the indicator during
// the first signal.
void EntrySearch::openSearchSheet()
{
    m_search.tableHidden = true;
    m_search.indicatorHidden = false;
    m_search.indicatorRunning = true;
    m_search.detailVisible = false;
    emptyScratchList();
    m_search.visible = true;
    // A counter rather than a flag, so every opening is a visible change: going from 1 to 2 asks
    // for the focus again.
    ++m_search.fieldFocused;
    searchChanged();

    const RecordList years = m_years ? m_years->arrangedObjects() : RecordList();
    const RecordList entries = gatherCustomReportEntries(years);
    // Built from the same entries that fill the list below, ready before setSearchText next makes
    // a filter from it.
    m_searchIndex = std::make_shared<const SearchTextIndex>(entries);

    if (ArrayController* scratch = m_scratch) {
        // All at once: the list is replaced in place and arranged (by date) a single time.
        if (RecordListPtr content = scratch->content()) {
            *content = entries;
            scratch->contentDidChange();
        } else {
            scratch->setContent(std::make_shared<RecordList>(entries));
        }
        // Cleared last, so that nothing selected while the list was being filled remains.
        scratch->setSelectionIndexes({});
    }

    m_search.indicatorHidden = true;
    m_search.indicatorRunning = false;
    m_search.tableHidden = false;
    searchChanged();
}

void EntrySearch::closeSearchSheet()
{
    m_search.detailVisible = false;
    m_search.visible = false;
    emptyScratchList();
    searchChanged();
}

void EntrySearch::setSearchText(const QString& text)
{
    // An unchanged text sets no new filter and sends no signal, so a view may write the field's
    // text back without causing a loop.
    if (text == m_search.searchText)
        return;
    m_search.searchText = text;
    if (ArrayController* scratch = m_scratch)
        scratch->setFilterPredicate(searchFilter(m_searchIndex, text));
    searchChanged();
}

void EntrySearch::openDetailSheet()
{
    ArrayController* scratch = m_scratch;
    if (!scratch || !scratch->hasSelection()) {
        if (m_s.alerts)
            m_s.alerts->beep();
        return;
    }
    m_search.detailVisible = true;
    searchChanged();
}

void EntrySearch::closeDetailSheet()
{
    // Closing a sheet that is not open sends no signal.
    if (!m_search.detailVisible)
        return;
    m_search.detailVisible = false;
    searchChanged();
}

RecordPtr EntrySearch::searchScratchSelection() const
{
    return m_scratch ? m_scratch->selectedObject() : RecordPtr();
}

// Empty without a selection as well as without a file, so revealFile and openFile need a single
// check for both.
QString EntrySearch::selectedFilePath() const
{
    const RecordPtr entry = searchScratchSelection();
    return entry ? ItemView(*entry).filePath() : QString();
}

void EntrySearch::revealFile()
{
    const QString path = selectedFilePath();
    if (path.isEmpty() || !m_s.workspace)
        return;
    m_s.workspace->revealInFileManager(path);
}

void EntrySearch::openFile()
{
    const QString path = selectedFilePath();
    if (path.isEmpty() || !m_s.workspace)
        return;
    m_s.workspace->openFile(path);
}

} // namespace selvano
