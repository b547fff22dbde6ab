#pragma once

#include <QObject>
#include <QString>

class TFrmVentas;

// The sales screen's text-file import: codes and quantities (code TAB quantity per line) read
// into the ticket, all of them or none. The screen owns it.
class TArchivoTextoVentas : public QObject {
    Q_OBJECT
public:
    explicit TArchivoTextoVentas(TFrmVentas& ventas);

    // Asks for the file, then loads it.
    void AcArchivoDeTextoExecute();
    // Loads lines from a file without asking for it; false when the file failed (message shown).
    bool CargaArchivoDeTexto(const QString& archivo);

private:
    TFrmVentas& v_;
};
