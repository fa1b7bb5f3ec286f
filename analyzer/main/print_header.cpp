#include "analyzer/main/print_header.h"

#include "analyzer/main/module1.h"

#include <QLocale>

QString printHeader(const std::string& stationName, const std::string& frequencyText, QDate date) {
    return QString::fromStdString(stationName + " " + strText(leadingNumber(frequencyText) / 10) + " mhz  ") +
           QLocale().toString(date, "dddd d, MMMM yyyy");
}
