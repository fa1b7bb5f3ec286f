// Where the programs print: the printer or a PDF file.
#include "platform/gui/print_target.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace platform::gui {

namespace {

// Makes a new file in `folder` named from the document name and the first free number; the path, or
// empty with `tried` the name that could not be made. Only a name that nothing has is taken: a link,
// dangling or not, that another user put in a shared folder is passed over, never written through.
QString claimPdfFile(const QString& folder, const QString& documentName, QString& tried) {
    QString base = documentName;
    // Each run of characters other than letters, digits, underscore and hyphen becomes one
    // underscore. For example, "Q3 report.v2" becomes "Q3_report_v2".
    base.replace(QRegularExpression("[^A-Za-z0-9_-]+"), "_");
    if (base.isEmpty())
        base = "document";
    const QDir dir(folder);
    // Numbers are tried from 1 up. For example, when report-1.pdf exists, report-2.pdf is tried
    // next.
    for (int n = 1; n < 100000; ++n) {
        tried = dir.filePath(QStringLiteral("%1-%2.pdf").arg(base).arg(n));
        // O_CREAT with O_EXCL makes checking for the name and creating the file one step, which
        // fails with EEXIST when any entry has the name. O_NOFOLLOW together with O_EXCL means a
        // link is never followed. The 0666 mode is narrowed by the umask.
        const int fd = open(QFile::encodeName(tried).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // Only the name is claimed; the printer opens the file again by its path.
            close(fd);
            return tried;
        }
        // Any error other than an existing name stops the search, such as a missing folder or no
        // write permission. tried then names the file that failed.
        if (errno != EEXIST)
            break;
    }
    return {};
}

} // namespace

PrintTarget::PrintTarget(const QString& documentName, QPageLayout::Orientation orientation)
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    printer_->setDocName(documentName);
    printer_->setPageOrientation(orientation);
    // A non-empty folder in this environment variable sends printing to PDF files there. Only the
    // PDF output is set to A4; a printer keeps its own page size.
    pdfFolder_ = qEnvironmentVariable("QM40_PRINT_PDF");
    if (!pdfFolder_.isEmpty()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setPageSize(QPageSize(QPageSize::A4));
    }
}

PrintTarget::~PrintTarget() {
    // Ends a painter that begin() started when end() was never called.
    if (painter_.isActive())
        painter_.end();
}

QPainter* PrintTarget::begin() {
    // The installed-printer check applies only when printing to a printer.
    if (pdfFolder_.isEmpty() && QPrinterInfo::availablePrinters().isEmpty()) {
        error_ = QStringLiteral("No printer is installed.");
        return nullptr;
    }
    if (!pdfFolder_.isEmpty()) {
        QString tried;
        pdfPath_ = claimPdfFile(pdfFolder_, printer_->docName(), tried);
        if (pdfPath_.isEmpty()) {
            error_ = QStringLiteral("Cannot write %1.").arg(tried);
            return nullptr;
        }
        printer_->setOutputFileName(pdfPath_);
    }
    if (!painter_.begin(printer_.get())) {
        if (!pdfPath_.isEmpty())
            QFile::remove(pdfPath_);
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
    // The printer's state is checked too, since the painter can end without error while the
    // printer has recorded a failure.
    if (!ended || printer_->printerState() == QPrinter::Error) {
        error_ = QStringLiteral("Printing failed.");
        return false;
    }
    return true;
}

QRect PrintTarget::pageRect() const {
    const QRect paint = printer_->pageLayout().paintRectPixels(printer_->resolution());
    // The printable area's size in device pixels, placed at (0, 0), because the painter's origin
    // is the printable area's corner.
    return {QPoint(0, 0), paint.size()};
}

QRect PrintTarget::pageRect(int marginTwips) const {
    // For example, at 600 dpi a 720-twip margin becomes 300 pixels off each side.
    const int margin = qRound(marginTwips * pixelsPerTwip());
    return pageRect().adjusted(margin, margin, -margin, -margin);
}

double PrintTarget::pixelsPerTwip() const {
    // 1440 twips an inch.
    return printer_->resolution() / 1440.0;
}

bool printImage(const QImage& image, const QString& documentName, QPageLayout::Orientation orientation,
                QString* error) {
    PrintTarget target(documentName, orientation);
    QPainter* painter = target.begin();
    if (painter) {
        const QRect area(QPoint(0, 0), target.pageRect().size());
        // Fits inside the printable area with the image's proportions kept. For example, a
        // 1000x500 image on a 4000x6000 area is drawn at 4000x2000 from the top left.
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
