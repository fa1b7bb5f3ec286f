// The header line of the print pages.
#include "analyzer/main/print_header.h"

#include "analyzer/main/program_state.h"

#include <QLocale>

// The tuned frequency is divided by ten and written by strText; the date is written in the default
// locale's long form.
QString printHeader(const StationRecord& station, QDate date) {
    return QString::fromStdString(station.StationName + " " + strText(tunedFrequencyOf(station) / 10) +
                                  " mhz  ") +
           QLocale().toString(date, "dddd d, MMMM yyyy");
}
