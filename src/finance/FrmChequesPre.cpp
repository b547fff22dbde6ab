/*
 * Shows the post-dated cheques in a coloured grid and opens the global cheque editor to add or
 * change one. The constructor builds the actions, then the model, then the grid on that model, and
 * only then reads the rows and shows the form. Leer() is the one path that fills the model: it
 * runs at construction, after a deletion, and as the callback the editor gets before it opens.
 */
#include "finance/FrmChequesPre.h"

#include "finance/Cheques.h"
#include "finance/FrmMovCheques.h"
#include "finance/ListaFinanzas.h"
#include "platform/core/Clock.h"
#include "platform/ui/Dialogs.h"
#include "shell/Contexto.h"
#include "shell/RejillaFilas.h"

#include <QAction>

QPointer<TFrmChequesPre> FrmChequesPre;

TFrmChequesPre::TFrmChequesPre(TContexto& p) : TFrmModulo(p) {
    setObjectName(QStringLiteral("FrmChequesPre"));
    setWindowTitle(QStringLiteral("Control de Cheques Prefechados"));
    setMinimumSize(900, 480);
    const TAccionesLista acciones = CrearAccionesLista(
        this, [this] { AcAgregarExecute(); }, [this] { AcModificarExecute(); },
        [this] { AcBorrarExecute(); });
    AcAgregar = acciones.AcAgregar;
    AcModificar = acciones.AcModificar;
    AcBorrar = acciones.AcBorrar;
    PanelLateral = acciones.panel;

    QCheques = new TModeloFinanzas(
        {{QStringLiteral("Id"), QStringLiteral("Id")},
         {QStringLiteral("NoCheque"), QStringLiteral("Cheque No.")},
         {QStringLiteral("NomCuenta"), QStringLiteral("Cuenta")},
         {QStringLiteral("Cantidad"), QStringLiteral("Cantidad"), TModeloFilas::Formato::Moneda},
         {QStringLiteral("FechaEmision"), QStringLiteral("Fecha Emisión")},
         {QStringLiteral("FechaVencimiento"), QStringLiteral("Fecha Vencimiento")},
         {QStringLiteral("SaldoCuenta"), QStringLiteral("Saldo Cuenta"), TModeloFilas::Formato::Moneda},
         {QStringLiteral("Proveedor"), QStringLiteral("Proveedor")}},
        {QStringLiteral("FechaEmision"), QStringLiteral("FechaVencimiento")}, this);
    // The clock is read at every paint, as the colours move with time.
    QCheques->Color = [](const QSqlRecord& f) {
        // The due date may come as text or as a date value, so both are turned into a QDateTime;
        // text that is not an ISO date gives an invalid one.
        const QVariant v = f.value(QStringLiteral("FechaVencimiento"));
        const QDateTime vence = v.typeId() == QMetaType::QString
                                    ? QDateTime::fromString(v.toString(), Qt::ISODate)
                                    : v.toDateTime();
        return TCheques::Color(vence, f.value(QStringLiteral("SaldoCuenta")),
                               f.value(QStringLiteral("Cantidad")).toDouble(), platform::Clock::now());
    };
    DBGrid1 = new TRejillaFinanzas(QCheques, PanelLateral, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The supplier's name gives way; the cheque's number reads whole.
    RepartirAncho(DBGrid1, 7, {0, 1});
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &TFrmChequesPre::AcModificarExecute);

    DisponerLista(this, acciones, DBGrid1);
    Leer();
    Mostrar(true);
}

void TFrmChequesPre::Leer() {
    Intentar([this] { QCheques->Cargar([this] { return TCheques::Filas(principal); }); });
}

void TFrmChequesPre::AcAgregarExecute() {
    PanelLateral->hide();
    if (!FrmMovCheques)
        return;
    // The editor keeps its callback between openings, so it is set each time before exec().
    FrmMovCheques->Padre = [this] { Leer(); };
    FrmMovCheques->Nuevo();
    FrmMovCheques->exec();
}

void TFrmChequesPre::AcModificarExecute() {
    // An Id of 0 or less counts as no cheque chosen, so the editor stays closed.
    if (!FrmMovCheques || DBGrid1->IdActual() <= 0)
        return;
    FrmMovCheques->Padre = [this] { Leer(); };
    if (FrmMovCheques->Modificar(DBGrid1->IdActual()))
        FrmMovCheques->exec();
}

void TFrmChequesPre::AcBorrarExecute() {
    // The Id is taken before the question, so the cheque deleted is the one that was current when
    // the user asked for it.
    const qint64 id = DBGrid1->IdActual();
    if (id <= 0 || !platform::ui::dialogs().ask(QStringLiteral("Estas seguro de querer eliminar el cheque?")))
        return;
    Intentar([&] { TCheques::Borrar(principal, id); });
    Leer();
}
