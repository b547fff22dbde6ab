#include "cards/CancelarEVO.h"

#include "cards/ConexionEVO.h"
#include "cards/PagarEVO.h"
#include "shell/Contexto.h"
#include "shell/Sistema.h"

QString TramaCancelacionEVO(const QString& Id) {
    return TramaEVO(QStringLiteral("T120S000"), {{QStringLiteral("trn_cur_id1"), QStringLiteral("484")},
                                                 {QStringLiteral("trn_orig_id"), Id}});
}

void TCancelarEVO::CancelarEVO(const QString& Id, TResultadoEVO& result) {
    result = {};
    const TAjustesEVO a = LeeAjustesEVO(*ctx_.Configuracion);
    const quint16 puerto = PuertoEVO(a.puerto);
    TConexionEVO c([this](const QString& t) { Bitacora << t; });
    c.Silencio = Silencio;
    if (!c.Conectar(a.host, puerto, Plazo))
        return;
    if (c.Enviar(TramaCancelacionEVO(Id))) {
        const QString respuesta = c.Leer(Plazo);
        Bitacora << QStringLiteral("Recibido: ") + respuesta;
        result = LeerRespuestaEVO(respuesta);
    }
    c.Cerrar();
}

std::optional<QString> TCancelarEVO::Revertir(const QString& datosEVO) {
    TResultadoEVO r;
    CancelarEVO(datosEVO, r);
    if (!r.Aprobado())
        return std::nullopt;
    return MensajeEVO(r, true);
}
