#pragma once
// The nine value transformers of the lists: amounts to red or green, cash-book
// lines to black, red or green, open entries to orange, dates to an age in
// whole years, flags to a per-mille sign, texts of four or more characters to
// the attachment icon, numbers to percent texts, and any value to the year or
// the tab icon.
//
// A column names a transformer by its class name; valueTransformerNamed()
// makes one shared instance of the class on first use and answers it for the
// rest of the run. None keeps state, none turns a value back, and none fails
// on a value of the wrong kind: a value reads by the rules of platform/value.h
// (a text as its leading number, no number as 0), a flag counts only when it
// is a true boolean or a non-zero number, and a date transformer given
// anything but a date answers as for nil.
#include "platform/valuetransformer.h"

#include <QColor>

namespace selvano {

// The shared instance of the named class; none for a name that is no transformer.
const ValueTransformer* valueTransformerNamed(const QString& className);
// The names of the nine classes.
QStringList valueTransformerNames();

namespace listcolors {
// The red and green of amounts (and cash-book lines), the orange of open entries.
QColor red();
QColor green();
QColor orange();
QColor black();
} // namespace listcolors

// Red when the number, read in single precision, is below 0; green otherwise
// (0, −0, nil and anything that is no number included).
class KvFloatToColorTransformer final : public ValueTransformer {
public:
    QString className() const override { return QStringLiteral("KvFloatToColorTransformer"); }
    ResultClass transformedValueClass() const override { return ResultClass::Color; }
    QVariant transformedValue(const Value& value, const TransformerContext& context) const override;
};

// A cash-book line's properties: red while it pays out, green when it takes
// in (also when both), black otherwise, for nil and for anything that is no
// dictionary (the rule of cashbook::lineTint).
class KvFloatCashToColorTransformer final : public ValueTransformer {
public:
    QString className() const override { return QStringLiteral("KvFloatCashToColorTransformer"); }
    ResultClass transformedValueClass() const override { return ResultClass::Color; }
    QVariant transformedValue(const Value& value, const TransformerContext& context) const override;
};

// Orange for a set flag (an open entry's `unpaidBool`), black otherwise.
class OpenItemColorTransformer final : public ValueTransformer {
public:
    QString className() const override { return QStringLiteral("OpenItemColorTransformer"); }
    ResultClass transformedValueClass() const override { return ResultClass::Color; }
    QVariant transformedValue(const Value& value, const TransformerContext& context) const override;
};

// The image "miniYearTemplate" for any value, nil included.
class KvYearImageTransformer final : public ValueTransformer {
public:
    QString className() const override { return QStringLiteral("KvYearImageTransformer"); }
    ResultClass transformedValueClass() const override { return ResultClass::Image; }
    QVariant transformedValue(const Value& value, const TransformerContext& context) const override;
};

// The image "miniTabTemplate" for any value, nil included.
class KvTabImageTransformer final : public ValueTransformer {
public:
    QString className() const override { return QStringLiteral("KvTabImageTransformer"); }
    ResultClass transformedValueClass() const override { return ResultClass::Image; }
    QVariant transformedValue(const Value& value, const TransformerContext& context) const override;
};

// The image "attachment" for a text of 4 characters or more (an attached
// file's path); no image for a shorter text, nil or anything that is no text.
class KvIsAttachmentTransformer final : public ValueTransformer {
public:
    QString className() const override { return QStringLiteral("KvIsAttachmentTransformer"); }
    ResultClass transformedValueClass() const override { return ResultClass::Image; }
    QVariant transformedValue(const Value& value, const TransformerContext& context) const override;
};

// A date's age in whole years from now (ageInYearsText of
// platform/dateutilities.h) with the labels `locYear` and `locYears` read from
// the settings on every call; the empty text for nil and what is no date.
class KvDateToYearTransformer final : public ValueTransformer {
public:
    QString className() const override { return QStringLiteral("KvDateToYearTransformer"); }
    ResultClass transformedValueClass() const override { return ResultClass::String; }
    QVariant transformedValue(const Value& value, const TransformerContext& context) const override;
};

// "‰" (U+2030) for a set flag, the empty text otherwise.
class KvItemToPercentTransformer final : public ValueTransformer {
public:
    QString className() const override { return QStringLiteral("KvItemToPercentTransformer"); }
    ResultClass transformedValueClass() const override { return ResultClass::String; }
    QVariant transformedValue(const Value& value, const TransformerContext& context) const override;
};

// A rate as its percent text ("19 %", "7.5 %"); the empty text for nil.
class FloatToPerecentStringTransformer final : public ValueTransformer {
public:
    QString className() const override { return QStringLiteral("FloatToPerecentStringTransformer"); }
    ResultClass transformedValueClass() const override { return ResultClass::String; }
    QVariant transformedValue(const Value& value, const TransformerContext& context) const override;
    // The same operation as AddController::percentStringFromNumber.
    static QString percentStringFromNumber(const Value& number) { return selvano::percentStringFromNumber(number); }
};

} // namespace selvano
