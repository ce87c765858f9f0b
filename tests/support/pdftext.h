#pragma once
// The text of a PDF read back with poppler's pdftotext, page by page, with the
// boxes of its words.
#include <QByteArray>

#include <algorithm>
#include <cmath>

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "support/testsupport.h"

namespace pdftext {

// The text of every page, in reading order ("-layout" keeps the columns).
inline QStringList pages(const QString& pdfPath)
{
    QByteArray out;
    if (testsupport::runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")},
                                &out) != 0)
        return {};
    QStringList pages = QString::fromUtf8(out).split(QChar(u'\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The last line of a page that holds text.
inline QString lastLine(const QString& page)
{
    const QStringList lines = page.split(u'\n');
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (!lines[i].trimmed().isEmpty())
            return lines[i].trimmed();
    return {};
}

struct Word {
    int page = 0; // from 1
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};

inline QList<Word> words(const QString& pdfPath)
{
    QByteArray out;
    if (testsupport::runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")},
                                &out) != 0)
        return {};
    const QString xml = QString::fromUtf8(out);
    static const QRegularExpression re(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Word> result;
    int page = 0;
    for (auto it = re.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        result.append({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                       m.captured(4).toDouble(), m.captured(5)});
    }
    return result;
}

// A text of `count` numbered words, "prefix001 prefix002 ...", each one of a kind.
inline QString numberedWords(const QString& prefix, int count)
{
    QStringList ws;
    for (int i = 1; i <= count; ++i)
        ws << prefix + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
    return ws.join(u' ');
}

// How often each word that starts with `prefix` is in the text, and the words
// of them that lie (in part) outside the body of their page, between `top` and
// `bottom` points from the top of the page, or across its top or bottom edge.
struct WordCount {
    QHash<QString, int> times;
    QStringList outsideTheBody;
    QStringList acrossAnEdge;

    // The words that are in the text more than once.
    QStringList repeated() const
    {
        QStringList ws;
        for (auto it = times.cbegin(); it != times.cend(); ++it)
            if (it.value() > 1)
                ws << it.key();
        ws.sort();
        return ws;
    }
};
inline WordCount countWords(const QList<Word>& ws, const QString& prefix, double top, double bottom)
{
    WordCount c;
    for (const Word& w : ws) {
        if (!w.text.startsWith(prefix))
            continue;
        ++c.times[w.text];
        const QString where = QStringLiteral("%1 on page %2").arg(w.text).arg(w.page);
        if (w.yMin < top - 1.0 || w.yMax > bottom + 1.0)
            c.outsideTheBody << where;
        for (double edge : {top, bottom})
            if (w.yMin < edge - 1.0 && w.yMax > edge + 1.0)
                c.acrossAnEdge << where;
    }
    return c;
}

// The box around all words of one page whose text matches.
inline bool box(const QList<Word>& ws, int page, const QStringList& texts, Word* into)
{
    bool any = false;
    for (const Word& w : ws) {
        if (w.page != page || !texts.contains(w.text))
            continue;
        if (!any) {
            *into = w;
            any = true;
        } else {
            into->xMin = std::min(into->xMin, w.xMin);
            into->yMin = std::min(into->yMin, w.yMin);
            into->xMax = std::max(into->xMax, w.xMax);
            into->yMax = std::max(into->yMax, w.yMax);
        }
    }
    return any;
}

// The words of a table row, left to right: the first word on the page that
// reads `first` and every word to its right whose middle lies within `band`
// points of its middle (wrapped lines of the row's cells included).
inline QString rowFrom(const QList<Word>& ws, int page, const QString& first, double band = 10.0)
{
    const Word* start = nullptr;
    for (const Word& w : ws)
        if (w.page == page && w.text == first) {
            start = &w;
            break;
        }
    if (!start)
        return {};
    const double middle = (start->yMin + start->yMax) / 2.0;
    QList<Word> row;
    for (const Word& w : ws)
        if (w.page == page && w.xMin >= start->xMin && std::abs((w.yMin + w.yMax) / 2.0 - middle) <= band)
            row.append(w);
    std::stable_sort(row.begin(), row.end(), [](const Word& a, const Word& b) {
        return a.xMin < b.xMin - 0.5 || (std::abs(a.xMin - b.xMin) <= 0.5 && a.yMin < b.yMin);
    });
    QStringList texts;
    for (const Word& w : row)
        texts << w.text;
    return texts.join(u' ');
}

} // namespace pdftext
