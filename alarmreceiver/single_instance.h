#pragma once
// One receiver per desktop. The first takes the session-bus name
// org.qm40.Beltower and serves Show() at /Beltower; a later start finds it,
// calls Show() and ends. Without a session bus a local socket does the same:
// "beltower" in the user's private runtime folder, else "beltower-<uid>" in
// the shared temporary folder; a server there of another user is no copy.
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr const char* BusName = "org.qm40.Beltower";
    static constexpr const char* ObjectPath = "/Beltower";

    SingleInstance();
    ~SingleInstance() override;

    // True when this is the first: it now answers later starts. False when
    // another runs; it was asked to show its window.
    bool claim();
    // A full path in the runtime folder, or a name in the temporary folder.
    static QString localServerName();

signals:
    void showRequested();

private:
    bool claimOnBus();
    bool claimLocally();

    std::unique_ptr<QObject> busObject_;
    QLocalServer* server_ = nullptr;
};
