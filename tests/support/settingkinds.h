#pragma once
// Whether a stored setting is of the kind the key table gives its key.
#include "platform/settingkey.h"
#include "platform/value.h"

namespace testsupport {

inline bool fitsSettingType(selvano::SettingType type, const selvano::Value& v)
{
    using selvano::SettingType;
    using selvano::Value;
    switch (type) {
    case SettingType::Bool: return v.kind() == Value::Kind::Bool;
    case SettingType::Int: return v.kind() == Value::Kind::Int32 || v.kind() == Value::Kind::Int64;
    case SettingType::Double:
    case SettingType::Float: return v.isNumber();
    case SettingType::String: return v.isString();
    case SettingType::Date: return v.kind() == Value::Kind::Date;
    case SettingType::Array: return v.isArray();
    case SettingType::Dict: return v.isDict();
    case SettingType::Value: return true;
    }
    return false;
}

} // namespace testsupport
