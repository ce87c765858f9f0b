#pragma once
// A settings key with the type of its value. The program's keys are listed
// once, in platform/settingkeys.h; SettingsStore::get and set read and write a
// key only as its type.
#include "platform/value.h"

#include <QList>
#include <QString>

namespace selvano {

enum class SettingType { Bool, Int, Double, Float, String, Date, Array, Dict, Value };

template <typename T>
constexpr SettingType settingTypeOf()
{
    if constexpr (std::is_same_v<T, bool>) return SettingType::Bool;
    else if constexpr (std::is_same_v<T, qint64>) return SettingType::Int;
    else if constexpr (std::is_same_v<T, double>) return SettingType::Double;
    else if constexpr (std::is_same_v<T, float>) return SettingType::Float;
    else if constexpr (std::is_same_v<T, QString>) return SettingType::String;
    else if constexpr (std::is_same_v<T, Date>) return SettingType::Date;
    else if constexpr (std::is_same_v<T, Array>) return SettingType::Array;
    else if constexpr (std::is_same_v<T, Dict>) return SettingType::Dict;
    else {
        static_assert(std::is_same_v<T, Value>, "a setting holds one of the store's types");
        return SettingType::Value;
    }
}

// One key of the table: its name and type.
struct SettingKeyInfo {
    QString name;
    SettingType type;
};

// Every key of the table (named by a literal), in the order the program made
// them; a key named at run time is not in it.
const QList<SettingKeyInfo>& settingKeyTable();
void addToSettingKeyTable(const QString& name, SettingType type);

template <typename T>
class Setting {
public:
    // A key of the table, named by a literal.
    template <qsizetype N>
    explicit Setting(const char16_t (&literal)[N])
        : m_name(QString::fromRawData(reinterpret_cast<const QChar*>(literal), N - 1))
    {
        addToSettingKeyTable(m_name, settingTypeOf<T>());
    }
    // A key named at run time ("prefs2Rate").
    explicit Setting(QString name) : m_name(std::move(name)) {}
    // The key's name in the store, for the places that handle keys by name
    // (bindings of a control to a key, key paths, the report's setting reader).
    const QString& name() const { return m_name; }
    bool operator==(const Setting& other) const { return m_name == other.m_name; }

private:
    QString m_name;
};

// An integer reads as SettingsStore::integerValue does, a float as
// floatValue, a value as it is stored.
using BoolSetting = Setting<bool>;
using IntSetting = Setting<qint64>;
using DoubleSetting = Setting<double>;
using FloatSetting = Setting<float>;
using StringSetting = Setting<QString>;
using DateSetting = Setting<Date>;
using ArraySetting = Setting<Array>;
using DictSetting = Setting<Dict>;
using ValueSetting = Setting<Value>;

} // namespace selvano
