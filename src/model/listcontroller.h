#pragma once
// The list controller of the main window and its sheets: it presents a list of
// records (its content) as arranged objects, filtered and sorted, keeps a
// selection among them, and adds, inserts and removes records in the list it
// presents. Controllers form chains: the years controller presents the
// `theYears` list of the client selected in the clients controller, the tabs
// controller the `thelists` of the selected year, and so on; when a selection
// changes, the lists below follow at once (synchronously, through signals).
//
// Rules, in short:
// - Arranged objects are computed from the content (filter, then a stable sort)
//   when the content changes and on rearrangeObjects(). An object added or
//   inserted through the controller stays where it was put until the next
//   rearrangement; setting a filter or sort descriptors rearranges at once.
// - The arranged objects, the selection among them and its rules are the part
//   the controller builds on (SelectionController, model/selectioncontroller.h).
// - Changes to the content made behind the controller's back must be reported
//   with contentDidChange().
#include "model/record.h"
#include "model/selectioncontroller.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <functional>
#include <limits>
#include <set>

namespace selvano {

// One key of a sort. Descending reverses the order of compareValues(), so
// records without the value come last.
struct SortDescriptor {
    QString keyPath; // "properties.date"
    bool ascending = true;
};

// A filter on the records of a list: true keeps the record.
using FilterPredicate = std::function<bool(const Record&)>;

// The order of two values in a sort, negative, 0 or positive. An absent value
// comes before any other; numbers compare by value, texts literally by their
// UTF-16 code units ("10" before "9", "B" before "a"), dates by time, images by
// name. Values of different kinds order as absent < number < text < date < image < others.
int compareValues(const Value& a, const Value& b);

// Equality as the filters use it: numbers by value whatever their width, other values exactly.
bool valuesEqual(const Value& a, const Value& b);

// A filter keeping the records whose value at keyPath equals value ("properties.number == %@").
FilterPredicate keyPathEquals(const QString& keyPath, const Value& value);

// The sum of the value at keyPath over the records, in list order, as double:
// each value read as a number (an absent value as 0, a text by its leading number).
double sumOfKeyPath(const RecordList& records, const QString& keyPath);

class ArrayController : public SelectionController {
    Q_OBJECT
public:
    // objectClass is the class of the records newObject() makes.
    explicit ArrayController(RecordType objectClass, QObject* parent = nullptr);
    ~ArrayController() override;

    RecordType objectClass() const { return m_objectClass; }
    // A new record of the object class with all its defaults; not yet in any list.
    RecordPtr newObject() const;

    // --- Content ---------------------------------------------------------
    // Presents this list itself (the delegate's client list, a scratch list).
    // Given nothing, the controller starts a new empty list of its own.
    void setContent(const RecordListPtr& list);
    // Presents the list `listName` of the first selected object of `upstream`,
    // following that selection. While upstream has no selection there is no content.
    void bindContent(ArrayController* upstream, const QString& listName);
    // The presented list; null for a bound controller without content. A bound
    // controller whose owner lacks the list has none until something is added.
    RecordListPtr content() const { return m_content; }
    // The record whose list is presented (bound controllers), else null.
    RecordPtr contentOwner() const { return m_owner; }
    ArrayController* upstream() const { return m_upstream; }
    QString contentListName() const { return m_listName; }
    // The content was changed, or the owner's list replaced, without the
    // controller: reads the list again and rearranges.
    void contentDidChange();

    // --- Arrangement -----------------------------------------------------
    void setSortDescriptors(const QList<SortDescriptor>& descriptors); // rearranges
    const QList<SortDescriptor>& sortDescriptors() const { return m_sortDescriptors; }
    // An empty function removes the filter; rearranges.
    void setFilterPredicate(FilterPredicate predicate);
    bool hasFilterPredicate() const { return bool(m_filter); }
    // Applies filter and sort to the content again; the selected objects stay selected.
    void rearrangeObjects();

    // --- Changes ---------------------------------------------------------
    // Makes newObject() and adds it; the new record, or null when there is no content to add to.
    RecordPtr add();
    // Appends the record to the content (for a bound controller: the owner's
    // list, made when the owner lacks it) and to the end of the arranged
    // objects, and selects it. False when there is no content.
    bool addObject(const RecordPtr& object);
    // Inserts the record at that arranged index (0 to arrangedCount()) and
    // selects it; in the content it goes before the object that was arranged
    // there, or at the end. False for an index out of range or without content.
    bool insert(const RecordPtr& object, qsizetype arrangedIndex);
    // Inserts objects[k] at the k-th smallest index, in ascending order, as a
    // list's insert at several indexes does; selects them. Sizes must match.
    bool insertObjects(const RecordList& objects, const IndexSet& arrangedIndexes);
    // Removes the selected objects from the content. False without a selection.
    bool remove();
    bool removeAtArrangedIndex(qsizetype index);
    bool removeAtArrangedIndexes(const IndexSet& indexes);
    // Removes the records from the content, also those the filter hides. False when none was there.
    bool removeObject(const RecordPtr& object);
    bool removeObjects(const RecordList& objects);

signals:
    // The content list was replaced or its records were added or removed.
    void contentChanged();

private:
    // Emits what changed since the snapshot, in the order content, arrangement, selection.
    void finish(const Snapshot& before, bool content, bool arranged);

    void followUpstream();
    void setContentList(const RecordListPtr& list, const RecordPtr& owner);
    RecordList computeArranged() const;
    RecordList* writableContent();
    bool removeCore(const RecordList& objects);
    void unbind();

    RecordType m_objectClass;
    RecordListPtr m_content;
    RecordPtr m_owner;
    ArrayController* m_upstream = nullptr;
    QString m_listName;
    QMetaObject::Connection m_upstreamSelection;
    QMetaObject::Connection m_upstreamDestroyed;

    QList<SortDescriptor> m_sortDescriptors;
    FilterPredicate m_filter;
};

} // namespace selvano
