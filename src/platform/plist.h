#pragma once
// Property lists (XML and binary) read into and written from values.
// Errors come back as results with a message; hostile input never crashes.
#include "platform/result.h"
#include "platform/value.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace selvano {

// A long list under one key of a property list's root dictionary (a bank's transactions),
// whose elements are handed over one at a time as they are read, in order, rather than
// kept: a file of any length never lies in memory as a whole.
struct PlistListReader {
    QString key;
    // A list begins under the key: what was handed over before no longer counts. (An XML
    // dictionary that gives a key twice keeps the value read last; it is called again then.)
    std::function<void()> begin;
    std::function<void(Value&&)> take;
};

// Reads an XML (platform/xmlplistreader.h) or binary (platform/bplist.h) property list.
Result<Value> readPlist(const QByteArray& bytes);
// The same for a file; the message of an error names the file.
Result<Value> readPlistFile(const QString& path);
// The same, refusing the same files, with the elements of the list that the root dictionary
// holds under `list.key` (the list the root's value() gives) handed to `list`: the root read
// holds an empty list there in their place. Elements handed over before a failure count for
// nothing. Whatever else the file holds is read as readPlistFile() reads it.
Result<Value> readPlistFile(const QString& path, const PlistListReader& list);

// Writes an XML property list (UTF-8). Texts and keys lose the characters no XML text may
// hold (see xmlText()); a carriage return is written as a reference, so that it reads back.
QByteArray writeXmlPlist(const Value& root);

// The text as an XML property list keeps it: without NUL and the other control characters
// but tab, line feed and carriage return, and without U+FFFE and U+FFFF.
QString xmlText(QString text);

} // namespace selvano
