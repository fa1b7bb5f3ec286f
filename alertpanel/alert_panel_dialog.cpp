// The alert panel's dialog (TRostrelDlgClient): the events list, the alarm limits and the mail account.
#include "alertpanel/alert_panel_dialog.h"

#include "alertpanel/alert_log.h"
#include "alertpanel/alert_text.h"
#include "alertpanel/rostrel_settings.h"
#include "driver/date_time.h"
#include "platform/files.h"
#include "platform/gui/alert_dialog_look.h"
#include "platform/gui/alert_pictures.h"
#include "platform/gui/dialog_units.h"
#include "platform/gui/pictures.h"
#include "platform/gui/tray_window.h"
#include "platform/profile.h"
#include "platform/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHostInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <cerrno>
#include <cstring>

using platform::gui::dialogRect;
using platform::gui::MsSansSerif8Units;

namespace {

// The window's outer sizes; 640 is the dialog's height under a Windows
// caption and borders.
constexpr QSize ExpandedSize(710, 640);
// The collapsed width is only an upper bound. CmConfigure limits it further to the left edge of
// the configuration groups.
constexpr QSize CollapsedSize(340, 640);

// Template rectangle in dialog units.
struct Units {
    int x, y, w, h;
};

// A control of the template: its id and rectangle.
struct Control {
    int id;
    Units rect;
};

// The rectangle is converted from dialog units to pixels using the base units of 8-point MS Sans
// Serif, the template's font.
QRect pixels(Units u) {
    return dialogRect(u.x, u.y, u.w, u.h, MsSansSerif8Units);
}

// The object name is the control's template id, so findChild can find any control by its number.
template <class Widget> Widget* place(Widget* widget, int id, Units rect) {
    widget->setObjectName(QString::number(id));
    widget->setGeometry(pixels(rect));
    return widget;
}

template <class Widget> Widget* place(Widget* widget, Control control) {
    return place(widget, control.id, control.rect);
}

// The layout of one kind's column.
struct KindLayout {
    Control group;
    const char* groupText;
    Control check;
    const char* checkText;
    Control limit;
    Control slider;
    int sliderMin, sliderMax;
    Control hostLabel, host, emailLabel, email, cellLabel, cell, gateway, subjectLabel, subject, test;
};

// clang-format off
constexpr KindLayout Layouts[3] = {
    {{101, {223, 12, 237, 104}}, "Modulation",
     {110, {231, 23, 88, 12}}, "Modulation exceds [db]",
     {127, {323, 23, 24, 12}}, {107, {347, 22, 110, 14}}, 95, 150,
     {108, {231, 40, 76, 8}}, {109, {323, 38, 133, 12}},
     {105, {231, 54, 32, 8}}, {104, {271, 52, 185, 12}},
     {122, {231, 69, 40, 8}}, {121, {271, 67, 72, 12}}, {145, {347, 67, 110, 100}},
     {130, {231, 84, 32, 8}}, {129, {271, 82, 185, 12}},
     {142, {406, 96, 50, 14}}},
    {{102, {223, 117, 237, 104}}, "Carrier intensity",
     {106, {231, 126, 90, 12}}, "Carrier level is below [db]",
     {128, {323, 126, 24, 12}}, {115, {347, 125, 110, 14}}, 20, 99,
     {111, {231, 142, 68, 8}}, {112, {323, 140, 133, 12}},
     {113, {231, 157, 40, 8}}, {114, {271, 155, 185, 12}},
     {123, {231, 172, 40, 8}}, {124, {271, 170, 72, 12}}, {146, {347, 170, 110, 100}},
     {131, {231, 188, 36, 8}}, {132, {271, 186, 185, 12}},
     {143, {406, 202, 50, 14}}},
    {{103, {223, 222, 237, 104}}, "Audio level",
     {116, {231, 232, 92, 12}}, "Silence exceds NN [sec]",
     {133, {323, 232, 24, 12}}, {134, {347, 231, 110, 14}}, 3, 180,
     {117, {231, 248, 68, 8}}, {118, {323, 247, 133, 12}},
     {120, {231, 263, 40, 8}}, {119, {271, 261, 185, 12}},
     {125, {231, 278, 40, 8}}, {126, {271, 276, 72, 12}}, {147, {347, 276, 110, 80}},
     {137, {231, 294, 32, 8}}, {136, {271, 292, 185, 12}},
     {144, {406, 307, 50, 14}}},
};
// clang-format on

// The kinds in the order their switches are read and written: carrier
// first, so that a new file lists them as the panel has always written them.
constexpr int SwitchOrder[] = {1, 0, 2};

// Drop-down combo boxes are as tall as an edit; the template's height is
// that of the open list.
constexpr int ComboHeightUnits = 12;

// A std::string is turned into a QString. The overload below reads an edit and cuts it to TextMax
// characters.
QString text(const std::string& s) {
    return QString::fromStdString(s);
}

// Text is cut to TextMax, the same limit the edits enforce, so a saved value never exceeds it.
std::string text(const QLineEdit* edit) {
    return edit->text().left(rostrel::TextMax).toStdString();
}

// Writes the keys of one save and remembers the first failure.
class SettingsWriter {
public:
    // Each save opens the settings section once and writes every key through it.
    SettingsWriter() : profile_(rostrel::SettingsSection, rostrel::SettingsFile) {}

    void write(const char* key, const std::string& value) {
        // errno is cleared first so that a value left over from an earlier call is not blamed for
        // this write. Only the reason for the first failure is kept.
        errno = 0;
        if (!profile_.WriteString(key, value) && reason_.empty())
            reason_ = errno ? std::strerror(errno) : "the file could not be written";
    }
    void write(const char* key, int value) { write(key, std::to_string(value)); }

    // Says once, in a box, that the settings were not kept.
    void reportFailure() const {
        if (reason_.empty())
            return;
        platform::MessageBox("The settings could not be saved to " + platform::resolvePath(profile_.path()) +
                                 ": " + reason_,
                             "Error");
    }

private:
    platform::Profile profile_;
    std::string reason_;
};

} // namespace

// The tray icon is tied to this window's handle, with icon id 1 and the registered tray callback
// message that windowProc compares against.
TRostrelDlgClient::TRostrelDlgClient(QWidget* parent)
    : QWidget(parent), platform::Window(false),
      tray_(handle(), 1, platform::RegisterWindowMessage(platform::gui::TrayCallbackMessageName)) {
    setObjectName("2000");
    platform::gui::setAlertDialogLook(*this);
    // The client takes the template's size, 467 by 373 dialog units in pixels.
    resize(templateSize());
    makeControls();
    makeTrayMenu();
    mailer_ = std::make_unique<AlertMailSender>(this, fromUser_, smtpServer_);
}

// The tray icon goes when the dialog goes, so no icon outlives the window.
TRostrelDlgClient::~TRostrelDlgClient() {
    tray_.remove();
}

QSize TRostrelDlgClient::templateSize() {
    return platform::gui::dialogSize(467, 373, MsSansSerif8Units);
}

void TRostrelDlgClient::makeControls() {
    // The alert pictures are added before the banner asks for picture "202".
    platform::gui::addAlertPictures();
    auto* banner = place(new QLabel(this), 141, {0, 0, 468, 10});
    // A picture control takes the size of its bitmap.
    banner->setPixmap(platform::gui::Pictures::pixmap("202"));
    banner->resize(platform::gui::Pictures::size("202"));
    place(new QLabel("Events:", this), 139, {16, 12, 60, 8});
    events_ = place(new QListWidget(this), 138, {12, 20, 200, 324});
    // Events are kept sorted by their text, not in the order they arrived.
    events_->setSortingEnabled(true);
    events_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    events_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* minimize = place(new QPushButton("Minimize", this), 135, {12, 352, 50, 14});
    // Minimize is the default button, so Enter in the dialog presses it.
    minimize->setDefault(true);
    connect(minimize, &QPushButton::clicked, this, &TRostrelDlgClient::CmMinimize);
    auto* close = place(new QPushButton("Close", this), 2, {87, 352, 50, 14});
    // Close closes the whole top-level window, not just this client, so the frame's own close
    // handling runs.
    connect(close, &QPushButton::clicked, this, [this] { window()->close(); });
    // The text starts as Configure<<, and each press of the button switches it in CmConfigure.
    configure_ = place(new QPushButton("Configure<<", this), 140, {162, 352, 50, 14});
    connect(configure_, &QPushButton::clicked, this, &TRostrelDlgClient::CmConfigure);

    place(new QGroupBox("Email acount", this), 148, {224, 328, 237, 40});
    place(new QLabel("User email", this), 151, {232, 340, 60, 8});
    fromUser_ = place(new QLineEdit(this), 149, {232, 348, 88, 12});
    place(new QLabel("SMTP server", this), 152, {332, 340, 60, 8});
    smtpServer_ = place(new QLineEdit(this), 150, {332, 348, 120, 12});

    // There is one column per kind, with 0, 1 and 2 being modulation, carrier and audio, as in
    // Layouts. The kind index k also keys kinds_ and rostrel::Kinds.
    for (int k = 0; k < 3; ++k) {
        const KindLayout& l = Layouts[k];
        KindControls& c = kinds_[k];
        place(new QGroupBox(l.groupText, this), l.group);
        c.check = place(new QCheckBox(l.checkText, this), l.check);
        c.limit = place(new QLineEdit(this), l.limit);
        // The limit edit is read-only. It is set only from the settings and by moving the slider.
        c.limit->setReadOnly(true);
        c.slider = place(new QSlider(Qt::Horizontal, this), l.slider);
        c.slider->setRange(l.sliderMin, l.sliderMax);
        c.slider->setTickInterval(1);
        c.slider->setTickPosition(QSlider::TicksBelow);
        c.slider->setSingleStep(1);
        // A trackbar's page is a fifth of its range.
        c.slider->setPageStep((l.sliderMax - l.sliderMin) / 5);
        // actionTriggered reports clicks on the track and key presses, while sliderMoved reports
        // dragging the thumb. Both go to EvLimitSlider, with a drag tagged as ThumbTrack.
        connect(c.slider, &QSlider::actionTriggered, this,
                [this, k](int action) { EvLimitSlider(k, action); });
        connect(c.slider, &QSlider::sliderMoved, this, [this, k](int) { EvLimitSlider(k, ThumbTrack); });
        place(new QLabel("Send alarm to host:", this), l.hostLabel);
        c.host = place(new QLineEdit(this), l.host);
        place(new QLabel("Email:", this), l.emailLabel);
        c.email = place(new QLineEdit(this), l.email);
        place(new QLabel("Cellphone:", this), l.cellLabel);
        c.cellPhone = place(new QLineEdit(this), l.cell);
        const Units list = l.gateway.rect;
        c.gateway = place(new QComboBox(this), l.gateway.id, {list.x, list.y, list.w, ComboHeightUnits});
        place(new QLabel("Msg:", this), l.subjectLabel);
        c.subject = place(new QLineEdit(this), l.subject);
        c.test = place(new QPushButton("Test", this), l.test);
        connect(c.test, &QPushButton::clicked, this, [this, k] { testKind(k); });
        // Every edit of the column shares the TextMax limit that text() and SetupWindow's reads
        // apply.
        for (QLineEdit* edit : {c.limit, c.host, c.email, c.cellPhone, c.subject})
            edit->setMaxLength(rostrel::TextMax);
    }
    fromUser_->setMaxLength(rostrel::TextMax);
    smtpServer_->setMaxLength(rostrel::TextMax);
    // Group boxes are drawn behind the controls they frame.
    for (QGroupBox* group : findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly))
        group->lower();
}

void TRostrelDlgClient::makeTrayMenu() {
    trayMenu_.setTitle("&File");
    // A null text marks a separator, and each entry's id is stored in its action's data.
    const struct {
        const char* text;
        int id;
        bool enabled;
    } entries[] = {{"&New", 24331, true},         {"&Open...", 24332, true},     {nullptr, 0, true},
                   {"&Save", 24333, false},       {"Save &As...", 24334, false}, {nullptr, 0, true},
                   {"E&xit\tAlt+F4", 24310, true}};
    // No command of the menu has a handler: choosing an entry does nothing.
    for (const auto& e : entries) {
        if (!e.text) {
            trayMenu_.addSeparator();
            continue;
        }
        QAction* action = trayMenu_.addAction(e.text);
        action->setData(e.id);
        action->setEnabled(e.enabled);
    }
}

void TRostrelDlgClient::SetupWindow() {
    platform::Profile settings(rostrel::SettingsSection, rostrel::SettingsFile);
    for (int k = 0; k < 3; ++k) {
        const rostrel::KindKeys& keys = rostrel::Kinds[k];
        // The limit text goes into the edit exactly as read, and the slider gets its leading
        // number.
        const std::string limit = settings.GetString(keys.limit, keys.limitDefault, rostrel::TextMax);
        kinds_[k].limit->setText(text(limit));
        // Out of range, the thumb stands at the nearer end while the edit keeps the text.
        kinds_[k].slider->setValue(platform::leadingInt(limit));
    }
    for (int k = 0; k < 3; ++k) {
        hosts_[k] = settings.GetString(rostrel::Kinds[k].host, "", rostrel::TextMax);
        // A missing or empty host falls back to this machine's name. Alarms therefore go to the
        // local host unless another is set.
        if (hosts_[k].empty())
            hosts_[k] = QHostInfo::localHostName().toStdString();
        kinds_[k].host->setText(text(hosts_[k]));
    }
    // Any nonzero switch is on, as the driver reads it.
    for (int k : SwitchOrder)
        kinds_[k].check->setChecked(settings.GetInt(rostrel::Kinds[k].check, 0) != 0);
    for (int k = 0; k < 3; ++k) {
        const rostrel::KindKeys& keys = rostrel::Kinds[k];
        kinds_[k].email->setText(text(settings.GetString(keys.email, "", rostrel::TextMax)));
        kinds_[k].cellPhone->setText(text(settings.GetString(keys.cellPhone, "", rostrel::TextMax)));
        kinds_[k].subject->setText(
            text(settings.GetString(keys.subject, keys.subjectDefault, rostrel::TextMax)));
    }

    // The tray icon is added here, after the settings are read, rather than in the constructor.
    AddTrayIcon();

    platform::Profile gateways(rostrel::SmsServersSection, rostrel::SettingsFile);
    // Gateway names come from keys "1", "2" and so on, until the first missing or empty one. With
    // "1" and "2" set and "3" empty, each combo lists two names. All three combos get the same
    // list, so an index means the same gateway in each of them.
    for (int n = 1;; ++n) {
        const std::string name = gateways.GetString(std::to_string(n), "", rostrel::TextMax);
        if (name.empty())
            break;
        for (KindControls& c : kinds_)
            c.gateway->addItem(text(name));
    }
    for (int k = 0; k < 3; ++k) {
        const int index = settings.GetInt(rostrel::Kinds[k].smsServer, 0);
        // An index outside the list, including any index when no gateways are listed, leaves no
        // gateway chosen.
        kinds_[k].gateway->setCurrentIndex(index >= 0 && index < kinds_[k].gateway->count() ? index : -1);
    }

    fromUser_->setText(text(settings.GetString(rostrel::FromUserKey, "", rostrel::TextMax)));
    smtpServer_->setText(text(settings.GetString(rostrel::SmtpServerKey, "", rostrel::TextMax)));
}

void TRostrelDlgClient::SaveSettings() {
    // Every key is attempted even after a failure. At most one box follows, naming the first
    // reason.
    SettingsWriter settings;
    for (int k = 0; k < 3; ++k)
        settings.write(rostrel::Kinds[k].limit, text(kinds_[k].limit));
    // hosts_ is refreshed from the edits first, so the saved hosts are the ones shown on the
    // screen.
    readHosts();
    for (int k = 0; k < 3; ++k)
        settings.write(rostrel::Kinds[k].host, hosts_[k]);
    for (int k : SwitchOrder)
        settings.write(rostrel::Kinds[k].check, kinds_[k].check->isChecked() ? 1 : 0);
    for (int k = 0; k < 3; ++k)
        settings.write(rostrel::Kinds[k].email, text(kinds_[k].email));
    for (int k = 0; k < 3; ++k)
        settings.write(rostrel::Kinds[k].cellPhone, text(kinds_[k].cellPhone));
    for (int k = 0; k < 3; ++k)
        settings.write(rostrel::Kinds[k].subject, text(kinds_[k].subject));
    for (int k = 0; k < 3; ++k)
        settings.write(rostrel::Kinds[k].smsServer, kinds_[k].gateway->currentIndex());
    settings.write(rostrel::FromUserKey, text(fromUser_));
    settings.write(rostrel::SmtpServerKey, text(smtpServer_));
    settings.reportFailure();
}

void TRostrelDlgClient::readHosts() {
    for (int k = 0; k < 3; ++k)
        hosts_[k] = text(kinds_[k].host);
}

void TRostrelDlgClient::EvLimitSlider(int kind, int action) {
    // Only page steps and thumb drags copy the position into the edit. Single steps and other
    // actions leave the edit alone.
    if (action != QAbstractSlider::SliderPageStepAdd && action != QAbstractSlider::SliderPageStepSub &&
        action != ThumbTrack)
        return;
    // During actionTriggered the new position is already in sliderPosition but not yet in value,
    // so the position is read here.
    kinds_[kind].limit->setText(QString::number(kinds_[kind].slider->sliderPosition()));
}

void TRostrelDlgClient::CmConfigure() {
    // Each press flips the state. Expanding grows the window and puts the focus on the events
    // list. Collapsing cuts the width to where the groups begin and saves the settings.
    configuring_ = !configuring_;
    if (configuring_) {
        configure_->setText("Configure<<");
        resizeFrame(ExpandedSize);
        events_->setFocus();
    } else {
        configure_->setText("Configure>>");
        resizeFrame(CollapsedSize, configurationLeft());
        SaveSettings();
    }
}

void TRostrelDlgClient::resizeFrame(QSize outer, int widthLimit) {
    QWidget* frame = window();
    // What the window manager adds around the client: none before it has framed the window.
    const QSize decoration = frame->frameGeometry().size() - frame->size();
    const QSize client = outer - decoration;
    // Under a taller caption than Windows' the dialog is cut, as there;
    // under a lower one no empty band stands below it. Likewise a thinner
    // frame shows no edge of the configuration beside the list.
    frame->resize(std::min(client.width(), widthLimit), std::min(client.height(), templateSize().height()));
}

int TRostrelDlgClient::configurationLeft() const {
    // The result is the smallest left edge among the group boxes, or the client's width when there
    // are none.
    int left = width();
    for (const QGroupBox* group : findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly))
        left = std::min(left, group->geometry().left());
    return left;
}

void TRostrelDlgClient::CmMinimize() {
    // The settings are saved before the window is minimised.
    SaveSettings();
    window()->showMinimized();
}

void TRostrelDlgClient::Alert(int kind, std::int32_t value) {
    qCInfo(lcAlert, "alarm %d %d", kind, value);
    // The window is restored before anything else, even for an alarm that turns out to produce no
    // message.
    RestoreMainWindow(platform::gui::RestoreBy::Alert);
    const std::int32_t now = TimeOfDay();
    // The limits in the texts are the saved ones, not those on the screen.
    const platform::Profile settings(rostrel::SettingsSection, rostrel::SettingsFile);
    std::array<std::int32_t, 3> limits{};
    for (int k = 0; k < 3; ++k)
        limits[k] =
            settings.GetInt(rostrel::Kinds[k].limit, platform::leadingInt(rostrel::Kinds[k].limitDefault));
    // A kind outside 0..2 gets a limit of 0. When AlertText gives no message, nothing is listed,
    // sent or mailed.
    const auto message = AlertText(kind, value, kind >= 0 && kind < 3 ? limits[kind] : 0);
    if (!message)
        return;
    const std::string line = AlertLine(now, *message);
    // Hosts come from the edits, including changes that have not been saved yet.
    readHosts();
    for (int k = 0; k < 3; ++k) {
        const KindControls& c = kinds_[k];
        // Only the alarm's own kind is acted on, and only when its switch is on, so at most one
        // pass does any work.
        if (k != kind || !c.check->isChecked())
            continue;
        qCInfo(lcAlert, "alert %s", line.c_str());
        events_->addItem(text(line));
        // An empty host sends no datagram. The email and the SMS still go out if they are set.
        if (!hosts_[k].empty())
            sender_.SendDatagram(hosts_[k], line);
        const QString email = c.email->text().left(rostrel::TextMax);
        const QString subject = c.subject->text().left(static_cast<int>(SubjectMax));
        if (!email.isEmpty())
            mailer_->SendMail(email, subject, text(line));
        const std::string phone = text(c.cellPhone);
        if (!phone.empty())
            mailer_->SendMail(text(SmsAddress(phone, gatewayFormat(k))), subject, text(line));
        UpdateTrayTip();
    }
}

void TRostrelDlgClient::testKind(int kind) {
    // The switch is turned on without being saved, and the alarm uses the slider's current value.
    kinds_[kind].check->setChecked(true);
    Alert(kind, kinds_[kind].slider->value());
}

std::string TRostrelDlgClient::gatewayFormat(int kind) const {
    // With no gateway chosen the key is "0.format".
    const int gateway = kinds_[kind].gateway->currentIndex() + 1;
    return platform::Profile(rostrel::SmsServersSection, rostrel::SettingsFile)
        .GetString(std::to_string(gateway) + ".format", "", rostrel::TextMax);
}

void TRostrelDlgClient::AddTrayIcon() {
    tray_.add(platform::gui::alertIcon("1002"), "rostrel");
}

void TRostrelDlgClient::ShowTrayMenu() {
    platform::gui::showTrayMenu(trayMenu_);
    qCInfo(lcAlert, "tray menu at %d,%d", trayMenu_.x(), trayMenu_.y());
}

void TRostrelDlgClient::UpdateTrayTip() {
    tray_.modifyTip("rostrel");
}

void TRostrelDlgClient::RestoreMainWindow(platform::gui::RestoreBy by) {
    platform::gui::restoreWindow(window(), by);
    qCInfo(lcAlert, "restore");
}

platform::LRESULT TRostrelDlgClient::EvTrayNotify(platform::WPARAM, platform::LPARAM lParam) {
    // trayRequest turns the callback's lParam into a request. A restore from the tray counts as
    // the person's own.
    switch (platform::gui::trayRequest(static_cast<platform::UINT>(lParam))) {
    case platform::gui::TrayRequest::Restore: RestoreMainWindow(platform::gui::RestoreBy::Person); break;
    case platform::gui::TrayRequest::Menu: ShowTrayMenu(); break;
    case platform::gui::TrayRequest::None: break;
    }
    return 0;
}

platform::LRESULT TRostrelDlgClient::windowProc(platform::UINT msg, platform::WPARAM wParam,
                                                platform::LPARAM lParam) {
    // Only the registered tray callback message is handled here, and every other message returns
    // 0.
    if (msg == platform::RegisterWindowMessage(platform::gui::TrayCallbackMessageName))
        return EvTrayNotify(wParam, lParam);
    return 0;
}
