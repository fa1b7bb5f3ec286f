#pragma once
// The pictures of the spectrum analyzer and its session editor, drawn in
// code: Start and Pause in colour and grey, the width buttons, the session
// buttons and the editor's Ok and Cancel. Each name has a pressed twin with
// "Down" appended.
#include <QString>

namespace analyzer_pictures {

inline const QString StartColor = QStringLiteral("SpecStart");
inline const QString StartGrey = QStringLiteral("SpecStartBW");
inline const QString PauseColor = QStringLiteral("SpecPause");
inline const QString PauseGrey = QStringLiteral("SpecPauseBW");
inline const QString DetailHigher = QStringLiteral("SpecDetailHigher");
inline const QString DetailLower = QStringLiteral("SpecDetailLower");
inline const QString SessionAdd = QStringLiteral("SessionAdd");
inline const QString SessionEdit = QStringLiteral("SessionEdit");
inline const QString SessionDelete = QStringLiteral("SessionDelete");
inline const QString OkInactive = QStringLiteral("SessionOkOff");
inline const QString OkActive = QStringLiteral("SessionOkOn");
inline const QString Cancel = QStringLiteral("SessionCancel");

// Registers every picture once.
void registerAll();

inline QString pressed(const QString& name) {
    return name + QStringLiteral("Down");
}

} // namespace analyzer_pictures
