#pragma once

#include "shell/Contexto.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// The figures of the sales charts.
struct TPuntoGrafica {
    QString Etiqueta;
    double Valor = 0;
    QDateTime Fecha; // sales against collections: the first sale or payment of the month
    int Hora = 0;    // sales per hour
};

// Sales (kind 'Venta', total above 0) per month ("nov/2026") or per day ("05/nov/2026"), in the
// order of each group's last sale.
QList<TPuntoGrafica> VentasPorPeriodo(TContexto& ctx, const QDate& desde, const QDate& hasta, bool porMes);
// Every header's total per hour of the day, by hour; hours without sales have no point.
QList<TPuntoGrafica> VentasPorHora(TContexto& ctx, const QDate& desde, const QDate& hasta);
// Sales per month, labelled "Mar./2025".
QList<TPuntoGrafica> VentasTotalesPorMes(TContexto& ctx, const QDate& desde, const QDate& hasta);
// Credit payments collected per month, labelled alike ("Sept." for September).
QList<TPuntoGrafica> CobranzaPorMes(TContexto& ctx, const QDate& desde, const QDate& hasta);
