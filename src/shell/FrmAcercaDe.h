#pragma once

#include <QDialog>

class QLineEdit;
class TFrmPrincipal;

// The about window: the program's title and the schema version the updater stamped. Created
// once and shown modally, so it never takes a tab.
class TFrmAcercaDe : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAcercaDe(TFrmPrincipal& principal, QWidget* parent = nullptr);

    // Reads the schema version again (row 12 of the main database's settings).
    void FormActivate();

    QLineEdit* txtVersion;

protected:
    void showEvent(QShowEvent* ev) override;

private:
    TFrmPrincipal& principal_;
};
