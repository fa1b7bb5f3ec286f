// The daily log's text mode window (Form15): the day's values as lists.
#include "analyzer/tools/daily_log_lists_window.h"

#include "analyzer/main/program_state.h"
#include "analyzer/main/settings_files.h"
#include "analyzer/tools/daily_log.h"
#include "analyzer/tools/daily_log_window.h"
#include "platform/gui/fonts.h"
#include "platform/gui/form_controls.h"
#include "platform/gui/print_target.h"
#include "platform/gui/twips.h"
#include "platform/prompt.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <cmath>

using platform::gui::formButton;
using platform::gui::formControl;
using platform::gui::formLabel;

namespace {

// Terminal's stand-in: a fixed-pitch face of about its cell width.
QFont terminalFont() {
    QFont font("DejaVu Sans Mono");
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(13);
    // Terminal's cells are 8 pixels wide: the headings stand over the columns at that pitch.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 8.0 - QFontMetricsF(font).horizontalAdvance('0'));
    return font;
}

} // namespace

Form15::Form15(PanelStack& panels, Form_D4A& analysis)
    : ToolWindow(panels, "Form15", "Text Mode", QSize(11685, 5895)), analysis_(analysis) {
    QWidget* back = background();

    QFont titleFont("DejaVu Sans");
    titleFont.setPixelSize(15);
    titleFont.setBold(true);
    auto* title = formLabel(back, "SSPanel2", "Text Mode", QRect(120, 120, 2880, 420), {titleFont});
    title->setFrameStyle(QFrame::Panel | QFrame::Raised);
    title->setAlignment(Qt::AlignCenter);
    // Empty until setDay writes "(day)" into it; SSCommand2_Click reads the day back out of this
    // text.
    SSPanel22 = formLabel(back, "SSPanel22", "", QRect(3120, 120, 2880, 420), {titleFont});
    SSPanel22->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    SSPanel22->setAlignment(Qt::AlignCenter);

    // Frame1 holds the Print and Done buttons.
    auto* frame1 = formControl<QGroupBox>(back, "Frame1", QRect(8640, 0, 2925, 900));
    SSCommand2 = formButton(frame1, "SSCommand2", "Print", QRect(120, 270, 1275, 450));
    SSCommand1 = formButton(frame1, "SSCommand1", "Done", QRect(1530, 270, 1275, 450));

    // Lists 1 and 2 go on the first tab and lists 3 to 6 on the second, matching the list numbers
    // used by daily_log::listItems.
    SSTab1 = formControl<QTabWidget>(back, "SSTab1", QRect(120, 1080, 11415, 4665));
    auto* first = new QWidget;
    auto* second = new QWidget;
    SSTab1->addTab(first, "Modulation / Power");
    SSTab1->addTab(second, "Performance Values");

    const QFont mono = terminalFont();
    QFont captionFont("DejaVu Sans");
    captionFont.setPixelSize(11);
    captionFont.setBold(true);
    // List is filled at indices 1 to 6. The fixed-pitch font keeps the blank-padded items in line
    // with the headings above them.
    const auto list = [&](QWidget* tab, int k, int left, int width) {
        List[k] = formControl<QListWidget>(tab, QString("List%1").arg(k), QRect(left, 900, width, 3150));
        List[k]->setFont(mono);
    };
    const auto heading = [&](QWidget* tab, int k, int offset, const QString& caption, int left) {
        // The offset is part of the name, so the headings of a single list have names that differ
        // from each other.
        formLabel(tab, QString("List%1Heading%2").arg(k).arg(offset), caption,
                  QRect(left + offset, 600, 1500, 270), {mono});
    };
    // First tab: maximum modulation and average power.
    const char* firstCaptions[] = {"Maximum modulation", "Average power"};
    for (int k = 1; k <= 2; ++k) {
        // The lists start at 600 and 6000.
        const int left = 600 + (k - 1) * 5400;
        list(first, k, left, 4500);
        formLabel(first, QString("Caption%1").arg(k), firstCaptions[k - 1], QRect(left, 240, 4500, 300),
                  {captionFont});
        heading(first, k, 0, "Time", left);
        heading(first, k, 1620, " Value", left);
    }
    // Second tab: levels, phase, overmodulation, silences and inversions.
    const struct {
        const char* caption;
        const char* first;
        const char* second;
    } lists[] = {{"Left and  Right level", " Left", " Right"},
                 {"Stereo phase", " Value", nullptr},
                 {"Overmod PK/Min", "Value", nullptr},
                 {"Silence   Reverse", "Silence", " Reverse"}};
    // Each list starts 300 past the previous one's right edge: 240, 3480, 5580 and 7680, ending at
    // 10980, inside the tab's width.
    const int widths[] = {2940, 1800, 1800, 3300};
    int left = 240;
    for (int i = 0; i < 4; ++i) {
        const int k = 3 + i;
        list(second, k, left, widths[i]);
        formLabel(second, QString("Caption%1").arg(k), lists[i].caption, QRect(left, 240, widths[i], 300),
                  {captionFont});
        heading(second, k, 0, "Time", left);
        heading(second, k, 960, lists[i].first, left);
        // Only lists 3 and 6 have a second heading, since listItems puts two values on their
        // items.
        if (lists[i].second)
            heading(second, k, 2040, lists[i].second, left);
        left += widths[i] + 300;
    }

    QObject::connect(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });
    QObject::connect(SSCommand2, &QPushButton::clicked, this, [this] { SSCommand2_Click(); });
}

void Form15::Leer() {
    // The labels are filled first, because listItems reads them. A missing day file is read as
    // empty text, which gives "0" for every value.
    daily_log::fillHourLabels(Module1);
    const std::string day = analysis_.Combo1->currentText().toStdString();
    daily_log::analyse(settings::readFile(day + ".log").value_or(""), Module1);
    for (int k = 1; k <= 6; ++k) {
        List[k]->clear();
        for (const std::string& item : daily_log::listItems(k, Module1))
            List[k]->addItem(QString::fromStdString(item));
    }
}

void Form15::setDay(const QString& day) {
    SSPanel22->setText("(" + day + ")");
}

bool Form15::SSCommand2_Click() {
    const QString caption = SSPanel22->text();
    // Drops the first and last characters, which are the parentheses added by setDay. A caption
    // shorter than 2 characters gives an empty day.
    const std::string day = caption.size() >= 2 ? caption.mid(1, caption.size() - 2).toStdString() : "";
    const std::string file = analysis_.Combo1->currentText().toStdString() + ".log";
    // The report reads the day file again rather than using the tables; BrandName chooses the
    // header.
    const auto rows = daily_log::reportRows(settings::readFile(file).value_or(""), Module1.BrandName, day);

    platform::gui::PrintTarget target("Daily report " + QString::fromStdString(day));
    QPainter* painter = target.begin();
    // If printing cannot begin, or fails to end, the error is shown and false is returned.
    if (painter) {
        // Arial's metric twin: narrower than DejaVu, it leaves the tab stops
        // room for the fields inside the margins.
        const QFont font = platform::gui::designFont("Arial", 14);
        painter->setFont(font);
        const QFontMetricsF metrics(font, painter->device());
        // A quarter inch inside the printable area, which a printer may clip
        // at its very edge; the full day still fits a letter page.
        const QRect area = target.pageRect(360);
        const double width = area.width();
        // Two tab stops and the widest untabbed row (stars, dashes) fill the width at the most.
        double widest = 0;
        for (const std::string& row : rows) {
            // The two leading tabs are skipped; any row with a tab after them is left out of the
            // widest measure.
            const QString rest = QString::fromStdString(row).mid(2);
            if (!rest.contains('\t'))
                widest = std::max(widest, metrics.horizontalAdvance(rest));
        }
        // The seven-zero width shrinks so that two tab stops plus the widest untabbed row fit:
        // 2·tab + widest ≤ width − 2.
        const double tab = std::min(metrics.horizontalAdvance("0000000"), (width - widest) / 2 - 1);
        double y = area.top() + metrics.ascent();
        for (const std::string& row : rows) {
            double x = 0;
            const QStringList pieces = QString::fromStdString(row).split('\t');
            for (int i = 0; i < pieces.size(); ++i) {
                if (i > 0)
                    x = (std::floor(x / tab + 1e-9) + 1) * tab;
                painter->drawText(QPointF(area.left() + x, y), pieces[i]);
                x += metrics.horizontalAdvance(pieces[i]);
            }
            y += metrics.height();
        }
        if (target.end())
            return true;
    }
    platform::MessageBox("The report could not be printed: " + target.error().toStdString(), "Print");
    return false;
}

void Form15::SSCommand1_Click() {
    closeWhenStopped();
}

void Form15::runOwnClose() {
    // Shows the analysis window again before this window closes.
    analysis_.show();
    closeWindow();
}
