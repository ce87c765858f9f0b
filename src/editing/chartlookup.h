#pragma once
// What the account lookup and the templates share, as plain functions over
// the shared list controllers: the client's whole chart in the account list's
// sort order (a search filter left on the list hides nothing from a lookup
// and is not touched), the first account with a number or title, the keys a
// template carries, and the identifier of a new entry or template.
#include "model/listcontroller.h"

#include <QStringList>

namespace selvano {

// The controller's whole content, in its sort order (stable: records that sort
// equal keep their list order); its filter is left out and left as it is.
RecordList contentInSortOrder(const ArrayController& controller);

// The first account of the chart, in the list's sort order, whose text under
// `key` ("number" or "title") equals `text` exactly: same characters, case
// included, nothing trimmed. An empty text matches nothing. Null when none.
RecordPtr firstAccountWith(const ArrayController& accounts, const QString& key, const QString& text);

// The keys a template takes over from an entry and gives to an entry, in this
// order: kind, group, account, accountNumber, title, amount, taxBool, taxTag.
const QStringList& templateKeys();

// Copies the keys that `from` holds into `to`, in the order given; a key
// `from` lacks (a record from an older file) leaves `to`'s value as it is.
void copyPresentKeys(const Record& from, Record& to, const QStringList& keys);

// The identifier of a new entry or template: the clock's whole seconds since
// 1970 as decimal text (two made within one second share it).
QString uuidForNow();

} // namespace selvano
