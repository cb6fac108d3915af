// A connection of our own to the desktop portal: registers the program, and turns a portal
// request into one answer from its Response signal.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <map>

class QDBusMessage;

class PortalConnection : public QObject {
    Q_OBJECT

public:
    static const QString kService;
    static const QString kPath;
    static const QString kSessionInterface;

    // `appId` is the name of the program's desktop file without ".desktop"; a portal that keeps
    // a registry learns it before anything else is asked on this connection. Nothing is sent
    // before open(), which whatever asks the portal calls first: a start puts its window up
    // before it waits for the portal.
    explicit PortalConnection(const QString& appId, QObject* parent = nullptr);
    ~PortalConnection() override;

    // Connects to the session bus and registers the program, once.
    void open();
    bool isOpen() const { return opened_; }
    QDBusConnection& bus() {
        open();
        return bus_;
    }
    const QString& appId() const { return appId_; }
    // The version of a portal interface; 0 where the portal or the interface is missing.
    uint version(const QString& interface);

    // A token that no earlier request or session on this connection carried.
    QString newToken();
    // The object path of the session that CreateSession makes for `token`.
    QString sessionPath(const QString& token);

    // 0 granted, 1 declined by the user, 2 ended otherwise (also: the call itself failed).
    using Answer = std::function<void(uint response, const QVariantMap& results)>;
    // Calls `method` of `interface` with `arguments` followed by `options`, to which the request's
    // handle_token is added; `answer` gets the Response. The subscription stands before the call,
    // so an answer that comes at once is not lost.
    void request(const QString& interface, const QString& method, const QVariantList& arguments,
                 QVariantMap options, Answer answer);
    // Ends a session made by CreateSession (nothing when `path` is empty).
    void closeSession(const QString& path);

private slots:
    void onResponse(const QDBusMessage& message);

private:
    void registerApp(const QString& appId);
    QString requestPath(const QString& token) const;
    void finish(const QString& path, uint response, const QVariantMap& results);

    QString appId_;
    QString connectionName_;
    QDBusConnection bus_;
    QString sender_; // the unique name, as portal paths spell it ("1_42")
    int tokens_ = 0;
    bool opened_ = false;
    std::map<QString, Answer> waiting_; // request path -> its answer
};
