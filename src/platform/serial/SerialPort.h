#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QSerialPort;

namespace platform::serial {

// A blocking serial port for short request/answer exchanges on the user-interface thread.
// Every operation reports failure by its result; the port closes when the object goes.
class SerialPort {
public:
    SerialPort();
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens the device (a path such as "/dev/ttyS0" or a system name such as "COM1") for reading
    // and writing.
    bool open(const QString& device);
    bool isOpen() const;
    // Line settings: parity is a letter (N none, E even, O odd, M mark, S space); data bits 5 to
    // 8; stop bits 1 or 2.
    bool configure(int baud, const QString& parity, int dataBits, int stopBits);
    // Discards what is pending in both directions.
    bool purge();
    // Writes every byte, waiting at most `timeoutMs` for them to leave.
    bool write(const QByteArray& bytes, int timeoutMs);
    // Gathers bytes until `complete` says the answer is whole, `maxBytes` arrived or `timeoutMs`
    // passed since the call; false only when the port failed (a time-out is not a failure).
    bool read(QByteArray& out, int maxBytes, int timeoutMs,
              const std::function<bool(const QByteArray&)>& complete = {});
    void close();
    // The last error's text, for the log.
    QString errorText() const;

private:
    std::unique_ptr<QSerialPort> port_;
};

} // namespace platform::serial
