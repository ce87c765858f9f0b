/*
 * Lookups work on a sorted copy of a controller's content, so reordering it leaves the shared list
 * alone; the template helpers and the identifier depend on no controller.
 */
#include "editing/chartlookup.h"

#include "model/recordviews.h"

#include <algorithm>
#include <cmath>

namespace selvano {

RecordList contentInSortOrder(const ArrayController& controller)
{
    RecordList out;
    const RecordListPtr content = controller.content();
    if (!content)
        return out;
    for (const RecordPtr& r : *content)
        if (r)
            out.append(r);
    const QList<SortDescriptor>& sort = controller.sortDescriptors();
    if (sort.isEmpty() || out.size() < 2)
        return out;
    // The first descriptor that tells two records apart decides, and later ones only break ties.
    // Full equality has to return false, since std::stable_sort requires a strict ordering.
    std::stable_sort(out.begin(), out.end(), [&sort](const RecordPtr& a, const RecordPtr& b) {
        for (const SortDescriptor& d : sort) {
            int c = compareValues(a->valueForKeyPath(d.keyPath), b->valueForKeyPath(d.keyPath));
            if (!d.ascending)
                c = -c;
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    return out;
}

RecordPtr firstAccountWith(const ArrayController& accounts, const QString& key, const QString& text)
{
    if (text.isEmpty())
        return nullptr;
    // Each call copies and sorts the whole chart, so when several accounts match, the sort order
    // picks the winner.
    for (const RecordPtr& r : contentInSortOrder(accounts))
        if (r->text(key) == text)
            return r;
    return nullptr;
}

const QStringList& templateKeys()
{
    static const QStringList keys{ItemKeys::kind(),          ItemKeys::group(), ItemKeys::account(),
                                  ItemKeys::accountNumber(), ItemKeys::title(), ItemKeys::enteredAmount(),
                                  ItemKeys::taxBool(),       ItemKeys::taxTag()};
    return keys;
}

void copyPresentKeys(const Record& from, Record& to, const QStringList& keys)
{
    // Presence is tested, not the value: a key held with a null value is still copied and
    // overwrites the target's.
    for (const QString& k : keys)
        if (from.properties().contains(k))
            to.setValue(k, from.value(k));
}

QString uuidForNow()
{
    return QString::number(qint64(std::floor(Date::now().unixSeconds())));
}

} // namespace selvano
