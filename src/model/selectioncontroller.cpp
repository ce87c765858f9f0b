/*
 * Keeps a set of selected positions in step with a list of records while that list is replaced,
 * extended or cut. The protected methods change the list and the selection without emitting
 * anything. A change is therefore framed: take a snapshot first, apply the steps, then let
 * emitChanges compare and signal. The public selection setters end in setSelectionIndexes, which
 * does this framing itself. Positions held in the selection must always lie within the list,
 * because they are used to index it directly.
 */
#include "model/selectioncontroller.h"

#include <algorithm>
#include <iterator>

namespace selvano {

SelectionController::SelectionController(QObject* parent) : QObject(parent) {}

// Compares records by address, not by content, and a record listed twice counts once. The set does
// not keep the records alive, so the list it came from must outlive its use.
QSet<const Record*> SelectionController::identities(const RecordList& records)
{
    QSet<const Record*> set;
    set.reserve(records.size());
    for (const RecordPtr& r : records)
        set.insert(r.get());
    return set;
}

// --- arranged objects ---------------------------------------------------------

RecordPtr SelectionController::arrangedObjectAt(qsizetype index) const
{
    return index >= 0 && index < m_arranged.size() ? m_arranged[index] : nullptr;
}

qsizetype SelectionController::arrangedIndexOf(const RecordPtr& record) const
{
    if (!record)
        return kNotFound;
    for (qsizetype i = 0; i < m_arranged.size(); ++i)
        if (m_arranged[i] == record)
            return i;
    return kNotFound;
}

void SelectionController::arrange(RecordList arranged)
{
    // Has to be read before the list is replaced, since the old positions mean nothing in the new
    // one. With A, B, C and B selected, the new order C, A, B turns {1} into {2}. Selected records
    // that are no longer arranged drop out.
    const RecordList selected = selectedObjects();
    m_arranged = std::move(arranged);
    m_selection.clear();
    if (selected.isEmpty())
        return;
    const QSet<const Record*> wanted = identities(selected);
    for (qsizetype i = 0; i < m_arranged.size(); ++i)
        if (wanted.contains(m_arranged[i].get()))
            m_selection.insert(i);
}

void SelectionController::insertArranged(qsizetype index, const RecordPtr& object)
{
    m_arranged.insert(index, object);
    IndexSet shifted;
    // An object at the insertion point itself moves up too: inserting at 1 turns {1, 3} into {2,
    // 4}, inserting at 2 turns it into {1, 4}.
    for (qsizetype s : m_selection)
        shifted.insert(s < index ? s : s + 1);
    m_selection = std::move(shifted);
}

void SelectionController::selectInserted(const IndexSet& indexes)
{
    if (m_selectsInsertedObjects) {
        // Replaces the earlier selection instead of adding to it. The indexes are taken unchecked,
        // so they must be positions as they stand after the insertion.
        m_selection = indexes;
        m_emptyOnPurpose = false;
    } else {
        avoidEmptySelection(0);
    }
}

// Builds the remaining list and its selection in one pass. From A, B, C, D with B and D selected,
// removing A and B leaves C, D with {1} selected and answers 0, the place C now has.
qsizetype SelectionController::removeArranged(const QSet<const Record*>& gone)
{
    // Where the first removed selected object stood, counted after the removal:
    // the object that follows it takes the selection.
    qsizetype preferred = kNotFound;
    qsizetype removedBelow = 0;
    RecordList kept;
    kept.reserve(m_arranged.size());
    IndexSet selection;
    for (qsizetype i = 0; i < m_arranged.size(); ++i) {
        const bool selected = m_selection.count(i) > 0;
        if (gone.contains(m_arranged[i].get())) {
            // Only the first removed selected object counts; subtracting the removals before it
            // turns its old position into one in the shortened list.
            if (selected && preferred == kNotFound)
                preferred = i - removedBelow;
            ++removedBelow;
            continue;
        }
        // Before the append, the size of the kept list is the new position of this object.
        if (selected)
            selection.insert(kept.size());
        kept.append(m_arranged[i]);
    }
    m_arranged = std::move(kept);
    m_selection = std::move(selection);
    return preferred;
}

// --- selection ----------------------------------------------------------------

SelectionController::Snapshot SelectionController::snapshot() const
{
    return {m_selection, selectedObjects()};
}

void SelectionController::emitChanges(const Snapshot& before, bool arranged)
{
    if (arranged)
        emit arrangedObjectsChanged();
    // Both parts are compared, because either can change alone: after a new sort the same record
    // may stand at another index, and after a removal the same index may hold another record.
    if (before.selection != m_selection || before.selected != selectedObjects())
        emit selectionChanged();
}

void SelectionController::avoidEmptySelection(qsizetype preferred)
{
    // An existing selection is never touched, nor is one emptied on purpose. The check for an
    // empty list also keeps the upper bound below from becoming -1.
    if (!m_avoidsEmptySelection || m_emptyOnPurpose || !m_selection.empty() || m_arranged.isEmpty())
        return;
    // After the last of four rows is removed, the preferred position 3 becomes 2, the new last
    // row. A kNotFound passed in would end on the last row as well.
    m_selection.insert(std::clamp(preferred, qsizetype(0), m_arranged.size() - 1));
}

qsizetype SelectionController::selectionIndex() const
{
    // The set is ordered, so its first element is the lowest index, not the one selected earliest.
    return m_selection.empty() ? kNotFound : *m_selection.begin();
}

RecordList SelectionController::selectedObjects() const
{
    RecordList out;
    out.reserve(qsizetype(m_selection.size()));
    for (qsizetype i : m_selection)
        out.append(m_arranged[i]);
    return out;
}

RecordPtr SelectionController::selectedObject() const
{
    return m_selection.empty() ? nullptr : m_arranged[*m_selection.begin()];
}

bool SelectionController::setSelectionIndexes(const IndexSet& indexes)
{
    const Snapshot before = snapshot();
    // Succeeds even if nothing was selected before; then no signal goes out, but the empty
    // selection now counts as intended and avoidEmptySelection leaves it alone.
    if (indexes.empty() || (indexes.size() == 1 && *indexes.begin() == kNotFound)) {
        m_selection.clear();
        m_emptyOnPurpose = true;
        emitChanges(before, false);
        return true;
    }
    // With five rows, {1, 9} selects row 1. {9} alone is refused before any state changes,
    // including the mark for an intended empty selection.
    IndexSet valid;
    for (qsizetype i : indexes)
        if (i >= 0 && i < m_arranged.size())
            valid.insert(i);
    if (valid.empty())
        return false;
    m_selection = std::move(valid);
    m_emptyOnPurpose = false;
    emitChanges(before, false);
    return true;
}

bool SelectionController::setSelectionIndex(qsizetype index)
{
    return setSelectionIndexes(index == kNotFound ? IndexSet{} : IndexSet{index});
}

bool SelectionController::setSelectedObjects(const RecordList& objects)
{
    // An empty request clears the selection, whereas a list of records that are not arranged is
    // refused further down.
    if (objects.isEmpty())
        return setSelectionIndexes({});
    const QSet<const Record*> wanted = identities(objects);
    IndexSet indexes;
    // Walks the whole list, so a record arranged at two positions is selected at both.
    for (qsizetype i = 0; i < m_arranged.size(); ++i)
        if (wanted.contains(m_arranged[i].get()))
            indexes.insert(i);
    if (indexes.empty())
        return false;
    return setSelectionIndexes(indexes);
}

bool SelectionController::removeSelectionIndexes(const IndexSet& indexes)
{
    IndexSet rest;
    // Needs both ranges in ascending order, which the sets guarantee.
    std::set_difference(m_selection.begin(), m_selection.end(), indexes.begin(), indexes.end(),
                        std::inserter(rest, rest.end()));
    // Equal sizes mean that none of the given indexes was selected. An already empty selection
    // ends here too and is not marked as intended.
    if (rest.size() == m_selection.size())
        return false;
    if (rest.empty())
        return setSelectionIndexes({});
    return setSelectionIndexes(rest);
}

bool SelectionController::canSelectNext() const
{
    // Looks at the first selected row only, even when several are selected.
    return !m_selection.empty() && *m_selection.begin() + 1 < m_arranged.size();
}

bool SelectionController::canSelectPrevious() const
{
    return !m_selection.empty() && *m_selection.begin() > 0;
}

void SelectionController::selectNext()
{
    // Several selected rows shrink to one: {1, 4} becomes {2}.
    if (canSelectNext())
        setSelectionIndex(*m_selection.begin() + 1);
}

void SelectionController::selectPrevious()
{
    // Also starts from the lowest row, so {3, 5} becomes {2}.
    if (canSelectPrevious())
        setSelectionIndex(*m_selection.begin() - 1);
}

// --- values -------------------------------------------------------------------

Value SelectionController::valueAt(qsizetype arrangedIndex, const QString& keyPath) const
{
    const RecordPtr r = arrangedObjectAt(arrangedIndex);
    // An index out of range gives a default-constructed value, not an error.
    return r ? r->valueForKeyPath(keyPath) : Value();
}

bool SelectionController::setValue(qsizetype arrangedIndex, const QString& keyPath, const Value& value)
{
    const RecordPtr r = arrangedObjectAt(arrangedIndex);
    if (!r)
        return false;
    r->setValueForKeyPath(keyPath, value);
    // Sent even when the new value equals the old one.
    emit objectChanged(arrangedIndex);
    return true;
}

void SelectionController::objectDidChange(const RecordPtr& object)
{
    // Does not stop at the first match: a record arranged more than once is reported for each of
    // its positions, one not arranged for none.
    for (qsizetype i = 0; i < m_arranged.size(); ++i)
        if (m_arranged[i] == object)
            emit objectChanged(i);
}

} // namespace selvano
