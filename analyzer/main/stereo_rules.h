#pragma once
// The number rules of the stereo readouts panel: the texts of its value
// labels and the values its digits show against the stored results of the
// tuned frequency. Labels follow the user's locale.
#include <QString>

#include <string>

namespace stereo_rules {

// The value rounded to one or two decimals.
QString oneDecimal(double value);
QString twoDecimals(double value);

// A frequency error as its label shows it: "+" before an error above 0,
// "----" while the level of its signal is 0.3 or less. The level is
// compared as the driver's float, so its 0.3 counts as 0.3.
QString errorLabel(double error, float level);

// Noise on the digits: the lower of the live and the stored value, the
// stored one also when the live value is 0; "xx" stores none, "0" only
// stands in for a live 0.
double noiseValue(double live, const std::string& stored);

// Distortion in hundredths as its seven-digit text reads, so 0.35 gives
// exactly 35; the stored value (hundredths) when that is higher.
double distortionHundredths(float output, const std::string& stored);

// Separation on the digits: the whole dB of the live value up to 99, or the
// stored value when that is higher.
double separationValue(float output, const std::string& stored);

} // namespace stereo_rules
