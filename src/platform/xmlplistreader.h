#pragma once
// The reader of XML property lists: every XML property list the program reads (settings,
// hand-over files, resources, the update description) goes through it.
//
// The XML itself is read by QXmlStreamReader (encodings with or without a byte order mark,
// entities, character references, CDATA, comments); this reader takes the property list
// from it strictly, with the values Python's plistlib gives, and refuses the rest with a
// message saying why and on which line:
// - a document that does not begin with "<?xml" or "<plist" (after a byte order mark), whose
//   root is not <plist> holding exactly one value, or with entity declarations;
// - what QXmlStreamReader lets through although no XML document holds it: attribute names that
//   are no XML names, a document type declaration whose name is none or that holds a character
//   XML lacks, and a document type declaration anywhere but in the prolog, or a second one;
// - unknown elements, text beside the values, a key outside a dictionary or without a value;
// - integers outside -2^63 ... 2^63-1, reals that overflow, numbers in notations beyond
//   plain ASCII digits (no "1_000"), data that is not Base64;
// - dates not of the form YYYY-MM-DD[THH[:MM[:SS]]]Z, days and times the calendar lacks,
//   and years outside those the program handles (platform/daterange.h);
// - documents nested deeper than a fixed limit.
// A key given twice keeps its first place and its last value, and a real too small for a double
// ("1e-400") reads as a zero of its sign, as plistlib does.
//
// The document is read in one loop without recursion. The values are made as the text is
// read, without a document tree beside them, and equal short texts and keys share one copy,
// so that reading a large file costs little more memory than its values.
#include "platform/plist.h"
#include "platform/result.h"
#include "platform/value.h"

#include <QByteArrayView>

#include <functional>

namespace selvano {

// The deepest nesting of dictionaries and arrays read.
inline constexpr int kMaxXmlPlistDepth = 512;

// `readSoFar` is called now and then, after some megabytes were read since the last call: the
// bytes before the current place are not looked at again.
// `list`: the elements of a list under its key in the root dictionary go to it as they are read
// (see platform/plist.h).
Result<Value> readXmlPlist(QByteArrayView xml, const std::function<void()>& readSoFar = {},
                           const PlistListReader* list = nullptr);

} // namespace selvano
