#pragma once
// Dynamic values: what a record's properties dictionary, a property list, the
// settings store and the keyed archive hold. A Value is 16 bytes: numbers,
// booleans and dates are held in place, texts, data, images and arrays in a
// shared block, and copying a Value is cheap (texts, arrays and dictionaries
// are shared until one side changes them). How the bytes are held and shared
// is ValueStorage's (platform/valuestorage.h).
#include "platform/valuestorage.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace selvano {

// A point in time, kept as the seconds since 2001-01-01 00:00:00 UTC that the
// archive stores, so that it survives a round trip bit for bit.
struct Date {
    double seconds = 0.0;

    static constexpr qint64 kReferenceUnixSeconds = 978307200; // 2001-01-01T00:00:00Z

    static Date now();
    static Date fromDateTime(const QDateTime& dt);
    static Date fromUnixSeconds(double unixSeconds) { return Date{unixSeconds - double(kReferenceUnixSeconds)}; }
    QDateTime toDateTime() const;
    double unixSeconds() const { return seconds + double(kReferenceUnixSeconds); }

    friend bool operator==(const Date& a, const Date& b) = default;
};

// The clock that Date::now() reads. Tests set their own.
using ClockFunction = double (*)(); // unix seconds
void setClock(ClockFunction clock);
ClockFunction clock();
double systemClock();

struct ImageName {
    QString name;
    friend bool operator==(const ImageName&, const ImageName&) = default;
};

struct Uid {
    quint64 index = 0;
    friend bool operator==(const Uid&, const Uid&) = default;
};

// While one lives on a thread, changes made there are not counted (see
// DictLayout::setChangeCounter): for readers and makers of new dictionaries and records,
// which change nothing that was there before.
class UncountedChanges {
public:
    UncountedChanges() { ++depth(); }
    ~UncountedChanges() { --depth(); }
    UncountedChanges(const UncountedChanges&) = delete;
    UncountedChanges& operator=(const UncountedChanges&) = delete;
    static bool active() { return depth() > 0; }

private:
    static int& depth()
    {
        static thread_local int d = 0;
        return d;
    }
};

// The keys a kind of dictionary usually holds (a record class's keys), each with
// its place. A dictionary made with a layout keeps the values of these keys in
// slots by place instead of pairs with a key each, and finds them by a table
// lookup. Layouts are made once and live for the whole run.
class DictLayout {
public:
    // With defaults (one per key): the value most dictionaries of the layout hold under the
    // key. A slot holding exactly its default keeps no value of its own.
    // `repeating`: the slots whose values repeat over many dictionaries (an entry's account,
    // category or tab). Such a slot keeps the values put in it once, here, up to
    // kCommonValues of them (small values only: numbers, dates, flags, short texts and
    // images); a dictionary holding one of them keeps only its number. They live as long
    // as the layout.
    explicit DictLayout(const QStringList& keys);
    DictLayout(const QStringList& keys, std::vector<Value> defaults, const std::vector<qsizetype>& repeating = {});
    ~DictLayout();
    DictLayout(const DictLayout&) = delete;
    DictLayout& operator=(const DictLayout&) = delete;

    qsizetype size() const { return m_keys.size(); }
    // 64-bit words of a bit per slot.
    qsizetype words() const { return m_words; }
    const QString& keyAt(qsizetype slot) const { return m_keys.at(slot); }
    // The shared default of a slot; null when the layout has none.
    inline const Value* defaultAt(qsizetype slot) const;
    static constexpr quint32 kCommonValues = 255;
    // A dictionary numbers its own values in a byte: a layout has this many keys at most.
    static constexpr qsizetype kMostKeys = 256;
    static constexpr qsizetype kLongestCommonText = 128;
    // Whether the slot keeps the values put in it once (a repeating slot).
    bool keepsCommonValues(qsizetype slot) const { return m_common[size_t(slot)] != nullptr; }
    // A slot's common value by its number (one a dictionary holds).
    inline const Value& commonAt(qsizetype slot, quint8 number) const;
    // Every change to a dictionary of this layout counts up `counter` (null: none is counted).
    // Set once, before dictionaries of the layout are made.
    void setChangeCounter(std::atomic<quint64>* counter) { m_changes = counter; }
    void noteChange() const
    {
        // One thread changes such dictionaries at a time: no locked increment needed.
        if (m_changes && !UncountedChanges::active())
            m_changes->store(m_changes->load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }
    // The place of a key; -1 when the layout lacks it.
    qsizetype indexOf(QStringView key) const
    {
        const size_t mask = m_table.size() - 1;
        for (size_t i = hash(key) & mask;; i = (i + 1) & mask) {
            const qint32 slot = m_table[i];
            if (slot < 0)
                return -1;
            if (m_keys[slot] == key)
                return slot;
        }
    }

private:
    // A short hash (FNV-1a over the UTF-16 units): keys are short, and found often.
    static quint32 hash(QStringView key)
    {
        quint32 h = 2166136261u;
        for (QChar c : key)
            h = (h ^ c.unicode()) * 16777619u;
        return h;
    }
    struct Common;
    QStringList m_keys;
    std::vector<qint32> m_table; // open addressing: a place, or -1 for an empty cell
    std::vector<Value> m_defaults;
    std::vector<std::unique_ptr<Common>> m_common; // by slot; null for a slot that keeps none
    size_t m_repeating = 0;                        // how many slots keep common values
    mutable std::mutex m_adding;                   // held while a common value is added
    qsizetype m_words = 0;
    friend class Dict; // its walk reads the keys and defaults by place
    std::atomic<quint64>* m_changes = nullptr;
};

// Dictionary with text keys that keeps the order in which keys were put in.
// Copies share their pairs until one side changes (copy on write).
//
// A dictionary made with a layout holds the layout's keys in slots; keys the
// layout lacks (and a key read twice from a file) are kept as pairs beside the
// slots. Either way the dictionary keeps the order of its keys as they were put
// in, so a dictionary read from a file is written back with the same keys in the
// same order.
class Dict {
public:
    using Entry = std::pair<QString, Value>;
    // What iterating yields: references into the dictionary, valid while it is not changed.
    struct EntryRef {
        const QString& first;
        const Value& second;
    };
    class const_iterator;

    Dict() noexcept = default;
    explicit Dict(const DictLayout* layout);
    // A dictionary about to be given `keys` keys one after the other (a reader that knows how many
    // it stores): room for that many values of the layout's keys at once, as far as the layout has
    // slots for them, rather than growing a few at a time. squeeze() gives back what was not used.
    Dict(const DictLayout* layout, qsizetype keys);
    Dict(std::initializer_list<Entry> entries);
    inline Dict(const Dict& other) noexcept;
    Dict(Dict&& other) noexcept : d(std::exchange(other.d, nullptr)) {}
    Dict& operator=(const Dict& other) noexcept;
    Dict& operator=(Dict&& other) noexcept;
    inline ~Dict();

    // The layout the dictionary was made with, or null.
    const DictLayout* layout() const;

    bool contains(const QString& key) const { return find(key) != nullptr; }
    // The value under key; an absent key reads as the null value and is not inserted.
    const Value& value(const QString& key) const;
    const Value& operator[](const QString& key) const { return value(key); }
    // Replaces the value in place, or appends the key at the end.
    void set(const QString& key, Value value);
    // Appends without looking for the key: for readers that build a fresh dictionary.
    // A key already present is kept twice, as it was read.
    void append(const QString& key, Value value);
    // Appends the value of the layout's key at `slot` (0 <= slot < layout()->size()), as append() does.
    // A value equal to the layout's default is not even copied: the slot shares the default.
    // True when the slot holds the default.
    bool appendSlot(qsizetype slot, const Value& value);
    bool appendSlot(qsizetype slot, Value&& value);
    // appendSlot() of a value a reader knows to be the slot's default (appendSlot() said so).
    void appendDefaultSlot(qsizetype slot, const Value& value);
    bool remove(const QString& key);
    // A value to change in place; appends a null value when the key is absent.
    Value& ref(const QString& key);

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    QStringList keys() const;
    void reserve(qsizetype n);
    // Gives back room kept for growing (for readers, once a dictionary is complete).
    void squeeze();
    // The keys and values handed over in a block of just their size, as squeeze() leaves it;
    // this dictionary keeps its block, empty, for the next one: a reader that fills one
    // dictionary of a layout after another takes its room once.
    Dict takeSqueezed();
    void clear();

    const_iterator begin() const;
    const_iterator end() const;

    // Same keys in the same order with equal values.
    bool operator==(const Dict& other) const;
    bool operator!=(const Dict& other) const { return !(*this == other); }

    // The pairs, slots and order; shared by copies (internal).
    struct Data;
    // Where a dictionary's bytes are, for measuring memory: its block (null when empty), for
    // a dictionary with a layout the own values it holds and has room for, the common values
    // it holds by number, and the block of its order and pairs (null without).
    struct Footprint {
        const void* block = nullptr;
        size_t ownValues = 0;
        size_t ownRoom = 0;
        size_t commonValues = 0;
        const void* extra = nullptr;
    };
    Footprint footprint() const;

private:
    friend class Value;
    friend class ValueStorage;
    struct Slots;
    struct Extra;
    struct Plain;
    static Slots* makeSlots(const DictLayout* layout, size_t ownRoom, size_t numberRoom, size_t commonRoom);
    static void destroy(Data* data) noexcept;
    static Extra& makeOrdered(Slots& s);
    Slots* slotData() const { return reinterpret_cast<Slots*>(d); }
    std::vector<Entry>* pairs() const;
    void setRoom(size_t ownRoom, size_t numberRoom, size_t commonRoom);
    // The value a present slot holds; a slot holding its default or a common value gets a
    // value of its own first.
    Value& held(qsizetype slot);
    // The own value `value` appended after the others (with room made): its number.
    quint8 addOwnValue(Value&& value);
    // `slot` holds the own value numbered `number` from now on: its own bit set, its number
    // among the others in slot order.
    void addOwnSlot(size_t slot, quint8 number);
    // The own value that is `value` (the same kind and bits), or -1.
    int ownNumberOf(const Value& value) const;
    // The slot holds no own value any more; the value goes when no other slot holds it.
    void removeOwn(size_t slot);
    // The number of a common value of `slot` (held in slot order), with its bit set.
    void insertCommon(size_t slot, quint8 number);
    void removeCommon(size_t slot);
    // A present slot holds `value` from now on: as its default, a common value or its own.
    void store(qsizetype slot, Value&& value);
    // The number of `value` among the common values of `slot`, added when it is new and there
    // is room; -1 when the slot keeps none, the value is not one to keep, or there is no room.
    static int commonNumber(const DictLayout& layout, qsizetype slot, const Value& value);
    // A hash of what sameValue() compares: values it finds the same have the same hash.
    static quint64 commonHash(const Value& value);
    // The same value to every reader, isNull() and the bits of a number included: what a slot
    // may hold in place of another.
    static bool sameValue(const Value& a, const Value& b);
    template <typename V>
    bool appendSlotValue(qsizetype slot, V&& value);
    const Value* find(const QString& key) const;
    Data* detach();
    Data* d = nullptr; // null: empty, without a layout
};

class Value : public ValueStorage {
public:
    Value() noexcept = default;

    static Value string(const QString& s);
    static Value float32(float f);
    static Value real(double d);
    static Value int32(qint32 i);
    static Value int64(qint64 i);
    static Value boolean(bool b);
    static Value date(Date d);
    static Value now() { return date(Date::now()); }
    static Value image(const QString& name);
    static Value data(const QByteArray& d);
    static Value array(Array a);
    static Value dict(Dict d);
    static Value uid(quint64 index);

    // Readers. Absent or unsuitable values read as empty text, 0, NO or no date.
    // A number read from a text takes the decimal number at its start after
    // blanks, with "." as decimal point whatever the locale.
    QString toString() const;           // a text, else empty (shares the characters)
    // The characters of a text value where they are, without a count taken; empty for other
    // kinds. Valid while the value (or a copy of it) lives.
    QStringView textView() const { return kind() == Kind::String ? chars() : QStringView(); }
    double toDouble() const;
    float toFloat() const;
    qint32 toInt() const;
    qint64 toInt64() const;
    bool toBool() const;                // YES only for a true boolean or a non-zero number
    std::optional<Date> toDate() const;
    QString imageName() const;          // the name of an image value, else empty
    QByteArray toData() const;
    quint64 uidIndex() const;
    const Array& toArray() const;       // empty when not an array
    const Dict& toDict() const;         // empty when not a dictionary
    // Changeable access; turns the value into an empty array / dictionary first when it is none.
    Array& mutableArray();
    Dict& mutableDict();

    // The text of a number or a text (for display and settings), else empty.
    QString displayText() const;

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    // Leading decimal number of a text: optional blanks, sign, digits, "." fraction, exponent.
    static double leadingNumber(QStringView text);
    static qint64 leadingInteger(QStringView text);

private:
    friend class Dict;
    Dict& dictSlot() { return *std::launder(reinterpret_cast<Dict*>(&m_u.bits)); }
    const Dict& dictSlot() const { return *std::launder(reinterpret_cast<const Dict*>(&m_u.bits)); }
};

static_assert(sizeof(Dict) == sizeof(void*), "a dictionary is held in a value's eight bytes");

// The values a repeating slot keeps: added under the layout's lock, read without one (a value
// is in place before the count that shows it, and never moves). They are found by a hash of
// what they are (Dict::commonHash): an open table of twice as many cells as values, a cell
// holding a value's number plus one in its low byte and eight more bits of its hash above
// (0: an empty cell). A value's cell is filled before the count that shows the value.
struct DictLayout::Common {
    static constexpr quint32 kCells = 512;
    static_assert(kCells >= 2 * kCommonValues && (kCells & (kCells - 1)) == 0);
    std::atomic<quint32> count{0};
    std::atomic<quint32> lastFound{0};
    Value values[kCommonValues];
    std::atomic<quint16> cells[kCells] = {};
};

inline const Value& DictLayout::commonAt(qsizetype slot, quint8 number) const
{
    return m_common[size_t(slot)]->values[number];
}

// The parts of Dict that need Value complete.
struct Dict::Data : SharedCount {
    // Layout dictionaries (Slots): the own values held (each once), and room for how many.
    quint16 ownCount = 0;
    quint16 ownRoom = 0;
    const DictLayout* layout = nullptr; // null: a Plain dictionary
};

// A dictionary without a layout: every pair, in order.
struct Dict::Plain : Data {
    std::vector<Entry> entries;
};

// What a layout dictionary needs only now and then: an order of its own (its keys came in
// another order than the slots', or some are pairs) and the pairs beside the slots (keys the
// layout lacks, a key read twice). The order is told by the keys that left slot order alone:
// first come the present slots that are not "moved", in slot order, then the moved slots and
// the pairs in the order they came in (a slot, or layout size + index into entries). A key
// removed and set again is one moved slot, not an order of every key. One block: this header,
// a bit per slot for "moved", then the codes of the moved slots and pairs, with room for more.
struct Dict::Extra {
    std::vector<Entry> entries;
    quint32 count = 0; // the moved slots and pairs
    quint32 room = 0;

    static size_t bytes(size_t words, size_t room) { return sizeof(Extra) + words * sizeof(quint64) + room * sizeof(quint32); }
    quint64* movedBits() { return reinterpret_cast<quint64*>(this + 1); }
    const quint64* movedBits() const { return reinterpret_cast<const quint64*>(this + 1); }
    quint32* last(size_t words) { return reinterpret_cast<quint32*>(movedBits() + words); }
    const quint32* last(size_t words) const { return reinterpret_cast<const quint32*>(movedBits() + words); }
    // A block with nothing moved and room for `room` codes; a copy of `from` with room for `room`.
    static Extra* make(size_t words, size_t room);
    static Extra* copy(const Extra& from, size_t words, size_t room);
    static void destroy(Extra* x) noexcept;
    // The key of `code` goes after every other key (the dictionary gets an order of its own).
    static void putLast(Slots& s, quint32 code);
    // The code leaves the order; codes of later pairs move down by one when it was a pair.
    static void take(Slots& s, quint32 code);
    // Room for just the codes held.
    static void squeeze(Slots& s);
};

// A layout dictionary in one block: this header, a bit per slot for "present", a bit per slot
// for "holds a value of its own", a bit per slot for "holds a common value of the layout" (a
// present slot with neither holds the layout's default), then the own values, each kept once
// however many slots hold it (an entry's three dates of its making, its amounts with and
// without VAT are mostly equal), with room for a few more, then the numbers of the own values
// of the own slots in slot order, a byte each, then the numbers of the common values in slot
// order, a byte each, each with room for a few more. The own value of a slot is found by
// counting the own bits below it, the number of its common value by counting the common bits.
struct Dict::Slots : Data {
    // Null while the keys are the present slots in slot order and there are no pairs.
    Extra* extra = nullptr;
    quint16 commonCount = 0;
    quint16 commonRoom = 0;
    // The numbers of the own slots' values: how many (the own slots), and room for how many.
    quint16 numberCount = 0;
    quint16 numberRoom = 0;

    static size_t bytes(size_t words, size_t ownRoom, size_t numberRoom, size_t commonRoom)
    {
        return sizeof(Slots) + 3 * words * sizeof(quint64) + ownRoom * sizeof(Value) + numberRoom + commonRoom;
    }
    size_t words() const { return size_t(layout->words()); }
    quint64* presentBits() { return reinterpret_cast<quint64*>(this + 1); }
    const quint64* presentBits() const { return reinterpret_cast<const quint64*>(this + 1); }
    quint64* ownBits() { return presentBits() + words(); }
    const quint64* ownBits() const { return presentBits() + words(); }
    quint64* commonBits() { return presentBits() + 2 * words(); }
    const quint64* commonBits() const { return presentBits() + 2 * words(); }
    Value* own() { return reinterpret_cast<Value*>(presentBits() + 3 * words()); }
    const Value* own() const { return reinterpret_cast<const Value*>(presentBits() + 3 * words()); }
    quint8* ownNumbers() { return reinterpret_cast<quint8*>(own() + ownRoom); }
    const quint8* ownNumbers() const { return reinterpret_cast<const quint8*>(own() + ownRoom); }
    quint8* commonNumbers() { return ownNumbers() + numberRoom; }
    const quint8* commonNumbers() const { return ownNumbers() + numberRoom; }

    static int countBits(quint64 x)
    {
#ifdef __POPCNT__
        return std::popcount(x);
#else
        // Without the instruction the library's count is a call: this is the same, in line.
        x = x - ((x >> 1) & 0x5555555555555555ull);
        x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
        x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
        return int((x * 0x0101010101010101ull) >> 56);
#endif
    }
    static quint64 bit(size_t slot) { return quint64(1) << (slot & 63); }
    bool hasSlot(size_t slot) const { return presentBits()[slot >> 6] & bit(slot); }
    bool isOwn(size_t slot) const { return ownBits()[slot >> 6] & bit(slot); }
    bool isCommon(size_t slot) const { return commonBits()[slot >> 6] & bit(slot); }
    // The bits set below `slot`.
    static size_t below(const quint64* bits, size_t slot)
    {
        size_t n = 0;
        for (size_t w = 0; w < (slot >> 6); ++w)
            n += size_t(countBits(bits[w]));
        return n + size_t(countBits(bits[slot >> 6] & (bit(slot) - 1)));
    }
    // The place of the number of the slot's own value: the own slots below it.
    size_t ownIndex(size_t slot) const { return below(ownBits(), slot); }
    // The place of the number of the slot's common value: the common slots below it.
    size_t commonIndex(size_t slot) const { return below(commonBits(), slot); }
    size_t present() const
    {
        size_t n = 0;
        for (size_t w = 0, e = words(); w < e; ++w)
            n += size_t(countBits(presentBits()[w]));
        return n;
    }
    // The first present slot from `from` on; the layout's size when there is none.
    size_t nextPresent(size_t from) const
    {
        const size_t w = from >> 6;
        if (w < words())
            if (const quint64 bits = presentBits()[w] & (~quint64(0) << (from & 63)))
                return w * 64 + size_t(std::countr_zero(bits));
        return nextPresentAfterWord(w);
    }
    // The first present slot in the words after word `w`.
    size_t nextPresentAfterWord(size_t w) const;
    // No bit is set at `slot` or above.
    bool noneFrom(const quint64* bits, size_t slot) const
    {
        size_t w = slot >> 6;
        if (bits[w] >> (slot & 63))
            return false;
        for (const size_t e = words(); ++w < e;)
            if (bits[w])
                return false;
        return true;
    }
    inline const Value& slotValue(size_t slot) const;
    // With an order of its own: the first present slot from `from` on that is not moved; the
    // layout's size when there is none.
    size_t nextInPlace(size_t from) const
    {
        const quint64* moved = extra->movedBits();
        for (size_t w = from >> 6, e = words(); w < e; ++w) {
            quint64 bits = presentBits()[w] & ~moved[w];
            if (w == from >> 6)
                bits &= ~quint64(0) << (from & 63);
            if (bits)
                return w * 64 + size_t(std::countr_zero(bits));
        }
        return size_t(layout->size());
    }
};

inline const Value* DictLayout::defaultAt(qsizetype slot) const
{
    return m_defaults.empty() ? nullptr : &m_defaults[size_t(slot)];
}

inline const Value& Dict::Slots::slotValue(size_t slot) const
{
    if (isOwn(slot))
        return own()[ownNumbers()[ownIndex(slot)]];
    if (isCommon(slot))
        return layout->commonAt(qsizetype(slot), commonNumbers()[commonIndex(slot)]);
    return *layout->defaultAt(qsizetype(slot));
}

class Dict::const_iterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = EntryRef;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = EntryRef;

    const_iterator() = default;
    const_iterator(const Data* d, size_t pos) : m_d(d), m_pos(pos)
    {
        if (!d || !d->layout)
            return;
        const Slots* s = static_cast<const Slots*>(d);
        if (s->extra) {
            // The slots in place, then the moved ones and the pairs; begin() starts at the first.
            m_slot = pos == 0 ? s->nextInPlace(0) : size_t(s->layout->size());
            return;
        }
        // Slots in slot order: the absent ones are passed over, the own values and the numbers
        // of the common values come in turn.
        m_ownBits = s->ownBits();
        m_commonBits = s->commonBits();
        m_own = s->own();
        m_ownNumber = s->ownNumbers();
        m_number = s->commonNumbers();
        m_pos = s->nextPresent(pos);
        if (m_pos < size_t(s->layout->size()))
            m_rest = s->presentBits()[m_pos >> 6] & (~quint64(0) << (m_pos & 63));
    }

    EntryRef operator*() const
    {
        if (m_ownBits) {
            const DictLayout* l = m_d->layout;
            const QString& key = l->m_keys[qsizetype(m_pos)];
            if (m_ownBits[m_pos >> 6] & Slots::bit(m_pos))
                return {key, m_own[*m_ownNumber]};
            if (m_commonBits[m_pos >> 6] & Slots::bit(m_pos))
                return {key, l->m_common[m_pos]->values[*m_number]};
            return {key, l->m_defaults[m_pos]};
        }
        if (!m_d->layout) {
            const Entry& e = static_cast<const Plain*>(m_d)->entries[m_pos];
            return {e.first, e.second};
        }
        const Slots* s = static_cast<const Slots*>(m_d);
        const size_t n = size_t(s->layout->size());
        const size_t at = m_slot < n ? m_slot : s->extra->last(s->words())[m_last];
        if (at < n)
            return {s->layout->keyAt(qsizetype(at)), s->slotValue(at)};
        const Entry& e = s->extra->entries[at - n];
        return {e.first, e.second};
    }
    // For `it->first`: the pair lives as long as this temporary.
    struct Arrow {
        EntryRef ref;
        const EntryRef* operator->() const { return &ref; }
    };
    Arrow operator->() const { return Arrow{**this}; }
    const_iterator& operator++()
    {
        if (!m_ownBits) {
            ++m_pos;
            if (m_d && m_d->layout) {
                const Slots* s = static_cast<const Slots*>(m_d);
                if (m_slot < size_t(s->layout->size()))
                    m_slot = s->nextInPlace(m_slot + 1);
                else
                    ++m_last;
            }
            return *this;
        }
        if (m_ownBits[m_pos >> 6] & Slots::bit(m_pos))
            ++m_ownNumber;
        else if (m_commonBits[m_pos >> 6] & Slots::bit(m_pos))
            ++m_number;
        m_rest &= m_rest - 1;
        if (!m_rest) {
            // On to the next word with a present slot.
            const Slots* s = static_cast<const Slots*>(m_d);
            size_t w = m_pos >> 6;
            do {
                if (++w >= s->words()) {
                    m_pos = size_t(s->layout->size());
                    return *this;
                }
                m_rest = s->presentBits()[w];
            } while (!m_rest);
            m_pos = w * 64;
        }
        m_pos = (m_pos & ~size_t(63)) + size_t(std::countr_zero(m_rest));
        return *this;
    }
    const_iterator operator++(int)
    {
        const_iterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const const_iterator& o) const { return m_pos == o.m_pos; }
    bool operator!=(const const_iterator& o) const { return m_pos != o.m_pos; }

private:
    const Data* m_d = nullptr;
    size_t m_pos = 0;
    // Walking the slots in slot order (a layout dictionary without an order of its own):
    const quint64* m_ownBits = nullptr;
    const quint64* m_commonBits = nullptr;
    const Value* m_own = nullptr;        // the own values
    const quint8* m_ownNumber = nullptr; // the number of the next own slot's value
    const quint8* m_number = nullptr;    // the number of the next common slot's value
    quint64 m_rest = 0;               // the present bits of the current word from the current slot on
    // Walking a layout dictionary with an order of its own: the slot in place, or past the last
    // slot and at a moved key or pair.
    size_t m_slot = 0;
    size_t m_last = 0;
};

inline Dict::Dict(const Dict& other) noexcept : d(other.d)
{
    if (d)
        d->ref.fetch_add(1, std::memory_order_relaxed);
}

inline Dict::~Dict()
{
    if (d && d->ref.fetch_sub(1, std::memory_order_acq_rel) == 1)
        destroy(d);
}

inline const DictLayout* Dict::layout() const
{
    return d ? d->layout : nullptr;
}

inline Dict::const_iterator Dict::begin() const
{
    return d ? const_iterator(d, 0) : const_iterator();
}

inline Dict::const_iterator Dict::end() const
{
    if (!d)
        return const_iterator();
    if (!d->layout)
        return const_iterator(d, static_cast<const Plain*>(d)->entries.size());
    const Slots* s = static_cast<const Slots*>(d);
    return const_iterator(d, s->extra ? s->present() + s->extra->entries.size() : size_t(s->layout->size()));
}

QString kindName(Value::Kind kind);
// Readable form for test failure messages and logs.
QString debugString(const Value& v);

} // namespace selvano
