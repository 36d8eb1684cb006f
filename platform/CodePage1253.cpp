/*
 * Converts text to and from single bytes through one table of the upper 128 codes, which decoding
 * indexes directly and encoding searches from the start. Bytes below 0x80 stand for themselves in
 * both directions. Neither direction fails or reports a loss.
 */
#include "platform/CodePage1253.h"

#include <array>

namespace platform {
namespace {
// Also the Unicode replacement character, so a byte without a character decodes to it with no
// separate test.
constexpr char16_t kUndefined = 0xFFFD;

// The characters of bytes 0x80-0xFF; kUndefined where the code page has none.
constexpr std::array<char16_t, 128> kHighHalf = {
    // 0x80
    0x20AC, kUndefined, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    kUndefined, 0x2030, kUndefined, 0x2039, kUndefined, kUndefined, kUndefined, kUndefined,
    // 0x90
    kUndefined, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    kUndefined, 0x2122, kUndefined, 0x203A, kUndefined, kUndefined, kUndefined, kUndefined,
    // 0xA0
    0x00A0, 0x0385, 0x0386, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, kUndefined, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x2015,
    // 0xB0
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x0384, 0x00B5, 0x00B6, 0x00B7,
    0x0388, 0x0389, 0x038A, 0x00BB, 0x038C, 0x00BD, 0x038E, 0x038F,
    // 0xC0
    0x0390, 0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, 0x0397,
    0x0398, 0x0399, 0x039A, 0x039B, 0x039C, 0x039D, 0x039E, 0x039F,
    // 0xD0
    0x03A0, 0x03A1, kUndefined, 0x03A3, 0x03A4, 0x03A5, 0x03A6, 0x03A7,
    0x03A8, 0x03A9, 0x03AA, 0x03AB, 0x03AC, 0x03AD, 0x03AE, 0x03AF,
    // 0xE0
    0x03B0, 0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6, 0x03B7,
    0x03B8, 0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF,
    // 0xF0
    0x03C0, 0x03C1, 0x03C2, 0x03C3, 0x03C4, 0x03C5, 0x03C6, 0x03C7,
    0x03C8, 0x03C9, 0x03CA, 0x03CB, 0x03CC, 0x03CD, 0x03CE, kUndefined,
};
} // namespace

int Cp1253Code(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u;
    // Without this test U+FFFD would match the first gap in the table and be written as byte 0x81.
    if (u == kUndefined)
        return -1;
    // The index is the code less 0x80: U+0391 stands at index 0x41, which gives 0xC1.
    for (size_t i = 0; i < kHighHalf.size(); ++i)
        if (kHighHalf[i] == u)
            return int(0x80 + i);
    return -1;
}

QByteArray ToCp1253(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate without its partner passes the pair test, has no code and becomes one '?' by
        // itself.
        const QChar c = text.at(i);
        // A character outside the basic plane is one '?', not two.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            bytes.append('?');
            ++i;
            continue;
        }
        const int code = Cp1253Code(c);
        bytes.append(code < 0 ? '?' : char(code));
    }
    return bytes;
}

QString FromCp1253(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes) {
        // Where char is signed, 0xC1 would be negative and pass for a code below 0x80; unsigned,
        // it indexes entry 0x41.
        const unsigned char u = static_cast<unsigned char>(b);
        text.append(u < 0x80 ? QChar(char16_t(u)) : QChar(kHighHalf[u - 0x80]));
    }
    return text;
}

} // namespace platform
