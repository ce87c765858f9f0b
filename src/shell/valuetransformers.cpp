/*
 * Turns cell values into the colours, icons and texts a list shows, and finds the transformer for
 * a column by its class name. A lookup scans one table of names and makers, and the maker builds
 * its instance when first called. The transformers hold no data of their own: images and settings
 * arrive with each call in the context, where either may be absent, and the answer is then empty
 * or lacks its labels. Red, green and black come from the cash book, so amounts and cash-book
 * lines share the same shades.
 */
#include "shell/valuetransformers.h"

#include "ledgers/cashbook.h"
#include "platform/dateutilities.h"
#include "platform/images.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"

#include <QHash>
#include <QIcon>

namespace selvano {

namespace {

// Each class gets its own function-local static, built at the first call and owned here, so a
// caller must not delete the pointer. T must be constructible without arguments.
template <typename T>
const ValueTransformer* sharedInstance()
{
    static const T instance;
    return &instance;
}

using Maker = const ValueTransformer* (*)();

// The rows hold addresses of makers, so building the table builds no transformer. A new class
// needs a row here, spelled as in its className(); nothing compares the two. The row order is the
// order of valueTransformerNames().
const QList<std::pair<QString, Maker>>& classes()
{
    static const QList<std::pair<QString, Maker>> table = {
        {QStringLiteral("KvFloatToColorTransformer"), &sharedInstance<KvFloatToColorTransformer>},
        {QStringLiteral("KvFloatCashToColorTransformer"), &sharedInstance<KvFloatCashToColorTransformer>},
        {QStringLiteral("OpenItemColorTransformer"), &sharedInstance<OpenItemColorTransformer>},
        {QStringLiteral("KvYearImageTransformer"), &sharedInstance<KvYearImageTransformer>},
        {QStringLiteral("KvTabImageTransformer"), &sharedInstance<KvTabImageTransformer>},
        {QStringLiteral("KvIsAttachmentTransformer"), &sharedInstance<KvIsAttachmentTransformer>},
        {QStringLiteral("KvDateToYearTransformer"), &sharedInstance<KvDateToYearTransformer>},
        {QStringLiteral("KvItemToPercentTransformer"), &sharedInstance<KvItemToPercentTransformer>},
        {QStringLiteral("FloatToPerecentStringTransformer"), &sharedInstance<FloatToPerecentStringTransformer>},
    };
    return table;
}

// The named image of the program, looked up on every call; no value without one.
QVariant namedImage(const TransformerContext& context, const QString& name)
{
    // Both a missing image source and an unknown name end as an invalid QVariant, so a caller need
    // not unwrap a null icon.
    if (!context.images)
        return {};
    const QIcon icon = context.images->icon(name);
    return icon.isNull() ? QVariant() : QVariant(icon);
}

QString label(const TransformerContext& context, const StringSetting& key)
{
    return context.settings ? context.settings->get(key) : QString();
}

} // namespace

// The name must match exactly, case included. Callers have to test for null, which is the answer
// for an unknown name.
const ValueTransformer* valueTransformerNamed(const QString& className)
{
    for (const auto& [name, make] : classes())
        if (name == className)
            return make();
    return nullptr;
}

QStringList valueTransformerNames()
{
    QStringList names;
    for (const auto& entry : classes())
        names << entry.first;
    return names;
}

namespace listcolors {
QColor red() { return cashbook::lineColor(cashbook::LineTint::Red); }
QColor green() { return cashbook::lineColor(cashbook::LineTint::Green); }
// In 8-bit parts this is about 230, 117, 66.
QColor orange() { return QColor::fromRgbF(0.902f, 0.459f, 0.259f, 1.0f); }
QColor black() { return cashbook::lineColor(cashbook::LineTint::Black); }
} // namespace listcolors

// For example −0.01 gives red, while −1e-50 becomes −0 as a float and gives green.
QVariant KvFloatToColorTransformer::transformedValue(const Value& value, const TransformerContext&) const
{
    // In single precision, so a tiny negative that rounds to −0 is not below 0.
    return value.toFloat() < 0.0f ? listcolors::red() : listcolors::green();
}

QVariant KvFloatCashToColorTransformer::transformedValue(const Value& value, const TransformerContext&) const
{
    return cashbook::lineColor(value);
}

QVariant OpenItemColorTransformer::transformedValue(const Value& value, const TransformerContext&) const
{
    return value.toBool() ? listcolors::orange() : listcolors::black();
}

QVariant KvYearImageTransformer::transformedValue(const Value&, const TransformerContext& context) const
{
    return namedImage(context, QStringLiteral("miniYearTemplate"));
}

QVariant KvTabImageTransformer::transformedValue(const Value&, const TransformerContext& context) const
{
    return namedImage(context, QStringLiteral("miniTabTemplate"));
}

QVariant KvIsAttachmentTransformer::transformedValue(const Value& value, const TransformerContext& context) const
{
    // "abc" gets no icon and "/a/b" gets one; whether the file exists is not looked at.
    if (!value.isString() || value.textView().size() < 4)
        return {};
    return namedImage(context, QStringLiteral("attachment"));
}

QVariant KvDateToYearTransformer::transformedValue(const Value& value, const TransformerContext& context) const
{
    // The answer here is an empty text and not an invalid value, so the result is a string in
    // either case.
    if (value.kind() != Value::Kind::Date)
        return QString();
    return ageInYearsText(value, Date::now(), label(context, settingkeys::locYear), label(context, settingkeys::locYears));
}

QVariant KvItemToPercentTransformer::transformedValue(const Value& value, const TransformerContext&) const
{
    return value.toBool() ? QString(QChar(0x2030)) : QString();
}

QVariant FloatToPerecentStringTransformer::transformedValue(const Value& value, const TransformerContext&) const
{
    // The unqualified name finds the class's static member, which forwards to the free function;
    // the selvano:: written there keeps it from calling itself.
    return percentStringFromNumber(value);
}

} // namespace selvano
