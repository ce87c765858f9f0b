#pragma once
// The records of the client tree. Every record keeps its values in one
// `properties` dictionary, filled with a default for every key of its class when
// it is created, and owns its child records in ordered lists. The eleven classes
// differ only in their key tables and lists (recordclasses.cpp).
//
// The dictionary is made with the class's key table as its layout: the values sit
// in slots by the key's place, keys the table lacks (from files of other versions)
// beside them, in the order they were put in.
#include "platform/value.h"

#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace selvano {

// Counts every change to the values or lists of any record: a value set or removed, a
// list set, handed out for changing or changed through a list controller. A save that
// finds the count where it was at the last save knows that nothing changed since.
// Making a record and reading records from a file (in an UncountedChanges scope) is not a
// change; changing records outside the client tree counts too, which only costs a save.
std::atomic<quint64>& recordChangeCounter();
inline quint64 recordChangeCount()
{
    return recordChangeCounter().load(std::memory_order_relaxed);
}
inline void noteRecordChange()
{
    if (UncountedChanges::active())
        return; // a reader building new records
    std::atomic<quint64>& c = recordChangeCounter();
    c.store(c.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

enum class RecordType {
    Client,
    Year,
    Thelist,
    Item,
    Account,
    Group,
    File,
    Cashbook,
    CashBookItem,
    Allowance,
    InventoryItem,
};

// Whether a record asked for a key its class does not have (a misspelt key) stops the
// program: on in debug builds and where SELVANO_UNKNOWN_KEYS_FATAL is set in the environment
// (the tests set it at their start, and the programs they start inherit it). Otherwise such a
// key reads as absent and is kept, as a key from a file of another version is.
void setUnknownKeysFatal(bool fatal);
bool unknownKeysFatal();
namespace detail {
// 1 on, 0 off, -1 not yet read from the environment.
extern int g_unknownKeysFatal;
}

class Record;
using RecordPtr = std::shared_ptr<Record>;
using RecordList = QList<RecordPtr>;
using RecordListPtr = std::shared_ptr<RecordList>;

// One key of a class: its name, the kind of its default and the default itself.
struct KeyInfo {
    enum class Kind { Text, Float, Int, Int64, Flag, Date, Image };
    QString key;
    Kind kind;
    QString text;      // default text or image name
    qint64 number = 0; // default integer
    // The records of the class mostly hold one of a few values under the key (an entry's
    // account, category, tab, tax rate): the class's layout keeps them once (DictLayout).
    bool repeats = false;
};

// One list of a class. A shared list keeps the list object it is given (the
// client's lists and a year's `array`); the others take a copy.
struct ListInfo {
    QString name;
    bool shared;
};

struct RecordClass {
    RecordType type;
    QString name;
    std::vector<KeyInfo> keys;  // in creation order
    std::vector<ListInfo> lists; // in archive order
    QString defaultImage;       // the icon of the `image` key, when it is an image
    // The keys as a dictionary layout: a record keeps its values in slots by these places.
    const DictLayout* layout = nullptr;
    // The default of each key, by place (dates are made when the record is).
    std::vector<Value> defaults;

    static const RecordClass& of(RecordType type);
    static const RecordClass* named(const QString& className);
    static const std::vector<const RecordClass*>& all();
    int listIndex(const QString& name) const;
};

struct RecordFreezer;

// A frozen copy (Record::frozenCopy) made a part at a time, so that copying a large tree
// leaves the event loop turning in between. The copy is of the tree as it was when the
// copying began: when any record changed between two parts (the change count moved), or
// another copy was made meanwhile, the copying starts again from the roots, asked for anew
// (a client added or the whole client list replaced meanwhile is in the copy).
class RecordFreezing {
public:
    using Roots = std::function<RecordList()>;
    // `roots` is asked for the records to copy each time the copying begins.
    explicit RecordFreezing(Roots roots);
    // Always these roots.
    explicit RecordFreezing(RecordList roots);
    ~RecordFreezing();
    RecordFreezing(const RecordFreezing&) = delete;
    RecordFreezing& operator=(const RecordFreezing&) = delete;

    // Copies on for about `budgetNs` nanoseconds (negative: to the end); true once the copy is whole.
    bool step(qint64 budgetNs);
    bool done() const;
    // The record change count the copy is of (taken when its copying last began): every change
    // counted up to it is in the copy.
    quint64 generation() const;
    // How often the copying began again because the tree changed.
    int restarts() const;
    // The copies of the roots, once done.
    RecordList take();

private:
    std::unique_ptr<RecordFreezer> m;
};

class Record {
public:
    // A new record with every key at its default and an empty list for each list.
    static RecordPtr create(RecordType type);
    // A bare record: no keys and no lists (what an archive reader starts from).
    static RecordPtr createBare(RecordType type);

    RecordType type() const { return m_class->type; }
    const RecordClass& recordClass() const { return *m_class; }
    const QString& className() const { return m_class->name; }

    // The record's own dictionary: changes made through it are the record's.
    Dict& properties() { return m_properties; }
    const Dict& properties() const { return m_properties; }
    // Takes a new dictionary with the same pairs; later changes to the given one do not reach the record.
    // (A dictionary with the class's layout is shared until either side changes.)
    void setProperties(const Dict& properties);

    // The value under one of the class's keys. Readers of files hand their keys to
    // properties() instead: a key the class lacks is a programming error here.
    const Value& value(const QString& key) const
    {
        checkKey(key);
        return m_properties.value(key);
    }
    void setValue(const QString& key, Value value)
    {
        checkKey(key);
        m_properties.set(key, std::move(value));
    }
    // Whether `key` is one of the class's keys.
    bool hasKey(const QString& key) const;

    // Shorthands for readers; an absent key reads as empty, 0, NO or no date.
    QString text(const QString& key) const { return value(key).toString(); }
    float floatValue(const QString& key) const { return value(key).toFloat(); }
    qint32 intValue(const QString& key) const { return value(key).toInt(); }
    bool flag(const QString& key) const { return value(key).toBool(); }

    // A list of the record; null when the record lacks it (an archive without it).
    RecordListPtr list(const QString& name) const;
    // The records of a list; empty when absent.
    const RecordList& records(const QString& name) const;
    // A list to change in place; created empty when the record lacks it.
    RecordList& mutableRecords(const QString& name);
    bool hasList(const QString& name) const { return list(name) != nullptr; }
    // Sets a list following the class: shared lists keep the given object, the others copy it.
    void setList(const QString& name, const RecordListPtr& list);
    // Lists present, in archive order.
    std::vector<std::pair<QString, RecordListPtr>> presentLists() const;

    // A copy of the records as they are now, for writing them elsewhere while these change
    // on: every record and list object is copied once (what the given ones share, the
    // copies share), the dictionaries share their values until the originals change
    // (copy on write). The copies are meant to be read only.
    static RecordList frozenCopy(const RecordList& records);

    // "properties.KEY" key paths.
    Value valueForKeyPath(const QString& keyPath) const;
    void setValueForKeyPath(const QString& keyPath, const Value& v);

    // For std::make_shared only: records are made by create() and createBare().
    struct Make {
        explicit Make() = default;
    };
    Record(Make, const RecordClass& cls);

private:
    friend struct RecordFreezer;
    void checkKey(const QString& key) const
    {
        if (Q_UNLIKELY(detail::g_unknownKeysFatal != 0))
            requireKey(key);
    }
    void requireKey(const QString& key) const;
    const RecordClass* m_class;
    Dict m_properties;
    // By the class's list index (as many as the class has lists; none for an entry); null when absent.
    std::unique_ptr<RecordListPtr[]> m_lists;
    // Which frozen copy made this record last (frozenCopy's number), and where its copy is:
    // a record met twice is copied once without looking it up in a table.
    mutable quint32 m_freezing = 0;
    mutable quint32 m_frozenAt = 0;
};

} // namespace selvano
