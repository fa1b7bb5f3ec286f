// The program's settings files: "qm-40.dat", "Qm-res.dat" and "normal.qm".
#include "analyzer/main/settings_files.h"

#include "analyzer/main/program_state.h"
#include "platform/files.h"
#include "platform/prompt.h"

#include <locale.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <set>

namespace settings {
namespace {

const std::string qm40DatDefaults[Qm40DatLineCount] = {"1", "0", "0", "1", "0", "1", "0", "0"};

// The line is counted from 1. A line beyond the end of the file gives an empty string.
std::string lineOrEmpty(const std::vector<std::string>& lines, std::size_t number) {
    return number <= lines.size() ? lines[number - 1] : std::string();
}

// The whole part of a line's leading number, or empty for a missing line.
std::string wholePartOf(const std::vector<std::string>& lines, std::size_t number) {
    if (number > lines.size())
        return {};
    // std::trunc cuts toward zero, so "12.7" gives 12 and "-3.9" gives -3.
    return numberText(std::trunc(leadingNumber(lines[number - 1])));
}

// The message is taken in the "C" locale, so the reason does not follow the user's locale. If that
// locale cannot be made, plain strerror is used, and freelocale is called only for a locale that
// was actually created.
std::string systemReason(int error) {
    locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    std::string text = c ? strerror_l(error, c) : std::strerror(error);
    if (c)
        freelocale(c);
    return text;
}

bool spanish() {
    return Module1.LanguageCode == "ES";
}

} // namespace

// The static set lasts for the whole run. insert fails on a name already reported, which silences
// the repeat. Names are compared exactly as spelled, so "qm-40.dat" and "QM-40.DAT" would each be
// reported.
void reportUnreadable(const std::string& name, int error) {
    static std::set<std::string> reported;
    if (!reported.insert(name).second)
        return;
    const std::string reason = systemReason(error);
    platform::MessageBox(spanish() ? "No se puede leer el archivo \"" + name + "\": " + reason +
                                         ".\r\nSe usan sus valores por defecto y el archivo no se modifica."
                                   : "The file \"" + name + "\" cannot be read: " + reason +
                                         ".\r\nIts default values are used and the file is left unchanged.",
                         "Sondrel");
}

// Unlike the read failure, every failed write is reported.
void reportUnwritten(const std::string& name, int error) {
    const std::string reason = systemReason(error);
    platform::MessageBox(spanish() ? "No se puede guardar el archivo \"" + name + "\": " + reason + "."
                                   : "The file \"" + name + "\" could not be saved: " + reason + ".",
                         "Sondrel");
}

// A CR followed by LF counts as one line end because the LF is skipped. "a\r\nb\rc\n" gives "a",
// "b" and "c", while "a\n\nb" keeps an empty middle line. Empty text gives no lines, and text
// after the last line end becomes a final line.
std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

// Every line, including the last, ends with CR LF. Empty input gives empty text, and splitLines
// reads back the same lines as long as none of them contains CR or LF.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

std::vector<std::string> qm40DatLines(const std::optional<std::string>& text) {
    std::vector<std::string> lines = text ? splitLines(*text) : std::vector<std::string>{};
    for (std::size_t i = lines.size(); i < Qm40DatLineCount; ++i)
        lines.push_back(qm40DatDefaults[i]);
    return lines;
}

// Line numbers outside 1 to 8 are ignored. The text written always has at least eight lines, each
// ending in CR LF.
std::string qm40DatText(const std::optional<std::string>& text, const std::map<int, std::string>& replaced) {
    std::vector<std::string> lines = qm40DatLines(text);
    for (const auto& [number, value] : replaced)
        if (number >= 1 && number <= Qm40DatLineCount)
            lines[static_cast<std::size_t>(number - 1)] = value;
    return joinLines(lines);
}

// "3.9" gives 3, and "17" or "0" gives 1.
int presetNumberOf(std::string_view line) {
    const double n = std::trunc(leadingNumber(line));
    return n >= 1 && n <= 16 ? static_cast<int>(n) : 1;
}

// A leading number of 1.5 dB gives the number 15 written as text.
std::string fieldCorrectionOf(std::string_view line) {
    return numberText(leadingNumber(line) * 10);
}

// Lines after the third are ignored. Each field keeps its "0" default unless its line exists.
PilotReference pilotReferenceOf(const std::optional<std::string>& text) {
    const std::vector<std::string> lines = text ? splitLines(*text) : std::vector<std::string>{};
    PilotReference r;
    if (lines.size() >= 1)
        r.captured = lines[0];
    if (lines.size() >= 2)
        r.pilotError = lines[1];
    if (lines.size() >= 3)
        r.pilotLevel = lines[2];
    return r;
}

// The pilot error and the pilot level are written with two different number formats.
std::string armedPilotReferenceText(float pilotError, float pilotLevel) {
    return joinLines({"1", numberText(pilotError), printNumberText(pilotLevel)});
}

std::string idlePilotReferenceText() {
    return joinLines({"0", "0", "0"});
}

// substr(0, 5) keeps a shorter line whole. "1234.567" gives "1234." and "12" stays "12".
HourSummaryFields hourSummaryOf(const std::optional<std::string>& text) {
    const std::vector<std::string> lines = text ? splitLines(*text) : std::vector<std::string>{};
    return HourSummaryFields{lineOrEmpty(lines, 5).substr(0, 5), wholePartOf(lines, 1), wholePartOf(lines, 8),
                             wholePartOf(lines, 9)};
}

// A missing file gives no text with no message. An unreadable file is reported and then also gives
// no text, so callers treat both cases alike.
std::optional<std::string> readFile(const std::string& name) {
    platform::FileText file = platform::readFileText(platform::resolvePath(name));
    if (!file.text && !file.missing())
        reportUnreadable(name, file.error);
    return std::move(file.text);
}

// The file is read before it is written, to detect one that exists but cannot be read. The reason
// for a write failure comes from errno as writeFileAtomic leaves it.
bool replaceFile(const std::string& name, const std::string& text) {
    const std::string path = platform::resolvePath(name);
    // A file that is there but cannot be read holds settings nobody has seen: never overwrite it.
    const platform::FileText current = platform::readFileText(path);
    if (!current.text && !current.missing()) {
        reportUnreadable(name, current.error);
        return false;
    }
    if (platform::writeFileAtomic(path, text))
        return true;
    reportUnwritten(name, errno);
    return false;
}

// The result always has at least eight lines.
std::vector<std::string> readQm40Dat() {
    return qm40DatLines(readFile(Qm40DatFile));
}

// This reads, changes, then writes the file. When the file cannot be read, readFile reports it,
// and replaceFile then refuses to write; its second report of the same name is silenced by
// reportUnreadable.
bool rewriteQm40Dat(const std::map<int, std::string>& replaced) {
    return replaceFile(Qm40DatFile, qm40DatText(readFile(Qm40DatFile), replaced));
}

PilotReference readPilotReference() {
    return pilotReferenceOf(readFile(QmResFile));
}

HourSummaryFields readHourSummary() {
    return hourSummaryOf(readFile(NormalQmFile));
}

} // namespace settings
