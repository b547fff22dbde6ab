#pragma once

class TContexto;
class TFrmVentas;

// The top-ups module sits above the counter. While it is wired it points EnlaceRecargas at its
// routines; without it a sale holding a top-up stops as a refused one and the screen's top-up
// link stays disabled.
class TEnlaceRecargas {
public:
    // Sends the top-up of movement `Movimiento` to its provider and records the answer in
    // Tbl_Rec_Respuestas ("000" = approved).
    virtual void AplicaRecargasServicios(TContexto& ctx, int Movimiento) = 0;
    // "Recargas y Servicios" of the sales screen: the capture window over `ventas`, or the
    // advert when the feature is off for this user.
    virtual void AcRecargasyServicios(TFrmVentas& ventas) = 0;

protected:
    ~TEnlaceRecargas() = default;
};
extern TEnlaceRecargas* EnlaceRecargas;

// The sale save's top-up call: the wired module's, else nothing is sent and nothing recorded.
// The save calls it before it writes anything and reads the answer row itself.
void AplicaRecargasServicios(TContexto& ctx, int Movimiento);
