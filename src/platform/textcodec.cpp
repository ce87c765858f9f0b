/*
 * Converts text to and from UTF-8 and three single-byte encodings, and trims characters unknown to
 * Unicode 3.2 from the ends of a string. Encoding walks the text by code point, so a surrogate
 * pair counts as one character; decoding walks the bytes. What cannot be converted becomes a
 * question mark in bytes or U+FFFD in text, and sets a flag that the two public functions pass on
 * to the caller. The single-byte tables are written once, for decoding, and turned round for
 * encoding.
 */
#include "platform/textcodec.h"

#include <QChar>
#include <QHash>

#include <array>

namespace selvano {

namespace {

// U+FFFF is a noncharacter and stands for no real entry in the tables, so it can serve as the
// mark.
constexpr char16_t kUndefined = 0xFFFF; // marks a byte without a character

// Windows-1252, bytes 0x80-0x9F; 0xA0-0xFF are as in ISO-8859-1.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, kUndefined, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, kUndefined, 0x017D, kUndefined, // 88-8F
    kUndefined, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, kUndefined, 0x017E, 0x0178, // 98-9F
};

// Mac Roman, bytes 0x80-0xFF.
constexpr std::array<char16_t, 128> kMacRomanHigh = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, // 80
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8, // 88
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, // 90
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, // 98
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF, // A0
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, // A8
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, // B0
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, // B8
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, // C0
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, // C8
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, // D0
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, // D8
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, // E0
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, // E8
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC, // F0
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7, // F8
};

// The character of a byte in a single-byte encoding; kUndefined when none.
char16_t singleByteToUnicode(unsigned char byte, TextEncoding encoding)
{
    // The three single-byte encodings agree with ASCII here, so the tables hold only the upper
    // bytes.
    if (byte < 0x80)
        return byte;
    switch (encoding) {
    case TextEncoding::IsoLatin1:
        return byte;
    case TextEncoding::WindowsCp1252:
        // Only 0x80-0x9F differ from ISO-8859-1: byte 0x80 is the euro sign U+20AC, while 0xE9 is
        // U+00E9 in both.
        return byte < 0xA0 ? kCp1252High[byte - 0x80] : char16_t(byte);
    case TextEncoding::MacRoman:
        return kMacRomanHigh[byte - 0x80];
    case TextEncoding::Utf8:
        break;
    }
    return kUndefined;
}

// Reverse table of the upper half of a single-byte encoding.
const QHash<char32_t, unsigned char>& reverseTable(TextEncoding encoding)
{
    // Built from the decoding tables, so both directions agree. Bytes without a character are left
    // out and can never be produced by encoding.
    static const auto build = [](TextEncoding e) {
        QHash<char32_t, unsigned char> table;
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char16_t u = singleByteToUnicode(static_cast<unsigned char>(b), e);
            if (u != kUndefined)
                table.insert(u, static_cast<unsigned char>(b));
        }
        return table;
    };
    // Both tables are built on the first call and kept, so the returned reference stays valid.
    static const QHash<char32_t, unsigned char> cp1252 = build(TextEncoding::WindowsCp1252);
    static const QHash<char32_t, unsigned char> macRoman = build(TextEncoding::MacRoman);
    // Any encoding but Mac Roman gets the Windows table; encodeSingleByte() does not consult it
    // for ISO-8859-1.
    return encoding == TextEncoding::MacRoman ? macRoman : cp1252;
}

// Calls fn(codePoint, valid) for every code point of the text; a lone
// surrogate comes as invalid.
template <class Fn>
void forEachCodePoint(const QString& text, Fn fn)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        // The bound is tested before the next unit is read, so a high surrogate at the very end
        // counts as lone.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            fn(QChar::surrogateToUcs4(c, text.at(i + 1).unicode()), true);
            // Steps over the low half, which would otherwise be reported again as a lone
            // surrogate.
            ++i;
        } else {
            fn(char32_t(c), !QChar::isSurrogate(c));
        }
    }
}

QByteArray encodeUtf8(const QString& text, bool& lossy)
{
    QByteArray out;
    // Only a first guess at the size; the array grows when the text needs more.
    out.reserve(text.size() + text.size() / 4);
    forEachCodePoint(text, [&](char32_t cp, bool valid) {
        if (!valid) {
            out.append('?');
            lossy = true;
        } else if (cp < 0x80) {
            out.append(char(cp));
        } else if (cp < 0x800) {
            // U+00E9 becomes C3 A9: the top bits 3 go into the lead byte, the low six bits 0x29
            // into the second.
            out.append(char(0xC0 | (cp >> 6)));
            out.append(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.append(char(0xE0 | (cp >> 12)));
            out.append(char(0x80 | ((cp >> 6) & 0x3F)));
            out.append(char(0x80 | (cp & 0x3F)));
        } else {
            // U+1F600 becomes F0 9F 98 80, with three bits in the lead byte and six in each of the
            // others.
            out.append(char(0xF0 | (cp >> 18)));
            out.append(char(0x80 | ((cp >> 12) & 0x3F)));
            out.append(char(0x80 | ((cp >> 6) & 0x3F)));
            out.append(char(0x80 | (cp & 0x3F)));
        }
    });
    return out;
}

// Strict UTF-8: overlong forms, surrogates and code points beyond U+10FFFF are
// errors; each maximal ill-formed subsequence becomes one U+FFFD.
QString decodeUtf8(const QByteArray& bytes, bool& lossy)
{
    QString out;
    out.reserve(bytes.size());
    // Read as unsigned, since a plain char may be negative above 0x7F and the range tests would
    // fail.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b0 = p[i];
        if (b0 < 0x80) {
            out.append(QChar(char16_t(b0)));
            ++i;
            continue;
        }
        int length = 0;
        char32_t cp = 0;
        unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
        // C0 and C1 could only begin overlong forms, and F5 and up only code points beyond
        // U+10FFFF. Like stray continuation bytes, they leave length at 0.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            length = 2;
            cp = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            length = 3;
            cp = b0 & 0x0F;
            // After E0 a second byte below A0 would be overlong; after ED one above 9F would give
            // a surrogate.
            if (b0 == 0xE0)
                lo = 0xA0;
            else if (b0 == 0xED)
                hi = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            length = 4;
            cp = b0 & 0x07;
            // After F0 a second byte below 90 would be overlong; after F4 one above 8F would pass
            // U+10FFFF.
            if (b0 == 0xF0)
                lo = 0x90;
            else if (b0 == 0xF4)
                hi = 0x8F;
        }
        if (length == 0) {
            out.append(QChar(char16_t(0xFFFD)));
            lossy = true;
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        bool ok = true;
        for (int k = 1; k < length; ++k, ++j) {
            const unsigned char lower = k == 1 ? lo : 0x80;
            const unsigned char upper = k == 1 ? hi : 0xBF;
            // Running out of input counts as a broken sequence too, so a cut-off character at the
            // end gives one U+FFFD.
            if (j >= n || p[j] < lower || p[j] > upper) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (p[j] & 0x3F);
        }
        if (!ok) {
            out.append(QChar(char16_t(0xFFFD)));
            lossy = true;
            // E2 82 41 gives one U+FFFD and then "A", as 41 is read afresh. Since j is at least i
            // + 1, the loop always moves on.
            i = j; // resume at the byte that broke the sequence
            continue;
        }
        // A QChar holds 16 bits, so a code point above U+FFFF needs two.
        if (cp >= 0x10000) {
            out.append(QChar(QChar::highSurrogate(cp)));
            out.append(QChar(QChar::lowSurrogate(cp)));
        } else {
            out.append(QChar(char16_t(cp)));
        }
        i = j;
    }
    return out;
}

QByteArray encodeSingleByte(const QString& text, TextEncoding encoding, bool& lossy)
{
    QByteArray out;
    out.reserve(text.size());
    const auto& reverse = reverseTable(encoding);
    forEachCodePoint(text, [&](char32_t cp, bool valid) {
        if (valid && cp < 0x80) {
            out.append(char(cp));
            return;
        }
        if (valid && encoding == TextEncoding::IsoLatin1) {
            // ISO-8859-1 bytes equal their code points, so no table is needed.
            if (cp <= 0xFF) {
                out.append(char(cp));
                return;
            }
        } else if (valid) {
            const auto it = reverse.constFind(cp);
            if (it != reverse.constEnd()) {
                out.append(char(*it));
                return;
            }
        }
        // Reached by lone surrogates and by characters the encoding lacks; each costs one question
        // mark, even if it was a surrogate pair.
        out.append('?');
        lossy = true;
    });
    return out;
}

QString decodeSingleByte(const QByteArray& bytes, TextEncoding encoding, bool& lossy)
{
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const char16_t u = singleByteToUnicode(static_cast<unsigned char>(c), encoding);
        if (u == kUndefined) {
            out.append(QChar(char16_t(0xFFFD)));
            lossy = true;
        } else {
            out.append(QChar(u));
        }
    }
    return out;
}

} // namespace

QByteArray encodeText(const QString& text, TextEncoding encoding, bool* lossy)
{
    // Collected locally so that the caller may pass null. Otherwise the flag is written each time,
    // also when nothing was lost.
    bool lost = false;
    QByteArray out = encoding == TextEncoding::Utf8 ? encodeUtf8(text, lost) : encodeSingleByte(text, encoding, lost);
    if (lossy)
        *lossy = lost;
    return out;
}

QString decodeText(const QByteArray& bytes, TextEncoding encoding, bool* lossy)
{
    bool lost = false;
    QString out = encoding == TextEncoding::Utf8 ? decodeUtf8(bytes, lost) : decodeSingleByte(bytes, encoding, lost);
    if (lossy)
        *lossy = lost;
    return out;
}

bool isGremlin(char32_t codePoint)
{
    if (codePoint > 0x10FFFF)
        return true;
    // Noncharacters: the block FDD0-FDEF and the last two code points of every plane, such as
    // U+1FFFE, which the mask catches.
    if ((codePoint >= 0xFDD0 && codePoint <= 0xFDEF) || (codePoint & 0xFFFE) == 0xFFFE)
        return true;
    const QChar::UnicodeVersion age = QChar::unicodeVersion(codePoint);
    // Characters added after Unicode 3.2 count as gremlins even when valid today, for example the
    // emoji U+1F600.
    return age == QChar::Unicode_Unassigned || age > QChar::Unicode_3_2;
}

// Trims from both ends only and stops at the first good character on each side; a gremlin between
// good characters stays.
QString zapGremlinsInString(const QString& text)
{
    // Work on code points so that a character outside the first plane is
    // judged whole and never split.
    auto codePointBefore = [&](qsizetype end, qsizetype& start) {
        // Reports where the character begins through start, so the caller can move its end there
        // whether it took one unit or two.
        start = end - 1;
        const char16_t c = text.at(start).unicode();
        if (QChar::isLowSurrogate(c) && start > 0 && QChar::isHighSurrogate(text.at(start - 1).unicode())) {
            --start;
            return QChar::surrogateToUcs4(text.at(start).unicode(), c);
        }
        return char32_t(c);
    };
    auto codePointAt = [&](qsizetype pos, qsizetype& next) {
        const char16_t c = text.at(pos).unicode();
        if (QChar::isHighSurrogate(c) && pos + 1 < text.size() && QChar::isLowSurrogate(text.at(pos + 1).unicode())) {
            next = pos + 2;
            return QChar::surrogateToUcs4(c, text.at(pos + 1).unicode());
        }
        next = pos + 1;
        return char32_t(c);
    };

    qsizetype begin = 0;
    while (begin < text.size()) {
        qsizetype next = begin;
        if (!isGremlin(codePointAt(begin, next)))
            break;
        begin = next;
    }
    qsizetype end = text.size();
    // When every character is a gremlin, begin has already reached the end, so this loop is
    // skipped and the result is empty.
    while (end > begin) {
        qsizetype start = end;
        if (!isGremlin(codePointBefore(end, start)))
            break;
        end = start;
    }
    if (begin == 0 && end == text.size())
        return text;
    return text.mid(begin, end - begin);
}

} // namespace selvano
