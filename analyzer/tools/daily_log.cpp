// The daily log analysis: the driver's daily log read back.
#include "analyzer/tools/daily_log.h"

namespace daily_log {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The values part of a kept line: after the hour and its blank.
std::string_view valuesOf(std::string_view line) {
    // A line with no blank gives an empty view; lines kept by keptLines always have a blank after
    // the hour.
    const std::size_t blank = line.find(' ');
    return blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
}

// The report's field scans: from the start of the values, each field runs
// to the next blank or to the end of the line.
std::array<std::string, 9> scanReportFields(std::string_view values) {
    // Blanks end fields as in splitFields, so adjacent blanks give empty fields, but there is no
    // 100-character cut. Fields beyond the last blank stay empty: "12 34" gives "12", "34" and
    // seven empty strings.
    std::array<std::string, 9> fields;
    std::size_t at = 0;
    for (auto& field : fields) {
        const std::size_t blank = values.find(' ', at);
        const std::size_t end = blank == std::string_view::npos ? values.size() : blank;
        if (at < values.size())
            field = std::string(values.substr(at, end - at));
        // Once the end of the values is reached, `at` stays at the size, so the check above leaves
        // every later field empty.
        at = end == values.size() ? end : end + 1;
    }
    return fields;
}

// The frame rows above and below the report's title line.
const std::string Stars(69, '*');

} // namespace

// "7 x" and "07 x" both give 7. "24 x" gives none, and so does "123 x", because its third
// character is not a blank.
std::optional<int> lineHour(std::string_view line) {
    if (line.size() >= 2 && isDigit(line[0]) && line[1] == ' ')
        return line[0] - '0';
    if (line.size() >= 3 && isDigit(line[0]) && isDigit(line[1]) && line[2] == ' ') {
        const int hour = (line[0] - '0') * 10 + (line[1] - '0');
        if (hour <= 23)
            return hour;
    }
    return std::nullopt;
}

std::array<std::string, 9> splitFields(std::string_view values) {
    // The padding guarantees a closing blank, so a field that runs to the end of the values is
    // still stored; text past character 100 is dropped.
    std::string buffer(values.substr(0, 100));
    buffer.resize(100, ' ');
    std::array<std::string, 9> fields;
    std::size_t next = 0;
    std::string current;
    for (char c : buffer) {
        if (c != ' ') {
            current += c;
            continue;
        }
        fields[next++] = current;
        current.clear();
        // Stops after the ninth field, so `next` never indexes past the array.
        if (next == fields.size())
            break;
    }
    return fields;
}

std::vector<std::string> fileLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size() && lines.size() < MaxLines) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        // Drops the CR of a CR LF ending so that fields do not carry it.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        // After a text's last newline, `at` equals the size and the loop ends, so a final newline
        // adds no empty line.
        at = end + 1;
    }
    return lines;
}

std::array<std::string, 24> keptLines(std::string_view fileText) {
    std::array<std::string, 24> kept;
    for (const std::string& line : fileLines(fileText))
        if (const auto hour = lineHour(line))
            kept[static_cast<std::size_t>(*hour)] = line;
    return kept;
}

void analyse(std::string_view fileText, Module1State& tables) {
    const auto kept = keptLines(fileText);
    for (int h = 0; h < 24; ++h) {
        const std::string& line = kept[static_cast<std::size_t>(h)];
        // The tables are indexed from 1, so hour h is stored at h + 1.
        std::string& stored = tables.HourLines[static_cast<std::size_t>(h + 1)];
        // A one-digit hour gets a leading "0" ("7 12 ..." becomes "07 12 ..."), so the values
        // always start at offset 3.
        stored = line.empty() || line[1] != ' ' ? line : "0" + line;

        std::array<std::string, 9> fields;
        // An absent hour gets "A" in every field, which the loop below stores as "0".
        if (stored.empty())
            fields.fill("A");
        else
            fields = splitFields(std::string_view(stored).substr(3));
        for (std::size_t k = 0; k < 9; ++k) {
            // LineTokens is overwritten for every hour, so after the loop it holds the fields of
            // hour 23.
            tables.LineTokens[k + 1] = fields[k];
            // Field k (1 to 9) of hour h goes to index 9h + k; for example, hour 2 field 1 goes to
            // 19. A field reading "A" in the file also becomes "0".
            tables.HourValues[static_cast<std::size_t>(9 * h) + k + 1] = fields[k] == "A" ? "0" : fields[k];
        }
    }
}

void fillHourLabels(Module1State& tables) {
    for (int h = 0; h < 24; ++h) {
        // Two digits and a terminator: h = 5 gives "05".
        const char label[3] = {char('0' + h / 10), char('0' + h % 10), 0};
        tables.HourLabels[static_cast<std::size_t>(h + 1)] = label;
    }
}

std::array<std::string, 24> listItems(int list, const Module1State& tables) {
    const auto blanks = [](std::size_t n) { return std::string(n, ' '); };
    // A first value of 9 characters or more still gets one blank before the second.
    const auto gap = [&](const std::string& first) {
        // Pads the first value out to 9 columns: "12.5" is followed by 5 blanks.
        return blanks(first.size() < 9 ? 9 - first.size() : 1);
    };
    std::array<std::string, 24> items;
    for (std::size_t h = 0; h < 24; ++h) {
        const std::string& label = tables.HourLabels[h + 1];
        // Uses the same 9h + k layout that analyse writes, with fields counted from 1.
        const auto v = [&](std::size_t k) { return tables.HourValues[9 * h + k]; };
        // Lists 1 to 6 show fields 1, 5, 2 and 3, 4, 7, and 8 and 9. Field 6 appears in no list,
        // and any other list number leaves all 24 items empty.
        switch (list) {
        case 1: items[h] = label + blanks(13) + v(1); break;
        case 2: items[h] = label + blanks(13) + v(5); break;
        case 3: items[h] = label + blanks(6) + v(2) + gap(v(2)) + v(3); break;
        case 4: items[h] = label + blanks(6) + v(4); break;
        case 5: items[h] = label + blanks(6) + v(7); break;
        case 6: items[h] = label + blanks(6) + v(8) + gap(v(8)) + v(9); break;
        default: break;
        }
    }
    return items;
}

double hourValue(const Module1State& tables, int hour, int field) {
    return leadingNumber(tables.HourValues[static_cast<std::size_t>(9 * hour + field)]);
}

std::string reportField(std::string_view field) {
    if (field.size() >= 4 && field[3] == '.')
        return std::string(field.substr(0, 3));
    return std::string(field.substr(0, 4));
}

std::vector<std::string> reportRows(std::string_view fileText, const std::string& brandName,
                                    const std::string& day) {
    const std::string tabs = "\t\t";
    std::vector<std::string> rows;
    rows.push_back(tabs + Stars);
    rows.push_back(tabs +
                   (brandName == "Quibex" ? "* QUIBEX  QM-60 Sondrel Report Date: "
                                          : " * PELLAR  RX-70 Sondrel Report Date: ") +
                   day + " *");
    rows.push_back(tabs + Stars);
    rows.push_back(tabs + "hs|Modulation  Power     Left & Right   Silence  Reverse");

    std::vector<std::string> lines;
    for (const std::string& line : keptLines(fileText))
        if (!line.empty())
            lines.push_back(line);

    for (const std::string& line : lines) {
        // The hour is taken as it appears in the file, so it is not zero-padded here.
        const std::string hour = line.substr(0, line.find(' '));
        const auto f = scanReportFields(valuesOf(line));
        const auto c = [&](std::size_t k) { return reportField(f[k - 1]); };
        // The columns follow the heading above: fields 1, 5, 2, 3, 8 and 9.
        rows.push_back(tabs + hour + "|\t" + c(1) + "\t" + c(5) + "\t  " + c(2) + "\t " + c(3) + "\t  " +
                       c(8) + "\t    " + c(9));
    }
    rows.push_back(tabs + std::string(82, '-'));
    rows.push_back(tabs + "hs|   Overmod   Stereo Phase    hs|Overmod   Stereo Phase");

    std::vector<std::string> leftHalves;
    // The first 12 kept lines become left halves; kept line i from 12 on is appended to left half
    // i − 12. With 20 kept lines, halves 0 to 7 are paired, and halves 8 to 11 are printed alone
    // after them.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string hour = lines[i].substr(0, lines[i].find(' '));
        const auto f = scanReportFields(valuesOf(lines[i]));
        if (i < 12) {
            leftHalves.push_back(tabs + hour + "|\t" + reportField(f[6]) + "\t    " + reportField(f[3]));
        } else {
            rows.push_back(leftHalves[i - 12] + tabs + hour + "|        " + reportField(f[6]) + "\t  " +
                           reportField(f[3]));
        }
    }
    // The count of right halves already printed; with 12 or fewer lines it is 0, and every left
    // half is printed alone.
    const std::size_t paired = lines.size() > 12 ? lines.size() - 12 : 0;
    for (std::size_t i = paired; i < leftHalves.size(); ++i)
        rows.push_back(leftHalves[i]);
    return rows;
}

} // namespace daily_log
