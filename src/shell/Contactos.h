#pragma once

// Where the program sends a user who asks for help. Every address is ours to set; these are
// placeholders of our own until the shop's support service gives its real ones.
namespace contactos {

// The customers' web site ("Micrositio Clientes").
inline constexpr const char* kSitioClientes = "https://clientes.quvo.example";
// The support centre, the video channel and the support mailbox of the help panel.
inline constexpr const char* kSitioSoporte = "https://soporte.quvo.example";
inline constexpr const char* kCanalVideos = "https://videos.quvo.example";
inline constexpr const char* kCorreoSoporte = "soporte@quvo.example";
// The maker's portal page.
inline constexpr const char* kPortal = "http://nube.quvo.example/principalMS.php";
// The remote-support program, a file of the installation folder.
#ifdef Q_OS_WIN
inline constexpr const char* kProgramaSoporteRemoto = "SoporteRemoto.exe";
#else
inline constexpr const char* kProgramaSoporteRemoto = "SoporteRemoto";
#endif

} // namespace contactos
