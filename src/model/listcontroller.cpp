/*
 * Keeps a list of records and the filtered, sorted arrangement shown of it, and edits both
 * together. The list is either set directly or follows the record selected in an upstream
 * controller. Changes share one pattern: take a snapshot, alter the content or the arrangement,
 * settle the selection, then call finish, which emits the signals. A full rearrangement goes
 * through computeArranged, while inserting and removing patch the existing arrangement. The
 * content list is shared with its owner record, so edits here change that record.
 */
#include "model/listcontroller.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace selvano {

namespace {

// Rank of a value's kind in a sort: absent, numbers, texts, dates, images, the rest.
int kindRank(const Value& v)
{
    // Kinds are never converted to compare them: the text "5" sorts after the number 9 because 2
    // is greater than 1. Bool ranks as a number, so true sorts level with 1.
    switch (v.kind()) {
    case Value::Kind::Null: return 0;
    case Value::Kind::Float: case Value::Kind::Double: case Value::Kind::Int32:
    case Value::Kind::Int64: case Value::Kind::Bool:
        return 1;
    case Value::Kind::String: return 2;
    case Value::Kind::Date: return 3;
    case Value::Kind::Image: return 4;
    default: return 5;
    }
}

bool isIntegral(const Value& v)
{
    const auto k = v.kind();
    return k == Value::Kind::Int32 || k == Value::Kind::Int64 || k == Value::Kind::Bool;
}

template <typename T>
int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compareNumbers(const Value& a, const Value& b)
{
    // Whole numbers are compared as such because a double has 53 bits of precision:
    // 9007199254740992 and 9007199254740993 would come out equal.
    if (isIntegral(a) && isIntegral(b))
        return threeWay(a.toInt64(), b.toInt64());
    const double x = a.toDouble(), y = b.toDouble();
    // NaN orders before every other number, so that the order stays total.
    const bool nx = std::isnan(x), ny = std::isnan(y);
    // A plain comparison would call NaN equal to 1 and to 2, which differ from each other, and
    // std::stable_sort needs a consistent order.
    if (nx || ny)
        return nx && ny ? 0 : (nx ? -1 : 1);
    return threeWay(x, y);
}

} // namespace

int compareValues(const Value& a, const Value& b)
{
    const int ra = kindRank(a), rb = kindRank(b);
    // From here on both values have the same rank, so the accessors in each case below fit both of
    // them.
    if (ra != rb)
        return threeWay(ra, rb);
    switch (ra) {
    case 1: return compareNumbers(a, b);
    case 2: {
        // The texts where they are: a sort compares each many times.
        const int c = a.textView().compare(b.textView(), Qt::CaseSensitive);
        return threeWay(c, 0);
    }
    case 3: return threeWay(a.toDate()->seconds, b.toDate()->seconds);
    case 4: return threeWay(QString::compare(a.imageName(), b.imageName(), Qt::CaseSensitive), 0);
    // Absent values and the remaining kinds tie, which leaves the decision to the next sort
    // descriptor or to the content order.
    default: return 0;
    }
}

bool valuesEqual(const Value& a, const Value& b)
{
    // Numbers match across kinds, so 1 equals 1.0. compareNumbers answers 0 for two NaNs, which
    // must not count as equal here; testing one side is enough, since a NaN against a real number
    // never gives 0.
    if (a.isNumber() && b.isNumber())
        return compareNumbers(a, b) == 0 && !std::isnan(a.toDouble());
    return a == b;
}

FilterPredicate keyPathEquals(const QString& keyPath, const Value& value)
{
    // The key path and the value are copied into the predicate, which may outlive the caller's
    // arguments.
    return [keyPath, value](const Record& r) { return valuesEqual(r.valueForKeyPath(keyPath), value); };
}

double sumOfKeyPath(const RecordList& records, const QString& keyPath)
{
    double sum = 0.0;
    for (const RecordPtr& r : records)
        if (r)
            sum += r->valueForKeyPath(keyPath).toDouble();
    return sum;
}

// --- ArrayController --------------------------------------------------------

ArrayController::ArrayController(RecordType objectClass, QObject* parent)
    : SelectionController(parent), m_objectClass(objectClass), m_content(std::make_shared<RecordList>())
{
}

ArrayController::~ArrayController()
{
    unbind();
}

RecordPtr ArrayController::newObject() const
{
    return Record::create(m_objectClass);
}

void ArrayController::finish(const Snapshot& before, bool content, bool arranged)
{
    // Called last in each change, once content, arrangement and selection agree again, because
    // slots may read the controller straight away. contentChanged goes out before the changes
    // found against the snapshot.
    if (content)
        emit contentChanged();
    emitChanges(before, arranged);
}

// --- content ----------------------------------------------------------------

void ArrayController::unbind()
{
    // Leaves the content and the owner alone; the callers that go on using the controller set new
    // content right afterwards.
    if (m_upstreamSelection)
        disconnect(m_upstreamSelection);
    if (m_upstreamDestroyed)
        disconnect(m_upstreamDestroyed);
    m_upstream = nullptr;
    m_listName.clear();
}

void ArrayController::setContent(const RecordListPtr& list)
{
    unbind();
    // An unbound controller gets an empty list in place of null, since it has no owner record on
    // which writableContent could create one.
    setContentList(list ? list : std::make_shared<RecordList>(), nullptr);
}

void ArrayController::bindContent(ArrayController* upstream, const QString& listName)
{
    Q_ASSERT(upstream != this);
    unbind();
    // A controller bound to itself would answer its own selection changes by replacing its
    // content. Debug builds stop at the assertion; other builds end up unbound and empty, as with
    // a null upstream.
    if (!upstream || upstream == this) {
        setContentList(nullptr, nullptr);
        return;
    }
    m_upstream = upstream;
    m_listName = listName;
    m_upstreamSelection = connect(upstream, &ArrayController::selectionChanged, this, &ArrayController::followUpstream);
    // The upstream pointer is not owned, so it must be dropped when that controller goes, and the
    // records it led to are dropped with it.
    m_upstreamDestroyed = connect(upstream, &QObject::destroyed, this, [this] {
        unbind();
        setContentList(nullptr, nullptr);
    });
    const RecordPtr owner = upstream->selectedObject();
    setContentList(owner ? owner->list(listName) : nullptr, owner);
}

void ArrayController::followUpstream()
{
    if (!m_upstream)
        return;
    const RecordPtr owner = m_upstream->selectedObject();
    const RecordListPtr list = owner ? owner->list(m_listName) : nullptr;
    // The upstream selection can change without leading to another list. Returning here keeps this
    // controller's selection and spares its listeners the signals.
    if (owner == m_owner && list == m_content)
        return;
    setContentList(list, owner);
}

void ArrayController::setContentList(const RecordListPtr& list, const RecordPtr& owner)
{
    const Snapshot before = snapshot();
    // The same list with the same owner, as contentDidChange may pass, skips this step. The owner
    // counts too: two records that both lack the list give null each time and yet are different
    // content.
    if (list != m_content || owner != m_owner)
        chooseSelectionAfresh(); // another list: the controller chooses its selection afresh
    m_content = list;
    m_owner = owner;
    arrange(computeArranged());
    avoidEmptySelection(0);
    finish(before, true, true);
}

void ArrayController::contentDidChange()
{
    noteRecordChange(); // changed behind the controller's back
    if (m_upstream) {
        // The list is asked for again rather than reused, because the owner may have been given
        // another one in the meantime.
        const RecordPtr owner = m_upstream->selectedObject();
        setContentList(owner ? owner->list(m_listName) : nullptr, owner);
    } else {
        setContentList(m_content, nullptr);
    }
}

RecordList* ArrayController::writableContent()
{
    noteRecordChange(); // asked for to be changed
    if (m_content)
        return m_content.get();
    // A null list is normal while bound: nothing is selected upstream, or the record has no such
    // list yet. The list can be created in the second case alone, and if the record's class knows
    // the name.
    if (!m_owner || m_owner->recordClass().listIndex(m_listName) < 0)
        return nullptr;
    m_owner->mutableRecords(m_listName); // the owner lacked the list: give it one
    // Taken from the owner so that later insertions land in the record's own list and
    // followUpstream recognises it as unchanged.
    m_content = m_owner->list(m_listName);
    return m_content.get();
}

// --- arrangement --------------------------------------------------------------

RecordList ArrayController::computeArranged() const
{
    RecordList out;
    if (!m_content)
        return out;
    // Null entries and filtered records go first, so sort keys are read just for the records that
    // remain.
    out.reserve(m_content->size());
    for (const RecordPtr& r : *m_content)
        if (r && (!m_filter || m_filter(*r)))
            out.append(r);
    if (m_sortDescriptors.isEmpty() || out.size() < 2)
        return out;

    // Read every sort key once, then sort positions stably.
    const qsizetype n = out.size(), k = m_sortDescriptors.size();
    // The keys lie record by record: key d of record i is at i * k + d. With two descriptors, the
    // second key of record 3 is at 3 * 2 + 1 = 7.
    std::vector<Value> keys(static_cast<size_t>(n * k));
    for (qsizetype i = 0; i < n; ++i)
        for (qsizetype d = 0; d < k; ++d)
            keys[size_t(i * k + d)] = out[i]->valueForKeyPath(m_sortDescriptors[d].keyPath);
    std::vector<qsizetype> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        for (qsizetype d = 0; d < k; ++d) {
            int c = compareValues(keys[size_t(a * k + d)], keys[size_t(b * k + d)]);
            // Reversing the comparison instead of the finished list keeps equal records in content
            // order when descending too.
            if (!m_sortDescriptors[d].ascending)
                c = -c;
            if (c != 0)
                return c < 0;
        }
        // Records equal in all keys must answer false both ways; the stable sort then leaves them
        // in content order.
        return false;
    });
    RecordList sorted;
    sorted.reserve(n);
    for (qsizetype i : order)
        sorted.append(out[i]);
    return sorted;
}

void ArrayController::setSortDescriptors(const QList<SortDescriptor>& descriptors)
{
    m_sortDescriptors = descriptors;
    rearrangeObjects();
}

void ArrayController::setFilterPredicate(FilterPredicate predicate)
{
    m_filter = std::move(predicate);
    rearrangeObjects();
}

void ArrayController::rearrangeObjects()
{
    const Snapshot before = snapshot();
    arrange(computeArranged());
    avoidEmptySelection(0);
    // The content itself is untouched, so contentChanged is not emitted.
    finish(before, false, true);
}

// --- changes ------------------------------------------------------------------

RecordPtr ArrayController::add()
{
    RecordPtr object = newObject();
    // A refused insertion gives null, so the caller never gets a record that is not in the list.
    return addObject(object) ? object : nullptr;
}

bool ArrayController::addObject(const RecordPtr& object)
{
    return insert(object, arrangedCount());
}

bool ArrayController::insert(const RecordPtr& object, qsizetype arrangedIndex)
{
    if (!object)
        return false;
    return insertObjects(RecordList{object}, IndexSet{arrangedIndex});
}

bool ArrayController::insertObjects(const RecordList& objects, const IndexSet& arrangedIndexes)
{
    // All checks come before the first change, so a refused call inserts nothing, not even part of
    // the objects.
    if (objects.isEmpty() || qsizetype(arrangedIndexes.size()) != objects.size())
        return false;
    for (const RecordPtr& o : objects)
        if (!o)
            return false;
    // The k-th index (ascending) must lie within the list as it is after k insertions.
    qsizetype k = 0;
    for (qsizetype index : arrangedIndexes) {
        // With two records arranged, {2, 3} passes, as 2 is at most 2 + 0 and 3 at most 2 + 1,
        // while {3} alone is refused.
        if (index < 0 || index > arrangedCount() + k)
            return false;
        ++k;
    }
    RecordList* list = writableContent();
    if (!list)
        return false;

    const Snapshot before = snapshot();
    k = 0;
    for (qsizetype index : arrangedIndexes) {
        const RecordPtr& object = objects[k++];
        // An arranged position is turned into a content position by the record now standing there.
        // With content A, B, C and B filtered out, inserting X at arranged index 1 puts it before
        // C: A, B, X, C. At the end of the arrangement it goes to the end of the content.
        qsizetype at = list->size();
        if (index < arrangedCount()) {
            const qsizetype there = list->indexOf(arrangedObjects()[index]);
            if (there >= 0)
                at = there;
        }
        list->insert(at, object);
        // Neither the filter nor the sort runs here, so a new record appears where it was asked
        // for until the next rearrangement.
        insertArranged(index, object);
    }
    selectInserted(arrangedIndexes);
    finish(before, true, true);
    return true;
}

bool ArrayController::remove()
{
    if (!hasSelection())
        return false;
    return removeCore(selectedObjects());
}

bool ArrayController::removeAtArrangedIndex(qsizetype index)
{
    return removeAtArrangedIndexes(IndexSet{index});
}

bool ArrayController::removeAtArrangedIndexes(const IndexSet& indexes)
{
    RecordList objects;
    // Indexes outside the arrangement are skipped, unlike in insertObjects. The records are
    // collected first because removing one would shift the indexes after it.
    for (qsizetype i : indexes)
        if (i >= 0 && i < arrangedCount())
            objects.append(arrangedObjects()[i]);
    return !objects.isEmpty() && removeCore(objects);
}

bool ArrayController::removeObject(const RecordPtr& object)
{
    return object && removeCore(RecordList{object});
}

bool ArrayController::removeObjects(const RecordList& objects)
{
    return removeCore(objects);
}

bool ArrayController::removeCore(const RecordList& objects)
{
    if (!m_content || objects.isEmpty())
        return false;
    const QSet<const Record*> gone = identities(objects);
    // Records are matched by identity, not by their values, and a record listed more than once
    // loses all its places.
    const qsizetype removed = m_content->removeIf([&](const RecordPtr& r) { return gone.contains(r.get()); });
    // None of the records was in the list: no change is noted and no signal is sent.
    if (removed == 0)
        return false;
    noteRecordChange();

    const Snapshot before = snapshot();
    const qsizetype preferred = removeArranged(gone);
    // The selection moves to the position removeArranged suggests, or to the first record if it
    // has none.
    avoidEmptySelection(preferred == kNotFound ? 0 : preferred);
    finish(before, true, true);
    return true;
}

} // namespace selvano
