#pragma once
// A reader of XML property lists in the plain form that programs write: a prolog, one
// <plist> holding a dictionary or an array, and in it dictionaries, arrays, keys, texts with
// the five named entities, decimal integers, decimal reals, dates of whole seconds ending in
// "Z", <true/> and <false/>. The values are made as the text is read, without a document
// tree beside them, and equal texts and keys share one copy, so that reading a large file
// costs little more memory than its values.
//
// Whatever lies outside that form (comments or CDATA inside an element, character
// references, attributes, data, numbers in other notations, a key given twice, ...) and
// whatever is wrong gives nothing: readPlist() then reads the text the general way, which
// gives the same values for the plain form, and the errors.
#include "platform/value.h"

#include <QByteArrayView>

#include <functional>
#include <optional>

namespace selvano {

// `readSoFar` is called now and then, after some megabytes were read since the last call: the
// bytes before the current place are not looked at again.
std::optional<Value> readPlainXmlPlist(QByteArrayView xml, const std::function<void()>& readSoFar = {});

} // namespace selvano
