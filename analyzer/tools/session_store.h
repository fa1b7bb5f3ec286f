#pragma once
// The measurement sessions of the spectrum analyzer: the current session's
// header and level-density table, the colours of the density view, and the
// ".3Ds" files in the "Logs" folder under the working folder. One store
// lives for the whole run (spectralDensity()); it writes its results into
// the window attached to it.
#include "analyzer/tools/level_palette.h"
#include "analyzer/tools/session_header.h"
#include "analyzer/tools/session_window.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>

inline constexpr std::string_view DefaultSessionName = "Sin Nombre.3Ds";
inline constexpr std::string_view DefaultComment = "Ingrese un comentario aquí";

enum class SessionLoad {
    Loaded,
    Fresh,   // the default session, not saved yet: a new header and an empty table
    Missing, // nothing changed, no session current
    Damaged, // reported; nothing changed, the session before stays current
};

class SpectralDensity {
public:
    // Sessions lie in `workFolder` + "Logs/"; empty means the working folder.
    explicit SpectralDensity(std::string workFolder = {});

    bool AcquiringFlag = false;
    DensityCounts DensityTable;
    LevelPaletteTable LevelPalette{};
    SessionHeader MeasurementHeader;
    std::string CurrentSessionName;

    // Not owned; nullptr detaches.
    void attachWindow(SessionWindow* window) { window_ = window; }

    // Starts acquiring, or counts a finished sweep, saves and redraws; then
    // the window runs the next sweep.
    void CountAcquisition();
    void StopAcquiring();
    // A new count: no acquisitions and every cell zero.
    void ResetDensity();
    // One count while acquiring; a point outside 0-800 or a level outside
    // 30-100 dBuV is not counted.
    void AddDensityPoint(int point, int level);
    void BuildPalette();
    void InitHeader();
    SessionLoad LoadSession(const std::string& name);
    // Writes the whole session through a temporary file, making the folder
    // when there is none. The first failure for a name is reported.
    bool SaveSession(const std::string& name);
    void ShowSessionInfo();
    void ListSessions();
    void SelectCurrentSession();
    // The first free name of "name.3Ds", "name (1).3Ds" ... "name (999).3Ds";
    // nothing when all are taken or the name cannot be a file's.
    std::optional<std::string> UniqueSessionName(const std::string& name) const;

    // The current session's last sweep, beside its file.
    bool writeSessionSpectrum(int iStop, int stepKHz, float sweepStartMHz, std::string_view levelText);
    // The current session's spectrum file holding `text`, written as the
    // session is; nothing without a current session.
    bool writeSpectrumFile(const std::string& text);

    // Ends with '/'.
    std::string sessionFolder() const;
    // The file `name` in the session folder, in the letter case of a file
    // there that has it.
    std::string pathIn(const std::string& name) const;

private:
    bool makeFolder() const;
    bool writeInFolder(const std::string& name, const std::string& data);
    void show(SessionField field, const std::string& text);

    std::string workFolder_;
    SessionWindow* window_ = nullptr;
    std::set<std::string> reportedWrites_;
};

// A session's file name: not empty, no folder part.
bool isSessionFileName(std::string_view name);

SpectralDensity& spectralDensity();
