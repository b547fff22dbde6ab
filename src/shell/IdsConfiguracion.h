#pragma once

// Ids of the Tbl_App_Configuracion rows that more than one place reads or writes, named after
// what each holds. The FEL account and the issuer's seal files are written by the invoicing
// settings dialog; a new installation has no row for them.
namespace IdConf {

constexpr int TipoDeFactura = 69;      // 3 remote generation (FEL), 5 own stamping
constexpr int IVA = 70;                // the invoices' VAT rate
constexpr int RFCFEL = 71;             // FEL panel: the issuer's RFC
constexpr int CuentaFEL = 72;          // FEL panel and stamping service: the account
constexpr int PasswordFEL = 73;        // and its password
constexpr int Certificado = 147;       // path of the issuer's certificate (.cer)
constexpr int LlavePrivada = 148;      // path of the issuer's private key (.key)
constexpr int ClaveLlavePrivada = 149; // the private key's password
constexpr int PedirAlFacturar = 177;   // show the message every time an invoice is issued
constexpr int TLS = 213;               // mail the invoices over TLS

} // namespace IdConf
