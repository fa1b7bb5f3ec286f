// The frequency response's points, chart rows and per-frequency files.
#include "analyzer/main/frequency_response.h"

#include <gtest/gtest.h>

using namespace response;

namespace {

// Fills Points slots from index 0 in the order the pairs are given; slots past the last pair keep
// their default value, which the file test below expects to be written as 0.
Points points(std::initializer_list<std::pair<std::int32_t, std::int32_t>> pairs) {
    Points p;
    std::size_t k = 0;
    for (const auto& [frequency, level] : pairs)
        p[k++] = Point{frequency, level};
    return p;
}

// Flattens chartRows into (value, label) pairs so each case can list its expected rows directly.
std::vector<std::pair<double, std::string>> rowsOf(const Points& p) {
    std::vector<std::pair<double, std::string>> out;
    for (const Row& row : chartRows(p))
        out.emplace_back(row.value, row.label);
    return out;
}

// pointsOf reads the outputs as (frequency, level) pairs, even index first, so outputs 14 and 15
// become point 7; the all-zero pairs between are not counted, which leaves pointCount at 2.
TEST(FrequencyResponse, OutputsAlternateFrequencyAndLevel) {
    std::array<std::int32_t, 16> outputs{};
    outputs[0] = 15000;
    outputs[1] = -150;
    outputs[14] = 30;
    outputs[15] = 25;
    const Points p = pointsOf(outputs);
    EXPECT_EQ(p[0].frequency, 15000);
    EXPECT_EQ(p[0].level, -150);
    EXPECT_EQ(p[7].frequency, 30);
    EXPECT_EQ(p[7].level, 25);
    EXPECT_EQ(pointCount(p), 2);
}

// A row's value is the level divided by 10 plus 15: 25 gives 17.5 and -150 gives 0. Rows follow
// the band order 30, 125, 400, 1K and on to 15K whatever order the points come in; 100, 50 and
// 20000 fall on no band; two points of one band each get a row, with the label on the second.
TEST(FrequencyResponse, RowsComeInBandOrderWithTheLevelInDecibelsPlusFifteen) {
    using Rows = std::vector<std::pair<double, std::string>>;
    const struct {
        const char* what;
        Points points;
        Rows rows;
    } cases[] = {
        {"returned out of band order", points({{15000, 25}, {30, -150}, {1000, 0}}),
         Rows{{0, "30"}, {15, "1K"}, {17.5, "15K"}}},
        {"a point off the bands gives no row",
         points({{30, 1}, {100, 2}, {400, 3}, {1000, 4}, {4000, 5}, {8000, 6}, {12000, 7}, {15000, 8}}),
         Rows{{15.1, "30"},
              {15.3, "400"},
              {15.4, "1K"},
              {15.5, "4K"},
              {15.6, "8K"},
              {15.7, "12K"},
              {15.8, "15K"}}},
        {"two points of one band, the label on the second", points({{1000, -10}, {125, 0}, {1000, 10}}),
         Rows{{15, "125"}, {14, ""}, {16, "1K"}}},
        {"every point off the bands", points({{50, 0}, {100, 0}, {20000, 0}}), Rows{}},
        {"no points", Points{}, Rows{}},
    };
    // ASSERT on the size stops the test before rows[i] could read past a shorter result.
    for (const auto& c : cases) {
        const Rows rows = rowsOf(c.points);
        ASSERT_EQ(rows.size(), c.rows.size()) << c.what;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_DOUBLE_EQ(rows[i].first, c.rows[i].first) << c.what << " row " << i + 1;
            EXPECT_EQ(rows[i].second, c.rows[i].second) << c.what << " row " << i + 1;
        }
    }
}

// A leading 0 pads the part before any decimal point to four digits, so 981 and 981.5 give 0981
// and 0981.5, while 1015 and 1080 stay as they are.
TEST(FrequencyResponse, FileNamesFollowTheTunedFrequency) {
    EXPECT_EQ(responseFileName("981"), "0981.res");
    EXPECT_EQ(responseFileName("1015"), "1015.res");
    EXPECT_EQ(spectrumFileName("981.5"), "0981.5.spc");
    EXPECT_EQ(spectrumFileName("875"), "0875.spc");
    EXPECT_EQ(spectrumFileName("1080"), "1080.spc");
}

// Sixteen CRLF-ended lines: the eight levels in point order, then the eight frequencies; the zero
// point in slot 3 and the unfilled slots 5 to 7 are all written as 0, and reading the text back
// yields the same points.
TEST(FrequencyResponse, ResponseFileHoldsLevelsThenFrequencies) {
    const Points p = points({{15000, -150}, {30, 0}, {100, 25}, {0, 0}, {1000, -3}});
    const std::string text = responseFileText(p);
    EXPECT_EQ(text, "-150\r\n0\r\n25\r\n0\r\n-3\r\n0\r\n0\r\n0\r\n"
                    "15000\r\n30\r\n100\r\n0\r\n1000\r\n0\r\n0\r\n0\r\n");
    const auto back = responseFileOf(text);
    ASSERT_TRUE(back);
    for (std::size_t k = 0; k < 8; ++k) {
        EXPECT_EQ((*back)[k].frequency, p[k].frequency) << k;
        EXPECT_EQ((*back)[k].level, p[k].level) << k;
    }
}

// good ends its lines with a bare LF, so LF is accepted as well as CRLF; substr(2) drops the first
// line so each variant built from it still has 16 lines.
TEST(FrequencyResponse, AResponseFileThatIsShortOrNotNumbersHoldsNoPoints) {
    const std::string good = "1\n2\n3\n4\n5\n6\n7\n8\n30\n125\n400\n1000\n4000\n8000\n12000\n15000\n";
    EXPECT_TRUE(responseFileOf(good));
    EXPECT_TRUE(responseFileOf(std::string(" -1 \n") + good.substr(2))) << "blanks around a number";
    // Each case breaks one rule: no text, ten or fifteen lines, a word or a decimal on a level
    // line, trailing letters, an empty frequency line, or a value past 32 bits.
    const struct {
        const char* what;
        std::optional<std::string> text;
    } cases[] = {
        {"no file", std::nullopt},
        {"empty", std::string()},
        {"ten lines", good.substr(0, good.find("400"))},
        {"fifteen lines", good.substr(0, good.rfind("15000"))},
        {"a word", std::string("abc\n") + good.substr(2)},
        {"a decimal", std::string("1.5\n") + good.substr(2)},
        {"a number with a tail", good.substr(0, good.rfind("15000")) + "15000Hz\n"},
        {"an empty frequency line", good.substr(0, good.rfind("15000")) + "\n"},
        {"past 32 bits", good.substr(0, good.rfind("15000")) + "4294967296\n"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(responseFileOf(c.text)) << c.what;
}

TEST(FrequencyResponse, SpectrumFileGivesTheCountAndTheLevelsPresent) {
    const struct {
        const char* what;
        std::optional<std::string> text;
        std::optional<int> count;
        std::vector<std::int16_t> levels;
    } cases[] = {
        {"three levels", "3\r\n25\r\n98.1\r\n-10\r\n20.5\r\n21.5\r\n", 3, {-10, 20, 22}},
        {"a count of halves to even", "2.5\r\n25\r\n98.1\r\n1\r\n2\r\n3\r\n", 2, {1, 2}},
        {"more lines than the count", "1\r\n25\r\n98.1\r\n7\r\n8\r\n", 1, {7}},
        {"fewer level lines than the count", "5\r\n25\r\n98.1\r\n7\r\n8\r\n", 5, {7, 8}},
        {"no level lines", "4\r\n", 4, {}},
        {"a level that is no number reads 0", "2\r\n25\r\n98.1\r\nabc\r\n40000\r\n", 2, {0, 32767}},
        {"no file", std::nullopt, std::nullopt, {}},
        {"empty", std::string(), std::nullopt, {}},
        {"a count of 0", "0\r\n25\r\n98.1\r\n1\r\n", std::nullopt, {}},
        {"a count below a half", "0.4\r\n25\r\n98.1\r\n1\r\n", std::nullopt, {}},
        {"a negative count", "-3\r\n25\r\n98.1\r\n1\r\n", std::nullopt, {}},
        {"a count that is no number", "abc\r\n25\r\n98.1\r\n1\r\n", std::nullopt, {}},
        {"a count past 16 bits", "40000\r\n25\r\n98.1\r\n1\r\n", std::nullopt, {}},
    };
    // has_value is matched first so *c.count is read only when a spectrum is expected.
    for (const auto& c : cases) {
        const auto spectrum = spectrumFileOf(c.text);
        ASSERT_EQ(spectrum.has_value(), c.count.has_value()) << c.what;
        if (!spectrum)
            continue;
        EXPECT_EQ(spectrum->count, *c.count) << c.what;
        EXPECT_EQ(spectrum->levels, c.levels) << c.what;
    }
}

} // namespace
