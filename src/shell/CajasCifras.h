#pragma once

#include "shell/Redondeo.h"

#include <QString>
#include <vector>

class QAbstractButton;
class QLineEdit;
class QWidget;

// A number box of a form, with the caption its messages name it by.
struct TCajaCifra {
    QLineEdit* caja;
    QString titulo;
    TTipoCifra tipo;
    bool opcional = false;
};

// Checks the boxes in order before a form is saved: the first one whose text its kind refuses
// (LeeCifraCaja) is named in a message and given the focus, its page shown, and false is returned;
// what the user typed stays in every box.
bool CajasCifrasValidas(const std::vector<TCajaCifra>& cajas);

// Marks `caja` as a number box of its window, with its caption, its kind and the button that saves
// what it holds. A window marks its boxes once, when it builds them; its save then checks them with
// CajasCifrasValidas(panel), and the tests find every number box of every window by the marks.
void MarcarCajaCifra(QLineEdit* caja, const QString& titulo, TTipoCifra tipo, bool opcional = false,
                     QAbstractButton* guardar = nullptr);
// The boxes marked under `raiz` (itself included), in the order they were marked; with `guardar`,
// only those that button saves.
std::vector<TCajaCifra> CajasCifrasDe(const QWidget* raiz, const QAbstractButton* guardar = nullptr);
// The button marked as saving `caja`, or null.
QAbstractButton* GuardarDeCajaCifra(const QLineEdit* caja);
// CajasCifrasValidas over the boxes marked under `raiz` (that `guardar` saves, when given).
bool CajasCifrasValidas(const QWidget* raiz, const QAbstractButton* guardar = nullptr);
