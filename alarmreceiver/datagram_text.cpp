// The alarm receiver's events list: the text a received alert datagram shows as.
#include "alarmreceiver/datagram_text.h"

namespace {

// 0x80 to 0x9F of Windows-1252; 0 where the code page defines nothing.
constexpr char16_t HighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char16_t shownCharacter(unsigned char byte) {
    if (byte < 0x20)
        return static_cast<char16_t>(0x2400 + byte);
    if (byte == 0x7F)
        return 0x2421;
    if (byte >= 0x80 && byte < 0xA0) {
        const char16_t c = HighControls[byte - 0x80];
        return c ? c : 0xFFFD;
    }
    return byte;
}

} // namespace

QString datagramText(const QByteArray& bytes) {
    const qsizetype end = bytes.indexOf('\0');
    const qsizetype length = end < 0 ? bytes.size() : end;
    QString text(length, Qt::Uninitialized);
    for (qsizetype i = 0; i < length; ++i)
        text[i] = QChar(shownCharacter(static_cast<unsigned char>(bytes[i])));
    return text;
}
