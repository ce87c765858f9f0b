/*
 * Reads an XML property list from bytes into a Value, strictly, and gives a failure with a reason
 * for anything it does not accept. Reader pulls tokens from QXmlStreamReader one by one; take()
 * sends them to start() and end(). The text of a simple element gathers in m_text and is converted
 * at its end tag, while open dictionaries and arrays wait on the stack m_levels. Each finished
 * value goes through place() into the container above it, or becomes the root. The first refusal
 * stores its reason in m_why and ends the reading.
 */
#include "platform/xmlplistreader.h"

#include "platform/daterange.h"

#include <QBuffer>
#include <QDate>
#include <QXmlStreamReader>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace selvano {

namespace {

constexpr qint64 kReadSoFarStep = 8 << 20;  // bytes between calls of readSoFar
constexpr qsizetype kSharedLength = 64;        // texts and keys up to this many characters are shared
constexpr size_t kSharedCount = 8192;          // ... the first this many different ones
constexpr size_t kIndexedFrom = 16;            // a dictionary with more keys looks them up in a table
constexpr qint64 kUnixEpochJulianDay = 2440588; // 1970-01-01

// is_transparent allows lookups by QStringView without building a QString first. Both overloads
// must give the same hash for the same text, so one calls the other.
struct ViewHash {
    using is_transparent = void;
    size_t operator()(QStringView s) const
    {
        return std::hash<std::u16string_view>{}(std::u16string_view(s.utf16(), size_t(s.size())));
    }
    size_t operator()(const QString& s) const { return (*this)(QStringView(s)); }
};
// std::equal_to<> is needed beside the transparent hash: lookup by view works only when both are
// transparent.
template <typename T>
using SharedBy = std::unordered_map<QString, T, ViewHash, std::equal_to<>>;

bool isXmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// QChar::isDigit() would also accept digits of other scripts, for which the subtraction of '0' in
// the parsers gives wrong values.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The characters an XML document may hold anywhere (XML 1.0, "Char").
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xa || c == 0xd || (c >= 0x20 && c <= 0xd7ff) || (c >= 0xe000 && c <= 0xfffd) ||
           (c >= 0x10000 && c <= 0x10ffff);
}

bool isNameStartChar(char32_t c)
{
    return c == u':' || c == u'_' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
           (c >= 0xc0 && c <= 0xd6) || (c >= 0xd8 && c <= 0xf6) || (c >= 0xf8 && c <= 0x2ff) ||
           (c >= 0x370 && c <= 0x37d) || (c >= 0x37f && c <= 0x1fff) || (c >= 0x200c && c <= 0x200d) ||
           (c >= 0x2070 && c <= 0x218f) || (c >= 0x2c00 && c <= 0x2fef) || (c >= 0x3001 && c <= 0xd7ff) ||
           (c >= 0xf900 && c <= 0xfdcf) || (c >= 0xfdf0 && c <= 0xfffd) || (c >= 0x10000 && c <= 0xeffff);
}

// Adds what may follow the first character: "a-1" is a name, "1a" and "-a" are not.
bool isNameChar(char32_t c)
{
    return isNameStartChar(c) || c == u'-' || c == u'.' || (c >= u'0' && c <= u'9') || c == 0xb7 ||
           (c >= 0x300 && c <= 0x36f) || (c >= 0x203f && c <= 0x2040);
}

// Whether every code point of the text passes `test` (given the code point and its place);
// a lone surrogate is no code point XML allows.
template <typename Test>
bool allCodePoints(QStringView t, Test&& test)
{
    for (qsizetype i = 0; i < t.size(); ++i) {
        // Kept before i moves past a surrogate pair, so that a test asking for place 0 sees the
        // first code point as such even when it takes two units.
        const qsizetype at = i;
        char32_t c = t.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < t.size() && t.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(t.at(i), t.at(i + 1));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            return false;
        }
        if (!test(c, at))
            return false;
    }
    return true;
}

// An XML name (XML 1.0, "Name"): what element and attribute names and the document type's name are.
bool isXmlName(QStringView t)
{
    return !t.isEmpty() &&
           allCodePoints(t, [](char32_t c, qsizetype i) { return i == 0 ? isNameStartChar(c) : isNameChar(c); });
}

bool holdsOnlyXmlChars(QStringView t)
{
    return allCodePoints(t, [](char32_t c, qsizetype) { return isXmlChar(c); });
}

// Strips just the four XML blanks, not the wider Unicode set QString::trimmed() removes. It
// narrows the view and copies nothing; text of blanks alone becomes empty.
QStringView trimmed(QStringView t)
{
    while (!t.isEmpty() && isXmlSpace(t.front()))
        t = t.mid(1);
    while (!t.isEmpty() && isXmlSpace(t.back()))
        t.chop(1);
    return t;
}

// Decimal digits, optionally after a sign, with leading zeros; or "0x" and hex digits (then the
// text begins with them: plistlib takes "0x" only at the very start). -2^63 ... 2^63-1.
std::optional<qint64> integerOf(QStringView raw, QString& why)
{
    // Set in advance for the early returns below; the range check replaces it. Its content means
    // something only when no value is returned.
    why = QStringLiteral("an integer is not a number");
    const bool hex = raw.startsWith(u"0x") || raw.startsWith(u"0X");
    QStringView t = hex ? trimmed(raw.mid(2)) : trimmed(raw);
    // trimmed() would hide a blank after the prefix, so "0x 1F" is refused here. Blanks after the
    // digits are accepted.
    if (hex && (raw.size() > 2 && isXmlSpace(raw.at(2))))
        return std::nullopt;
    bool negative = false;
    // A sign is taken for decimals only. "-0x10" does not begin with "0x", so it is read as a
    // decimal and fails at the x.
    if (!hex && !t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) {
        negative = t.front() == u'-';
        t = t.mid(1);
    }
    if (t.isEmpty())
        return std::nullopt;
    const quint64 base = hex ? 16 : 10;
    // v holds the magnitude, and the negative side reaches one further: 2^63 against 2^63-1.
    const quint64 limit = negative ? quint64(1) << 63 : (quint64(1) << 63) - 1;
    quint64 v = 0;
    for (QChar c : t) {
        quint64 d;
        if (isAsciiDigit(c))
            d = quint64(c.unicode() - u'0');
        else if (hex && c >= u'a' && c <= u'f')
            d = quint64(c.unicode() - u'a' + 10);
        else if (hex && c >= u'A' && c <= u'F')
            d = quint64(c.unicode() - u'A' + 10);
        else
            return std::nullopt;
        // Tested before multiplying, so v cannot overflow. With v at 922337203685477580, a further
        // 7 fits and 8 does not; after a minus sign the limit is one higher and 8 fits too.
        if (v > (limit - d) / base) {
            why = QStringLiteral("an integer is out of range");
            return std::nullopt;
        }
        v = v * base + d;
    }
    // The subtraction is done unsigned, so that a magnitude of 2^63 becomes -2^63 without signed
    // overflow.
    return negative ? qint64(0 - v) : qint64(v);
}

// The power of ten of the first digit other than 0 in a real's text of the notation below, taken
// without its sign, `whole` digits before the point: 2 for "123.4", -3 for "0.00123", -5 for
// "12e-6". The exponent is capped far beyond any double's, so that no text overflows it.
qint64 decimalExponent(QStringView t, qsizetype whole)
{
    constexpr qint64 kCap = qint64(1) << 40;
    qint64 first = 0;
    qsizetype i = 0;
    // The power of the first digit, going down by one for each zero passed. "0.00123" has one
    // whole digit and starts at 0; its three zeros bring it to -3, where the 1 is found. The point
    // itself does not count.
    qint64 place = qint64(whole) - 1;
    for (; i < t.size() && t.at(i) != u'e' && t.at(i) != u'E'; ++i) {
        if (t.at(i) == u'.')
            continue;
        if (t.at(i) != u'0') {
            first = place;
            break;
        }
        --place;
    }
    while (i < t.size() && t.at(i) != u'e' && t.at(i) != u'E')
        ++i;
    qint64 exponent = 0;
    if (i < t.size()) {
        ++i;
        bool negative = false;
        if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+'))
            negative = t.at(i++) == u'-';
        // Relies on realOf having checked the notation, so that digits alone are left here.
        // Capping at each step keeps the product within 64 bits however long the exponent is.
        for (; i < t.size(); ++i)
            exponent = qMin(kCap, exponent * 10 + (t.at(i).unicode() - u'0'));
        if (negative)
            exponent = -exponent;
    }
    return first + exponent;
}

// [+-]? (digits [. digits?] | . digits) ([eE] [+-]? digits)?, or inf, infinity and nan in any case.
// A real too small for a double is zero of its sign; one too large is refused.
std::optional<double> realOf(QStringView raw, QString& why)
{
    why = QStringLiteral("a real is not a number");
    QStringView t = trimmed(raw);
    // Blanks around the number do not count towards the 400 characters.
    if (t.isEmpty() || t.size() > 400)
        return std::nullopt;
    bool negative = false;
    if (t.front() == u'-' || t.front() == u'+') {
        negative = t.front() == u'-';
        t = t.mid(1);
    }
    if (t.compare(u"inf", Qt::CaseInsensitive) == 0 || t.compare(u"infinity", Qt::CaseInsensitive) == 0)
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    // The sign of a NaN is kept as well; copysign sets it without arithmetic on the NaN.
    if (t.compare(u"nan", Qt::CaseInsensitive) == 0)
        return std::copysign(std::numeric_limits<double>::quiet_NaN(), negative ? -1.0 : 1.0);
    // The text for from_chars is built without a plus sign, which from_chars does not accept.
    std::string ascii;
    ascii.reserve(size_t(t.size()) + 1);
    if (negative)
        ascii += '-';
    qsizetype i = 0;
    // Steps i over a run of digits and returns its length; the checks below use the count to see
    // which parts are present.
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < t.size() && isAsciiDigit(t.at(i)))
            ++i;
        return i - from;
    };
    const qsizetype whole = digits();
    qsizetype fraction = 0;
    if (i < t.size() && t.at(i) == u'.') {
        ++i;
        fraction = digits();
    }
    // One side of the point may be empty: "5." and ".5" pass, "." alone does not.
    if (whole == 0 && fraction == 0)
        return std::nullopt;
    if (i < t.size() && (t.at(i) == u'e' || t.at(i) == u'E')) {
        ++i;
        if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+'))
            ++i;
        if (digits() == 0)
            return std::nullopt;
    }
    if (i != t.size())
        return std::nullopt;
    // The scan above has admitted ASCII characters only, so narrowing them to char loses nothing.
    for (QChar c : t)
        ascii += char(c.unicode());
    double d = 0;
    const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), d);
    // from_chars gives the same error for too small and too large, so the decimal exponent
    // decides: "1e-400" gives -400 and reads as zero, "1e400" gives 400 and is refused.
    if (ec == std::errc::result_out_of_range) {
        // Too small for a double reads as zero of its sign, as plistlib reads it; too large is refused.
        if (decimalExponent(t, whole) < 0)
            return negative ? -0.0 : 0.0;
        why = QStringLiteral("a real is out of range");
        return std::nullopt;
    }
    if (ec != std::errc() || end != ascii.data() + ascii.size())
        return std::nullopt;
    return d;
}

// YYYY-MM-DD[THH[:MM[:SS]]]Z, in UTC.
std::optional<Date> dateOf(QStringView t, QString& why)
{
    why = QStringLiteral("a date is not of the form YYYY-MM-DDTHH:MM:SSZ");
    // A month and day of 1 and a time of 0 stand until a field is read; with the time left out the
    // date means midnight.
    int fields[6] = {0, 1, 1, 0, 0, 0};
    static constexpr char16_t kBefore[6] = {0, u'-', u'-', u'T', u':', u':'};
    qsizetype i = 0;
    int f = 0;
    for (; f < 6; ++f) {
        if (f > 0) {
            // The first missing separator ends the fields, and f then counts those read. In
            // "2024-03-05Z" the Z stands where a T would, so f is 3 and the date is complete;
            // "2024-03Z" stops at 2 and is refused below.
            if (i >= t.size() || t.at(i) != QChar(kBefore[f]))
                break;
            ++i;
        }
        const int width = f == 0 ? 4 : 2;
        if (t.size() - i < width)
            return std::nullopt;
        int v = 0;
        for (int k = 0; k < width; ++k, ++i) {
            if (!isAsciiDigit(t.at(i)))
                return std::nullopt;
            v = v * 10 + (t.at(i).unicode() - u'0');
        }
        fields[f] = v;
    }
    // A day at least; then Z, and nothing but blanks after it.
    if (f < 3 || i >= t.size() || t.at(i) != u'Z' || !trimmed(t.mid(i + 1)).isEmpty())
        return std::nullopt;
    const auto [year, month, day, hour, minute, second] = fields;
    const QDate date(year, month, day);
    if (year < 1 || !date.isValid() || hour > 23 || minute > 59 || second > 59) {
        why = QStringLiteral("a date names a day or time the calendar lacks");
        return std::nullopt;
    }
    // Whole days since 1970 plus the seconds of the day: 1970-01-02T00:00:01Z gives 1 * 86400 + 1
    // = 86401. The next line moves this to the reference point Date counts from.
    const qint64 unix = (date.toJulianDay() - kUnixEpochJulianDay) * 86400 + hour * 3600 + minute * 60 + second;
    const Date d{double(unix - Date::kReferenceUnixSeconds)};
    if (!isHandledDate(d.seconds)) {
        why = QStringLiteral("a date lies outside the years 1000 to 9999");
        return std::nullopt;
    }
    return d;
}

// Base64 with line breaks and blanks anywhere, and nothing else.
std::optional<QByteArray> dataOf(QStringView t, QString& why)
{
    why = QStringLiteral("data is not Base64");
    QByteArray compact;
    compact.reserve(t.size());
    for (QChar c : t) {
        if (isXmlSpace(c))
            continue;
        // Checked before narrowing to char: U+0141 would otherwise be cut to 0x41, the valid
        // Base64 letter A.
        if (c.unicode() > 0x7f)
            return std::nullopt;
        compact += char(c.unicode());
    }
    // Requires complete groups of four, so text without its padding, such as "QQ", is refused.
    // Empty text passes and gives empty data.
    if (compact.size() % 4 != 0)
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return std::nullopt;
    return std::move(decoded.decoded);
}

// Serves for one reading: read() moves the root out, and the flags are not reset. It borrows the
// bytes, the callback and the list reader, which must outlive it.
class Reader {
public:
    Reader(QByteArrayView xml, const std::function<void()>& readSoFar, const PlistListReader* list)
        : m_bytes(xml), m_readSoFar(readSoFar), m_list(list)
    {
        // The XML reader takes the bytes from the buffer a block at a time, without a copy of them all.
        m_buffer.setData(QByteArray::fromRawData(xml.data(), xml.size()));
        m_buffer.open(QIODevice::ReadOnly);
        m_xml.setDevice(&m_buffer);
        m_xml.setNamespaceProcessing(false);
    }

    Result<Value> read()
    {
        if (!looksLikeXml())
            return failure(QStringLiteral("it is not an XML property list"), false);
        // Runs to the end of the document and not just to </plist>, so that what follows the root
        // element is checked as well.
        while (!m_done) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::Invalid) {
                // No XML text holds a NUL; say so rather than the parser's "invalid character".
                const bool utf16 = m_bytes.startsWith("\xff\xfe") || m_bytes.startsWith("\xfe\xff");
                // UTF-16 is left out because its ordinary ASCII characters contain zero bytes.
                if (!utf16 && m_bytes.contains('\0'))
                    return failure(QStringLiteral("it holds a NUL character"));
                return failure(m_xml.errorString());
            }
            if (!take(token))
                return failure(m_why);
            // The buffer's position runs ahead of the parser by up to a block, so the steps are
            // approximate. An empty function means no calls.
            if (m_readSoFar && m_buffer.pos() - m_lastCall >= kReadSoFarStep) {
                m_readSoFar();
                m_lastCall = m_buffer.pos();
            }
        }
        if (!m_haveRoot)
            return failure(QStringLiteral("the property list holds no value"));
        return std::move(m_root);
    }

private:
    enum class Leaf { None, Key, String, Integer, Real, Date, Data, True, False };

    // An open dictionary or array. In a dictionary, keys and values match by place: the two are
    // equally long between pairs, and keys is one longer while a new key waits for its value. For
    // a repeated key the lengths stay equal and `again` shows that a value is due.
    struct Level {
        bool isDict = false;
        std::vector<QString> keys;
        std::vector<Value> values;
        qsizetype again = -1; // the place of a key given a second time, until its value comes
        bool handsOver = false; // the list whose elements go to m_list
        std::unordered_map<QString, size_t, ViewHash, std::equal_to<>> index; // from kIndexedFrom keys on
    };

    // What plistlib takes for an XML property list: "<?xml" or "<plist" at the start, after a byte order mark.
    bool looksLikeXml() const
    {
        // The UTF-16 forms carry explicit lengths because they contain zero bytes, where a plain C
        // string would end. Blanks before the first mark are not skipped, so such text is refused.
        static const QByteArray kStarts[] = {
            "<?xml", "<plist", "\xef\xbb\xbf<?xml", "\xef\xbb\xbf<plist",
            QByteArray("\xfe\xff\0<\0?\0x\0m\0l", 12), QByteArray("\xfe\xff\0<\0p\0l\0i\0s\0t", 14),
            QByteArray("\xff\xfe<\0?\0x\0m\0l\0", 12), QByteArray("\xff\xfe<\0p\0l\0i\0s\0t\0", 14)};
        for (const QByteArray& s : kStarts)
            if (m_bytes.startsWith(s))
                return true;
        return false;
    }

    // The line is left out when parsing has not begun and there is none to name.
    Result<Value> failure(const QString& why, bool withLine = true) const
    {
        if (!withLine)
            return Result<Value>::failure(QStringLiteral("The property list cannot be read: %1.").arg(why));
        return Result<Value>::failure(
            QStringLiteral("The property list cannot be read: %1 (line %2).").arg(why).arg(m_xml.lineNumber()));
    }

    // Returns false so that a check can store its reason and give up in one statement; the false
    // passes up through take() to read(), which reports m_why.
    bool refuse(const QString& why)
    {
        m_why = why;
        return false;
    }

    bool take(QXmlStreamReader::TokenType token)
    {
        switch (token) {
        case QXmlStreamReader::StartDocument:
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction: return true;
        case QXmlStreamReader::DTD:
            // One document type declaration, in the prolog: before the root element.
            if (m_sawPlist || m_sawDoctype)
                return refuse(QStringLiteral("a document type declaration outside the prolog"));
            m_sawDoctype = true;
            if (!isXmlName(m_xml.dtdName()) || !holdsOnlyXmlChars(m_xml.text()))
                return refuse(QStringLiteral("the document type declaration is not well-formed"));
            // An internal declaration of even one entity is refused, so no entity text is expanded
            // into the values.
            if (!m_xml.entityDeclarations().isEmpty())
                return refuse(QStringLiteral("it declares entities"));
            return true;
        case QXmlStreamReader::EntityReference:
            return refuse(QStringLiteral("unknown entity \"%1\"").arg(m_xml.name()));
        case QXmlStreamReader::StartElement: return start(m_xml.name());
        case QXmlStreamReader::Characters:
            if (m_leaf != Leaf::None) {
                // Appended because the text may come in pieces: a comment or a CDATA section
                // splits it, and "a<!-- x -->b" in a string must give "ab".
                m_text += m_xml.text();
                return true;
            }
            if (!m_xml.isWhitespace())
                return refuse(QStringLiteral("text outside a value"));
            return true;
        case QXmlStreamReader::EndElement: return end(m_xml.name());
        case QXmlStreamReader::EndDocument: m_done = true; return true;
        case QXmlStreamReader::NoToken:
        case QXmlStreamReader::Invalid: break;
        }
        return refuse(QStringLiteral("unexpected content"));
    }

    // A value may begin here.
    bool roomForValue()
    {
        if (m_levels.empty()) {
            if (!m_inPlist)
                return refuse(QStringLiteral("a value outside <plist>"));
            if (m_haveRoot)
                return refuse(QStringLiteral("more than one value in <plist>"));
            return true;
        }
        const Level& level = m_levels.back();
        // In a dictionary a value needs a waiting key, either new (one more key than values) or
        // repeated (`again` set). An array takes values at any time.
        if (level.isDict && level.again < 0 && level.keys.size() != level.values.size() + 1)
            return refuse(QStringLiteral("a value without a key"));
        return true;
    }

    bool start(QStringView name)
    {
        for (const QXmlStreamAttribute& a : m_xml.attributes())
            if (!isXmlName(a.qualifiedName()))
                return refuse(QStringLiteral("an attribute name is not an XML name"));
        // Simple elements hold text alone; with a leaf open, even a known element name is refused.
        if (m_leaf != Leaf::None)
            return refuse(QStringLiteral("an element inside <%1>").arg(QStringView(m_leafName)));
        // The root must be <plist>. A second <plist> further in finds m_sawPlist set and falls
        // through to the unknown elements.
        if (!m_sawPlist) {
            if (name != u"plist")
                return refuse(QStringLiteral("the root element is not <plist>"));
            m_sawPlist = m_inPlist = true;
            return true;
        }
        if (name == u"dict" || name == u"array") {
            if (!roomForValue())
                return false;
            // Tested before the new level is added, so the stack holds at most kMaxXmlPlistDepth
            // levels.
            if (m_levels.size() >= size_t(kMaxXmlPlistDepth))
                return refuse(QStringLiteral("it is nested more than %1 levels deep").arg(kMaxXmlPlistDepth));
            // True for an array that is a direct value of the outermost dictionary under the key
            // asked for. It must be worked out before the new level is pushed, and after
            // roomForValue(), which makes sure that pendingKey has a key to return.
            const bool handsOver = m_list && name == u"array" && m_levels.size() == 1 && m_levels[0].isDict &&
                                   pendingKey(m_levels[0]) == m_list->key;
            m_levels.emplace_back();
            m_levels.back().isDict = name == u"dict";
            m_levels.back().handsOver = handsOver;
            // Called at every start of such a list, so a key given twice calls begin twice.
            if (handsOver && m_list->begin)
                m_list->begin();
            return true;
        }
        static const std::pair<const char16_t*, Leaf> kLeaves[] = {
            {u"key", Leaf::Key},   {u"string", Leaf::String}, {u"integer", Leaf::Integer}, {u"real", Leaf::Real},
            {u"date", Leaf::Date}, {u"data", Leaf::Data},     {u"true", Leaf::True},       {u"false", Leaf::False}};
        for (const auto& [leafName, leaf] : kLeaves) {
            if (name != QStringView(leafName))
                continue;
            if (leaf == Leaf::Key) {
                if (m_levels.empty() || !m_levels.back().isDict)
                    return refuse(QStringLiteral("a key outside a dictionary"));
                const Level& level = m_levels.back();
                // The previous pair must be complete before a new key opens; two keys in a row are
                // refused here.
                if (level.again >= 0 || level.keys.size() != level.values.size())
                    return refuse(QStringLiteral("a key without a value"));
            } else if (!roomForValue()) {
                return false;
            }
            m_leaf = leaf;
            m_leafName = leafName;
            m_text.truncate(0); // keeps its room for the next value
            return true;
        }
        return refuse(QStringLiteral("unknown element <%1>").arg(name));
    }

    bool end(QStringView name)
    {
        if (m_leaf != Leaf::None) {
            const Leaf leaf = m_leaf;
            // Closed before the conversion, as the value is about to be placed and the next
            // element must be free to start.
            m_leaf = Leaf::None;
            if (leaf == Leaf::Key)
                return key();
            Value v;
            if (!leafValue(leaf, v))
                return false;
            return place(std::move(v));
        }
        if (name == u"plist") {
            m_inPlist = false;
            if (!m_haveRoot)
                return refuse(QStringLiteral("the property list holds no value"));
            return true;
        }
        // </dict> or </array>: the reader has checked that the names pair up.
        Level& level = m_levels.back();
        // Catches a last key left alone: "<dict><key>a</key></dict>" has one key and no value.
        if (level.isDict && (level.again >= 0 || level.keys.size() != level.values.size()))
            return refuse(QStringLiteral("a key without a value"));
        Value v = finished(level);
        // The level is removed before place() runs, because place() puts the value into whatever
        // level is then on top, which must be the parent.
        m_levels.pop_back();
        return place(std::move(v));
    }

    bool place(Value v)
    {
        if (m_levels.empty()) {
            m_root = std::move(v);
            m_haveRoot = true;
            return true;
        }
        Level& level = m_levels.back();
        // The element goes to the caller and is not kept, so this list appears in the result as an
        // empty array and a long one does not fill memory.
        if (level.handsOver) {
            m_list->take(std::move(v));
            return true;
        }
        if (level.again >= 0) {
            level.values[size_t(level.again)] = std::move(v);
            level.again = -1;
        } else {
            level.values.push_back(std::move(v));
        }
        return true;
    }

    // The key whose value comes next in a dictionary.
    static const QString& pendingKey(const Level& level)
    {
        return level.again >= 0 ? level.keys[size_t(level.again)] : level.keys.back();
    }

    // A key given twice keeps its place; the value read last goes there.
    bool key()
    {
        Level& level = m_levels.back();
        QString k = sharedKey();
        // A few keys are compared one by one, which avoids building a table for each small
        // dictionary.
        if (level.keys.size() < kIndexedFrom) {
            for (size_t i = 0; i < level.keys.size(); ++i) {
                if (level.keys[i] == k) {
                    level.again = qsizetype(i);
                    return true;
                }
            }
        } else {
            // Filled once, when the seventeenth key arrives, with the sixteen already there; later
            // new keys are added one at a time.
            if (level.index.empty())
                for (size_t i = 0; i < level.keys.size(); ++i)
                    level.index.emplace(level.keys[i], i);
            if (const auto it = level.index.find(k); it != level.index.end()) {
                level.again = qsizetype(it->second);
                return true;
            }
            // Must come before the push: the current size is the place the key is about to take,
            // and k is still whole until it is moved.
            level.index.emplace(k, level.keys.size());
        }
        level.keys.push_back(std::move(k));
        return true;
    }

    // The text read, in memory of its own size: the buffer it was read into is used again.
    QString copyOfText() const { return QString(m_text.constData(), m_text.size()); }

    // QString copies share their memory, so a key repeated over many dictionaries is stored once.
    // When the table is full, known keys are still found and new ones are copied each time.
    QString sharedKey()
    {
        const bool shared = m_text.size() <= kSharedLength;
        if (shared)
            if (const auto it = m_keys.find(QStringView(m_text)); it != m_keys.end())
                return it->second;
        QString k = m_text.isEmpty() ? QString::fromUtf8("") : copyOfText();
        if (shared && m_keys.size() < kSharedCount)
            m_keys.emplace(k, k);
        return k;
    }

    // Works like sharedKey but shares the finished Value, so a repeated text needs neither a new
    // string nor a new Value::string call.
    Value sharedText()
    {
        if (m_text.isEmpty())
            return Value::string(QString());
        const bool shared = m_text.size() <= kSharedLength;
        if (shared)
            if (const auto it = m_texts.find(QStringView(m_text)); it != m_texts.end())
                return it->second;
        Value v = Value::string(copyOfText());
        if (shared && m_texts.size() < kSharedCount)
            m_texts.emplace(v.toString(), v);
        return v;
    }

    bool leafValue(Leaf leaf, Value& out)
    {
        QString why;
        switch (leaf) {
        // Strings keep their blanks and line breaks exactly; the other kinds deal with blanks in
        // their own parsers.
        case Leaf::String: out = sharedText(); return true;
        case Leaf::Integer: {
            const std::optional<qint64> v = integerOf(m_text, why);
            if (!v)
                return refuse(why);
            // The smaller type is chosen by value, not by how the number is written: 2147483647
            // becomes an int32, 2147483648 an int64.
            out = (*v >= INT32_MIN && *v <= INT32_MAX) ? Value::int32(qint32(*v)) : Value::int64(*v);
            return true;
        }
        case Leaf::Real: {
            const std::optional<double> v = realOf(m_text, why);
            if (!v)
                return refuse(why);
            out = Value::real(*v);
            return true;
        }
        case Leaf::Date: {
            const std::optional<Date> v = dateOf(m_text, why);
            if (!v)
                return refuse(why);
            out = Value::date(*v);
            return true;
        }
        case Leaf::Data: {
            std::optional<QByteArray> v = dataOf(m_text, why);
            if (!v)
                return refuse(why);
            out = Value::data(std::move(*v));
            return true;
        }
        case Leaf::True:
        case Leaf::False:
            // Blanks or a comment inside the element are accepted, so "<true> </true>" reads like
            // "<true/>".
            if (!trimmed(m_text).isEmpty())
                return refuse(QStringLiteral("text inside <%1>").arg(QStringView(m_leafName)));
            out = Value::boolean(leaf == Leaf::True);
            return true;
        case Leaf::Key:
        case Leaf::None: break;
        }
        return refuse(QStringLiteral("unexpected content"));
    }

    // Moves the values out of the level, which is of no further use and is popped straight
    // afterwards by end().
    static Value finished(Level& level)
    {
        if (!level.isDict) {
            Array a;
            a.reserve(qsizetype(level.values.size()));
            for (Value& v : level.values)
                a.append(std::move(v));
            return Value::array(std::move(a));
        }
        Dict d;
        if (!level.keys.empty()) {
            d.reserve(qsizetype(level.keys.size()));
            // Relies on end() having checked that both lists are equally long, and on key() for
            // unique keys, since the entries are appended in document order.
            for (size_t i = 0; i < level.keys.size(); ++i)
                d.append(level.keys[i], std::move(level.values[i]));
        }
        return Value::dict(std::move(d));
    }

    QByteArrayView m_bytes;
    const std::function<void()>& m_readSoFar;
    const PlistListReader* m_list;
    qint64 m_lastCall = 0;
    QBuffer m_buffer;
    QXmlStreamReader m_xml;
    std::vector<Level> m_levels;
    Leaf m_leaf = Leaf::None;
    const char16_t* m_leafName = u"";
    QString m_text;
    QString m_why;
    // Stays true after </plist>, whereas m_inPlist is true only between the two tags; together
    // they tell "not begun" from "already closed".
    bool m_sawPlist = false;
    bool m_sawDoctype = false;
    bool m_inPlist = false;
    bool m_haveRoot = false;
    bool m_done = false;
    Value m_root;
    SharedBy<Value> m_texts;
    SharedBy<QString> m_keys;
};

} // namespace

// A new Reader for each call, so the tables of shared texts last for one document. The bytes need
// to stay valid just until the call returns.
Result<Value> readXmlPlist(QByteArrayView xml, const std::function<void()>& readSoFar, const PlistListReader* list)
{
    return Reader(xml, readSoFar, list).read();
}

} // namespace selvano
