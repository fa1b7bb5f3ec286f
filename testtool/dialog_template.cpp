// The bench test tool's dialog template 2000.
#include "testtool/dialog_template.h"

#include <cstdio>

namespace qm40test {
namespace {

using K = ControlKind;
using A = TextAlign;

// Indexed like MeasurementRows; entry 6 stays empty because that row has no label or value control
// (MeasurementRows[6] is {0, 0, 113}), so addRows never reads it.
const char* const RowLabels[19] = {"Modulacion (+)",
                                   "Audio L/Mod +",
                                   "Audio R/Mod -",
                                   "Corr. de fase",
                                   "Pot. radiada",
                                   "Frec. piloto",
                                   "",
                                   "Nivel piloto",
                                   "Ruido L",
                                   "Ruido R",
                                   "Sep. L > R",
                                   "Sep. R > L",
                                   "Distorsion",
                                   "Desviacion",
                                   "Inten. campo",
                                   "AM residual",
                                   "Picos mod.",
                                   "RDS-Frecuencia",
                                   "RDS-Nivel"};

// Formats one integer into a 32-character buffer, and snprintf cuts anything longer short; the
// text is returned as a std::string.
std::string printed(const char* format, int n) {
    char text[32];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

void addRows(std::vector<ControlTemplate>& t) {
    for (int i = 0; i < 19; ++i) {
        const MeasurementRow& row = MeasurementRows[i];
        // Rows stack 9 units apart from y = 76, so row 3 sits at 103; label, value and raw share
        // that y unless a case below moves them.
        int labelY = 76 + 9 * i, valueY = labelY, height = 9, valueHeight = 9;
        // Row 5 sits at 121, and its value control is 17 tall so it also covers row 6's slot at
        // 130, which has no value of its own; its label moves down to 125.
        if (i == 5) {
            labelY = 125;
            valueHeight = 17;
        } else if (i >= 17) {
            labelY = i == 17 ? 229 : 246;
            valueY = i == 17 ? 230 : 246;
            height = valueHeight = 8;
        }
        // A zero label id means the row shows only its raw byte, which is the case for row 6.
        if (row.label) {
            t.push_back({row.label, K::Label, 8, labelY, 56, height, RowLabels[i]});
            // The template text numbers each value by its row; row 7 starts as "12345.07".
            t.push_back(
                {row.value, K::Display, 64, valueY, 36, valueHeight, printed("12345.%02d", i), A::Right});
        }
        int rawY = 76 + 9 * i, rawHeight = 9;
        // Raw cells from row 16 on are 8 tall at 230, 238 and 246, so row 16's raw cell is at 230
        // while its label and value stay at 76 + 144 = 220.
        if (i >= 16) {
            rawY = 230 + 8 * (i - 16);
            rawHeight = 8;
        }
        // The placeholder is three digits like the text refreshMeasurement writes: row 4 starts as
        // "004".
        t.push_back({row.raw, K::Display, 100, rawY, 16, rawHeight, printed("%03d", i), A::Centre});
    }
}

// Order of the list: the fixed controls, then the sixteen frequency-response readouts, the
// measurement rows and last the spectrum bars.
std::vector<ControlTemplate> build() {
    std::vector<ControlTemplate> t = {
        {132, K::GroupBox, 4, 0, 68, 44, "Dial"},
        {238, K::GroupBox, 76, 0, 140, 44, "Communications"},
        {133, K::GroupBox, 100, 44, 112, 20, "L+R/L-R"},
        {174, K::GroupBox, 4, 64, 116, 195, "Datos cocinados y crudos"},
        {173, K::GroupBox, 124, 64, 92, 47, "Modo normal"},
        {194, K::GroupBox, 220, 0, 80, 116, "Resp. a frecuencia"},
        {129, K::GroupBox, 124, 224, 136, 31, "Reset"},
        {135, K::Label, 80, 12, 20, 9, "bytes"},
        {142, K::Label, 136, 12, 28, 9, "retries"},
        {195, K::Label, 232, 28, 24, 9, "Frec", A::Centre},
        {196, K::Label, 268, 28, 24, 9, "Level", A::Centre},
        {209, K::Label, 136, 184, 44, 8, "Step [khz]:"},
        {222, K::Label, 137, 196, 31, 8, "Delay:"},
        {103, K::Edit, 8, 12, 40, 12, "102.300", A::Centre},
        {102, K::Spin, 48, 12, 20, 12, ""},
        {136, K::PushButton, 188, 10, 24, 14, "Abort"},
        {104, K::CheckBox, 132, 72, 36, 12, "Pesada"},
        {105, K::CheckBox, 132, 84, 44, 12, "R+L/R-L"},
        {106, K::CheckBox, 132, 96, 76, 12, "Resp. frecuencia"},
        {101, K::DefaultButton, 132, 115, 40, 14, "Normal"},
        {123, K::PushButton, 172, 115, 40, 14, "Stop"},
        {124, K::PushButton, 132, 137, 40, 14, "Super"},
        {216, K::PushButton, 132, 159, 40, 14, "Espectro"},
        {217, K::Edit, 176, 159, 40, 12, "Edit2", A::Centre},
        {219, K::Edit, 176, 171, 40, 12, "Edit3", A::Centre},
        {220, K::Edit, 176, 184, 40, 12, "Edit4", A::Right},
        {221, K::Edit, 176, 196, 40, 12, "0", A::Right},
        {130, K::PushButton, 144, 48, 28, 14, "ON"},
        {131, K::PushButton, 180, 48, 28, 14, "OFF"},
        {126, K::PushButton, 128, 236, 40, 14, "Ruido"},
        {127, K::PushButton, 172, 236, 40, 14, "Separación"},
        {128, K::PushButton, 216, 236, 40, 14, "Distorsión"},
        {177, K::PushButton, 240, 12, 40, 14, "Obtener"},
        {199, K::PushButton, 224, 140, 50, 14, "DialServer"},
        {200, K::PushButton, 224, 156, 50, 14, "HangUp"},
        {201, K::PushButton, 224, 172, 50, 14, "Resume DataLink"},
        {202, K::PushButton, 224, 192, 40, 14, "Hard ID"},
        {203, K::PushButton, 290, 140, 50, 14, "On/Off Loop"},
        {206, K::PushButton, 290, 192, 40, 14, "Driver ID"},
        {140, K::CheckBox, 244, 212, 52, 9, "Collecting", A::Left, true},
        {204, K::RadioButton, 309, 10, 60, 12, "FM"},
        {205, K::RadioButton, 309, 30, 60, 12, "AM"},
        {207, K::RadioButton, 309, 50, 60, 12, "SCA1"},
        {208, K::RadioButton, 309, 70, 27, 12, "SCA2"},
        {134, K::Display, 104, 12, 20, 9, "16000", A::Right},
        {141, K::Display, 165, 12, 16, 9, "0", A::Right},
        {137, K::PlainText, 80, 24, 132, 9, "RX: 00 00 00 00 00 00 00 00 00 00 00"},
        {138, K::PlainText, 80, 32, 132, 8, "RX: 00 00 00 00 00 00 00 00 00 00 00"},
        {125, K::Display, 176, 137, 44, 12, "0.0 [0]", A::Centre},
        {139, K::Display, 292, 160, 32, 9, "counter", A::Right},
        {197, K::Gauge, 4, 48, 80, 8, "ProgressBar1"},
        {198, K::Gauge, 4, 55, 80, 8, "ProgressBar2"},
        {223, K::Etched, 4, 285, 334, 1, "Frame1"},
        {224, K::Etched, 4, 310, 334, 1, "Frame2"},
        {225, K::Etched, 4, 335, 334, 1, "Frame3"},
    };
    // Eight readout rows 9 units apart from y = 40: frequencies with ids 186..193 at x = 228 and
    // levels with ids 178..185 at x = 268.
    for (int i = 0; i < 8; ++i) {
        t.push_back({186 + i, K::Display, 228, 40 + 9 * i, 28, 9, i == 0 ? "6553.5" : "12000", A::Right});
        t.push_back({178 + i, K::Display, 268, 40 + 9 * i, 24, 9, "-63.5", A::Right});
    }
    addRows(t);
    // BarCount bars, ids FirstBar upward (301..381), each 4 wide and placed side by side from x =
    // 4, so the last starts at 324, within Template2000Width.
    for (int i = 0; i < BarCount; ++i)
        t.push_back({FirstBar + i, K::Bar, 4 + 4 * i, 260, 4, 100, ""});
    return t;
}

} // namespace

// The list is built on the first call only; the function-local static is initialised once, and the
// reference stays valid for the life of the program.
const std::vector<ControlTemplate>& dialogTemplate2000() {
    static const std::vector<ControlTemplate> controls = build();
    return controls;
}

} // namespace qm40test
