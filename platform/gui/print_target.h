#pragma once
// Where the programs print: the default printer, or, when the environment
// variable QM40_PRINT_PDF names a folder, a PDF file in that folder (tests,
// and machines without a printer). One document a target.
#include <QPageLayout>
#include <QPainter>
#include <QString>

#include <memory>

class QImage;
class QPrinter;

namespace platform::gui {

class PrintTarget {
public:
    explicit PrintTarget(const QString& documentName,
                         QPageLayout::Orientation orientation = QPageLayout::Portrait);
    ~PrintTarget();
    PrintTarget(const PrintTarget&) = delete;
    PrintTarget& operator=(const PrintTarget&) = delete;

    // Starts the document. Null, with error() set, when there is no printer
    // or the file cannot be written.
    QPainter* begin();
    bool newPage();
    // Ends the document; false, with error() set, when printing failed.
    bool end();

    const QString& error() const { return error_; }
    // The PDF file written, made new by begin(); empty when printing to the
    // printer.
    const QString& pdfPath() const { return pdfPath_; }
    // The printable area in device pixels, its corner at 0, 0.
    QRect pageRect() const;
    // The printable area less a margin all round, in the same pixels: what
    // is drawn at its edge is not clipped by a printer that prints its
    // printable area only nearly whole.
    QRect pageRect(int marginTwips) const;
    // Device pixels of one twip (1440 twips an inch).
    double pixelsPerTwip() const;

private:
    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    QString error_;
    QString pdfFolder_;
    QString pdfPath_;
};

// Prints an image on one page, scaled to fit the printable area with its
// proportions kept; false with `error` set when printing failed.
bool printImage(const QImage& image, const QString& documentName, QPageLayout::Orientation orientation,
                QString* error = nullptr);

} // namespace platform::gui
