#pragma once
// The header line of the print pages: the station name, the tuned
// frequency in MHz as Str writes it, " mhz  ", and the long date in the
// user's locale ("RADIO UNO  98.1 mhz  jueves 5, marzo 2026").
#include <QDate>
#include <QString>

struct StationRecord;

QString printHeader(const StationRecord& station, QDate date);
