#include "platform/valuestorage.h"

#include "platform/value.h"

namespace selvano {

void ValueStorage::destroyBox() noexcept
{
    switch (Kind(m_kind)) {
    case Kind::String:
    case Kind::Image: delete box<TextBox>(); break;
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
