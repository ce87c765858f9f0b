#pragma once
// A CSV file as Python's csv module reads it: an independent check that what
// the program writes splits into the fields it meant, whatever the texts hold.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QString>
#include <QStringList>

#include "support/testsupport.h"

namespace testsupport {

// Each row's fields, read as UTF-8 with the delimiter; an empty list when python3 fails.
inline QList<QStringList> pythonCsvRows(const QString& path, QChar delimiter = QLatin1Char(';'))
{
    QByteArray out;
    const QString script = QStringLiteral(
        "import csv,json,sys\n"
        "rows=list(csv.reader(open(sys.argv[1],encoding='utf-8',newline=''),delimiter=sys.argv[2]))\n"
        "print(json.dumps(rows))\n");
    if (runProgram(QStringLiteral("python3"), {QStringLiteral("-c"), script, path, QString(delimiter)}, &out) != 0)
        return {};
    QList<QStringList> rows;
    for (const auto& row : QJsonDocument::fromJson(out).array()) {
        QStringList fields;
        for (const auto& field : row.toArray())
            fields << field.toString();
        rows << fields;
    }
    return rows;
}

} // namespace testsupport
