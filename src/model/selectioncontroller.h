#pragma once
// The arranged objects of a list controller and the selection among them: what a
// table over the controller shows and selects, and the values it reads and writes
// in a row. ArrayController (model/listcontroller.h) builds on it: it works out
// the arranged objects from its content (filter, then sort) and changes that
// content; this part keeps the selection right through every such change.
//
// Rules of the selection, in short:
// - The selection is a set of indexes into the arranged objects. It follows the
//   selected objects when the arrangement changes.
// - avoidsEmptySelection (on by default): whenever the content or arrangement
//   changes and nothing is selected while there are objects, the first object
//   is selected; after removing the selected object the object that took its
//   place (or the new last one) is selected. An empty selection set on purpose
//   (setSelectionIndexes with an empty set, or kNotFound) is kept until the
//   controller is given another list.
// - An index beyond the arranged objects is never selected: such indexes are
//   left out, and a request that names no valid index at all is refused and
//   leaves the selection as it was (a remembered selection that no longer fits
//   keeps what the controller selected by itself).
#include "model/record.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <limits>
#include <set>

namespace selvano {

// Indexes into a controller's arranged objects, ascending.
using IndexSet = std::set<qsizetype>;

// The index of no object (what an empty selection stores): 9223372036854775807.
inline constexpr qsizetype kNotFound = std::numeric_limits<qsizetype>::max();

class SelectionController : public QObject {
    Q_OBJECT
public:
    explicit SelectionController(QObject* parent = nullptr);

    // --- Arranged objects --------------------------------------------------
    const RecordList& arrangedObjects() const { return m_arranged; }
    qsizetype arrangedCount() const { return m_arranged.size(); }
    // The arranged object at index, or null when out of range.
    RecordPtr arrangedObjectAt(qsizetype index) const;
    // The arranged index of the record (by identity), or kNotFound.
    qsizetype arrangedIndexOf(const RecordPtr& record) const;

    // --- Selection -------------------------------------------------------
    bool avoidsEmptySelection() const { return m_avoidsEmptySelection; }
    void setAvoidsEmptySelection(bool on) { m_avoidsEmptySelection = on; }
    bool selectsInsertedObjects() const { return m_selectsInsertedObjects; }
    void setSelectsInsertedObjects(bool on) { m_selectsInsertedObjects = on; }

    const IndexSet& selectionIndexes() const { return m_selection; }
    // The first selected index, or kNotFound.
    qsizetype selectionIndex() const;
    bool hasSelection() const { return !m_selection.empty(); }
    RecordList selectedObjects() const;
    // The first selected object, or null.
    RecordPtr selectedObject() const;

    // Selects the indexes that lie within the arranged objects. An empty set
    // selects nothing (and keeps it so, see above). A set that names only
    // indexes beyond the end is refused: false, selection unchanged.
    bool setSelectionIndexes(const IndexSet& indexes);
    // kNotFound selects nothing; an index beyond the end is refused (false).
    bool setSelectionIndex(qsizetype index);
    // Selects the given records among the arranged objects; records not
    // arranged are left out; an empty list selects nothing; refused (false)
    // when none of them is arranged.
    bool setSelectedObjects(const RecordList& objects);
    // Deselects the given indexes; deselecting the last one leaves an empty selection on purpose.
    bool removeSelectionIndexes(const IndexSet& indexes);

    bool canSelectNext() const;
    bool canSelectPrevious() const;
    // The object after (before) the first selected one; nothing happens at the end (start) or without a selection.
    void selectNext();
    void selectPrevious();

    // --- Values ----------------------------------------------------------
    Value valueAt(qsizetype arrangedIndex, const QString& keyPath) const;
    // Sets a value of the arranged object and reports the change (objectChanged).
    bool setValue(qsizetype arrangedIndex, const QString& keyPath, const Value& value);
    // A value of the record was changed from outside; reports it if arranged.
    void objectDidChange(const RecordPtr& object);

signals:
    // The arranged objects changed (any change of content, filter, sort or order).
    void arrangedObjectsChanged();
    // The selection changed: its indexes or the objects at them.
    void selectionChanged();
    // A value of the arranged object at this index changed.
    void objectChanged(qsizetype arrangedIndex);

protected:
    // The selection before a change, to tell afterwards whether it changed.
    struct Snapshot {
        IndexSet selection;
        RecordList selected;
    };
    Snapshot snapshot() const;
    // Emits what changed since the snapshot, in the order arrangement, selection.
    void emitChanges(const Snapshot& before, bool arranged);

    // The records by identity.
    static QSet<const Record*> identities(const RecordList& records);

    // New arranged objects; the objects selected before stay selected where they are arranged now.
    void arrange(RecordList arranged);
    // Another list is presented: an empty selection set on purpose is forgotten.
    void chooseSelectionAfresh() { m_emptyOnPurpose = false; }
    // Selects an arranged object (the one at `preferred`, within range) when nothing is
    // selected while there are objects, unless the controller may keep an empty selection.
    void avoidEmptySelection(qsizetype preferred);
    // Puts the object into the arranged objects at index; the selection moves with its objects.
    void insertArranged(qsizetype index, const RecordPtr& object);
    // After inserting at these indexes: selects them (selectsInsertedObjects), or avoids an empty selection.
    void selectInserted(const IndexSet& indexes);
    // Takes the records out of the arranged objects; the rest of the selection stays
    // selected. Answers where the first removed selected object stood, counted after
    // the removal, or kNotFound.
    qsizetype removeArranged(const QSet<const Record*>& gone);

private:
    RecordList m_arranged;
    IndexSet m_selection;
    bool m_emptyOnPurpose = false;
    bool m_avoidsEmptySelection = true;
    bool m_selectsInsertedObjects = true;
};

} // namespace selvano
