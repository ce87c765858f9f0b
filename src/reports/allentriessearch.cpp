/*
 * Folds the display texts of an entry's searched fields into one string per entry, so that testing
 * an entry is a plain substring lookup. The query goes through the same folding as the indexed
 * texts, which is what makes the two comparable. The texts are a snapshot: an entry edited later
 * is found by its new words only through a new index.
 */
#include "reports/allentriessearch.h"

#include "model/recordviews.h"
#include "reports/customreport.h"

namespace selvano {

namespace {

// As foldedForComparison, with a quick way for plain ASCII text.
QString searchFolded(const QString& text)
{
    // One character from 0x80 up sends the whole text through the full folding: "buro" is only
    // lowercased, "Büro" is not.
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return foldedForComparison(text);
    return text.toLower();
}

} // namespace

const QStringList& searchedEntryKeys()
{
    static const QStringList keys = {ItemKeys::title(),   ItemKeys::receipt(),
                                     ItemKeys::number(),  ItemKeys::group(),
                                     ItemKeys::account(), ItemKeys::accountNumber(),
                                     ItemKeys::comment()};
    return keys;
}

SearchTextIndex::SearchTextIndex(const RecordList& entries)
{
    m_folded.reserve(entries.size());
    QString joined;
    for (const RecordPtr& e : entries) {
        if (!e)
            continue;
        joined.clear();
        for (const QString& key : searchedEntryKeys()) {
            const Value& v = e->value(key);
            if (v.isNull())
                continue;
            const QString t = v.displayText();
            if (t.isEmpty())
                continue;
            if (!joined.isEmpty())
                joined += QLatin1Char('\n');
            joined += t;
        }
        // The key is the record's address and keeps nothing alive, so the records must outlive
        // their use here. An entry listed twice keeps one text.
        m_folded.insert(e.get(), searchFolded(joined));
    }
}

bool SearchTextIndex::matchesFolded(const Record& entry, const QString& foldedQuery) const
{
    const auto it = m_folded.constFind(&entry);
    return it != m_folded.constEnd() && it->contains(foldedQuery);
}

FilterPredicate searchFilter(std::shared_ptr<const SearchTextIndex> index, const QString& text)
{
    const QString query = searchFolded(text.trimmed());
    if (query.isEmpty() || !index)
        return {};
    return [index = std::move(index), query](const Record& r) { return index->matchesFolded(r, query); };
}

} // namespace selvano
