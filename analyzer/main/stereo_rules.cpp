// The number rules of the stereo readouts panel.
#include "analyzer/main/stereo_rules.h"

#include "analyzer/main/program_state.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace stereo_rules {

QString oneDecimal(double value) {
    return QLocale().toString(value, 'f', 1);
}

QString twoDecimals(double value) {
    return QLocale().toString(value, 'f', 2);
}

QString errorLabel(double error, float level) {
    if (!(level > 0.3f))
        return "----";
    return error > 0 ? "+" + oneDecimal(error) : oneDecimal(error);
}

double noiseValue(double live, const std::string& stored) {
    if (stored == flag::NoneStored)
        return live;
    const double storedValue = leadingNumber(stored);
    double v = live;
    if (stored != flag::Off && v > storedValue)
        v = storedValue;
    if (v == 0)
        v = storedValue;
    return v;
}

double distortionHundredths(float output, const std::string& stored) {
    const double read = QString::number(std::fabs(output), 'g', 7).toDouble();
    // Seven digits make at most nine decimals of hundredths: rounding there
    // only removes the binary residue of the product.
    double h = std::round(read * 100 * 1e9) / 1e9;
    const double storedValue = leadingNumber(stored);
    if (h < storedValue)
        h = storedValue;
    return h;
}

double separationValue(float output, const std::string& stored) {
    double v = std::min(std::floor(static_cast<double>(output)), 99.0);
    const double storedValue = leadingNumber(stored);
    if (v < storedValue)
        v = storedValue;
    return v;
}

} // namespace stereo_rules
