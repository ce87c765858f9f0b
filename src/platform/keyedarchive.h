#pragma once
// The published keyed-archiver form: a binary property list
//   {"$archiver": "NSKeyedArchiver", "$version": 100000, "$top": {"root": UID},
//    "$objects": ["$null", ...]}
// in which every archived object is a dictionary whose "$class" points at
// {"$classname": NAME, "$classes": [NAME, ..., "NSObject"]}.
//
// Plain values are written the way the platform writes them: texts as strings,
// numbers as integers, reals or booleans, dates as NSDate with NS.time, data as
// data, arrays as NSMutableArray, dictionaries as NSMutableDictionary, images as
// an NSImage holding the image's name. Other objects (the records) are written by
// their owners through addObject().
#include "platform/bplist.h"
#include "platform/keyedarchiveobjects.h"
#include "platform/result.h"
#include "platform/value.h"

#include <QHash>
#include <QStringList>

#include <bit>
#include <memory>

#include <unordered_map>
#include <utility>
#include <vector>

namespace selvano {

class KeyedArchiver {
public:
    using Uid = quint32; // index into $objects; 0 is "$null"

    KeyedArchiver();

    Uid encode(const Value& v);
    Uid encodeDict(const Dict& d);
    Uid encodeArrayOfUids(const std::vector<Uid>& uids);
    Uid encodeDictOfUids(const std::vector<std::pair<QString, Uid>>& entries);
    // An object of the given class chain (most derived first, "NSObject" is appended).
    Uid addObject(const QString& className, const QStringList& superclasses,
                  const std::vector<std::pair<QString, Uid>>& fields);

    // Objects written once and referred to again wherever they appear (records shared
    // between lists): the uid an object was written as, 0 when not yet written.
    Uid knownObject(const void* identity) const;
    void rememberObject(const void* identity, Uid uid);

    // Room for an archive of about this many bytes, taken at once (see BinaryPlistWriter::reserve).
    void reserve(size_t bytes) { m_writer.reserve(bytes); }

    // The finished archive with $top {topKey: root}. The archiver starts afresh afterwards.
    QByteArray finish(Uid root, const QString& topKey = QStringLiteral("root"));

    // Writes the archive into the empty file open as fd rather than into memory (see
    // BinaryPlistWriter::mapToFile). False when the file cannot be mapped: the archive is then
    // built in memory.
    bool writeInto(int fd) { return m_writer.mapToFile(fd); }
    // Ends an archive given a file with writeInto(): the file then holds the bytes finish()
    // would give. The archiver starts afresh afterwards.
    Status finishFile(Uid root, const QString& topKey = QStringLiteral("root"));

private:
    using Ref = BinaryPlistWriter::Ref;
    static constexpr Uid kNoUid = ~Uid(0);
    static constexpr size_t kRemembered = 256; // dictionary positions whose last key and value are kept

    Uid classUid(const QString& className, const QStringList& superclasses);
    Ref addTop(Uid root, const QString& topKey);
    Uid arrayClass();
    Uid dictionaryClass();
    Uid addPlain(Ref ref); // a leaf shared by value: `ref` is what the writer's last add call gave
    Uid addContainer(Ref ref);
    // The UID leaf that refers to the text `key`, as the i-th key of a dictionary.
    Ref keyRef(size_t i, const QString& key);
    template <class KeyAt, class UidAt>
    Uid encodeKeyedDict(size_t count, KeyAt keyAt, UidAt uidAt);

    BinaryPlistWriter m_writer;
    std::vector<Ref> m_objects;  // $objects, by uid
    // Few classes and icons, asked for once per object: a short list is quicker than hashing.
    std::vector<std::pair<QString, Uid>> m_classUids;
    QHash<quint64, Uid> m_dateUids;
    QHash<QString, Uid> m_imageUids;
    std::pair<QString, Uid> m_lastImage{QString(), 0}; // records in a row mostly hold the same icon
    Ref m_classKey, m_nsKeys, m_nsObjects;
    Uid m_arrayClass = 0, m_dictionaryClass = 0; // 0 until first used
    // The keys of the last dictionary at each position: records repeat the same keys in the same order.
    std::vector<std::pair<QString, Ref>> m_keyCache;
    // The plain value last encoded at each position of a dictionary, with its uid:
    // most keys of a record hold the same default as in the record before.
    std::vector<std::pair<Value, Uid>> m_valueCache;
    std::vector<Uid> m_uidStack; // element uids of the dictionaries being encoded, innermost last
    std::vector<const QString*> m_keyStack; // their keys
    // The objects remembered, by identity: open addressing in two arrays (identities, uids) of a
    // power-of-two size, at most seven eighths full; a large book remembers every record, and a
    // node per record would cost three times as much.
    size_t objectSlot(const void* identity) const;
    void growObjects();
    std::vector<const void*> m_objectIds;
    std::vector<Uid> m_objectUids;
    size_t m_objectCount = 0;
    std::vector<Ref> m_keyRefs, m_valueRefs;
};

// Reads a keyed archive. Plain values are decoded by decode(); the owners of
// other classes walk their objects with className() and references().
//
// Objects are read from the bytes when they are asked for, and every object is
// checked when it is first read: a broken or hostile file gives an error (or,
// where no error can be given, an object without class or fields), never a crash.
//
// The cost is linear in the file: every object is decoded once, and an object
// referred to from several places is shared, as the file says, never decoded
// again. What the shared objects add up to is still counted: every key and
// element examined and the whole size of every shared value each time it is
// used again count against a budget proportional to the file, and an object
// that contains itself is refused. A file that exceeds the budget gives the
// error "too many objects".
//
// Finding the objects and checking them as they are first used is
// KeyedArchiveObjects' (platform/keyedarchiveobjects.h): top(), field(),
// identity() and errorFor() are there.
//
// Not for use from several threads at once.
class KeyedUnarchiver : public KeyedArchiveObjects {
public:
    // Checks the form; an error names what is wrong.
    Status open(const QByteArray& bytes);

    // "$classname" of an object, empty for plain values (strings, numbers, data).
    QString className(Uid uid) const;
    // The uid a field that must hold an object refers to: 0 when absent or nil, an
    // error when it holds anything but a reference within the archive.
    Result<Uid> reference(Uid object, const QString& key) const;
    // reference() for several fields at once, in one pass over the object: the uid of
    // each name, 0 where absent or nil.
    Result<std::vector<Uid>> references(Uid object, const QStringList& names) const;

    bool isArray(Uid uid) const;
    bool isDictionary(Uid uid) const;
    // Elements of an NSArray / NSMutableArray.
    Result<std::vector<Uid>> arrayElements(Uid uid) const;
    // Keys and element uids of an NSDictionary / NSMutableDictionary.
    Result<std::vector<std::pair<QString, Uid>>> dictionaryEntries(Uid uid) const;

    // Decodes a plain value tree: texts, numbers, data, dates, images, arrays and
    // dictionaries of such. Any other class is an error.
    Result<Value> decode(Uid uid, int depth = 0) const;
    // Decodes an NSDictionary / NSMutableDictionary as decode() does, straight into a dictionary.
    Result<Dict> decodeDictionary(Uid uid, int depth = 0) const;
    // As decodeDictionary(), into a dictionary with the given layout.
    Result<Dict> decodeDictionaryWithLayout(Uid uid, const DictLayout* layout, int depth = 0) const;
    // As decodeDictionaryWithLayout(), for a caller that takes the dictionary over (a record its
    // properties): the reader does not keep it, so that it is not held twice. Asked for again, it is
    // decoded once more and kept from then on. *weight gets what weight() would give.
    Result<Dict> takeDictionary(Uid uid, const DictLayout* layout, quint64* weight) const;

    // What an array or dictionary object holds as stored: objects whose elements are the very
    // same stored list give the same number (lists of them decode to equal values, so a reader
    // decodes them once). 0 for other objects.
    quint64 contentIdentity(Uid uid) const;
    // The size of what was decoded from a uid, counted as the budget counts it: 1 for a
    // plain value, more for an array or dictionary; 0 for nil or what was not decoded.
    quint64 weight(Uid uid) const;
    // How deep a decoded value nests (0 for plain values, nil and what was not decoded).
    int height(Uid uid) const;
    // Counts work of the caller (objects it built from the file, shared ones again each
    // time they are used) against the budget; false once the budget is spent.
    bool charge(quint64 n) const { return visit(n); }

    // A number one caller keeps for each object of a class decode() does not read (a record),
    // in the place of the decoded value such an object never has: it costs the caller no table
    // of its own. takeMarks() hands them to the first caller that asks (true) and to no later
    // one (false), so that no caller ever finds another one's numbers. mark() is 0 until set;
    // setMark() keeps nothing (false) for an object of another class, nil or out of range.
    bool takeMarks() const { return !std::exchange(m_marksTaken, true); }
    quint32 mark(Uid uid) const
    {
        // Only setMark() writes here for what is never decoded and kept (which has its memo here).
        return uid != 0 && uid < count() && !isDone(m_state[canon(uid)]) ? slotValue(canon(uid), kMarkSlot) : 0;
    }
    bool setMark(Uid uid, quint32 mark) const;

    static constexpr int kMaxDepth = 256;

private:
    enum class ClassKind : quint8 { None, Other, Array, Dictionary, String, Date, Image, Data };
    struct ClassInfo {
        QString name;
        ClassKind kind = ClassKind::None;
    };
    // How far an object was decoded. kTaken: decoded for a caller that took it over (kept nowhere).
    // Decoded and kept: kDone for a text, list, dictionary, data or image, a state of its own for
    // each kind of number (and for nil), which its memo does not tell: kDoneNumber and the kind
    // for a memo in eight bytes, kDoneSmall and the kind for one in four.
    enum : quint8 { kUnread, kBusy, kTaken, kDone, kDoneNumber, kDoneNull = kDoneNumber + 6, kDoneSmall };
    static bool isDone(quint8 state) { return state >= kDone; }
    static bool isSmall(quint8 state) { return state >= kDoneSmall; }
    // The class of an object in m_classOf: an index into m_classes below kManyClasses.
    enum : quint8 { kManyClasses = 0xfd, kNoClass = 0xfe, kClassUnread = 0xff };
    // What an object was decoded to, once (a memo). Its weight and height are 1 and 0, but for a
    // list or dictionary (m_containerSizes).
    //
    // Items in blocks that stay in place while more are added: 2^first, twice as many, … up to
    // 2^last items, then 2^last each. The large ones come straight from the system and go back
    // to it when the reader is done, rather than leave holes between the values read.
    template <typename T, int kFirstBits, int kLastBits>
    class Blocks {
    public:
        Blocks() = default;
        Blocks(Blocks&& other) noexcept : m_blocks(std::move(other.m_blocks)), m_size(std::exchange(other.m_size, 0)) {}
        Blocks& operator=(Blocks&& other) noexcept
        {
            m_blocks = std::move(other.m_blocks);
            m_size = std::exchange(other.m_size, 0);
            return *this;
        }
        quint32 size() const { return m_size; }
        Q_ALWAYS_INLINE T& operator[](quint32 i) const
        {
            if (i < kSmall) {
                const quint32 block = quint32(std::bit_width((i >> kFirstBits) + 1) - 1);
                return m_blocks[block][i - (((1u << block) - 1) << kFirstBits)];
            }
            const quint32 j = i - kSmall;
            return m_blocks[kDoublings + (j >> kLastBits)][j & ((1u << kLastBits) - 1)];
        }
        // Calls f with every item, in order.
        template <typename F>
        void forEach(F f) const
        {
            quint32 left = m_size;
            for (size_t block = 0; left != 0; ++block) {
                const quint32 n = std::min<quint32>(left, 1u << (kFirstBits + std::min<quint32>(quint32(block), kDoublings)));
                for (quint32 i = 0; i < n; ++i)
                    f(m_blocks[block][i]);
                left -= n;
            }
        }
        // The index of a new item.
        Q_ALWAYS_INLINE quint32 add()
        {
            const quint32 i = m_size;
            const size_t block = i < kSmall ? size_t(std::bit_width((i >> kFirstBits) + 1) - 1)
                                            : size_t(kDoublings + ((i - kSmall) >> kLastBits));
            if (block == m_blocks.size())
                grow(block);
            ++m_size;
            return i;
        }

    private:
        Q_NEVER_INLINE void grow(size_t block)
        {
            m_blocks.push_back(std::make_unique<T[]>(size_t(1) << (kFirstBits + std::min<size_t>(block, kDoublings))));
        }
        static constexpr quint32 kDoublings = kLastBits - kFirstBits;
        static constexpr quint32 kSmall = ((1u << kDoublings) - 1) << kFirstBits; // items in the growing blocks
        std::vector<std::unique_ptr<T[]>> m_blocks;
        quint32 m_size = 0;
    };
    // The state of a number, boolean, date (kDoneNumber and its kind) or nil decoded and kept;
    // kDone for anything else. (keep() makes it kDoneSmall and the kind where four bytes hold it.)
    static quint8 doneState(Value::Kind k)
    {
        switch (k) {
        case Value::Kind::Float:
        case Value::Kind::Double:
        case Value::Kind::Int32:
        case Value::Kind::Int64:
        case Value::Kind::Bool:
        case Value::Kind::Date: return quint8(kDoneNumber + int(k) - int(Value::Kind::Float));
        case Value::Kind::Null: return kDoneNull;
        default: return kDone;
        }
    }
    // A memo of a text is one word: its block, with a count taken (see
    // ValueStorage::takeTextWord()); that of a list, a dictionary, data or an image is
    // kOtherMemo and the index of its value in m_values. A number's, boolean's or date's is
    // its eight bytes in m_numbers, or four in m_smallMemos (its kind is in its state); nil
    // has none.
    static constexpr quintptr kOtherMemo = 1;
    // The memos, in blocks; a text's gives back its count of the block when the reader is done.
    class Memos {
    public:
        Memos() = default;
        Memos(Memos&& other) noexcept : m_words(std::move(other.m_words)) {}
        Memos& operator=(Memos&& other) noexcept
        {
            if (this != &other) {
                release();
                m_words = std::move(other.m_words);
            }
            return *this;
        }
        ~Memos() { release(); }
        quint32 size() const { return m_words.size(); }
        Q_ALWAYS_INLINE quintptr operator[](quint32 i) const { return m_words[i]; }
        // The index of a new memo; a text's word holds a count of its block (given back here).
        quint32 add(quintptr word)
        {
            const quint32 i = m_words.add();
            m_words[i] = word;
            return i;
        }

    private:
        void release() noexcept
        {
            m_words.forEach([](quintptr word) {
                if (!(word & kOtherMemo))
                    ValueStorage::dropTextWord(word);
            });
            m_words = Blocks<quintptr, 10, 15>();
        }
        Blocks<quintptr, 10, 15> m_words;
    };
    // The word of a key's text in KeyAt when there is none.
    static constexpr quintptr kNoText = 1;
    struct ContainerSize {
        quint32 weight = 0; // stops at its largest value: far beyond any budget
        quint16 height = 0;
    };
    // The key at a position of the dictionaries read last.
    struct KeyAt {
        quint64 ref = ~quint64(0);
        quintptr text = kNoText; // its text's memo (a text word, no count of its own)
        const DictLayout* layout = nullptr;
        qsizetype slot = -1;
    };

    const ClassInfo& classOf(Uid uid) const;
    bool isMarkable(Uid uid) const { return uid != 0 && uid < count() && kindOf(uid) == ClassKind::Other; }
    ClassKind kindOf(Uid uid) const { return classOf(uid).kind; }
    Result<QString> decodeString(Uid uid) const;
    // A text object (a string or an NSString), read once: `word` gets its memo (a text word,
    // valid as long as the reader; see ValueStorage::takeTextWord()).
    bool text(Uid uid, quintptr& word, QString& error) const;
    static QString textOfWord(quintptr word)
    {
        Value v;
        v.setTextWord(word);
        return v.toString();
    }
    bool decodeValue(Uid uid, int depth, Value& out, QString& error) const;
    // A dictionary decoded once (with the given layout); shared by every later use.
    // keep: false for a caller that takes the dictionary over (see takeDictionary()); *weight
    // then gets its weight.
    bool decodeDict(Uid uid, const DictLayout* layout, int depth, Dict& out, QString& error, bool keep = true,
                    quint64* weight = nullptr) const;
    // Reads a dictionary object into `out`, made here with the layout (null: none).
    bool decodeDictionaryInto(Uid uid, const DictLayout* layout, int depth, Dict& out, quint64& weight, int& height,
                              QString& error) const;
    // The keys and elements arrays of a dictionary object.
    bool dictionaryArrays(Uid uid, Object& keys, Object& objects, QString& error) const;
    // The uid held by the stored reference `ref` (a uid object of the file); false when it holds
    // none. Kept once read (m_uidOfRef).
    Q_ALWAYS_INLINE bool uidOfRef(quint64 ref, Uid& uid) const
    {
        if ((ref >> 1) < m_uidOfRef.size()) {
            if (const quint32 d = (m_uidOfRef[size_t(ref >> 1)] >> ((ref & 1) << 2)) & 0xf) {
                uid = Uid(m_uidBase[size_t(ref >> kUidBlockBits)]) + d - 1;
                return true;
            }
        }
        return readUidOfRef(ref, uid);
    }
    bool readUidOfRef(quint64 ref, Uid& uid) const;
    void keepUidOfRef(quint64 ref, quint32 uid) const;
    bool entryAt(Uid uid, const Object& keys, const Object& objects, quint64 i, Uid& key, Uid& element, QString& error) const;
    bool elementAt(Uid uid, const Object& array, quint64 i, Uid& element, QString& error) const;
    quint8& stateOf(Uid uid) const { return m_state[canon(uid)]; }
    // What an object was decoded to and kept (isDone()): its memo, or a text, number or date
    // made in `scratch`; null for the others. (An object of a class decode() does not read is
    // never kept: its place holds the caller's mark.)
    Q_ALWAYS_INLINE const Value* memoOf(Uid uid, Value& scratch) const
    {
        const quint32 id = canon(uid);
        const quint8 state = m_state[id];
        if (!isDone(state))
            return nullptr;
        if (state == kDoneNull) {
            scratch = Value();
            return &scratch;
        }
        if (isSmall(state)) {
            const quint32 i = slotValue(id, kSmallSlot);
            Q_ASSERT(i != 0);
            scratch = smallNumberOf(Value::Kind(int(Value::Kind::Float) + state - kDoneSmall), m_smallMemos[i - 1]);
            return &scratch;
        }
        if (state != kDone) {
            const quint32 i = slotValue(id, kNumberSlot);
            Q_ASSERT(i != 0);
            scratch = numberOf(Value::Kind(int(Value::Kind::Float) + state - kDoneNumber), m_numbers[i - 1]);
            return &scratch;
        }
        const quint32 i = slotValue(id, kMemoSlot);
        Q_ASSERT(i != 0);
        const quintptr word = m_memos[i - 1];
        if (word & kOtherMemo)
            return &m_values[quint32(word >> 1)];
        scratch.setTextWord(word);
        return &scratch;
    }
    static Value numberOf(Value::Kind kind, quint64 bits);
    static Value smallNumberOf(Value::Kind kind, quint32 bits);
    // The memo of an object whose text was kept (a text word); false for the others.
    bool keptText(Uid uid, quintptr& word) const
    {
        const quint32 id = canon(uid);
        if (m_state[id] != kDone)
            return false;
        const quint32 i = slotValue(id, kMemoSlot);
        if (!i || (m_memos[i - 1] & kOtherMemo))
            return false;
        word = m_memos[i - 1];
        return true;
    }
    // Whether what an object was decoded to and kept is a list or dictionary.
    Q_ALWAYS_INLINE bool keptContainer(Uid uid) const
    {
        const quint32 id = canon(uid);
        if (m_state[id] != kDone)
            return false;
        const quint32 i = slotValue(id, kMemoSlot);
        if (!i)
            return false;
        const quintptr word = m_memos[i - 1];
        if (!(word & kOtherMemo))
            return false;
        const Value::Kind k = m_values[quint32(word >> 1)].kind();
        return k == Value::Kind::Dict || k == Value::Kind::Array;
    }
    // Keeps what an object was decoded to: a text or number in a word, nil in its state alone,
    // anything else as it is. The state it is kept in (isDone()).
    quint8 keep(Uid uid, const Value& v) const;
    // The memo of an object that is kept as it is (a container, data, an image), to be filled.
    Value& keepValue(Uid uid) const;
    // The memo of a text object; its word.
    quintptr keepText(Uid uid, const Value& text) const;
    // The weight and height of what an object was decoded to and kept (see weight(), height()).
    quint32 memoWeight(Uid uid) const;
    int memoHeight(Uid uid) const;
    void setContainerSize(Uid uid, quint64 weight, int height) const;
    // Another object with the same content decoded before (or being decoded): its decoded
    // value taken over (the caller checks and counts it as any value used again). False with
    // the error when the other one is still being decoded (a cycle); `taken` tells. One that was
    // taken over by a caller is decoded again (with `layout`, the one asked for) and kept.
    bool takeSameContent(Uid uid, const DictLayout* layout, int depth, bool& taken, QString& error) const;
    // Turns the marks of m_storedSeen into m_firstByStored.
    void rememberFirstByStored() const;
    // Counts objects visited; false once a file makes the reader visit far more than it holds.
    bool visit(quint64 n) const
    {
        m_visits += n;
        return m_visits <= m_visitLimit;
    }

    // By identity: how far it was decoded and its class.
    mutable std::vector<quint8> m_state;
    mutable std::vector<quint8> m_classOf;
    // By identity, a number in its slot: the memo of what was decoded and kept (1 + an index
    // into m_memos, or into m_smallMemos for a number kept in four bytes; 0 for none: not
    // records, nor what callers took over, nor nil), or the caller's mark for an object of a
    // class decode() does not read; which one, its state tells (slotKindOf()). A slot holds 1 +
    // its number's distance from the base of its block of kSlotBlock identities, one base for
    // each kind of number (0: none). Objects near one another are mostly decoded one after the
    // other, and their memos made so, so one byte is enough; a block whose numbers lie farther
    // apart keeps them whole in m_wideSlots, kSlotBlock of them (at most four bytes an object,
    // whatever a file holds).
    static constexpr int kSlotBlockBits = 6;
    static constexpr quint32 kSlotBlock = 1u << kSlotBlockBits;
    enum SlotKind : quint8 { kMemoSlot, kSmallSlot, kNumberSlot, kMarkSlot };
    static constexpr quint32 kNoMemoBase = 0x7fffffffu; // a memo's number stays below (see open())
    static constexpr quint32 kWideBlock = 0x80000000u; // in a memo base: the block's index in m_wideSlots
    static constexpr quint32 kNoMarkBase = ~quint32(0);
    struct SlotBases {
        quint32 base[4] = {kNoMemoBase, kNoMemoBase, kNoMemoBase, kNoMarkBase}; // by SlotKind
        quint32& of(SlotKind kind) { return base[kind]; }
        quint32 of(SlotKind kind) const { return base[kind]; }
        bool wide() const { return base[kMemoSlot] & kWideBlock; }
        size_t wideIndex() const { return base[kMemoSlot] & ~kWideBlock; }
    };
    Q_ALWAYS_INLINE quint32 slotValue(quint32 id, SlotKind kind) const
    {
        const Slot d = m_slots[id];
        if (Q_LIKELY(d != kWideSlot))
            return d ? m_slotBases[id >> kSlotBlockBits].of(kind) + d - 1 : 0;
        return m_wideSlots[m_slotBases[id >> kSlotBlockBits].wideIndex() << kSlotBlockBits | (id & (kSlotBlock - 1))];
    }
    Q_ALWAYS_INLINE void setSlotValue(quint32 id, SlotKind kind, quint32 value) const
    {
        const quint32 base = m_slotBases[id >> kSlotBlockBits].of(kind);
        Slot& d = m_slots[id];
        if (value > base && value - base < kSlotReach && d != kWideSlot) // (kNoMemoBase is above any memo)
            d = Slot(value - base + 1);
        else
            setSlotValueFar(id, kind, value);
    }
    void setSlotValueFar(quint32 id, SlotKind kind, quint32 value) const;
    // Which number an object's slot holds, by its state.
    static SlotKind slotKindOf(quint8 state)
    {
        return !isDone(state) ? kMarkSlot : isSmall(state) ? kSmallSlot : state == kDone ? kMemoSlot : kNumberSlot;
    }
    using Slot = quint8;
    static constexpr quint32 kSlotReach = 0xfe; // distances a slot holds
    static constexpr Slot kWideSlot = 0xff;     // every slot of a block kept in m_wideSlots
    static constexpr quint32 kSlotBack = 0x20;  // how far below the first number kept a block's base lies
    mutable std::vector<Slot> m_slots;
    mutable std::vector<SlotBases> m_slotBases; // by block
    mutable std::vector<quint32> m_wideSlots;
    mutable Memos m_memos;
    mutable Blocks<quint32, 10, 16> m_smallMemos; // numbers that four bytes hold (see keep())
    mutable Blocks<quint64, 10, 15> m_numbers;    // the other numbers
    mutable Blocks<Value, 6, 14> m_values; // the memos of what is not a text
    mutable std::unordered_map<quint32, ContainerSize> m_containerSizes; // by identity
    // The class of objects, by identity, where there are more classes than m_classOf's byte names.
    mutable std::unordered_map<quint32, qint32> m_manyClasses;
    mutable std::unordered_map<quint32, qint32> m_classIndex; // into m_classes, by identity of a class object
    mutable std::pair<quint32, qint32> m_lastClass{0, -1};   // the class object looked up last
    mutable std::vector<ClassInfo> m_classes;
    mutable std::vector<KeyAt> m_lastKeys;       // by position
    // The value at a position of the dictionaries read last: a plain value read before.
    struct ValueAt {
        quint64 ref = ~quint64(0); // the stored reference to its uid
        const Value* memo = nullptr; // its memo; null for a text, number or date, made in `made`
        Value made;
        const Value* value() const { return memo ? memo : &made; }
        quint32 weight = 0;
        // The layout and slot whose default the value is, when it is one.
        const DictLayout* layout = nullptr;
        qsizetype defaultSlot = -1;
    };
    mutable std::vector<ValueAt> m_lastValues;   // by position
    // By plist object: the uid a stored reference of a key or value holds, once read (uidOfRef()),
    // as 1 + its distance from the base of the reference's block of kUidBlock plist objects, in
    // four bits (two to a byte); 0 until then. The references of a block hold uids close to one
    // another (a file names an object's uid right after the object), so a block's base moves to
    // take in a uid below or above the ones kept when they all stay within reach; a uid farther
    // from the others is not kept but read from the file each time. (A cache of the 64K read last
    // instead misses a tenth of what a large book reads again: each miss goes back to a page of
    // the file given back long before, and the read takes twice as long.)
    static constexpr int kUidBlockBits = 4;
    static constexpr quint32 kUidReach = 15; // distances 0 to 14
    static constexpr quint32 kNoBase = ~quint32(0);
    mutable std::vector<quint8> m_uidOfRef;
    mutable std::vector<quint32> m_uidBase; // by block: the uid distances count from; kNoBase until set
    // By stored list of elements (its plist object): the first object decoded over it, 0 for none.
    mutable std::vector<quint32> m_firstByStored;
    // Until two objects over one stored list are met: which stored lists an object was decoded over.
    mutable std::vector<bool> m_storedSeen;
    mutable bool m_marksTaken = false;
    mutable quint64 m_visits = 0;
    quint64 m_visitLimit = 0;
    // A dictionary of a layout is filled in room for every slot, kept from one to the next, and
    // handed over in a block of just its size (Dict::takeSqueezed()).
    struct Scratch {
        const DictLayout* layout = nullptr;
        Dict dict;
        bool busy = false;
    };
    mutable std::vector<std::unique_ptr<Scratch>> m_scratch;
    // The room for a dictionary of the layout; null while it is being filled.
    Scratch* scratchFor(const DictLayout* layout) const;
    Key m_kClass{QLatin1String("$class")}, m_kClassName{QLatin1String("$classname")},
        m_kKeys{QLatin1String("NS.keys")}, m_kObjects{QLatin1String("NS.objects")},
        m_kTime{QLatin1String("NS.time")}, m_kString{QLatin1String("NS.string")},
        m_kData{QLatin1String("NS.data")};
};

} // namespace selvano
