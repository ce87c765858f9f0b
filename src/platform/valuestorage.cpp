#include "platform/valuestorage.h"

#include "platform/value.h"

#include <cstring>
#include <new>

namespace selvano {

QArrayData* ValueStorage::textBlock(const QString& s)
{
    const qsizetype n = s.size();
    QString::DataPointer& held = const_cast<QString::DataPointer&>(s.data_ptr());
    if (QArrayData* block = held.d_ptr()) {
        if (held.data() == charsOf(block) && block->alloc == n) {
            block->ref();
            return block;
        }
    }
    // Room for exactly the text (and Qt's closing zero, which it always adds). The characters
    // are written through the block's pointer, not the one allocate() returns: that one is
    // declared like malloc's, so the compiler takes it to point at memory nothing else reaches,
    // and may drop writes through it that it never sees read again.
    QArrayData* block = Chars::allocate(n, QArrayData::KeepSize).first;
    if (!block)
        throw std::bad_alloc();
    char16_t* chars = charsOf(block);
    // Not utf16(): for a literal, that gives the QString itself a block of its own first.
    std::memcpy(chars, s.constData(), size_t(n) * sizeof(char16_t));
    chars[n] = u'\0';
    Q_ASSERT(block->alloc == n);
    return block;
}

void ValueStorage::destroyBox() noexcept
{
    switch (Kind(m_kind)) {
    case Kind::Data: delete box<DataBox>(); break;
    case Kind::Array: delete box<ArrayBox>(); break;
    case Kind::Dict: Dict::destroy(static_cast<Dict::Data*>(m_u.box)); break;
    default: break;
    }
}

bool ValueStorage::isNumber() const
{
    switch (kind()) {
    case Kind::Float: case Kind::Double: case Kind::Int32: case Kind::Int64: case Kind::Bool:
        return true;
    default:
        return false;
    }
}

} // namespace selvano
