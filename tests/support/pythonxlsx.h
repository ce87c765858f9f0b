#pragma once
// A workbook as openpyxl reads it: an independent check of what the program
// writes with libxlsxwriter. Each sheet's cells by their address ("B3") with
// the value as written (a formula as its text), the cached value a reader
// that calculates nothing shows, the font, the number format, the fill, the
// borders and the horizontal alignment.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "support/testsupport.h"

namespace testsupport {

struct XlsxCell {
    QJsonValue value;       // number, text or the formula ("=SUM(J5:J5)")
    QJsonValue cached;      // the value read with data_only
    QString font;
    double size = 0;
    bool bold = false;
    QString numberFormat;   // "General", "#,##0.00;[Red](#,##0.00)", ...
    QString fillType;       // "solid" or empty
    QString fillColour;     // "00C0C0C0" or empty
    QString borderLeft, borderRight, borderTop, borderBottom; // "thin" or empty
    QString horizontal;     // "center" or empty
};

struct XlsxSheetDump {
    QString name;
    QMap<QString, XlsxCell> cells; // only cells with a value
    int maxRow = 0;
};

// The sheets of the workbook; empty when python3 or openpyxl fails to read it.
inline QList<XlsxSheetDump> readXlsxWithOpenpyxl(const QString& path)
{
    const QString script = QStringLiteral(
        "import json,sys,openpyxl\n"
        "wb=openpyxl.load_workbook(sys.argv[1])\n"
        "wd=openpyxl.load_workbook(sys.argv[1],data_only=True)\n"
        "out=[]\n"
        "for ws in wb.worksheets:\n"
        "  wsd=wd[ws.title]\n"
        "  cells={}\n"
        "  for row in ws.iter_rows():\n"
        "    for c in row:\n"
        "      if c.value is None: continue\n"
        "      f=c.font; fl=c.fill; b=c.border\n"
        "      col=fl.fgColor.rgb if fl is not None and fl.fill_type else ''\n"
        "      cells[c.coordinate]={'value':c.value,'cached':wsd[c.coordinate].value,\n"
        "        'font':f.name or '','size':float(f.sz or 0),'bold':bool(f.b),\n"
        "        'numberFormat':c.number_format,'fillType':fl.fill_type or '','fillColour':col if isinstance(col,str) else '',\n"
        "        'left':b.left.style or '','right':b.right.style or '','top':b.top.style or '','bottom':b.bottom.style or '',\n"
        "        'horizontal':c.alignment.horizontal or ''}\n"
        "  out.append({'name':ws.title,'maxRow':ws.max_row,'cells':cells})\n"
        "print(json.dumps(out))\n");
    QByteArray out;
    if (runProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path}, &out) != 0)
        return {};
    QList<XlsxSheetDump> sheets;
    for (const auto& s : QJsonDocument::fromJson(out).array()) {
        const QJsonObject so = s.toObject();
        XlsxSheetDump sheet;
        sheet.name = so.value(QStringLiteral("name")).toString();
        sheet.maxRow = so.value(QStringLiteral("maxRow")).toInt();
        const QJsonObject cells = so.value(QStringLiteral("cells")).toObject();
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            const QJsonObject c = it.value().toObject();
            XlsxCell cell;
            cell.value = c.value(QStringLiteral("value"));
            cell.cached = c.value(QStringLiteral("cached"));
            cell.font = c.value(QStringLiteral("font")).toString();
            cell.size = c.value(QStringLiteral("size")).toDouble();
            cell.bold = c.value(QStringLiteral("bold")).toBool();
            cell.numberFormat = c.value(QStringLiteral("numberFormat")).toString();
            cell.fillType = c.value(QStringLiteral("fillType")).toString();
            cell.fillColour = c.value(QStringLiteral("fillColour")).toString();
            cell.borderLeft = c.value(QStringLiteral("left")).toString();
            cell.borderRight = c.value(QStringLiteral("right")).toString();
            cell.borderTop = c.value(QStringLiteral("top")).toString();
            cell.borderBottom = c.value(QStringLiteral("bottom")).toString();
            cell.horizontal = c.value(QStringLiteral("horizontal")).toString();
            sheet.cells.insert(it.key(), cell);
        }
        sheets << sheet;
    }
    return sheets;
}

} // namespace testsupport
