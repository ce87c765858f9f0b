#include "vat/htmlimport.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace selvano {

namespace {

struct Attribute {
    QString name;  // lower case
    QString value; // as written, entities untouched
    QChar quote;   // '"', '\'' or none
    bool hasValue = false;
};

struct Tag {
    QString name; // lower case
    bool closing = false;
    bool selfClosing = false;
    QList<Attribute> attributes;
};

struct OpenElement {
    QString name;
    double size;
};

// Keyword sizes as factors of the medium size (xx-small .. xxx-large).
constexpr double kKeywordFactors[] = {0.5625, 0.625, 0.8125, 1.0, 1.125, 1.5, 2.0, 3.0};
// <font size="1".."7">.
constexpr double kFontSizeFactors[] = {0.625, 0.8125, 1.0, 1.125, 1.5, 2.0, 3.0};
// Headings h1..h6: size factor of the parent, and top and bottom margin in ems of their own size.
constexpr double kHeadingFactors[] = {2.0, 1.5, 1.17, 1.0, 0.83, 0.67};
constexpr double kHeadingMargins[] = {0.67, 0.83, 1.0, 1.33, 1.67, 2.33};

bool isVoidElement(const QString& name)
{
    static const QStringList names = {QStringLiteral("br"),    QStringLiteral("hr"),   QStringLiteral("img"),
                                      QStringLiteral("meta"),  QStringLiteral("link"), QStringLiteral("input"),
                                      QStringLiteral("col"),   QStringLiteral("area"), QStringLiteral("base"),
                                      QStringLiteral("wbr"),   QStringLiteral("param"), QStringLiteral("source")};
    return names.contains(name);
}

int headingLevel(const QString& name)
{
    if (name.size() == 2 && name[0] == u'h' && name[1] >= u'1' && name[1] <= u'6')
        return name[1].unicode() - u'0';
    return 0;
}

// Sizes are written in points: the pages are laid out at 72 dpi, where a
// pixel is a point, and the importer keeps fractions of points but not of pixels.
QString px(double size)
{
    QString n = QString::number(size, 'f', 2);
    while (n.endsWith(u'0'))
        n.chop(1);
    if (n.endsWith(u'.'))
        n.chop(1);
    return n + QStringLiteral("pt");
}

// A CSS font-size value in pixels; nullopt when not understood.
std::optional<double> cssFontSize(QString value, double parent, double medium)
{
    value = value.trimmed().toLower();
    value.remove(QStringLiteral("!important"));
    value = value.trimmed();
    static const QStringList keywords = {QStringLiteral("xx-small"), QStringLiteral("x-small"), QStringLiteral("small"),
                                         QStringLiteral("medium"),   QStringLiteral("large"),   QStringLiteral("x-large"),
                                         QStringLiteral("xx-large"), QStringLiteral("xxx-large")};
    const qsizetype k = keywords.indexOf(value);
    if (k >= 0)
        return medium * kKeywordFactors[k];
    if (value == QStringLiteral("smaller"))
        return parent / 1.2;
    if (value == QStringLiteral("larger"))
        return parent * 1.2;
    auto number = [&](qsizetype unitLength) -> std::optional<double> {
        bool ok = false;
        const double n = value.left(value.size() - unitLength).trimmed().toDouble(&ok);
        if (!ok || n < 0)
            return std::nullopt;
        return n;
    };
    std::optional<double> n;
    if (value.endsWith(QStringLiteral("px")) && (n = number(2)))
        return *n;
    if (value.endsWith(QStringLiteral("pt")) && (n = number(2)))
        return *n * 4.0 / 3.0;
    if (value.endsWith(QStringLiteral("rem")) && (n = number(3)))
        return *n * medium;
    if (value.endsWith(QStringLiteral("em")) && (n = number(2)))
        return *n * parent;
    if (value.endsWith(u'%') && (n = number(1)))
        return *n / 100.0 * parent;
    return std::nullopt;
}

// The size of <font size="...">: 1..7, or relative to 3 with a sign.
std::optional<double> fontTagSize(const QString& value, double medium)
{
    const QString v = value.trimmed();
    bool ok = false;
    int n = v.toInt(&ok);
    if (!ok)
        return std::nullopt;
    if (v.startsWith(u'+') || v.startsWith(u'-'))
        n += 3;
    n = std::clamp(n, 1, 7);
    return medium * kFontSizeFactors[n - 1];
}

const Attribute* findAttribute(const Tag& tag, const QString& name)
{
    for (const Attribute& a : tag.attributes)
        if (a.name == name)
            return &a;
    return nullptr;
}

void removeAttribute(Tag& tag, const QString& name)
{
    tag.attributes.removeIf([&](const Attribute& a) { return a.name == name; });
}

// The font-size declaration of a style attribute, if any (the last one counts).
std::optional<QString> styleFontSize(const Tag& tag)
{
    const Attribute* style = findAttribute(tag, QStringLiteral("style"));
    if (!style)
        return std::nullopt;
    std::optional<QString> found;
    for (const QString& decl : style->value.split(u';')) {
        const qsizetype colon = decl.indexOf(u':');
        if (colon > 0 && decl.left(colon).trimmed().toLower() == QStringLiteral("font-size"))
            found = decl.mid(colon + 1);
    }
    return found;
}

// Replaces the style's font-size (and any given extra declarations) with the given ones.
void setStyle(Tag& tag, const QString& declarations)
{
    QStringList kept;
    for (Attribute& a : tag.attributes) {
        if (a.name != QStringLiteral("style"))
            continue;
        for (const QString& decl : a.value.split(u';')) {
            const qsizetype colon = decl.indexOf(u':');
            if (decl.trimmed().isEmpty())
                continue;
            if (colon > 0 && decl.left(colon).trimmed().toLower() == QStringLiteral("font-size"))
                continue;
            kept << decl.trimmed();
        }
    }
    removeAttribute(tag, QStringLiteral("style"));
    kept << declarations;
    Attribute style{QStringLiteral("style"), kept.join(QStringLiteral("; ")), u'"', true};
    if (style.value.contains(u'"'))
        style.quote = u'\'';
    tag.attributes.append(style);
}

QString writeTag(const Tag& tag)
{
    QString out = QStringLiteral("<");
    if (tag.closing)
        out += u'/';
    out += tag.name;
    for (const Attribute& a : tag.attributes) {
        out += u' ';
        out += a.name;
        if (a.hasValue) {
            out += u'=';
            if (!a.quote.isNull())
                out += a.quote;
            out += a.value;
            if (!a.quote.isNull())
                out += a.quote;
        }
    }
    if (tag.selfClosing)
        out += QStringLiteral(" /");
    out += u'>';
    return out;
}

// Reads the tag in text[begin, end) (without the angle brackets).
std::optional<Tag> parseTag(QStringView text)
{
    Tag tag;
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && text[i] == u'/') {
        tag.closing = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < n && (text[i].isLetterOrNumber() || text[i] == u'-' || text[i] == u':'))
        ++i;
    if (i == nameStart)
        return std::nullopt;
    tag.name = text.mid(nameStart, i - nameStart).toString().toLower();
    while (i < n) {
        while (i < n && text[i].isSpace())
            ++i;
        if (i >= n)
            break;
        if (text[i] == u'/') {
            tag.selfClosing = true;
            ++i;
            continue;
        }
        Attribute a;
        const qsizetype attrStart = i;
        while (i < n && !text[i].isSpace() && text[i] != u'=' && text[i] != u'/')
            ++i;
        a.name = text.mid(attrStart, i - attrStart).toString().toLower();
        if (a.name.isEmpty()) {
            ++i;
            continue;
        }
        tag.selfClosing = false;
        qsizetype j = i;
        while (j < n && text[j].isSpace())
            ++j;
        if (j < n && text[j] == u'=') {
            ++j;
            while (j < n && text[j].isSpace())
                ++j;
            a.hasValue = true;
            if (j < n && (text[j] == u'"' || text[j] == u'\'')) {
                a.quote = text[j];
                const qsizetype close = text.indexOf(a.quote, j + 1);
                const qsizetype end = close < 0 ? n : close;
                a.value = text.mid(j + 1, end - j - 1).toString();
                i = close < 0 ? n : close + 1;
            } else {
                const qsizetype valueStart = j;
                while (j < n && !text[j].isSpace())
                    ++j;
                a.value = text.mid(valueStart, j - valueStart).toString();
                i = j;
            }
        }
        tag.attributes.append(a);
    }
    return tag;
}

// The end of the tag that starts at `start` ('<'), quoted text skipped; -1 when unterminated.
qsizetype tagEnd(const QString& html, qsizetype start)
{
    QChar quote;
    for (qsizetype i = start + 1; i < html.size(); ++i) {
        const QChar c = html[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            // Quotes only open inside an attribute value, right after "=".
            qsizetype k = i - 1;
            while (k > start && html[k].isSpace())
                --k;
            if (html[k] == u'=')
                quote = c;
        } else if (c == u'>') {
            return i;
        }
    }
    return -1;
}

} // namespace

QString resolveFontSizes(const QString& html, double medium)
{
    QString out;
    out.reserve(html.size() + html.size() / 4);
    QList<OpenElement> open;
    auto current = [&] { return open.isEmpty() ? medium : open.last().size; };

    qsizetype i = 0;
    const qsizetype n = html.size();
    while (i < n) {
        const qsizetype lt = html.indexOf(u'<', i);
        if (lt < 0) {
            out += QStringView(html).mid(i);
            break;
        }
        out += QStringView(html).mid(i, lt - i);
        if (QStringView(html).mid(lt).startsWith(u"<!--")) {
            const qsizetype end = html.indexOf(QStringLiteral("-->"), lt + 4);
            const qsizetype stop = end < 0 ? n : end + 3;
            out += QStringView(html).mid(lt, stop - lt);
            i = stop;
            continue;
        }
        const qsizetype gt = tagEnd(html, lt);
        if (gt < 0) {
            out += QStringView(html).mid(lt);
            break;
        }
        const QStringView raw = QStringView(html).mid(lt, gt - lt + 1);
        i = gt + 1;
        std::optional<Tag> parsed = parseTag(raw.mid(1, raw.size() - 2));
        if (!parsed) {
            out += raw;
            continue;
        }
        Tag tag = *parsed;
        const int level = headingLevel(tag.name);
        const bool renamedToSpan = tag.name == QStringLiteral("small") || tag.name == QStringLiteral("big");

        if (tag.closing) {
            qsizetype at = open.size() - 1;
            while (at >= 0 && open[at].name != tag.name)
                --at;
            if (at < 0) {
                out += raw;
                continue;
            }
            open.resize(at);
            if (renamedToSpan || level > 0) {
                tag.name = level > 0 ? QStringLiteral("p") : QStringLiteral("span");
                tag.attributes.clear();
                out += writeTag(tag);
            } else {
                out += raw;
            }
            continue;
        }

        const double parent = current();
        std::optional<double> own;
        if (const auto value = styleFontSize(tag))
            own = cssFontSize(*value, parent, medium);
        double size = own.value_or(parent);
        bool written = false;

        if (renamedToSpan) {
            size = own.value_or(tag.name == QStringLiteral("small") ? parent / 1.2 : parent * 1.2);
            tag.name = QStringLiteral("span");
            setStyle(tag, QStringLiteral("font-size: ") + px(size));
            out += writeTag(tag);
            written = true;
        } else if (level > 0) {
            size = own.value_or(parent * kHeadingFactors[level - 1]);
            const QString margin = px(size * kHeadingMargins[level - 1]);
            tag.name = QStringLiteral("p");
            setStyle(tag, QStringLiteral("font-weight: bold; margin-top: %1; margin-bottom: %1; font-size: %2")
                              .arg(margin, px(size)));
            out += writeTag(tag);
            written = true;
        } else if (tag.name == QStringLiteral("font")) {
            if (const Attribute* a = findAttribute(tag, QStringLiteral("size")); a && !own)
                own = fontTagSize(a->value, medium);
            removeAttribute(tag, QStringLiteral("size"));
            size = own.value_or(parent);
        } else if (tag.name == QStringLiteral("table")) {
            // Tables start again from the medium size.
            size = own.value_or(medium);
        }
        if (!written) {
            if (own || tag.name == QStringLiteral("font") || tag.name == QStringLiteral("table")) {
                setStyle(tag, QStringLiteral("font-size: ") + px(size));
                out += writeTag(tag);
            } else {
                out += raw;
            }
        }
        if (!parsed->selfClosing && !isVoidElement(parsed->name))
            open.append({parsed->name, size});
    }
    return out;
}

} // namespace selvano
