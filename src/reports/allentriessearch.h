#pragma once
// The search over every entry of the client: the entries of all years in the
// scratch list, narrowed while the user types. A text matches an entry when it
// occurs anywhere in one of the searched fields (description, receipt, invoice
// number, category, account title, account number, comment), compared without
// case and diacritics ("buro" finds "Büro"). Each entry's folded text is made
// once per gathering, so a keystroke only compares.
#include "model/listcontroller.h"
#include "model/record.h"

#include <QHash>
#include <QString>

#include <memory>

namespace selvano {

// The keys of an entry the search looks at.
const QStringList& searchedEntryKeys();

class SearchTextIndex {
public:
    SearchTextIndex() = default;
    explicit SearchTextIndex(const RecordList& entries);

    qsizetype size() const { return m_folded.size(); }
    // The folded texts of the entry's searched fields, separated by a line feed
    // (so a text never matches across two fields); empty for an entry not indexed.
    QString foldedText(const Record& entry) const { return m_folded.value(&entry); }
    // Whether the (folded) text occurs in the entry's fields.
    bool matchesFolded(const Record& entry, const QString& foldedQuery) const;

private:
    QHash<const Record*, QString> m_folded;
};

// The filter of the scratch list for a search text; an empty function (no
// filter) for a text that is empty or blank. The index must outlive the filter.
FilterPredicate searchFilter(std::shared_ptr<const SearchTextIndex> index, const QString& text);

} // namespace selvano
