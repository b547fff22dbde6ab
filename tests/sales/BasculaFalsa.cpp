#include "BasculaFalsa.h"

#include <chrono>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace prueba {

BasculaFalsa::BasculaFalsa() {
    char nombre[256] = {};
    if (openpty(&maestro_, &esclavo_, nombre, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty");
    // Raw both ways, as a serial line: no echo, no line editing, CR LF untouched.
    termios t{};
    tcgetattr(esclavo_, &t);
    cfmakeraw(&t);
    tcsetattr(esclavo_, TCSANOW, &t);
    dispositivo_ = QString::fromLocal8Bit(nombre);
}

BasculaFalsa::~BasculaFalsa() {
    if (hilo_.joinable())
        hilo_.join();
    ::close(maestro_);
    ::close(esclavo_);
}

void BasculaFalsa::ruido(const QByteArray& bytes) {
    (void)!::write(maestro_, bytes.constData(), static_cast<size_t>(bytes.size()));
}

void BasculaFalsa::responder(const QList<QByteArray>& partes, int largoSolicitud, int pausaMs) {
    if (hilo_.joinable())
        hilo_.join();
    recibido_.clear();
    hilo_ = std::thread([this, partes, largoSolicitud, pausaMs] {
        // The program has 5 s to ask; a request that never comes ends the exchange unanswered.
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (recibido_.size() < largoSolicitud && std::chrono::steady_clock::now() < limite) {
            pollfd p{maestro_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0 || !(p.revents & POLLIN))
                continue;
            char b[128];
            const ssize_t n = ::read(maestro_, b, sizeof b);
            if (n > 0)
                recibido_.append(b, n);
        }
        if (recibido_.size() < largoSolicitud)
            return;
        for (qsizetype i = 0; i < partes.size(); ++i) {
            // The device's own pace between the pieces of its answer.
            if (i > 0 && pausaMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(pausaMs));
            (void)!::write(maestro_, partes[i].constData(), static_cast<size_t>(partes[i].size()));
        }
    });
}

QByteArray BasculaFalsa::solicitud() {
    if (hilo_.joinable())
        hilo_.join();
    return recibido_;
}

} // namespace prueba
