/*
 * Defines the shared search pointer, which QPointer nulls when the dialog is destroyed.
 */
#include "sales/BuscaOrdenVentas.h"

QPointer<TBuscaOrdenVentas> BuscaOrdenVentas;
