/*
 * Turns typed values into each other's forms and keeps them in ordered dictionaries that share
 * their blocks until one is changed. A dictionary is either a plain list of pairs or, given a
 * layout of known keys, one malloc'd block of bitsets, values and byte-sized numbers. In such a
 * block a present slot reads its value from one of three places: the dictionary's own values, the
 * layout's common values for that slot, or the layout's default. Every change goes through
 * detach() or a check that the block is unshared, and a step that may grow the block makes earlier
 * pointers into it stale. Keys without a slot, repeated keys and keys put in out of slot order are
 * kept in a separate Extra block that records the order.
 */
#include "platform/value.h"

#include <QTimeZone>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <limits>
#include <memory>

namespace selvano {

namespace {
// Atomic, so one thread can change the clock while another reads it. It does not hold null, since
// setClock() puts systemClock in its place, and Date::now() can call it unchecked.
std::atomic<ClockFunction> g_clock{&systemClock};

// What Dict::value() refers to for an absent key: it returns a reference, so the Null must outlive
// the call.
const Value& nullValue()
{
    static const Value v;
    return v;
}

// The integer part of d, truncated towards zero like the platform's intValue;
// 0 for NaN and infinities, the nearest limit beyond the range of qint64.
qint64 truncatedInteger(double d)
{
    // Converting a NaN, an infinity or a number out of range to an integer is undefined in C++, so
    // these are sorted out before the cast.
    if (!std::isfinite(d))
        return 0;
    // The bound lies a little under 2^63 (about 9.223e18), so each double that reaches the cast
    // fits; from 9.2e18 on the limit itself is the result.
    if (d >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (d <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(d);
}

// The text of a String value that has no block and no kNullText flag; toString() returns a null
// QString for the flagged one, so the two stay apart.
const QString& emptyText()
{
    static const QString t = QStringLiteral("");
    return t;
}
} // namespace

// Seconds since the system clock's epoch, with the fraction kept.
double systemClock()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Null restores the system clock.
void setClock(ClockFunction c)
{
    g_clock.store(c ? c : &systemClock);
}

ClockFunction clock()
{
    return g_clock.load();
}

Date Date::now()
{
    // The first call fetches the current clock function, the second one runs it.
    return fromUnixSeconds(clock()());
}

Date Date::fromDateTime(const QDateTime& dt)
{
    return fromUnixSeconds(double(dt.toMSecsSinceEpoch()) / 1000.0);
}

QDateTime Date::toDateTime() const
{
    // Rounds to the nearest millisecond, as cutting off would lose one whenever the product falls
    // just short: 1.0006 s gives 1000.6, plus 0.5 is 1001.1, so 1001 ms.
    const double ms = std::floor(unixSeconds() * 1000.0 + 0.5);
    return QDateTime::fromMSecsSinceEpoch(qint64(ms));
}

// ---- DictLayout ---------------------------------------------------------------

DictLayout::DictLayout(const QStringList& keys) : DictLayout(keys, std::vector<Value>{})
{
}

// Builds the slots (a key's slot is its index in `keys`), the stores for the slots that repeat
// values, and an open-addressed hash table from key to slot. `defaults` is empty or has one value
// per key.
DictLayout::DictLayout(const QStringList& keys, std::vector<Value> defaults, const std::vector<qsizetype>& repeating)
    : m_keys(keys), m_defaults(std::move(defaults)), m_common(size_t(keys.size()))
{
    for (const qsizetype slot : repeating) {
        Q_ASSERT(slot >= 0 && slot < keys.size());
        // A slot listed twice gets one store and counts once: m_repeating is the most common
        // numbers a dictionary can hold, and the room for them is cut to it.
        if (!m_common[size_t(slot)]) {
            m_common[size_t(slot)] = std::make_unique<Common>();
            ++m_repeating;
        }
    }
    Q_ASSERT(m_defaults.empty() || m_defaults.size() == size_t(keys.size()));
    // setRoom() keeps the slots' numbers in a stack buffer sized by kMostKeys, so a larger layout
    // must not come into being.
    if (keys.size() > kMostKeys)
        qFatal("a dictionary layout of %lld keys: more than %lld", static_cast<long long>(keys.size()), static_cast<long long>(kMostKeys));
    // One bit per slot, rounded up to whole words: 64 keys take one word, 65 take two.
    m_words = (keys.size() + 63) / 64;
    // A power of two, so that `& (cells - 1)` can wrap, and at least twice the number of keys: 5
    // keys give 16 cells. Half the cells or more stay at -1, which ends every search.
    size_t cells = 8;
    while (cells < size_t(keys.size()) * 2)
        cells *= 2;
    m_table.assign(cells, -1);
    // indexOf() already searches the table while it fills. The slot of a repeated key still
    // exists, but no name leads to it.
    for (qsizetype slot = 0; slot < keys.size(); ++slot) {
        if (indexOf(keys[slot]) >= 0)
            continue; // a key named twice keeps its first place
        size_t i = hash(keys[slot]) & (cells - 1);
        while (m_table[i] >= 0)
            i = (i + 1) & (cells - 1);
        m_table[i] = qint32(slot);
    }
}

DictLayout::~DictLayout() = default;

// ---- Dict ---------------------------------------------------------------------

namespace {
// A layout dictionary starts with room for this many own values and grows by a few at a time:
// a record read from a file holds a dozen, one being made gets its values one by one. The
// numbers of common values, a byte each, grow by eight.
constexpr size_t kFirstRoom = 8;
constexpr size_t kMoreRoom = 4;
// The numbers of the own slots' values, a byte each: room for an entry's own slots at once.
constexpr size_t kFirstNumbers = 24;
constexpr size_t kCommonRoom = 8;

// Whether a value is one a repeating slot keeps: small, and never changed in place.
bool keepsAsCommon(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null:
    case Value::Kind::Float:
    case Value::Kind::Double:
    case Value::Kind::Int32:
    case Value::Kind::Int64:
    case Value::Kind::Bool:
    case Value::Kind::Date: return true;
    case Value::Kind::String: return v.textView().size() <= DictLayout::kLongestCommonText;
    case Value::Kind::Image: return v.imageName().size() <= DictLayout::kLongestCommonText;
    default: return false;
    }
}
} // namespace

// Stricter than identical(): the flags must agree too, otherwise a null text and an empty one,
// which differ only by kNullText, would be stored as one value.
bool Dict::sameValue(const Value& a, const Value& b)
{
    return a.identical(b) && a.m_flags == b.m_flags;
}

// Must give equal results for values that sameValue() calls equal, or commonNumber() would miss a
// value it keeps and add it again.
quint64 Dict::commonHash(const Value& value)
{
    // Texts and images' names by their characters (equal texts in two blocks are the same
    // value), everything else by its bits, as identical() compares them; kind and flags beside.
    // Eight bytes of characters at a time, each stirred into the sum.
    constexpr quint64 kStir = 0x9e3779b97f4a7c15ull;
    quint64 h = value.m_u.bits;
    if ((Value::kTextKinds >> value.m_kind & 1u) && value.m_u.chars) {
        const QStringView text = Value::viewOf(value.m_u.chars);
        const char* p = reinterpret_cast<const char*>(text.data());
        size_t bytes = size_t(text.size()) * sizeof(char16_t);
        // The length goes in first, so a text and a longer one that ends in zero characters start
        // from different sums.
        h = bytes * kStir;
        for (; bytes >= 8; bytes -= 8, p += 8) {
            quint64 w;
            std::memcpy(&w, p, 8);
            h = (h ^ w) * kStir;
            h ^= h >> 32;
        }
        // The bytes left over, padded with zeros: a text of 5 characters is 10 bytes, one full
        // round and a last one of 2 bytes.
        if (bytes > 0) {
            quint64 w = 0;
            std::memcpy(&w, p, bytes);
            h = (h ^ w) * kStir;
            h ^= h >> 32;
        }
    }
    h ^= (quint64(value.m_kind) << 8 | value.m_flags) * kStir;
    // The last steps of splitmix64: every bit of the input reaches the low bits of the cell.
    h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ull;
    h = (h ^ (h >> 27)) * 0x94d049bb133111ebull;
    return h ^ (h >> 31);
}

// Finds or adds a value in the layout's store for the slot and returns its number there, or -1 if
// the slot keeps no common values, the value is of an unsuitable kind or too long, or the store is
// full. Readers take no lock; adding is done under m_adding. Values are only appended, so a number
// already held by a dictionary keeps its meaning.
int Dict::commonNumber(const DictLayout& layout, qsizetype slot, const Value& value)
{
    DictLayout::Common* c = layout.m_common[size_t(slot)].get();
    if (!c || !keepsAsCommon(value))
        return -1;
    // Mostly the one found last (the entries of one tab, one after the other), and mostly the
    // very value kept (a reader's value met before shares the block of its text): the same bits.
    const quint32 n = c->count.load(std::memory_order_acquire);
    // A hint only, so relaxed order is enough: `last < n` makes sure the value it names was
    // published before it is read.
    const quint32 last = c->lastFound.load(std::memory_order_relaxed);
    if (last < n) {
        const Value& v = c->values[last];
        if (v.m_u.bits == value.m_u.bits && v.m_kind == value.m_kind && v.m_flags == value.m_flags)
            return int(last);
    }
    constexpr quint32 kMask = DictLayout::Common::kCells - 1;
    const quint64 h = commonHash(value);
    // A cell holds the top hash byte above the value's number plus one: value 0 with top byte 0x5a
    // is 0x5a01. Zero therefore means an empty cell, and most other values are passed over by the
    // tag without being compared.
    const quint32 tag = quint32(h >> 56) << 8;
    // The cells of the values below `shown`: a cell of a value added since may be seen before
    // its value is, and is passed over.
    const auto find = [&](quint32 shown, quint32& cell) {
        for (cell = quint32(h) & kMask;; cell = (cell + 1) & kMask) {
            const quint32 held = c->cells[cell].load(std::memory_order_relaxed);
            if (held == 0)
                return -1;
            const quint32 number = (held & 0xffu) - 1;
            if ((held & 0xff00u) == tag && number < shown && sameValue(c->values[number], value))
                return int(number);
        }
    };
    quint32 cell;
    // On failure the search leaves `cell` at the empty cell that ended it, which is where a new
    // value goes.
    if (const int found = find(n, cell); found >= 0) {
        c->lastFound.store(quint32(found), std::memory_order_relaxed);
        return found;
    }
    // A full store takes nothing more; answered here without taking the lock.
    if (n == DictLayout::kCommonValues)
        return -1;
    const std::lock_guard<std::mutex> adding(layout.m_adding);
    // Another thread may have added values since.
    const quint32 now = c->count.load(std::memory_order_relaxed);
    // If the count is unchanged nobody added a value, and `cell` is still the right empty one.
    // Otherwise search again: the value may be there by now, or the cell taken.
    if (now != n)
        if (const int found = find(now, cell); found >= 0)
            return found;
    if (now == DictLayout::kCommonValues)
        return -1;
    // `cell` is the empty cell where the search ended.
    c->values[now] = value;
    // The value is written before its cell, and the count last with release order. A reader that
    // loads the count with acquire and sees the new one also sees the whole value.
    c->cells[cell].store(quint16(tag | (now + 1)), std::memory_order_relaxed);
    c->count.store(now + 1, std::memory_order_release);
    c->lastFound.store(now, std::memory_order_relaxed);
    return int(now);
}

// The own values are moved as bytes (realloc, memmove): a value holds nothing that points
// into itself.
Dict::Slots* Dict::makeSlots(const DictLayout* layout, size_t ownRoom, size_t numberRoom, size_t commonRoom)
{
    const size_t words = size_t(layout->words());
    // No dictionary needs more than one own value and one number per slot, or one common number
    // per repeating slot, so callers may ask for more than that.
    ownRoom = std::min(ownRoom, size_t(layout->size()));
    numberRoom = std::min(numberRoom, size_t(layout->size()));
    commonRoom = std::min(commonRoom, layout->m_repeating);
    // From malloc, since setRoom() resizes the block with realloc and destroy() gives it back with
    // free.
    void* block = std::malloc(Slots::bytes(words, ownRoom, numberRoom, commonRoom));
    if (!block)
        throw std::bad_alloc();
    Slots* s = new (block) Slots;
    s->layout = layout;
    s->ownRoom = quint16(ownRoom);
    s->numberRoom = quint16(numberRoom);
    s->commonRoom = quint16(commonRoom);
    // The present, own and common bitsets lie one after the other, so one call clears them: 48
    // bytes for a layout of two words. The rooms behind them stay uninitialised until their counts
    // cover them.
    std::memset(static_cast<void*>(s->presentBits()), 0, 3 * words * sizeof(quint64));
    return s;
}

// Finds the next present slot in the words after `w`, or the layout's size, which serves as the
// end. With bit 3 the lowest set in word 1 the result is 64 + 3 = 67.
size_t Dict::Slots::nextPresentAfterWord(size_t w) const
{
    for (const size_t e = words(); ++w < e;)
        if (const quint64 bits = presentBits()[w])
            return w * 64 + size_t(std::countr_zero(bits));
    return size_t(layout->size());
}

// The key-value list of either form, null if there is none. In a layout dictionary it lies inside
// the Extra block, so the pointer is stale once Extra::putLast() has grown that block.
std::vector<Dict::Entry>* Dict::pairs() const
{
    if (!d)
        return nullptr;
    if (!d->layout)
        return &static_cast<Plain*>(d)->entries;
    Extra* x = slotData()->extra;
    return x ? &x->entries : nullptr;
}

// Without a layout nothing is allocated; the first change makes a plain dictionary.
Dict::Dict(const DictLayout* layout)
{
    if (layout)
        d = makeSlots(layout, kFirstRoom, kFirstNumbers, kCommonRoom);
}

// Room for the expected number of keys, but no less than the usual first rooms: 10 keys ask for 10
// own values, 24 own numbers and 10 common ones. A negative count is taken as 0.
Dict::Dict(const DictLayout* layout, qsizetype keys)
{
    if (layout) {
        // makeSlots() keeps the room within the layout's slots, whatever the count says.
        const size_t n = size_t(std::max<qsizetype>(keys, 0));
        d = makeSlots(layout, std::max(n, kFirstRoom), std::max(n, kFirstNumbers), std::max(n, kCommonRoom));
    } else if (keys > 0) {
        reserve(keys);
    }
}

// Through set(), so a key listed twice keeps its first place and takes the last value.
Dict::Dict(std::initializer_list<Entry> entries)
{
    for (const auto& e : entries)
        set(e.first, e.second);
}

// The new block is held before the old one is let go at the end of the scope, so assigning from a
// dictionary stored inside this one works.
Dict& Dict::operator=(const Dict& other) noexcept
{
    if (other.d != d) {
        Dict copy(other);
        std::swap(d, copy.d);
    }
    return *this;
}

// `gone` keeps the old block alive until `d` is taken from `other`, which may itself lie in that
// block. Moving onto itself changes nothing.
Dict& Dict::operator=(Dict&& other) noexcept
{
    if (this != &other) {
        Dict gone(std::move(*this));
        d = std::exchange(other.d, nullptr);
    }
    return *this;
}

// The layout pointer tells which of the two types the block is, as they are allocated differently:
// new for Plain, malloc for Slots. The own values sit in raw memory, so exactly ownCount of them
// are destroyed by hand.
void Dict::destroy(Data* data) noexcept
{
    if (!data->layout) {
        delete static_cast<Plain*>(data);
        return;
    }
    Slots* s = static_cast<Slots*>(data);
    std::destroy_n(s->own(), s->ownCount);
    if (s->extra)
        Extra::destroy(s->extra);
    s->~Slots();
    std::free(s);
}

// Makes the block this dictionary's alone before a change: a plain one if there is none, a copy if
// others share it, else the block as it is. Pointers and references taken from the dictionary
// before may refer to the old block afterwards. The layout, if any, is told of the change.
Dict::Data* Dict::detach()
{
    if (!d) {
        d = new Plain;
    } else if (d->ref.load(std::memory_order_acquire) > 1) {
        Data* copy;
        if (!d->layout) {
            Plain* p = new Plain;
            p->entries = static_cast<Plain*>(d)->entries;
            copy = p;
        } else {
            // About to change: room for a few more own values.
            const Slots* from = slotData();
            Slots* s = makeSlots(from->layout, size_t(from->ownCount) + kMoreRoom, size_t(from->numberCount) + kMoreRoom,
                                 size_t(from->commonCount) + kCommonRoom);
            std::memcpy(static_cast<void*>(s->presentBits()), from->presentBits(), 3 * s->words() * sizeof(quint64));
            // Copied by constructor, not as bytes: both blocks live on, and each must hold its own
            // reference to a text or container.
            std::uninitialized_copy_n(from->own(), from->ownCount, s->own());
            s->ownCount = from->ownCount;
            std::memcpy(s->ownNumbers(), from->ownNumbers(), from->numberCount);
            s->numberCount = from->numberCount;
            std::memcpy(s->commonNumbers(), from->commonNumbers(), from->commonCount);
            s->commonCount = from->commonCount;
            if (from->extra)
                s->extra = Extra::copy(*from->extra, s->words(), from->extra->count);
            copy = s;
        }
        // Takes over this dictionary's reference to the old block and drops it at the end of the
        // scope.
        Dict gone;
        gone.d = d;
        d = copy;
    }
    if (d->layout)
        d->layout->noteChange();
    return d;
}

// Resizes the block to the given rooms, none of which may be below its count. The block may move,
// so callers fetch slotData() again. When it shrinks, realloc cuts off its end, where the numbers
// were, which is another reason to keep them aside.
void Dict::setRoom(size_t ownRoom, size_t numberRoom, size_t commonRoom)
{
    Slots* s = slotData();
    const size_t bytes = Slots::bytes(s->words(), ownRoom, numberRoom, commonRoom);
    // The numbers follow the own values: they move with the rooms before them. Kept aside while
    // the block changes (a byte per slot at most, for each kind of number).
    quint8 numbers[2 * DictLayout::kMostKeys];
    const size_t ownNumbers = s->numberCount, commonNumbers = s->commonCount;
    std::memcpy(numbers, s->ownNumbers(), ownNumbers);
    std::memcpy(numbers + ownNumbers, s->commonNumbers(), commonNumbers);
    void* block = std::realloc(static_cast<void*>(s), bytes);
    if (!block)
        throw std::bad_alloc(); // the block is as it was
    s = static_cast<Slots*>(block);
    d = s;
    s->ownRoom = quint16(ownRoom);
    s->numberRoom = quint16(numberRoom);
    s->commonRoom = quint16(commonRoom);
    std::memcpy(s->ownNumbers(), numbers, ownNumbers);
    std::memcpy(s->commonNumbers(), numbers + ownNumbers, commonNumbers);
}

// Appends a value and returns its index, the number that slots refer to it by. The caller must
// then give that number to a slot: each own value is held by at least one slot, and this is what
// keeps their count within the layout's size. `value` must not lie in this block, because growing
// may move it.
quint8 Dict::addOwnValue(Value&& value)
{
    Slots* s = slotData();
    if (s->ownCount == s->ownRoom) {
        setRoom(std::min(size_t(s->ownRoom) + kMoreRoom, size_t(s->layout->size())), s->numberRoom, s->commonRoom);
        s = slotData();
    }
    new (s->own() + s->ownCount) Value(std::move(value));
    return quint8(s->ownCount++);
}

// Makes a slot that is not yet own refer to an own value. The numbers are kept in slot order, so a
// slot's index is the count of own slots before it. With slots 2, 5, 9 holding 0, 1, 0, adding
// slot 7 with number 2 goes to index 2 and gives 0, 1, 2, 0.
void Dict::addOwnSlot(size_t slot, quint8 number)
{
    Slots* s = slotData();
    if (s->numberCount == s->numberRoom) {
        setRoom(s->ownRoom, std::min(size_t(s->numberRoom) + kMoreRoom, size_t(s->layout->size())), s->commonRoom);
        s = slotData();
    }
    quint8* numbers = s->ownNumbers();
    size_t at = s->numberCount;
    if (!s->noneFrom(s->ownBits(), slot)) {
        // Before the numbers of higher slots: they move up by one.
        at = s->ownIndex(slot);
        std::memmove(numbers + at + 1, numbers + at, s->numberCount - at);
    }
    numbers[at] = number;
    ++s->numberCount;
    s->ownBits()[slot >> 6] |= Slots::bit(slot);
}

// Lets several slots share one own value; -1 if none matches. A plain scan, as the own values are
// few.
int Dict::ownNumberOf(const Value& value) const
{
    // The same kind and bits: the same number, date or flag, the same block of a text or a
    // container. (Equal texts in two blocks are kept twice: a reader shares a file's text, and a
    // value set from one QString shares its block.)
    const Slots* s = slotData();
    const Value* own = s->own();
    for (size_t i = 0, n = s->ownCount; i < n; ++i)
        if (own[i].m_u.bits == value.m_u.bits && own[i].m_kind == value.m_kind && own[i].m_flags == value.m_flags)
            return int(i);
    return -1;
}

// Takes the slot's number away and, if no other slot refers to the value, the value as well. With
// numbers 0, 1, 0, 2, removing the second leaves 0, 0, 2; value 1 is destroyed, value 2 moves down
// and its number becomes 1. The present bit is left to the caller: a slot still present now reads
// the default.
void Dict::removeOwn(size_t slot)
{
    Slots* s = slotData();
    const size_t at = s->ownIndex(slot);
    quint8* numbers = s->ownNumbers();
    const quint8 number = numbers[at];
    std::memmove(numbers + at, numbers + at + 1, s->numberCount - at - 1);
    const size_t left = --s->numberCount;
    s->ownBits()[slot >> 6] &= ~Slots::bit(slot);
    for (size_t i = 0; i < left; ++i)
        if (numbers[i] == number)
            return; // another slot holds the value still
    Value* own = s->own();
    own[number].~Value();
    // The bytes move over the destroyed value without constructors. What remains behind the new
    // end is a stale copy that must not be destroyed, and lowering ownCount sees to that.
    std::memmove(static_cast<void*>(own + number), static_cast<const void*>(own + number + 1),
                 (s->ownCount - number - 1) * sizeof(Value));
    --s->ownCount;
    // The values above the gap moved down by one, so the numbers that refer to them must follow.
    for (size_t i = 0; i < left; ++i)
        if (numbers[i] > number)
            --numbers[i];
}

// Like addOwnSlot(), for the number of a value in the layout's store: numbers in slot order, the
// higher ones moved up. The slot must not be common already.
void Dict::insertCommon(size_t slot, quint8 number)
{
    Slots* s = slotData();
    if (s->commonCount == s->commonRoom) {
        setRoom(s->ownRoom, s->numberRoom, std::min(size_t(s->commonRoom) + kCommonRoom, s->layout->m_repeating));
        s = slotData();
    }
    const size_t at = s->noneFrom(s->commonBits(), slot) ? size_t(s->commonCount) : s->commonIndex(slot);
    quint8* numbers = s->commonNumbers();
    if (at < s->commonCount)
        std::memmove(numbers + at + 1, numbers + at, s->commonCount - at);
    numbers[at] = number;
    ++s->commonCount;
    s->commonBits()[slot >> 6] |= Slots::bit(slot);
}

// Only the slot's number goes; the value stays in the layout for other dictionaries.
void Dict::removeCommon(size_t slot)
{
    Slots* s = slotData();
    const size_t at = s->commonIndex(slot);
    quint8* numbers = s->commonNumbers();
    std::memmove(numbers + at, numbers + at + 1, s->commonCount - at - 1);
    --s->commonCount;
    s->commonBits()[slot >> 6] &= ~Slots::bit(slot);
}

// Gives a present slot's value for changing, so it must be one that no other slot or dictionary
// reads. The block must be unshared already. A value changed through the reference stays the
// slot's own even if it becomes equal to the default; store() is what sorts values back.
Value& Dict::held(qsizetype slot)
{
    Slots* s = slotData();
    const size_t at = size_t(slot);
    if (s->isOwn(at)) {
        const size_t index = s->ownIndex(at);
        const quint8 number = s->ownNumbers()[index];
        // Another slot with the same number would change along with this one.
        bool alone = true;
        for (size_t i = 0, n = s->numberCount; i < n && alone; ++i)
            alone = i == index || s->ownNumbers()[i] != number;
        if (alone)
            return s->own()[number];
        // About to change, and other slots hold the same value: this one gets a value of its own.
        Value copy(s->own()[number]);
        const quint8 mine = addOwnValue(std::move(copy));
        s = slotData();
        // Only the number is exchanged: the slot was own before, so its index and bit stay. The
        // old value is still held by another slot and needs no removal.
        s->ownNumbers()[index] = mine;
        return s->own()[mine];
    }
    // About to change: the slot gets a value of its own. (The layout's values stay where they are.)
    const Value* shared;
    if (s->isCommon(at)) {
        shared = &s->layout->commonAt(slot, s->commonNumbers()[s->commonIndex(at)]);
        removeCommon(at);
    } else {
        shared = s->layout->defaultAt(slot);
    }
    const quint8 mine = addOwnValue(Value(*shared));
    addOwnSlot(at, mine);
    return slotData()->own()[mine];
}

// Replaces the value of a present slot in an unshared block, choosing the cheapest place: the
// default (no number at all), then the layout's common values, then an own value. Whatever the
// slot held before is dropped.
void Dict::store(qsizetype slot, Value&& value)
{
    Slots* s = slotData();
    const size_t at = size_t(slot);
    const Value* shared = s->layout->defaultAt(slot);
    if (shared && sameValue(*shared, value)) {
        // A present slot with neither the own nor the common bit reads the default, so clearing
        // them is all there is to store.
        if (s->isOwn(at))
            removeOwn(at);
        else if (s->isCommon(at))
            removeCommon(at);
        return;
    }
    const int number = commonNumber(*s->layout, slot, value);
    if (number < 0) {
        // A value of its own, kept once with the others equal to it.
        if (s->isOwn(at))
            removeOwn(at);
        else if (s->isCommon(at))
            removeCommon(at);
        // Searched after the removal, which may have shifted the own values and changed their
        // numbers.
        const int same = ownNumberOf(value);
        addOwnSlot(at, same >= 0 ? quint8(same) : addOwnValue(std::move(value)));
        return;
    }
    // Common before and after: the number is overwritten in place and nothing moves.
    if (s->isCommon(at)) {
        s->commonNumbers()[s->commonIndex(at)] = quint8(number);
        return;
    }
    if (s->isOwn(at))
        removeOwn(at);
    insertCommon(at, quint8(number));
}

// The slot is asked before the pairs, so with a key held twice the first one wins. Null if the key
// is absent; the pointer holds until the dictionary changes.
const Value* Dict::find(const QString& key) const
{
    if (!d)
        return nullptr;
    if (d->layout) {
        const Slots* s = slotData();
        const qsizetype slot = s->layout->indexOf(key);
        if (slot >= 0 && s->hasSlot(size_t(slot)))
            return &s->slotValue(size_t(slot));
    }
    if (const std::vector<Entry>* entries = pairs())
        for (const Entry& e : *entries)
            if (e.first == key)
                return &e.second;
    return nullptr;
}

const Value& Dict::value(const QString& key) const
{
    const Value* v = find(key);
    return v ? *v : nullValue();
}

// Allocates the moved bits and room for `room` order codes in one block behind the object. The
// bits are cleared, the codes are not, as count says how many are valid.
Dict::Extra* Dict::Extra::make(size_t words, size_t room)
{
    void* block = std::malloc(bytes(words, room));
    if (!block)
        throw std::bad_alloc();
    Extra* x = new (block) Extra;
    x->room = quint32(room);
    std::memset(x->movedBits(), 0, words * sizeof(quint64));
    return x;
}

Dict::Extra* Dict::Extra::copy(const Extra& from, size_t words, size_t room)
{
    // Never less room than there are codes to copy, whatever the caller asks for.
    Extra* x = make(words, std::max(room, size_t(from.count)));
    try {
        x->entries = from.entries;
    } catch (...) {
        // Copying the pairs can run out of memory; the raw block has no owner yet and would leak.
        destroy(x);
        throw;
    }
    std::memcpy(x->movedBits(), from.movedBits(), words * sizeof(quint64));
    std::memcpy(x->last(words), from.last(words), from.count * sizeof(quint32));
    x->count = from.count;
    return x;
}

void Dict::Extra::destroy(Extra* x) noexcept
{
    x->~Extra();
    std::free(x);
}

// Puts a slot or pair at the end of the order. A code below the layout's size n is a slot, n + i
// is pair i: with 40 slots, code 7 is slot 7 and 41 the second pair. A pair must be in `entries`
// before its code is added.
void Dict::Extra::putLast(Slots& s, quint32 code)
{
    Extra* x = &makeOrdered(s);
    const size_t words = s.words();
    if (x->count == x->room) {
        // Grows by half and two more: 2, 5, 9, 15. The new block replaces s.extra, so references
        // to the old Extra are stale.
        const size_t room = size_t(x->room) + size_t(x->room) / 2 + 2;
        Extra* grown = make(words, room);
        grown->entries = std::move(x->entries);
        std::memcpy(grown->movedBits(), x->movedBits(), words * sizeof(quint64));
        std::memcpy(grown->last(words), x->last(words), x->count * sizeof(quint32));
        grown->count = x->count;
        destroy(x);
        s.extra = x = grown;
    }
    x->last(words)[x->count++] = code;
    // Marks the slot as placed by the list instead of by its number; remove() looks at this bit to
    // know whether there is a code to take out.
    if (code < quint32(s.layout->size()))
        x->movedBits()[code >> 6] |= Slots::bit(code);
}

// Removes a code from the order. For a pair, the codes of later pairs drop by one, matching the
// erase in `entries`: with 40 slots, taking 41 out of 7, 40, 41, 42 leaves 7, 40, 41. Slot codes
// are smaller and stay as they are.
void Dict::Extra::take(Slots& s, quint32 code)
{
    Extra* x = s.extra;
    const size_t words = s.words();
    quint32* codes = x->last(words);
    quint32* end = codes + x->count;
    end = std::remove(codes, end, code);
    x->count = quint32(end - codes);
    const quint32 n = quint32(s.layout->size());
    if (code < n) {
        x->movedBits()[code >> 6] &= ~Slots::bit(code);
    } else {
        for (quint32* c = codes; c != end; ++c)
            if (*c > code)
                --*c;
    }
    if (x->count == 0) {
        // Nothing out of place and no pairs: the slot order is the order again.
        destroy(x);
        s.extra = nullptr;
    }
}

// Cuts the pairs and the codes to their size. The code room cannot shrink in place, so a fitting
// block is made and the contents move over.
void Dict::Extra::squeeze(Slots& s)
{
    Extra* x = s.extra;
    x->entries.shrink_to_fit();
    if (x->room == x->count)
        return;
    Extra* fit = make(s.words(), x->count);
    fit->entries = std::move(x->entries);
    std::memcpy(fit->movedBits(), x->movedBits(), s.words() * sizeof(quint64));
    std::memcpy(fit->last(s.words()), x->last(s.words()), x->count * sizeof(quint32));
    fit->count = x->count;
    destroy(x);
    s.extra = fit;
}

// Gives a layout dictionary an order of its own, as yet the present slots in slot order.
Dict::Extra& Dict::makeOrdered(Slots& s)
{
    // Starts with room for two codes; an Extra already there is kept with its order.
    if (!s.extra)
        s.extra = Extra::make(s.words(), 2);
    return *s.extra;
}

bool Dict::appendSlot(qsizetype slot, const Value& value)
{
    return appendSlotValue(slot, value);
}

bool Dict::appendSlot(qsizetype slot, Value&& value)
{
    return appendSlotValue(slot, std::move(value));
}

// `value` must be the slot's default. The quick way records presence only, and reading the slot
// then yields the default.
void Dict::appendDefaultSlot(qsizetype slot, const Value& value)
{
    // A dictionary being read, in slot order so far, without pairs: what appendSlot() would do.
    if (d && d->layout && d->ref.load(std::memory_order_relaxed) == 1) {
        Slots* s = slotData();
        if (!s->extra && s->noneFrom(s->presentBits(), size_t(slot))) {
            s->presentBits()[size_t(slot) >> 6] |= Slots::bit(size_t(slot));
            return;
        }
    }
    appendSlot(slot, value);
}

// Adds a slot's value at the end of the order without replacing an earlier one. The dictionary
// must have a layout. Returns whether the value was the slot's default, and false when it went in
// as a pair.
template <typename V>
bool Dict::appendSlotValue(qsizetype slot, V&& value)
{
    // detach() tells the layout itself; an unshared block needs no detaching, so the layout is
    // told here.
    if (!d || d->ref.load(std::memory_order_acquire) != 1)
        detach();
    else
        d->layout->noteChange();
    Slots* s = slotData();
    const size_t at = size_t(slot);
    // After every key put in so far (as a reader puts them): the slot order is still the order,
    // and the slot's number, if any, comes after all the others (a slot holding a number is present).
    const bool last = !s->extra && s->noneFrom(s->presentBits(), at);
    // Out of order, repeated or with an Extra already there: the place must be recorded. If slots
    // 3 and 8 are present and 5 arrives, its code goes into the list so that it still follows 8.
    if (!last) {
        const size_t n = size_t(s->layout->size());
        const auto appendPair = [&](const QString& key) {
            Extra& x = makeOrdered(*s);
            x.entries.emplace_back(key, std::forward<V>(value));
            Extra::putLast(*s, quint32(n + x.entries.size() - 1));
            return false;
        };
        if (s->hasSlot(at)) {
            // Read twice: the second one is kept as a pair, after the first.
            return appendPair(s->layout->keyAt(slot));
        }
        if (s->extra && !s->extra->entries.empty()) {
            // A key removed from its slot may live on among the pairs: it stays the first one.
            const QString& key = s->layout->keyAt(slot);
            for (const Entry& e : s->extra->entries)
                if (e.first == key)
                    return appendPair(key);
        }
        Extra::putLast(*s, quint32(slot));
    }
    const Value* shared = s->layout->defaultAt(slot);
    const bool isDefault = shared && shared->identical(value);
    // A default needs only the present bit set at the end.
    if (!isDefault) {
        // (Most slots keep no common values: not even asked.)
        const int number = s->layout->m_common[at] ? commonNumber(*s->layout, slot, value) : -1;
        if (number >= 0) {
            if (!last) {
                insertCommon(at, quint8(number));
            } else {
                // With no higher slot present the number goes at the end, without the shifting
                // insertCommon() may do.
                if (s->commonCount == s->commonRoom) {
                    setRoom(s->ownRoom, s->numberRoom, std::min(size_t(s->commonRoom) + kCommonRoom, s->layout->m_repeating));
                    s = slotData();
                }
                s->commonNumbers()[s->commonCount++] = quint8(number);
                s->commonBits()[at >> 6] |= Slots::bit(at);
            }
        } else {
            int own = ownNumberOf(value);
            if (own < 0) {
                // Taken before the own values move: it may be one of them.
                Value taken(std::forward<V>(value));
                own = addOwnValue(std::move(taken));
                s = slotData();
            }
            if (!last) {
                addOwnSlot(at, quint8(own));
            } else {
                if (s->numberCount == s->numberRoom) {
                    setRoom(s->ownRoom, std::min(size_t(s->numberRoom) + kMoreRoom, size_t(s->layout->size())), s->commonRoom);
                    s = slotData();
                }
                s->ownNumbers()[s->numberCount++] = quint8(own);
                s->ownBits()[at >> 6] |= Slots::bit(at);
            }
        }
    }
    // Fetched again, as the calls above may have moved the block.
    slotData()->presentBits()[at >> 6] |= Slots::bit(at);
    return isDefault;
}

// Adds without looking for the key: in a plain dictionary a repeated key gives a second pair, and
// find() keeps returning the first. A key the layout knows goes to its slot.
void Dict::append(const QString& key, Value value)
{
    if (d && d->layout) {
        const qsizetype slot = d->layout->indexOf(key);
        if (slot >= 0) {
            appendSlot(slot, std::move(value));
            return;
        }
    }
    Data* data = detach();
    if (!data->layout) {
        static_cast<Plain*>(data)->entries.emplace_back(key, std::move(value));
        return;
    }
    Slots* s = slotData();
    Extra& x = makeOrdered(*s);
    x.entries.emplace_back(key, std::move(value));
    // The code of the pair just added: the layout's size plus its index.
    Extra::putLast(*s, quint32(size_t(s->layout->size()) + x.entries.size() - 1));
}

// The value of a key for changing, put in as Null if absent. The reference holds until the
// dictionary is changed, copied or destroyed.
Value& Dict::ref(const QString& key)
{
    Data* data = detach();
    const qsizetype slot = data->layout ? data->layout->indexOf(key) : -1;
    if (slot >= 0 && slotData()->hasSlot(size_t(slot)))
        return held(slot);
    if (std::vector<Entry>* entries = pairs())
        for (Entry& e : *entries)
            if (e.first == key)
                return e.second;
    append(key, Value());
    // A key with a slot was placed in it by append(), since neither the slot nor a pair held the
    // key; any other key is the last pair.
    if (slot >= 0 && slotData()->hasSlot(size_t(slot)))
        return held(slot);
    return pairs()->back().second;
}

// A present slot goes through store(), so its new value can return to the default or a common one.
// Other keys go through ref(), which adds them at the end or finds their pair.
void Dict::set(const QString& key, Value value)
{
    if (d && d->layout) {
        const qsizetype slot = d->layout->indexOf(key);
        if (slot >= 0 && slotData()->hasSlot(size_t(slot))) {
            detach();
            store(slot, std::move(value));
            return;
        }
    }
    ref(key) = std::move(value);
}

// Removes the first entry of the key; a second one among the pairs stays and is found from then
// on. Looking first avoids copying a shared block when there is nothing to remove.
bool Dict::remove(const QString& key)
{
    if (!find(key))
        return false;
    Data* data = detach();
    if (data->layout) {
        Slots* s = slotData();
        const qsizetype slot = s->layout->indexOf(key);
        if (slot >= 0 && s->hasSlot(size_t(slot))) {
            if (s->isOwn(size_t(slot)))
                removeOwn(size_t(slot));
            else if (s->isCommon(size_t(slot)))
                removeCommon(size_t(slot));
            // The number was dropped above, while the slot's bits still told where it was; the
            // code goes only if the slot has one.
            s->presentBits()[size_t(slot) >> 6] &= ~Slots::bit(size_t(slot));
            if (s->extra && (s->extra->movedBits()[size_t(slot) >> 6] & Slots::bit(size_t(slot))))
                Extra::take(*s, quint32(slot));
            return true;
        }
    }
    // Not null here: find() saw the key, and it was not in a slot.
    std::vector<Entry>& entries = *pairs();
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.first == key; });
    const size_t index = size_t(it - entries.begin());
    entries.erase(it);
    // The pairs after the erased one have moved down, and take() lowers their codes to match.
    if (data->layout)
        Extra::take(*slotData(), quint32(size_t(data->layout->size()) + index));
    return true;
}

// Cuts the spare room of an unshared block. A shared one is left alone, since other dictionaries
// refer to it at its present address.
void Dict::squeeze()
{
    if (!d || d->ref.load(std::memory_order_acquire) > 1)
        return;
    if (!d->layout) {
        static_cast<Plain*>(d)->entries.shrink_to_fit();
        return;
    }
    const Slots* s = slotData();
    if (s->ownRoom != s->ownCount || s->numberRoom != s->numberCount || s->commonRoom != s->commonCount)
        setRoom(s->ownCount, s->numberCount, s->commonCount);
    if (slotData()->extra)
        Extra::squeeze(*slotData());
}

// Hands the content over in a block of exact size. An unshared layout block stays here, emptied
// but with its room, ready to be filled with the next record; in the other cases this dictionary
// gives its block away and is left with none.
Dict Dict::takeSqueezed()
{
    Dict out;
    if (!d || !d->layout || d->ref.load(std::memory_order_acquire) > 1) {
        out.d = std::exchange(d, nullptr);
        out.squeeze();
        return out;
    }
    Slots* from = slotData();
    Slots* s = makeSlots(from->layout, from->ownCount, from->numberCount, from->commonCount);
    // The own values move as bytes: the old block forgets them rather than destroy them.
    std::memcpy(static_cast<void*>(s->presentBits()), from->presentBits(), 3 * s->words() * sizeof(quint64));
    std::memcpy(static_cast<void*>(s->own()), static_cast<const void*>(from->own()), from->ownCount * sizeof(Value));
    s->ownCount = from->ownCount;
    std::memcpy(s->ownNumbers(), from->ownNumbers(), from->numberCount);
    s->numberCount = from->numberCount;
    std::memcpy(s->commonNumbers(), from->commonNumbers(), from->commonCount);
    s->commonCount = from->commonCount;
    s->extra = std::exchange(from->extra, nullptr);
    // With the counts at 0 the old block no longer destroys values whose bytes now belong to the
    // new one.
    from->ownCount = 0;
    from->numberCount = 0;
    from->commonCount = 0;
    std::memset(static_cast<void*>(from->presentBits()), 0, 3 * from->words() * sizeof(quint64));
    out.d = s;
    if (s->extra)
        Extra::squeeze(*s);
    return out;
}

Dict::Footprint Dict::footprint() const
{
    Footprint f;
    f.block = d;
    if (d && d->layout) {
        f.ownValues = d->ownCount;
        f.ownRoom = d->ownRoom;
        f.commonValues = slotData()->commonCount;
        f.extra = slotData()->extra;
    }
    return f;
}

// A key held both in its slot and as a pair counts twice, as it does in iteration.
qsizetype Dict::size() const
{
    if (!d)
        return 0;
    if (!d->layout)
        return qsizetype(static_cast<Plain*>(d)->entries.size());
    const Slots* s = slotData();
    return qsizetype(s->present() + (s->extra ? s->extra->entries.size() : 0));
}

QStringList Dict::keys() const
{
    QStringList out;
    out.reserve(size());
    for (const auto& e : *this)
        out << e.first;
    return out;
}

// For plain dictionaries; a layout block gets its room when made and grows by itself.
void Dict::reserve(qsizetype n)
{
    if (!d || !d->layout)
        static_cast<Plain*>(detach())->entries.reserve(size_t(n));
}

// The layout stays, with a fresh block of the usual first rooms. Dictionaries that shared the old
// block keep their content.
void Dict::clear()
{
    if (const DictLayout* l = layout())
        l->noteChange();
    *this = Dict(layout());
}

// Order counts: the same pairs in another order are not equal. The two sides may be stored
// differently, one plain and one with a layout, as only keys and values are compared.
bool Dict::operator==(const Dict& other) const
{
    if (d == other.d)
        return true;
    if (size() != other.size())
        return false;
    auto a = begin(), b = other.begin();
    for (const auto ae = end(); a != ae; ++a, ++b) {
        const EntryRef x = *a, y = *b;
        if (x.first != y.first || x.second != y.second)
            return false;
    }
    return true;
}

// ---- Value --------------------------------------------------------------------

Value Value::string(const QString& s)
{
    // Only a text with characters gets a block. The flag keeps a null QString apart from an empty
    // one, so toString() can return what was put in.
    Value v;
    v.m_kind = quint8(Kind::String);
    if (s.isEmpty())
        v.m_flags = s.isNull() ? kNullText : 0; // the empty texts need no block
    else
        v.m_u.chars = textBlock(s);
    return v;
}

Value Value::float32(float f)
{
    Value v;
    v.m_kind = quint8(Kind::Float);
    v.m_u.f = f;
    return v;
}

Value Value::real(double d)
{
    Value v;
    v.m_kind = quint8(Kind::Double);
    v.m_u.d = d;
    return v;
}

Value Value::int32(qint32 i)
{
    Value v;
    v.m_kind = quint8(Kind::Int32);
    v.m_u.i = i;
    return v;
}

Value Value::int64(qint64 i)
{
    Value v;
    v.m_kind = quint8(Kind::Int64);
    v.m_u.l = i;
    return v;
}

Value Value::boolean(bool b)
{
    Value v;
    v.m_kind = quint8(Kind::Bool);
    v.m_u.b = b;
    return v;
}

Value Value::date(Date d)
{
    Value v;
    v.m_kind = quint8(Kind::Date);
    v.m_u.d = d.seconds;
    return v;
}

Value Value::image(const QString& name)
{
    // An empty name gets no block, and imageName() then returns a null QString.
    Value v;
    v.m_kind = quint8(Kind::Image);
    if (!name.isEmpty())
        v.m_u.chars = textBlock(name);
    return v;
}

Value Value::data(const QByteArray& d)
{
    Value v;
    v.m_kind = quint8(Kind::Data);
    v.m_u.box = new DataBox(d);
    return v;
}

Value Value::array(Array a)
{
    Value v;
    v.m_kind = quint8(Kind::Array);
    v.m_u.box = new ArrayBox(std::move(a));
    return v;
}

Value Value::dict(Dict d)
{
    Value v;
    v.m_kind = quint8(Kind::Dict);
    // The dictionary is built right in the union's storage, without a box: sharing and copying are
    // its own business.
    new (&v.m_u.bits) Dict(std::move(d));
    return v;
}

Value Value::uid(quint64 index)
{
    Value v;
    v.m_kind = quint8(Kind::Uid);
    v.m_u.bits = index;
    return v;
}

// Reads the number a text begins with and ignores the rest: "  -12.5e3px" gives -12500, "1.2.3"
// gives 1.2, and "px" gives 0.
double Value::leadingNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r'))
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    // isDigit() also accepts the digits of other scripts, so the bound limits it to ASCII.
    while (i < n && text[i].isDigit() && text[i].unicode() < 0x80) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9') {
            ++i;
            ++digits;
        }
    }
    // A sign or a point alone is not a number; digits on either side of the point will do.
    if (digits == 0)
        return 0.0;
    // The exponent joins only if it has a digit: "12e" and "12e+" are read as 12.
    qsizetype end = i;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        qsizetype expDigits = 0;
        while (j < n && text[j].unicode() >= '0' && text[j].unicode() <= '9') {
            ++j;
            ++expDigits;
        }
        if (expDigits > 0)
            end = j;
    }
    bool ok = false;
    const double v = text.mid(start, end - start).toString().toDouble(&ok);
    return ok ? v : 0.0;
}

// By way of a double, so an exponent counts and the fraction is cut off: "1e3" gives 1000, "-7.9"
// gives -7.
qint64 Value::leadingInteger(QStringView text)
{
    return truncatedInteger(leadingNumber(text));
}

// Only for texts: other kinds give a null QString, and numbers are written out by displayText().
QString Value::toString() const
{
    if (kind() != Kind::String)
        return {};
    if (m_u.chars)
        return textOf(m_u.chars);
    return (m_flags & kNullText) ? QString() : emptyText();
}

double Value::toDouble() const
{
    switch (kind()) {
    case Kind::Float: return double(m_u.f);
    case Kind::Double: return m_u.d;
    case Kind::Int32: return double(m_u.i);
    case Kind::Int64: return double(m_u.l);
    case Kind::Bool: return m_u.b ? 1.0 : 0.0;
    case Kind::String: return leadingNumber(textView());
    default: return 0.0;
    }
}

float Value::toFloat() const
{
    if (kind() == Kind::Float)
        return m_u.f;
    return float(toDouble());
}

qint64 Value::toInt64() const
{
    switch (kind()) {
    case Kind::Int32: return m_u.i;
    case Kind::Int64: return m_u.l;
    case Kind::Bool: return m_u.b ? 1 : 0;
    case Kind::String: return leadingInteger(textView());
    case Kind::Float:
    case Kind::Double: return truncatedInteger(toDouble());
    default: return 0;
    }
}

// Holds at the limits instead of wrapping: 3000000000 gives 2147483647.
qint32 Value::toInt() const
{
    const qint64 v = toInt64();
    if (v > std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    if (v < std::numeric_limits<qint32>::min())
        return std::numeric_limits<qint32>::min();
    return qint32(v);
}

// Texts are false whatever they say, unlike in toInt64(), which reads their number. A NaN is true,
// as it differs from 0.
bool Value::toBool() const
{
    switch (kind()) {
    case Kind::Bool: return m_u.b;
    case Kind::Float: return m_u.f != 0.0f;
    case Kind::Double: return m_u.d != 0.0;
    case Kind::Int32: return m_u.i != 0;
    case Kind::Int64: return m_u.l != 0;
    default: return false;
    }
}

std::optional<Date> Value::toDate() const
{
    if (kind() == Kind::Date)
        return Date{m_u.d};
    return std::nullopt;
}

QString Value::imageName() const
{
    if (kind() == Kind::Image && m_u.chars)
        return textOf(m_u.chars);
    return {};
}

QByteArray Value::toData() const
{
    if (kind() == Kind::Data)
        return box<DataBox>()->value;
    return {};
}

// 0 is also a possible index, so check the kind where the difference matters.
quint64 Value::uidIndex() const
{
    return kind() == Kind::Uid ? m_u.bits : 0;
}

// Another kind gives one shared empty array. The reference to a real one holds only while its box
// lives.
const Array& Value::toArray() const
{
    static const Array empty;
    return kind() == Kind::Array ? box<ArrayBox>()->value : empty;
}

const Dict& Value::toDict() const
{
    static const Dict empty;
    return kind() == Kind::Dict ? dictSlot() : empty;
}

// A value of another kind becomes an empty array, losing what it held. Fetch the reference anew
// after copying the value: the copy shares the box, and writing through an older reference would
// change both.
Array& Value::mutableArray()
{
    if (kind() != Kind::Array) {
        *this = array(Array());
    } else if (m_u.box->ref.load(std::memory_order_acquire) > 1) {
        // Shared: this value gets its own copy before it changes.
        *this = array(box<ArrayBox>()->value);
    }
    return box<ArrayBox>()->value;
}

Dict& Value::mutableDict()
{
    // The dictionary copies its pairs itself when it is shared and changed.
    if (kind() != Kind::Dict)
        *this = dict(Dict());
    return dictSlot();
}

QString Value::displayText() const
{
    switch (kind()) {
    case Kind::String: return toString();
    // 9 digits for a float and 17 for a double are enough to read the same number back; the cost
    // is that 0.1f shows as 0.100000001.
    case Kind::Float: return QString::number(double(m_u.f), 'g', 9);
    case Kind::Double: return QString::number(m_u.d, 'g', 17);
    case Kind::Int32: return QString::number(m_u.i);
    case Kind::Int64: return QString::number(m_u.l);
    case Kind::Bool: return m_u.b ? QStringLiteral("1") : QStringLiteral("0");
    default: return {};
    }
}

// Kinds must match exactly: an Int32 of 1 is not equal to an Int64 or a Double of 1. Sharing a box
// settles equality without walking through the content.
bool Value::operator==(const Value& other) const
{
    if (kind() != other.kind())
        return false;
    switch (kind()) {
    case Kind::Null: return true;
    case Kind::String:
    case Kind::Image: return chars() == other.chars();
    case Kind::Data: return m_u.box == other.m_u.box || toData() == other.toData();
    case Kind::Array: return m_u.box == other.m_u.box || toArray() == other.toArray();
    case Kind::Dict: return toDict() == other.toDict();
    // Compare the bits so that -0 and +0 (and NaNs) are told apart.
    case Kind::Float: return std::memcmp(&m_u.f, &other.m_u.f, sizeof m_u.f) == 0;
    case Kind::Double: return std::memcmp(&m_u.d, &other.m_u.d, sizeof m_u.d) == 0;
    // Compared as numbers, unlike Float and Double above: -0 and +0 are the same date, and a NaN
    // date is not equal even to itself.
    case Kind::Date: return m_u.d == other.m_u.d;
    case Kind::Int32: return m_u.i == other.m_u.i;
    case Kind::Int64: return m_u.l == other.m_u.l;
    case Kind::Bool: return m_u.b == other.m_u.b;
    case Kind::Uid: return m_u.bits == other.m_u.bits;
    }
    return false;
}

QString kindName(Value::Kind kind)
{
    // Indexed by the kind's number, so the names must follow the order of Value::Kind, and a new
    // kind needs its name here.
    static const char* names[] = {"null", "text", "float", "double", "int32", "int64", "bool",
                                  "date", "image", "data", "array", "dictionary", "uid"};
    return QString::fromLatin1(names[int(kind)]);
}

// For reading by people, not for parsing: quotes inside a text are not escaped. Arrays and
// dictionaries are written recursively, and a key held twice appears twice.
QString debugString(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null: return QStringLiteral("null");
    case Value::Kind::String: return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    case Value::Kind::Date: return QStringLiteral("date(%1)").arg(v.toDate()->seconds, 0, 'g', 17);
    case Value::Kind::Image: return QStringLiteral("image(%1)").arg(v.imageName());
    case Value::Kind::Data: return QStringLiteral("data(%1 bytes)").arg(v.toData().size());
    case Value::Kind::Uid: return QStringLiteral("uid(%1)").arg(v.uidIndex());
    case Value::Kind::Array: {
        QStringList parts;
        for (const auto& e : v.toArray())
            parts << debugString(e);
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case Value::Kind::Dict: {
        QStringList parts;
        for (const auto& [k, e] : v.toDict())
            parts << k + QStringLiteral(": ") + debugString(e);
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    // Float, Double, Int32, Int64 and Bool, written with their kind so that equal-looking numbers
    // can be told apart: int32(5), int64(5).
    default: return kindName(v.kind()) + QLatin1Char('(') + v.displayText() + QLatin1Char(')');
    }
}

} // namespace selvano
