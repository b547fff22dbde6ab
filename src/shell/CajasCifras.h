#pragma once

#include "shell/Redondeo.h"

#include <QString>
#include <vector>

class QLineEdit;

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
