#pragma once
// A bar chart driven through a current cell, as the forms drive their chart
// controls: the row count and column count, the current row and column
// (from 1), the value of the current cell given as number text, and the
// label of the current row. Each row is a group of bars, one a column, in
// the column's series colour, with the row's label under the group.
#include <QColor>
#include <QString>
#include <QVector>
#include <QWidget>

#include <optional>

namespace platform::gui {

class ChartControl : public QWidget {
public:
    explicit ChartControl(QWidget* parent = nullptr, const QString& objectName = {}, int rowCount = 5,
                          int columnCount = 1);

    int rowCount() const { return rows_; }
    // Rows past the new count are dropped; new rows are empty with no label.
    void setRowCount(int count);
    int columnCount() const { return columns_; }
    void setColumnCount(int count);

    // The current cell; values outside 1..count are ignored.
    int row() const { return row_; }
    void setRow(int row);
    int column() const { return column_; }
    void setColumn(int column);

    // The current cell's value as number text in the user's locale ("17,5"
    // under a decimal-comma locale); text that is no number reads as 0, and
    // empty text empties the cell.
    void setData(const QString& text);
    QString data() const;
    void setRowLabel(const QString& label);
    QString rowLabel() const { return rowLabel(row_); }

    void setValue(int row, int column, double value);
    // An empty cell draws no bar, reads as 0 and has empty data text.
    void clearValue(int row, int column);
    bool isEmpty(int row, int column) const;
    double value(int row, int column) const;
    QString rowLabel(int row) const;

    QColor seriesColor(int column) const;
    void setSeriesColor(int column, QColor color);

    // The value axis runs from `minimum` to `maximum`; without a range it
    // runs from 0 (or the lowest value) to the highest value.
    void setValueRange(double minimum, double maximum);

    // Numbers on the value axis, at the ends of the range and at each of
    // `divisions` - 1 grid lines between them (5 divisions unless set).
    void setValueAxisLabels(bool shown, int divisions = 5);

    // Where the bar of a cell is drawn, in widget pixels (empty for a value
    // at the bottom of the axis); for probes and print layouts.
    QRect barRect(int row, int column) const;
    QRect plotRect() const;
    // The height of a value on the value axis, in widget pixels.
    int yOfValue(double value) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::pair<double, double> axis() const;
    QString axisText(double value) const;
    double& cell(int row, int column) { return values_[(row - 1) * columns_ + (column - 1)]; }
    double cell(int row, int column) const { return values_[(row - 1) * columns_ + (column - 1)]; }
    void resizeCells(int rows, int columns);

    int rows_ = 0;
    int columns_ = 0;
    int row_ = 1;
    int column_ = 1;
    QVector<double> values_;
    QVector<QString> labels_;
    QVector<QColor> colors_;
    std::optional<std::pair<double, double>> range_;
    bool axisLabels_ = false;
    int divisions_ = 5;
};

} // namespace platform::gui
