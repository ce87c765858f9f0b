#include "model/record.h"

#include <QHash>

namespace selvano {

std::atomic<quint64>& recordChangeCounter()
{
    static std::atomic<quint64> counter{0};
    return counter;
}

namespace detail {
#ifdef NDEBUG
int g_unknownKeysFatal = -1;
#else
int g_unknownKeysFatal = 1;
#endif
} // namespace detail

void setUnknownKeysFatal(bool fatal)
{
    detail::g_unknownKeysFatal = fatal ? 1 : 0;
}

bool unknownKeysFatal()
{
    if (detail::g_unknownKeysFatal < 0)
        detail::g_unknownKeysFatal = qEnvironmentVariableIntValue("SELVANO_UNKNOWN_KEYS_FATAL") != 0 ? 1 : 0;
    return detail::g_unknownKeysFatal != 0;
}

bool Record::hasKey(const QString& key) const
{
    return m_class->layout->indexOf(key) >= 0;
}

void Record::requireKey(const QString& key) const
{
    if (unknownKeysFatal() && !hasKey(key))
        qFatal("A record of class %s has no key \"%s\"", qPrintable(m_class->name), qPrintable(key));
}

namespace {
const QString kPropertiesPrefix = QStringLiteral("properties.");

} // namespace

Record::Record(Make, const RecordClass& cls)
    : m_class(&cls), m_properties(cls.layout),
      m_lists(cls.lists.empty() ? nullptr : std::make_unique<RecordListPtr[]>(cls.lists.size()))
{
}

RecordPtr Record::create(RecordType type)
{
    const RecordClass& cls = RecordClass::of(type);
    const UncountedChanges making; // a new record changes nothing that was there
    RecordPtr r = std::make_shared<Record>(Make(), cls);
    const Value now = Value::date(Date::now()); // one moment for every date key of the record
    for (size_t i = 0; i < cls.keys.size(); ++i)
        r->m_properties.appendSlot(qsizetype(i), cls.keys[i].kind == KeyInfo::Kind::Date ? now : cls.defaults[i]);
    for (size_t i = 0; i < cls.lists.size(); ++i)
        r->m_lists[i] = std::make_shared<RecordList>();
    return r;
}

RecordPtr Record::createBare(RecordType type)
{
    return std::make_shared<Record>(Make(), RecordClass::of(type));
}

void Record::setProperties(const Dict& properties)
{
    if (&properties == &m_properties)
        return;
    noteRecordChange();
    if (properties.layout() == m_class->layout) {
        m_properties = properties;
        return;
    }
    Dict own(m_class->layout);
    for (const auto& [key, value] : properties)
        own.append(key, value);
    m_properties = std::move(own);
}

RecordListPtr Record::list(const QString& name) const
{
    const int i = m_class->listIndex(name);
    return i < 0 ? nullptr : m_lists[size_t(i)];
}

const RecordList& Record::records(const QString& name) const
{
    static const RecordList empty;
    const int i = m_class->listIndex(name);
    if (i < 0 || !m_lists[size_t(i)])
        return empty;
    return *m_lists[size_t(i)];
}

RecordList& Record::mutableRecords(const QString& name)
{
    const int i = m_class->listIndex(name);
    Q_ASSERT_X(i >= 0, "Record::mutableRecords", qPrintable(name));
    if (i < 0) {
        static RecordList scratch;
        scratch.clear();
        return scratch;
    }
    noteRecordChange(); // handed out to be changed
    auto& l = m_lists[size_t(i)];
    if (!l)
        l = std::make_shared<RecordList>();
    return *l;
}

void Record::setList(const QString& name, const RecordListPtr& list)
{
    const int i = m_class->listIndex(name);
    if (i < 0)
        return;
    auto& slot = m_lists[size_t(i)];
    if (slot == list)
        return;
    noteRecordChange();
    if (!list)
        slot.reset();
    else if (m_class->lists[size_t(i)].shared)
        slot = list;
    else
        slot = std::make_shared<RecordList>(*list);
}

std::vector<std::pair<QString, RecordListPtr>> Record::presentLists() const
{
    std::vector<std::pair<QString, RecordListPtr>> out;
    for (size_t i = 0; i < m_class->lists.size(); ++i)
        if (m_lists[i])
            out.emplace_back(m_class->lists[i].name, m_lists[i]);
    return out;
}

// Copies a tree of records once per record and list object, keeping what they share.
struct RecordFreezer {
    quint32 number;
    std::vector<RecordPtr> made; // by Record::m_frozenAt
    QHash<const RecordList*, RecordListPtr> lists;

    RecordFreezer()
    {
        // Which copy a record was last met by: a number of its own for every frozen copy.
        static quint32 last = 0;
        number = ++last;
    }

    RecordPtr copy(const RecordPtr& r)
    {
        if (!r)
            return r;
        if (r->m_freezing == number)
            return made[r->m_frozenAt];
        RecordPtr out = std::make_shared<Record>(Record::Make(), *r->m_class);
        r->m_freezing = number;
        r->m_frozenAt = quint32(made.size());
        made.push_back(out);
        out->m_properties = r->m_properties; // shares the values until either side changes
        for (size_t i = 0; i < r->m_class->lists.size(); ++i)
            if (r->m_lists[i])
                out->m_lists[i] = copyList(r->m_lists[i]);
        return out;
    }
    RecordListPtr copyList(const RecordListPtr& list)
    {
        if (auto it = lists.constFind(list.get()); it != lists.constEnd())
            return *it;
        auto out = std::make_shared<RecordList>();
        lists.insert(list.get(), out);
        out->reserve(list->size());
        for (const RecordPtr& r : *list)
            out->append(copy(r));
        return out;
    }
};

RecordList Record::frozenCopy(const RecordList& roots)
{
    RecordFreezer f;
    RecordList out;
    out.reserve(roots.size());
    for (const RecordPtr& r : roots)
        out.append(f.copy(r));
    return out;
}

Value Record::valueForKeyPath(const QString& keyPath) const
{
    if (keyPath.startsWith(kPropertiesPrefix))
        return value(keyPath.mid(kPropertiesPrefix.size()));
    return {};
}

void Record::setValueForKeyPath(const QString& keyPath, const Value& v)
{
    if (keyPath.startsWith(kPropertiesPrefix))
        setValue(keyPath.mid(kPropertiesPrefix.size()), v);
}

} // namespace selvano
