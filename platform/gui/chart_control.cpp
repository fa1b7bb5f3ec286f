// The forms' bar chart control (ChartControl).
#include "platform/gui/chart_control.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::gui {

namespace {

// Series colours before a form sets its own.
const QColor DefaultColors[] = {
    QColor(0, 0, 255),   QColor(255, 0, 0), QColor(0, 160, 0), QColor(255, 160, 0), QColor(255, 0, 255),
    QColor(0, 160, 160), QColor(128, 0, 0), QColor(0, 0, 128), QColor(128, 128, 0), QColor(96, 96, 96)};

// Pixels between the value labels, the row labels and the plot.
constexpr int LabelGap = 2;

} // namespace

ChartControl::ChartControl(QWidget* parent, const QString& objectName, int rowCount, int columnCount)
    : QWidget(parent) {
    setObjectName(objectName);
    // A chart may have no rows but always has at least one column.
    resizeCells(std::max(rowCount, 0), std::max(columnCount, 1));
}

void ChartControl::resizeCells(int rows, int columns) {
    QVector<double> values(rows * columns, 0.0);
    // rows_ and columns_ still hold the old sizes here, so cell() reads the old layout; for
    // example, going from 3 x 2 to 3 x 3 moves cell (2,1) from index 2 to index 3. The new cells
    // start at 0.0, not as the NaN of a cleared cell.
    for (int r = 1; r <= std::min(rows, rows_); ++r)
        for (int c = 1; c <= std::min(columns, columns_); ++c)
            values[(r - 1) * columns + (c - 1)] = cell(r, c);
    values_ = values;
    labels_.resize(rows);
    // Colours only grow, so columns that are removed and then added back get their colours again.
    while (colors_.size() < columns)
        colors_.append(DefaultColors[colors_.size() % std::size(DefaultColors)]);
    rows_ = rows;
    columns_ = columns;
    // With no rows the current row stays at 1.
    row_ = std::clamp(row_, 1, std::max(rows_, 1));
    column_ = std::clamp(column_, 1, columns_);
    update();
}

void ChartControl::setRowCount(int count) {
    resizeCells(std::max(count, 0), columns_);
}
void ChartControl::setColumnCount(int count) {
    resizeCells(rows_, std::max(count, 1));
}

void ChartControl::setRow(int row) {
    if (row >= 1 && row <= rows_)
        row_ = row;
}

void ChartControl::setColumn(int column) {
    if (column >= 1 && column <= columns_)
        column_ = column;
}

void ChartControl::setData(const QString& text) {
    if (text.trimmed().isEmpty()) {
        clearValue(row_, column_);
        return;
    }
    bool ok = false;
    // The user's locale is tried first and then the C locale, so "17.5" is also read under a
    // decimal-comma locale; text that neither reads stores 0.
    double v = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        v = QLocale::c().toDouble(text.trimmed(), &ok);
    setValue(row_, column_, ok ? v : 0.0);
}

QString ChartControl::data() const {
    // Fifteen significant digits bring a stored double back almost exactly; an empty cell, or a
    // chart with no rows, gives empty text.
    return rows_ > 0 && !isEmpty(row_, column_) ? QLocale().toString(cell(row_, column_), 'g', 15)
                                                : QString();
}

void ChartControl::setRowLabel(const QString& label) {
    if (row_ >= 1 && row_ <= rows_) {
        labels_[row_ - 1] = label;
        update();
    }
}

void ChartControl::setValue(int row, int column, double value) {
    if (row < 1 || row > rows_ || column < 1 || column > columns_)
        return;
    cell(row, column) = value;
    update();
}

void ChartControl::clearValue(int row, int column) {
    // NaN marks an empty cell: value() reads it as 0, data() as empty text, and barRect() gives no
    // bar for it.
    setValue(row, column, std::numeric_limits<double>::quiet_NaN());
}

bool ChartControl::isEmpty(int row, int column) const {
    return row >= 1 && row <= rows_ && column >= 1 && column <= columns_ && std::isnan(cell(row, column));
}

double ChartControl::value(int row, int column) const {
    if (row < 1 || row > rows_ || column < 1 || column > columns_ || std::isnan(cell(row, column)))
        return 0.0;
    return cell(row, column);
}

QString ChartControl::rowLabel(int row) const {
    return row >= 1 && row <= rows_ ? labels_[row - 1] : QString();
}

QColor ChartControl::seriesColor(int column) const {
    return column >= 1 && column <= colors_.size() ? colors_[column - 1] : QColor();
}

void ChartControl::setSeriesColor(int column, QColor color) {
    if (column < 1)
        return;
    // A colour may be set past the column count; the colours in between are filled with the
    // defaults.
    while (colors_.size() < column)
        colors_.append(DefaultColors[colors_.size() % std::size(DefaultColors)]);
    colors_[column - 1] = color;
    update();
}

void ChartControl::setValueRange(double minimum, double maximum) {
    // A range whose maximum is not above its minimum is ignored, and the previous range stays.
    if (maximum > minimum) {
        range_ = {minimum, maximum};
        update();
    }
}

std::pair<double, double> ChartControl::axis() const {
    if (range_)
        return *range_;
    // Starting both ends at 0 keeps zero on the axis: values 3 and 7 give 0..7, values -5 and -2
    // give -5..0, and no values give 0..1.
    double low = 0.0, high = 0.0;
    for (double v : values_) {
        if (std::isnan(v))
            continue;
        low = std::min(low, v);
        high = std::max(high, v);
    }
    if (high <= low)
        high = low + 1.0;
    return {low, high};
}

void ChartControl::setValueAxisLabels(bool shown, int divisions) {
    axisLabels_ = shown;
    divisions_ = std::max(divisions, 1);
    update();
}

QString ChartControl::axisText(double value) const {
    return QLocale().toString(value, 'g', 6);
}

QRect ChartControl::plotRect() const {
    const int labelHeight = fontMetrics().height() + 2 * LabelGap;
    int left = 0;
    int top = 0;
    if (axisLabels_) {
        const auto [low, high] = axis();
        // The margin is the widest of the divisions + 1 axis numbers, plus 6 pixels.
        for (int k = 0; k <= divisions_; ++k)
            left = std::max(left,
                            fontMetrics().horizontalAdvance(axisText(low + (high - low) * k / divisions_)));
        left += 3 * LabelGap;
        // Room for the half of the top number that stands above the plot.
        top = fontMetrics().height() / 2;
    }
    // Keeping each side at least 1 pixel keeps the divisions below away from zero.
    return QRect(left, top, std::max(width() - left, 1), std::max(height() - labelHeight - top, 1));
}

int ChartControl::yOfValue(double value) const {
    const QRect plot = plotRect();
    const auto [low, high] = axis();
    // QRect::bottom() is top + height - 1, so low maps to bottom + 1 and high to top; with a plot
    // at 0 that is 100 high and an axis of 0..10, the value 5 maps to 50.
    return int(std::lround(plot.bottom() + 1 - (value - low) / (high - low) * plot.height()));
}

QRect ChartControl::barRect(int row, int column) const {
    if (row < 1 || row > rows_ || column < 1 || column > columns_)
        return {};
    const QRect plot = plotRect();
    // Each row gets an equal slot, with 10% margin on each side and 80% shared by its columns; a
    // width of 500 with 5 rows and 2 columns gives slots of 100 and bars of 40, so cell (2,2)
    // starts at x 150.
    const double slot = double(plot.width()) / rows_;
    const double barWidth = slot * 0.8 / columns_;
    const double left = plot.left() + slot * (row - 1) + slot * 0.1 + barWidth * (column - 1);
    const auto [low, high] = axis();
    if (std::isnan(cell(row, column)))
        return {};
    // Bars run from zero, clamped into the axis, to the clamped value, so negative values hang
    // down and values outside the range stop at the plot's edge.
    const double zero = std::clamp(0.0, low, high);
    const double v = std::clamp(cell(row, column), low, high);
    // Copies of the bounds: clang before 16 cannot capture a structured binding.
    auto yOf = [&plot, low = low, high = high](double x) {
        return plot.bottom() + 1 - (x - low) / (high - low) * plot.height();
    };
    const int top = int(std::lround(std::min(yOf(v), yOf(zero))));
    const int bottom = int(std::lround(std::max(yOf(v), yOf(zero))));
    const int x0 = int(std::lround(left));
    const int x1 = int(std::lround(left + barWidth));
    // The width is kept at least 1 pixel; a value at zero makes top equal bottom, so the rectangle
    // has no height and paints nothing.
    return QRect(QPoint(x0, top), QPoint(std::max(x1 - 1, x0), bottom - 1)).normalized().intersected(plot);
}

void ChartControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QRect plot = plotRect();
    p.setPen(QColor(192, 192, 192));
    // Only the inner lines are drawn; the axis lines are drawn below.
    for (int k = 1; k < divisions_; ++k) {
        const int y = plot.top() + plot.height() * k / divisions_;
        p.drawLine(plot.left(), y, plot.right(), y);
    }
    p.setPen(Qt::black);
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    if (axisLabels_) {
        p.drawLine(plot.topLeft(), plot.bottomLeft());
        const auto [low, high] = axis();
        const int h = fontMetrics().height();
        for (int k = 0; k <= divisions_; ++k) {
            const int y = plot.bottom() + 1 - plot.height() * k / divisions_;
            // Each number is centred on its line and right-aligned 4 pixels left of the plot.
            p.drawText(QRect(0, y - h / 2, plot.left() - 2 * LabelGap, h), Qt::AlignRight | Qt::AlignVCenter,
                       axisText(low + (high - low) * k / divisions_));
        }
    }
    if (rows_ == 0)
        return;
    const double slot = double(plot.width()) / rows_;
    for (int r = 1; r <= rows_; ++r) {
        for (int c = 1; c <= columns_; ++c) {
            const QRect bar = barRect(r, c);
            if (bar.height() > 0 && cell(r, c) != 0.0)
                p.fillRect(bar, colors_[c - 1]);
        }
        // ceil keeps rounding from cutting the last pixel of a row's label box.
        const QRect labelBox(int(plot.left() + slot * (r - 1)), plot.bottom() + LabelGap,
                             int(std::ceil(slot)), height() - plot.bottom() - LabelGap);
        p.drawText(labelBox, Qt::AlignHCenter | Qt::AlignTop, labels_[r - 1].trimmed());
    }
}

} // namespace platform::gui
