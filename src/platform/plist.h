#pragma once
// Property lists (XML and binary) read into and written from values.
// Errors come back as results with a message; hostile input never crashes.
#include "platform/result.h"
#include "platform/value.h"

#include <QByteArray>

namespace selvano {

// Reads an XML or binary property list.
Result<Value> readPlist(const QByteArray& bytes);
Result<Value> readPlistFile(const QString& path);
// readPlist() with libplist alone for XML, without the reader of the plain form
// (platform/xmlplistreader.h) that readPlist() tries first: the two give the same values.
Result<Value> readPlistThroughLibrary(const QByteArray& bytes);

// Writes an XML property list (UTF-8).
QByteArray writeXmlPlist(const Value& root);

} // namespace selvano
