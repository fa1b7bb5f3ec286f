// The alarm receiver's reading of a datagram, which any host on the network
// may send: the listed text and its time-stamped line.
#include "alarmreceiver/datagram_text.h"
#include "alarmreceiver/event_line.h"
#include "fuzz/fuzz_input.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = datagramText(bytes);

    const qsizetype zero = bytes.indexOf('\0');
    fuzz::check(text.size() == (zero < 0 ? bytes.size() : zero),
                "one character a byte, up to the first zero");
    for (const QChar c : text)
        fuzz::check(c.unicode() >= 0x20 && c.unicode() != 0x7F && (c.unicode() < 0x80 || c.unicode() > 0x9F),
                    "no control character is shown as itself");

    const QString line = EventLine(2024 * 372 + 31 + 2, 9 * 360000 + 5 * 6000 + 7 * 100, text);
    fuzz::check(line.size() == 21 + text.size() && line.endsWith(text), "the stamp, then the whole text");
    return 0;
}
