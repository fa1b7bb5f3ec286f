// The spectrum analyzer's measurement sessions and their files.
#include "analyzer/tools/session_store.h"

#include "analyzer/tools/ole_date.h"
#include "analyzer/tools/session_file.h"
#include "analyzer/tools/session_info.h"
#include "analyzer/tools/session_sweep_file.h"
#include "analyzer/tools/tool_language.h"
#include "platform/files.h"
#include "platform/gui/language.h"
#include "platform/prompt.h"

#include <QString>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>
#include <vector>

namespace {

// The caption of every message box this store shows.
constexpr const char* WindowCaption = "Spectrum Analizer";

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    // Qt compares whole Unicode letters, so non-ASCII names also match regardless of case.
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) ==
           0;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

bool hasSessionExtension(std::string_view name) {
    if (name.size() < 4)
        return false;
    // Only ASCII letters are upper-cased, so ".3ds", ".3Ds" and ".3DS" all match.
    std::string tail(name.substr(name.size() - 4));
    for (char& c : tail)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return tail == ".3DS";
}

} // namespace

bool isSessionFileName(std::string_view name) {
    // The explicit length 3 keeps the NUL in the set; built from the plain literal, the set would
    // end before it. This refuses embedded NULs as well as '/' and '\\'.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

SpectralDensity::SpectralDensity(std::string workFolder) : workFolder_(std::move(workFolder)) {
    // An empty folder stays empty, so "Logs" is taken relative to the working folder.
    if (!workFolder_.empty() && workFolder_.back() != '/')
        workFolder_ += '/';
}

std::string SpectralDensity::sessionFolder() const {
    return platform::resolvePath(workFolder_ + "Logs") + "/";
}

std::string SpectralDensity::pathIn(const std::string& name) const {
    return platform::resolvePath(sessionFolder() + name);
}

bool SpectralDensity::makeFolder() const {
    const std::string folder = sessionFolder();
    // Makes one level only. An entry that already exists counts as success.
    return mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST;
}

void SpectralDensity::show(SessionField field, const std::string& text) {
    if (window_)
        window_->setFieldText(field, text);
}

void SpectralDensity::CountAcquisition() {
    // The first call only starts acquiring. Each later call counts the sweep that just ended.
    if (!AcquiringFlag) {
        AcquiringFlag = true;
    } else {
        // The count stops at INT32_MAX instead of overflowing.
        if (MeasurementHeader.Acquisitions < INT32_MAX)
            ++MeasurementHeader.Acquisitions;
        show(SessionField::MeasurementAquisitonsField, acquisitionsText(MeasurementHeader.Acquisitions));
        // Only a positive count is saved, so a header read with a negative count is not written
        // until the count passes zero. An empty current name makes SaveSession do nothing.
        if (MeasurementHeader.Acquisitions > 0)
            SaveSession(CurrentSessionName);
        if (window_)
            window_->ShowSpectrum_3D();
    }
    // The next sweep is started in both branches.
    if (window_)
        window_->runScanOld();
}

void SpectralDensity::StopAcquiring() {
    AcquiringFlag = false;
}

void SpectralDensity::ResetDensity() {
    MeasurementHeader.Acquisitions = 0;
    show(SessionField::MeasurementAquisitonsField, acquisitionsText(0));
    DensityTable.clear();
}

void SpectralDensity::AddDensityPoint(int point, int level) {
    if (!AcquiringFlag || point < 0 || point >= DensityPoints || level < DensityLowestLevel ||
        level >= DensityLowestLevel + DensityRows)
        return;
    // Level 30 maps to row 0 and 100 to row 70. For example, level 45 at point 10 adds one to cell
    // (10, 15).
    DensityTable.at(point, level - DensityLowestLevel) += 1.0;
}

void SpectralDensity::BuildPalette() {
    LevelPalette = makeLevelPalette();
}

void SpectralDensity::InitHeader() {
    MeasurementHeader.FormatVersion = 1;
    CurrentSessionName = DefaultSessionName;
    MeasurementHeader.Comment = DefaultComment;
    MeasurementHeader.Acquisitions = 0;
    MeasurementHeader.Latitude = 0.0;
    MeasurementHeader.Longitude = 0.0;
    MeasurementHeader.Altitude = static_cast<float>(NotAvailableValue);
    MeasurementHeader.StartMHz = 88.0f;
    MeasurementHeader.StopMHz = 108.0f;
    MeasurementHeader.CreatedAt = oleDateOf(platform::clock().localNow());
}

SessionLoad SpectralDensity::LoadSession(const std::string& name) {
    // The current name is emptied first, so Missing leaves no current session. Damaged puts the
    // previous name back.
    std::string previous = std::exchange(CurrentSessionName, {});
    const std::string path = pathIn(name);
    if (!isSessionFileName(name) || !isRegularFile(path)) {
        // The default session exists before its first save, so that the
        // first sweep of a new installation is kept.
        if (!sameNameIgnoringCase(name, DefaultSessionName))
            return SessionLoad::Missing;
        // InitHeader leaves both texts as they were, so they are reset here by hand.
        InitHeader();
        MeasurementHeader.SpareText.clear();
        MeasurementHeader.ReservedText.assign(ReservedTextSize, '\0');
        DensityTable.clear();
        CurrentSessionName = name;
        ShowSessionInfo();
        return SessionLoad::Fresh;
    }
    const auto bytes = platform::readWholeFile(path);
    DensityCounts table;
    // An unreadable file takes the damaged path as well. Decoding into a local table keeps the
    // current table until the whole file has decoded.
    const auto header = bytes ? decodeSession(*bytes, table) : std::nullopt;
    if (!header) {
        platform::MessageBox(keepsSpanishTexts()
                                 ? "El archivo de sesión \"" + name + "\" está dañado y no se cargó."
                                 : "The session file \"" + name + "\" is damaged and was not loaded.",
                             WindowCaption);
        CurrentSessionName = std::move(previous);
        return SessionLoad::Damaged;
    }
    MeasurementHeader = *header;
    DensityTable = std::move(table);
    ShowSessionInfo();
    CurrentSessionName = name;
    return SessionLoad::Loaded;
}

bool SpectralDensity::writeInFolder(const std::string& name, const std::string& data) {
    const bool ok = isSessionFileName(name) && makeFolder() && platform::writeFileAtomic(pathIn(name), data);
    if (ok) {
        reportedWrites_.erase(name);
    } else if (reportedWrites_.insert(name).second) {
        platform::MessageBox(keepsSpanishTexts() ? "No se pudo escribir \"" + sessionFolder() + name + "\"."
                                                 : "Could not write \"" + sessionFolder() + name + "\".",
                             WindowCaption);
    }
    return ok;
}

bool SpectralDensity::SaveSession(const std::string& name) {
    // No current session means no write and no report.
    if (name.empty())
        return false;
    return writeInFolder(name, encodeSession(MeasurementHeader, DensityTable));
}

bool SpectralDensity::writeSessionSpectrum(int iStop, int stepKHz, float sweepStartMHz,
                                           std::string_view levelText) {
    return writeSpectrumFile(sessionSpectrumText(iStop, stepKHz, sweepStartMHz, levelText));
}

bool SpectralDensity::writeSpectrumFile(const std::string& text) {
    const std::string name = spectrumFileName(CurrentSessionName);
    if (name.empty())
        return false;
    return writeInFolder(name, text);
}

void SpectralDensity::ShowSessionInfo() {
    auto& h = MeasurementHeader;
    // Labels are filled only for format version 1; any other version leaves them as they were.
    if (h.FormatVersion != 1)
        return;
    const int lang = platform::gui::userDefaultLangId();
    show(SessionField::MeasurementCommentField, h.Comment);
    show(SessionField::MeasurementAquisitonsField, acquisitionsText(h.Acquisitions));
    show(SessionField::MeasurementLatField, latitudeText(h.Latitude, lang));
    show(SessionField::MeasurementLonField, longitudeText(h.Longitude, lang));
    show(SessionField::MeasurementAltField, altitudeText(h.Altitude, lang));
    show(SessionField::MeasurementStartFreqField, megahertzText(h.StartMHz, lang));
    show(SessionField::MeasurementStopFreqField, megahertzText(h.StopMHz, lang));
    // A missing date is replaced with the current time in the header itself, so the next save
    // writes it.
    if (h.CreatedAt == 0.0)
        h.CreatedAt = oleDateOf(platform::clock().localNow());
    show(SessionField::MeasurementTimeStampField, timeStampText(h.CreatedAt, QLocale()));
}

void SpectralDensity::ListSessions() {
    if (!window_)
        return;
    window_->clearSessionList();
    std::vector<std::string> names;
    const std::string folder = sessionFolder();
    if (DIR* d = opendir(folder.c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            // Folders and other non-regular entries are skipped, and the extension is matched in
            // any letter case.
            if (hasSessionExtension(name) && isRegularFile(folder + name))
                names.push_back(name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int c = QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive);
        // Byte order breaks ties between names that differ only in case, which keeps the ordering
        // strict.
        return c != 0 ? c < 0 : a < b;
    });
    if (names.empty())
        names.emplace_back(DefaultSessionName);
    for (const auto& name : names)
        window_->addSessionEntry(name);
}

void SpectralDensity::SelectCurrentSession() {
    if (!window_)
        return;
    // The list is hidden while the selection changes and shown again afterwards.
    window_->setSessionListVisible(false);
    const int count = window_->sessionEntryCount();
    // The last entry is selected unless a name matches the current one regardless of case.
    window_->selectSessionEntry(count - 1);
    for (int i = 0; i < count; ++i) {
        if (sameNameIgnoringCase(window_->sessionEntry(i), CurrentSessionName)) {
            window_->selectSessionEntry(i);
            break;
        }
    }
    window_->setSessionListVisible(true);
}

std::optional<std::string> SpectralDensity::UniqueSessionName(const std::string& name) const {
    const std::string base = name.empty() ? std::string("Sin Nombre") : name;
    for (int n = 0; n <= 999; ++n) {
        // For "Test" with "Test.3Ds" taken, the result is "Test (1).3Ds". Because pathIn takes the
        // case of a file already there, a differently cased file also counts as taken.
        const std::string candidate = n == 0 ? base + ".3Ds" : base + " (" + std::to_string(n) + ").3Ds";
        // The suffix cannot make a bad base valid, so the loop gives up at once.
        if (!isSessionFileName(candidate))
            return std::nullopt;
        if (!exists(pathIn(candidate)))
            return candidate;
    }
    return std::nullopt;
}

SpectralDensity& spectralDensity() {
    // The store is built on first use with an empty folder, that is the working folder.
    static SpectralDensity store;
    return store;
}
