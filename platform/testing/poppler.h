#pragma once
// Reading printed PDF files back with poppler's command-line tools.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace platform::testing {

// The standard output of a tool run to its end.
inline QString runTool(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Where the pixels a test wants lie on an image: their bounding box, empty
// when there are none.
inline QRect boxOf(const QImage& image, const std::function<bool(QRgb)>& wanted) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (wanted(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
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

// A word of a PDF page as pdftotext -bbox finds it, in points from the
// page's top-left corner.
struct PdfWord {
    QString text;
    QRectF box;
};

struct PdfPage {
    QSizeF size; // points
    std::vector<PdfWord> words;
};

// The first page of a PDF: its size and the boxes of its words.
inline PdfPage pdfFirstPage(const QString& pdf) {
    const QString html = runTool("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    PdfPage page;
    const QRegularExpressionMatch size =
        QRegularExpression(R"re(<page width="([\d.]+)" height="([\d.]+)")re").match(html);
    if (size.hasMatch())
        page.size = {size.captured(1).toDouble(), size.captured(2).toDouble()};
    const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        page.words.push_back(
            {m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                   QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return page;
}

} // namespace platform::testing
