#include "model/record.h"

#include <QHash>

#include <chrono>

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

namespace {
// Which copying a record was last met by: a number of its own for every copying begun.
quint32 lastFreezing = 0;
// How many records the last whole copy had: the next one makes room for as many at once, rather
// than moving its tables while it goes.
size_t lastFrozenCount = 0;
} // namespace

// Copies a tree of records once per record and list object, keeping what they share: first
// every record found from the roots (its dictionary shared until either side changes), then
// each copy's lists, with the copies in place of the records. Both passes go by a position in
// one list of the records found, so they stop and go on anywhere between two records.
struct RecordFreezer {
    RecordFreezing::Roots rootsOf; // asked at every beginning; none: `roots` as given
    RecordList roots;
    quint32 number = 0;
    std::vector<RecordPtr> found; // the records, in the order they were found (Record::m_frozenAt)
    std::vector<RecordPtr> made;  // their copies, by the same place
    QHash<const RecordList*, RecordListPtr> lists;
    size_t copied = 0; // records copied
    size_t linked = 0; // copies given their lists
    quint64 generation = 0;
    quint64 countAfterStep = 0;
    int restarts = 0;
    bool started = false;
    bool torn = false;  // a list holds a record the copying has not met: the tree changed uncounted
    bool taken = false;

    void begin()
    {
        number = ++lastFreezing;
        found.clear();
        made.clear();
        lists.clear();
        found.reserve(lastFrozenCount);
        made.reserve(lastFrozenCount);
        copied = linked = 0;
        torn = false;
        // The count first: whatever the roots hold now is counted up to it.
        generation = countAfterStep = recordChangeCount();
        if (rootsOf)
            roots = rootsOf();
        for (const RecordPtr& r : roots)
            note(r);
    }
    void note(const RecordPtr& r)
    {
        if (!r || r->m_freezing == number)
            return;
        r->m_freezing = number;
        r->m_frozenAt = quint32(found.size());
        found.push_back(r);
    }
    bool met(const RecordPtr& r) const { return !r || (r->m_freezing == number && r->m_frozenAt < copied); }
    RecordPtr copyOf(const RecordPtr& r) const { return r ? made[r->m_frozenAt] : r; }
    bool done() const { return started && !taken && linked == found.size(); }

    // One record: its copy, and the records of its lists noted to be copied after it. Answers the
    // work done: one for the record and one for each record of its lists.
    size_t copyNext()
    {
        size_t work = 1;
        Record* const r = found[copied].get(); // kept by `found`, which grows below
        RecordPtr out = std::make_shared<Record>(Record::Make(), *r->m_class);
        out->m_properties = r->m_properties; // shares the values until either side changes
        made.push_back(std::move(out));
        for (size_t i = 0; i < r->m_class->lists.size(); ++i)
            if (const RecordListPtr& list = r->m_lists[i]) {
                for (const RecordPtr& child : *list)
                    note(child);
                work += size_t(list->size());
            }
        ++copied;
        return work;
    }
    // One copy's lists, made of the copies (a list object met before is that one's copy).
    // Answers the work done, as copyNext().
    size_t linkNext()
    {
        size_t work = 1;
        const RecordPtr& r = found[linked];
        const RecordPtr& out = made[linked];
        for (size_t i = 0; i < r->m_class->lists.size(); ++i) {
            const RecordListPtr& list = r->m_lists[i];
            if (!list)
                continue;
            if (auto it = lists.constFind(list.get()); it != lists.constEnd()) {
                out->m_lists[i] = *it;
                continue;
            }
            auto copy = std::make_shared<RecordList>();
            copy->reserve(list->size());
            for (const RecordPtr& child : *list) {
                if (!met(child)) {
                    torn = true; // put in after its list was gone through
                    return work;
                }
                copy->append(copyOf(child));
            }
            work += size_t(list->size());
            lists.insert(list.get(), copy);
            out->m_lists[i] = std::move(copy);
        }
        ++linked;
        return work;
    }

    bool step(qint64 budgetNs)
    {
        if (taken)
            return false;
        if (!started) {
            started = true;
            begin();
        } else if (recordChangeCount() != countAfterStep || lastFreezing != number) {
            // The tree changed since the last part (what was copied may be of the old and the
            // new), or another copying took the records' marks.
            ++restarts;
            begin();
        }
        const auto start = std::chrono::steady_clock::now();
        const auto overBudget = [&] {
            return budgetNs >= 0 && std::chrono::steady_clock::now() - start >= std::chrono::nanoseconds(budgetNs);
        };
        // The clock is read every few hundred records gone through: a tab's copy goes through its
        // entries too.
        size_t sinceCheck = 0;
        while (!done()) {
            sinceCheck += copied < found.size() ? copyNext() : linkNext();
            if (torn) {
                // Never copied half: a list changed without counting (not done by the program's
                // own ways of changing records) is met afresh.
                ++restarts;
                begin();
            }
            if (sinceCheck >= 256) {
                sinceCheck = 0;
                if (overBudget())
                    break;
            }
        }
        countAfterStep = recordChangeCount();
        return done();
    }

    RecordList take()
    {
        RecordList out;
        if (!done())
            return out;
        out.reserve(roots.size());
        for (const RecordPtr& r : roots)
            out.append(copyOf(r));
        taken = true;
        lastFrozenCount = found.size();
        found.clear();
        made.clear();
        lists.clear();
        roots.clear();
        return out;
    }
};

RecordFreezing::RecordFreezing(Roots roots) : m(std::make_unique<RecordFreezer>())
{
    m->rootsOf = std::move(roots);
}
RecordFreezing::RecordFreezing(RecordList roots) : m(std::make_unique<RecordFreezer>())
{
    m->roots = std::move(roots);
}
RecordFreezing::~RecordFreezing() = default;
bool RecordFreezing::step(qint64 budgetNs)
{
    return m->step(budgetNs);
}
bool RecordFreezing::done() const
{
    return m->done();
}
quint64 RecordFreezing::generation() const
{
    return m->generation;
}
int RecordFreezing::restarts() const
{
    return m->restarts;
}
RecordList RecordFreezing::take()
{
    return m->take();
}

RecordList Record::frozenCopy(const RecordList& roots)
{
    RecordFreezing f(roots);
    f.step(-1);
    return f.take();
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
