// The ".3Ds" session file byte for byte, a file cut inside any field refused whole, and the OLE date.
#include "analyzer/tools/ole_date.h"
#include "analyzer/tools/session_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

SessionHeader defaultHeader() {
    SessionHeader h;
    h.FormatVersion = 1;
    h.Comment = "Ingrese un comentario aquí";
    h.CreatedAt = 45292.5;
    h.StartMHz = 88.0f;
    h.StopMHz = 108.0f;
    h.Altitude = -777.0f;
    return h;
}

template <typename T> T at(const std::string& bytes, std::size_t offset) {
    T v;
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

TEST(SessionFile, DefaultHeaderLaysOutByteForByte) {
    DensityCounts table;
    table.at(3, 2) = 7.0;
    const SessionHeader h = defaultHeader();
    const std::string bytes = encodeSession(h, table);

    ASSERT_EQ(bytes.size(), 455295u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(at<std::uint16_t>(bytes, 1), 0);
    EXPECT_EQ(at<std::uint16_t>(bytes, 3), 26);
    EXPECT_EQ(bytes.substr(5, 26), "Ingrese un comentario aqu\xED");
    EXPECT_EQ(at<double>(bytes, 31), 45292.5);
    EXPECT_EQ(at<float>(bytes, 39), 88.0f);
    EXPECT_EQ(at<float>(bytes, 43), 108.0f);
    EXPECT_EQ(at<std::int32_t>(bytes, 47), 0);
    EXPECT_EQ(at<double>(bytes, 51), 0.0);
    EXPECT_EQ(at<double>(bytes, 59), 0.0);
    EXPECT_EQ(at<float>(bytes, 67), -777.0f);
    EXPECT_EQ(bytes.substr(71, 256), std::string(256, '\0'));
    EXPECT_EQ(at<double>(bytes, 327 + 8 * (3 + 801 * 2)), 7.0);
}

TEST(SessionFile, FileWithEveryFieldFilledReadsAndWritesBackByteIdentical) {
    SessionHeader h = defaultHeader();
    h.FormatVersion = 1;
    h.SpareText = "spare \x81\x8D\x90 bytes";
    h.Acquisitions = 1234;
    h.Latitude = -33.5;
    h.Longitude = -70.25;
    h.Altitude = 520.0f;
    for (std::size_t i = 0; i < ReservedTextSize; ++i)
        h.ReservedText[i] = static_cast<char>(255 - i);
    DensityCounts table;
    for (int p = 0; p < DensityPoints; ++p)
        for (int r = 0; r < DensityRows; ++r)
            table.at(p, r) = p * 0.5 + r;
    std::string file = encodeSession(h, table);
    // A comment holding every byte of the code page, as another program may write it.
    std::string comment;
    for (int b = 1; b < 256; ++b)
        comment += static_cast<char>(b);
    file.replace(3 + h.SpareText.size(), 2 + 26, std::string("\xFF\x00", 2) + comment);

    DensityCounts read;
    const auto header = decodeSession(file, read);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->SpareText, h.SpareText);
    EXPECT_EQ(header->Acquisitions, 1234);
    EXPECT_EQ(header->Latitude, -33.5);
    EXPECT_EQ(read, table);
    EXPECT_EQ(encodeSession(*header, read), file);
}

TEST(SessionFile, OnlyTheExactLengthReads) {
    const std::string good = encodeSession(defaultHeader(), DensityCounts());
    DensityCounts table;
    table.at(0, 0) = 5.0;
    EXPECT_FALSE(decodeSession(good.substr(0, good.size() - 1), table));
    EXPECT_FALSE(decodeSession(good + '\0', table));
    EXPECT_FALSE(decodeSession(good.substr(0, 20), table));
    EXPECT_FALSE(decodeSession("", table));
    // A comment length that runs past the end.
    std::string wild = good;
    wild[3] = '\xFF';
    wild[4] = '\xFF';
    EXPECT_FALSE(decodeSession(wild, table));
    EXPECT_EQ(table.at(0, 0), 5.0) << "a refused file leaves the table alone";
    EXPECT_TRUE(decodeSession(good, table));
}

TEST(SessionFile, AFileCutInsideAnyFieldIsRefusedWhole) {
    SessionHeader h = defaultHeader();
    // Texts longer than the reserved text: a bound taken from the file's
    // size rather than from what is left of it then lets a read run past
    // the cut.
    h.SpareText = std::string(300, 's');
    h.Comment = std::string(300, 'c');
    DensityCounts counted;
    counted.at(0, 0) = 1.0;
    counted.at(DensityPoints - 1, DensityRows - 1) = 2.0;
    const std::string file = encodeSession(h, counted);

    // Each field is cut at every byte; the cells between the table's first
    // and last once every level row (801 cells).
    struct Field {
        const char* name;
        std::size_t size;
        std::size_t step = 1;
    };
    const std::size_t cell = sizeof(double);
    const Field fields[] = {
        {"FormatVersion", 1},
        {"SpareText length", 2},
        {"SpareText", h.SpareText.size()},
        {"Comment length", 2},
        {"Comment", h.Comment.size()},
        {"CreatedAt", 8},
        {"StartMHz", 4},
        {"StopMHz", 4},
        {"Acquisitions", 4},
        {"Latitude", 8},
        {"Longitude", 8},
        {"Altitude", 4},
        {"ReservedText", ReservedTextSize},
        {"the first density cell", cell},
        {"the density cells between", DensityTableBytes - 2 * cell, cell * DensityPoints},
        {"the last density cell", cell},
    };
    std::size_t end = 0;
    for (const Field& f : fields)
        end += f.size;
    ASSERT_EQ(end, file.size()) << "the fields make the whole file";

    DensityCounts table;
    table.at(7, 7) = 5.0;
    const DensityCounts before = table;
    std::size_t start = 0;
    for (const Field& f : fields) {
        for (std::size_t cut = start; cut < start + f.size; cut += f.step) {
            // A buffer of the cut's own length, so that a read past its end is
            // an overflow the address checker reports.
            const std::vector<char> bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut));
            EXPECT_FALSE(decodeSession(std::string_view(bytes.data(), bytes.size()), table))
                << "cut after " << cut - start << " of the " << f.size << " bytes of " << f.name;
        }
        start += f.size;
    }
    EXPECT_EQ(table, before) << "a refused file leaves the table alone";
    ASSERT_TRUE(decodeSession(file, table));
    EXPECT_EQ(table, counted);
}

TEST(OleDate, CountsDaysFromTheEndOf1899) {
    struct Case {
        platform::LocalTime t;
        double date;
    };
    const Case cases[] = {
        {{2024, 1, 1, 12, 0, 0, 0}, 45292.5},
        {{1899, 12, 30, 0, 0, 0, 0}, 0.0},
        {{1900, 1, 1, 6, 0, 0, 0}, 2.25},
        {{1899, 12, 29, 6, 0, 0, 0}, -1.25},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(oleDateOf(c.t), c.date) << c.date;
        const auto back = localTimeOfOleDate(c.date);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->year, c.t.year);
        EXPECT_EQ(back->month, c.t.month);
        EXPECT_EQ(back->day, c.t.day);
        EXPECT_EQ(back->hour, c.t.hour);
        EXPECT_EQ(back->minute, c.t.minute);
    }
    // 23:59:59.999 rounds up into the next day, not to hour 24.
    const auto late = localTimeOfOleDate(45292.0 + 86399.9996 / 86400.0);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->day, 2);
    EXPECT_EQ(late->hour, 0);
    EXPECT_FALSE(localTimeOfOleDate(1e300));
    EXPECT_FALSE(localTimeOfOleDate(std::nan("")));
}

} // namespace
