// An open hidraw device node, read without ever waiting.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <functional>
#include <memory>

class HidrawNode {
public:
    // Opens the node for reading; on failure `error` holds errno (EACCES without the udev rule).
    static std::unique_ptr<HidrawNode> open(const QString& path, int& error);
    ~HidrawNode();
    HidrawNode(const HidrawNode&) = delete;
    HidrawNode& operator=(const HidrawNode&) = delete;

    int descriptor() const { return fd_; }
    // Hands each report waiting now to `report`, oldest first. False once the device is gone:
    // unplugged, failing, or its stream ended.
    bool readPending(const std::function<void(QByteArrayView)>& report);

private:
    explicit HidrawNode(int fd) : fd_(fd) {}

    int fd_;
};
