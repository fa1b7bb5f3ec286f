#pragma once
// Reading printed PDF files back with poppler's command-line tools.
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace platform::testing {

// The standard output of a tool run to its end.
inline QString runTool(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The first page of a PDF as an image at `dpi`, written beside it as
// `prefix`.png.
inline QImage pdfPageImage(const QString& pdf, int dpi, const QString& prefix) {
    runTool("pdftoppm", {"-r", QString::number(dpi), "-png", "-singlefile", pdf, prefix});
    return QImage(prefix + ".png");
}

} // namespace platform::testing
