#include "BasculaFalsa.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace prueba {

BasculaFalsa::BasculaFalsa() {
    char nombre[256] = {};
    if (openpty(&maestro_, &esclavo_, nombre, nullptr, nullptr) != 0 || ::pipe2(fin_, O_CLOEXEC) != 0)
        throw std::runtime_error("openpty");
    // Raw both ways, as a serial line: no echo, no line editing, CR LF untouched.
    termios t{};
    tcgetattr(esclavo_, &t);
    cfmakeraw(&t);
    tcsetattr(esclavo_, TCSANOW, &t);
    dispositivo_ = QString::fromLocal8Bit(nombre);
}

BasculaFalsa::~BasculaFalsa() {
    terminar();
    ::close(maestro_);
    ::close(esclavo_);
    ::close(fin_[0]);
    ::close(fin_[1]);
}

void BasculaFalsa::ruido(const QByteArray& bytes) {
    (void)!::write(maestro_, bytes.constData(), static_cast<size_t>(bytes.size()));
}

void BasculaFalsa::terminar() {
    if (!hilo_.joinable())
        return;
    (void)!::write(fin_[1], "x", 1);
    hilo_.join();
    char b;
    (void)!::read(fin_[0], &b, 1);
}

void BasculaFalsa::responder(const QList<QByteArray>& partes, int largoSolicitud) {
    terminar();
    recibido_.clear();
    hilo_ = std::thread([this, partes, largoSolicitud] {
        // No time limit: the request comes when the program gets to it, however slow the machine.
        // Once the exchange is ended, only what already arrived counts.
        bool terminado = false;
        while (recibido_.size() < largoSolicitud) {
            pollfd p[2] = {{maestro_, POLLIN, 0}, {fin_[0], POLLIN, 0}};
            if (::poll(p, terminado ? 1 : 2, terminado ? 0 : -1) < 0)
                return;
            terminado = terminado || (p[1].revents & POLLIN);
            if (p[0].revents & POLLIN) {
                char b[128];
                const ssize_t n = ::read(maestro_, b, sizeof b);
                if (n > 0)
                    recibido_.append(b, n);
            } else if (terminado && !(p[1].revents & POLLIN)) {
                return; // ended, and nothing more was waiting
            }
        }
        for (qsizetype i = 0; i < partes.size(); ++i) {
            // The next piece once the program has taken this one, so it reads them apart; an ended
            // exchange sends no more.
            if (i > 0 && !esperarLeido())
                return;
            (void)!::write(maestro_, partes[i].constData(), static_cast<size_t>(partes[i].size()));
        }
    });
}

bool BasculaFalsa::esperarLeido() {
    for (;;) {
        int pendientes = 0;
        if (::ioctl(esclavo_, FIONREAD, &pendientes) != 0 || pendientes == 0)
            return true;
        // The line tells nobody when it is read: look again shortly, unless the exchange ends.
        pollfd fin{fin_[0], POLLIN, 0};
        if (::poll(&fin, 1, 1) != 0)
            return false;
    }
}

QByteArray BasculaFalsa::solicitud() {
    terminar();
    return recibido_;
}

} // namespace prueba
