#pragma once
// Property lists (XML and binary) read into and written from values.
// Errors come back as results with a message; hostile input never crashes.
#include "platform/result.h"
#include "platform/value.h"

#include <QByteArray>

namespace selvano {

// Reads an XML (platform/xmlplistreader.h) or binary (platform/bplist.h) property list.
Result<Value> readPlist(const QByteArray& bytes);
// The same for a file; the message of an error names the file.
Result<Value> readPlistFile(const QString& path);

// Writes an XML property list (UTF-8). Texts and keys lose the characters no XML text may
// hold (see xmlText()); a carriage return is written as a reference, so that it reads back.
QByteArray writeXmlPlist(const Value& root);

// The text as an XML property list keeps it: without NUL and the other control characters
// but tab, line feed and carriage return, and without U+FFFE and U+FFFF.
QString xmlText(QString text);

} // namespace selvano
