/*
 * Splits a report page into text, tag and other tokens, and gives the passes the helpers to read,
 * change and write back those tags. tokenize walks from one "<" to the next, lets tagEnd find the
 * closing ">" and parseTag read what lies between, and notes each token's source range. A pass can
 * then copy an untouched range as it stands and call writeTag for a changed tag. styleDeclarations
 * keeps its result in the tag itself, so attributes must be changed through removeAttribute,
 * setAttribute or replaceStyle, which drop that stored result.
 */
#include "vat/htmltokens.h"

#include <QHash>
#include <QStringList>

#include <cmath>

namespace selvano::html {

namespace {

// A name in lower case; the names pages use most share one string each.
QString interned(QStringView name)
{
    // QString shares its buffer between copies, so returning an entry of this list costs no
    // allocation, however many cells a page has.
    static const QStringList common = {
        QStringLiteral("td"),    QStringLiteral("tr"),     QStringLiteral("br"),      QStringLiteral("small"),
        QStringLiteral("span"),  QStringLiteral("b"),      QStringLiteral("strong"),  QStringLiteral("table"),
        QStringLiteral("tbody"), QStringLiteral("font"),   QStringLiteral("style"),   QStringLiteral("border"),
        QStringLiteral("th"),    QStringLiteral("p"),      QStringLiteral("div"),     QStringLiteral("i"),
        QStringLiteral("class"), QStringLiteral("face"),   QStringLiteral("size"),    QStringLiteral("width"),
        QStringLiteral("align"), QStringLiteral("cellpadding"), QStringLiteral("cellspacing"), QStringLiteral("h4")};
    for (const QString& c : common)
        if (c.size() == name.size() && QStringView(c) == name)
            return c;
    // Reached by rare names and by names with capitals: "TD" misses the first loop, is lowered
    // here and then still gets the shared "td".
    const QString lower = name.toString().toLower();
    for (const QString& c : common)
        if (c == lower)
            return c;
    return lower;
}

// Reads the tag in text (without the angle brackets).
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
    // No name after "<" or "</", as in "<!DOCTYPE html>" or "a < b >": tokenize then passes the
    // source through as an Other token.
    if (i == nameStart)
        return std::nullopt;
    tag.name = interned(text.mid(nameStart, i - nameStart));
    while (i < n) {
        while (i < n && text[i].isSpace())
            ++i;
        if (i >= n)
            break;
        // A slash counts as self-closing only when no attribute follows it; reading a further
        // attribute sets the flag back to false.
        if (text[i] == u'/') {
            tag.selfClosing = true;
            ++i;
            continue;
        }
        Attribute a;
        const qsizetype attrStart = i;
        while (i < n && !text[i].isSpace() && text[i] != u'=' && text[i] != u'/')
            ++i;
        a.name = interned(text.mid(attrStart, i - attrStart));
        // The name is empty only at a stray "=". Stepping over it keeps the loop moving.
        if (a.name.isEmpty()) {
            ++i;
            continue;
        }
        tag.selfClosing = false;
        // j looks ahead past blanks for "=", while i stays behind the name. In "nowrap align=left"
        // no "=" follows nowrap, so it is stored without a value and reading resumes at the blank.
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
                // An unquoted value runs to the next blank, slashes included, so href=a/b is one
                // value.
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
    // Holds the open quote character, null outside quotes; a ">" in title="a > b" therefore
    // doesn't end the tag.
    QChar quote;
    for (qsizetype i = start + 1; i < html.size(); ++i) {
        const QChar c = html[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            // Quotes only open inside an attribute value, right after "=".
            qsizetype k = i - 1;
            // Going back over blanks accepts title = "x" too, while an apostrophe elsewhere in the
            // tag opens nothing and can't swallow the page up to the next one.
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

const QHash<QString, char16_t>& namedEntities()
{
    // Keys are case-sensitive, because "Auml" and "auml" are different letters. Each value is a
    // single UTF-16 unit; a character beyond that range would need another value type.
    static const QHash<QString, char16_t> entities = {
        {QStringLiteral("nbsp"), 0x00A0},   {QStringLiteral("amp"), u'&'},      {QStringLiteral("lt"), u'<'},
        {QStringLiteral("gt"), u'>'},       {QStringLiteral("quot"), u'"'},     {QStringLiteral("apos"), u'\''},
        {QStringLiteral("middot"), 0x00B7}, {QStringLiteral("euro"), 0x20AC},   {QStringLiteral("copy"), 0x00A9},
        {QStringLiteral("reg"), 0x00AE},    {QStringLiteral("sect"), 0x00A7},   {QStringLiteral("deg"), 0x00B0},
        {QStringLiteral("auml"), 0x00E4},   {QStringLiteral("ouml"), 0x00F6},   {QStringLiteral("uuml"), 0x00FC},
        {QStringLiteral("Auml"), 0x00C4},   {QStringLiteral("Ouml"), 0x00D6},   {QStringLiteral("Uuml"), 0x00DC},
        {QStringLiteral("szlig"), 0x00DF},  {QStringLiteral("hellip"), 0x2026}, {QStringLiteral("ndash"), 0x2013},
        {QStringLiteral("mdash"), 0x2014},  {QStringLiteral("bull"), 0x2022},   {QStringLiteral("laquo"), 0x00AB},
        {QStringLiteral("raquo"), 0x00BB},  {QStringLiteral("times"), 0x00D7},  {QStringLiteral("pound"), 0x00A3},
        {QStringLiteral("shy"), 0x00AD},
    };
    return entities;
}

} // namespace

QList<Token> tokenize(const QString& html)
{
    QList<Token> tokens;
    tokens.reserve(html.size() / 16);
    qsizetype i = 0;
    const qsizetype n = html.size();
    auto add = [&](Token::Kind kind, qsizetype begin, qsizetype end) {
        Token t;
        t.kind = kind;
        t.begin = begin;
        t.end = end;
        tokens.append(std::move(t));
    };
    while (i < n) {
        const qsizetype lt = html.indexOf(u'<', i);
        if (lt < 0) {
            add(Token::Kind::Text, i, n);
            break;
        }
        if (lt > i)
            add(Token::Kind::Text, i, lt);
        // Comments are recognised before tagEnd runs, since they may contain ">" and quotes. The
        // search for the end starts behind the four opening characters, so their dashes can't
        // count as the closing ones; an unclosed comment takes the rest of the page.
        if (QStringView(html).mid(lt).startsWith(u"<!--")) {
            const qsizetype end = html.indexOf(QStringLiteral("-->"), lt + 4);
            const qsizetype stop = end < 0 ? n : end + 3;
            add(Token::Kind::Other, lt, stop);
            i = stop;
            continue;
        }
        const qsizetype gt = tagEnd(html, lt);
        // Without a closing ">" the whole remainder becomes one Other token, which keeps the
        // ranges free of gaps.
        if (gt < 0) {
            add(Token::Kind::Other, lt, n);
            break;
        }
        i = gt + 1;
        std::optional<Tag> parsed = parseTag(QStringView(html).mid(lt + 1, gt - lt - 1));
        if (!parsed) {
            add(Token::Kind::Other, lt, i);
            continue;
        }
        add(Token::Kind::Tag, lt, i);
        tokens.last().tag = std::move(*parsed);
    }
    return tokens;
}

// The name must be in lower case, as parseTag delivers it.
bool isVoidElement(const QString& name)
{
    static const QStringList names = {QStringLiteral("br"),    QStringLiteral("hr"),    QStringLiteral("img"),
                                      QStringLiteral("meta"),  QStringLiteral("link"),  QStringLiteral("input"),
                                      QStringLiteral("col"),   QStringLiteral("area"),  QStringLiteral("base"),
                                      QStringLiteral("wbr"),   QStringLiteral("param"), QStringLiteral("source")};
    return names.contains(name);
}

// Returns the first of several attributes with the same name. The pointer goes into the tag's own
// list and must not be used after attributes were added or removed.
const Attribute* findAttribute(const Tag& tag, const QString& name)
{
    for (const Attribute& a : tag.attributes)
        if (a.name == name)
            return &a;
    return nullptr;
}

// Removes duplicates of the name too, which setAttribute relies on to leave exactly one.
void removeAttribute(Tag& tag, const QString& name)
{
    tag.declarations.reset();
    tag.attributes.removeIf([&](const Attribute& a) { return a.name == name; });
}

void setAttribute(Tag& tag, const QString& name, const QString& value)
{
    removeAttribute(tag, name);
    tag.declarations.reset();
    // The attribute moves to the end of the list. A value holding a double quote is put in single
    // quotes, so that the quote inside doesn't end it.
    tag.attributes.append({name, value, value.contains(u'"') ? QChar(u'\'') : QChar(u'"'), true});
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
    // The blank before the slash matters after an unquoted value: written as clear=all/ the slash
    // would be read back as part of the value.
    if (tag.selfClosing)
        out += QStringLiteral(" /");
    out += u'>';
    return out;
}

const Declarations& styleDeclarations(const Tag& tag)
{
    if (tag.declarations)
        return *tag.declarations;
    // One empty list serves all tags without a style, so that they too count as read and aren't
    // searched again.
    static const auto none = std::make_shared<const Declarations>();
    const Attribute* style = findAttribute(tag, QStringLiteral("style"));
    if (!style) {
        tag.declarations = none;
        return *none;
    }
    // Pages repeat the same few styles in every row.
    thread_local QHash<QString, std::shared_ptr<const Declarations>> parsed;
    // Looked up by the exact text of the attribute, separately in each thread, so no lock is
    // needed. The tag takes its own share of the list, which keeps the returned reference valid
    // until the tag's attributes change.
    if (const auto it = parsed.constFind(style->value); it != parsed.cend()) {
        tag.declarations = *it;
        return **it;
    }
    auto out = std::make_shared<Declarations>();
    for (const QString& decl : style->value.split(u';')) {
        const qsizetype colon = decl.indexOf(u':');
        // Pieces without a colon or without a name before it are dropped.
        if (colon > 0)
            out->append({decl.left(colon).trimmed().toLower(), decl.mid(colon + 1).trimmed()});
    }
    // Bounds the memory used for pages with many different styles. Tags that already hold a list
    // keep it alive after the clearing.
    if (parsed.size() > 4096)
        parsed.clear();
    parsed.insert(style->value, out);
    tag.declarations = out;
    return *out;
}

std::optional<QString> styleProperty(const Tag& tag, const QString& property)
{
    std::optional<QString> found;
    // Runs to the end without a break, because a later declaration overrides an earlier one:
    // "width: 10px; width: 20px" gives "20px". An "!important" stays in the value; cssPixels
    // removes it.
    for (const auto& [name, value] : styleDeclarations(tag))
        if (name == property)
            found = value;
    return found;
}

// Properties must be passed in lower case, as the page's names are lowered before the comparison.
// With "Width: 40px; color: red", the property "width" and the declaration "font-size: 9pt", the
// style becomes "color: red; font-size: 9pt".
void replaceStyle(Tag& tag, const QStringList& properties, const QString& declarations)
{
    QStringList kept;
    for (Attribute& a : tag.attributes) {
        if (a.name != QStringLiteral("style"))
            continue;
        for (const QString& decl : a.value.split(u';')) {
            const qsizetype colon = decl.indexOf(u':');
            if (decl.trimmed().isEmpty())
                continue;
            if (colon > 0 && properties.contains(decl.left(colon).trimmed().toLower()))
                continue;
            kept << decl.trimmed();
        }
    }
    removeAttribute(tag, QStringLiteral("style"));
    if (!declarations.isEmpty())
        kept << declarations;
    // With nothing left the tag stays without a style attribute instead of getting an empty one.
    if (kept.isEmpty())
        return;
    setAttribute(tag, QStringLiteral("style"), kept.join(QStringLiteral("; ")));
}

std::optional<double> cssPixels(QString value)
{
    value = value.trimmed().toLower();
    value.remove(QStringLiteral("!important"));
    value = value.trimmed();
    double factor = 1.0;
    if (value.endsWith(QStringLiteral("px"))) {
        value.chop(2);
    } else if (value.endsWith(QStringLiteral("pt"))) {
        value.chop(2);
        // 72 points and 96 CSS pixels both make an inch, so "9pt" gives 12 pixels.
        factor = 4.0 / 3.0;
    }
    bool ok = false;
    const double n = value.trimmed().toDouble(&ok);
    if (!ok || n < 0 || !std::isfinite(n))
        return std::nullopt;
    return n * factor;
}

// percent must not be null: it is written before the number is read, even when the result is
// nullopt. For "50%" the result is 50, not 0.5.
std::optional<double> lengthAttribute(const QString& value, bool* percent)
{
    QString v = value.trimmed();
    *percent = v.endsWith(u'%');
    if (*percent)
        v.chop(1);
    else if (v.endsWith(QStringLiteral("px"), Qt::CaseInsensitive))
        v.chop(2);
    bool ok = false;
    const double n = v.trimmed().toDouble(&ok);
    if (!ok || n < 0 || !std::isfinite(n))
        return std::nullopt;
    return n;
}

QString decodeEntities(QStringView text, bool* unknown)
{
    if (!text.contains(u'&'))
        return text.toString();
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != u'&') {
            out += c;
            ++i;
            continue;
        }
        const qsizetype semi = text.indexOf(u';', i + 1);
        // An ampersand with no semicolon within 12 characters is plain text, as in "R&D", and
        // isn't reported as unknown.
        if (semi < 0 || semi - i > 12) {
            out += c;
            ++i;
            continue;
        }
        const QStringView name = text.mid(i + 1, semi - i - 1);
        bool decoded = false;
        if (name.startsWith(u'#')) {
            bool ok = false;
            const uint code = (name.size() > 1 && (name[1] == u'x' || name[1] == u'X')) ? name.mid(2).toUInt(&ok, 16)
                                                                                         : name.mid(1).toUInt(&ok, 10);
            // Zero, surrogates and numbers above the Unicode range aren't characters; such a
            // reference is treated like an unknown name.
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const char32_t ucs4 = code;
                out += QString::fromUcs4(&ucs4, 1);
                decoded = true;
            }
        } else if (const auto it = namedEntities().constFind(name.toString()); it != namedEntities().cend()) {
            out += QChar(*it);
            decoded = true;
        }
        if (decoded) {
            // Decoding resumes behind the semicolon, so text is decoded once only: "&amp;lt;"
            // gives "&lt;", not "<".
            i = semi + 1;
        } else {
            if (unknown)
                *unknown = true;
            // Only the ampersand is copied and reading goes on right behind it, so a reference
            // further in is still found: "&foo&amp;" gives "&foo&".
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace selvano::html
