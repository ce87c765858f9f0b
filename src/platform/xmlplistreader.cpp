#include "platform/xmlplistreader.h"

#include <QDate>
#include <QStringDecoder>

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace selvano {

namespace {

constexpr int kMaxDepth = 500;                // deeper files are left to the general reader
constexpr size_t kSharedLength = 64;          // texts and keys up to this many bytes are shared
constexpr size_t kSharedCount = 8192;         // ... the first this many different ones
constexpr qsizetype kReadSoFarStep = 8 << 20; // bytes between calls of readSoFar
constexpr qint64 kUnixEpochJulianDay = 2440588; // 1970-01-01

struct ViewHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <typename T>
using SharedBy = std::unordered_map<std::string, T, ViewHash, std::equal_to<>>;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

class Reader {
public:
    Reader(QByteArrayView xml, const std::function<void()>& readSoFar)
        : m_p(xml.data()), m_end(xml.data() + xml.size()), m_lastCall(xml.data()), m_readSoFar(readSoFar)
    {
    }

    std::optional<Value> read()
    {
        if (!prolog())
            return std::nullopt;
        std::optional<Value> root = body();
        if (!root)
            return std::nullopt;
        skipSpace();
        if (!take("</plist>"))
            return std::nullopt;
        skipSpace();
        if (m_p != m_end)
            return std::nullopt;
        return root;
    }

private:
    struct Level {
        bool isDict = false;
        std::vector<QString> keys;
        std::vector<Value> values;
    };

    bool startsWith(std::string_view s) const
    {
        return size_t(m_end - m_p) >= s.size() && std::memcmp(m_p, s.data(), s.size()) == 0;
    }
    bool take(std::string_view s)
    {
        if (!startsWith(s))
            return false;
        m_p += s.size();
        return true;
    }
    void skipSpace()
    {
        while (m_p < m_end && isSpace(*m_p))
            ++m_p;
    }

    // Up to the end of a declaration, a document type or the <plist> tag: `close` outside quotes.
    // Nothing that could be read another way: no markup, no NUL, nothing that ends it inside quotes.
    bool skipTag(std::string_view close, bool allowSlash)
    {
        bool quoted = false;
        for (; m_p < m_end; ++m_p) {
            const char c = *m_p;
            if (c == '\0' || c == '<' || c == '[')
                return false;
            if (c == '"') {
                quoted = !quoted;
                continue;
            }
            if (quoted) {
                if (c == '>' || c == '?')
                    return false;
                continue;
            }
            if (startsWith(close)) {
                if (!allowSlash && m_p[-1] == '/')
                    return false;
                m_p += close.size();
                return true;
            }
            if (c == '>' || c == '?')
                return false;
        }
        return false;
    }

    bool skipComment()
    {
        const char* from = m_p + 4; // after "<!--"
        for (const char* p = from; p + 3 <= m_end; ++p) {
            if (*p == '\0')
                return false;
            if (p[0] == '-' && p[1] == '-' && p[2] == '>') {
                m_p = p + 3;
                return true;
            }
        }
        return false;
    }

    // The XML declaration, document type and comments before <plist ...>, and that tag.
    bool prolog()
    {
        for (;;) {
            skipSpace();
            if (startsWith("<?xml ")) {
                m_p += 6;
                if (!skipTag("?>", true))
                    return false;
            } else if (startsWith("<!DOCTYPE ")) {
                m_p += 10;
                if (!skipTag(">", true))
                    return false;
            } else if (startsWith("<!--")) {
                if (!skipComment())
                    return false;
            } else {
                break;
            }
        }
        if (!take("<plist"))
            return false;
        if (take(">"))
            return true;
        if (m_p >= m_end || !isSpace(*m_p))
            return false;
        return skipTag(">", false);
    }

    // The raw text of an element up to its end tag "</name>", which is passed.
    bool text(std::string_view name, std::string_view& out)
    {
        const char* lt = static_cast<const char*>(std::memchr(m_p, '<', size_t(m_end - m_p)));
        if (!lt || size_t(m_end - lt) < name.size() + 3 || lt[1] != '/' ||
            std::memcmp(lt + 2, name.data(), name.size()) != 0 || lt[2 + name.size()] != '>')
            return false;
        out = std::string_view(m_p, size_t(lt - m_p));
        m_p = lt + name.size() + 3;
        return std::memchr(out.data(), '\0', out.size()) == nullptr;
    }

    // The five named entities replaced; false for any other use of '&'.
    bool unescape(std::string_view raw, std::string& out)
    {
        out.clear();
        out.reserve(raw.size());
        for (size_t i = 0; i < raw.size();) {
            const char c = raw[i];
            if (c != '&') {
                out += c;
                ++i;
                continue;
            }
            const std::string_view rest = raw.substr(i);
            static constexpr std::pair<std::string_view, char> kEntities[] = {
                {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
            bool known = false;
            for (const auto& [entity, ch] : kEntities) {
                if (rest.substr(0, entity.size()) == entity) {
                    out += ch;
                    i += entity.size();
                    known = true;
                    break;
                }
            }
            if (!known)
                return false;
        }
        return true;
    }

    // The text of a <string> or <key> as UTF-8 bytes with the entities replaced.
    bool textBytes(std::string_view raw, std::string_view& bytes)
    {
        if (raw.find('&') == std::string_view::npos) {
            bytes = raw;
            return true;
        }
        if (!unescape(raw, m_scratch))
            return false;
        bytes = m_scratch;
        return true;
    }

    static bool decode(std::string_view bytes, QString& out)
    {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        out = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        return !utf8.hasError();
    }

    bool stringValue(std::string_view raw, Value& out)
    {
        const bool shared = raw.size() <= kSharedLength;
        if (shared) {
            if (const auto it = m_texts.find(raw); it != m_texts.end()) {
                out = it->second;
                return true;
            }
        }
        std::string_view bytes;
        QString s;
        if (!textBytes(raw, bytes) || !decode(bytes, s))
            return false;
        out = Value::string(std::move(s));
        if (shared && m_texts.size() < kSharedCount)
            m_texts.emplace(std::string(raw), out);
        return true;
    }

    bool keyText(std::string_view raw, QString& out)
    {
        const bool shared = raw.size() <= kSharedLength;
        if (shared) {
            if (const auto it = m_keys.find(raw); it != m_keys.end()) {
                out = it->second;
                return true;
            }
        }
        std::string_view bytes;
        // A key of the archive form's UIDs is read otherwise.
        if (!textBytes(raw, bytes) || bytes == "CF$UID" || !decode(bytes, out))
            return false;
        if (bytes.empty())
            out = QString::fromUtf8("");
        if (shared && m_keys.size() < kSharedCount)
            m_keys.emplace(std::string(raw), out);
        return true;
    }

    static bool integerValue(std::string_view t, Value& out)
    {
        size_t i = 0;
        const bool negative = !t.empty() && t[0] == '-';
        if (negative)
            i = 1;
        const size_t digits = t.size() - i;
        if (digits == 0 || digits > 18 || (digits > 1 && t[i] == '0'))
            return false;
        qint64 v = 0;
        for (; i < t.size(); ++i) {
            if (!isDigit(t[i]))
                return false;
            v = v * 10 + (t[i] - '0');
        }
        if (negative)
            v = -v;
        out = (v >= INT32_MIN && v <= INT32_MAX) ? Value::int32(qint32(v)) : Value::int64(v);
        return true;
    }

    // -?digits(.digits)?([eE][-+]?digits)?
    static bool realValue(std::string_view t, Value& out)
    {
        if (t.empty() || t.size() > 40)
            return false;
        size_t i = t[0] == '-' ? 1 : 0;
        const auto digits = [&] {
            const size_t from = i;
            while (i < t.size() && isDigit(t[i]))
                ++i;
            return i > from;
        };
        if (!digits())
            return false;
        if (i < t.size() && t[i] == '.') {
            ++i;
            if (!digits())
                return false;
        }
        if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
            ++i;
            if (i < t.size() && (t[i] == '-' || t[i] == '+'))
                ++i;
            const size_t from = i;
            if (!digits() || i - from > 3)
                return false;
        }
        if (i != t.size())
            return false;
        double d = 0;
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
        if (ec != std::errc() || end != t.data() + t.size())
            return false;
        out = Value::real(d);
        return true;
    }

    // YYYY-MM-DDTHH:MM:SSZ
    static bool dateValue(std::string_view t, Value& out)
    {
        if (t.size() != 20 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':' || t[19] != 'Z')
            return false;
        int fields[6] = {};
        const int starts[6] = {0, 5, 8, 11, 14, 17};
        const int lengths[6] = {4, 2, 2, 2, 2, 2};
        for (int f = 0; f < 6; ++f) {
            for (int k = 0; k < lengths[f]; ++k) {
                const char c = t[size_t(starts[f] + k)];
                if (!isDigit(c))
                    return false;
                fields[f] = fields[f] * 10 + (c - '0');
            }
        }
        const auto [year, month, day, hour, minute, second] = fields;
        // A day the calendar lacks (the 30th of February) is left to the general reader.
        const QDate date(year, month, day);
        if (year < 1000 || !date.isValid() || hour > 23 || minute > 59 || second > 59)
            return false;
        const qint64 unix = (date.toJulianDay() - kUnixEpochJulianDay) * 86400 + hour * 3600 + minute * 60 + second;
        out = Value::date(Date{double(unix - Date::kReferenceUnixSeconds)});
        return true;
    }

    // A value (or key) within a container; the opening '<' is at m_p.
    enum class Got { Value, Key, Opened, Closed, Failed };

    Got element(Value& value, QString& key, bool& isDict)
    {
        ++m_p;
        if (m_p < m_end && *m_p == '/') {
            ++m_p;
            return Got::Closed;
        }
        const char* name = m_p;
        while (m_p < m_end && *m_p >= 'a' && *m_p <= 'z')
            ++m_p;
        const std::string_view tag(name, size_t(m_p - name));
        bool empty = false;
        if (take("/>"))
            empty = true;
        else if (!take(">"))
            return Got::Failed;
        std::string_view t;
        if (tag == "dict" || tag == "array") {
            isDict = tag == "dict";
            if (!empty)
                return Got::Opened;
            value = isDict ? Value::dict(Dict()) : Value::array(Array());
            return Got::Value;
        }
        if (tag == "true" || tag == "false") {
            if (!empty)
                return Got::Failed;
            value = Value::boolean(tag == "true");
            return Got::Value;
        }
        if (tag == "key") // never empty: <key/> is refused
            return !empty && text(tag, t) && keyText(t, key) ? Got::Key : Got::Failed;
        if (tag == "string") {
            if (empty)
                return stringValue({}, value) ? Got::Value : Got::Failed;
            return text(tag, t) && stringValue(t, value) ? Got::Value : Got::Failed;
        }
        if (empty || !text(tag, t))
            return Got::Failed;
        if (tag == "integer")
            return integerValue(t, value) ? Got::Value : Got::Failed;
        if (tag == "real")
            return realValue(t, value) ? Got::Value : Got::Failed;
        if (tag == "date")
            return dateValue(t, value) ? Got::Value : Got::Failed;
        return Got::Failed;
    }

    static Value finished(Level& level)
    {
        const size_t n = level.values.size();
        if (!level.isDict) {
            Array a;
            a.reserve(qsizetype(n));
            for (Value& v : level.values)
                a.append(std::move(v));
            level.values.clear();
            return Value::array(std::move(a));
        }
        Dict d;
        if (n > 0) {
            d.reserve(qsizetype(n));
            for (size_t i = 0; i < n; ++i)
                d.append(level.keys[i], std::move(level.values[i]));
        }
        level.keys.clear();
        level.values.clear();
        return Value::dict(std::move(d));
    }

    static bool hasTwice(const std::vector<QString>& keys, const QString& key)
    {
        for (const QString& k : keys)
            if (k == key)
                return true;
        return false;
    }

    // The root container and everything in it, up to its end tag.
    std::optional<Value> body()
    {
        int depth = 0; // open containers: m_levels[0 .. depth)
        for (;;) {
            if (m_readSoFar && m_p - m_lastCall >= kReadSoFarStep) {
                m_readSoFar();
                m_lastCall = m_p;
            }
            skipSpace();
            if (m_p >= m_end || *m_p != '<')
                return std::nullopt;
            if (startsWith("<!--")) {
                if (!skipComment())
                    return std::nullopt;
                continue;
            }
            Value value;
            QString key;
            bool isDict = false;
            switch (element(value, key, isDict)) {
            case Got::Failed: return std::nullopt;
            case Got::Opened:
                if (depth >= kMaxDepth)
                    return std::nullopt;
                if (size_t(depth) == m_levels.size())
                    m_levels.emplace_back();
                m_levels[size_t(depth)].isDict = isDict;
                ++depth;
                continue;
            case Got::Closed: {
                if (depth == 0)
                    return std::nullopt;
                Level& level = m_levels[size_t(depth - 1)];
                if (!take(level.isDict ? std::string_view("dict>") : std::string_view("array>")))
                    return std::nullopt;
                if (level.isDict && level.keys.size() != level.values.size())
                    return std::nullopt; // a key without its value
                value = finished(level);
                --depth;
                if (depth == 0)
                    return value;
                break;
            }
            case Got::Key: {
                if (depth == 0)
                    return std::nullopt;
                Level& level = m_levels[size_t(depth - 1)];
                if (!level.isDict || level.keys.size() != level.values.size() || hasTwice(level.keys, key))
                    return std::nullopt;
                level.keys.push_back(std::move(key));
                continue;
            }
            case Got::Value: break;
            }
            // A value (or a container just closed) goes into the container around it.
            if (depth == 0)
                return std::nullopt; // the root is a container with content
            Level& level = m_levels[size_t(depth - 1)];
            if (level.isDict && level.keys.size() != level.values.size() + 1)
                return std::nullopt; // a value without a key
            level.values.push_back(std::move(value));
        }
    }

    const char* m_p;
    const char* m_end;
    const char* m_lastCall;
    const std::function<void()>& m_readSoFar;
    std::vector<Level> m_levels;
    std::string m_scratch;
    SharedBy<Value> m_texts;
    SharedBy<QString> m_keys;
};

} // namespace

std::optional<Value> readPlainXmlPlist(QByteArrayView xml, const std::function<void()>& readSoFar)
{
    return Reader(xml, readSoFar).read();
}

} // namespace selvano
