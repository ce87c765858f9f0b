#include "platform/settingkey.h"

#include <QMutex>
#include <QMutexLocker>

namespace selvano {

namespace {

struct Table {
    QMutex mutex;
    QList<SettingKeyInfo> keys;
};

Table& table()
{
    static Table t; // made on first use: the keys are made while the program's statics are
    return t;
}

} // namespace

const QList<SettingKeyInfo>& settingKeyTable()
{
    return table().keys;
}

void addToSettingKeyTable(const QString& name, SettingType type)
{
    Table& t = table();
    QMutexLocker lock(&t.mutex);
    t.keys.append({name, type});
}

} // namespace selvano
