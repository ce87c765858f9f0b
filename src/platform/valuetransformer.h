#pragma once
// One-way value transformers: what a list column shows of a model value that
// is not the value itself (a colour for an amount, an icon for a year, an age
// for a date). A transformer keeps no state; one shared instance of each
// serves every column, found by its class name (shell/valuetransformers.h).
// The services it reads (images, settings) come with each call, so a
// transformer is a pure function of the value, the context and the clock.
#include "platform/value.h"

#include <QString>
#include <QVariant>

namespace selvano {

class ImageLibrary;
class SettingsStore;

struct TransformerContext {
    const ImageLibrary* images = nullptr;  // without it images are none
    const SettingsStore* settings = nullptr; // without it settings read as empty
};

class ValueTransformer {
public:
    // What every answer is: a QColor (a cell's text colour), a QIcon (its
    // image) or a QString (its text). An answer may also be no value (an
    // invalid QVariant), which leaves the cell's role unset.
    enum class ResultClass { Color, Image, String };

    virtual ~ValueTransformer() = default;

    virtual QString className() const = 0;
    virtual ResultClass transformedValueClass() const = 0;
    // None of them turns a shown value back into a model value.
    virtual bool allowsReverseTransformation() const { return false; }
    virtual QVariant transformedValue(const Value& value, const TransformerContext& context) const = 0;
};

// A rate as its percent text: the shortest decimal text that reads back as
// the number stored (a point, no grouping, no trailing zeros), a blank and
// "%": 19 gives "19 %", 7.5 "7.5 %". A single-precision number reads as its own
// shortest text ("19.6", not 19.600000381…), and so does a double that holds
// exactly such a number. A text reads as its leading number. Nil, and a value
// that is no number (a date, a list), give the empty text.
QString percentStringFromNumber(const Value& number);

} // namespace selvano
