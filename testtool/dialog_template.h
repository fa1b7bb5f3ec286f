#pragma once
// Dialog template 2000 of the test tool: every control with its id, kind,
// rectangle in dialog units (x, y, width, height) and template text.
#include <string>
#include <vector>

namespace qm40test {

enum class ControlKind {
    GroupBox,
    Label,
    Edit,
    PushButton,
    DefaultButton,
    CheckBox,
    RadioButton,
    Display, // a static with a sunken edge
    PlainText,
    Spin,
    Gauge,
    Bar,
    Etched,
};

enum class TextAlign { Left, Centre, Right };

struct ControlTemplate {
    int id;
    ControlKind kind;
    int x;
    int y;
    int width;
    int height;
    std::string text;
    TextAlign align = TextAlign::Left;
    bool disabled = false;
};

inline constexpr int Template2000Width = 349;
inline constexpr int Template2000Height = 361;
inline constexpr const char* Template2000Caption = "QM-40 Test application by Quibex";

// The value, raw and label controls of the nineteen measurement rows (0 where a row has none).
struct MeasurementRow {
    int label;
    int value;
    int raw;
};
inline constexpr MeasurementRow MeasurementRows[19] = {
    {158, 143, 107}, {159, 144, 108}, {160, 145, 109}, {161, 146, 110}, {162, 147, 111},
    {163, 148, 112}, {0, 0, 113},     {164, 149, 114}, {165, 150, 115}, {166, 151, 116},
    {167, 152, 117}, {168, 153, 118}, {169, 154, 119}, {170, 155, 120}, {171, 156, 121},
    {172, 157, 122}, {176, 175, 213}, {210, 212, 214}, {211, 218, 215}};

inline constexpr int FirstBar = 301;
inline constexpr int BarCount = 81;

const std::vector<ControlTemplate>& dialogTemplate2000();

} // namespace qm40test
