#pragma once
// The books of the benchmarks.
//
// makeUserBook() makes a book the way the program makes one: every record from its class's
// defaults (all keys of the class, the dates of creation included), the entries' amounts by the
// VAT arithmetic of the entry window, and texts, accounts, categories, numbers and comments of
// the length and variety a freelancer's books have; incomes and expenses at every rate, some
// open items and some attached files. Every figure of the benchmarks is measured on it.
//
// makeDatabase() is the light book of earlier rounds (about ten keys per entry), kept for the
// tests that only need many entries.
#include "model/record.h"

#include <QByteArray>

#include <cstddef>

namespace selvano::bench {

// A small generator of its own, so books and files are the same with every standard library.
struct Dice {
    quint64 state;
    quint32 next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return quint32(state >> 33);
    }
    int below(int n) { return int(next() % quint32(n)); }
    bool chance(int percent) { return below(100) < percent; }
    template <class T, size_t N>
    const T& pick(const T (&list)[N])
    {
        return list[size_t(below(int(N)))];
    }
};

// One client with `years` years (the last one 2025, so every date is past) of `tabs` monthly
// tabs holding `entries` entries each: 10 x 12 x 300 is the 36,000-entry book, 40 x 12 x 300
// the 144,000-entry one. Deterministic: the same arguments give the same book.
RecordList makeUserBook(int years = 10, int tabs = 12, int entries = 300);

// makeUserBook() with every key of every entry filled in, as the entry window fills them (number,
// receipt, comment, attached file, DATEV overrides) and every other text of an entry set: the
// largest file a book of that many entries gives.
RecordList makeEveryKeyBook(int years = 10, int tabs = 12, int entries = 300);

// The same operations as a HomeBank file (date, signed amount, description, document number,
// category, payee, cleared or not), for comparing with HomeBank on the same book.
QByteArray homeBankFile(const RecordList& clients);

// The light book: one client with `years` years of `tabs` tabs holding `entries` computed
// entries each, about ten keys set per entry on bare defaults.
RecordList makeDatabase(int years = 10, int tabs = 12, int entries = 300);

// The ten-year user book (made once per process), for the filters and the search.
const RecordListPtr& databaseWithTexts();

} // namespace selvano::bench
