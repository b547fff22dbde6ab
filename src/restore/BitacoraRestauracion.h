#pragma once

#include <QString>
#include <QStringList>

// The run's log: its lines, and the text file they are saved to, whole, in the ANSI code page
// with CRLF. Only version-6 and version-7 runs write it.
class TBitacoraRestauracion {
public:
    // Starts a run's log: no lines, saved to `archivo`.
    void Iniciar(const QString& archivo);
    void Agregar(const QString& linea) { lineas_ << linea; }
    QStringList Lineas() const { return lineas_; }
    QString Archivo() const { return archivo_; }

    // Checked before anything is deleted: the file can be written. Throws TErrorRestauracion.
    void Comprobar() const;
    // Rewrites the file. A failure after the run has started only warns (the program's log), so
    // a full disk never stops a restore halfway; gives whether it was written.
    bool Guardar() const;

    // "LogImportacionBaseQUVO_<ddMMyyyy_HHmmss>.txt" in `carpeta`.
    static QString Nombre(const QString& carpeta, const QString& sello);

private:
    QString archivo_;
    QStringList lineas_;
};
