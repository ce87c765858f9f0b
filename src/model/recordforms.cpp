/*
 * Converts records to nested dictionaries and builds or fills records from such dictionaries.
 * Writing walks a record's values and lists, and a traversal history leaves out children already
 * met. Reading goes through readForm(), which checks a whole form and builds its child records by
 * way of buildRecord() before apply() touches the target. A form that fails anywhere therefore
 * leaves an existing record unchanged.
 */
#include "model/recordforms.h"

#include "platform/daterange.h"

#include <cmath>
#include <utility>
#include <vector>

namespace selvano {

namespace {

const QString kClassKey = kFormClassKey.toString();
const QString kDatePrefix = kFormDatePrefix.toString();
// The class of records without a class of their own in the forms of other programs.
const QString kGenericClass = QStringLiteral("NSManagedObject");

// What a form sets on a record, read and checked before anything is changed.
struct ReadForm {
    std::vector<std::pair<QString, Value>> values;
    std::vector<std::pair<QString, RecordList>> lists;
};

// Declared ahead because readForm() and buildRecord() call each other, one round for each level of
// nesting.
Result<RecordPtr> buildRecord(const Dict& form, int depth);

// `depth` is the level of this form, and its children are built at one more. The first failure
// ends the reading and is passed up unchanged. A key the class does not know is taken as a value,
// not refused.
Result<ReadForm> readForm(const RecordClass& cls, const Dict& form, int depth)
{
    ReadForm out;
    for (const auto& [key, value] : form) {
        if (key == kClassKey)
            continue;
        if (cls.listIndex(key) >= 0) {
            if (!value.isArray())
                return Result<ReadForm>::failure(
                    QStringLiteral("The list \"%1\" of a %2 is not a list.").arg(key, cls.name));
            RecordList records;
            records.reserve(value.toArray().size());
            for (const Value& element : value.toArray()) {
                if (!element.isDict())
                    return Result<ReadForm>::failure(
                        QStringLiteral("The list \"%1\" of a %2 holds something that is not a record.").arg(key, cls.name));
                Result<RecordPtr> child = buildRecord(element.toDict(), depth + 1);
                if (!child)
                    return Result<ReadForm>::failure(child.error());
                records.append(std::move(child.value()));
            }
            out.lists.emplace_back(key, std::move(records));
            continue;
        }
        Result<Value> decoded = decodedValueFrom(value, key);
        if (!decoded)
            return Result<ReadForm>::failure(decoded.error());
        // The prefix is cut off, so the decoded date is stored under the plain key that follows
        // it.
        if (key.startsWith(kDatePrefix)) {
            const QString name = key.mid(kDatePrefix.size());
            // The remaining name skipped the checks above, so it is tested here; otherwise a date
            // could be stored under the class key or a list's name.
            if (name.isEmpty() || name == kClassKey || cls.listIndex(name) >= 0)
                return Result<ReadForm>::failure(QStringLiteral("The date key \"%1\" names no value.").arg(key));
            out.values.emplace_back(name, std::move(decoded.value()));
        } else {
            out.values.emplace_back(key, std::move(decoded.value()));
        }
    }
    return out;
}

// Lists are appended to, not replaced: a record with two items given a form with three ends up
// with five. Values go through properties() and not setValue(), so a key from another version is
// kept even where unknown keys are fatal.
void apply(Record& record, ReadForm&& read)
{
    Dict& properties = record.properties();
    for (auto& [key, value] : read.values)
        properties.set(key, std::move(value));
    for (auto& [name, records] : read.lists)
        record.mutableRecords(name).append(std::move(records));
}

Result<RecordPtr> buildRecord(const Dict& form, int depth)
{
    // The outermost form counts as level 1, so exactly kMaxFormDepth levels pass. The limit bounds
    // the recursion.
    if (depth > kMaxFormDepth)
        return Result<RecordPtr>::failure(QStringLiteral("The records are nested more than %1 levels deep.").arg(kMaxFormDepth));
    const Value& classValue = form.value(kClassKey);
    if (!classValue.isString())
        return Result<RecordPtr>::failure(QStringLiteral("A record names no class."));
    const QString className = classValue.toString();
    // A generic record becomes an Item and is written back under that name.
    const RecordClass* cls = className == kGenericClass ? &RecordClass::of(RecordType::Item) : RecordClass::named(className);
    if (!cls)
        return Result<RecordPtr>::failure(QStringLiteral("The record class \"%1\" is unknown.").arg(className));

    Result<ReadForm> read = readForm(*cls, form, depth);
    if (!read)
        return Result<RecordPtr>::failure(read.error());

    // The form's keys in the form's order, then the defaults of the keys it lacks, so
    // that a record written and read back keeps its keys in their order.
    RecordPtr record = Record::create(cls->type);
    Dict properties(cls->layout);
    for (auto& [key, value] : read->values)
        properties.set(key, std::move(value));
    // The fresh record supplies the defaults, including the moment of creation for date keys the
    // form lacks.
    for (const auto& [key, value] : record->properties())
        if (!properties.contains(key))
            properties.set(key, value);
    // These values were moved from above; clearing them keeps apply() from setting the emptied
    // ones over the finished properties, and leaves it only the lists.
    read->values.clear();
    record->setProperties(properties);
    apply(*record, std::move(read.value()));
    return record;
}

} // namespace

Dict toDictionary(const Record& record)
{
    return toDictionaryWithTraversalHistory(record, nullptr);
}

// A caller can pass one history through several calls, and children written earlier are then left
// out. The record given is itself always written. Null values are omitted, so a record built from
// the form has the class's default there.
Dict toDictionaryWithTraversalHistory(const Record& record, TraversalHistory* history)
{
    TraversalHistory own;
    if (!history)
        history = &own;
    // Entered before the children are visited, so a cycle ends: if A lists B and B lists A, B's
    // list comes out without A.
    history->insert(&record);

    const auto lists = record.presentLists();
    Dict form;
    form.reserve(record.properties().size() + qsizetype(lists.size()) + 1);
    form.set(kClassKey, Value::string(record.className()));
    // A key that would read back as structure ("class" or a list name) cannot be a value of the form.
    for (const auto& [key, value] : record.properties())
        if (!value.isNull() && key != kClassKey && record.recordClass().listIndex(key) < 0)
            form.set(key, value);
    // A list that is present but empty is written as an empty array, while an absent one gets no
    // key.
    for (const auto& [name, list] : lists) {
        Array forms;
        for (const RecordPtr& child : *list)
            if (child && !history->contains(child.get()))
                forms.append(Value::dict(toDictionaryWithTraversalHistory(*child, history)));
        form.set(name, Value::array(std::move(forms)));
    }
    return form;
}

// Only keys with the date prefix are decoded; other values pass through as they are. Under the
// prefix any of the four number kinds will do, but a flag or a text fails.
Result<Value> decodedValueFrom(const Value& value, const QString& key)
{
    if (!key.startsWith(kDatePrefix))
        return value;
    const Value::Kind kind = value.kind();
    const bool number = kind == Value::Kind::Float || kind == Value::Kind::Double || kind == Value::Kind::Int32
                        || kind == Value::Kind::Int64;
    if (!number || !isHandledDate(value.toDouble()))
        return Result<Value>::failure(QStringLiteral("The date under \"%1\" is not a number of seconds in the years 1000 to 9999.").arg(key));
    return Value::date(Date{value.toDouble()});
}

Result<RecordPtr> createManagedObjectFromDictionary(const Dict& form)
{
    return buildRecord(form, 1);
}

// On failure nothing has been set yet. On success keys the form does not mention keep their
// values, unlike in buildRecord(), which fills in defaults.
Status populateFromDictionary(Record& record, const Dict& form)
{
    Result<ReadForm> read = readForm(record.recordClass(), form, 1);
    if (!read)
        return Status::failure(read.error());
    apply(record, std::move(read.value()));
    return Status::success();
}

} // namespace selvano
