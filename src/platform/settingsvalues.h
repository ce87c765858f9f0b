#pragma once
// The values the settings store holds, with the registered defaults, and how
// they read by type. Changing them, telling of changes and keeping them in the
// file is the store's (platform/settings.h).
//
// Reading: an absent key reads as its registered default, else as NO, 0, 0.0,
// empty text or no date. The typed getters convert like the platform does:
//   boolValue    text: YES when it starts with Y, y, T or t or with a non-zero
//                number ("YES", "true", "1"); number: non-zero
//   integerValue text: its leading number (truncated); bool: 0 or 1
//   doubleValue  text: its leading number; bool: 0.0 or 1.0
//   stringValue  text: itself; number: its text (0 gives "0"); anything else: empty
// Dates, data, arrays and dictionaries read through value() or a key of the
// table. Every method may be called from any thread.
#include "platform/settingkey.h"
#include "platform/value.h"

#include <QMap>
#include <QMutex>
#include <QString>

#include <optional>

namespace selvano {

class SettingsValues {
public:
    Value value(const QString& key) const;
    bool contains(const QString& key) const; // a stored value or a registered default
    bool boolValue(const QString& key) const;
    qint64 integerValue(const QString& key) const;
    double doubleValue(const QString& key) const;
    float floatValue(const QString& key) const;
    QString stringValue(const QString& key) const;

    // Typed access through the keys of the table (platform/settingkeys.h).
    bool get(const BoolSetting& key) const { return boolValue(key.name()); }
    qint64 get(const IntSetting& key) const { return integerValue(key.name()); }
    double get(const DoubleSetting& key) const { return doubleValue(key.name()); }
    float get(const FloatSetting& key) const { return floatValue(key.name()); }
    QString get(const StringSetting& key) const { return stringValue(key.name()); }
    std::optional<Date> get(const DateSetting& key) const { return value(key.name()).toDate(); }
    Array get(const ArraySetting& key) const { return value(key.name()).toArray(); }
    Dict get(const DictSetting& key) const { return value(key.name()).toDict(); }
    Value get(const ValueSetting& key) const { return value(key.name()); }
    template <typename T>
    bool contains(const Setting<T>& key) const { return contains(key.name()); }

protected:
    SettingsValues() = default;

    mutable QMutex m_mutex; // guards the values, the defaults and the store's state of writing
    QMap<QString, Value> m_values;
    QMap<QString, Value> m_defaults;
};

} // namespace selvano
