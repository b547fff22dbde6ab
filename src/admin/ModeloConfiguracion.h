#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TContexto;

namespace platform::db {
class Connection;
}

// Which copy of Tbl_App_Configuracion a setting lives in.
enum class TBaseConf { Compartida, Local };

// The pages whose first showing lets the save write their settings; Siempre needs none.
enum class TPaginaConf { Siempre, DatosEmpresa, Inventarios, Caja, Ticket, Usuarios };

enum class TTipoConf {
    Texto,
    Bandera,        // "1" / "0"
    Entero,         // whole number; an empty box means 0
    EnteroOpcional, // whole number or nothing
    Decimal,        // decimal text; an empty box means 0
};

// One setting the window's save writes.
struct TAjusteConf {
    int Id;
    TBaseConf base;
    TPaginaConf guarda;
    TTipoConf tipo;
    const char* etiqueta; // the caption the user knows it by, for the error messages
};

// A check box that writes its setting at the moment it is clicked.
struct TCasillaConf {
    const char* nombre; // the control's objectName
    const char* texto;
    int Id;
    TBaseConf base;
    TPaginaConf pagina; // where it is shown
};

// The settings window's data without widgets: the values of every page, taken from the loaded
// settings when it is made; the check of every page before anything is written; and the save,
// which writes only the values changed since they were shown, in one transaction per database,
// and creates a missing row with its Id. Each written value reaches its field of the context at
// once, by the loading's own rule.
class TModeloConfiguracion {
public:
    explicit TModeloConfiguracion(TContexto& ctx);

    static const QList<TAjusteConf>& Ajustes();
    static const QList<TCasillaConf>& Casillas();
    static const TAjusteConf* Ajuste(TBaseConf base, int id);

    QString Valor(TBaseConf base, int id) const;
    void Fijar(TBaseConf base, int id, const QString& valor);
    bool Bandera(TBaseConf base, int id) const { return Valor(base, id).trimmed() == QLatin1String("1"); }
    void FijarBandera(TBaseConf base, int id, bool si) {
        Fijar(base, id, si ? QStringLiteral("1") : QStringLiteral("0"));
    }

    // "Cantidad default en ventas:", a named setting of the workstation.
    QString CantidadDefault;

    // A page was shown: its guarded settings take part in the save from now on.
    void MarcarPagina(TPaginaConf p) { paginas_ |= bit(p); }
    bool PaginaAbierta(TPaginaConf p) const { return p == TPaginaConf::Siempre || (paginas_ & bit(p)); }

    // The messages of the values that would not convert; empty when every page can be saved.
    QStringList Validar() const;
    // Validates every page and writes nothing when one fails (the messages go to `errores`).
    bool Guardar(QStringList* errores = nullptr);

    // The immediate write of a check box, with the counter reset of the manual-Id boxes.
    void EscribirCasilla(const TCasillaConf& casilla, bool marcada);
    bool CasillaMarcada(const TCasillaConf& casilla) const;

    // Writes one row of the settings table, creating it with its Id when missing.
    static void EscribirFila(platform::db::Connection& cnn, int id, const QString& valor);

private:
    static int bit(TPaginaConf p) { return 1 << static_cast<int>(p); }
    static QString clave(TBaseConf base, int id);
    // The value to store: empty numbers become "0", decimals get a point.
    static QString normal(const TAjusteConf& a, const QString& valor);
    platform::db::Connection& conexion(TBaseConf base);

    TContexto& ctx_;
    QHash<QString, QString> valores_, mostrados_;
    int paginas_ = 0;
};

// Automatic numbering goes on after the highest Id typed by hand: the counter of the document
// kind becomes that Id + 1 (1 for an empty table), in one statement. `columna` is one of
// "Productos", "Remisiones", "Clientes".
void ReiniciarConsecutivo(platform::db::Connection& cnn, const QString& columna);
