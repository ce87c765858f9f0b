#pragma once
// The depreciation ledger's arithmetic, its printout and its CSV file, apart
// from any window or service.
//
// An expense entry written off in equal parts over a useful life of whole
// years becomes an asset (`Allowance`). Its figures are single-precision
// numbers computed step by step in a fixed order and never rounded before
// they are printed, so that a balancing entry carries exactly the amount the
// user saw in the sheet:
//   net cost      = −(the entry's `expenseWithout`)
//   per year      = net cost ÷ life
//   balancing     = net cost less the share of the year of acquisition
// The balancing entry (an expense with positive amounts, no VAT, account
// "ZZ 9999") takes back everything but that share, so the year of acquisition
// counts the whole VAT and only its part of the net cost.
#include "ledgers/ledgeroutput.h"
#include "model/record.h"
#include "model/recordviews.h"
#include "platform/value.h"

#include <QDate>
#include <QLocale>
#include <QString>

#include <optional>

namespace selvano {

namespace depreciation {

// The mark of an entry an asset was made from (ItemKeys::depreciationMark());
// a mark of four characters or more counts.
inline constexpr const char* kUsedMark = "isAllowance";
// The account of balancing entries.
inline constexpr const char* kBalancingAccountNumber = "ZZ 9999";
// Balancing entries are titled, and their account named, with the label text
// settingkeys::locBalancingItem. The render file of the printout.
inline constexpr const char* kPageFile = "Depreciations.html";

// The add sheet edits the settings settingkeys::depreciationLife, YearSplit,
// Comment and BalancingWanted. The choices of the month control beyond the twelve months.
inline constexpr int kWholeYear = 13; // the year of acquisition bears a whole year
inline constexpr int kHalfYear = 14;  // the year of acquisition bears half a year
// The longest life the sheet offers.
inline constexpr int kLongestLife = 20;

struct Figures {
    float netto = 0.0f;              // net acquisition cost
    float tax = 0.0f;                // VAT of the entry
    float rate = 0.0f;               // depreciation per year
    float compensationAmount = 0.0f; // amount of the balancing entry
};

// The figures of an entry with that `expenseWithout` and `taxFee`, a life of
// `years` and the month choice `split`, each step in single precision:
//   netto = expenseWithout × −1, tax = taxFee, rate = netto ÷ years;
//   split 1 and 13: netto − rate; 2 to 12: netto − (rate ÷ 12) × (13 − split);
//   14: netto − rate ÷ 2; any other split leaves `previousCompensation`.
// Before a life is chosen (years below 1) the yearly and balancing amounts are 0.
Figures calculate(float expenseWithout, float taxFee, qint64 years, qint64 split, float previousCompensation);

// Whether the month choice names one: 1 to 12 or the two year choices.
bool isValidSplit(qint64 split);

// The end of the useful life: the acquisition date plus (years − 1) × 365 days
// of 86,400 seconds; a life of one year ends on the acquisition date itself.
Date endDate(const Date& acquired, qint64 years);

// The four-digit calendar year of the date in local time ("2014"); empty for no date.
QString yearText(const Value& date);

// Whether the entry was already made into an asset.
bool isUsed(const Record& entry);

// Whether the entry is a balancing entry: its account is "ZZ 9999" or its
// title begins with the balancing label (an empty label begins nothing).
bool isBalancingEntry(const Record& entry, const QString& balancingLabel);

// The texts of the list's columns.
// Net cost and yearly amount: plain up to 1000, grouped above, with the pattern's own separators.
QString amountText(float value);
// The VAT: empty for 0 or below, plain below 1000, grouped from 1000 on.
QString taxText(float value);
// The acquisition date in the medium style of the locale.
QString rowDate(const Value& date, const QLocale& locale);

// The CSV text of the assets, in the given order: one record of nine quoted
// fields per asset, written whole; a double quote inside a field is doubled.
// No assets give the empty text.
QString csvText(const RecordList& assets, const QLocale& locale);

struct PrintInput {
    RecordList assets;     // in the order of the list
    QString letterhead;    // its markup takes effect
    QDate today;
    SettingReader setting; // labels ("loc..."), company, tax number, print settings
    QLocale locale;        // for the dates; amounts print with the pattern's own separators
};

// The page, its footer and render file, ready for printLedgerPage().
LedgerPrintJob printJob(const PrintInput& input);

} // namespace depreciation

} // namespace selvano
