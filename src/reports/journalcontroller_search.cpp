// The search over every entry of the client (reports/journalcontroller.h).
#include "reports/allentriessearch.h"
#include "reports/customreport.h"
#include "reports/journalcontroller.h"

#include "platform/alerts.h"
#include "platform/workspace.h"

namespace selvano {

// Runs both when the search opens and when it closes. Text and index are dropped even without a
// scratch controller; an already empty list is left alone, so no change is reported for it.
void JournalController::emptyScratchList()
{
    // The whole list, also what a search text hides, and the text with it:
    // otherwise hidden entries stay and show twice after the next gathering.
    m_search.searchText.clear();
    m_searchIndex.reset();
    if (ArrayController* scratch = m_ctl.tempItemsController) {
        scratch->setFilterPredicate({});
        if (const RecordListPtr content = scratch->content(); content && !content->isEmpty()) {
            content->clear();
            scratch->contentDidChange();
        }
    }
}

// Publishes the state twice: first the busy display over an emptied list, then the table once the
// entries are gathered. The gathering runs in between, within this same call.
void JournalController::openSearchSheet()
{
    m_search.tableHidden = true;
    m_search.indicatorHidden = false;
    m_search.indicatorRunning = true;
    m_search.detailVisible = false;
    emptyScratchList();
    m_search.visible = true;
    // A counter rather than a flag, so that every opening gives a new value, also when the field
    // was focused before.
    ++m_search.fieldFocused;
    searchChanged();

    const RecordList years = m_ctl.yearController ? m_ctl.yearController->arrangedObjects() : RecordList();
    const RecordList entries = gatherCustomReportEntries(years);
    // Built from the same entries that fill the list below; setSearchText() hands this index to
    // the filter.
    m_searchIndex = std::make_shared<const SearchTextIndex>(entries);

    if (ArrayController* scratch = m_ctl.tempItemsController) {
        // All at once: the list is replaced in place and arranged (by date) a single time.
        if (RecordListPtr content = scratch->content()) {
            *content = entries;
            scratch->contentDidChange();
        } else {
            scratch->setContent(std::make_shared<RecordList>(entries));
        }
        // With nothing selected, openDetailSheet() beeps until a row is chosen.
        scratch->setSelectionIndexes({});
    }

    m_search.indicatorHidden = true;
    m_search.indicatorRunning = false;
    m_search.tableHidden = false;
    searchChanged();
}

void JournalController::closeSearchSheet()
{
    m_search.detailVisible = false;
    m_search.visible = false;
    emptyScratchList();
    searchChanged();
}

// An unchanged text returns early, without a new filter or notification. Because
// emptyScratchList() clears the stored text, each opening starts from the empty one.
void JournalController::setSearchText(const QString& text)
{
    if (text == m_search.searchText)
        return;
    m_search.searchText = text;
    if (ArrayController* scratch = m_ctl.tempItemsController)
        scratch->setFilterPredicate(searchFilter(m_searchIndex, text));
    searchChanged();
}

void JournalController::openDetailSheet()
{
    ArrayController* scratch = m_ctl.tempItemsController;
    if (!scratch || !scratch->hasSelection()) {
        if (m_s.alerts)
            m_s.alerts->beep();
        return;
    }
    m_search.detailVisible = true;
    searchChanged();
}

void JournalController::closeDetailSheet()
{
    if (!m_search.detailVisible)
        return;
    m_search.detailVisible = false;
    searchChanged();
}

RecordPtr JournalController::searchScratchSelection() const
{
    return m_ctl.tempItemsController ? m_ctl.tempItemsController->selectedObject() : RecordPtr();
}

// Empty both without a selection and for an entry without a path, so revealFile() and openFile()
// need a single test for the two cases.
QString JournalController::selectedFilePath() const
{
    const RecordPtr entry = searchScratchSelection();
    return entry ? entry->text(QStringLiteral("filePath")) : QString();
}

void JournalController::revealFile()
{
    const QString path = selectedFilePath();
    if (path.isEmpty() || !m_s.workspace)
        return;
    m_s.workspace->revealInFileManager(path);
}

void JournalController::openFile()
{
    const QString path = selectedFilePath();
    if (path.isEmpty() || !m_s.workspace)
        return;
    m_s.workspace->openFile(path);
}

} // namespace selvano
