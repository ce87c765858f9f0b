/*
 * Selects entries by period and text beginnings, and sums what remains. The records of all years
 * are gathered into one list, a predicate built from the user's choices decides which of them
 * pass, and the passing entries are handed to customReportResult for their totals. The functions
 * share no state, and null records are skipped when gathering and summing.
 */
#include "reports/customreport.h"

#include "export/entrylists.h"
#include "model/recordviews.h"

namespace selvano {

namespace {

// Detects text that folding would leave unchanged, which spares foldedForComparison the Unicode
// steps for plain lower-case ASCII.
bool isAsciiWithoutUpper(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80 || (u >= u'A' && u <= u'Z'))
            return false;
    }
    return true;
}

} // namespace

QString foldedForComparison(const QString& text)
{
    if (isAsciiWithoutUpper(text))
        return text;
    // Decomposition has to come first: a precomposed "ü" is a single letter, and its mark can only
    // be dropped once it stands apart. "Müller" thus becomes "muller" and "Straße" becomes
    // "strasse".
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString stripped;
    stripped.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing)
            continue;
        stripped.append(c);
    }
    QString folded = stripped.toCaseFolded();
    // Full case folding writes the sharp s as "ss"; toCaseFolded keeps it.
    folded.replace(QChar(0x00DF), QLatin1String("ss"));
    return folded;
}

bool beginsWithFolded(const QString& text, const QString& prefix)
{
    if (prefix.isEmpty())
        return true;
    return foldedForComparison(text).startsWith(foldedForComparison(prefix));
}

FilterPredicate customReportPredicate(const CustomReportFilter& filter)
{
    struct Condition {
        QString key;
        QString foldedPrefix;
    };
    // The chosen texts are folded once here, so each test only folds the entry's own text. The
    // predicate holds copies and does not depend on the filter object afterwards.
    QList<Condition> conditions;
    if (filter.filterAccount)
        conditions.append({ItemKeys::account(), foldedForComparison(filter.selectedAccount)});
    if (filter.filterCategory)
        conditions.append({ItemKeys::group(), foldedForComparison(filter.selectedCategory)});
    if (filter.filterCustom)
        conditions.append({ItemKeys::comment(), foldedForComparison(filter.searchString)});
    const std::optional<Date> begin = filter.beginDate;
    const std::optional<Date> end = filter.endDate;
    return [begin, end, conditions](const Record& entry) {
        if (!begin || !end)
            return false;
        const std::optional<Date> date = ItemView(entry).date().toDate();
        // An end date at midnight shuts out an entry from 09:00 that day, so the caller decides
        // how much of the last day counts.
        if (!date || date->seconds < begin->seconds || date->seconds > end->seconds)
            return false;
        for (const Condition& c : conditions) {
            // A filter switched on with no text chosen does not narrow the result.
            if (c.foldedPrefix.isEmpty())
                continue;
            if (!foldedForComparison(entry.text(c.key)).startsWith(c.foldedPrefix))
                return false;
        }
        return true;
    };
}

RecordList gatherCustomReportEntries(const RecordList& years)
{
    RecordList all;
    for (const RecordPtr& year : years)
        if (year)
            all.append(yearEntries(*year));
    return all;
}

std::optional<Date> earliestEntryDate(const RecordList& entries)
{
    std::optional<Date> earliest;
    for (const RecordPtr& e : entries) {
        if (!e)
            continue;
        const std::optional<Date> d = ItemView(*e).date().toDate();
        if (d && (!earliest || d->seconds < earliest->seconds))
            earliest = d;
    }
    return earliest;
}

CustomReportTotals customReportTotals(const RecordList& entries)
{
    // Float sums depend on the order of addition, so reordering the entries can change the last
    // digits.
    CustomReportTotals t;
    for (const RecordPtr& e : entries) {
        if (!e)
            continue;
        const ItemView entry(*e);
        t.openGross += entry.openGross();
        t.openNet += entry.openNet();
        t.gross += entry.gross();
        t.incomeGross += entry.grossIncome();
        t.expenseGross += entry.grossExpense();
        t.incomeNet += entry.netIncome();
        t.expenseNet += entry.netExpense();
        t.net += entry.net();
    }
    return t;
}

CustomReportResult customReportResult(const RecordList& entries)
{
    // Applies no filter itself: the list must already hold only the entries that passed.
    return CustomReportResult{entries, customReportTotals(entries)};
}

} // namespace selvano
