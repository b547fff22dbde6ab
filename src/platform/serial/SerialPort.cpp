/*
 * Wraps a QSerialPort for blocking exchanges: open() a device, configure() the line, purge()
 * leftovers if needed, then write() a request and read() the answer. Failures come back as false,
 * and errorText() gives the port's own message. write() and read() each measure one deadline
 * across all their waits, not a fresh one per wait.
 */
#include "platform/serial/SerialPort.h"

#include <QDeadlineTimer>
#include <QSerialPort>

namespace platform::serial {

SerialPort::SerialPort() : port_(std::make_unique<QSerialPort>()) {}

SerialPort::~SerialPort() {
    close();
}

bool SerialPort::open(const QString& device) {
    close();
    port_->setPortName(device);
    return port_->open(QIODevice::ReadWrite);
}

bool SerialPort::isOpen() const {
    return port_->isOpen();
}

// Only the first letter of the trimmed parity counts, in either case: " even" selects even parity,
// while blank text or an unknown letter returns false. Arguments refused before the setters run
// leave the port's settings and errorText() as they were.
bool SerialPort::configure(int baud, const QString& parity, int dataBits, int stopBits) {
    const QString letra = parity.trimmed().toUpper();
    QSerialPort::Parity paridad = QSerialPort::NoParity;
    switch (letra.isEmpty() ? '\0' : letra.at(0).toLatin1()) {
    case 'N':
        paridad = QSerialPort::NoParity;
        break;
    case 'E':
        paridad = QSerialPort::EvenParity;
        break;
    case 'O':
        paridad = QSerialPort::OddParity;
        break;
    case 'M':
        paridad = QSerialPort::MarkParity;
        break;
    case 'S':
        paridad = QSerialPort::SpaceParity;
        break;
    default:
        return false;
    }
    if (dataBits < 5 || dataBits > 8 || (stopBits != 1 && stopBits != 2) || baud <= 0)
        return false;
    return port_->setBaudRate(baud) && port_->setParity(paridad) &&
           port_->setDataBits(static_cast<QSerialPort::DataBits>(dataBits)) &&
           port_->setStopBits(stopBits == 1 ? QSerialPort::OneStop : QSerialPort::TwoStop) &&
           port_->setFlowControl(QSerialPort::NoFlowControl);
}

bool SerialPort::purge() {
    return port_->isOpen() && port_->clear(QSerialPort::AllDirections);
}

bool SerialPort::write(const QByteArray& bytes, int timeoutMs) {
    if (!port_->isOpen() || port_->write(bytes) != bytes.size())
        return false;
    const QDeadlineTimer plazo(timeoutMs);
    // The call above may only queue the bytes; success needs the queue drained within the
    // deadline.
    while (port_->bytesToWrite() > 0) {
        if (!port_->waitForBytesWritten(static_cast<int>(plazo.remainingTime())))
            return false;
    }
    return true;
}

// True means the port did not fail, not that the answer is whole: at the deadline out may be short
// or empty.
bool SerialPort::read(QByteArray& out, int maxBytes, int timeoutMs,
                      const std::function<bool(const QByteArray&)>& complete) {
    out.clear();
    if (!port_->isOpen())
        return false;
    const QDeadlineTimer plazo(timeoutMs);
    for (;;) {
        // Asks only for the space left: with maxBytes 8 and 5 held, at most 3 more. The first pass
        // takes what is already buffered before any wait, so complete may be called with an empty
        // array.
        out += port_->read(maxBytes - out.size());
        if (out.size() >= maxBytes || (complete && complete(out)))
            return true;
        const qint64 resta = plazo.remainingTime();
        if (resta <= 0)
            return true;
        if (!port_->waitForReadyRead(static_cast<int>(resta))) {
            // Silence until the deadline is the answer's end, not a fault of the port.
            if (port_->error() == QSerialPort::TimeoutError) {
                // Otherwise the timeout would linger as the error that errorText() shows.
                port_->clearError();
                return true;
            }
            return false;
        }
    }
}

void SerialPort::close() {
    if (port_->isOpen())
        port_->close();
}

QString SerialPort::errorText() const {
    return port_->errorString();
}

} // namespace platform::serial
