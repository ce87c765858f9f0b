#pragma once
// Entries, tabs and years for the tests of the export writers.
#include "model/record.h"
#include "platform/value.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace exportfixtures {

using namespace selvano;

inline QLocale english() { return QLocale(QLocale::English, QLocale::UnitedStates); }
inline QLocale german() { return QLocale(QLocale::German, QLocale::Germany); }

inline Value noon(const QDate& d)
{
    return Value::date(Date::fromDateTime(QDateTime(d, QTime(12, 0))));
}

struct NewEntry {
    int kind = 1;           // 1 expense, 2 income
    float gross = 119.0f;   // positive, as typed
    bool taxBool = true;
    int taxTag = 1;
    float rate = 19.0f;
    QDate date = QDate(2015, 2, 1);
    QString title = QStringLiteral("Bürobedarf");
    QString receipt = QStringLiteral("B-001"); // misc1
    QString number = QStringLiteral("R-17");
    QString group;
    QString accountNumber = QStringLiteral("4930");
    QString account = QStringLiteral("Bürobedarf");
    bool unpaid = false;
};

// An entry with its amount keys filled as the entry arithmetic fills them.
inline RecordPtr entry(const NewEntry& s)
{
    auto e = Record::create(RecordType::Item);
    const float rate = s.taxBool ? s.rate : 0.0f;
    const float net = 100.0f * s.gross / (100.0f + rate);
    const float sign = s.kind == 1 ? -1.0f : 1.0f;
    e->setValue(QStringLiteral("kind"), Value::int32(s.kind));
    e->setValue(QStringLiteral("taxBool"), Value::boolean(s.taxBool));
    e->setValue(QStringLiteral("taxTag"), Value::int32(s.taxBool ? s.taxTag : 0));
    e->setValue(QStringLiteral("taxPerecent"), Value::float32(rate));
    e->setValue(QStringLiteral("date"), noon(s.date));
    e->setValue(QStringLiteral("title"), Value::string(s.title));
    e->setValue(QStringLiteral("misc1"), Value::string(s.receipt));
    e->setValue(QStringLiteral("number"), Value::string(s.number));
    e->setValue(QStringLiteral("group"), Value::string(s.group));
    e->setValue(QStringLiteral("accountNumber"), Value::string(s.accountNumber));
    e->setValue(QStringLiteral("account"), Value::string(s.account));
    e->setValue(QStringLiteral("unpaidBool"), Value::boolean(s.unpaid));
    e->setValue(QStringLiteral("finalAmount"), Value::float32(sign * s.gross));
    e->setValue(QStringLiteral("finalAmountWith"), Value::float32(sign * s.gross));
    e->setValue(QStringLiteral("finalAmountWithout"), Value::float32(sign * net));
    return e;
}

inline RecordPtr tab(const QString& title, const RecordList& entries)
{
    auto t = Record::create(RecordType::Thelist);
    t->setValue(QStringLiteral("title"), Value::string(title));
    t->mutableRecords(QStringLiteral("items")) = entries;
    return t;
}

inline RecordPtr year(const QString& text, const RecordList& tabs)
{
    auto y = Record::create(RecordType::Year);
    y->setValue(QStringLiteral("dateValue"), Value::string(text));
    y->mutableRecords(QStringLiteral("thelists")) = tabs;
    return y;
}

} // namespace exportfixtures
