// Where the programs print: the printer or a PDF file.
#include "platform/gui/print_target.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

namespace platform::gui {

namespace {

// A free file name in `folder` made from the document name.
QString pdfFileFor(const QString& folder, const QString& documentName) {
    QString base = documentName;
    base.replace(QRegularExpression("[^A-Za-z0-9_-]+"), "_");
    if (base.isEmpty())
        base = "document";
    const QDir dir(folder);
    for (int n = 1;; ++n) {
        const QString path = dir.filePath(QStringLiteral("%1-%2.pdf").arg(base).arg(n));
        if (!QFileInfo::exists(path))
            return path;
    }
}

} // namespace

PrintTarget::PrintTarget(const QString& documentName, QPageLayout::Orientation orientation)
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    printer_->setDocName(documentName);
    printer_->setPageOrientation(orientation);
    const QString pdfFolder = qEnvironmentVariable("QM40_PRINT_PDF");
    if (!pdfFolder.isEmpty()) {
        pdfPath_ = pdfFileFor(pdfFolder, documentName);
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(pdfPath_);
        printer_->setPageSize(QPageSize(QPageSize::A4));
    }
}

PrintTarget::~PrintTarget() {
    if (painter_.isActive())
        painter_.end();
}

QPainter* PrintTarget::begin() {
    if (pdfPath_.isEmpty() && QPrinterInfo::availablePrinters().isEmpty()) {
        error_ = QStringLiteral("No printer is installed.");
        return nullptr;
    }
    if (!painter_.begin(printer_.get())) {
        error_ = pdfPath_.isEmpty() ? QStringLiteral("The printer could not be started.")
                                    : QStringLiteral("Cannot write %1.").arg(pdfPath_);
        return nullptr;
    }
    return &painter_;
}

bool PrintTarget::newPage() {
    if (!printer_->newPage()) {
        error_ = QStringLiteral("The printer refused a new page.");
        return false;
    }
    return true;
}

bool PrintTarget::end() {
    if (!painter_.isActive())
        return false;
    const bool ended = painter_.end();
    if (!ended || printer_->printerState() == QPrinter::Error) {
        error_ = QStringLiteral("Printing failed.");
        return false;
    }
    return true;
}

QRect PrintTarget::pageRect() const {
    const QRect paint = printer_->pageLayout().paintRectPixels(printer_->resolution());
    return {QPoint(0, 0), paint.size()};
}

QRect PrintTarget::pageRect(int marginTwips) const {
    const int margin = qRound(marginTwips * pixelsPerTwip());
    return pageRect().adjusted(margin, margin, -margin, -margin);
}

double PrintTarget::pixelsPerTwip() const {
    return printer_->resolution() / 1440.0;
}

bool printImage(const QImage& image, const QString& documentName, QPageLayout::Orientation orientation,
                QString* error) {
    PrintTarget target(documentName, orientation);
    QPainter* painter = target.begin();
    if (painter) {
        const QRect area(QPoint(0, 0), target.pageRect().size());
        const QSize fitted = image.size().scaled(area.size(), Qt::KeepAspectRatio);
        painter->drawImage(QRect(QPoint(0, 0), fitted), image);
        if (target.end())
            return true;
    }
    if (error)
        *error = target.error();
    return false;
}

} // namespace platform::gui
