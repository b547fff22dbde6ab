#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <functional>
#include <type_traits>

namespace platform::db {

// How many times a document is written before a deadlock, serialization conflict or busy lock
// is told to the user.
inline constexpr int kIntentosDocumento = 8;

// What a document's retries may do, for the callers whose document asks for more than the
// default: one session reopened once, eight tries, a short growing pause after a lock.
struct PoliticaReintento {
    int intentos = kIntentosDocumento;
    // How many times lost sessions are opened again for one document.
    int reconexiones = 1;
    // Opens again every session the document writes or reads; false when they stay out of reach.
    // Empty: the document's own connection, once.
    std::function<bool()> reconectar;
    // The pause after try number `intento` failed on a lock. Empty: a millisecond per try.
    std::function<void(int intento)> pausar;
    // Test seam: runs right after the COMMIT; what it throws is handled as the COMMIT's answer.
    std::function<void()> trasCommit;
};

// Runs `escribir` in a transaction of its own and commits it. When another till's document
// makes it fail with a deadlock, a serialization conflict or a busy lock, the whole
// transaction is rolled back and written again, up to `intentos` times; then the last error
// is thrown. A lost session (a restarted server, a closed file) is opened again and the whole
// transaction written again on it. Each document claims a key of its own first in its
// transaction (on a server in the same round trip as the BEGIN): when the answer to its COMMIT is
// lost, the next try claims the same key on the reopened session, which waits while the server is
// still committing the first and finds it taken when that one was stored. A stored document is
// done, never written twice. What cannot be cleared is thrown in the user's words:
// Falla::Perdida when nothing was stored, Falla::Incierta when the document may be.
// Inside a caller's transaction it runs once, as part of that document: only the outermost
// transaction can be tried again.
void enDocumento(Connection& cnn, const std::function<void()>& escribir, const PoliticaReintento& politica);
void enDocumento(Connection& cnn, const std::function<void()>& escribir, int intentos = kIntentosDocumento);

template <class F>
auto enDocumentoCon(Connection& cnn, F&& escribir, int intentos = kIntentosDocumento)
    -> std::invoke_result_t<F&> {
    std::invoke_result_t<F&> resultado{};
    enDocumento(
        cnn, [&] { resultado = escribir(); }, intentos);
    return resultado;
}

} // namespace platform::db
