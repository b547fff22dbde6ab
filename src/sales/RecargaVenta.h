#pragma once

class TContexto;

// Sends the top-up or bill payment of movement `Movimiento` of Tbl_Rec_Movimientos to its
// provider and records the provider's answer in Tbl_Rec_Respuestas ("000" = approved). The sale
// save calls it before it writes anything and reads the answer row itself.
void AplicaRecargasServicios(TContexto& ctx, int Movimiento);
