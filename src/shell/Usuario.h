#pragma once

#include <QString>

class TContexto;

namespace platform::db {
class Connection;
}

// One per-user preference record: up to ten text values of one option of one user in
// tbl_app_personalizacion, read when first asked for and written through at once.
class TUsuarioSettings {
public:
    TUsuarioSettings() = default;
    // No database access: every value starts as not read.
    TUsuarioSettings(platform::db::Connection& cnn, int UsuarioId, int RegistroId);

    int Id = 0;      // option number (column Opcion)
    int Usuario = 0; // user Id

    // Value n (1 to 10); "" when the option has no row or the value is NULL.
    QString ObtenerValor(int n);
    // Stores value n: insert-or-update of the option's row, only that column changes.
    void GuardarValor(int n, const QString& Valor);

    QString ObtenerValor1() { return ObtenerValor(1); }
    QString ObtenerValor2() { return ObtenerValor(2); }
    QString ObtenerValor3() { return ObtenerValor(3); }
    QString ObtenerValor4() { return ObtenerValor(4); }
    QString ObtenerValor5() { return ObtenerValor(5); }
    QString ObtenerValor6() { return ObtenerValor(6); }
    QString ObtenerValor7() { return ObtenerValor(7); }
    QString ObtenerValor8() { return ObtenerValor(8); }
    QString ObtenerValor9() { return ObtenerValor(9); }
    QString ObtenerValor10() { return ObtenerValor(10); }
    void GuardarValor1(const QString& Valor) { GuardarValor(1, Valor); }
    void GuardarValor2(const QString& Valor) { GuardarValor(2, Valor); }
    void GuardarValor3(const QString& Valor) { GuardarValor(3, Valor); }
    void GuardarValor4(const QString& Valor) { GuardarValor(4, Valor); }
    void GuardarValor5(const QString& Valor) { GuardarValor(5, Valor); }
    void GuardarValor6(const QString& Valor) { GuardarValor(6, Valor); }
    void GuardarValor7(const QString& Valor) { GuardarValor(7, Valor); }
    void GuardarValor8(const QString& Valor) { GuardarValor(8, Valor); }
    void GuardarValor9(const QString& Valor) { GuardarValor(9, Valor); }
    void GuardarValor10(const QString& Valor) { GuardarValor(10, Valor); }

    // The marker of a value not read yet.
    static const QString kNoLeido;

private:
    platform::db::Connection* cnn_ = nullptr;
    QString Valor_[10] = {kNoLeido, kNoLeido, kNoLeido, kNoLeido, kNoLeido,
                          kNoLeido, kNoLeido, kNoLeido, kNoLeido, kNoLeido};
};

// The logged-in user as the program sees it: Id, name and the thirty-five preference records.
// Reads through the connection it was given, which the login points at the company in use.
class TUsuario {
public:
    explicit TUsuario(platform::db::Connection& cnn) : cnn_(cnn) {}

    // Loads the name; true when the user exists. The option records are made either way.
    bool SelUsuarioPorId(int IdUsuario);

    int UsuarioId() const { return TU_UsuarioId; }
    QString UsuarioNombre() const { return TU_UsuarioNombre; }

    // Whether `tecleado` is the password of user `id`, whose row holds `guardado`. A row that still
    // holds a plain password is let in once and its password stored as a salted hash (a failed
    // rewrite is logged; the user still gets in).
    static bool ComprobarPassword(TContexto& ctx, int id, const QString& guardado, const QString& tecleado);

    // Option `n` (1 to 35) in table order; nullptr outside that range.
    TUsuarioSettings* Opcion(int n);

    TUsuarioSettings ConfRepVentas;
    TUsuarioSettings ConfRepGanancias;
    TUsuarioSettings ConfRepGraficaVentas;
    TUsuarioSettings ConfRepVentasPorCliente;
    TUsuarioSettings ConfRepVentasContraCobranza;
    TUsuarioSettings ConfRepVentasPorVendedor;
    TUsuarioSettings ConfRepCorteCajaSimplificado;
    TUsuarioSettings ConfRepVentasProveedor;
    TUsuarioSettings ConfRepComVendedores;
    TUsuarioSettings ConfRepDetalleNotas;
    TUsuarioSettings ConfRepSeguimientoCot;
    TUsuarioSettings ConfRepCambios;
    TUsuarioSettings ConfRepRemisiones;
    TUsuarioSettings ConfRepDiario;
    TUsuarioSettings ConfRepApartados;
    TUsuarioSettings ConfRepTopVentas;
    TUsuarioSettings ConfRepVentasGananciasCobranza;
    TUsuarioSettings ConfRepDatosExtras;
    TUsuarioSettings ConfRepCompras;
    TUsuarioSettings ConfRepTraspasos;
    TUsuarioSettings ConfRepMermas;
    TUsuarioSettings ConfRepCaducidades;
    TUsuarioSettings ConfRepAjustesPorFecha;
    TUsuarioSettings ConfRepFlujoEfectivo;
    TUsuarioSettings ConfRepBalanceGeneral;
    TUsuarioSettings ConfRepSaldosClientes;
    TUsuarioSettings ConfRepPagosCreditos;
    TUsuarioSettings ConfRepSeguimientoCreditos;
    TUsuarioSettings ConfMenuPreferencias;
    TUsuarioSettings ConfPantallaVentasPreferencias;
    TUsuarioSettings ConfPantallaVentasPreferencias2;
    TUsuarioSettings ConfPantallaFacturacionPreferencias;
    TUsuarioSettings ConfPantallaBuscarOrdenesdeTrabajo;
    TUsuarioSettings ConfPantallaBuscarOrdenesdeTrabajo2;
    TUsuarioSettings ConfPantallaBuscarOrdenesdeTrabajo3;

    static constexpr int kOpciones = 35;

private:
    platform::db::Connection& cnn_;
    int TU_UsuarioId = 0;
    QString TU_UsuarioNombre;
};
