#include "platform/net/CurlSupport.h"

#include <QEventLoop>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <curl/curl.h>
#include <memory>

namespace platform::net::curl {

void initGlobal() {
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

size_t readBuffer(char* buffer, size_t size, size_t count, void* user) {
    auto* u = static_cast<ReadBuffer*>(user);
    const qsizetype n = std::min(static_cast<qsizetype>(size * count), u->data->size() - u->offset);
    if (n <= 0)
        return 0;
    memcpy(buffer, u->data->constData() + u->offset, static_cast<size_t>(n));
    u->offset += n;
    return static_cast<size_t>(n);
}

size_t appendTo(char* data, size_t size, size_t count, void* user) {
    static_cast<QByteArray*>(user)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

void runAside(const std::function<void()>& work) {
    std::unique_ptr<QThread> worker(QThread::create(work));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
}

} // namespace platform::net::curl
