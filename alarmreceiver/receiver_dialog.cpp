// The alarm receiver's dialog (TKordelDlgClient): the events list, its buttons and the tray icon.
#include "alarmreceiver/receiver_dialog.h"

#include "alarmreceiver/balloon.h"
#include "alarmreceiver/datagram_text.h"
#include "alarmreceiver/event_line.h"
#include "alarmreceiver/events_log.h"
#include "alarmreceiver/receiver_icon.h"
#include "platform/alert_port.h"
#include "platform/clock.h"
#include "platform/gui/alert_dialog_look.h"
#include "platform/gui/dialog_units.h"
#include "platform/gui/language.h"
#include "platform/gui/tray_window.h"
#include "platform/prompt.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QUdpSocket>

using platform::gui::dialogRect;
using platform::gui::MsSansSerif8Units;

namespace {

// These language ids are compared with platform::gui::primaryLanguage's result, beside the ids
// that header defines.
constexpr int LangFrench = 0x0C;
constexpr int LangItalian = 0x10;
constexpr int LangGerman = 0x07;

// Each field's number is the object name of the button that gets that caption.
struct Captions {
    const char* clean;    // 103
    const char* close;    // 2
    const char* minimize; // 102
};

// Portuguese gets its own captions. Spanish, French, Italian and German all get the Spanish ones,
// and every other language gets English.
Captions captionsFor(int langId) {
    switch (platform::gui::primaryLanguage(langId)) {
    case platform::gui::LangPortuguese: return {"Limpar", "Fechar", "Minimizar"};
    case platform::gui::LangSpanish:
    case LangFrench:
    case LangItalian:
    case LangGerman: return {"Limpiar mensajes", "Cerrar", "Minimizar"};
    default: return {"Clean", "Close", "Minimize"};
    }
}

// The parent takes ownership, and the geometry is fixed in dialog units converted to pixels.
QPushButton* makeButton(QWidget* parent, const char* id, const char* text, QRect rect) {
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(id);
    button->setGeometry(rect);
    return button;
}

// How long the lines read wait for the list, `sinceFlushMs` after it last
// took lines (never, when it has not).
std::uint32_t flushWaitMs(std::optional<std::uint32_t> sinceFlushMs) {
    // With the last flush 5 ms ago the wait is 15 ms; at 25 ms or with no flush yet it is 0, which
    // means flush now.
    if (!sinceFlushMs || *sinceFlushMs >= TKordelDlgClient::FlushIntervalMs)
        return 0;
    return TKordelDlgClient::FlushIntervalMs - *sinceFlushMs;
}

QRect desktopRect() {
    QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen this is an empty rectangle, and placements fall back to the origin.
    return screen ? screen->geometry() : QRect();
}

} // namespace

// trayCallback_ is declared before tray_, so it is registered before tray_ is built with it.
TKordelDlgClient::TKordelDlgClient(QWidget* frame)
    : QWidget(frame), platform::Window(false),
      trayCallback_(platform::RegisterWindowMessage(platform::gui::TrayCallbackMessageName)),
      tray_(handle(), TrayIconId, trayCallback_), trayMenu_(new QMenu("&File", this)) {
    setObjectName("TKordelDlgClient");
    platform::gui::setAlertDialogLook(*this);
    setFixedSize(platform::gui::dialogSize(330, 126, MsSansSerif8Units));

    list101_ = new QListWidget(this);
    list101_->setObjectName("101");
    list101_->setGeometry(dialogRect(8, 8, 312, 88, MsSansSerif8Units));
    list101_->setSortingEnabled(false);
    list101_->setUniformItemSizes(true);
    list101_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list101_->setPalette(QPalette());
    // The captions here are Spanish; SetupWindow replaces all three by the user's language.
    button102_ = makeButton(this, "102", "Minimizar", dialogRect(9, 100, 100, 14, MsSansSerif8Units));
    // Minimize is also what Enter clicks when no push button has focus.
    button102_->setDefault(true);
    button103_ =
        makeButton(this, "103", "Limpiar mensajes", dialogRect(115, 100, 100, 14, MsSansSerif8Units));
    button2_ = makeButton(this, "2", "Cerrar", dialogRect(221, 100, 100, 14, MsSansSerif8Units));
    connect(button102_, &QPushButton::clicked, this, &TKordelDlgClient::CmMinimize);
    connect(button103_, &QPushButton::clicked, this, &TKordelDlgClient::CmClean);
    connect(button2_, &QPushButton::clicked, this, &TKordelDlgClient::CmClose);
    connect(trayMenu_->addAction("&About..."), &QAction::triggered, this,
            [this] { RestoreMainWindow(platform::gui::RestoreBy::Person); });
    trayMenu_->addSeparator();
    trayMenu_->addAction("E&xit\tAlt+F4"); // nothing handles it: it does nothing
    // Started only when a flush must wait for the interval; flushEvents stops it.
    flushTimer_.setSingleShot(true);
    connect(&flushTimer_, &QTimer::timeout, this, &TKordelDlgClient::flushEvents);
}

TKordelDlgClient::~TKordelDlgClient() {
    // The tray icon is removed when the dialog goes away.
    CleanupWindow();
}

void TKordelDlgClient::SetupWindow() {
    const QRect desktop = desktopRect();
    const int right = desktop.x() + desktop.width();
    const int bottom = desktop.y() + desktop.height();
    // Centred by fixed offsets from the desktop's far edges: a 1920×1080 desktop at the origin
    // puts the window at 710,430.
    window()->move(right / 2 - 250, bottom / 2 - 110);

    const Captions captions = captionsFor(platform::gui::userDefaultLangId());
    button103_->setText(QString::fromLatin1(captions.clean));
    button2_->setText(QString::fromLatin1(captions.close));
    button102_->setText(QString::fromLatin1(captions.minimize));

    AddTrayIcon();
    openSocket();
}

// On an invalid port or a failed bind, a message box is shown and socket_ and port_ stay empty, so
// nothing is read and nothing is logged as started.
void TKordelDlgClient::openSocket() {
    const std::string portText = platform::readAlertPortText(platform::AlertSettingsFile);
    // The box says which port failed and where it was set, so that it can be mended.
    const auto fail = [&portText](const char* what, const QString& reason) {
        platform::MessageBox(std::string(what) + "\n\n" + reason.toStdString() + "\n\nUDP port \"" +
                                 portText + "\", " + platform::alertPortSource(platform::AlertSettingsFile) +
                                 ".",
                             "Error");
    };
    const std::optional<std::uint16_t> port = platform::alertPortFromText(portText);
    if (!port) {
        fail("Error on BindSocket()", "invalid port");
        return;
    }
    auto* socket = new QUdpSocket(this);
    // Without DontShareAddress Linux lets a second receiver bind the same port.
    if (!socket->bind(QHostAddress::AnyIPv4, *port, QUdpSocket::DontShareAddress)) {
        // Resource and unsupported-operation errors mean the socket itself could not be made; any
        // other error is reported as a bind failure.
        const bool created = socket->error() != QAbstractSocket::SocketResourceError &&
                             socket->error() != QAbstractSocket::UnsupportedSocketOperationError;
        fail(created ? "Error on BindSocket()" : "Error on CreateSocket()", socket->errorString());
        delete socket;
        return;
    }
    // Both are set only after a successful bind, and readyRead is connected only then.
    socket_ = socket;
    port_ = port;
    connect(socket_, &QUdpSocket::readyRead, this, &TKordelDlgClient::EvSocketNotify);
    AddEvent("Program started.");
}

void TKordelDlgClient::EvSocketNotify() {
    // The lines of one turn go into the list together: one insertion and one
    // trim instead of one each a line.
    batching_ = true;
    // At most 64 datagrams a turn; lines only gather in pendingLines_ while batching_ holds.
    for (int reads = 0; reads < MaxReadsPerTurn && socket_->hasPendingDatagrams(); ++reads)
        ReadDatagram();
    batching_ = false;
    // Under a flood the list takes its lines at most every FlushIntervalMs,
    // so that it is not laid out and painted again for every few datagrams.
    // The clock is read once: read again, it could have passed the interval
    // and made the wait negative, which a timer refuses.
    if (!flushTimer_.isActive()) {
        const std::uint32_t wait =
            flushWaitMs(lastFlush_ ? std::optional(platform::ticksSince(*lastFlush_)) : std::nullopt);
        if (wait == 0)
            flushEvents();
        else
            flushTimer_.start(static_cast<int>(wait));
    }
    // What is left waits for the next turn: the socket notifier fires again.
}

void TKordelDlgClient::ReadDatagram() {
    // Asked first: Linux would cut a longer datagram to the buffer without a word.
    const qint64 size = socket_->pendingDatagramSize();
    if (size > MaxDatagramSize) {
        // One byte more than the limit; reading into it removes the oversized datagram from the
        // queue.
        char discard[MaxDatagramSize + 1];
        socket_->readDatagram(discard, sizeof discard);
        showReadError("Message too long");
        return;
    }
    // A zero-filled buffer cut to the bytes read; datagramText then stops at the first zero byte.
    QByteArray bytes(MaxDatagramSize, '\0');
    const qint64 read = socket_->readDatagram(bytes.data(), bytes.size());
    if (read < 0) {
        showReadError(socket_->errorString());
        return;
    }
    bytes.truncate(read);
    AddEvent(datagramText(bytes));
    // Each datagram asks for a restore, but scheduleRestore queues only one per batch.
    scheduleRestore();
}

void TKordelDlgClient::showReadError(const QString& reason) {
    const QRect desktop = desktopRect();
    // Placed 80 px from the desktop's right edge and 30 px from its bottom, with keys passed on to
    // the main window.
    ShowBalloon(QPoint(desktop.width() - 80, desktop.height() - 30), reason, "Info Beltower", window());
}

void TKordelDlgClient::scheduleRestore() {
    // The many datagrams of one turn share a single restore, which runs after the turn ends and
    // clears the flag.
    if (restorePending_)
        return;
    restorePending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            restorePending_ = false;
            RestoreMainWindow(platform::gui::RestoreBy::Alert);
        },
        Qt::QueuedConnection);
}

void TKordelDlgClient::AddEvent(const QString& text) {
    const QString line = EventLineNow(text);
    pendingLines_ << line;
    // The log gets each line at once, even while the list waits to take it.
    qCInfo(lcEvents).noquote() << line;
    if (!batching_)
        flushEvents();
}

void TKordelDlgClient::flushEvents() {
    // Stopped first, so a direct flush also cancels a waiting timer.
    flushTimer_.stop();
    if (pendingLines_.isEmpty())
        return;
    list101_->addItems(pendingLines_);
    pendingLines_.clear();
    // Recorded only when lines were added; flushWaitMs measures from this.
    lastFlush_ = platform::GetTickCount();
    const int excess = list101_->count() - MaxEvents;
    // Drops the oldest rows from the top: 10064 rows lose 64.
    if (excess > 0)
        list101_->model()->removeRows(0, excess);
}

void TKordelDlgClient::CmClean() {
    // Lines read but not yet shown are dropped too, so they cannot reappear after the clear.
    pendingLines_.clear();
    list101_->clear();
    AddEvent("Events cleaned.");
}

void TKordelDlgClient::CmMinimize() {
    // Hidden without a tray icon, only an alert or a second start could bring it back.
    if (trayShown())
        window()->hide();
    else
        window()->showMinimized();
}

void TKordelDlgClient::CmClose() {
    window()->close();
}

void TKordelDlgClient::RestoreMainWindow(platform::gui::RestoreBy by) {
    platform::gui::restoreWindow(window(), by);
    qCInfo(lcEvents) << "restore";
}

void TKordelDlgClient::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape: CmClose(); return;
    // Enter clicks the focused push button, or Minimize when focus is elsewhere.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget()))
            focused->click();
        else
            button102_->click();
        return;
    default: QWidget::keyPressEvent(event);
    }
}

void TKordelDlgClient::AddTrayIcon() {
    tray_.add(kordelIcon(), "Beltower");
}

void TKordelDlgClient::ShowTrayMenu() {
    platform::gui::showTrayMenu(*trayMenu_);
    qCInfo(lcEvents, "tray menu at %d,%d", trayMenu_->x(), trayMenu_->y());
}

void TKordelDlgClient::UpdateTrayTip() {
    tray_.modifyTip("Beltower");
}

platform::LRESULT TKordelDlgClient::windowProc(platform::UINT msg, platform::WPARAM,
                                               platform::LPARAM lParam) {
    // Only the tray callback message is handled, and every message returns 0.
    if (msg == trayCallback_)
        EvTrayNotify(lParam);
    return 0;
}

void TKordelDlgClient::EvTrayNotify(platform::LPARAM mouseMessage) {
    // The tray passes the mouse message in lParam; a plain move only refreshes the tip.
    const auto message = static_cast<platform::UINT>(mouseMessage);
    switch (platform::gui::trayRequest(message)) {
    case platform::gui::TrayRequest::Restore: RestoreMainWindow(platform::gui::RestoreBy::Person); break;
    case platform::gui::TrayRequest::Menu: ShowTrayMenu(); break;
    case platform::gui::TrayRequest::None:
        if (message == platform::gui::TrayMouseMove)
            UpdateTrayTip();
        break;
    }
}

void TKordelDlgClient::CleanupWindow() {
    // The tip is changed before the icon is removed; the destructor calls this too.
    tray_.modifyTip("Beltower closing");
    tray_.remove();
}

bool TKordelDlgClient::trayShown() const {
    return tray_.shown();
}
