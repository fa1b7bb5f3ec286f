#pragma once
// Reading printed PDF files back with poppler's command-line tools.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>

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

// The text of the only PDF file in a folder ("" when there is none or more).
inline QString pdfText(const std::string& folder) {
    const QStringList pdfs = QDir(QString::fromStdString(folder)).entryList({"*.pdf"}, QDir::Files);
    if (pdfs.size() != 1)
        return {};
    return runTool("pdftotext", {"-layout", QDir(QString::fromStdString(folder)).filePath(pdfs[0]), "-"});
}

} // namespace platform::testing
