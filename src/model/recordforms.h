#pragma once
// Records as nested dictionaries of plain values, and back.
//
// The form of a record is a dictionary: "class" holds the name of its record
// class, every key present in its properties holds its value unchanged, and
// each list the record has holds a list of the forms of its records. A record
// reached twice during one call (placed in two lists) is written once, where it
// is met first; later places leave it out, so cycles end too.
//
// Reading a form back, "class" and the class's list names are structure and
// every other key is a value, so a dictionary under a key (an entry's `misc6`)
// stays a value and keys the class tables lack are kept as they are. The class
// "NSManagedObject" stands for `Item`. A key "dAtEaTtr:NAME" carries a date as
// seconds since 2001-01-01 00:00 UTC and is stored under NAME.
#include "model/record.h"
#include "platform/result.h"
#include "platform/value.h"

#include <unordered_set>

namespace selvano {

// The records already written during one call, shared by its nested calls.
using TraversalHistory = std::unordered_set<const Record*>;

// The key that names a form's record class, and the prefix of a date given in seconds.
inline constexpr QStringView kFormClassKey = u"class";
inline constexpr QStringView kFormDatePrefix = u"dAtEaTtr:";
// Forms nested deeper than this are refused.
inline constexpr int kMaxFormDepth = 64;

// The form of a record, with a history of its own (a second call writes every record again).
Dict toDictionary(const Record& record);
// The form of a record; records in `history` are left out of its lists, and every record
// written is added to it. Without a history the call keeps one of its own.
Dict toDictionaryWithTraversalHistory(const Record& record, TraversalHistory* history);

// The value a form's key stands for: for a key "dAtEaTtr:..." the date that many seconds
// after 2001-01-01 00:00 UTC (a finite number is required), else the value unchanged.
Result<Value> decodedValueFrom(const Value& value, const QString& key);

// A new record of the form's class, with every default of the class and every key and
// list of the form. An unknown or missing class, a list that holds anything but forms,
// a bad date or nesting deeper than kMaxFormDepth give an error and no record.
Result<RecordPtr> createManagedObjectFromDictionary(const Dict& form);
// Sets the record's keys from the form and appends the form's records to its lists. On
// an error the record is left as it was.
Status populateFromDictionary(Record& record, const Dict& form);

} // namespace selvano
