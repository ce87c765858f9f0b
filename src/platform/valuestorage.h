#pragma once
// How a Value holds what it holds: sixteen bytes with the kind, numbers,
// booleans and dates in place, texts, data, images and arrays in a block shared
// by every value that holds it (freed with the last of them), a dictionary as
// its own pointer. Copying and moving share or hand over the block; the makers
// and readers are Value's (platform/value.h).
//
// A text (or an image's name) is one block: Qt's own block of characters, the very one a
// QString holds (its count, its length, the characters and a closing zero). A value points at
// it directly, so a QString taken from the value shares the characters without a copy, and
// lives on, and changes apart, after every value is gone (Qt copies a shared block before it
// changes it). The block a value holds is always exactly as long as its text, with the
// characters at its start: its length is the text's length.
#include <QArrayData>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <atomic>
#include <cstdint>
#include <utility>

namespace selvano {

class Value;
class Dict;
using Array = QList<Value>;

// The count at the start of every block that values share.
struct SharedCount {
    std::atomic<qint32> ref{1};
};

class ValueStorage {
public:
    enum class Kind { Null, String, Float, Double, Int32, Int64, Bool, Date, Image, Data, Array, Dict, Uid };

    ValueStorage() noexcept { m_u.bits = 0; }
    ValueStorage(const ValueStorage& other) noexcept : m_u(other.m_u), m_kind(other.m_kind), m_flags(other.m_flags)
    {
        retain();
    }
    ValueStorage(ValueStorage&& other) noexcept : m_u(other.m_u), m_kind(other.m_kind), m_flags(other.m_flags)
    {
        other.m_u.bits = 0;
        other.m_kind = 0;
        other.m_flags = 0;
    }
    ValueStorage& operator=(const ValueStorage& other) noexcept
    {
        if (this != &other) {
            other.retain();
            release();
            m_u = other.m_u;
            m_kind = other.m_kind;
            m_flags = other.m_flags;
        }
        return *this;
    }
    ValueStorage& operator=(ValueStorage&& other) noexcept
    {
        if (this != &other) {
            release();
            m_u = other.m_u;
            m_kind = other.m_kind;
            m_flags = other.m_flags;
            other.m_u.bits = 0;
            other.m_kind = 0;
            other.m_flags = 0;
        }
        return *this;
    }
    ~ValueStorage() { release(); }

    Kind kind() const { return Kind(m_kind); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isString() const { return kind() == Kind::String; }
    bool isNumber() const;
    bool isDict() const { return kind() == Kind::Dict; }
    bool isArray() const { return kind() == Kind::Array; }
    // The block the value shares with its copies (a text's characters, data, an image's name,
    // an array, a dictionary's pairs); null when it holds none. For measuring memory.
    const void* block() const
    {
        if (!holdsBox())
            return nullptr;
        if (kTextKinds >> m_kind & 1u)
            return m_u.chars;
        return m_u.box;
    }

    // A text value in one word, for a keeper of many texts: the address of its block, or
    // kEmptyTextWord / kNullTextWord for the texts without one; its lowest bit is always clear.
    // takeTextWord() takes a count of the block for the word, dropTextWord() gives it back;
    // setTextWord() makes this value the word's text, sharing the block.
    static constexpr quintptr kEmptyTextWord = 0;
    static constexpr quintptr kNullTextWord = 2;
    static_assert(alignof(QArrayData) > kNullTextWord);
    quintptr takeTextWord() const
    {
        Q_ASSERT(kind() == Kind::String);
        if (!m_u.chars)
            return (m_flags & kNullText) ? kNullTextWord : kEmptyTextWord;
        m_u.chars->ref();
        return quintptr(m_u.chars);
    }
    static void dropTextWord(quintptr word) noexcept
    {
        if (word > kNullTextWord) {
            QArrayData* b = reinterpret_cast<QArrayData*>(word);
            if (!b->deref())
                Chars::deallocate(b);
        }
    }
    void setTextWord(quintptr word) noexcept
    {
        release();
        m_kind = quint8(Kind::String);
        m_flags = word == kNullTextWord ? kNullText : 0;
        if (word > kNullTextWord) {
            m_u.chars = reinterpret_cast<QArrayData*>(word);
            m_u.chars->ref();
        }
    }
    // The characters of a word's text, where they are (empty for the texts without a block).
    static QStringView textWordView(quintptr word)
    {
        return word > kNullTextWord ? viewOf(reinterpret_cast<const QArrayData*>(word)) : QStringView();
    }

protected:
    // A block shared by the values that hold it, freed with the last of them.
    template <typename T>
    struct Box : SharedCount {
        T value;
        template <typename... A>
        explicit Box(A&&... a) : value(std::forward<A>(a)...)
        {
        }
    };
    using DataBox = Box<QByteArray>;
    using ArrayBox = Box<Array>;

    // A text's block: Qt's characters of a QString.
    using Chars = QTypedArrayData<char16_t>;
    static char16_t* charsOf(QArrayData* block)
    {
        return Chars::dataStart(block, alignof(Chars::AlignmentDummy));
    }
    // The block of a value of a text kind holding `s` (not empty): the one `s` holds when it
    // fits (exactly as long as the text, the characters at its start), else a new one.
    static QArrayData* textBlock(const QString& s);
    // The text of a text kind's block, sharing the characters.
    static QString textOf(QArrayData* block)
    {
        block->ref();
        return QString(QString::DataPointer(static_cast<Chars*>(block), charsOf(block), block->alloc));
    }
    static QStringView viewOf(const QArrayData* block)
    {
        QArrayData* b = const_cast<QArrayData*>(block);
        return QStringView(charsOf(b), b->alloc);
    }
    // Texts and images' names: their characters' block.
    static constexpr quint32 kTextKinds = 1u << int(Kind::String) | 1u << int(Kind::Image);
    bool holdsChars() const { return (kTextKinds >> m_kind & 1u) && m_u.chars; }
    // The characters of a text kind, where they are (empty without a block).
    QStringView chars() const { return m_u.chars ? viewOf(m_u.chars) : QStringView(); }

    // A text without a block: the empty text; this flag tells the null text apart.
    static constexpr quint8 kNullText = 1;

    // The same value to every reader: kind, bits and text (the null and the empty text alike;
    // containers only when shared).
    bool identical(const ValueStorage& other) const;
    static constexpr quint32 kBoxedKinds = 1u << int(Kind::String) | 1u << int(Kind::Image) | 1u << int(Kind::Data)
                                           | 1u << int(Kind::Array) | 1u << int(Kind::Dict);
    bool holdsBox() const { return (kBoxedKinds >> m_kind & 1u) && m_u.box; }
    void retain() const
    {
        if (holdsBox()) {
            if (kTextKinds >> m_kind & 1u)
                m_u.chars->ref();
            else
                m_u.box->ref.fetch_add(1, std::memory_order_relaxed);
        }
    }
    void release() noexcept
    {
        if (holdsBox()) {
            if (kTextKinds >> m_kind & 1u) {
                if (!m_u.chars->deref())
                    Chars::deallocate(m_u.chars);
            } else if (m_u.box->ref.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                destroyBox();
            }
        }
        m_u.bits = 0;
    }
    void destroyBox() noexcept; // the last value holding the block is gone (not a text's)
    template <typename B>
    B* box() const
    {
        return static_cast<B*>(m_u.box);
    }

    union {
        quint64 bits;
        double d;
        float f;
        qint32 i;
        qint64 l;
        bool b;
        SharedCount* box;  // a Box, or a dictionary's pairs
        QArrayData* chars; // a text's characters
    } m_u;
    quint8 m_kind = 0;
    quint8 m_flags = 0;
};

inline bool ValueStorage::identical(const ValueStorage& other) const
{
    if (m_kind != other.m_kind)
        return false;
    // The null and the empty text are one text to every reader but isNull(), and one in a file.
    if (kind() == Kind::String && !m_u.box && !other.m_u.box)
        return true;
    if (m_flags != other.m_flags)
        return false;
    if (!holdsBox() && !other.holdsBox())
        return m_u.bits == other.m_u.bits;
    if (m_u.box == other.m_u.box)
        return true;
    if (!m_u.box || !other.m_u.box)
        return false;
    switch (kind()) {
    case Kind::String:
    case Kind::Image: return viewOf(m_u.chars) == viewOf(other.m_u.chars);
    case Kind::Data: return box<DataBox>()->value == other.box<DataBox>()->value;
    default: return false; // containers: only when shared
    }
}

} // namespace selvano
