/*
 * Checks decodeText, encodeText and zapGremlinsInString against tables of inputs and expected
 * results. The single-byte encodings are tested on chosen bytes and then on all 256, and UTF-8 on
 * valid and on broken sequences. The conversion tests look at both the returned text or bytes and
 * the lossy flag, which tells whether something had to be replaced.
 */
#include "platform/textcodec.h"

#include <gtest/gtest.h>

using namespace selvano;

namespace {
// Utf8 is left out because the round-trip test below feeds in each byte value on its own and
// expects one character for it, which does not hold for UTF-8 from 0x80 up.
const TextEncoding kSingleByte[] = {TextEncoding::IsoLatin1, TextEncoding::WindowsCp1252, TextEncoding::MacRoman};

QString fromUcs4(char32_t cp)
{
    return QString::fromUcs4(&cp, 1);
}
} // namespace

TEST(TextCodec, KnownBytesMapBothWays)
{
    struct Case {
        TextEncoding enc;
        unsigned char byte;
        char32_t cp;
    } cases[] = {
        {TextEncoding::WindowsCp1252, 0x80, 0x20AC}, // €
        {TextEncoding::WindowsCp1252, 0x84, 0x201E}, // „
        {TextEncoding::WindowsCp1252, 0x93, 0x201C}, // “
        {TextEncoding::WindowsCp1252, 0x9F, 0x0178}, // Ÿ
        {TextEncoding::WindowsCp1252, 0xA4, 0x00A4},
        {TextEncoding::WindowsCp1252, 0xE4, 0x00E4}, // ä
        {TextEncoding::WindowsCp1252, 0xDF, 0x00DF}, // ß
        {TextEncoding::IsoLatin1, 0x80, 0x0080},
        {TextEncoding::IsoLatin1, 0xA4, 0x00A4},
        {TextEncoding::IsoLatin1, 0xFC, 0x00FC}, // ü
        {TextEncoding::MacRoman, 0xDB, 0x20AC},      // €
        {TextEncoding::MacRoman, 0x80, 0x00C4},      // Ä
        {TextEncoding::MacRoman, 0x8A, 0x00E4},      // ä
        {TextEncoding::MacRoman, 0x9F, 0x00FC},      // ü
        {TextEncoding::MacRoman, 0xA7, 0x00DF},      // ß
        {TextEncoding::MacRoman, 0xBD, 0x03A9},      // Ω
        {TextEncoding::MacRoman, 0xC6, 0x2206},      // ∆
        {TextEncoding::MacRoman, 0xCA, 0x00A0},
        {TextEncoding::MacRoman, 0xE3, 0x201E},      // „
        {TextEncoding::MacRoman, 0xF0, 0xF8FF},
        {TextEncoding::MacRoman, 0xFF, 0x02C7},
    };
    for (const Case& c : cases) {
        const QByteArray bytes(1, char(c.byte));
        // Starts as true so that a decodeText that never writes the flag fails the check below.
        bool lossy = true;
        // Each row is checked in both directions: in Windows-1252, byte 0x80 has to decode to
        // U+20AC, and U+20AC has to encode to 0x80 again. The casts to int make a failure print
        // numbers, not a raw character.
        EXPECT_EQ(decodeText(bytes, c.enc, &lossy), fromUcs4(c.cp)) << int(c.enc) << " " << int(c.byte);
        EXPECT_FALSE(lossy);
        EXPECT_EQ(encodeText(fromUcs4(c.cp), c.enc, &lossy), bytes) << int(c.enc) << " " << int(c.byte);
        EXPECT_FALSE(lossy);
    }
}

// Encoding each decoded character must give back the very byte it came from. If two bytes decoded
// to the same character, the encoder could return only one of them, and the check would fail for
// the other.
TEST(TextCodec, EveryDefinedByteRoundTripsAndNoTwoBytesShareACharacter)
{
    for (TextEncoding enc : kSingleByte) {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        bool lossy = false;
        const QString text = decodeText(all, enc, &lossy);
        // An assertion, since the loop below indexes the text by byte value and would read past
        // the end of a shorter one.
        ASSERT_EQ(text.size(), 256);
        const bool hasGaps = enc == TextEncoding::WindowsCp1252;
        EXPECT_EQ(lossy, hasGaps);
        for (int b = 0; b < 256; ++b) {
            // U+FFFD stands for a byte without a character. It cannot be encoded back to that
            // byte, so it is accepted for Windows-1252 alone and skipped.
            if (text.at(b) == QChar(0xFFFD)) {
                EXPECT_TRUE(hasGaps) << int(enc) << " byte " << b;
                continue;
            }
            bool lost = true;
            EXPECT_EQ(encodeText(text.mid(b, 1), enc, &lost), QByteArray(1, char(b))) << int(enc) << " byte " << b;
            EXPECT_FALSE(lost);
        }
    }
    // The five gaps of Windows-1252.
    const QString gaps = decodeText(QByteArray("\x81\x8D\x8F\x90\x9D"), TextEncoding::WindowsCp1252);
    EXPECT_EQ(gaps, QString(5, QChar(0xFFFD)));
}

TEST(TextCodec, UnencodableCharactersBecomeQuestionMarksAndAreReported)
{
    // In "Łódź" only ó (0xF3) and d have a byte in Windows-1252, so Ł and ź become marks. The
    // expected literal is split after \xF3 because d is a hex digit and would be read as part of
    // the escape. U+0081 has no byte either: 0x81 is one of the gaps and does not pass through as
    // a control character.
    struct Case {
        TextEncoding enc;
        QString text;
        QByteArray expected;
    } cases[] = {
        {TextEncoding::IsoLatin1, QStringLiteral("5 €"), "5 ?"},
        {TextEncoding::WindowsCp1252, QStringLiteral("Łódź"), "?\xF3" "d?"},
        {TextEncoding::WindowsCp1252, QString(QChar(0x0081)), "?"},
        {TextEncoding::MacRoman, QStringLiteral("¤"), "?"},
        {TextEncoding::MacRoman, QStringLiteral("a😀b"), "a?b"}, // one mark per character, not per half
        {TextEncoding::Utf8, QString(QChar(0xD800)) + "x", "?x"}, // a lone surrogate
    };
    for (const Case& c : cases) {
        bool lossy = false;
        EXPECT_EQ(encodeText(c.text, c.enc, &lossy), c.expected) << c.text.toStdString();
        EXPECT_TRUE(lossy) << c.text.toStdString();
    }
}

TEST(TextCodec, Utf8RoundTripsEveryPlane)
{
    // Covers sequences of one to four bytes: ASCII, ü with two, € with three, and two characters
    // beyond U+FFFF with four, which QString holds as surrogate pairs.
    const QString text = QStringLiteral("Grüße, 1.234,56 € – ‰ \U0001F600 \U0010FFFD") + QChar(0xFEFF);
    bool lossy = true;
    const QByteArray bytes = encodeText(text, TextEncoding::Utf8, &lossy);
    EXPECT_FALSE(lossy);
    EXPECT_EQ(bytes, text.toUtf8());
    EXPECT_EQ(decodeText(bytes, TextEncoding::Utf8, &lossy), text);
    EXPECT_FALSE(lossy);
    // A byte-order mark is kept as a character.
    EXPECT_EQ(decodeText("\xEF\xBB\xBF" "a", TextEncoding::Utf8), QString(QChar(0xFEFF)) + "a");
}

TEST(TextCodec, BrokenUtf8BecomesReplacementCharacters)
{
    const QChar r(0xFFFD);
    // The number of marks matters. A valid start that breaks off gives one mark for all its bytes:
    // E2 82 before A becomes a single U+FFFD, and A is kept. Where the second byte is not allowed
    // after the first, each byte gets its own: 80 may not follow E0, so E0 80 80 gives three.
    struct Case {
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"a\xC3", QStringLiteral("a") + r},             // cut off at the end
        {"\xE2\x82" "A", QString(r) + "A"},             // cut off before an ASCII letter
        {"\xC0\xAF", QString(2, r)},                    // overlong
        {"\xE0\x80\x80", QString(3, r)},                // overlong
        {"\xED\xA0\x80", QString(3, r)},                // an encoded surrogate
        {"\xF4\x90\x80\x80", QString(4, r)},            // beyond U+10FFFF
        {"\x80x", QString(r) + "x"},                    // a stray continuation byte
        {"\xFF", QString(r)},
        {"\xE4pfel", QString(r) + "pfel"},              // Latin-1 read as UTF-8
    };
    for (const Case& c : cases) {
        bool lossy = false;
        EXPECT_EQ(decodeText(c.bytes, TextEncoding::Utf8, &lossy), c.expected) << c.bytes.toHex().toStdString();
        EXPECT_TRUE(lossy) << c.bytes.toHex().toStdString();
    }
}

TEST(TextCodec, ZapGremlinsTrimsIllegalCharactersAtBothEndsOnly)
{
    // The measure is Unicode 3.2, whatever newer characters the Qt in use knows: U+0221 is trimmed
    // and U+0220 stays. Trimming stops at the first legal character from either end. A character
    // beyond U+FFFF must go as a whole, as half a surrogate pair left behind would fail the
    // comparison with "x".
    struct Case {
        QString in;
        QString out;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("abc"), QStringLiteral("abc")},
        {QString(QChar(0xFFFE)) + "abc" + QChar(0xFFFF), QStringLiteral("abc")},
        {QString(QChar(0xFDD0)) + " a " + QChar(0xFDEF), QStringLiteral(" a ")},       // spaces are not gremlins
        {QStringLiteral("a") + QChar(0xFFFE) + "b", QStringLiteral("a") + QChar(0xFFFE) + "b"}, // inside stays
        {QString(QChar(0xFFFF)) + QChar(0xFFFE), QString()},                           // nothing but gremlins
        {QStringLiteral("x\U0001F600"), QStringLiteral("x")},                        // assigned after 3.2
        {QStringLiteral("\u0221abc\u0220"), QStringLiteral("abc\u0220")},            // U+0221 came in 4.0, U+0220 in 3.2
        {QStringLiteral("\u0378a"), QStringLiteral("a")},                            // never assigned
        {QStringLiteral("a\U0001FFFE\U0010FFFF"), QStringLiteral("a")},              // non-characters of other planes
        {QStringLiteral("\t1.234,56 €\n"), QStringLiteral("\t1.234,56 €\n")},        // controls, € stay
        {QStringLiteral("\uE000x\U000F0000"), QStringLiteral("\uE000x\U000F0000")},  // private use stays
        {QStringLiteral("\"1000\";\"Kasse\"\n"), QStringLiteral("\"1000\";\"Kasse\"\n")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zapGremlinsInString(c.in), c.out) << c.in.toStdString();
}
